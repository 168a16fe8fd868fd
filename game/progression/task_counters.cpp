/*
 * Keeps one counter component per active task on a shared object and turns what happens in battle
 * into progress for the backend. Validate matches the components to the active list, creating each
 * from its task type and handing it the task's config. During a battle broadcast messages raise
 * the counters' own tallies; at its end EndGame or EndGameEx folds a tally into the task record,
 * zeroes it and calls Report. The two buying counters take no battle messages and instead look at
 * the player's holdings on every Update. The record is shared with the rest of the game, so
 * progress outlives the counter that wrote it.
 */
#include "game/progression/task_counters.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/progression/task_dialogs.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr std::string_view kTasksObject = "Tasks";
constexpr int kGrenade = -3;  // the weapon id of a grenade kill
constexpr int kWin = static_cast<int>(EndGameType::win);

using data::SubTaskType;
using data::TaskType;

// The Reset hook below empties this reference, and Validate takes an empty reference as the sign
// to clear the registry and build a new object.
engine::Ref<engine::Object>& TasksObject() {
    static engine::Ref<engine::Object> object;
    return object;
}

// A new run of the world starts without counters.
const engine::FrameHook forget(engine::FramePhase::Reset, [] { TasksObject() = {}; });

// Reads a config or message element; a missing, null or unconvertible one gives the fallback.
// Callers pass -1 where 0 is a real id, so that -1 can stand for "any" or "none".
int IntAt(const engine::Array& values, std::size_t index, int fallback = 0) {
    if (index >= values.size() || values[index].isNull()) return fallback;
    return data::TryConvert::StrictInt32(values[index]).value_or(fallback);
}

/// A text element, or nothing for an integer or an empty one.
std::optional<std::string> TextAt(const engine::Array& values, std::size_t index) {
    if (index >= values.size() || !values[index].isText()) return std::nullopt;
    return values[index].AsText();
}

// Gives -1 outside a battle. That is also the "any" value of a filter, so callers test their
// filter for -1 first, and Bump drops it as an index.
int BattleGameType() { return Velk::BCS ? static_cast<int>(Velk::BCS->gameType) : -1; }

/// The group of a weapon of the table; a kill without one (a negative id) compares its id instead.
int GroupOf(int weapon) {
    if (weapon < 0) return weapon;
    // An id past the end of the table, or a table not there yet, gives -1: Bump ignores it and it
    // equals no group from 0 up.
    if (!Velk::IS || static_cast<std::size_t>(weapon) >= Velk::IS->weaponParams.size()) return -1;
    const std::shared_ptr<WeaponParamsObj>& row = Velk::IS->weaponParams[static_cast<std::size_t>(weapon)];
    return row ? static_cast<int>(row->weaponGroup) : -1;
}

// The parts of a kill message that the counters look at; the defaults describe a kill without a
// known weapon.
struct Kill {
    int weapon = -1;
    bool headshot = false;
};

// The weapon is element 1 and the headshot flag element 2; element 0 is not read. A message cut
// short still gives a usable kill, with weapon -1 and no headshot.
Kill ReadKill(const engine::Array& kill) { return {IntAt(kill, 1, -1), kill.size() > 2 && kill[2].AsBool()}; }

struct BattleEnd {
    int type = 0;
    bool complete = false;
};

// Element 0 is the way the battle ended, element 1 whether it was played to its end. A missing
// flag reads as not complete, so the daily task and the contract drop that battle.
BattleEnd ReadEnd(const engine::Array& result) { return {IntAt(result, 0), result.size() > 1 && result[1].AsBool()}; }

// An index outside the array is dropped, so callers can pass the -1 of GroupOf or BattleGameType
// unchecked.
template <std::size_t N>
void Bump(std::array<int, N>& counts, int at, int amount = 1) {
    if (at >= 0 && static_cast<std::size_t>(at) < N) counts[static_cast<std::size_t>(at)] += amount;
}

void Bump(std::vector<int>& counts, int at) {
    if (at >= 0 && static_cast<std::size_t>(at) < counts.size()) ++counts[static_cast<std::size_t>(at)];
}

// The reading side of Bump: a part whose kind lies outside the table has counted 0.
template <class Counts>
int At(const Counts& counts, int at) {
    return at >= 0 && static_cast<std::size_t>(at) < counts.size() ? counts[static_cast<std::size_t>(at)] : 0;
}

}  // namespace

// The counter base.

void TaskBase::Describe(engine::Type<TaskBase>& type) {
    // The messages are bound to the virtual methods of the base, so a broadcast reaches the
    // override of whichever counter receives it. Derived classes register only the messages that
    // the base does not know.
    type.Field("completed", &TaskBase::completed)
        .Message("EndGame", &TaskBase::EndGame)
        .Message("EndGameEx", &TaskBase::EndGameEx)
        .Message("PlayerDeadByMe", &TaskBase::PlayerDeadByMe)
        .Message("AddValueOtherTask", &TaskBase::AddValueOtherTask);
}

// Keyed by the pointer of the record, not by its id: two records with the same id are two entries.
// The map also keeps its records alive until Validate erases them.
std::map<std::shared_ptr<data::TaskDesc>, engine::Ref<TaskBase>>& TaskBase::registry() {
    static std::map<std::shared_ptr<data::TaskDesc>, engine::Ref<TaskBase>> tasks;
    return tasks;
}

engine::Ref<TaskBase> TaskBase::Get(const std::shared_ptr<data::TaskDesc>& task) {
    // Looked up with find, because indexing the map would leave an empty entry behind for a task
    // without a counter.
    if (!task) return {};
    auto found = registry().find(task);
    return found == registry().end() ? engine::Ref<TaskBase>() : found->second;
}

bool TaskBase::CheckShowContract(const data::TaskDesc& task) {
    return data::TaskBox::CheckShowContract(task, data::TaskBox::Now());
}

// Without a holder or a chosen map the answer is false, so a kill is then counted.
bool TaskBase::InPrivateRoom() { return Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->privateRoom(); }

namespace {

// The component class decides which messages a task reacts to, so a new battle or menu task type
// needs a case here.
engine::Ref<TaskBase> AddCounter(engine::Object& object, TaskType type) {
    switch (type) {
        case TaskType::gainBonus: return object.Add<TaskGainBonus>();
        case TaskType::killNMonsters: return object.Add<TaskKillNMonsters>();
        case TaskType::killNPlayers: return object.Add<TaskKillNPlayers>();
        case TaskType::endBattle: return object.Add<TaskEndBattle>();
        case TaskType::buyWeapon: return object.Add<TaskBuyWeapon>();
        case TaskType::buyItem: return object.Add<TaskBuyItem>();
        case TaskType::daily3: return object.Add<TaskDayli3>();
        case TaskType::contracts: return object.Add<TaskContract>();
        // The base ignores all broadcasts. Adding it still gives the task a registry entry, so
        // Validate does not try again on each call.
        default: return object.Add<TaskBase>();
    }
}

}  // namespace

// Works in two passes, first dropping and then adding, and can be called repeatedly: a task that
// keeps its counter also keeps what that counter has tallied so far.
void TaskBase::Validate() {
    if (!Velk::OH) return;
    const std::vector<std::shared_ptr<data::TaskDesc>>& active = Velk::OH->tasks;
    engine::Ref<engine::Object>& tasks = TasksObject();
    if (!tasks) {
        // Entries left from before belong to the earlier object, and a task found among them would
        // get no counter on the new one.
        registry().clear();
        tasks = engine::Object::Create(std::string(kTasksObject), Velk::OH->object());
        tasks->KeepAcrossScenes();
    }
    auto& counters = registry();
    for (auto entry = counters.begin(); entry != counters.end();) {
        bool stale = std::find(active.begin(), active.end(), entry->first) == active.end();
        // The reference can be empty while the entry remains, as after a buying counter has
        // destroyed itself; such an entry goes too.
        if (!entry->second || stale || entry->first->isCompleted()) {
            if (entry->second) engine::Destroy(engine::Ref<engine::Component>(entry->second));
            // erase gives the next entry, so the iterator stays valid; only the other branch
            // advances it.
            entry = counters.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const std::shared_ptr<data::TaskDesc>& task : active) {
        // The contains test also covers a record listed twice: its second appearance finds the
        // counter made for the first.
        if (!task || counters.contains(task) || task->isCompleted()) continue;
        // Tested only when a counter would be created; one that exists stays until its task is
        // completed or leaves the list.
        if (task->type == TaskType::contracts && !CheckShowContract(*task)) continue;
        engine::Ref<TaskBase> counter = AddCounter(*tasks, task->type);
        // Until the record and config are set here the counter is inert: Update returns without a
        // taskDesc, and Report sends nothing.
        counter->taskDesc = task;
        counter->configure(task->config);
        counters.emplace(task, counter);
    }
}

// The flag stops a buying counter from finishing twice, as it lives on for a moment after this.
void TaskBase::Done() {
    completed = true;
    SetEnabled(false);
}

void TaskBase::configure(const engine::Array&) {}
void TaskBase::EndGame(bool) {}
void TaskBase::EndGameEx(const engine::Array&) {}
void TaskBase::PlayerDeadByMe(const engine::Array&) {}
void TaskBase::AddValueOtherTask(const engine::Array&) {}

// A value not stored yet reads as 0, so a fresh task needs no prepared progress array.
int TaskBase::Progress(std::size_t index) const { return taskDesc ? IntAt(taskDesc->progress, index) : 0; }

void TaskBase::SetProgress(std::size_t index, int value) {
    if (!taskDesc) return;
    // Grows the array just far enough: writing index 2 into an empty one makes it three long.
    if (taskDesc->progress.size() <= index) taskDesc->progress.resize(index + 1);
    taskDesc->progress[index] = engine::Value(value);
}

// With progress 7 and 3 added, the record holds 10 and the report carries 10; for a clan task it
// also carries inc = 3. An addition of 0 is reported as well.
void TaskBase::AddAndReport(int added) {
    SetProgress(0, Progress(0) + added);
    bool clan = taskDesc && taskDesc->grp_id == data::TaskDesc::CLAN_TASK;
    Report(clan ? std::optional<int>(added) : std::nullopt, false);
}

void TaskBase::Report(std::optional<int> inc, bool readAnswer) {
    if (!taskDesc) return;
    // The delayed call holds the record itself and never touches the counter, which may be gone by
    // the time the answer arrives.
    std::shared_ptr<data::TaskDesc> task = taskDesc;
    CallLater(0, [task, inc, readAnswer] {
        if (!Velk::SS) return;
        // Built when the delayed call runs, so it carries the progress as it stands then,
        // including values written after Report was called.
        services::wire::RequestFields fields{{"task", std::to_string(task->id)},
                                             {"score", std::to_string(task->score)},
                                             {"progress", data::TaskBox::EncodeProgress(task->progress)}};
        if (inc) fields["inc"] = std::to_string(*inc);
        AnswerCallback answer;
        if (readAnswer) {
            answer = JSONServerCallback(Velk::SS.get(), [task](const engine::Value& reply) {
                engine::Log("server got progress");
                // Local progress is replaced only by a table that has "ok" set to false and a
                // "progress" entry. A reply without "ok", or with it true, changes nothing.
                if (!reply.isTable() || !reply.Has("ok") || reply["ok"].AsBool(true) || !reply.Has("progress")) return;
                task->progress = data::TaskBox::parseTaskParams(reply["progress"].ToString());
                if (Velk::BCS) engine::Log("bad task progress {0}", engine::Time::now());
            });
        }
        // Each report carries the whole progress, so one that fails is made good by the next, and sends nobody to
        // the link-error screen.
        ServerCallback failed(Velk::SS.get(), [id = task->id](const std::string& why) {
            engine::LogWarning("tasks: the progress of task {} was not reported: {}", id, why);
        });
        Velk::SS->RequestAuto(static_cast<int>(ServerRequestCode::Task), std::move(fields), std::move(answer), false,
                              std::move(failed));
    });
}

// Kills of players.

void TaskKillNPlayers::Describe(engine::Type<TaskKillNPlayers>& type) {
    type.Base<TaskBase>()
        .Field("playersKilled", &TaskKillNPlayers::playersKilled)
        .Field("frags", &TaskKillNPlayers::frags);
}

void TaskKillNPlayers::configure(const engine::Array& config) {
    playersKilled = 0;
    frags = IntAt(config, 0);
    // Element 1 has two forms: a text names a weapon group, a number names a single weapon. Only
    // one of the two filters is set, and the other keeps its default of -1, which lets every
    // weapon pass.
    if (std::optional<std::string> group = TextAt(config, 1)) {
        // The group is the digit in second place, the first character being skipped: "g3" gives 3.
        // A text without a digit there gives -1, so no group filter applies.
        weaponGroup = group->size() > 1 && group->at(1) >= '0' && group->at(1) <= '9' ? group->at(1) - '0' : -1;
    } else {
        weaponId = IntAt(config, 1, -1);
    }
    headshot = IntAt(config, 2) == 1;
    gameType = IntAt(config, 3, -1);
}

// A kill must pass every filter that is set. The config [50, "g2", 1, 3] counts only headshots
// with a weapon of group 2 in game type 3.
void TaskKillNPlayers::PlayerDeadByMe(const engine::Array& kill) {
    if (InPrivateRoom()) return;
    Kill k = ReadKill(kill);
    if (gameType != -1 && gameType != BattleGameType()) return;
    if (headshot && !k.headshot) return;
    if (weaponId != -1 && weaponId != k.weapon) return;
    // A negative id has no group in the table, so a grenade kill never meets a group filter.
    if (weaponGroup != -1 && (k.weapon < 0 || GroupOf(k.weapon) != weaponGroup)) return;
    ++playersKilled;
}

void TaskKillNPlayers::EndGame(bool) {
    int added = playersKilled;
    // Zeroed at every battle's end because progress is added to, not replaced; a tally left
    // standing would be added again after the next battle.
    playersKilled = 0;
    AddAndReport(added);
}

// Kills of monsters.

void TaskKillNMonsters::Describe(engine::Type<TaskKillNMonsters>& type) {
    type.Base<TaskBase>().Message("MonsterDeadByMe", &TaskKillNMonsters::MonsterDeadByMe);
}

void TaskKillNMonsters::configure(const engine::Array& config) {
    killed = 0;
    frags = IntAt(config, 0);
    monsterType = IntAt(config, 1, -1);
}

void TaskKillNMonsters::MonsterDeadByMe(int monsterKind) {
    // Kind -1 accepts every monster. Private rooms are left out here, at the kill, so EndGame can
    // add the tally as it is.
    if (!InPrivateRoom() && (monsterType == -1 || monsterType == monsterKind)) ++killed;
}

void TaskKillNMonsters::EndGame(bool) {
    int added = killed;
    killed = 0;
    AddAndReport(added);
}

// Battles to their end.

void TaskEndBattle::Describe(engine::Type<TaskEndBattle>& type) { type.Base<TaskBase>(); }

void TaskEndBattle::configure(const engine::Array& config) {
    onlyWin = IntAt(config, 1);
    gameType = IntAt(config, 2, -1);
}

// A battle of the wrong result or game type returns without a report. One that matches but was not
// played to its end adds 0 and still reports.
void TaskEndBattle::EndGameEx(const engine::Array& result) {
    BattleEnd end = ReadEnd(result);
    if (onlyWin == 1 && end.type != kWin) return;
    if (gameType != -1 && gameType != BattleGameType()) return;
    AddAndReport(end.complete ? 1 : 0);
}

// Battle bonuses.

void TaskGainBonus::Describe(engine::Type<TaskGainBonus>& type) {
    type.Base<TaskBase>().Message("GainBonus", &TaskGainBonus::GainBonus);
}

// The bonus id is element 1 of the config; a missing one reads as 0.
void TaskGainBonus::configure(const engine::Array& config) { bonus = IntAt(config, 1); }

void TaskGainBonus::GainBonus(int id) {
    if (id == bonus) ++gained;
}

void TaskGainBonus::EndGame(bool) {
    int added = gained;
    gained = 0;
    AddAndReport(added);
}

// Menu tasks.

namespace {
// Keeps the finished, disabled counter around briefly before it is destroyed.
constexpr float kDoneCounterStays = 2;  // seconds
}  // namespace

void TaskBuyThing::Describe(engine::Type<TaskBuyThing>& type) { type.Base<TaskBase>(); }

// Checks at once, so a player who already holds the thing finishes the task without waiting for a
// change.
void TaskBuyThing::Start() { Update(); }

void TaskBuyThing::Update() {
    if (completed || !taskDesc || !Held()) return;
    // Has to come before the dialog opens: completed is what makes any further Update return at
    // the top.
    Done();
    // There was no battle, so no statistics are passed and the dialog falls back to its fixed
    // score.
    TaskDoneDialog::ShowFor(taskDesc, std::nullopt);
    // Lets go of the chosen task only if it is this one; another task the player picked stays
    // chosen.
    if (Velk::OH && Velk::OH->task == taskDesc) Velk::OH->task.reset();
    engine::Destroy(engine::Ref<engine::Component>(this), kDoneCounterStays);
}

void TaskBuyWeapon::Describe(engine::Type<TaskBuyWeapon>& type) {
    type.Base<TaskBuyThing>().Field("weaponId", &TaskBuyWeapon::weaponId);
}

void TaskBuyWeapon::configure(const engine::Array& config) { weaponId = IntAt(config, 0, -1); }

bool TaskBuyWeapon::Held() const {
    if (!Velk::GPS || weaponId < 0) return false;
    const auto& owned = Velk::GPS->inventarWeaponsExpireTime;
    // The weapon id indexes the list directly, and an entry above 0 counts as held. Id 0 is valid;
    // the -1 of a missing config is turned away above.
    return static_cast<std::size_t>(weaponId) < owned.size() && owned[static_cast<std::size_t>(weaponId)] > 0;
}

void TaskBuyItem::Describe(engine::Type<TaskBuyItem>& type) {
    type.Base<TaskBuyThing>().Field("itemId", &TaskBuyItem::itemId).Field("itemCnt", &TaskBuyItem::itemCnt);
}

void TaskBuyItem::configure(const engine::Array& config) {
    itemId = IntAt(config, 0, -1);
    itemType = IntAt(config, 1);
    // Without a count in the config a single item is enough.
    itemCnt = IntAt(config, 2, 1);
}

bool TaskBuyItem::Held() const {
    if (!Velk::GPS || itemId < 0) return false;
    const auto& items = Velk::GPS->inventarItems;
    // The list holds amounts by item id, so with itemCnt 3 an amount of 2 is not enough and 3 is.
    return static_cast<std::size_t>(itemId) < items.size() && items[static_cast<std::size_t>(itemId)] >= itemCnt;
}

// The parts of a daily task and of a contract.

int BattleCounts::For(const data::SubTaskDesc& part) const {
    switch (part.type) {
        case SubTaskType::kill: return playersKilled;
        case SubTaskType::killBy: return At(playersKilledBy, part.kind);
        case SubTaskType::killHead: return playersKilledHeadshot;
        case SubTaskType::killHeadBy: return At(playersKilledHeadshotBy, part.kind);
        case SubTaskType::killGren: return playersKilledGrenade;
        case SubTaskType::killByMode: return At(playersKilledByMode, part.kind);
        case SubTaskType::playBy: return At(playByMode, part.kind);
        case SubTaskType::winBy: return At(winByMode, part.kind);
        case SubTaskType::getHelp: return helpKills;
        case SubTaskType::killCombo: return killCombo;
        case SubTaskType::DefuseBomb: return DefuseBomb;
        case SubTaskType::winRoundsInBombMode: return winRoundsInBombMode;
        case SubTaskType::killById: return At(playersKilledByID, part.kind);
        case SubTaskType::killHeadById: return At(playersKilledHeadshotByID, part.kind);
    }
    return 0;
}

void TaskDayli3::Describe(engine::Type<TaskDayli3>& type) { type.Base<TaskBase>(); }

void TaskDayli3::configure(const engine::Array& config) {
    subtask.clear();
    for (std::size_t i = 0; i < config.size(); ++i) {
        std::optional<std::string> text = TextAt(config, i);
        std::optional<data::SubTaskDesc> part = text ? data::SubTaskDesc::Parse(*text) : std::nullopt;
        // Stops at the first element that is no part instead of skipping it: part i writes
        // progress value i, and a skipped element would shift the parts after it.
        if (!part) break;
        subtask.push_back(*part);
    }
    Reset();
}

// The tables by weapon id are sized from the weapon table again on each reset; without that table
// they get a small stand-by size, and Bump drops ids beyond it.
void TaskDayli3::Reset() {
    std::size_t weapons = Velk::IS ? Velk::IS->weaponParams.size() : BattleCounts::kGroups;
    counts = BattleCounts{};
    counts.playersKilledByID.assign(weapons, 0);
    counts.playersKilledHeadshotByID.assign(weapons, 0);
}

// One kill raises every tally it fits, since the parts may ask for different ones. A headshot with
// weapon 12 of group 3 raises the total, its game mode, the headshots, slot 3 of both group tables
// and slot 12 of both id tables. Private rooms are not looked at here; EndGameEx discards the
// whole battle.
void TaskDayli3::PlayerDeadByMe(const engine::Array& kill) {
    Kill k = ReadKill(kill);
    ++counts.playersKilled;
    Bump(counts.playersKilledByMode, BattleGameType());
    if (k.weapon == kGrenade) {
        ++counts.playersKilledGrenade;
    } else if (k.weapon >= 0 && k.headshot) {
        ++counts.playersKilledHeadshot;
        Bump(counts.playersKilledHeadshotBy, GroupOf(k.weapon));
        Bump(counts.playersKilledHeadshotByID, k.weapon);
    }
    if (k.weapon >= 0) {
        Bump(counts.playersKilledBy, GroupOf(k.weapon));
        Bump(counts.playersKilledByID, k.weapon);
    }
}

// The message is a part type and an amount. Only the types that no other handler here tallies are
// taken; a missing type reads as -1 and is ignored.
void TaskDayli3::AddValueOtherTask(const engine::Array& value) {
    int amount = IntAt(value, 1);
    switch (static_cast<SubTaskType>(IntAt(value, 0, -1))) {
        case SubTaskType::killCombo: counts.killCombo += amount; break;
        case SubTaskType::DefuseBomb: counts.DefuseBomb += amount; break;
        case SubTaskType::winRoundsInBombMode: counts.winRoundsInBombMode += amount; break;
        default: break;
    }
}

void TaskDayli3::EndGameEx(const engine::Array& result) {
    BattleEnd end = ReadEnd(result);
    // The tallies are cleared even though nothing is reported, or an abandoned battle would leak
    // into the next one.
    if (InPrivateRoom() || !end.complete) {
        Reset();
        return;
    }
    // Assists are read once from the player's own figure at the end, so this must precede the loop
    // that adds the parts up.
    if (Velk::BCS && Velk::BCS->ps) counts.helpKills = Velk::BCS->ps->fragsHelp;
    Bump(counts.playByMode, BattleGameType());
    if (end.type == kWin) Bump(counts.winByMode, BattleGameType());
    // Progress [4, 0, 1] with 2, 1 and 0 counted for the three parts becomes [6, 1, 1].
    for (std::size_t i = 0; i < subtask.size(); ++i) SetProgress(i, Progress(i) + counts.For(subtask[i]));
    Reset();
    Report(std::nullopt, true);
}

void TaskContract::Describe(engine::Type<TaskContract>& type) {
    type.Base<TaskBase>().Field("_taskValue", &TaskContract::_taskValue);
}

void TaskContract::configure(const engine::Array& config) {
    std::optional<std::string> text = TextAt(config, 0);
    // A missing or unreadable part becomes a default-built one, so subTask always holds a value.
    subTask = text ? data::SubTaskDesc::Parse(*text).value_or(data::SubTaskDesc{}) : data::SubTaskDesc{};
}

// Unlike the daily task, a contract has one part, so a kill is tested against that part alone and
// kept in a single number. Types that do not depend on a kill leave it unchanged and are settled
// in EndGameEx or AddValueOtherTask.
void TaskContract::PlayerDeadByMe(const engine::Array& kill) {
    Kill k = ReadKill(kill);
    bool counts = false;
    switch (subTask.type) {
        case SubTaskType::kill: counts = true; break;
        case SubTaskType::killBy: counts = GroupOf(k.weapon) == subTask.kind; break;
        case SubTaskType::killHead: counts = k.headshot; break;
        case SubTaskType::killHeadBy: counts = k.headshot && GroupOf(k.weapon) == subTask.kind; break;
        case SubTaskType::killGren: counts = k.weapon == kGrenade; break;
        case SubTaskType::killByMode:
            counts = Velk::OH && Velk::OH->tempMap && static_cast<int>(Velk::OH->tempMap->gameType) == subTask.kind;
            break;
        case SubTaskType::killById: counts = k.weapon == subTask.kind; break;
        case SubTaskType::killHeadById: counts = k.headshot && k.weapon == subTask.kind; break;
        default: break;
    }
    if (counts) ++_taskValue;
}

void TaskContract::AddValueOtherTask(const engine::Array& value) {
    // Accepts an amount for whatever type the contract has, so the sender's type number must match
    // SubTaskType.
    if (IntAt(value, 0, -1) == static_cast<int>(subTask.type)) _taskValue += IntAt(value, 1);
}

void TaskContract::EndGameEx(const engine::Array& result) {
    BattleEnd end = ReadEnd(result);
    if (InPrivateRoom() || !end.complete) {
        _taskValue = 0;
        return;
    }
    int roomType = Velk::OH && Velk::OH->tempMap ? static_cast<int>(Velk::OH->tempMap->gameType) : -1;
    // Set, not added: the player's figure is taken whole at the battle's end.
    if (subTask.type == SubTaskType::getHelp && Velk::BCS && Velk::BCS->ps) _taskValue = Velk::BCS->ps->fragsHelp;
    if (subTask.type == SubTaskType::playBy && roomType == subTask.kind) ++_taskValue;
    if (subTask.type == SubTaskType::winBy && end.type == kWin && roomType == subTask.kind) ++_taskValue;
    // The order matters: the end-of-battle types above must be in _taskValue before it is added,
    // and it is zeroed only afterwards.
    SetProgress(0, Progress(0) + _taskValue);
    _taskValue = 0;
    Report(std::nullopt, true);
}

}  // namespace velk
