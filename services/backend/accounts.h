#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Accounts: a platform's user id, the salted hash of its login secret (never the secret) and the hash of the token
/// of its newest login. Each runs inside the caller's transaction.
namespace services {

class Database;
struct NewPlayer;

/// The account of a platform user id.
std::optional<std::int64_t> FindAccount(Database& database, std::string_view uid);
/// Also gives the account the new player's profile and holdings.
std::int64_t CreateAccount(Database& database, std::string_view uid, std::string_view secret, std::string_view name,
                           const NewPlayer& start, std::int64_t now);
bool HasSecret(Database& database, std::int64_t account, std::string_view secret);
void SetSecret(Database& database, std::int64_t account, std::string_view secret);
/// A new token, which replaces the one of the account's last login.
std::string IssueToken(Database& database, std::int64_t account);
/// Whether a login has issued the account a token yet; the channel check makes accounts that have not.
bool HasLoggedIn(Database& database, std::int64_t account);
/// How many of the newest forms of a session keep their answers. Forms sent at once may arrive out of order, so a
/// number not seen yet is taken as long as it is within this many of the highest.
inline constexpr std::int64_t kKeptFormAnswers = 64;

struct FormNumber {
    enum Kind { New, Seen, Old } kind;
    std::string answer;  // the answer given then, for one seen
};
FormNumber CheckFormNumber(Database& database, std::int64_t account, std::int64_t number);
/// Keeps the answer given to a new form's number, and forgets those that have fallen out of the window.
void KeepFormAnswer(Database& database, std::int64_t account, std::int64_t number, std::string_view answer);
/// False for an empty token and for an account that does not exist.
bool HasToken(Database& database, std::int64_t account, std::string_view token);

}  // namespace services
