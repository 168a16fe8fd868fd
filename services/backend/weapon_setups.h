#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The weapon setups that request 702 stores, seven slots a weapon, each a weapon skin or modification by the code
/// that the client holds it by, or -1. A setup names only what its player holds: a piece that leaves the player
/// leaves the setups that his copies no longer cover, every one with his last copy, and the login shows no slot of a
/// piece that he does not hold.
namespace services {

class Database;

/// Takes `count` copies of a weapon skin (a holding number) off the player, and the piece out of as many slots of his
/// setups as the copies left no longer cover, each slot one copy, the lowest-numbered weapons first.
void TakeWeaponSkin(Database& database, std::int64_t account, int skin, std::int64_t count);

/// A stored setup with each slot that names no piece the player holds written as -1.
std::string HeldSetup(Database& database, std::int64_t account, std::string_view setup);

}  // namespace services
