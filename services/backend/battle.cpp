// Battle reports: the begin 14 and the result 15 of a battle, the prize card claim 1502, the stattrack kills 703, the
// frame rate 325 and the lost connection 2404. A battle that request 14 began pays at most once: its result's answer,
// and the answer of its claim, are kept, and a retransmitted request gets the same answer again and changes nothing.
// What a result may earn is bounded by the settings and by how long the battle lasted on the backend's own clock, for
// the client's report is only its word: a player has one open battle at a time, its report is refused until the
// shortest battle could have been played, and a battle shorter than a full one earns its share of the bounds and
// offers its cards with that chance. Only the weapons that the player could carry gain, within the battle's experience.

#include <algorithm>
#include <limits>
#include <map>

#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/battle_clock.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/level_unlock.h"
#include "services/backend/request.h"
#include "services/wire/battle_report.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kBeginBattle = 14;
constexpr int kEndBattle = 15;
constexpr int kFrameRate = 325;
constexpr int kStattrack = 703;
constexpr int kClaimCard = 1502;
constexpr int kConnectionLost = 2404;

constexpr std::string_view kTaken = "1";
constexpr std::string_view kStattrackRefused = "0";
constexpr std::string_view kNoBattle = "1^15";  // not begun: the client shows no prizes
constexpr int kWin = 2;                         // end types that give prizes: win, lose, draw
constexpr int kLose = 3;
constexpr int kDraw = 4;
constexpr int kHighestLevelIndex = 100;
constexpr std::size_t kLongestNote = 256;  // bytes kept of a model name or player list; a longer room is refused

Database& DatabaseOf(RequestContext& request) { return request.backend.database; }

std::optional<int> Number(RequestContext& request, std::string_view field) {
    return engine::ParseInt(FieldOf(request.fields, field));
}

std::string Note(RequestContext& request, std::string_view field) {
    return std::string(FieldOf(request.fields, field).substr(0, kLongestNote));
}

/// The experience at which a level index starts.
std::int64_t LevelStart(std::int64_t level) {
    auto square = [](std::int64_t n) { return n * n; };
    std::int64_t start = 700 * level;
    if (level >= 2) start += 300 * square(level - 2);
    if (level >= 20) start += 2000 * square(level - 20);
    if (level >= 40) start += 4000 * square(level - 40);
    return start;
}

std::int64_t LevelOf(std::int64_t experience) {
    std::int64_t level = 0;
    while (level < kHighestLevelIndex && LevelStart(level + 1) <= experience) ++level;
    return level;
}

Answer BeginBattle(RequestContext& request) {
    std::string_view room = FieldOf(request.fields, "room");
    std::optional<int> gameType = Number(request, "gt");
    if (room.empty() || room.size() > kLongestNote || !gameType) {
        return ErrorAnswer(kBeginBattle, "expected a room of at most 256 bytes and a game type");
    }
    // Beginning a battle gives up any other that is still open, which its report can no longer pay.
    DatabaseOf(request)
        .Prepare("UPDATE battles SET answer = ? WHERE account_id = ? AND room != ? AND answer IS NULL")
        .Bind(1, std::string(kNoBattle))
        .Bind(2, request.playerId)
        .Bind(3, room)
        .Run();
    // A mission battle whose end was taken is over too, and playing that room again begins a new one.
    Statement open = DatabaseOf(request).Prepare(
        "SELECT 1 FROM battles WHERE account_id = ? AND room = ? AND answer IS NULL AND mission_end IS NULL");
    open.Bind(1, request.playerId).Bind(2, room);
    if (!open.Step()) {
        DatabaseOf(request)
            .Prepare("INSERT INTO battles (account_id, room, game_type, begun) VALUES (?, ?, ?, ?)")
            .Bind(1, request.playerId)
            .Bind(2, room)
            .Bind(3, *gameType)
            .Bind(4, request.now)
            .Run();
    }
    return {std::string(kTaken)};
}

struct Result {
    int endType = 0;
    std::int64_t experience = 0;
    std::int64_t kills = 0;
    std::int64_t deaths = 0;
    std::int64_t silver = 0;
    std::int64_t rating = 0;
    bool win = false;
};

/// How much of a full battle one lasted: it earns that share of the bounds, and offers its cards with that chance.
struct Share {
    int lasted = 1, full = 1;  // seconds; a whole battle when the settings name no full length

    int Of(int bound) const { return static_cast<int>(std::int64_t{bound} * lasted / full); }
    bool Drawn(engine::Random& random) const { return lasted >= full || random.Range(0, full) < lasted; }
};

Share ShareOf(const BattleRewards& full, std::int64_t seconds) {
    if (full.fullLength <= 0) return {};
    return {static_cast<int>(std::clamp<std::int64_t>(seconds, 0, full.fullLength)), full.fullLength};
}

/// The bounds of a battle: its share of the bounds of a full battle.
BattleRewards BoundsFor(const BattleRewards& full, const Share& share) {
    BattleRewards bounds = full;
    bounds.maxExperience = share.Of(full.maxExperience);
    bounds.maxSilver = share.Of(full.maxSilver);
    bounds.maxKills = share.Of(full.maxKills);
    return bounds;
}

/// A player whose VIP runs earns the price list's VIP share more experience and silver, so the bounds grow by it.
BattleRewards WithVip(RequestContext& request, BattleRewards bounds) {
    const PriceList* prices = request.backend.options.prices.get();
    const engine::Value* share = prices ? prices->members.FindText("vipbonus") : nullptr;
    if (!share || share->AsInt64() <= 0) return bounds;
    Statement query = DatabaseOf(request).Prepare("SELECT vip_end FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    if (!query.Step() || query.Int(0) <= request.now) return bounds;
    auto grown = [&](int bound) {
        std::int64_t more = std::int64_t{bound} * share->AsInt64() / 100;
        return static_cast<int>(std::min<std::int64_t>(bound + more, std::numeric_limits<int>::max()));
    };
    bounds.maxExperience = grown(bounds.maxExperience);
    bounds.maxSilver = grown(bounds.maxSilver);
    return bounds;
}

/// While a drop offer of the player's runs, a battle earns twice the experience and silver, so the bounds double.
BattleRewards WithDrop(RequestContext& request, BattleRewards bounds) {
    if (!DropRuns(
            RunningOffers(DatabaseOf(request), request.backend.options.prices.get(), request.playerId, request.now))) {
        return bounds;
    }
    auto doubled = [](int bound) {
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{bound} * 2, std::numeric_limits<int>::max()));
    };
    bounds.maxExperience = doubled(bounds.maxExperience);
    bounds.maxSilver = doubled(bounds.maxSilver);
    return bounds;
}

/// Nothing for a report that lacks a number or whose check does not match.
std::optional<Result> ResultOf(RequestContext& request, const BattleRewards& bounds) {
    std::optional<int> endType = Number(request, "egt"), experience = Number(request, "deltaexp"),
                       frags = Number(request, "deltafrags"), kills = Number(request, "deltakills"),
                       silver = Number(request, "deltamoney"), deaths = Number(request, "dead"),
                       win = Number(request, "win"), rating = Number(request, "rating");
    if (!endType || !experience || !frags || !kills || !silver || !deaths || !win || !rating) return std::nullopt;
    std::string check = wire::BattleReportCheck(std::int64_t{*frags} + *kills, request.backend.signingKey);
    if (!engine::SecretsEqual(check, FieldOf(request.fields, "crc"))) return std::nullopt;
    return Result{
        .endType = *endType,
        .experience = std::clamp(*experience, 0, bounds.maxExperience),
        .kills = std::clamp(*frags, 0, bounds.maxKills),
        .deaths = std::clamp(*deaths, 0, bounds.maxKills),
        .silver = std::clamp(*silver, 0, bounds.maxSilver),
        .rating = std::clamp(*rating, -bounds.maxRating, bounds.maxRating),
        .win = *win != 0 && *endType == kWin,
    };
}

/// The prizes of the cards, each an item text and its count, joined by ";". A battle shorter than a full one offers
/// its cards only with the chance of its share, so that short battles pay no more cards an hour than full ones.
std::string DrawPrizes(const BattleRewards& rewards, int endType, const Share& share) {
    if (endType < kWin || endType > kDraw || rewards.prizes.empty()) return "";
    engine::Bytes seed = engine::RandomBytes(sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    for (std::uint8_t byte : seed) bits = bits << 8 | byte;
    engine::Random random(bits);
    if (!share.Drawn(random)) return "";
    std::vector<std::string> prizes;
    for (int card = 0; card < rewards.cards; ++card) prizes.push_back(random.Pick(rewards.prizes));
    return engine::Join(prizes, ";");
}

struct Totals {
    std::int64_t experience, kills, silver, level, rating;
};

/// The gold that each level gained gives, the "newlevel" of the login's price list.
std::int64_t LevelGift(const RequestContext& request) {
    const PriceList* prices = request.backend.options.prices.get();
    const engine::Value* gift = prices ? prices->members.FindText("newlevel") : nullptr;
    return gift ? gift->AsInt64() : 0;
}

Totals Apply(RequestContext& request, const Result& result) {
    Database& database = DatabaseOf(request);
    Statement query = database.Prepare("SELECT experience, kills, silver, rating FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    if (!query.Step()) throw DatabaseError("the player has no profile");
    Totals totals{query.Int(0) + result.experience, query.Int(1) + result.kills, query.Int(2) + result.silver, 0,
                  std::max<std::int64_t>(0, query.Int(3) + result.rating)};
    totals.level = LevelOf(totals.experience);
    std::int64_t gift = (totals.level - LevelOf(query.Int(0))) * LevelGift(request);
    database
        .Prepare(
            "UPDATE profiles SET experience = ?, kills = ?, silver = ?, level_index = ?, rating = ?, "
            "rating_max = MAX(rating_max, ?5), deaths = deaths + ?, battles = battles + 1, wins = wins + ?, gold = "
            "gold + ? WHERE account_id = ?")
        .Bind(1, totals.experience)
        .Bind(2, totals.kills)
        .Bind(3, totals.silver)
        .Bind(4, totals.level)
        .Bind(5, totals.rating)
        .Bind(6, result.deaths)
        .Bind(7, result.win ? 1 : 0)
        .Bind(8, gift)
        .Bind(9, request.playerId)
        .Run();
    return totals;
}

/// What the weapons of one report may gain together: the battle's own experience, twice it while the player's double
/// weapon experience runs, for the client then doubles what each weapon collects.
std::int64_t WeaponExperienceBudget(RequestContext& request, std::int64_t experience) {
    constexpr int kDoubleWeaponExperience = 4;  // the special item that holds the end of the boost, in Unix seconds
    bool doubled = Holding(DatabaseOf(request), request.playerId, "spec", kDoubleWeaponExperience) > request.now;
    return doubled ? 2 * experience : experience;
}

/// "wexp" is weapon, experience, weapon, ... joined by ";". Only the weapons that the player could carry gain, all of
/// them together at most `budget`, in the order that the report names them. The weapons that a game type hands out
/// (a gun game's ladder, a random weapon, a royale's loot) and those picked up from others are credited by the client
/// only when the player's level reaches them, which the carry rule allows too. Gives back what each weapon gained, as
/// weapon, experience, weapon, ... joined by ";", for the answer.
std::string AddWeaponExperience(RequestContext& request, std::int64_t budget) {
    const PriceList* catalogue = request.backend.options.prices.get();
    if (!catalogue) return "";
    Database& database = DatabaseOf(request);
    std::vector<std::string> fields = engine::Split(FieldOf(request.fields, "wexp"), ';');
    std::map<int, bool> carried;  // each weapon of the catalogue asked once
    std::map<int, std::int64_t> gains;
    for (std::size_t at = 0; budget > 0 && at + 1 < fields.size(); at += 2) {
        std::optional<int> weapon = engine::ParseInt(fields[at]);
        std::optional<int> gained = engine::ParseInt(fields[at + 1]);
        if (!weapon || !gained || *gained <= 0 || !catalogue->Find("weapon", *weapon)) continue;
        auto [entry, first] = carried.try_emplace(*weapon, false);
        if (first) entry->second = MayCarryWeapon(database, catalogue, request.playerId, *weapon);
        if (!entry->second) continue;
        std::int64_t gain = std::min<std::int64_t>(*gained, budget);
        gains[*weapon] += gain;
        budget -= gain;
    }
    std::vector<std::string> paid;
    for (const auto& [weapon, gained] : gains) {
        std::int64_t held = Holding(database, request.playerId, "wexp", weapon);
        SetHolding(database, request.playerId, "wexp", weapon, held + gained);
        paid.insert(paid.end(), {std::to_string(weapon), std::to_string(gained)});
    }
    return engine::Join(paid, ";");
}

bool PrivateRoom(std::string_view room) {
    constexpr int kSubTypeBits = 3, kClosed = 2;
    std::optional<int> subType = room.size() > 1 ? wire::DecodeServerCode(room.substr(1, 1)) : std::nullopt;
    return subType && (*subType & kSubTypeBits) == kClosed;
}

/// A battle outside a private room fills the battle pass by its experience, faster once the pass of the season under
/// way is bought, by the rule that the client shows on the result page.
void AddBattlePassExperience(RequestContext& request, std::int64_t experience) {
    const PriceList* catalogue = request.backend.options.prices.get();
    if (!catalogue || PrivateRoom(FieldOf(request.fields, "room"))) return;
    SettlePassSeason(request.backend, request.playerId, request.now);
    Database& database = DatabaseOf(request);
    Statement profile = database.Prepare("SELECT season FROM profiles WHERE account_id = ?");
    profile.Bind(1, request.playerId);
    if (!profile.Step()) return;
    double divider = catalogue->PassDivider(static_cast<int>(profile.Int(0)));
    if (PassBought(request.backend, request.playerId, request.now)) divider *= wire::kBoughtDividerShare;
    int gain = wire::BattlePassGain(experience, divider);
    if (gain <= 0) return;
    database.Prepare("UPDATE profiles SET battlepass_exp = battlepass_exp + ? WHERE account_id = ?")
        .Bind(1, gain)
        .Bind(2, request.playerId)
        .Run();
}

/// "0^15^experience^kills^silver^level^rating^prizes^card claim^weapon experience", the totals after the battle and
/// what each weapon gained. The card claim names the battle, whose prizes the backend keeps.
Answer EndBattle(RequestContext& request) {
    const BattleRewards& full = request.backend.options.settings.battle;
    Statement battle = DatabaseOf(request).Prepare(
        "SELECT id, answer, begun FROM battles WHERE account_id = ? AND room = ? ORDER BY id DESC LIMIT 1");
    battle.Bind(1, request.playerId).Bind(2, FieldOf(request.fields, "room"));
    std::optional<std::int64_t> lasted;
    if (battle.Step()) lasted = request.now - battle.Int(2);
    Share share = ShareOf(full, lasted.value_or(0));
    BattleRewards bounds = BoundsFor(full, share);
    std::optional<Result> result = ResultOf(request, WithDrop(request, WithVip(request, bounds)));
    if (!result) return ErrorAnswer(kEndBattle, "the report lacks a number or its check does not match");
    if (!lasted) return {std::string(kNoBattle)};
    std::int64_t id = battle.Int(0);
    if (!battle.Text(1).empty()) return {battle.Text(1)};
    // Too soon: the battle stays open, and nothing is kept of the report.
    if (EndsTooSoon(battle.Int(2), request.now, full.shortest)) return {std::string(kNoBattle)};

    // The weapons first, while the player's level is the one that the battle was played at.
    std::string weapons = AddWeaponExperience(request, WeaponExperienceBudget(request, result->experience));
    Totals totals = Apply(request, *result);
    AddBattlePassExperience(request, result->experience);
    std::string prizes = DrawPrizes(full, result->endType, share);
    std::string answer =
        fmt::format("0^{}^{}^{}^{}^{}^{}^{}^{}^{}", kEndBattle, totals.experience, totals.kills, totals.silver,
                    totals.level, totals.rating, prizes, prizes.empty() ? "" : std::to_string(id), weapons);
    DatabaseOf(request)
        .Prepare(
            "UPDATE battles SET answer = ?, prizes = ?, experience = ?, stattrack_left = ?, ended = ?, paid_kills = ?, "
            "end_type = ?, for_tasks = ? WHERE id = ?")
        .Bind(1, answer)
        .Bind(2, prizes)
        .Bind(3, result->experience)
        .Bind(4, result->kills)
        .Bind(5, request.now)
        .Bind(6, result->kills)
        .Bind(7, result->endType == kWin && !result->win ? kLose : result->endType)
        .Bind(8, PrivateRoom(FieldOf(request.fields, "room")) ? 0 : 1)
        .Bind(9, id)
        .Run();
    return {answer};
}

void Grant(RequestContext& request, std::string_view prize) {
    std::vector<std::string> fields = engine::Split(prize, ';');
    std::int64_t count = engine::ParseInt(fields.at(1)).value_or(0);
    Database& database = DatabaseOf(request);
    if (fields[0] == "$" || fields[0] == "*") {
        Balances balances = ReadBalances(database, request.playerId);
        (fields[0] == "$" ? balances.silver : balances.gold) += count;
        WriteBalances(database, request.playerId, balances);
    } else if (fields[0] == "e") {
        database.Prepare("UPDATE profiles SET battlepass_exp = battlepass_exp + ? WHERE account_id = ?")
            .Bind(1, count)
            .Bind(2, request.playerId)
            .Run();
    } else {
        int item = engine::ParseInt(std::string_view(fields[0]).substr(1)).value_or(0);
        SetHolding(database, request.playerId, "item", item, Holding(database, request.playerId, "item", item) + count);
    }
}

/// {"gift": prize} for one card of the battle's prizes, or with the index -1 {"gift": every prize} for the video that
/// opens all cards; "" when the card is not there or the battle does not allow it. A battle pays one claim, whichever
/// comes first, and a repeated claim is answered as the first was. The video cannot be seen from here, so all cards
/// open only as the client offers it: for a battle outside a private room that gained experience.
Answer ClaimCard(RequestContext& request) {
    constexpr int kAllCards = -1;
    std::optional<std::int64_t> battleId = engine::ParseInt64(FieldOf(request.fields, "gift"));
    std::optional<int> index = Number(request, "gindex");
    if (!index) return ErrorAnswer(kClaimCard, "expected a card");
    if (!battleId) return {""};
    Statement battle = DatabaseOf(request).Prepare(
        "SELECT prizes, claim, experience, room FROM battles WHERE id = ? AND account_id = ?");
    battle.Bind(1, *battleId).Bind(2, request.playerId);
    if (!battle.Step()) return {""};
    if (!battle.Text(1).empty()) return {battle.Text(1)};
    std::vector<std::string> fields = engine::Split(battle.Text(0), ';');
    std::size_t cards = battle.Text(0).empty() ? 0 : fields.size() / 2;
    std::vector<std::string> prizes;
    if (*index == kAllCards) {
        if (cards == 0 || battle.Int(2) <= 0 || PrivateRoom(battle.Text(3))) return {""};
        for (std::size_t card = 0; card < cards; ++card)
            prizes.push_back(fields[2 * card] + ";" + fields[2 * card + 1]);
    } else {
        if (*index < 0 || static_cast<std::size_t>(*index) >= cards) return {""};
        prizes.push_back(fields[2 * *index] + ";" + fields[2 * *index + 1]);
    }
    for (const std::string& prize : prizes) Grant(request, prize);
    std::string answer = engine::WriteJson(engine::Value(engine::Table{{"gift", engine::Join(prizes, ";")}}));
    DatabaseOf(request).Prepare("UPDATE battles SET claim = ? WHERE id = ?").Bind(1, answer).Bind(2, *battleId).Run();
    return {answer};
}

/// Whether the player wears the weapon skin (a holding number) on the weapon that it belongs to: his stored setup of
/// that weapon names it first.
bool WornSkin(RequestContext& request, int skin) {
    const PriceList* prices = request.backend.options.prices.get();
    const RowPrice* row = prices ? prices->Find("wskin", skin & (kStattrackFlag - 1)) : nullptr;
    if (!row || row->weapon < 0) return false;
    Statement setup =
        DatabaseOf(request).Prepare("SELECT setup FROM weapon_setups WHERE account_id = ? AND weapon = ?");
    setup.Bind(1, request.playerId).Bind(2, row->weapon);
    if (!setup.Step()) return false;
    std::vector<std::string> slots = engine::Split(setup.Text(0), ';');
    return !slots.empty() && WeaponSkinNumber(slots[0]) == skin;
}

/// "trk" is a JSON object of weapon skins, named as the client names them (a skin code, or a decimal holding number),
/// to the kills made with them in the player's last battle. Only stattrack skins that he holds and wears count them,
/// and only after a paid battle, which lends them at most the kills that it paid, once: a report that asks for more
/// than that battle has left is refused whole ("0"), changing nothing.
Answer Stattrack(RequestContext& request) {
    std::optional<engine::Value> kills = engine::ParseJson(FieldOf(request.fields, "trk"));
    if (!kills || !kills->isTable()) return ErrorAnswer(kStattrack, "expected a table of kills");
    Database& database = DatabaseOf(request);
    Statement battle = database.Prepare(
        "SELECT id, stattrack_left FROM battles WHERE account_id = ? AND answer LIKE '0^%' ORDER BY id DESC LIMIT 1");
    battle.Bind(1, request.playerId);
    if (!battle.Step()) return {std::string(kStattrackRefused)};
    std::int64_t left = battle.Int(1);
    std::map<int, std::int64_t> counted;
    for (const auto& [key, count] : kills->AsTable()) {
        std::optional<int> skin = WeaponSkinNumber(key.ToString());
        if (!skin || !(*skin & kStattrackFlag) || !count.isInteger() || count.AsInt64() <= 0) continue;
        if (Holding(database, request.playerId, "wskin", *skin) < 1 || !WornSkin(request, *skin)) continue;
        if (count.AsInt64() > left) return {std::string(kStattrackRefused)};
        left -= count.AsInt64();
        counted[*skin] += count.AsInt64();
    }
    for (const auto& [skin, count] : counted) {
        database
            .Prepare(
                "INSERT INTO stattrack_kills (account_id, skin, kills) VALUES (?, ?, ?) "
                "ON CONFLICT (account_id, skin) DO UPDATE SET kills = kills + excluded.kills")
            .Bind(1, request.playerId)
            .Bind(2, skin)
            .Bind(3, count)
            .Run();
    }
    database.Prepare("UPDATE battles SET stattrack_left = ? WHERE id = ?").Bind(1, left).Bind(2, battle.Int(0)).Run();
    return {std::string(kTaken)};
}

Answer FrameRate(RequestContext& request) {
    std::optional<int> fps = Number(request, "fps");
    if (!fps) return ErrorAnswer(kFrameRate, "expected a frame rate");
    DatabaseOf(request)
        .Prepare(
            "INSERT INTO frame_rates (account_id, fps, quality, model, reported) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (account_id) DO UPDATE SET fps = excluded.fps, quality = excluded.quality, "
            "model = excluded.model, reported = excluded.reported")
        .Bind(1, request.playerId)
        .Bind(2, *fps)
        .Bind(3, Note(request, "l"))
        .Bind(4, Note(request, "m"))
        .Bind(5, request.now)
        .Run();
    return {std::string(kTaken)};
}

Answer ConnectionLost(RequestContext& request) {
    DatabaseOf(request)
        .Prepare("INSERT INTO connection_losses (account_id, room, players, reported) VALUES (?, ?, ?, ?)")
        .Bind(1, request.playerId)
        .Bind(2, Note(request, "roomname"))
        .Bind(3, Note(request, "plist"))
        .Bind(4, request.now)
        .Run();
    engine::Log("backend: player {} lost the connection in room {}", request.playerId, Note(request, "roomname"));
    return {std::string(kTaken)};
}

}  // namespace

void AddBattleHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kBeginBattle, Access::Player, BeginBattle);
    dispatcher.Add(kEndBattle, Access::Player, EndBattle);
    dispatcher.Add(kFrameRate, Access::Player, FrameRate);
    dispatcher.Add(kStattrack, Access::Player, Stattrack);
    dispatcher.Add(kClaimCard, Access::Player, ClaimCard);
    dispatcher.Add(kConnectionLost, Access::Player, ConnectionLost);
}

}  // namespace services
