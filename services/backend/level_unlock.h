#pragma once

#include <cstdint>

/// Weapons opened ahead of the player's level (request 36), held as the kind "wunlock", and the weapons that a
/// player's holdings and level let him carry.
namespace services {

class Database;
struct PriceList;

bool OpenedEarly(Database& database, std::int64_t account, int weapon);

/// Whether a player may take a weapon into battle: one he holds, one every player carries, one opened early, or one
/// of the catalogue that his level reaches (the battle's shop lends those).
bool MayCarryWeapon(Database& database, const PriceList* prices, std::int64_t account, int weapon);

}  // namespace services
