// Clan wars: registration 8370 and the end report, 837 with the war's fields. A war is registered only in the war
// window, by a member of one of its two clans, and answers both clans' ratings; it counts once, when a player of
// each clan, present in the battle's room on the realtime service, has reported the same score. The ratings move by
// the rule that the game shows (services/wire/clan_war.h), from those of the registration.

#include "services/backend/clan_wars.h"

#include <array>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/clans.h"
#include "services/backend/database.h"
#include "services/wire/clan_war.h"

namespace services {
namespace {

// Registration writes a clan_wars row with both clans' current ratings, and its id comes back in
// later reports as "clanid". A report loads that row into a War, passes a chain of checks, is
// stored in clan_war_reports and then looks for an equal score from the other side. A match leads
// to CountWar, which moves the ratings and marks the row as counted; the history reads only such
// rows. The state between requests lives in the database, so a report without an earlier
// registration is refused.
constexpr int kRegisterClanWar = 8370;
constexpr int kClanWar = 837;
constexpr std::int64_t kHistoryLength = 50;
constexpr std::size_t kLongestRoom = 64;
constexpr std::int64_t kRegistrationsPerWindow = 20;  // of one player, which bounds what a flood of them stores

const std::string_view kRefused = "0";

// Index 0 and 1 mean the same side in both arrays, in the order in which the registration named
// the clans. The ratings are those of the registration, not the clans' present ones.
struct War {
    std::int64_t id = 0;
    std::array<std::int64_t, 2> clans{};
    std::array<std::int64_t, 2> ratings{};
    // Empty until the first accepted report ties the war to its room.
    std::string room;
    bool counted = false;
};

std::optional<std::int64_t> NumberField(RequestContext& request, std::string_view key) {
    return engine::ParseInt64(FieldOf(request.fields, key));
}

// None when the clan has no row, which RegisterClanWar also uses as its test that the clan exists.
std::optional<std::int64_t> RatingOf(Database& database, std::int64_t clan) {
    Statement query = database.Prepare("SELECT rating FROM clans WHERE id = ?");
    query.Bind(1, clan);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

// The column numbers below follow the order of the SELECT list, so both must change together.
std::optional<War> FindWar(Database& database, std::int64_t id) {
    Statement query =
        database.Prepare("SELECT clan0, clan1, rating0, rating1, room, counted FROM clan_wars WHERE id = ?");
    query.Bind(1, id);
    if (!query.Step()) return std::nullopt;
    return War{.id = id,
               .clans = {query.Int(0), query.Int(1)},
               .ratings = {query.Int(2), query.Int(3)},
               .room = query.Text(4),
               .counted = query.Int(5) != 0};
}

Answer Refuse(RequestContext& request, int code, std::string_view why) {
    engine::Log("backend: clan war request {} of player {} is refused: {}", code, request.playerId, why);
    return {std::string(kRefused)};
}

/// "c0", "c1": the two clans of the battle, the player's among them.
Answer RegisterClanWar(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> first = NumberField(request, "c0");
    std::optional<std::int64_t> second = NumberField(request, "c1");
    if (!first || !second) return ErrorAnswer(kRegisterClanWar, "expected two clans");
    if (*first == *second) return Refuse(request, kRegisterClanWar, "a clan cannot fight itself");
    std::optional<std::int64_t> own = ClanOf(database, request.playerId);
    // A player without a clan is refused here too, since an empty optional is unequal to both ids.
    if (own != *first && own != *second) return Refuse(request, kRegisterClanWar, "neither clan is his");
    std::optional<std::int64_t> r0 = RatingOf(database, *first);
    std::optional<std::int64_t> r1 = RatingOf(database, *second);
    if (!r0 || !r1) return Refuse(request, kRegisterClanWar, "no such clan");
    const ClanWarTimes& times = request.backend.options.settings.clanWar;
    // Only the registration looks at the window; ReportClanWar does not test it again.
    if (!wire::ClanWarWindowAt(request.now, times.loopMinutes, times.battleMinutes).open)
        return Refuse(request, kRegisterClanWar, "the war window is closed");
    // Counts the player's own registrations of the last battleMinutes, taken as seconds: 30
    // minutes reach back 1800. With 19 found, one more is stored; with 20, the next is refused.
    Statement recent = database.Prepare("SELECT COUNT(*) FROM clan_wars WHERE registrar = ? AND registered > ?");
    recent.Bind(1, request.playerId).Bind(2, request.now - static_cast<std::int64_t>(times.battleMinutes) * 60);
    if (recent.Step() && recent.Int(0) >= kRegistrationsPerWindow)
        return Refuse(request, kRegisterClanWar, "he registered too many wars in this window");
    database
        .Prepare(
            "INSERT INTO clan_wars (clan0, clan1, rating0, rating1, registrar, registered) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, *first)
        .Bind(2, *second)
        .Bind(3, *r0)
        .Bind(4, *r1)
        .Bind(5, request.playerId)
        .Bind(6, request.now)
        .Run();
    // Must be read before any other insert on this connection, or it would name another row.
    std::int64_t war = database.LastInsertedRow();
    engine::Log("backend: player {} registers war {} of clans {} and {}", request.playerId, war, *first, *second);
    // The clan ids are part of the keys: clans 7 and 12 rated 1000 and 1100 give "r7": 1000,
    // "r12": 1100 and "warid". Two equal ids would give the same key twice.
    return {engine::WriteJson(engine::Value(
        engine::Table{{fmt::format("r{}", *first), *r0}, {fmt::format("r{}", *second), *r1}, {"warid", war}}))};
}

// Does not look at war.counted itself: the caller must have refused a counted war, or the ratings
// would move twice.
void CountWar(Database& database, const War& war, std::int64_t s0, std::int64_t s1, std::int64_t now) {
    // Only who won matters, not by how much: 5 to 3 gives 1, 2 to 7 gives -1 and a draw 0. The
    // difference cannot overflow, as ReportClanWar lets no negative score through.
    int lead = static_cast<int>(std::clamp<std::int64_t>(s0 - s1, -1, 1));
    // Each call takes the clan's own rating first, then the opponent's, then the outcome from its
    // own side, hence the swapped ratings and -lead for side 1.
    std::array<std::int64_t, 2> after{
        wire::ClanWarRating(static_cast<double>(war.ratings[0]), static_cast<double>(war.ratings[1]), lead),
        wire::ClanWarRating(static_cast<double>(war.ratings[1]), static_cast<double>(war.ratings[0]), -lead)};
    for (std::size_t side = 0; side < 2; ++side) {
        // The change, not the new value: another war of the clan may have counted since this one was registered.
        int outcome = side == 0 ? lead : -lead;
        // A clan registered at 1000 and computed at 1015 gains 15, so if it stands at 1040 by now
        // it goes to 1055. A draw adds neither a win nor a loss.
        database.Prepare("UPDATE clans SET rating = rating + ?, wins = wins + ?, loses = loses + ? WHERE id = ?")
            .Bind(1, after[side] - war.ratings[side])
            .Bind(2, outcome > 0 ? 1 : 0)
            .Bind(3, outcome < 0 ? 1 : 0)
            .Bind(4, war.clans[side])
            .Run();
    }
    // Names and tags are copied into the war's row, so the history still shows them after a clan
    // is renamed or dissolved. A clan that is gone by now leaves empty strings.
    std::array<std::string, 2> names, tags;
    for (std::size_t side = 0; side < 2; ++side) {
        engine::Value clan = ClanObject(database, war.clans[side]);
        names[side] = clan.isTable() ? clan["name"].ToString() : std::string();
        tags[side] = clan.isTable() ? clan["sname"].ToString() : std::string();
    }
    // Setting counted makes later reports of this war refused and brings it into ClanWarHistory.
    database
        .Prepare(
            "UPDATE clan_wars SET counted = 1, score0 = ?, score1 = ?, name0 = ?, tag0 = ?, name1 = ?, tag1 = ?, "
            "ended = ? WHERE id = ?")
        .Bind(1, s0)
        .Bind(2, s1)
        .Bind(3, names[0])
        .Bind(4, tags[0])
        .Bind(5, names[1])
        .Bind(6, tags[1])
        .Bind(7, now)
        .Bind(8, war.id)
        .Run();
    engine::Log("backend: war {} counts {} - {}; clan {} is rated {}, clan {} {}", war.id, s0, s1, war.clans[0],
                after[0], war.clans[1], after[1]);
}

}  // namespace

/// "room", "clanid" the war, "t", "egt", "c0", "c1", "s0", "s1". The answer is not read: "1" taken, "0" refused.
Answer ReportClanWar(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> id = NumberField(request, "clanid");
    std::optional<std::int64_t> c0 = NumberField(request, "c0");
    std::optional<std::int64_t> c1 = NumberField(request, "c1");
    std::optional<std::int64_t> s0 = NumberField(request, "s0");
    std::optional<std::int64_t> s1 = NumberField(request, "s1");
    std::string room(FieldOf(request.fields, "room"));
    if (!id || !c0 || !c1 || !s0 || !s1 || room.empty() || room.size() > kLongestRoom || *s0 < 0 || *s1 < 0)
        return ErrorAnswer(kClanWar, "expected a war, its clans, its room and its scores");
    std::optional<War> war = FindWar(database, *id);
    // The clans must come in the order of the registration: a war of 7 and 12 reported as 12 and 7
    // is refused. This is what ties s0 and s1 to the right side.
    if (!war || war->clans[0] != *c0 || war->clans[1] != *c1) return Refuse(request, kClanWar, "no such war");
    std::optional<std::int64_t> own = ClanOf(database, request.playerId);
    // Goes by the clan that the player is in now; without one he matches neither side and gets -1.
    int side = own == war->clans[0] ? 0 : own == war->clans[1] ? 1 : -1;
    if (side < 0) return Refuse(request, kClanWar, "neither clan of the war is his");
    if (war->counted) return Refuse(request, kClanWar, "the war has counted");
    if (!war->room.empty() && war->room != room) return Refuse(request, kClanWar, "the war was fought in another room");
    const BackendOptions& options = request.backend.options;
    // Without a roomHolds callback every report is refused.
    if (!(options.roomHolds && options.roomHolds(room, request.playerId)))
        return Refuse(request, kClanWar, "the realtime service holds no such room with the player in it");
    // Comes after the room check, so a refused report cannot tie the war to a room.
    if (war->room.empty())
        database.Prepare("UPDATE clan_wars SET room = ? WHERE id = ?").Bind(1, room).Bind(2, *id).Run();
    // Stored even when nobody agrees yet, so that a later report of the other side can find it.
    database
        .Prepare(
            "INSERT OR REPLACE INTO clan_war_reports (war_id, account_id, side, score0, score1) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, *id)
        .Bind(2, request.playerId)
        .Bind(3, side)
        .Bind(4, *s0)
        .Bind(5, *s1)
        .Run();
    // Looks on the other side alone, so clanmates cannot confirm each other. Scores are in the
    // war's clan order for both sides: after 5 to 3 from side 0, side 1 must also have sent 5 to
    // 3, not 3 to 5.
    Statement agreed = database.Prepare(
        "SELECT 1 FROM clan_war_reports WHERE war_id = ? AND side = ? AND score0 = ? AND score1 = ? LIMIT 1");
    agreed.Bind(1, *id).Bind(2, 1 - side).Bind(3, *s0).Bind(4, *s1);
    if (agreed.Step()) CountWar(database, *war, *s0, *s1, request.now);
    // Also the answer while the war still waits for an agreeing report.
    return {"1"};
}

// Columns come in pairs by side: clans 0 and 1, scores 2 and 3, ratings 4 and 5, then name and tag
// at 6 and 7 for side 0, 8 and 9 for side 1. For a clan on side 1, "s0" reads column 3, "s1"
// column 2 and "name1" column 6. The ratings are those before the war; the id orders wars that
// ended at the same time.
engine::Array ClanWarHistory(Database& database, std::int64_t clan) {
    Statement query = database.Prepare(
        "SELECT clan0, clan1, score0, score1, rating0, rating1, name0, tag0, name1, tag1 FROM clan_wars "
        "WHERE counted = 1 AND (clan0 = ? OR clan1 = ?) ORDER BY ended DESC, id DESC LIMIT ?");
    query.Bind(1, clan).Bind(2, clan).Bind(3, kHistoryLength);
    engine::Array wars;
    while (query.Step()) {
        int own = query.Int(0) == clan ? 0 : 1;
        int other = 1 - own;
        wars.push_back(engine::Value(engine::Table{{"s0", query.Int(2 + own)},
                                                   {"s1", query.Int(2 + other)},
                                                   {"r0", query.Int(4 + own)},
                                                   {"r1", query.Int(4 + other)},
                                                   {"name1", query.Text(6 + 2 * other)},
                                                   {"sname1", query.Text(7 + 2 * other)},
                                                   {"other", query.Int(other)}}));
    }
    return wars;
}

// Only 8370 is added here. Code 837 belongs to ClanDelete in clans.cpp, which passes a request
// with a "room" field on to ReportClanWar.
void AddClanWarHandlers(Dispatcher& dispatcher) { dispatcher.Add(kRegisterClanWar, Access::Player, RegisterClanWar); }

}  // namespace services
