/*
 * Reads the backend's task records into one shared list, answers questions about them and picks
 * the tasks to show now. parse builds a whole new list before it touches the current one, sorts
 * it, repairs a story chain and then runs the waiting callback. selectTasks works on that sorted
 * list and also changes it: it clears old daily tasks and dates the one chosen for today. Records
 * are handed out as shared pointers, so a score or progress written by one holder is seen by the
 * others.
 */
#include "game/progression/task_box.h"

#include <algorithm>
#include <map>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/frame.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"
#include "services/wire/task_goal.h"

namespace velk::data {

std::vector<std::shared_ptr<TaskDesc>> TaskBox::tasks_;
bool TaskBox::isValid_ = false;
std::function<void()> TaskBox::_eventStack;

namespace {
// A new run of the world starts without a list.
const engine::FrameHook forget(engine::FramePhase::Reset, [] {
    TaskBox::tasks().clear();
    TaskBox::invalidate();
    // A callback still waiting from the previous run goes too, or it would fire on the first list
    // of the new one.
    TaskBox::OnNextParse({});
});
}  // namespace

namespace {

namespace convert = TryConvert;

constexpr std::int64_t kDay = 86400;                   // seconds
constexpr std::int64_t kDailyRenewal = 8 * 3600;       // seconds a daily task stays before it may be drawn again
constexpr std::int64_t kContractClaimTime = 2 * kDay;  // seconds a finished contract stays to be claimed
constexpr int kDailyParts = 3;
// Three parts give the bits 111, so 7 means that each part was claimed.
constexpr int kDailyAllClaimed = (1 << kDailyParts) - 1;
constexpr std::size_t kMinParams = 6;
constexpr std::uint64_t kDrawSeedSpread = 1'000'003;  // keeps the seeds of two players' days apart

/// A record that cannot be read; the message names the key.
struct BadRecord {
    std::string why;
};

const engine::Value& Required(const engine::Value& record, std::string_view key) {
    if (!record.Has(key)) throw BadRecord{fmt::format("it lacks \"{}\"", key)};
    return record[key];
}

int RequiredInt(const engine::Value& record, std::string_view key) {
    std::optional<int> number = convert::StrictInt32(Required(record, key));
    if (!number) throw BadRecord{fmt::format("\"{}\" is no whole number", key)};
    return *number;
}

/// Null gives the fallback.
int NullableInt(const engine::Value& record, std::string_view key, int fallback) {
    // Null is allowed but a missing key is not: Required throws first.
    const engine::Value& value = Required(record, key);
    if (value.isNull()) return fallback;
    std::optional<int> number = convert::StrictInt32(value);
    if (!number) throw BadRecord{fmt::format("\"{}\" is no whole number", key)};
    return *number;
}

std::optional<std::int64_t> OptionalDate(const engine::Value& value, std::string_view key) {
    if (value.isNull()) return std::nullopt;
    std::optional<std::int64_t> date = DataUtils::ParseDateTime(value.ToString());
    if (!date) throw BadRecord{fmt::format("\"{}\" is no date", key)};
    return date;
}

std::string TitleOf(const engine::Value& record, int id) {
    // The record's own name wins. Otherwise the id indexes the localized name table, and an id
    // outside it leaves the title empty.
    const engine::Value& name = record["name"];
    if (name.isText() && !name.AsText().empty()) return name.AsText();
    const std::vector<std::string>& names = Localize::TT("task_name");
    if (id >= 0 && static_cast<std::size_t>(id) < names.size()) return names[id];
    return {};
}

engine::Array ZeroProgress() { return engine::Array{0, 0, 0, 0}; }

std::shared_ptr<TaskDesc> ReadTask(const engine::Value& record) {
    auto task = std::make_shared<TaskDesc>();
    task->id = RequiredInt(record, "id");
    task->order = RequiredInt(record, "order");
    task->title = TitleOf(record, task->id);
    task->ico = Required(record, "ico").ToString();
    task->score = NullableInt(record, "score", 0);
    task->dt = OptionalDate(Required(record, "dt"), "dt");
    task->grp_id = RequiredInt(record, "grp_id");
    // Null and every number but 1 mean that the task is not a daily one.
    task->daily = NullableInt(record, "daily", 0) == 1;
    if (record.Has("expire")) task->expire = OptionalDate(record["expire"], "expire");
    if (record.Has("myprog")) task->myprogress = convert::ToInt32(record["myprog"]);
    task->type = static_cast<TaskType>(RequiredInt(record, "type"));
    const engine::Value& params = Required(record, "params");
    // Null params become two zeros, so the target in element 0 is then 0. A text goes through
    // parseTaskParams and gives at least six elements.
    task->config = params.isNull() ? engine::Array{0, 0} : TaskBox::parseTaskParams(params.ToString());
    const engine::Value& progress = record["progress"];
    task->progress = progress.isNull() ? ZeroProgress() : TaskBox::parseTaskParams(progress.ToString());
    task->money = RequiredInt(record, "money");
    task->gold = RequiredInt(record, "gold");
    if (const engine::Value& bonus = Required(record, "bonus"); !bonus.isNull()) {
        task->bonus = TaskHelper::parseBonus(bonus.ToString());
    }
    if (record.Has("dataStart")) task->startDate = OptionalDate(record["dataStart"], "dataStart");
    if (record.Has("dataEnd")) task->endDate = OptionalDate(record["dataEnd"], "dataEnd");
    return task;
}

std::optional<std::vector<std::shared_ptr<TaskDesc>>> ReadList(const engine::Value& data) {
    if (!data.isArray()) {
        engine::LogError("tasks: the list is no array");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<TaskDesc>> list;
    for (std::size_t i = 0; i < data.size(); ++i) {
        try {
            list.push_back(ReadTask(data[static_cast<std::int64_t>(i)]));
        } catch (const BadRecord& bad) {
            engine::LogError("tasks: record {} cannot be read: {}", i, bad.why);
            return std::nullopt;
        }
    }
    // Later steps depend on this order: FixStory walks it backwards and selectTasks takes the
    // first open story task. std::sort is not stable, so records of equal order may come out
    // either way round.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return TaskBox::sortTask(*a, *b); });
    return list;
}

/// The integer of a parameter, 0 for a text or an empty one.
int IntOf(const engine::Value& value) { return value.isInteger() ? value.AsInt() : 0; }

/// A subtask's target; 0 for an element that is no subtask.
int TargetOf(const engine::Value& value) {
    if (!value.isText()) return 0;
    std::optional<SubTaskDesc> sub = SubTaskDesc::Parse(value.AsText());
    return sub ? sub->target : 0;
}

const engine::Value& At(const engine::Array& values, std::size_t index) {
    // A static null value lets the function return a reference even for an index past the end, as
    // when progress is shorter than config.
    static const engine::Value none;
    return index < values.size() ? values[index] : none;
}

// Adding a day keeps the remainder from going negative, so times before 1970 round down as well:
// 200000 gives 172800, and -1 gives -86400.
std::int64_t Midnight(std::int64_t wallSeconds) { return wallSeconds - ((wallSeconds % kDay) + kDay) % kDay; }

}  // namespace

std::optional<SubTaskDesc> SubTaskDesc::Parse(std::string_view text) {
    std::optional<services::wire::TaskGoal> goal = services::wire::ParseTaskGoal(text);
    if (!goal) return std::nullopt;
    return SubTaskDesc{static_cast<SubTaskType>(goal->type), goal->kind, goal->target};
}

bool TaskDesc::isCompleted() const {
    // Score 5 has bits 0 and 2 set, so part 1 is still open and the test fails; 7 passes.
    if (type == TaskType::daily3) return (score & kDailyAllClaimed) == kDailyAllClaimed;
    return score > 0;
}

bool TaskDesc::isFinished() const {
    // A daily task is finished as soon as one part can be claimed. Parts that are null or whose
    // bit is set are skipped: with score 1, config "a15;b3:20" and progress "15;20", part 0 is
    // passed over and part 1 gives true.
    if (daily) {
        for (std::size_t i = 0; i < config.size(); ++i) {
            if (config[i].isNull() || (score & (1 << i)) != 0) continue;
            std::optional<SubTaskDesc> sub = config[i].isText() ? SubTaskDesc::Parse(config[i].AsText()) : std::nullopt;
            if (sub && IntOf(At(progress, i)) >= sub->target) return true;
        }
        return false;
    }
    // A contract stops being finished once its score is set, whereas the plain comparison below
    // ignores the score and stays true after the claim.
    if (type == TaskType::contracts) return score == 0 && IntOf(At(progress, 0)) >= TargetOf(At(config, 0));
    return IntOf(At(progress, 0)) >= IntOf(At(config, 0));
}

const std::vector<FastInventarCnt>& TaskDesc::bonusFic() const {
    // Built on the first call and then kept, so a later change to bonus does not show here. The
    // returned reference lives as long as the task.
    if (!_bonusFic) _bonusFic = bonus ? FastInventarCnt::FromBonus(*bonus) : std::vector<FastInventarCnt>{};
    return *_bonusFic;
}

TaskBonus TaskHelper::parseBonus(std::string_view text) {
    std::vector<std::string> fields = engine::Split(text, ';');
    TaskBonus bonus;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        std::optional<FastInventar> item = FastInventar::Parse(fields[i]);
        // A text that is no item drops its count with it, since the loop moves on by two fields.
        if (!item) continue;
        int count = convert::ToInt32(fields[i + 1], 0);
        auto known = std::find_if(bonus.begin(), bonus.end(), [&](const auto& entry) { return entry.first == *item; });
        if (known != bonus.end()) {
            // The later count replaces the earlier one in its old place: "w1;2;i3;5;w1;4" gives w1
            // with 4, then i3 with 5.
            known->second = count;
        } else {
            bonus.emplace_back(*item, count);
        }
    }
    return bonus;
}

bool TaskBox::parse(const engine::Value& data) {
    std::optional<std::vector<std::shared_ptr<TaskDesc>>> list = ReadList(data);
    if (!list) return false;
    tasks_ = std::move(*list);
    FixStory(TaskDesc::UNKNOWN_1);
    isValid_ = true;
    // The callback is taken out of its slot before it runs, so it can register another one for the
    // next read without losing it. It already sees the new list, marked valid.
    if (_eventStack) std::exchange(_eventStack, {})();
    return true;
}

bool TaskBox::append(const engine::Value& data) {
    // The pointers are copied first because parse replaces tasks_. Afterwards each known id gets
    // its old object back in the place of the new record, so whoever holds that object stays
    // connected to the list, and its score and progress are not overwritten. Old tasks that the
    // new data lacks are dropped.
    std::vector<std::shared_ptr<TaskDesc>> known = tasks_;
    if (!parse(data)) return false;
    for (const auto& old : known) {
        auto found = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& task) { return task->id == old->id; });
        if (found != tasks_.end()) *found = old;
    }
    return true;
}

void TaskBox::FixStory(int grp_id) {
    int largest = 0;
    // Going from the last task to the first, largest holds the highest score found further on in
    // the chain. With scores 0, 0 and 1, the last task sets it to 1, and both earlier ones get
    // their target config[0] as progress[0]. They then count as reached, while their own score
    // stays 0.
    for (auto task = tasks_.rbegin(); task != tasks_.rend(); ++task) {
        if ((*task)->grp_id != grp_id) continue;
        if ((*task)->score < largest && largest > 0 && !(*task)->config.empty()) {
            if ((*task)->progress.empty()) (*task)->progress.resize(1);
            (*task)->progress[0] = (*task)->config[0];
        }
        largest = std::max(largest, (*task)->score);
    }
}

bool TaskBox::CheckShowContract(const TaskDesc& task, std::int64_t now) {
    if (!task.startDate || !task.endDate) return false;
    // The two extra days apply only between reaching the target and claiming it. When the claim
    // sets the score, isCompleted turns true and the contract ends at endDate again.
    std::int64_t end = *task.endDate + (task.isFinished() && !task.isCompleted() ? kContractClaimTime : 0);
    return *task.startDate <= now && now <= end;
}

std::int64_t TaskBox::Now() {
    if (Velk::SS) return Velk::SS->localServerTime().time_since_epoch().count();
    // Without the backend client the engine's Unix clock stands in, with no shift to the server's
    // zone.
    return static_cast<std::int64_t>(engine::Clock::Unix());
}

std::vector<std::shared_ptr<TaskDesc>> TaskBox::selectTasks() { return selectTasks(Now()); }

std::vector<std::shared_ptr<TaskDesc>> TaskBox::selectTasks(std::int64_t now) {
    std::vector<std::shared_ptr<TaskDesc>> taken;
    // As the list is sorted, this finds the unclaimed task of lowest order across both chains.
    auto story = std::find_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
        return (task->grp_id == TaskDesc::UNKNOWN_1 || task->grp_id == TaskDesc::UNKNOWN_2) && task->score <= 0;
    });
    if (story != tasks_.end()) taken.push_back(*story);

    // Only contracts with an id above the stored ContractMarker raise the menu marks, and the
    // default of -1 lets id 0 count as new. The date check governs the marks alone: a contract
    // outside its dates is still taken into the result.
    int marker = engine::Preferences::GetInt("ContractMarker", -1);
    for (const auto& task : tasks_) {
        if (task->grp_id == TaskDesc::CLAN_TASK) taken.push_back(task);
        if (task->grp_id != TaskDesc::CONTRACTS) continue;
        taken.push_back(task);
        if (task->id > marker && CheckShowContract(*task, now)) {
            HotMarker::ToggleMark("contract", true);
            HotMarker::ToggleMark("tasks_menu", true);
        }
    }

    std::int64_t today = Midnight(now);
    std::shared_ptr<TaskDesc> todays;
    std::vector<std::shared_ptr<TaskDesc>> candidates;
    for (const auto& task : tasks_) {
        if (!task->daily) continue;
        if (task->dt && Midnight(*task->dt) == today) {
            todays = task;
            candidates.push_back(task);
        } else if (!task->dt || *task->dt + kDailyRenewal < now) {
            // A task dated on an earlier day becomes free only after more than eight hours. At
            // 01:00, one dated 23:00 the evening before is two hours old and is left alone; at
            // 08:00 it is nine hours old, so it is cleared and may be drawn. The clearing happens
            // even if today's task is already known.
            task->score = 0;
            task->progress = ZeroProgress();
            candidates.push_back(task);
        }
    }
    if (!todays) {
        HotMarker::ToggleMark("tasks_menu", true);
        HotMarker::ToggleMark("daily", true);
        // A draw of its own, by the day and the player, leaves the game's random numbers as they were.
        std::uint64_t player = Velk::GPS ? static_cast<std::uint64_t>(Velk::GPS->playerId) : 0;
        // Day 20000 and player 7 give the seed 20000060007. While the candidates stay the same,
        // repeated draws on that day therefore give that player the same task.
        engine::Random draw(static_cast<std::uint64_t>(today / kDay) * kDrawSeedSpread + player);
        if (!candidates.empty()) todays = draw.Pick(candidates);
    }
    if (todays) {
        // With today's midnight as its date, the task is found as today's by the next call on the
        // same day, so its score and progress are kept instead of being cleared.
        todays->dt = today;
        taken.push_back(todays);
    }
    return taken;
}

std::vector<TaskStoryDesc> TaskBox::selectGroups() {
    std::vector<TaskStoryDesc> groups;
    for (const auto& task : tasks_) {
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.grp_id == task->grp_id; });
        // insert returns the position of the new element, which is needed because a growing vector
        // invalidates the old iterator. Groups come out in the order in which their first task
        // appears.
        if (group == groups.end()) group = groups.insert(groups.end(), TaskStoryDesc{task->grp_id, {}});
        group->story.push_back(task);
    }
    return groups;
}

TaskStoryDesc TaskBox::FindStory(int grp_id) {
    TaskStoryDesc group{grp_id, {}};
    for (const auto& task : tasks_) {
        if (task->grp_id == grp_id) group.story.push_back(task);
    }
    return group;
}

void TaskBox::removeStory(int grp_id) {
    std::erase_if(tasks_, [&](const auto& task) { return task->grp_id == grp_id; });
}

std::shared_ptr<TaskDesc> TaskBox::GetTaskById(int id) {
    auto found = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& task) { return task->id == id; });
    return found == tasks_.end() ? nullptr : *found;
}

std::shared_ptr<TaskDesc> TaskBox::FindTaskById(int id) { return GetTaskById(id); }

void TaskBox::updateTask(int id, int value) {
    std::shared_ptr<TaskDesc> task = GetTaskById(id);
    if (!task) return;
    task->score = value;
    // For a daily task this date also keeps it as today's choice in selectTasks.
    task->dt = Now();
}

std::string TaskBox::EncodeProgress(const engine::Array& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ';';
        // A null leaves an empty field but keeps its separator, so each later value stays in its
        // position.
        if (!values[i].isNull()) text += values[i].ToString();
    }
    return text;
}

engine::Array TaskBox::parseTaskParams(std::string_view text) {
    std::vector<std::string> fields = engine::Split(text, ';');
    // Elements past the last field stay null, which isFinished takes as no subtask: "a15;b3:20"
    // gives two texts and four nulls, and "20" gives the number 20 and five nulls.
    engine::Array values(std::max(fields.size(), kMinParams));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<int> number = engine::ParseInt(fields[i]);
        values[i] = number ? engine::Value(*number) : engine::Value(fields[i]);
    }
    return values;
}

bool TaskBox::isMenuTask(int type) {
    return type == static_cast<int>(TaskType::buyWeapon) || type == static_cast<int>(TaskType::buyItem);
}

}  // namespace velk::data
