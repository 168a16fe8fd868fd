#pragma once

#include <cstdint>

#include "engine/base/value.h"
#include "services/backend/request.h"

/// The tasks of the settings as each player holds them: the story chains, the dailies, the contracts and their claims.
namespace services {

class Database;

/// The login's "tss": every task of the settings with the player's score, progress and stamp. A daily shows its
/// state of today only, and a contract runs in the period of its length that holds `now`.
engine::Value TaskList(Database& database, std::int64_t account, const engine::Value& tasks, std::int64_t now);

}  // namespace services
