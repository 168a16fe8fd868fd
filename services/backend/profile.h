#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/value.h"

/// The stored profile as the login reply's row "r": 42 positions, where the client reads lists as texts split at ";"
/// and the registration and play times as decimal texts.
namespace services {

class Database;

engine::Value ProfileRow(Database& database, std::int64_t account);

/// The one rule for names, whichever road they come by: request 12, the login's "newname" and the channel check.
/// The name is cleaned first (CleanedName), then it must be allowed (IsAllowedName) and no other player's, in any
/// letter case.
struct JudgedName {
    enum Verdict { Accepted, Forbidden, Taken } verdict;
    std::string name;  // cleaned
};
/// `account` is the player who asks, 0 for an account still to be made.
JudgedName JudgeName(Database& database, std::string_view proposed, std::span<const std::string> badWords,
                     std::int64_t account);
/// The proposed name of a new account when the rule accepts it, else none: the player chooses one later.
std::string NameForNewAccount(Database& database, std::string_view proposed, std::span<const std::string> badWords);
std::string NameOf(Database& database, std::int64_t account);

}  // namespace services
