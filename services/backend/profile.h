#pragma once

#include <cstdint>

#include "engine/base/value.h"

/// The stored profile as the login reply's row "r": 42 positions, where the client reads lists as texts split at ";"
/// and the registration and play times as decimal texts.
namespace services {

class Database;

engine::Value ProfileRow(Database& database, std::int64_t account);

}  // namespace services
