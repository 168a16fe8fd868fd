#pragma once

#include <cstdint>

/// Weapons opened ahead of the player's level (request 36), held as the kind "wunlock".
namespace services {

class Database;

bool OpenedEarly(Database& database, std::int64_t account, int weapon);

}  // namespace services
