/*
 * Runs the missions against monsters, from preparing the map to the win or the loss. The rules in
 * the missions namespace work only on the numbers handed to them, while the classes fetch the
 * clock, the world and the battle. BeginGame prepares the map and calls Init, after which
 * LegacyUpdate calls MissionUpdate until the battle has ended. Monsters come in two ways, placed
 * directly at a random point or requested for a numbered point whose delay has passed, and both
 * ways share one check clock.
 */
#include "game/battle/modes/missions/missions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/ai/monsters/monster_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/network_object.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/world/items/spawn_points.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

// The position is the monster kind that a mission's configuration names, so the order must stay: 0
// is the zombie, 4 the shooter.
constexpr std::array<std::string_view, missions::kMonsterKinds> kMonsterTemplates = {
    "monsters/zombie", "monsters/dog", "monsters/ghost", "monsters/kamikaze", "monsters/shooter"};
constexpr float kFirstSpawnLeast = 5, kFirstSpawnMost = 15;  // seconds to the kill mission's first spawn
constexpr float kSpawnLeast = 1, kSpawnMostWithoutWave = 5;
constexpr std::string_view kWaitBox = "mission_wait";  // the HUD's box of the waiting room

// Null when there is no battle, so callers test it before use.
BattleControllerScript* Battle() { return Velk::BCS.get(); }

/// Game seconds; the clocks of the missions are the game clock's.
float Now() { return engine::Time::now(); }

}  // namespace

// The rules.

namespace missions {

std::string MonsterTemplate(int kind, int roll) {
    // A kind outside the table, such as -1, means a random one. The double remainder keeps
    // negative rolls in range: with five kinds, -2 becomes 3.
    if (kind < 0 || kind >= kMonsterKinds) kind = ((roll % kMonsterKinds) + kMonsterKinds) % kMonsterKinds;
    return std::string(kMonsterTemplates[static_cast<std::size_t>(kind)]);
}

// Returns the indexes of the points that are due, in list order. With a delay of 10 and a death at
// 100, a point is not yet due at 110 but is just after.
std::vector<int> RespawnRequests(std::vector<MonsterPoint>& points, float now, int* budget) {
    std::vector<int> asked;
    for (MonsterPoint& point : points) {
        // A death time ahead of the clock would hold the point back until the clock caught up.
        // With no live monster there it is set to 0; with one, it stays and keeps the point from
        // being asked for.
        if (point.lastDieTime > now && !point.hasLiveMonster) point.lastDieTime = 0;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A null budget means no limit. Otherwise the caller's own counter is run down, so it
        // carries over between calls: with 2 left and three points due, the first two are asked
        // for.
        if (budget && *budget < 1) break;
        if (now - points[i].lastDieTime <= points[i].delay) continue;
        asked.push_back(static_cast<int>(i));
        if (budget) --*budget;
    }
    return asked;
}

Outcome KillsInTime(int killed, int needed, float endTime, float now) {
    // Time is judged before kills, so the last kill made after the end still loses; at exactly
    // endTime it still wins.
    if (now > endTime) return Outcome::lose;
    return killed >= needed ? Outcome::win : Outcome::none;
}

// Death counts only once the time is over: a player who fell and came back before the end still
// wins.
Outcome Hold(bool playerDead, float endTime, float now) {
    if (now <= endTime) return Outcome::none;
    return playerDead ? Outcome::lose : Outcome::win;
}

}  // namespace missions

// The map's objects of a mission.

void MissionActivator::Describe(engine::Type<MissionActivator>& type) {
    type.Field("enableObjects", &MissionActivator::enableObjects)
        .Field("disableObjects", &MissionActivator::disableObjects)
        .Field("mission", &MissionActivator::mission);
}

// Hiding comes second, so an object in both lists ends up hidden.
void MissionActivator::Activate() {
    for (const engine::Ref<engine::Object>& shown : enableObjects) {
        if (shown) shown->SetActive(true);
    }
    for (const engine::Ref<engine::Object>& hidden : disableObjects) {
        if (hidden) hidden->SetActive(false);
    }
}

// The base.

void MissionBase::Describe(engine::Type<MissionBase>& type) {
    type.Base<GameTypeControllerBase>()
        .Field("lastCheckMonstersTime", &MissionBase::lastCheckMonstersTime)
        .Field("lastCheckMonstersDeltaTime", &MissionBase::lastCheckMonstersDeltaTime)
        .Field("aliveLimit", &MissionBase::aliveLimit)
        .Property("initialized", [](const MissionBase& self) { return self.initialized; })
        .Property("begun", [](const MissionBase& self) { return self._begun; });
}

void MissionBase::BeginGame() {
    GameTypeControllerBase::BeginGame();
    // The map is in now: its mission objects, the clocks and the monsters start from here.
    _begun = true;
    // The mission's objects are switched before the spawn points are collected, so the collection
    // works on the map as this mission sets it up.
    ActivateMission();
    if (Velk::WHS) Velk::WHS->CollectSpawnPoints();
    // The list only grows: known death times stay, and added points start at 0, which makes them
    // due once the clock passes their delay.
    if (WorldHolderScript* world = Velk::WHS.get();
        world && world->monsterLastDieTime.size() < world->monsterRespawnS.size())
        world->monsterLastDieTime.resize(world->monsterRespawnS.size(), 0);
    lastCheckMonstersTime = lastCheckTransportTime = Now();
    Init();
    // A mission with syncStart enters the game by itself later, as MissionExitInTime does when its
    // wait is over.
    if (!syncStart && Battle()) Battle()->EnterGame();
}

void MissionBase::LegacyUpdate() {
    GameTypeControllerBase::LegacyUpdate();
    // Only the end of the battle stops the updates, so MissionUpdate also runs before the game
    // phase and has to test InGame itself; the waiting room depends on that.
    if (!_begun || !Battle() || Battle()->gameProcess == GameProcess::end) return;
    MissionUpdate();
}

void MissionBase::FinalizeGame(bool complete) {
    GameTypeControllerBase::FinalizeGame(complete);
    for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
        if (engine::Ref<MonsterScript> monster = found->Get<MonsterScript>()) monster->Block();
    }
}

void MissionBase::ActivateMission() {
    // Without a battle the id is 0, and several activators may carry the same id.
    int id = Battle() ? Battle()->_missionId : 0;
    for (const engine::Ref<MissionActivator>& activator : engine::FindAll<MissionActivator>(engine::Search::All)) {
        if (activator->mission == id) activator->Activate();
    }
}

std::string MissionBase::MonsterFor(int monsterType) {
    return missions::MonsterTemplate(monsterType, engine::Rng().Range(0, missions::kMonsterKinds));
}

// Places at most one monster a call, and none until the check interval has passed.
void MissionBase::SpawnMonsters(int monsterType, int wave) {
    static_cast<void>(wave);  // the pacing is the caller's
    float now = Now();
    if (now - lastCheckMonstersTime <= lastCheckMonstersDeltaTime) return;
    // Stamped before the limit is tested, so an attempt turned down there also uses up the
    // interval.
    lastCheckMonstersTime = now;
    int simulated = 0;
    for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
        engine::Ref<MonsterScript> monster = found->Get<MonsterScript>();
        // Only living monsters simulated here count towards the limit.
        if (monster && monster->simulated() && !monster->isDead()) ++simulated;
    }
    WorldHolderScript* world = Velk::WHS.get();
    if (simulated >= aliveLimit || !world || world->monsterRespawnS.empty()) return;
    const engine::Ref<MonsterRespawnScript>& point = engine::Rng().Pick(world->monsterRespawnS);
    if (!point) return;
    std::string name = MonsterFor(monsterType);
    if (!OrdaneNetwork::Instantiate(name, point->object()->position(), engine::Quat{1, 0, 0, 0}, 0))
        engine::LogError("Cant spawn: {}", name);
}

// Asks for a monster at the points that are due, by point number. It gathers the death times,
// delays and live monsters, lets RespawnRequests choose, and sends one request for each index it
// returns.
void MissionBase::MonsterRespawnTick(int monsterType, int* budget) {
    WorldHolderScript* world = Velk::WHS.get();
    BattleControllerScript* battle = Battle();
    float now = Now();
    if (!world || !battle || !battle->NO || now - lastCheckMonstersTime <= lastCheckMonstersDeltaTime) return;
    lastCheckMonstersTime = now;
    // The two lists can differ in length, so only points that have both a script and a death time
    // are looked at.
    std::size_t count = std::min(world->monsterRespawnS.size(), world->monsterLastDieTime.size());
    std::vector<missions::MonsterPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Ref<MonsterRespawnScript>& point = world->monsterRespawnS[i];
        points[i].lastDieTime = world->monsterLastDieTime[i];
        // respawnTime is an index into the table of seconds, held within it: with four entries, 7
        // reads the last and -1 the first. A missing point has no delay.
        points[i].delay = point ? static_cast<float>(point->secToRespawn[static_cast<std::size_t>(std::clamp(
                                      point->respawnTime, 0, static_cast<int>(point->secToRespawn.size()) - 1))])
                                : 0;
    }
    for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
        engine::Ref<MonsterScript> monster = found->Get<MonsterScript>();
        // A dead monster no longer holds its point; -1 stands for holding none.
        int from = monster && !monster->isDead() ? monster->createdFromRespawnNum : -1;
        if (from >= 0 && static_cast<std::size_t>(from) < count)
            points[static_cast<std::size_t>(from)].hasLiveMonster = true;
    }
    std::vector<int> asked = missions::RespawnRequests(points, now, budget);
    // RespawnRequests may have reset times in its copy. They go back before the requests are sent,
    // so that nothing a request changes is overwritten.
    for (std::size_t i = 0; i < count; ++i) world->monsterLastDieTime[i] = points[i].lastDieTime;
    for (int id : asked) battle->NO->RequestToRespawnMonster(id, MonsterFor(monsterType));
}

int MissionBase::Config(std::size_t index, int fallback) const {
    // A configuration shorter than the mission expects yields the fallback instead of reading past
    // its end.
    return index < _config.size() ? _config[index] : fallback;
}

void MissionBase::Win() {
    if (Battle()) Battle()->EndGame(EndGameType::win);
}

void MissionBase::Lose() {
    if (Battle()) Battle()->EndGame(EndGameType::lose);
}

bool MissionBase::InGame() const { return Battle() && Battle()->gameProcess == GameProcess::game; }

bool MissionBase::LocalPlayerAlive() const { return Battle() && Battle()->ps && !Battle()->ps->dead; }

// Outside a room there is no other client to do the work, so this one counts as the master.
bool MissionBase::Master() { return !OrdaneNetwork::inRoom() || OrdaneNetwork::isMasterClient(); }

void MissionBase::ShowProgress(int done, int needed) {
    UIHUD* ui = Hud();
    HUDStatus* panel = ui ? ui->curstat() : nullptr;
    if (HUDValue* entry = panel ? panel->Value(0) : nullptr)
        entry->SetValue(engine::Value(std::to_string(done) + "/" + std::to_string(needed)));
}

void MissionBase::ShowStatsPanel(bool shown) {
    UIHUD* ui = Hud();
    if (HUDStatus* panel = ui ? ui->curstat() : nullptr) panel->object()->SetActive(shown);
}

// Whole seconds, cut down: 9.8 left shows 9, and a time already past shows 0.
void MissionBase::ShowClock(float endTime) { SetHudTimer(static_cast<int>(std::max(endTime - Now(), 0.f))); }

// Kill a number of monsters.

void MissionKillNMonsters::Describe(engine::Type<MissionKillNMonsters>& type) {
    type.Base<MissionBase>()
        .Field("monsterKilled", &MissionKillNMonsters::monsterKilled)
        .Field("frags", &MissionKillNMonsters::frags)
        .Field("monsterType", &MissionKillNMonsters::monsterType)
        .Field("wave", &MissionKillNMonsters::wave)
        .Field("nextSpawn", &MissionKillNMonsters::nextSpawn)
        .Message("KilledMonster", &MissionKillNMonsters::KilledMonster);
}

void MissionKillNMonsters::Init() {
    if (initialized) return;
    MissionBase::Init();
    monsterKilled = 0;
    // The configuration holds, in order, the kills needed, the limit of living monsters, their
    // kind and the wave. A kind of -1 means random ones, and a wave of -1 the fixed spawn pace.
    frags = Config(0);
    aliveLimit = Config(1, aliveLimit);
    monsterType = Config(2, -1);
    wave = Config(3, -1);
    nextSpawn = Now() + engine::Rng().Range(kFirstSpawnLeast, kFirstSpawnMost);
    ShowHudTimer(false);
}

void MissionKillNMonsters::KilledMonster(engine::Ref<engine::Object> killer) {
    BattleControllerScript* battle = Battle();
    // Counts only kills by the own pawn; a null killer or another one adds nothing.
    if (battle && battle->ps && killer && killer == battle->ps->object()) ++monsterKilled;
}

void MissionKillNMonsters::MissionUpdate() {
    if (!InGame()) return;
    ShowProgress(monsterKilled, frags);
    if (monsterKilled >= frags) return Win();
    float now = Now();
    if (now > nextSpawn && Battle()->currentNumMonsters < aliveLimit) {
        SpawnMonsters(monsterType, wave);
        // Without a wave the next spawn comes in 1 to 5 seconds; wave 3 gives 1 to 4, and wave 0 a
        // range of 1 to 1. The maximum keeps the upper bound from falling below the lower.
        float most = wave < 0 ? kSpawnMostWithoutWave : static_cast<float>(wave + 1);
        nextSpawn = now + engine::Rng().Range(kSpawnLeast, std::max(most, kSpawnLeast));
    }
}

// Hold out for a time.

void MissionHoldNSecond::Describe(engine::Type<MissionHoldNSecond>& type) {
    type.Base<MissionBase>()
        .Field("monsterType", &MissionHoldNSecond::monsterType)
        .Field("endTime", &MissionHoldNSecond::endTime)
        .Field("playerDead", &MissionHoldNSecond::playerDead)
        .Message("PlayerDie", &MissionHoldNSecond::PlayerDie)
        .Message("PlayerRespawn", &MissionHoldNSecond::PlayerRespawn);
}

void MissionHoldNSecond::Init() {
    if (initialized) return;
    MissionBase::Init();
    // The second value is the time to hold out, in seconds from now; the first is not read here.
    endTime = Now() + static_cast<float>(Config(1));
    if (_config.size() > 2) monsterType = _config[2];
    ShowHudTimer(true);
    ShowStatsPanel(false);
}

void MissionHoldNSecond::MissionUpdate() {
    if (!InGame()) return;
    // While the player is dead the shown clock stands still and no monsters are placed, but the
    // end time does not move.
    if (!playerDead) ShowClock(endTime);
    missions::Outcome outcome = missions::Hold(playerDead, endTime, Now());
    if (outcome == missions::Outcome::win) return Win();
    if (outcome == missions::Outcome::lose) return Lose();
    if (!playerDead) SpawnMonsters(monsterType, -1);
}

// Kill a number of monsters before the clock runs out.

void MissionKillMonstersInTime::Describe(engine::Type<MissionKillMonstersInTime>& type) {
    type.Base<MissionBase>()
        .Field("monsterKilled", &MissionKillMonstersInTime::monsterKilled)
        .Field("frags", &MissionKillMonstersInTime::frags)
        .Field("endTime", &MissionKillMonstersInTime::endTime)
        .Message("KilledMonster", &MissionKillMonstersInTime::KilledMonster);
}

void MissionKillMonstersInTime::Init() {
    if (initialized) return;
    MissionBase::Init();
    monsterKilled = 0;
    endTime = Now() + static_cast<float>(Config(1));
    frags = Config(0);
    ShowHudTimer(true);
}

void MissionKillMonstersInTime::MissionUpdate() {
    if (!InGame()) return;
    ShowProgress(monsterKilled, frags);
    ShowClock(endTime);
    // Judged before the respawns: a loss returns at once, while a win is declared only after this
    // update's respawns have run.
    missions::Outcome outcome = missions::KillsInTime(monsterKilled, frags, endTime, Now());
    if (outcome == missions::Outcome::lose) return Lose();
    // No kind and no budget: random monsters, as many as there are points due.
    MonsterRespawnTick(-1, nullptr);
    if (Master()) TransportRespawnTick();
    if (outcome == missions::Outcome::win) Win();
}

// Reach the exit.

void MissionReachTheExit::Describe(engine::Type<MissionReachTheExit>& type) {
    type.Base<MissionBase>()
        .Field("frags", &MissionReachTheExit::frags)
        .Message("TriggerExitReached", &MissionReachTheExit::TriggerExitReached)
        .Message("FoundItem", &MissionReachTheExit::FoundItem);
}

void MissionReachTheExit::BeginGame() {
    MissionBase::BeginGame();
    ShowStatsPanel(false);
}

void MissionReachTheExit::Init() {
    if (initialized) return;
    MissionBase::Init();
    frags = Config(0);
}

void MissionReachTheExit::TriggerExitReached() {
    BattleControllerScript* battle = Battle();
    // An exit touched before the mission has begun, or by a dead own player, does not count.
    if (!_begun || !battle || (battle->ps && battle->ps->dead)) return;
    Init();
    Win();
}

void MissionReachTheExit::MissionUpdate() {
    // The budget bounds the respawns alone.
    if (!InGame() || !Master()) return;
    // Here frags is no kill count but the number of respawns left: 20 allows twenty requests, and
    // at 0 no more are made.
    MonsterRespawnTick(-1, &frags);
    TransportRespawnTick();
}

// Reach the exit in time.

void MissionExitInTime::Describe(engine::Type<MissionExitInTime>& type) {
    type.Base<MissionReachTheExit>()
        .Field("endTime", &MissionExitInTime::endTime)
        .Field("endWaitTime", &MissionExitInTime::endWaitTime)
        .Property("waitText", [](const MissionExitInTime& self) { return self.waitText; });
}

void MissionExitInTime::InternalAwake() {
    MissionReachTheExit::InternalAwake();
    // Set on awakening because BeginGame reads it; otherwise the base would enter the game at once
    // and skip the wait for players.
    syncStart = true;
}

void MissionExitInTime::Init() {
    if (initialized) return;
    MissionReachTheExit::Init();
    // Only the wait starts here; endTime is set when the wait is over, so waiting takes nothing
    // from the mission's time.
    endWaitTime = Now() + kWaitForPlayers;
    ShowStatsPanel(false);
    ShowHudTimer(true);
}

void MissionExitInTime::MissionUpdate() {
    BattleControllerScript* battle = Battle();
    UIHUD* ui = Hud();
    engine::Ref<engine::Object> box = ui ? ui->object()->FindDescendant(kWaitBox) : engine::Ref<engine::Object>();
    float now = Now();
    if (!InGame()) {
        // Seconds to go, to the nearest whole one, halves to even.
        waitText = Localize::T("mission_wait_players") +
                   std::to_string(static_cast<int>(std::nearbyint(std::max(endWaitTime - now, 0.f))));
        if (box) {
            box->SetActive(true);
            if (engine::Ref<engine::Label> label = box->GetInChildren<engine::Label>()) label->SetText(waitText);
        }
        Room* room = OrdaneNetwork::room();
        // A maximum of 0 means no limit, so such a room is never full and the wait runs its whole
        // time.
        bool full = room && room->MaxPlayers() > 0 &&
                    static_cast<int>(OrdaneNetwork::playerList().size()) >= room->MaxPlayers();
        if (now > endWaitTime || full) {
            // The mission's time counts from this moment: entering at 40 with 120 seconds
            // configured ends it at 160.
            endTime = now + static_cast<float>(Config(1));
            if (room) room->SetIsVisible(false);
            waitText.clear();
            if (box) box->SetActive(false);
            battle->EnterGame();
        }
        return;
    }
    ShowClock(endTime);
    // Tested before the base's update, so no monsters are requested once the time is up.
    if (now > endTime) return Lose();
    MissionReachTheExit::MissionUpdate();
}

}  // namespace velk
