// Task claims and progress: the claim 300 of a story, clan or menu task or of a contract, and the report 301 of a
// counter's progress, which also claims the parts of the daily task. Progress is only the client's word, so the
// backend bounds it by the battles whose results it paid while the task could count them: a story or clan task from
// the last claim of its kind on, a daily on its server day, a contract in its period. A kill counts for every kill
// goal, a played or won battle for the goals of its game type; progress beyond the bound is cut to it, and the answer
// "ok": false with the backend's progress sets the client's. A claim pays once, when the backend's progress reached
// the target: a second claim of the same task, or of the same part of the daily, changes nothing. The client draws
// the daily of a day itself; the first daily that it reports on a server day is that day's, and another one is refused.

#include "services/backend/tasks.h"

#include <algorithm>
#include <bit>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/date.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/wire/task_goal.h"

namespace services {
namespace {

constexpr int kScore = 300;
constexpr int kTask = 301;
constexpr std::int64_t kDay = 86400;  // seconds
constexpr int kDailyParts = 3;
constexpr std::size_t kLongestProgress = 256;  // bytes of a progress text; a longer one is refused
constexpr std::size_t kMinProgress = 6;
constexpr std::int64_t kHighestScore = 1 << 30;  // a menu task keeps the client's score, which it reads as 32 bits

enum Group { kStory1 = 1, kStory2 = 2, kContracts = 3, kDaily = 99, kClan = 101 };
enum Type {
    kGainBonus = 1,
    kHold = 2,
    kKillMonsters = 3,
    kKillPlayers = 4,
    kEndBattle = 5,
    kBuyWeapon = 7,
    kBuyItem = 8,
};
enum Goal { kKill = 0, kKillByMode = 5, kPlayBy = 6, kWinBy = 7, kGetHelp = 8, kKillCombo = 9, kLastGoal = 13 };

/// One task of the settings, as content writes it.
struct TaskRow {
    int id = 0, grp = 0, type = 0;
    std::vector<std::string> params;
    std::int64_t money = 0, gold = 0;
    std::vector<std::pair<std::string, std::int64_t>> bonus;
    bool daily = false;
    int period = 0;  // days a contract runs, one after another

    bool IsStory() const { return grp == kStory1 || grp == kStory2; }
    std::optional<int> Param(std::size_t i) const {
        return i < params.size() ? engine::ParseInt(params[i]) : std::nullopt;
    }
};

std::optional<TaskRow> ReadRow(const engine::Value& entry) {
    std::optional<int> id = engine::ParseInt(entry["id"].ToString());
    std::optional<int> grp = engine::ParseInt(entry["grp_id"].ToString());
    std::optional<int> type = engine::ParseInt(entry["type"].ToString());
    if (!id || !grp || !type) return std::nullopt;
    TaskRow row{.id = *id, .grp = *grp, .type = *type};
    if (!entry["params"].isNull()) row.params = engine::Split(entry["params"].ToString(), ';');
    row.money = engine::ParseInt64(entry["money"].ToString()).value_or(0);
    row.gold = engine::ParseInt64(entry["gold"].ToString()).value_or(0);
    if (!entry["bonus"].isNull()) {
        std::vector<std::string> fields = engine::Split(entry["bonus"].ToString(), ';');
        for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
            row.bonus.emplace_back(fields[i], engine::ParseInt64(fields[i + 1]).value_or(0));
        }
    }
    row.daily = entry["daily"].ToString() == "1";
    row.period = engine::ParseInt(entry["period"].ToString()).value_or(0);
    return row;
}

std::optional<TaskRow> FindRow(const engine::Value& tasks, int id) {
    if (!tasks.isArray()) return std::nullopt;
    for (const engine::Value& entry : tasks.AsArray()) {
        std::optional<TaskRow> row = ReadRow(entry);
        if (row && row->id == id) return row;
    }
    return std::nullopt;
}

/// A contract's period that holds `now`, [start, end] in seconds.
std::pair<std::int64_t, std::int64_t> PeriodOf(const TaskRow& row, std::int64_t now) {
    std::int64_t length = std::int64_t{std::max(row.period, 1)} * kDay;
    std::int64_t start = now - ((now % length) + length) % length;
    return {start, start + length - 1};
}

std::int64_t DayStart(std::int64_t now) { return now - ((now % kDay) + kDay) % kDay; }

std::string DateText(std::int64_t seconds) {
    return engine::Date::Utc(static_cast<double>(seconds)).ToString("yyyy-MM-dd HH:mm:ss");
}

/// The key of a task's state: the day of a daily, the start of a contract's period, 0 for the rest.
std::int64_t PeriodKey(const TaskRow& row, std::int64_t now) {
    if (row.daily) return DayStart(now);
    if (row.grp == kContracts) return PeriodOf(row, now).first;
    return 0;
}

struct TaskState {
    std::int64_t score = 0;
    std::vector<std::int64_t> progress;
    std::int64_t changed = 0;
};

std::vector<std::int64_t> ReadProgress(std::string_view text) {
    std::vector<std::int64_t> values;
    for (const std::string& field : engine::Split(text, ';')) values.push_back(engine::ParseInt64(field).value_or(0));
    return values;
}

std::string ProgressText(std::vector<std::int64_t> values) {
    values.resize(std::max(values.size(), kMinProgress));
    std::vector<std::string> fields;
    for (std::int64_t value : values) fields.push_back(std::to_string(value));
    return engine::Join(fields, ";");
}

std::optional<TaskState> ReadState(Database& database, std::int64_t account, int task, std::int64_t period) {
    Statement state = database.Prepare(
        "SELECT score, progress, changed FROM task_states WHERE account_id = ? AND task = ? AND period = ?");
    state.Bind(1, account).Bind(2, task).Bind(3, period);
    if (!state.Step()) return std::nullopt;
    return TaskState{state.Int(0), ReadProgress(state.Text(1)), state.Int(2)};
}

void WriteState(Database& database, std::int64_t account, int task, std::int64_t period, const TaskState& state) {
    database
        .Prepare(
            "INSERT INTO task_states (account_id, task, period, score, progress, changed) VALUES (?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (account_id, task, period) DO UPDATE SET score = excluded.score, "
            "progress = excluded.progress, changed = excluded.changed")
        .Bind(1, account)
        .Bind(2, task)
        .Bind(3, period)
        .Bind(4, state.score)
        .Bind(5, ProgressText(state.progress))
        .Bind(6, state.changed)
        .Run();
}

/// What the paid battles of a stretch of time could have counted.
struct Seen {
    std::int64_t kills = 0;
    std::int64_t complete = 0;
    std::map<int, std::int64_t> killsByMode, playedByMode, wonByMode;
    std::int64_t won = 0;
};

constexpr int kWin = 2, kDraw = 4;  // the end types of a complete battle run from win to draw

Seen BattlesSeen(Database& database, std::int64_t account, std::int64_t from, std::int64_t to) {
    Statement battles = database.Prepare(
        "SELECT game_type, paid_kills, end_type FROM battles WHERE account_id = ? AND ended IS NOT NULL "
        "AND for_tasks = 1 AND ended >= ? AND ended <= ?");
    battles.Bind(1, account).Bind(2, from).Bind(3, to);
    Seen seen;
    while (battles.Step()) {
        int mode = static_cast<int>(battles.Int(0));
        std::int64_t endType = battles.Int(2);
        // The story's kill counters count a battle left early too.
        seen.kills += battles.Int(1);
        seen.killsByMode[mode] += battles.Int(1);
        if (endType < kWin || endType > kDraw) continue;
        ++seen.complete;
        ++seen.playedByMode[mode];
        if (endType == kWin) {
            ++seen.won;
            ++seen.wonByMode[mode];
        }
    }
    return seen;
}

/// The most that a counter of one part of a daily or a contract could have reached.
std::int64_t GoalReach(const Seen& seen, const wire::TaskGoal& goal, std::int64_t killsPerBattle) {
    auto at = [](const std::map<int, std::int64_t>& counts, int mode) {
        auto found = counts.find(mode);
        return found == counts.end() ? std::int64_t{0} : found->second;
    };
    switch (goal.type) {
        case kKillByMode: return at(seen.killsByMode, goal.kind);
        case kPlayBy: return at(seen.playedByMode, goal.kind);
        case kWinBy: return at(seen.wonByMode, goal.kind);
        // Assists, defused bombs and won rounds reach the backend with no battle's result: at most a battle's kills.
        case kGetHelp: return seen.complete * killsPerBattle;
        case kKillCombo: return 0;  // nothing counts kill combos
        default: return goal.type >= kKill && goal.type <= kLastGoal ? seen.kills : 0;
    }
}

/// The same for a story or clan task's first progress value.
std::int64_t StoryReach(const TaskRow& row, const Seen& seen, std::int64_t killsPerBattle) {
    auto at = [](const std::map<int, std::int64_t>& counts, int mode) {
        auto found = counts.find(mode);
        return found == counts.end() ? std::int64_t{0} : found->second;
    };
    switch (row.type) {
        case kKillMonsters: return seen.kills;
        case kKillPlayers: {
            std::optional<int> mode = row.Param(3);
            return mode && *mode >= 0 ? at(seen.killsByMode, *mode) : seen.kills;
        }
        case kEndBattle: {
            bool onlyWin = row.Param(1).value_or(0) == 1;
            std::optional<int> mode = row.Param(2);
            if (mode && *mode >= 0) return at(onlyWin ? seen.wonByMode : seen.playedByMode, *mode);
            return onlyWin ? seen.won : seen.complete;
        }
        case kGainBonus: return seen.complete * killsPerBattle;
        case kHold: return seen.complete;
        default: return 0;
    }
}

/// The stretch of time whose battles a task counts.
std::pair<std::int64_t, std::int64_t> CountingTime(Database& database, std::int64_t account, const TaskRow& row,
                                                   const engine::Value& tasks, std::int64_t now) {
    if (row.daily) return {DayStart(now), now};
    if (row.grp == kContracts) return {PeriodOf(row, now).first, std::min(now, PeriodOf(row, now).second)};
    // One story task counts at a time, from the claim of the one before it on; each clan task counts alone.
    std::int64_t from = 0;
    Statement claims =
        database.Prepare("SELECT task, changed FROM task_states WHERE account_id = ? AND period = 0 AND score > 0");
    claims.Bind(1, account);
    while (claims.Step()) {
        std::optional<TaskRow> claimed = FindRow(tasks, static_cast<int>(claims.Int(0)));
        bool sameKind = claimed && (row.IsStory() ? claimed->IsStory() : claimed->id == row.id);
        if (sameKind) from = std::max(from, claims.Int(1) + 1);
    }
    return {from, now};
}

/// The progress that the battles allow of the reported one, element by element.
std::vector<std::int64_t> Bounded(const TaskRow& row, const std::vector<std::int64_t>& reported, const Seen& seen,
                                  std::int64_t killsPerBattle) {
    std::vector<std::int64_t> bounded = reported;
    bounded.resize(std::max(bounded.size(), kMinProgress));
    for (std::size_t i = 0; i < bounded.size(); ++i) {
        std::int64_t reach = 0;
        if (row.daily || row.grp == kContracts) {
            std::optional<wire::TaskGoal> goal =
                i < row.params.size() ? wire::ParseTaskGoal(row.params[i]) : std::nullopt;
            if (goal && (row.daily ? i < kDailyParts : i == 0)) reach = GoalReach(seen, *goal, killsPerBattle);
        } else if (i == 0) {
            reach = StoryReach(row, seen, killsPerBattle);
        }
        bounded[i] = std::clamp<std::int64_t>(bounded[i], 0, reach);
    }
    return bounded;
}

struct Context {
    RequestContext& request;
    Database& database;
    const engine::Value& tasks;
    std::int64_t killsPerBattle;

    std::int64_t account() const { return request.playerId; }
};

engine::Array Avail(Database& database, std::int64_t account) {
    Balances balances = ReadBalances(database, account);
    return engine::Array{balances.gold, balances.silver};
}

std::string Json(engine::Table table) { return engine::WriteJson(engine::Value(std::move(table))); }

/// The daily of a day is the first that was reported on it.
bool OtherDailyToday(Context& context, const TaskRow& row, std::int64_t day) {
    Statement other =
        context.database.Prepare("SELECT task FROM task_states WHERE account_id = ? AND period = ? AND task != ?");
    other.Bind(1, context.account()).Bind(2, day).Bind(3, row.id);
    while (other.Step()) {
        std::optional<TaskRow> found = FindRow(context.tasks, static_cast<int>(other.Int(0)));
        if (found && found->daily) return true;
    }
    return false;
}

/// The state after a report: the reported progress within the bound, never below what was kept.
TaskState Advance(Context& context, const TaskRow& row, std::int64_t period,
                  const std::vector<std::int64_t>& reported) {
    TaskState state = ReadState(context.database, context.account(), row.id, period).value_or(TaskState{});
    auto [from, to] = CountingTime(context.database, context.account(), row, context.tasks, context.request.now);
    std::vector<std::int64_t> bounded =
        Bounded(row, reported, BattlesSeen(context.database, context.account(), from, to), context.killsPerBattle);
    state.progress.resize(bounded.size());
    for (std::size_t i = 0; i < bounded.size(); ++i) state.progress[i] = std::max(state.progress[i], bounded[i]);
    return state;
}

void Give(Context& context, const std::pair<std::string, std::int64_t>& reward) {
    GiveThing(context.database, context.account(), reward.first, reward.second);
}

void PaySilverAndGold(Context& context, const TaskRow& row) {
    Balances balances = ReadBalances(context.database, context.account());
    balances.silver += row.money;
    balances.gold += row.gold;
    WriteBalances(context.database, context.account(), balances);
}

std::string BonusText(const std::vector<std::pair<std::string, std::int64_t>>& bonus) {
    std::vector<std::string> fields;
    for (const auto& [item, count] : bonus) fields.insert(fields.end(), {item, std::to_string(count)});
    return engine::Join(fields, ";");
}

/// 301: a counter's progress, and with new bits of a daily's score the claim of those parts.
Answer Report(RequestContext& request) {
    std::optional<int> id = engine::ParseInt(FieldOf(request.fields, "task"));
    std::optional<std::int64_t> score = engine::ParseInt64(FieldOf(request.fields, "score"));
    std::string_view progress = FieldOf(request.fields, "progress");
    if (!id || !score || progress.size() > kLongestProgress) {
        return ErrorAnswer(kTask, "expected a task, a score and a progress of at most 256 bytes");
    }
    const BackendSettings& settings = request.backend.options.settings;
    Context context{request, request.backend.database, settings.tasks, settings.battle.maxKills};
    std::optional<TaskRow> row = FindRow(settings.tasks, *id);
    auto refuse = [&](std::string_view why, const std::vector<std::int64_t>& kept) {
        engine::Log("backend: the task report of player {} for task {} is refused: {}", request.playerId, *id, why);
        return Answer{Json(
            {{"ok", false}, {"progress", ProgressText(kept)}, {"avail", Avail(context.database, request.playerId)}})};
    };
    if (!row) return refuse("no such task", {});
    std::int64_t period = PeriodKey(*row, request.now);
    if (row->daily && OtherDailyToday(context, *row, period)) return refuse("another daily is today's", {});
    std::vector<std::int64_t> reported = ReadProgress(progress);
    TaskState state = Advance(context, *row, period, reported);
    state.changed = request.now;

    engine::Table paid{{"ok", true}};
    if (row->daily) {
        int wanted = static_cast<int>(*score) & ((1 << kDailyParts) - 1) & ~static_cast<int>(state.score);
        std::vector<std::pair<std::string, std::int64_t>> gifts;
        for (int part = 0; part < kDailyParts; ++part) {
            if ((wanted & (1 << part)) == 0) continue;
            std::optional<wire::TaskGoal> goal = static_cast<std::size_t>(part) < row->params.size()
                                                     ? wire::ParseTaskGoal(row->params[part])
                                                     : std::nullopt;
            std::size_t at = static_cast<std::size_t>(part);
            if (!goal || state.progress[at] < goal->target) {
                WriteState(context.database, request.playerId, row->id, period, state);
                return refuse("a part claimed is not reached in the battles seen", state.progress);
            }
            if (at < row->bonus.size()) gifts.push_back(row->bonus[at]);
        }
        if (wanted != 0) {
            std::int64_t parts = std::popcount(static_cast<unsigned>(wanted));
            Balances balances = ReadBalances(context.database, request.playerId);
            balances.silver += row->money * parts;
            WriteBalances(context.database, request.playerId, balances);
            for (const auto& gift : gifts) Give(context, gift);
            state.score |= wanted;
            paid.Set("money", engine::Value(row->money * parts));
            if (!gifts.empty()) paid.Set("gift", engine::Value(BonusText(gifts)));
        }
    }
    WriteState(context.database, request.playerId, row->id, period, state);
    bool cut = false;
    for (std::size_t i = 0; i < reported.size() && i < state.progress.size(); ++i)
        cut |= reported[i] > state.progress[i];
    if (cut) {
        paid.Set("ok", engine::Value(false));
        paid.Set("progress", engine::Value(ProgressText(state.progress)));
    }
    paid.Set("avail", engine::Value(Avail(context.database, request.playerId)));
    return {Json(std::move(paid))};
}

/// A menu task, bought in the shop: reached once the player holds what it names.
bool MenuTaskReached(Context& context, const TaskRow& row) {
    std::optional<int> number = row.Param(0);
    if (!number) return false;
    if (row.type == kBuyWeapon) return Holding(context.database, context.account(), "weapon", *number) > 0;
    return Holding(context.database, context.account(), "item", *number) >= row.Param(2).value_or(1);
}

/// 300: the claim of a story, clan or menu task, or of a contract.
Answer Claim(RequestContext& request) {
    std::optional<int> id = engine::ParseInt(FieldOf(request.fields, "task"));
    std::optional<std::int64_t> score = engine::ParseInt64(FieldOf(request.fields, "score"));
    std::string_view progress = FieldOf(request.fields, "progress");
    if (!id || !score || progress.size() > kLongestProgress) {
        return ErrorAnswer(kScore, "expected a task, a score and a progress of at most 256 bytes");
    }
    const BackendSettings& settings = request.backend.options.settings;
    Context context{request, request.backend.database, settings.tasks, settings.battle.maxKills};
    std::optional<TaskRow> row = FindRow(settings.tasks, *id);
    std::int64_t period = row ? PeriodKey(*row, request.now) : 0;
    std::optional<TaskState> kept =
        row ? ReadState(context.database, request.playerId, *id, period) : std::optional<TaskState>();
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: the task claim of player {} for task {} is refused: {}", request.playerId, *id, why);
        return Answer{Json(
            {{"task", *id}, {"score", kept ? kept->score : 0}, {"avail", Avail(context.database, request.playerId)}})};
    };
    if (!row || row->daily) return refuse("no such task to claim here");
    if (kept && kept->score > 0) return refuse("the task was claimed");

    TaskState state = kept.value_or(TaskState{});
    bool menuTask = row->type == kBuyWeapon || row->type == kBuyItem;
    if (menuTask) {
        if (!MenuTaskReached(context, *row)) return refuse("the player does not hold what the task names");
        state.score = std::clamp<std::int64_t>(*score, 1, kHighestScore);
    } else {
        bool contract = row->grp == kContracts;
        if (*score != (contract ? wire::kContractClaimMarker : wire::kStoryClaimMarker)) {
            return refuse("the score is no claim of this task");
        }
        state = Advance(context, *row, period, ReadProgress(progress));
        std::optional<wire::TaskGoal> goal =
            contract && !row->params.empty() ? wire::ParseTaskGoal(row->params[0]) : std::nullopt;
        std::int64_t target = contract ? (goal ? goal->target : 0) : row->Param(0).value_or(0);
        if (target < 1 || state.progress[0] < target) return refuse("the task is not reached in the battles seen");
        state.score = *score;
    }
    state.changed = request.now;
    WriteState(context.database, request.playerId, row->id, period, state);
    PaySilverAndGold(context, *row);

    engine::Table paid{{"task", row->id}, {"score", state.score}, {"money", row->money}};
    if (row->grp == kContracts) {
        if (!row->bonus.empty()) {
            Give(context, row->bonus.front());
            paid.Set("bonus", engine::Value(BonusText({row->bonus.front()})));
        }
        if (row->gold > 0) paid.Set("gift", engine::Value(fmt::format("*;{}", row->gold)));
    } else {
        for (const auto& reward : row->bonus) Give(context, reward);
        if (!row->bonus.empty()) paid.Set("bonus", engine::Value(BonusText(row->bonus)));
    }
    paid.Set("avail", engine::Value(Avail(context.database, request.playerId)));
    return {Json(std::move(paid))};
}

}  // namespace

engine::Value TaskList(Database& database, std::int64_t account, const engine::Value& tasks, std::int64_t now) {
    engine::Array list;
    if (!tasks.isArray()) return engine::Value(std::move(list));
    for (const engine::Value& entry : tasks.AsArray()) {
        std::optional<TaskRow> row = ReadRow(entry);
        if (!row) continue;
        engine::Value task = entry;
        engine::Table& fields = task.EditTable();
        std::int64_t period = PeriodKey(*row, now);
        std::optional<TaskState> state = ReadState(database, account, row->id, period);
        fields.Set("score", engine::Value(state ? state->score : 0));
        fields.Set("progress", state ? engine::Value(ProgressText(state->progress)) : engine::Value());
        fields.Set("dt", state ? engine::Value(DateText(row->daily ? period : state->changed)) : engine::Value());
        if (row->grp == kContracts) {
            auto [start, end] = PeriodOf(*row, now);
            fields.Set("dataStart", engine::Value(DateText(start)));
            fields.Set("dataEnd", engine::Value(DateText(end)));
        }
        list.push_back(std::move(task));
    }
    return engine::Value(std::move(list));
}

void AddTaskHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kScore, Access::Player, Claim);
    dispatcher.Add(kTask, Access::Player, Report);
}

}  // namespace services
