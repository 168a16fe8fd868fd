/*
 * Runs the cooperative wave battle as a cycle of phases: a countdown, the wave, its closing
 * screen, then the next countdown or the end. Each phase is a routine started by _RealSetState,
 * which stops the one before it. The master decides the changes and sends the phase, wave number
 * and time left; other clients run the same routines but enter a new phase when UpdateState brings
 * it. Clients spawn their own share of the monsters, while the master alone restocks the loot
 * points. The battle is lost when all players are dead or the supply car is destroyed.
 */
#include "game/battle/modes/survival/survival.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/ai/monsters/monster_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/modes/survival/resp_loot_point.h"
#include "game/battle/modes/survival/survival_respawn.h"
#include "game/battle/network_object.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/platform/velk_analytics.h"
#include "game/player/player_script.h"
#include "game/weapons/placed/ammo_car.h"
#include "game/world/items/spawn_points.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

constexpr int kMaxShareOf = 10;  // players a wave is shared among, at most
constexpr int kHiddenFromWave = 2;
constexpr float kNOPWait = 5;
constexpr int kMarkerFallen = 1;  // the HUD's marker over a fallen player's revive token

std::string_view StateName(Survival::State state) {
    switch (state) {
        case Survival::State::begin: return "begin";
        case Survival::State::wave: return "wave";
        case Survival::State::endwave: return "endwave";
        case Survival::State::prewave: return "prewave";
        case Survival::State::end: return "end";
        case Survival::State::wait: return "wait";
    }
    return "?";
}

// A battle outside a room counts as its own master, so the phases advance offline too.
bool Master() { return !OrdaneNetwork::inRoom() || OrdaneNetwork::isMasterClient(); }

int RoomPlayers() { return OrdaneNetwork::inRoom() ? static_cast<int>(OrdaneNetwork::playerList().size()) : 1; }

}  // namespace

void SurvivalConfigObj::DropBonus::Describe(engine::Type<DropBonus>& type) {
    type.Field("name", &DropBonus::name).Field("probability", &DropBonus::probability);
}

void SurvivalConfigObj::Zombies::Describe(engine::Type<Zombies>& type) {
    type.Field("zombie", &Zombies::zombie).Field("count", &Zombies::count);
}

void SurvivalConfigObj::Waves::Describe(engine::Type<Waves>& type) {
    type.Field("zombies", &Waves::zombies).Field("maxConcurrentZombies", &Waves::maxConcurrentZombies);
}

void SurvivalConfigObj::Describe(engine::Type<SurvivalConfigObj>& type) {
    using C = SurvivalConfigObj;
    type.Base<GameTypeConfigObj>()
        .Field("dropBonus", &C::dropBonus)
        .Field("waves", &C::waves)
        .Field("maxConcurrentZombies", &C::maxConcurrentZombies)
        .Field("carRespItemsTime", &C::carRespItemsTime)
        .Field("survivalMonsterSpawnDeltaTime", &C::survivalMonsterSpawnDeltaTime)
        .Field("maxWave", &C::maxWave)
        .Field("meleeDamageMul", &C::meleeDamageMul)
        .Field("respHealthCount", &C::respHealthCount)
        .Field("respAmmoCount", &C::respAmmoCount)
        .Field("respWeaponsCount", &C::respWeaponsCount);
}

// The rules of a wave.

namespace survival {

// Wave numbers start at 0 and are held inside the table: with 10 rows, wave 12 uses row 9 and wave
// -1 uses row 0. Waves past the table thus repeat its last row. Null is returned for an empty
// table.
const SurvivalConfigObj::Waves* GetWave(const SurvivalConfigObj& config, int wave) {
    if (config.waves.empty()) return nullptr;
    std::size_t last = config.waves.size() - 1;
    return &config.waves[std::min(static_cast<std::size_t>(std::max(wave, 0)), last)];
}

// A negative count adds nothing, so counts of 5, -2 and 3 make a wave of 8.
int GetNumMonstersPerWave(const SurvivalConfigObj& config, int wave) {
    const SurvivalConfigObj::Waves* row = GetWave(config, wave);
    int sum = 0;
    if (row) {
        for (const SurvivalConfigObj::Zombies& entry : row->zombies) sum += std::max(entry.count, 0);
    }
    return sum;
}

// A zero in the wave's row means that the general limit applies.
int GetMaxConcurrentMonsters(const SurvivalConfigObj& config, int wave) {
    const SurvivalConfigObj::Waves* row = GetWave(config, wave);
    return row && row->maxConcurrentZombies != 0 ? row->maxConcurrentZombies : config.maxConcurrentZombies;
}

// Works out this client's share of the wave. The factor is one over the number of players, and
// shares are rounded up so that together they cover the count: 7 monsters among 4 players give
// 1.75, so 2 each and 8 in reserve. The surplus does not lengthen the wave, which ends on kills.
std::vector<MonsterWave> SelectMonsters(const SurvivalConfigObj& config, int wave, float factor, bool master) {
    std::vector<MonsterWave> list;
    // The list and the wave's total come from the same row, so that the spawns can always reach the total.
    const SurvivalConfigObj::Waves* row = GetWave(config, wave);
    if (!row) return list;
    for (std::size_t i = 0; i < row->zombies.size(); ++i) {
        const SurvivalConfigObj::Zombies& entry = row->zombies[i];
        // A single monster cannot be shared; rounding up would give one to every client, so the
        // master alone takes it.
        int cnt = entry.count == 1 ? (master ? 1 : 0)
                                   : static_cast<int>(std::ceil(static_cast<float>(std::max(entry.count, 0)) * factor));
        list.push_back({entry.zombie, cnt, static_cast<int>(i)});
    }
    return list;
}

// Fewer than one player counts as one, which avoids a division by zero, and 12 players get the
// same 0.1 as 10.
float ShareFactor(int players) { return 1.f / static_cast<float>(std::clamp(players, 1, kMaxShareOf)); }

// Adds to this client's list after a player has left. With 7 monsters remaining, 3 players and a
// list of 2 entries, a player's part is 3, so both entries are used and each grows by 4. The
// additions cover the whole remainder, here 8 for 7.
void SpreadRemainder(std::vector<MonsterWave>& list, int remaining, int players) {
    // Past this check both divisors below are at least 1.
    if (remaining < 1 || list.empty()) return;
    int perPlayer = (remaining + std::max(players, 1) - 1) / std::max(players, 1);
    int n = std::min(perPlayer, static_cast<int>(list.size()));
    int per = (remaining + n - 1) / n;
    for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)].cnt += per;
}

// Takes the first entry with something left, so the variety comes from the caller's shuffling. The
// count goes down after a successful creation, and a failed one keeps its place in the share.
bool SpawnOne(std::vector<MonsterWave>& list, const std::function<bool(const std::string&)>& create) {
    auto entry = std::ranges::find_if(list, [](const MonsterWave& e) { return e.cnt > 0; });
    if (entry == list.end() || entry->prefabName.empty() || !create(entry->prefabName)) return false;
    --entry->cnt;
    return true;
}

}  // namespace survival

// The controller.

void Survival::Describe(engine::Type<Survival>& type) {
    // Setting survivalMaxWave from outside is held to at least 1, so that there is a wave to play.
    type.Base<GameTypeControllerBase>()
        .Property("state", [](const Survival& self) { return static_cast<int>(self._state); })
        .Property(
            "survivalMaxWave", [](const Survival& self) { return self._maxWave; },
            [](Survival& self, int waves) { self._maxWave = std::max(waves, 1); })
        .Field("survivalWaveNum", &Survival::survivalWaveNum)
        .Field("survivalMaxMonsters", &Survival::survivalMaxMonsters)
        .Field("survivalMonsterSpawnDeltaTime", &Survival::survivalMonsterSpawnDeltaTime)
        .Property("survivalKilledMonsters", [](const Survival& self) { return self.survivalKilledMonsters; })
        .Property("survivalMonstersPerWave", [](const Survival& self) { return self.survivalMonstersPerWave; })
        .Property("survivalSpawnedMonsters", [](const Survival& self) { return self.survivalSpawnedMonsters; })
        .Property("hasAmmoCar", [](const Survival& self) { return static_cast<bool>(self._ammoCar); })
        .Property("saves",
                  [](const Survival&) { return Velk::BCS ? static_cast<int>(Velk::BCS->bonusCounters.saves) : 0; })
        .Message("MonsterDead", &Survival::MonsterDead);
}

void Survival::InternalAwake() {
    canRespawn = false;
    canDropWeapon = false;
    showNames = true;
    config = modes::GameConfig<SurvivalConfigObj>();
    survivalMonsterSpawnDeltaTime = config->survivalMonsterSpawnDeltaTime;
    // Restarts the loot's sequence for this battle, before any point is restocked.
    survival::SeedLoot(modes::RoomCode());
    _maxWave = config->maxWave;
    if (Hud()) {
        if (HUDDeadTab* dead = Hud()->deadTabScript()) dead->HideSets();
    }
}

void Survival::Destroy() {
    // Cleared only while it still points here, so that a controller that has already taken over is
    // left in place.
    if (instance.get() == this) instance = {};
    GameTypeControllerBase::Destroy();
}

// Opens the battle for this client and starts the cycle. On the master SetState enters the
// countdown at once; elsewhere it just records the expected phase, and the current one is asked
// for through GetMissionState.
void Survival::BeginGame() {
    GameTypeControllerBase::BeginGame();
    if (Velk::BCS) Velk::BCS->EnterGame();
    instance = engine::Ref<Survival>(this);
    std::vector<engine::Ref<engine::Object>> cars = engine::FindTagged(GameTag::AmmoCar);
    if (!cars.empty()) _ammoCar = cars.front()->Get<AmmoCar>();
    if (!_ammoCar) engine::LogError("No AmmoCar");
    // The countdown starts once the map is in, not when the controller wakes before it.
    _begun = true;
    SetState(State::prewave);
    if (!Master() && Velk::BCS && Velk::BCS->NO) Velk::BCS->NO->GetMissionState();
}

// Phase routines run on every client and end by asking for the next phase. A client that is not
// the master only notes the request, which is what MasterClientSwitched enters if the master
// leaves.
void Survival::SetState(State value) {
    if (Master()) return _RealSetState(value);
    _expectedClientState = value;
}

void Survival::_RealSetState(State value) {
    // Entering the current phase again is ignored, so a repeated message does not restart its
    // routine or countdown.
    if (value == _state) return;
    _state = _expectedClientState = value;
    // Stopped before the next one starts, since two phases at once would both spawn and both ask
    // for changes.
    _currentState.Stop();
    switch (value) {
        case State::wave: _currentState = StartRoutine(_DoWave()); break;
        case State::endwave: _currentState = StartRoutine(_EndWave()); break;
        case State::begin:
        case State::prewave: _currentState = StartRoutine(_PreWave()); break;
        // The phases end and wait have nothing to do and idle in _NOP.
        default: _currentState = StartRoutine(_NOP()); break;
    }
    engine::Log("State: {}", StateName(value));
    SendState();
}

void Survival::SendState() {
    if (!OrdaneNetwork::isMasterClient() || !Velk::BCS || !Velk::BCS->NO) return;
    PropertyTable st;
    st.Set(engine::Value("state"), engine::Value(static_cast<int>(_state)));
    st.Set(engine::Value("wave"), engine::Value(survivalWaveNum));
    // Sent as seconds left because the engine's clock differs between machines; the network time
    // beside it lets the receiver subtract the delay.
    st.Set(engine::Value("nextwave"), engine::Value(nextWaveTime - engine::Time::now()));
    st.Set(engine::Value("time"), engine::Value(OrdaneNetwork::time()));
    Velk::BCS->NO->ChangeMissionState(st);
}

void Survival::MasterClientSwitched(const std::shared_ptr<KelvorPlayer>&) {
    // Enters the phase this client had reached on its own, so that the cycle goes on without the
    // old master. Nothing happens when that phase is already running.
    if (_begun) _RealSetState(_expectedClientState);
}

// Takes over the master's wave, deadline and phase. Missing or non-numeric values leave the
// matching part unchanged.
void Survival::UpdateState(const engine::Table& properties) {
    if (Master() || !_begun) return;
    engine::Log("UpdateState!");
    const engine::Value* st = properties.Find(engine::Value("state"));
    const engine::Value* wave = properties.Find(engine::Value("wave"));
    const engine::Value* time = properties.Find(engine::Value("time"));
    const engine::Value* next = properties.Find(engine::Value("nextwave"));
    // The wave first: the state's routine shows it as it starts.
    if (wave && wave->isNumber()) survivalWaveNum = std::clamp(wave->AsInt(), 0, _maxWave + 1);
    if (time && next && time->isNumber() && next->isNumber()) {
        // With 20 seconds left at network time 100 and arrival at 103, the age is 3 and the wave
        // is 17 seconds away on the local clock.
        double age = OrdaneNetwork::time() - time->AsDouble();
        nextWaveTime = engine::Time::now() + static_cast<float>(next->AsDouble() - age);
    }
    if (st && st->isNumber()) _RealSetState(static_cast<State>(std::clamp(st->AsInt(), 0, 5)));
}

// The phases.

void Survival::StartNewWave() {
    // Wave number 2, shown to players as wave 3, is the first at which the room is hidden from the
    // list.
    if (Room* room = OrdaneNetwork::room(); room && survivalWaveNum >= kHiddenFromWave) room->SetIsVisible(false);
    // Only the master sets the deadline; the others receive it through UpdateState.
    if (Master()) nextWaveTime = engine::Time::now() + (survivalWaveNum == 0 ? kFirstWaveIn : kNextWaveIn);
}

engine::Routine Survival::_PreWave() {
    StartNewWave();
    // Sent a second time, after the one in _RealSetState, because the new deadline is known only
    // now.
    SendState();
    VelkAnalytics::SendStat("surv/wave", survivalWaveNum);
    // A deadline that has already passed, as for a client that joins late, skips the wait.
    float wait = nextWaveTime - engine::Time::now();
    if (wait > 0) co_await engine::Seconds(wait);
    // Without a car the battle goes on, and what belongs to the car is left out.
    if (_ammoCar) _ammoCar->PlaySiren();
    if (Master()) DoLootpoints(true);
    if (_ammoCar) _ammoCar->RestoreMine();
    // Last: on the master the new state replaces this routine at once.
    SetState(State::wave);
}

engine::Routine Survival::_DoWave() {
    // Waves are counted from 0 but shown from 1.
    if (HUDSurvival* panel = Panel())
        ShowScreen(panel->newWaveScreen, Localize::T("tab_wave") + " " + std::to_string(survivalWaveNum + 1));
    // The share is fixed from the number of players at this moment; a later departure is made good
    // by PlayerDisconnected.
    selectedMonsters =
        survival::SelectMonsters(*config, survivalWaveNum, survival::ShareFactor(RoomPlayers()), Master());
    engine::Rng().Shuffle(selectedMonsters);
    // The total is that of the whole wave, not of this client's share, because the kills it is
    // compared with are meant to cover the wave.
    survivalMonstersPerWave = survival::GetNumMonstersPerWave(*config, survivalWaveNum);
    survivalMaxMonsters = survival::GetMaxConcurrentMonsters(*config, survivalWaveNum);
    survivalKilledMonsters = 0;
    while (_state == State::wave) {
        // Counts the living monsters in the scene whoever spawned them, so that the limit holds
        // for the battle and not per client.
        int alive = 0;
        for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
            engine::Ref<MonsterScript> monster = found->Get<MonsterScript>();
            if (monster && !monster->dead) ++alive;
        }
        BattleControllerScript* battle = Velk::BCS.get();
        // The first test keeps a battle without any counted players from being lost, as 0 dead of
        // 0 would otherwise match.
        if (battle && battle->currentNumPlayers > 0 && battle->currentNumDeadPlayers == battle->currentNumPlayers) {
            EndGame(true, EndGameType::lose);
            co_return;
        }
        float now = engine::Time::now();
        bool spawnTime = now - survivalLastMonsterSpawnTime > survivalMonsterSpawnDeltaTime;
        // Spawning goes on until enough have been killed, not until enough have been spawned, so a
        // monster lost without a kill can be replaced while the share lasts.
        if (spawnTime && alive < survivalMaxMonsters && survivalKilledMonsters < survivalMonstersPerWave) {
            SpawnTurn();
            co_await engine::NextFrame();
        } else if (survivalKilledMonsters >= survivalMonstersPerWave) {
            // On a client that is not the master this changes nothing but the expected phase, and
            // the loop keeps turning until the master's message arrives.
            SetState(State::endwave);
        }
        if (Master()) DoLootpoints(false);
        co_await engine::Seconds(kSpawnTurn);
    }
}

// Tries to place one monster of this client's share at a random spawn point, and reports whether
// it did.
bool Survival::SpawnTurn() {
    if (!Velk::WHS || Velk::WHS->monsterRespawnS.empty()) return false;
    const engine::Ref<MonsterRespawnScript>& point = engine::Rng().Pick(Velk::WHS->monsterRespawnS);
    if (!point) return false;
    auto create = [&point](const std::string& name) {
        engine::Quat rotation = engine::Euler({0, static_cast<float>(engine::Rng().Range(0, 360)), 0});
        if (OrdaneNetwork::Instantiate(name, point->object()->position(), rotation, 0)) return true;
        engine::LogError("Cant spawn: {}", name);
        return false;
    };
    // A failed attempt returns before the timer is touched, so the next turn tries again without
    // waiting the full interval.
    if (!survival::SpawnOne(selectedMonsters, create)) return false;
    ++survivalSpawnedMonsters;
    // Mixed again after every spawn; otherwise the first entry would be used up before the next
    // kind appeared.
    engine::Rng().Shuffle(selectedMonsters);
    survivalLastMonsterSpawnTime = engine::Time::now();
    return true;
}

engine::Routine Survival::_EndWave() {
    // Raised on each client so that the screen and the test below agree; the master's number
    // replaces it with the next update.
    ++survivalWaveNum;
    if (HUDSurvival* panel = Panel()) ShowScreen(panel->endWaveScreen, Localize::T("tab_wave_end"));
    co_await engine::Seconds(kScreenTime);
    // With 10 waves, finishing number 9 raises the counter to 10 and the battle is won.
    if (survivalWaveNum >= _maxWave) {
        EndGame(true, EndGameType::win);
        SetState(State::end);
    } else {
        SetState(State::prewave);
    }
}

engine::Routine Survival::_NOP() {
    while (true) co_await engine::Seconds(kNOPWait);
}

engine::Routine Survival::_HideGO(engine::Ref<engine::Object> go, float seconds) {
    co_await engine::Seconds(seconds);
    // The screen may have been destroyed during the wait.
    if (go) go->SetActive(false);
}

void Survival::ShowScreen(const engine::Ref<engine::Object>& screen, const std::string& text) {
    if (!screen) return;
    screen->SetActive(true);
    if (engine::Ref<engine::Label> label = screen->GetInChildren<engine::Label>()) label->SetText(text);
    // Started apart from the phase's routine, so that a change of phase does not leave the screen
    // standing.
    StartRoutine(_HideGO(screen, kScreenTime));
}

// Events.

void Survival::MonsterDead() { ++survivalKilledMonsters; }

// The car is what the players defend, so its loss ends the battle whatever the wave or the number
// of players alive.
void Survival::AmmoCarDead() {
    engine::Log("The supply car is destroyed");
    EndGame(true, EndGameType::lose);
}

// Two draws decide. The first makes bonuses rarer as waves pass, and the second applies the chosen
// bonus's own probability: at wave number 20 and a probability of 0.5, about 0.8 times 0.5, or 40
// percent, of the calls leave one.
void Survival::DropBonus(engine::Vec3 position) {
    if (static_cast<float>(survivalWaveNum) * 0.01f > engine::Rng().Range(0.f, 1.f)) return;
    if (!config || config->dropBonus.empty()) return;
    const SurvivalConfigObj::DropBonus& bonus = engine::Rng().Pick(config->dropBonus);
    if (bonus.probability < engine::Rng().Range(0.f, 1.f)) return;
    OrdaneNetwork::Instantiate(bonus.name, position, engine::Quat{1, 0, 0, 0}, 0);
}

int Survival::RandomWeaponId() {
    if (!Velk::IS) return 0;
    // Drawn from the loot's own sequence and not the general one, which the spawns use.
    return survival::RandomWeaponId(Velk::IS->weaponParams,
                                    [](int count) { return survival::LootRng().Range(0, count); });
}

// Weapons are restocked at the start of a wave, health and ammunition while it runs; the targets
// of the other group are passed as 0. Both callers check for the master first, and the points
// stream their contents to the rest.
void Survival::DoLootpoints(bool waveStart) {
    float now = engine::Time::now();
    // One timer covers both kinds of restocking, so calls from the wave's loop, which come far
    // more often than needed, mostly end here.
    if (!config || _nextLootTime > now) return;
    const std::vector<engine::Ref<RespLootPoint>>& points = RespLootPoint::loots();
    std::vector<FastInventar> held;
    // Kept in the same order as points, because the drops refer to them by index.
    for (const engine::Ref<RespLootPoint>& point : points) held.push_back(point->fi());
    std::vector<survival::LootDrop> drops = survival::PlanLoot(
        held, waveStart ? config->respWeaponsCount : 0, waveStart ? 0 : config->respHealthCount,
        waveStart ? 0 : config->respAmmoCount,
        [](std::vector<std::size_t>& empty) { survival::LootRng().Shuffle(empty); }, [] { return RandomWeaponId(); });
    // The chosen points are collected before any is changed, so the second loop does not depend on
    // the shared list staying as it was.
    _dropList.clear();
    for (const survival::LootDrop& drop : drops) _dropList.push_back(points[drop.point]);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        if (_dropList[i]) _dropList[i]->DropFI(drops[i].fi);
    }
    _nextLootTime = now + kLootEvery;
}

void Survival::PlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player) {
    GameTypeControllerBase::PlayerDisconnected(player);
    // The share of the player who left would otherwise go unspawned and the kills could not reach
    // the wave's total.
    survival::SpreadRemainder(selectedMonsters, survivalMonstersPerWave - survivalKilledMonsters, RoomPlayers());
}

void Survival::PlayerBecomeDead(PlayerScript& pawn) {
    GameTypeControllerBase::PlayerBecomeDead(pawn);
    // Every client lays the token out for itself; the one that simulates the team mate who touches it revives.
    if (!pawn.survivalRespawnPrefab) return;
    // Laid where the pawn fell, and told below whom it brings back.
    engine::Ref<engine::Object> token =
        engine::Instantiate(pawn.survivalRespawnPrefab, pawn.object()->position(), engine::Quat{1, 0, 0, 0});
    if (engine::Ref<SurvivalRespawnScript> script = token->Get<SurvivalRespawnScript>())
        script->SetPlayer(engine::Ref<PlayerScript>(&pawn));
}

void Survival::FinalizeGame(bool complete) {
    GameTypeControllerBase::FinalizeGame(complete);
    // Monsters are stopped once the battle is over, after the base has closed it.
    for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
        if (engine::Ref<MonsterScript> monster = found->Get<MonsterScript>()) monster->Block();
    }
}

EndGameStats Survival::CalcGameStats(EndGameStats stats) {
    // The number of finished waves travels with the result as its one custom value.
    stats.customProps = engine::Array{engine::Value(survivalWaveNum)};
    return stats;
}

// The HUD.

HUDSurvival* Survival::Panel() {
    UIHUD* ui = Hud();
    return ui && ui->survivalStats ? ui->survivalStats->Get<HUDSurvival>().get() : nullptr;
}

void Survival::LegacyUpdate() {
    GameTypeControllerBase::LegacyUpdate();
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !_begun) return;
    // The search for fallen players' markers runs only while someone is dead; otherwise the list
    // is emptied so that no marker lingers.
    if (battle->currentNumDeadPlayers > 0) {
        playersRIP = engine::FindTagged(GameTag::PlayerRIP);
    } else {
        playersRIP.clear();
    }
    // The turrets of the map are its vehicles: the master sends each out, and back after it is shot to pieces.
    if (OrdaneNetwork::isMasterClient()) TransportRespawnTick();
    UpdateHUD();
    bool alive = battle->ps && !battle->ps->dead;
    // _EndWave already wins when the counter equals the maximum; this catches a counter beyond it,
    // such as 11 of 10, for a player who is alive.
    if (battle->gameProcess == GameProcess::game && survivalWaveNum > _maxWave && alive)
        EndGame(true, EndGameType::win);
}

void Survival::UpdateHUD() {
    BattleControllerScript* battle = Velk::BCS.get();
    HUDSurvival* panel = Panel();
    if (!battle || !panel) return;
    // Skips an entry that the panel does not have.
    auto set = [panel](int index, const engine::Value& value) {
        if (HUDValue* entry = panel->Value(index)) entry->SetValue(value);
    };
    set(0, engine::Value(battle->currentNumPlayers));
    set(1,
        engine::Value(survivalWaveNum < _maxWave ? std::to_string(survivalWaveNum + 1) + "/" + std::to_string(_maxWave)
                                                 : std::string()));
    set(2, engine::Value(battle->currentNumDeadPlayers));
    set(3, engine::Value(battle->currentNumMonsters));
    // The test for a positive maximum guards both divisions below.
    if (_ammoCar && _ammoCar->maxHealth > 0) {
        // Multiplied before dividing to keep integer precision, then cut down: 299 of 400 shows as
        // 74%, while the bar is filled to 0.7475.
        int percent = _ammoCar->health * 100 / _ammoCar->maxHealth;
        set(4, engine::Value(std::to_string(percent) + "%"));
        if (HUDValue* entry = panel->Value(4); entry && entry->sprite)
            entry->sprite->fillAmount = static_cast<float>(_ammoCar->health) / static_cast<float>(_ammoCar->maxHealth);
    }
    DisplayPoints(playersRIP, kMarkerFallen);
    if (UIHUD* ui = Hud(); ui && ui->SurvTimer) {
        // The timer is visible during the countdown alone.
        bool counting = _state == State::prewave;
        // Switched only when its state differs, as this runs on every update.
        if (ui->SurvTimer->object()->activeSelf() != counting) ui->SurvTimer->object()->SetActive(counting);
        // Held at 0 once the deadline has passed, and cut to whole seconds, so 3.9 shows as 3.
        if (counting) ui->SurvTimer->SetTimer(static_cast<int>(std::max(nextWaveTime - engine::Time::now(), 0.f)));
    }
}

// The survival part of the dead player's screen follows the base's display, shown on death and
// hidden again afterwards.
void Survival::HudDisplay(bool dead) {
    GameTypeControllerBase::HudDisplay(dead);
    if (HUDSurvival* panel = Panel(); panel && panel->deadTabSurvival) panel->deadTabSurvival->SetActive(dead);
}

}  // namespace velk
