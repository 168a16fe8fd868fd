#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/modes/game_type_config_obj.h"

/// Survival: the players of the room defend a supply car against waves of monsters that grow. The room's master
/// decides the phase (a countdown, the wave, its end) and publishes it in the room's properties; every client runs
/// the same phase routines and spawns its own share of each wave, following the master's state. The battle is won
/// after the last wave, and lost when every player is dead or the car is destroyed.
namespace velk {

class AmmoCar;
class HUDSurvival;
class RespLootPoint;

struct SurvivalConfigObj : GameTypeConfigObj {
    static void Describe(engine::Type<SurvivalConfigObj>& type);

    struct DropBonus {
        static void Describe(engine::Type<DropBonus>& type);
        std::string name;  // a networked template
        float probability = 1;
    };
    struct Zombies {
        static void Describe(engine::Type<Zombies>& type);
        std::string zombie;  // a monster template
        int count = 0;
    };
    struct Waves {
        static void Describe(engine::Type<Waves>& type);
        std::vector<Zombies> zombies;
        int maxConcurrentZombies = 0;  // 0: the default
    };

    std::vector<DropBonus> dropBonus;
    std::vector<Waves> waves;
    int maxConcurrentZombies = 5;
    float carRespItemsTime = 30;  // seconds
    float survivalMonsterSpawnDeltaTime = 1;
    int maxWave = 10;
    float meleeDamageMul = 0.5f;
    int respHealthCount = 0;
    int respAmmoCount = 0;
    int respWeaponsCount = 0;
};

/// The rules of a wave that need no scene: which row a wave plays, how many it brings, and a client's share.
namespace survival {

struct MonsterWave {
    std::string prefabName;
    int cnt = 0;  // still to spawn here
    int id = 0;   // the entry's place in its row
};

/// The row of the wave; past the last row, the last row; none without rows.
const SurvivalConfigObj::Waves* GetWave(const SurvivalConfigObj& config, int wave);
int GetNumMonstersPerWave(const SurvivalConfigObj& config, int wave);
int GetMaxConcurrentMonsters(const SurvivalConfigObj& config, int wave);
/// This client's share of the wave's row, in the row's order: a kind listed once comes from the master alone.
std::vector<MonsterWave> SelectMonsters(const SurvivalConfigObj& config, int wave, float factor, bool master);
/// The share of each client: 1 / the players, counted from 1 to 10.
float ShareFactor(int players);
/// A player left: the wave's remainder is spread over the first entries of the list.
void SpreadRemainder(std::vector<MonsterWave>& list, int remaining, int players);
/// The first entry with monsters still to spawn is offered to `create`; it counts one down only when a monster was
/// made, so that the wave can always reach its total. Whether one was made.
bool SpawnOne(std::vector<MonsterWave>& list, const std::function<bool(const std::string&)>& create);

}  // namespace survival

class Survival : public GameTypeControllerBase {
public:
    static void Describe(engine::Type<Survival>& type);

    enum class State : int { begin = 0, wave = 1, endwave = 2, prewave = 3, end = 4, wait = 5 };

    static constexpr float kFirstWaveIn = 1;   // seconds of the countdown before the first wave
    static constexpr float kNextWaveIn = 15;   // and before the others
    static constexpr float kScreenTime = 5;    // seconds the wave screens show
    static constexpr float kSpawnTurn = 0.5f;  // seconds between two spawn turns

    /// The running controller, from the beginning of the game.
    static inline engine::Ref<Survival> instance;

    void InternalAwake() override;
    void Destroy() override;
    void UpdateState(const engine::Table& properties) override;
    void LegacyUpdate() override;
    void BeginGame() override;
    void FinalizeGame(bool complete) override;
    void PlayerBecomeDead(PlayerScript& pawn) override;
    void PlayerConnected(const std::shared_ptr<KelvorPlayer>&) override {}
    void PlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player) override;
    void MasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster) override;
    void HudDisplay(bool dead) override;
    EndGameStats CalcGameStats(EndGameStats stats) override;

    void SetState(State value);
    void SendState();
    void MonsterDead();
    /// The car fell: the battle is lost.
    void AmmoCarDead();
    void DropBonus(engine::Vec3 position);
    void UpdateHUD();
    /// A weapon for a loot point.
    static int RandomWeaponId();
    /// The master fills the empty loot points, at most every half minute: weapons as a wave starts, health packs and
    /// ammunition boxes during it, each up to its count in the configuration.
    void DoLootpoints(bool waveStart);

    State state() const { return _state; }
    int survivalMaxWave() const { return _maxWave; }

    std::shared_ptr<SurvivalConfigObj> config;
    int survivalWaveNum = 0;
    std::vector<survival::MonsterWave> selectedMonsters;
    int survivalMaxMonsters = 0;
    int survivalKilledMonsters = 0;
    int survivalMonstersPerWave = 0;
    float survivalLastMonsterSpawnTime = 0;
    float survivalMonsterSpawnDeltaTime = 1;
    float nextWaveTime = 0;
    static constexpr float kLootEvery = 30;  // seconds between two restockings of the loot points
    /// Monsters this client has made over the whole battle.
    int survivalSpawnedMonsters = 0;
    /// The revive tokens of the fallen, which the HUD marks, refreshed each frame while anyone is down.
    std::vector<engine::Ref<engine::Object>> playersRIP;

private:
    void _RealSetState(State value);
    void StartNewWave();
    engine::Routine _PreWave();
    engine::Routine _DoWave();
    engine::Routine _EndWave();
    engine::Routine _NOP();
    engine::Routine _HideGO(engine::Ref<engine::Object> go, float seconds);
    /// One spawn turn at a random gate of the map; whether a monster was made.
    bool SpawnTurn();
    void ShowScreen(const engine::Ref<engine::Object>& screen, const std::string& text);
    HUDSurvival* Panel();

    int _maxWave = 3;
    State _state = State::begin;
    State _expectedClientState = State::begin;
    engine::RoutineHandle _currentState;
    engine::Ref<AmmoCar> _ammoCar;
    float _nextLootTime = 0;
    std::vector<engine::Ref<RespLootPoint>> _dropList;
    bool _begun = false;
};

}  // namespace velk
