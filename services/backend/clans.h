#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/value.h"

/// The clans that the backend stores, as other topics read them: the login's "clan" and the clan battles.
namespace services {

class Database;

/// The role of a clan member, as the client's clan roles number them. A higher role outranks a lower one.
enum class ClanRank : std::int64_t { member = 0, old = 1, officer = 2, admin = 3, owner = 4 };

/// The clan that the player belongs to; none for a clanless player.
std::optional<std::int64_t> ClanOf(Database& database, std::int64_t account);

/// The clan object that the client reads ({"id", "name", "sname", "players", "level", ...}); null for an unknown id.
engine::Value ClanObject(Database& database, std::int64_t clan);

}  // namespace services
