#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "game/progression/task_box.h"

/// The counters of the active tasks: one component per task on the "Tasks" object, which survives scene changes, so
/// that they count through every battle of the run. Each listens to the battle's broadcasts, folds what it counted
/// into its task's progress at the end of a battle and reports it (request 301).
namespace velk {

class TaskBase : public engine::Component {
public:
    static void Describe(engine::Type<TaskBase>& type);

    /// Brings the counters in line with the active tasks: a task that is completed or no longer active loses its
    /// counter and its place in the registry, so that a record active again (a daily drawn anew) gets a new one;
    /// a contract gets one only while it is shown.
    static void Validate();
    /// None for no record or one without a counter.
    static engine::Ref<TaskBase> Get(const std::shared_ptr<data::TaskDesc>& task);
    static bool CheckShowContract(const data::TaskDesc& task);
    /// Only a battle outside a private room counts.
    static bool InPrivateRoom();

    /// The goal is met.
    void Done();

    virtual void configure(const engine::Array& config);
    virtual void EndGame(bool gameComplete);
    virtual void EndGameEx(const engine::Array& result);
    virtual void PlayerDeadByMe(const engine::Array& kill);
    virtual void AddValueOtherTask(const engine::Array& value);

    std::shared_ptr<data::TaskDesc> taskDesc;
    bool completed = false;

protected:
    /// Adds to the first progress value and reports; a clan task's report also carries what was added.
    void AddAndReport(int added);
    /// Request 301 at the end of the frame, after the battle's result went out, whose kills the backend counts.
    /// With `readAnswer` the backend's progress replaces the local one when it refused it.
    void Report(std::optional<int> inc, bool readAnswer);
    int Progress(std::size_t index) const;
    void SetProgress(std::size_t index, int value);

private:
    static std::map<std::shared_ptr<data::TaskDesc>, engine::Ref<TaskBase>>& registry();
};

/// Kills of players: `frags` in all, with one weapon or weapon group, headshots, in one game type.
class TaskKillNPlayers : public TaskBase {
public:
    static void Describe(engine::Type<TaskKillNPlayers>& type);
    void configure(const engine::Array& config) override;
    void PlayerDeadByMe(const engine::Array& kill) override;
    void EndGame(bool gameComplete) override;

    int playersKilled = 0, frags = 0;
    int gameType = -1, weaponId = -1, weaponGroup = -1;
    bool headshot = false;
};

/// Kills of monsters, of one kind or any.
class TaskKillNMonsters : public TaskBase {
public:
    static void Describe(engine::Type<TaskKillNMonsters>& type);
    void configure(const engine::Array& config) override;
    void MonsterDeadByMe(int monsterKind);
    void EndGame(bool gameComplete) override;

    int killed = 0, frags = 0, monsterType = -1;
};

/// Battles played to their end, or won only, of one game type or any.
class TaskEndBattle : public TaskBase {
public:
    static void Describe(engine::Type<TaskEndBattle>& type);
    void configure(const engine::Array& config) override;
    void EndGameEx(const engine::Array& result) override;

    int onlyWin = 0, gameType = -1;
};

/// Battle bonuses of one kind.
class TaskGainBonus : public TaskBase {
public:
    static void Describe(engine::Type<TaskGainBonus>& type);
    void configure(const engine::Array& config) override;
    void GainBonus(int id);
    void EndGame(bool gameComplete) override;

    int bonus = 0, gained = 0;
};

/// A task completed in the menus: the player comes to hold a weapon, or enough of an item. Once he does, the task's
/// done dialog opens, which claims it, and the counter goes.
class TaskBuyThing : public TaskBase {
public:
    static void Describe(engine::Type<TaskBuyThing>& type);
    void Start() override;
    void Update() override;

protected:
    virtual bool Held() const = 0;
};

class TaskBuyWeapon : public TaskBuyThing {
public:
    static void Describe(engine::Type<TaskBuyWeapon>& type);
    void configure(const engine::Array& config) override;

    int weaponId = -1;

private:
    bool Held() const override;
};

class TaskBuyItem : public TaskBuyThing {
public:
    static void Describe(engine::Type<TaskBuyItem>& type);
    void configure(const engine::Array& config) override;

    int itemId = -1, itemType = 0, itemCnt = 1;

private:
    bool Held() const override;
};

/// What one battle counted for the parts of a daily task or a contract; reset after every battle.
struct BattleCounts {
    static constexpr int kGroups = 10, kGameTypes = 30;

    int playersKilled = 0, playersKilledHeadshot = 0, playersKilledGrenade = 0;
    std::array<int, kGroups> playersKilledBy{}, playersKilledHeadshotBy{};
    std::vector<int> playersKilledByID, playersKilledHeadshotByID;
    std::array<int, kGameTypes> playersKilledByMode{}, playByMode{}, winByMode{};
    int helpKills = 0, killCombo = 0, DefuseBomb = 0, winRoundsInBombMode = 0;

    /// Counted for one part.
    int For(const data::SubTaskDesc& part) const;
};

/// The daily task of three parts.
class TaskDayli3 : public TaskBase {
public:
    static void Describe(engine::Type<TaskDayli3>& type);
    void configure(const engine::Array& config) override;
    void PlayerDeadByMe(const engine::Array& kill) override;
    void AddValueOtherTask(const engine::Array& value) override;
    void EndGameEx(const engine::Array& result) override;

    std::vector<data::SubTaskDesc> subtask;
    BattleCounts counts;

private:
    void Reset();
};

/// A contract of one part.
class TaskContract : public TaskBase {
public:
    static void Describe(engine::Type<TaskContract>& type);
    void configure(const engine::Array& config) override;
    void PlayerDeadByMe(const engine::Array& kill) override;
    void AddValueOtherTask(const engine::Array& value) override;
    void EndGameEx(const engine::Array& result) override;

    int _taskValue = 0;
    data::SubTaskDesc subTask;
};

}  // namespace velk
