// Friends: request 905 lists the player's friend relations with their kinds, and which of his platform friends play;
// 906 gives the names, looks and levels of players by id, in batches; 907 asks another player to be friends, accepts
// his request, or refuses or ends the friendship. Every request acts on the relations of the signed-in player only,
// and a relation changes on both sides in one transaction.

#include "services/backend/friends.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kFriendList = 905;
constexpr int kProfiles = 906;
constexpr int kFriends = 907;
constexpr std::size_t kLargestBatch = 100;  // ids of one request 906, as the client sends them
// Relations of one player, so that nobody can fill another's list, or his own, without end. The client shows 300.
constexpr std::int64_t kMostRelations = 500;

/// What the other player is to the account, as the client's friend types say.
enum Kind : std::int64_t {
    kAskedMe = 0,
    kFriend = 1,
    kEnded = 2,
    kAskedByMe = 3,
};

std::optional<std::int64_t> KindOf(Database& database, std::int64_t account, std::int64_t other) {
    Statement query = database.Prepare("SELECT kind FROM friends WHERE account_id = ? AND other_id = ?");
    query.Bind(1, account).Bind(2, other);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

void SetKind(RequestContext& request, std::int64_t account, std::int64_t other, Kind kind) {
    request.backend.database
        .Prepare(
            "INSERT INTO friends (account_id, other_id, kind, changed_at) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (account_id, other_id) DO UPDATE SET kind = excluded.kind, changed_at = excluded.changed_at")
        .Bind(1, account)
        .Bind(2, other)
        .Bind(3, kind)
        .Bind(4, request.now)
        .Run();
}

std::int64_t RelationCount(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT COUNT(*) FROM friends WHERE account_id = ?");
    query.Bind(1, account);
    query.Step();
    return query.Int(0);
}

bool AccountExists(Database& database, std::int64_t id) {
    Statement account = database.Prepare("SELECT 1 FROM accounts WHERE id = ?");
    account.Bind(1, id);
    return account.Step();
}

/// The pairs of the answer, joined by "^": the kind digit with the platform user id, then the player id. The user id
/// goes only to friends, so that a request to a stranger tells nothing of his login.
Answer FriendList(RequestContext& request) {
    Database& database = request.backend.database;
    std::vector<std::string> pairs;
    std::vector<std::int64_t> listed;
    Statement relations = database.Prepare(
        "SELECT f.kind, a.uid, f.other_id FROM friends f JOIN accounts a ON a.id = f.other_id "
        "WHERE f.account_id = ? ORDER BY f.changed_at, f.other_id LIMIT ?");
    relations.Bind(1, request.playerId).Bind(2, kMostRelations);
    while (relations.Step()) {
        std::int64_t kind = relations.Int(0);
        pairs.push_back(std::to_string(kind) + (kind == kFriend ? relations.Text(1) : ""));
        pairs.push_back(std::to_string(relations.Int(2)));
        listed.push_back(relations.Int(2));
    }
    // "ids" holds the platform user ids of the player's platform friends, joined by "^".
    std::size_t platformFriends = 0;
    for (const std::string& uid : engine::SplitSkippingEmpty(FieldOf(request.fields, "ids"), '^')) {
        if (platformFriends == kLargestBatch) break;
        Statement query = database.Prepare("SELECT id FROM accounts WHERE uid = ? AND id <> ?");
        query.Bind(1, uid).Bind(2, request.playerId);
        if (!query.Step() || std::ranges::find(listed, query.Int(0)) != listed.end()) continue;
        pairs.push_back(std::to_string(kFriend) + uid);
        pairs.push_back(std::to_string(query.Int(0)));
        ++platformFriends;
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

std::set<std::string, std::less<>> ConfirmedFriends(Database& database, std::int64_t account) {
    std::set<std::string, std::less<>> friends;
    Statement query = database.Prepare("SELECT other_id FROM friends WHERE account_id = ? AND kind = ? LIMIT ?");
    query.Bind(1, account).Bind(2, kFriend).Bind(3, kMostRelations);
    while (query.Step()) friends.insert(std::to_string(query.Int(0)));
    return friends;
}

namespace {

Answer KindAnswer(std::int64_t kind) { return {std::to_string(kind)}; }

/// Asked by the player: a request of the other player's waiting for him makes them friends at once.
Answer Ask(RequestContext& request, std::int64_t other) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> mine = KindOf(database, request.playerId, other);
    if (mine == kFriend) return KindAnswer(kFriend);
    if (mine == kAskedMe) {
        SetKind(request, request.playerId, other, kFriend);
        SetKind(request, other, request.playerId, kFriend);
        return KindAnswer(kFriend);
    }
    bool room = (mine || RelationCount(database, request.playerId) < kMostRelations) &&
                (KindOf(database, other, request.playerId) || RelationCount(database, other) < kMostRelations);
    if (!room) return KindAnswer(mine.value_or(kEnded));
    SetKind(request, request.playerId, other, kAskedByMe);
    SetKind(request, other, request.playerId, kAskedMe);
    engine::Log("backend: player {} asks player {} to be friends", request.playerId, other);
    return KindAnswer(kAskedByMe);
}

/// Only a request that the other player sent to this one can be accepted.
Answer Accept(RequestContext& request, std::int64_t other) {
    std::optional<std::int64_t> mine = KindOf(request.backend.database, request.playerId, other);
    if (mine != kAskedMe && mine != kFriend) return KindAnswer(mine.value_or(kEnded));
    SetKind(request, request.playerId, other, kFriend);
    SetKind(request, other, request.playerId, kFriend);
    return KindAnswer(kFriend);
}

/// A refused request or an ended friendship is ended on both sides.
Answer End(RequestContext& request, std::int64_t other) {
    Database& database = request.backend.database;
    if (KindOf(database, request.playerId, other)) SetKind(request, request.playerId, other, kEnded);
    if (KindOf(database, other, request.playerId)) SetKind(request, other, request.playerId, kEnded);
    return KindAnswer(kEnded);
}

/// "oid" the other player; "type" absent to ask him, "1" to accept his request, "2" to refuse it or end the
/// friendship. The answer is what he is to the player afterwards; a player without an account, such as a bot, or
/// the player himself is refused with "2".
Answer Friends(RequestContext& request) {
    std::optional<std::int64_t> other = engine::ParseInt64(FieldOf(request.fields, "oid"));
    if (!other) return ErrorAnswer(kFriends, "expected a player");
    std::string_view type = FieldOf(request.fields, "type");
    if (!type.empty() && type != "1" && type != "2") return ErrorAnswer(kFriends, "expected the type 1 or 2");
    if (*other == request.playerId || !AccountExists(request.backend.database, *other)) return KindAnswer(kEnded);
    if (type.empty()) return Ask(request, *other);
    if (type == "1") return Accept(request, *other);
    return End(request, *other);
}

}  // namespace

void AddFriendHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kFriendList, Access::Player, FriendList);
    dispatcher.Add(kProfiles, Access::Player, Profiles);
    dispatcher.Add(kFriends, Access::Player, Friends);
}

}  // namespace services
