/*
 * Checks a realtime login against the backend database and reads a player's confirmed friends from
 * it. A login passes from the "get" text through its decoded fields and the parsed id to the token
 * check, and stops with a refusal at the first step that fails. Both queries use the one database
 * handle under the same lock. A DatabaseError ends here in the log: the login is then refused, or
 * the player has no friends.
 */
#include "services/realtime_login.h"

#include <map>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/friends.h"

namespace services {
namespace {

/// The pairs of "key=value&..." with both sides percent-decoded; nothing when a key comes twice, since which copy
/// counts would be unclear.
std::optional<std::map<std::string, std::string, std::less<>>> FieldsOf(std::string_view get) {
    std::map<std::string, std::string, std::less<>> fields;
    for (const std::string& pair : engine::SplitSkippingEmpty(get, '&')) {
        // Only the first "=" divides, so "token=a=b" gives "a=b"; a pair without one becomes a key
        // with an empty value.
        std::size_t equals = pair.find('=');
        std::string key = engine::UrlDecode(std::string_view(pair).substr(0, equals));
        std::string value = equals == std::string::npos ? "" : engine::UrlDecode(pair.substr(equals + 1));
        // Compared after decoding, so "id=1&%69d=2" counts as a repeated "id".
        if (!fields.emplace(std::move(key), std::move(value)).second) return std::nullopt;
    }
    return fields;
}

/// Plain decimal digits only: "+5", " 5" and "05" are not the id that the backend wrote.
std::optional<std::int64_t> PlayerIdOf(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the parse cannot overflow;
    // the zero test also refuses "0" itself.
    if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
    if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return engine::ParseInt64(text);
}

}  // namespace

std::shared_ptr<BackendLoginCheck> BackendLoginCheck::Open(const std::filesystem::path& databaseFile) {
    std::unique_ptr<Database> database = Database::Open(databaseFile);
    if (!database) return nullptr;
    return std::shared_ptr<BackendLoginCheck>(new BackendLoginCheck(std::move(database)));
}

BackendLoginCheck::BackendLoginCheck(std::unique_ptr<Database> database) : database(std::move(database)) {}

// Defined where Database is a complete type, which the unique_ptr needs to delete it.
BackendLoginCheck::~BackendLoginCheck() = default;

std::optional<std::string> BackendLoginCheck::Verify(const realtime::LoginRequest& request) {
    auto fields = FieldsOf(request.get);
    if (!fields) return std::nullopt;
    auto id = fields->find("id");
    auto token = fields->find("token");
    if (id == fields->end() || token == fields->end()) return std::nullopt;
    std::optional<std::int64_t> account = PlayerIdOf(id->second);
    if (!account) return std::nullopt;
    try {
        std::lock_guard hold(lock);
        if (!HasToken(*database, *account, token->second)) return std::nullopt;
    } catch (const DatabaseError& error) {
        engine::LogError("realtime: the login of {} could not be checked: {}", *account, error.what());
        return std::nullopt;
    }
    // PlayerIdOf accepts one spelling per number, so this equals the decoded id text and an
    // account has just one user name.
    return std::to_string(*account);
}

std::set<std::string, std::less<>> BackendLoginCheck::FriendsOf(std::string_view player) {
    std::optional<std::int64_t> account = PlayerIdOf(player);
    if (!account) return {};
    try {
        std::lock_guard hold(lock);
        return ConfirmedFriends(*database, *account);
    } catch (const DatabaseError& error) {
        engine::LogError("realtime: the friends of {} could not be read: {}", *account, error.what());
        return {};
    }
}

}  // namespace services
