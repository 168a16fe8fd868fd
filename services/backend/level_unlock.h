#pragma once

#include <cstdint>

/// Weapons opened ahead of the player's level (request 36), held as the kind "wunlock", and the weapons that a
/// player's holdings and level let him carry.
namespace services {

class Database;
struct PriceList;

bool OpenedEarly(Database& database, std::int64_t account, int weapon);

/// Whether the player holds special item 0, which opens every weapon of the catalogue as if its level were 1: sold,
/// carried and opened without a level.
bool AllGunsOpen(Database& database, std::int64_t account);

/// Whether a player may take a weapon into battle: one he holds, one every player carries, one opened early, or one
/// of the catalogue that his level reaches or that all guns open (the battle's shop lends those).
bool MayCarryWeapon(Database& database, const PriceList* prices, std::int64_t account, int weapon);

}  // namespace services
