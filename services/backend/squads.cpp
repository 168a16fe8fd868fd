// Squads at the backend, request 2100: a master opens a squad under a code of his making, and the others who join it
// by that code learn who opened it. The codes are stored, so that a squad outlives a restart of the backend while
// its members are still in its chat channel. Squad matchmaking (1401 with "cnt") asks here whether its sender
// leads a squad.

#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kSquad = 2100;
constexpr std::int64_t kSquadLife = 24 * 3600;  // seconds that an opened squad code stays known
constexpr std::size_t kLongestSquadCode = 32;

void ForgetOldSquads(Database& database, std::int64_t now) {
    database.Prepare("DELETE FROM squads WHERE opened < ?").Bind(1, now - kSquadLife).Run();
}

std::optional<std::int64_t> MasterOf(Database& database, std::string_view code) {
    Statement query = database.Prepare("SELECT master FROM squads WHERE code = ?");
    query.Bind(1, code);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

/// "key" the code, "master" "1" to open it; the answer is the master's player id, "0" for a code that nobody opened,
/// or that another player holds. A master holds one code: opening another lets his last one go.
Answer SquadCode(RequestContext& request) {
    std::string code = engine::ToUpper(FieldOf(request.fields, "key"));
    std::string_view master = FieldOf(request.fields, "master");
    if (code.empty() || (master != "0" && master != "1")) return ErrorAnswer(kSquad, "expected a code");
    if (code.size() > kLongestSquadCode) return {"0"};
    Database& database = request.backend.database;
    ForgetOldSquads(database, request.now);
    std::optional<std::int64_t> holder = MasterOf(database, code);
    if (master == "1") {
        if (holder && *holder != request.playerId) return {"0"};
        database.Prepare("DELETE FROM squads WHERE master = ?").Bind(1, request.playerId).Run();
        database.Prepare("INSERT INTO squads (code, master, opened) VALUES (?, ?, ?)")
            .Bind(1, code)
            .Bind(2, request.playerId)
            .Bind(3, request.now)
            .Run();
        return {std::to_string(request.playerId)};
    }
    return {holder ? std::to_string(*holder) : "0"};
}

}  // namespace

bool LeadsASquad(BackendContext& backend, std::int64_t player, std::int64_t now) {
    Statement query = backend.database.Prepare("SELECT 1 FROM squads WHERE master = ? AND opened >= ?");
    query.Bind(1, player).Bind(2, now - kSquadLife);
    return query.Step();
}

void AddSquadHandlers(Dispatcher& dispatcher) { dispatcher.Add(kSquad, Access::Player, SquadCode); }

}  // namespace services
