// The friend lists: request 905 answers which of the player's platform friends play, and 906 the names, looks and
// levels of players by id, in batches.

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kFriendIds = 905;
constexpr int kProfiles = 906;
constexpr std::size_t kLargestBatch = 100;  // ids of one request 906, as the client sends them
constexpr std::string_view kConfirmed = "1";

/// "ids" holds the platform user ids of the player's platform friends, joined by "^". The answer pairs, joined by
/// "^", the friend type and user id of each who has an account here with that account's id.
Answer FriendIds(RequestContext& request) {
    std::vector<std::string> pairs;
    for (const std::string& uid : engine::SplitSkippingEmpty(FieldOf(request.fields, "ids"), '^')) {
        Statement query = request.backend.database.Prepare("SELECT id FROM accounts WHERE uid = ? AND id <> ?");
        query.Bind(1, uid).Bind(2, request.playerId);
        if (!query.Step()) continue;
        pairs.push_back(std::string(kConfirmed) + uid);
        pairs.push_back(std::to_string(query.Int(0)));
        if (pairs.size() == 2 * kLargestBatch) break;
    }
    return {engine::Join(pairs, "^")};
}

/// "ids" holds player ids joined by ","; {"p": [{"id", "name", "curchar", "level"}]} for those that exist.
Answer Profiles(RequestContext& request) {
    std::vector<std::string> ids = engine::SplitSkippingEmpty(FieldOf(request.fields, "ids"), ',');
    if (ids.size() > kLargestBatch) return ErrorAnswer(kProfiles, "more than 100 ids");
    engine::Array profiles;
    for (const std::string& text : ids) {
        std::optional<std::int64_t> id = engine::ParseInt64(text);
        if (!id) return ErrorAnswer(kProfiles, "expected player ids");
        Statement query = request.backend.database.Prepare(
            "SELECT name, avatar, title, level_index FROM profiles WHERE account_id = ?");
        query.Bind(1, *id);
        if (!query.Step()) continue;
        std::int64_t title = query.Int(2);
        std::string look = title < 0 ? std::to_string(query.Int(1)) : fmt::format("{};{}", query.Int(1), title);
        profiles.push_back(engine::Value(
            engine::Table{{"id", *id}, {"name", query.Text(0)}, {"curchar", look}, {"level", query.Int(3) + 1}}));
    }
    return {engine::WriteJson(engine::Value(engine::Table{{"p", engine::Value(std::move(profiles))}}))};
}

}  // namespace

void AddFriendHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kFriendIds, Access::Player, FriendIds);
    dispatcher.Add(kProfiles, Access::Player, Profiles);
}

}  // namespace services
