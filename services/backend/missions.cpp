// The missions: the list of the login, the end report 667 and the unlock for silver of request 36. The end report is
// the client's word, so it pays only against the mission battle that request 14 began last and that no end report
// has used, by the clock rule of a battle's result: not sooner than the mission could be played, and for a mission
// played online only while the realtime service holds the battle's room with the player in it. The score is bounded
// by the mission's best, a first completion pays the mission's silver, gold and items, a repeat a tenth of its
// silver, and a lost one nothing. The kept answer is given again to a retransmission. A mission that is not open for
// the player, or none, or an end that the battle cannot pay, changes nothing and is answered with the balances and the
// score as they stand.

#include "services/backend/missions.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/battle_clock.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/wire/mission_stars.h"

namespace services {
namespace {

constexpr int kMissionEnd = 667;
constexpr int kMissionGameType = 5;
constexpr int kRepeatDivisor = 10;
constexpr std::string_view kScores = "mission";
constexpr std::string_view kOpened = "munlock";

std::string Joined(const std::vector<int>& numbers, char separator) {
    std::string text;
    for (int number : numbers) {
        if (!text.empty()) text += separator;
        text += std::to_string(number);
    }
    return text;
}

std::string BonusText(const std::map<int, int>& bonus) {
    std::string text;
    for (const auto& [item, count] : bonus) text += fmt::format("{}i{};{}", text.empty() ? "" : ";", item, count);
    return text;
}

engine::Value OrNull(std::string text) { return text.empty() ? engine::Value() : engine::Value(std::move(text)); }

std::int64_t ScoreOf(Database& database, std::int64_t account, int mission) {
    return Holding(database, account, kScores, mission);
}

bool IsOpen(Database& database, std::int64_t account, const Missions& missions, int mission) {
    int index = missions.IndexOf(mission);
    if (index < 0) return false;
    if (index == 0 || Holding(database, account, kOpened, mission) > 0) return true;
    return ScoreOf(database, account, missions.list[static_cast<std::size_t>(index) - 1].id) > 0;
}

engine::Value EndAnswer(Database& database, std::int64_t account, int mission, engine::Table paid) {
    Balances balances = ReadBalances(database, account);
    paid.Set("avail", engine::Value(engine::Array{balances.gold, balances.silver}));
    paid.Set("mission", engine::Value(mission));
    paid.Set("score", engine::Value(ScoreOf(database, account, mission)));
    return engine::Value(std::move(paid));
}

/// The battle that the player began last, when it is a mission battle, with its kept end answer when it has one.
struct MissionBattle {
    std::int64_t id = 0;
    std::string room;
    std::int64_t begun = 0;
    std::optional<std::string> answer;
};

std::optional<MissionBattle> LastMissionBattle(Database& database, std::int64_t account) {
    Statement battle = database.Prepare(
        "SELECT id, game_type, room, begun, COALESCE(mission_end, '') FROM battles WHERE account_id = ? "
        "ORDER BY id DESC LIMIT 1");
    battle.Bind(1, account);
    if (!battle.Step() || battle.Int(1) != kMissionGameType) return std::nullopt;
    MissionBattle found{battle.Int(0), battle.Text(2), battle.Int(3), {}};
    if (std::string answer = battle.Text(4); !answer.empty()) found.answer = std::move(answer);
    return found;
}

/// What the mission pays for that score, added to the player's balances and holdings.
engine::Table Pay(Database& database, std::int64_t account, const MissionRow& row, std::int64_t score) {
    std::int64_t best = ScoreOf(database, account, row.id);
    bool first = best < 1;
    std::int64_t silver = first ? row.money : row.money / kRepeatDivisor;
    std::int64_t gold = first ? row.gold : 0;
    Balances balances = ReadBalances(database, account);
    balances.silver += silver;
    balances.gold += gold;
    WriteBalances(database, account, balances);
    if (first) {
        for (const auto& [item, count] : row.bonus) {
            SetHolding(database, account, "item", item, Holding(database, account, "item", item) + count);
        }
    }
    SetHolding(database, account, kScores, row.id, std::max(best, score));
    return engine::Table{{"stars", wire::MissionStars(score, row.maxscore)},
                         {"firsttime", first},
                         {"money", silver},
                         {"gold", gold},
                         {"bonus", first ? BonusText(row.bonus) : std::string()}};
}

Answer MissionEnd(RequestContext& request) {
    Database& database = request.backend.database;
    const Missions& missions = request.backend.options.settings.missions;
    std::optional<int> mission = engine::ParseInt(FieldOf(request.fields, "mission"));
    std::optional<std::int64_t> score = engine::ParseInt64(FieldOf(request.fields, "score"));
    if (!mission || !score) return ErrorAnswer(kMissionEnd, "expected a mission and a score");
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: the mission end of player {} pays nothing: {}", request.playerId, why);
        return Answer{engine::WriteJson(EndAnswer(database, request.playerId, *mission, {}))};
    };
    const MissionRow* row = missions.Find(*mission);
    if (!row) return refuse("no such mission");
    if (!IsOpen(database, request.playerId, missions, *mission)) return refuse("the mission is not open");
    std::optional<MissionBattle> battle = LastMissionBattle(database, request.playerId);
    if (!battle) return refuse("no mission battle was begun");
    if (battle->answer) return {*battle->answer};
    const BackendOptions& options = request.backend.options;
    if (row->online && !(options.roomHolds && options.roomHolds(battle->room, request.playerId))) {
        return refuse("the realtime service holds no room of the battle with the player in it");
    }
    if (EndsTooSoon(battle->begun, request.now, row->shortest)) {
        return refuse("the battle could not have been played so soon");
    }
    std::int64_t bounded = std::clamp<std::int64_t>(*score, 0, row->maxscore);
    engine::Table paid =
        bounded >= 1 ? Pay(database, request.playerId, *row, bounded)
                     : engine::Table{{"stars", 0}, {"firsttime", false}, {"money", 0}, {"gold", 0}, {"bonus", ""}};
    std::string answer = engine::WriteJson(EndAnswer(database, request.playerId, *mission, std::move(paid)));
    database.Prepare("UPDATE battles SET mission_end = ? WHERE id = ?").Bind(1, answer).Bind(2, battle->id).Run();
    return {answer};
}

}  // namespace

engine::Value MissionList(Database& database, std::int64_t account, const Missions& missions) {
    engine::Array list;
    for (const MissionRow& row : missions.list) {
        std::int64_t score = ScoreOf(database, account, row.id);
        list.push_back(engine::Value(engine::Table{
            {"id", row.id},
            {"mapname", row.title},
            {"desc", row.desc},
            {"ico", row.ico},
            {"score", score},
            {"wave", OrNull(Joined(row.wave, ' '))},
            {"map_id", row.map},
            {"maxscore", row.maxscore},
            {"type", row.type},
            {"params", OrNull(Joined(row.params, ';'))},
            {"money", row.money},
            {"gold", row.gold},
            {"online", row.online ? 1 : 0},
            {"bonus", OrNull(BonusText(row.bonus))},
        }));
    }
    return engine::Value(std::move(list));
}

void AddOpenedMissions(Database& database, std::int64_t account, const Missions& missions, engine::Table& unlock) {
    for (const MissionRow& row : missions.list) {
        if (Holding(database, account, kOpened, row.id) > 0) unlock.Set(fmt::format("Um{}", row.id), engine::Value(1));
    }
}

std::optional<int> MissionOfCode(std::string_view code) {
    if (code.size() < 2 || code.front() != 'm' || code[1] < '0' || code[1] > '9') return std::nullopt;
    return engine::ParseInt(code.substr(1));
}

Answer UnlockMission(RequestContext& request, int mission) {
    Database& database = request.backend.database;
    const Missions& missions = request.backend.options.settings.missions;
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: the mission unlock of player {} is refused: {}", request.playerId, why);
        return Answer{"0"};
    };
    if (!missions.Find(mission)) return refuse("no such mission");
    std::optional<int> price = engine::ParseInt(FieldOf(request.fields, "needLevel"));
    if (!price || *price != missions.unlockPrice) return refuse("the price is not the mission's");
    if (IsOpen(database, request.playerId, missions, mission)) return refuse("the mission is open");
    Balances balances = ReadBalances(database, request.playerId);
    if (balances.silver < missions.unlockPrice) return refuse("the silver is short");
    balances.silver -= missions.unlockPrice;
    WriteBalances(database, request.playerId, balances);
    SetHolding(database, request.playerId, kOpened, mission, 1);
    return {engine::WriteJson(engine::Value(engine::Table{{fmt::format("Um{}", mission), 1}}))};
}

void AddMissionHandlers(Dispatcher& dispatcher) { dispatcher.Add(kMissionEnd, Access::Player, MissionEnd); }

}  // namespace services
