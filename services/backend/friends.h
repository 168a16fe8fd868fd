#pragma once

#include <cstdint>
#include <set>
#include <string>

/// What the realtime server asks of the stored friend relations.
namespace services {

class Database;

/// The player ids, in decimal, of the account's confirmed friends.
std::set<std::string, std::less<>> ConfirmedFriends(Database& database, std::int64_t account);

}  // namespace services
