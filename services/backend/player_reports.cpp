// Players reporting players: the report 1314, from the battle's death screen, score table and ban vote, and the kick
// 1315, which a client sends when another player kicked it from a room. Each is kept once per pair of players, so
// that repeating one adds nothing; nobody is banned or kicked by them, so the answer is always the refusal "0".

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kReport = 1314;
constexpr int kKick = 1315;
constexpr std::string_view kNobodyBanned = "0";

bool AccountExists(Database& database, std::int64_t id) {
    Statement account = database.Prepare("SELECT 1 FROM accounts WHERE id = ?");
    account.Bind(1, id);
    return account.Step();
}

/// Keeps the pair once; the kind tells a report from a kick. Another player's id that no account has, such as a
/// bot's, and the player's own are passed over.
Answer Keep(RequestContext& request, int code, std::string_view kind) {
    std::optional<std::int64_t> other = engine::ParseInt64(FieldOf(request.fields, "oid"));
    if (!other) return ErrorAnswer(code, "expected a player");
    Database& database = request.backend.database;
    if (*other != request.playerId && AccountExists(database, *other)) {
        database
            .Prepare(
                "INSERT INTO player_reports (reporter, reported, kind, reported_at) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (reporter, reported, kind) DO NOTHING")
            .Bind(1, request.playerId)
            .Bind(2, *other)
            .Bind(3, std::string(kind))
            .Bind(4, request.now)
            .Run();
        engine::Log("backend: player {} sent a {} about player {}", request.playerId, kind, *other);
    }
    return {std::string(kNobodyBanned)};
}

}  // namespace

void AddPlayerReportHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kReport, Access::Player, [](RequestContext& request) { return Keep(request, kReport, "report"); });
    dispatcher.Add(kKick, Access::Player, [](RequestContext& request) { return Keep(request, kKick, "kick"); });
}

}  // namespace services
