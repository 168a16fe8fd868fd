#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "game/core/items/fast_inventar.h"

/// The tasks that the backend gives the player: story chains, the daily task of three parts, contracts and clan
/// tasks. The login's "tss" list is read here, the tasks active now are chosen here (the daily one renewed each
/// server day), and the counters, claims and screens share the records by reference.
namespace velk::data {

enum class TaskType {
    gainBonus = 1,
    holdNSeconds = 2,
    killNMonsters = 3,
    killNPlayers = 4,
    endBattle = 5,
    killNMonstersInMSeconds = 6,
    buyWeapon = 7,
    buyItem = 8,
    daily3 = 10,
    contracts = 11,
};

/// What one part of a daily task or a contract counts; its text form's letter is a plus the value.
enum class SubTaskType {
    kill = 0,
    killBy = 1,  // kind: weapon group
    killHead = 2,
    killHeadBy = 3,  // kind: weapon group
    killGren = 4,
    killByMode = 5,  // kind: game type
    playBy = 6,      // kind: game type
    winBy = 7,       // kind: game type
    getHelp = 8,
    killCombo = 9,
    DefuseBomb = 10,
    winRoundsInBombMode = 11,
    killById = 12,      // kind: weapon id
    killHeadById = 13,  // kind: weapon id
};

/// "b3:20": type b (kills with weapon group 3), target 20; "a15": 15 kills of any kind.
struct SubTaskDesc {
    SubTaskType type = SubTaskType::kill;
    int kind = 0;
    int target = 0;

    /// Nothing for a text that is no subtask.
    static std::optional<SubTaskDesc> Parse(std::string_view text);
};

/// Reward items in the order of their first appearance; a repeated item keeps its last count.
using TaskBonus = std::vector<std::pair<FastInventar, int>>;

/// Dates are wall-clock seconds of the server's zone: the fields of its local time read as if they were UTC, which
/// is the form of `ServerScript::localServerTime`.
struct TaskDesc {
    static constexpr int UNKNOWN_1 = 1, UNKNOWN_2 = 2;  // story chains
    static constexpr int CONTRACTS = 3, DAILY = 99, CLAN_TASK = 101;

    /// Daily: bits 0 to 2 of the score all set; otherwise a positive score.
    bool isCompleted() const;
    /// Something is there to claim.
    bool isFinished() const;
    const std::vector<FastInventarCnt>& bonusFic() const;

    int id = 0;
    int order = 0;
    std::string title;
    int score = 0;  // daily: bit i set when subtask i was claimed; others: positive once claimed
    int grp_id = 0;
    TaskType type = TaskType::gainBonus;
    engine::Array config;    // each element an int32, a text or null
    engine::Array progress;  // likewise; a daily task's element i belongs to subtask i
    int gold = 0;
    int money = 0;
    std::optional<TaskBonus> bonus;
    std::string ico;
    std::optional<std::int64_t> dt;
    bool daily = false;
    std::optional<std::int64_t> startDate;
    std::optional<std::int64_t> endDate;
    std::optional<std::int64_t> expire;  // Unix seconds
    int myprogress = 0;

private:
    mutable std::optional<std::vector<FastInventarCnt>> _bonusFic;
};

struct TaskStoryDesc {
    int grp_id = 0;
    std::vector<std::shared_ptr<TaskDesc>> story;
};

namespace TaskHelper {
/// Alternating item texts and counts; an odd last field is ignored, and fewer than two give no rewards.
TaskBonus parseBonus(std::string_view text);
}  // namespace TaskHelper

/// The task list of the run. It starts empty, and each read replaces it.
class TaskBox {
public:
    /// Replaces the list by the records of a JSON array, sorted by order. False, logged, for a record that lacks a
    /// required key or holds a number that does not read; the list then stays as it was.
    static bool parse(const engine::Value& data);
    /// As parse, but a record whose id was already known keeps its old object.
    static bool append(const engine::Value& data);
    /// The story task, the clan tasks and contracts, then the daily task, renewed when its day has passed. `now` is
    /// the server's wall clock in seconds; without it, the backend client's.
    static std::vector<std::shared_ptr<TaskDesc>> selectTasks();
    static std::vector<std::shared_ptr<TaskDesc>> selectTasks(std::int64_t now);
    static std::vector<TaskStoryDesc> selectGroups();
    static TaskStoryDesc FindStory(int grp_id);
    static void removeStory(int grp_id);
    /// A story task passed over by a later claimed one shows as reached.
    static void FixStory(int grp_id);
    static std::shared_ptr<TaskDesc> GetTaskById(int id);
    /// None for an id that no record has: an answer about an unknown task must not land on another one.
    static std::shared_ptr<TaskDesc> FindTaskById(int id);
    /// Sets the score and stamps the record with the server's time.
    static void updateTask(int id, int value);
    /// "5;0;3;0;;": the form of progress in every report and claim.
    static std::string EncodeProgress(const engine::Array& values);
    /// At least six elements: ints where a field reads as one, texts otherwise, nulls beyond the fields.
    static engine::Array parseTaskParams(std::string_view text);
    static bool sortTask(const TaskDesc& a, const TaskDesc& b) { return a.order < b.order; }
    /// Types 7 and 8 are completed in the menus rather than in battle.
    static bool isMenuTask(int type);
    static void invalidate() { isValid_ = false; }
    static bool isValid() { return isValid_; }
    /// Runs once after the next successful read.
    static void OnNextParse(std::function<void()> callback) { _eventStack = std::move(callback); }
    /// A contract is shown from its start to its end, or two days longer while it waits to be claimed.
    static bool CheckShowContract(const TaskDesc& task, std::int64_t now);
    /// The server's wall clock now, in seconds.
    static std::int64_t Now();

    static std::vector<std::shared_ptr<TaskDesc>>& tasks() { return tasks_; }

private:
    static std::vector<std::shared_ptr<TaskDesc>> tasks_;
    static bool isValid_;
    static std::function<void()> _eventStack;
};

}  // namespace velk::data
