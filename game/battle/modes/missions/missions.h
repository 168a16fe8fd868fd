#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/battle/game_type_controller_base.h"

/// The PvE missions: one mission of the backend's list played on a map against monsters, with a goal, often a clock,
/// and its own end. The room's record carries the mission's kind and its list of numbers, which the controller of
/// that kind reads when the game begins; the mission's objects of the map are switched by its `MissionActivator`s.
/// Each client decides its own result from its own counters and timers.
namespace velk {

class MonsterScript;

/// The rules of a mission that need no scene.
namespace missions {

/// The template of a monster kind (its `monsterNum`); any other kind takes one of the five at random from `roll`.
std::string MonsterTemplate(int kind, int roll);
inline constexpr int kMonsterKinds = 5;

/// The respawn tick of the monster points. A point whose recorded death lies in the future while no live monster
/// came from it is reset to 0; then each point whose delay has passed since its recorded death is asked for. With a
/// budget each request takes one from it, and none is made once it is spent. The points asked for, in order.
struct MonsterPoint {
    float lastDieTime = 0;
    float delay = 0;  // seconds after a death
    bool hasLiveMonster = false;
};
std::vector<int> RespawnRequests(std::vector<MonsterPoint>& points, float now, int* budget);

enum class Outcome { none, win, lose };
/// A clock mission's verdict: the clock running out loses, even in the frame of the last kill.
Outcome KillsInTime(int killed, int needed, float endTime, float now);
/// The hold is decided when the clock runs out: lost when the player is dead then, won otherwise.
Outcome Hold(bool playerDead, float endTime, float now);

}  // namespace missions

/// A map's objects of one mission: when that mission begins, `enableObjects` are switched on and then
/// `disableObjects` off. Those of the other missions keep their state.
class MissionActivator : public engine::Component {
public:
    static void Describe(engine::Type<MissionActivator>& type);

    void Activate();

    std::vector<engine::Ref<engine::Object>> enableObjects;
    std::vector<engine::Ref<engine::Object>> disableObjects;
    int mission = 0;
};

/// What every mission shares: the configuration, the switch of its map's objects, the monster top-up and the
/// respawn tick of the monster points, and the end. Nothing runs before the map is in: the game begins it.
class MissionBase : public GameTypeControllerBase {
public:
    static void Describe(engine::Type<MissionBase>& type);

    void configure(const std::vector<int>& config) override { _config = config; }
    void BeginGame() override;
    void LegacyUpdate() override;
    void FinalizeGame(bool complete) override;

    /// Every `MissionActivator` of the scene that belongs to the room's mission.
    void ActivateMission();
    /// Below `aliveLimit` monsters simulated here, one more of the kind at a random monster point, at most every
    /// `lastCheckMonstersDeltaTime` seconds.
    void SpawnMonsters(int monsterType, int wave);
    /// The respawn tick of the map's monster points, with `budget` when it is given.
    void MonsterRespawnTick(int monsterType, int* budget);
    /// The template that a respawn or a top-up makes for the kind.
    static std::string MonsterFor(int monsterType);

    /// The configuration's entry, or `fallback` where the list is shorter.
    int Config(std::size_t index, int fallback = 0) const;
    const std::vector<int>& config() const { return _config; }
    bool begun() const { return _begun; }

    float lastCheckMonstersTime = 0;
    float lastCheckMonstersDeltaTime = 2;
    int aliveLimit = 5;
    bool initialized = false;

protected:
    /// Reads the configuration once.
    virtual void Init() { initialized = true; }
    /// The mission's step of each frame once the game has begun, until the end.
    virtual void MissionUpdate() {}
    void Win();
    void Lose();
    bool InGame() const;
    bool LocalPlayerAlive() const;
    static bool Master();
    /// The HUD's statistics panel: its first value, or shown or not.
    void ShowProgress(int done, int needed);
    void ShowStatsPanel(bool shown);
    void ShowClock(float endTime);

    std::vector<int> _config;
    bool _begun = false;
};

class MissionKillNMonsters : public MissionBase {
public:
    static void Describe(engine::Type<MissionKillNMonsters>& type);
    void KilledMonster(engine::Ref<engine::Object> killer);

    int monsterKilled = 0;
    int frags = 0;
    int monsterType = -1;
    int wave = -1;
    float nextSpawn = 0;

protected:
    void Init() override;
    void MissionUpdate() override;
};

class MissionHoldNSecond : public MissionBase {
public:
    static void Describe(engine::Type<MissionHoldNSecond>& type);
    void PlayerDie() { playerDead = true; }
    void PlayerRespawn() { playerDead = false; }

    int monsterType = -1;
    float endTime = 0;
    bool playerDead = false;

protected:
    void Init() override;
    void MissionUpdate() override;
};

class MissionKillMonstersInTime : public MissionBase {
public:
    static void Describe(engine::Type<MissionKillMonstersInTime>& type);
    void KilledMonster() { ++monsterKilled; }

    int monsterKilled = 0;
    int frags = 0;
    float endTime = 0;

protected:
    void Init() override;
    void MissionUpdate() override;
};

/// Reach the exit; the respawn budget bounds how many monsters the points bring back.
class MissionReachTheExit : public MissionBase {
public:
    static void Describe(engine::Type<MissionReachTheExit>& type);
    void BeginGame() override;
    void TriggerExitReached();
    void FoundItem() {}

    int frags = 0;  // the respawn budget

protected:
    void Init() override;
    void MissionUpdate() override;
};

/// Reach the exit before the clock runs out. The clock starts once the room is full, or 10 s after the game began
/// with whoever is there, and only then does the local player enter.
class MissionExitInTime : public MissionReachTheExit {
public:
    static void Describe(engine::Type<MissionExitInTime>& type);
    void InternalAwake() override;

    static constexpr float kWaitForPlayers = 10;  // seconds

    float endTime = 0;
    float endWaitTime = 0;
    /// What the box over the bottom of the screen reads while the room waits; empty once the mission runs.
    std::string waitText;

protected:
    void Init() override;
    void MissionUpdate() override;
};

}  // namespace velk
