/*
 * Runs the bomb mode's rounds, in which team 0 carries and plants a bomb and team 1 defends. The
 * end of a round is asked for through EndRoundV3, which changes the room properties "@rnd",
 * "@rndw" and "@endt"; UpdateStateV2 applies that change on each client, with score, money and
 * messages. It then starts _BetweenRounds, whose pause leads through RestartRound to PostWarmUp,
 * the set-up of every round. Taking, dropping and planting travel as separate battle calls.
 * Clients place the bomb alike because the plants are sorted and the choice follows from the
 * room's code and the round.
 */
#include "game/battle/modes/bomb/bomb_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_kinds.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/bomb/bomb_script.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/network_object.h"
#include "game/core/aux_func.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_round_menu.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_panels.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/mini_map.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/progression/task_box.h"

namespace velk {

namespace {

constexpr const char* kBombTemplate = "battle/bomb";
constexpr float kGuardTime = 5;         // seconds after a round's set-up in which no round end is taken
constexpr float kFoundMessage = 5;      // seconds
constexpr float kRoundEndMessage = 10;  // seconds
constexpr float kEyeHeight = 1.6f;
constexpr float kBotBalanceBlock = 5;  // seconds
// Stands for "already swapped": as long as a battle has fewer than 99 rounds, _round does not
// reach it and the teams are not swapped a second time.
constexpr int kSwapped = 99;
constexpr int kWinColour = 2, kLoseColour = 3;  // system-message colours
// From this round on RestartRound closes the room, and UpdateTick ends the battle if a team is
// empty.
constexpr int kCloseFromRound = 2;
constexpr float kPlantedMessage = 5;  // seconds
constexpr int kMarkerBomb = 0;        // the HUD's marker over the bomb
constexpr float kMarkerHidden = 4;    // units from the bomb within which its marker is not shown
// These are the values of a pawn's team and the indices into teamScore, playersInTeam and
// teamDeadPlayers.
constexpr int kAttackers = 0, kDefenders = 1;

engine::Color MessageColour(int index) {
    UIHUD* hud = Velk::BCS ? Velk::BCS->hud.get() : nullptr;
    // White is the fallback while there is no HUD or its palette is too short for the index.
    if (!hud || !hud->sm || !engine::IsIndexOf(hud->sm->colors, index)) return engine::kWhite;
    return hud->sm->colors[static_cast<std::size_t>(index)];
}

int IntOf(const engine::Table& table, std::string_view key, int fallback) {
    const engine::Value* value = table.FindText(key);
    return value && value->isNumber() ? value->AsInt() : fallback;
}

/// The bomb brains that this client runs, with their pawns' teams.
std::vector<engine::Ref<BombBotScript>> LocalBombBots() {
    std::vector<engine::Ref<BombBotScript>> bots;
    for (const engine::Ref<BombBotScript>& bot : engine::FindAll<BombBotScript>()) {
        // A brain without a pawn is left out, so the callers use pawn() without testing it.
        if (bot->pawn()) bots.push_back(bot);
    }
    return bots;
}

}  // namespace

void BombConfigObj::Describe(engine::Type<BombConfigObj>& type) {
    type.Base<GameTypeConfigObj>()
        .Field("weaponsPrices", &BombConfigObj::weaponsPrices)
        .Field("itemsPrices", &BombConfigObj::itemsPrices)
        .Field("startBalance", &BombConfigObj::startBalance)
        .Field("maxBalance", &BombConfigObj::maxBalance)
        .Field("killReward", &BombConfigObj::killReward)
        .Field("assistReward", &BombConfigObj::assistReward)
        .Field("winReward", &BombConfigObj::winReward)
        .Field("loseReward", &BombConfigObj::loseReward)
        .Field("bombDetectionDistance", &BombConfigObj::bombDetectionDistance)
        .Field("bombDetectionAngle", &BombConfigObj::bombDetectionAngle)
        .Field("timeToDifuse", &BombConfigObj::timeToDifuse)
        .Field("shoppingTime", &BombConfigObj::shoppingTime)
        .Field("roundsCount", &BombConfigObj::roundsCount)
        .Field("ExplosionRadius", &BombConfigObj::ExplosionRadius)
        .Field("MaxSoundSpeedDelay", &BombConfigObj::MaxSoundSpeedDelay)
        .Field("TickDelay", &BombConfigObj::TickDelay)
        .Field("StartTickSpeedUpTime", &BombConfigObj::StartTickSpeedUpTime);
}

void BombController::Describe(engine::Type<BombController>& type) {
    type.Base<TeamShooterController>()
        .Property("round", &BombController::round)
        .Property("lastRoundEnd", &BombController::lastRoundEnd)
        .Property("isPreparing", [](const BombController& self) { return self._isPreparingStage; })
        .Property("nextRoundToChangeTeam", &BombController::nextRoundToChangeTeam)
        .Property("bombFound", &BombController::bombFound)
        .Property("roundsCount", [](const BombController&) { return config ? config->roundsCount : 0; })
        .Property("redScore", [](const BombController&) { return Velk::BCS ? Velk::BCS->teamScore[0] : 0; })
        .Property("blueScore", [](const BombController&) { return Velk::BCS ? Velk::BCS->teamScore[1] : 0; })
        .Property("bomb", [](const BombController& self) { return self.bps; })
        .Property("bomber", [](const BombController& self) { return self.bomber; })
        .Property("bombPlantedCnt", [](const BombController& self) { return self._bombPlantedCnt; })
        .Property("bombSecondsLeft", &BombController::bombSecondsLeft)
        .Property("targetPlant", [](const BombController& self) {
            return self._targetPlant ? engine::Value(*self._targetPlant) : engine::Value();
        });
}

std::vector<BattleCall> BombController::BattleCalls() const {
    using A = CallArg;
    // The handlers look the mode up when a call arrives and hold no pointer to it; a call that
    // comes when this mode is not running is dropped.
    auto mode = [] { return controller(); };
    return {
        {"_BombTaken",
         CallOwner::Mode,
         {A::Int},
         [mode](const engine::Array& a, const KelvorMessageInfo& info) {
             // The take is the one call that passes on its sending time, because _BombTaken may
             // have to hold it over a change of round.
             if (BombController* self = mode()) self->_BombTaken(a[0].AsInt(), info.sender, info.timestamp());
         }},
        {"_BombDropped",
         CallOwner::Mode,
         {A::Int, A::Vector3},
         [mode](const engine::Array& a, const KelvorMessageInfo& info) {
             if (BombController* self = mode()) self->_BombDropped(a[0].AsInt(), a[1].AsVec3(), info.sender);
         }},
        {"_BombPlanted",
         CallOwner::Mode,
         {A::Int, A::Vector3},
         [mode](const engine::Array& a, const KelvorMessageInfo& info) {
             if (BombController* self = mode()) self->_BombPlanted(a[0].AsInt(), a[1].AsVec3(), info.sender);
         }},
    };
}

bool BombController::canPlant(engine::Vec3 pos) const {
    // Planting is refused in the warm-up and in the pause between rounds, whatever the position.
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game || _warmup) return false;
    for (const engine::Ref<engine::Object>& plant : _bombPlants) {
        if (plant && glm::distance(plant->position(), pos) < kPlantReach) return true;
    }
    return false;
}

bool BombController::canSyncTime() const {
    return OrdaneNetwork::isMasterClient() || (Velk::BCS && Velk::BCS->IsCoMaster(OrdaneNetwork::player()));
}

std::optional<engine::Vec3> BombController::targetPlant() const { return _targetPlant; }

float BombController::bombSecondsLeft() const {
    // Gives 0 for a bomb that is missing, not planted or already disarmed, so 0 alone does not
    // mean that it exploded.
    if (!bps || !bps->planted() || bps->disarmed()) return 0;
    return std::max(_bombExplodeTime - engine::Time::now(), 0.f);
}

// The bomb's calls. Outside a room there is nobody to agree with, and the change applies at once.

namespace {

void SendBombCall(std::string_view name, const engine::Array& args, const std::function<void()>& here) {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !battle->NO || !OrdaneNetwork::room()) return here();
    battle->NO->ViaServerRPC(name, EventCaching::DoNotCache, args);
}

}  // namespace

void BombController::SendBombTaken(int playerId) {
    // Both ways end in _BombTaken: through the handler in BattleCalls, or directly, and then
    // without a sender or a sending time.
    SendBombCall("_BombTaken", {playerId}, [this, playerId] { _BombTaken(playerId); });
}

void BombController::SendBombDropped(int playerId, engine::Vec3 position) {
    SendBombCall("_BombDropped", {playerId, engine::Value(position)},
                 [this, playerId, position] { _BombDropped(playerId, position); });
}

void BombController::SendBombPlanted(int playerId, engine::Vec3 position) {
    SendBombCall("_BombPlanted", {playerId, engine::Value(position)},
                 [this, playerId, position] { _BombPlanted(playerId, position); });
}

void BombController::_BombTaken(int playerId, const std::shared_ptr<KelvorPlayer>& sender,
                                std::optional<double> sentAt) {
    if (!bps || !NetworkObject::SpeaksFor(sender, playerId)) return;
    // The client that began the next round a moment before this one took its bomb while this one's still lay hidden
    // from the last round: the take waits for this client's bomb of the round. Applied to the old bomb, or dropped,
    // it left each client with a carrier of its own. A take sent before this client ended the round was of the old
    // bomb, which is gone.
    if (_isRestarting) {
        // With the round ended here at 100, a take sent at 104.9 is kept and one sent at 99.8 is
        // not. A later take replaces an earlier one, and RestartRound applies what is left.
        if (sentAt && BattleControllerScript::SafeServerTimeDiff(*sentAt, _roundEndedAt) > 0)
            _takenEarly = EarlyTake{playerId, sender};
        return;
    }
    // The bomb may refuse the take, and then the carrier stays as he was.
    if (!bps->ApplyTaken(playerId)) return;
    bomber = engine::Ref<PlayerScript>(bps->carrier());
}

void BombController::_BombDropped(int playerId, engine::Vec3 position, const std::shared_ptr<KelvorPlayer>& sender) {
    if (!bps || !NetworkObject::SpeaksFor(sender, playerId) || !bps->ApplyDropped(playerId, position)) return;
    bomber = {};
}

void BombController::_BombPlanted(int playerId, engine::Vec3 position, const std::shared_ptr<KelvorPlayer>& sender) {
    if (!bps || !NetworkObject::SpeaksFor(sender, playerId) || !bps->ApplyPlanted(playerId, position)) return;
    bomber = {};
    ++_bombPlantedCnt;
    // The countdown runs on this client's own clock from the moment the call arrives here.
    _bombExplodeTime = engine::Time::now() + static_cast<float>(bombCountdownTime);
    // Everybody hears of a plant: both teams know where the bomb is.
    _bombFoundTeamFlag = 3;
    // Each client informs the bots it runs itself, and the dead ones are passed over.
    for (const engine::Ref<BombBotScript>& bot : LocalBombBots()) {
        if (!bot->pawn()->dead) bot->BombDetected(*bps);
    }
    if (UIHUD* shown = Hud(); shown && shown->sm && Velk::BCS && Velk::BCS->ps)
        shown->sm->ShowMessage(Localize::T("bombPlanted"), MessageColour(kLoseColour), kPlantedMessage);
}

BombController* BombController::controller() {
    // The cast gives null when the battle runs another mode, so the result has to be tested.
    return Velk::BCS ? dynamic_cast<BombController*>(Velk::BCS->controller()) : nullptr;
}

bool BombController::canDisarm(const BombScript* bomb) { return bomb != nullptr; }

int BombController::BOMB_ID() { return Velk::GPS ? Velk::GPS->defaultBomb : GameParamsScript::kDefaultBomb; }

bool BombController::DropStuff(PlayerScript& pawn) {
    const FastInventar& held = pawn.fastInventar()[kBombSlot];
    // Does no more than make sure that a bomb object exists for an attacker who has it in his
    // slot; MakeBomb returns at once if there is one.
    if (pawn.team == kAttackers && held.type == InventarType::Weapons && held.num == BOMB_ID()) MakeBomb();
    return false;
}

int BombController::LocalTeam() const { return Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps->team : 0; }

// Each team has its own bit, the team number plus one: team 0 reads bit 1, team 1 reads bit 2, and
// a flag of 3 means that both know.
bool BombController::bombFound() const { return (_bombFoundTeamFlag & (LocalTeam() + 1)) != 0; }

float BombController::ShoppingTime() const { return config ? config->shoppingTime : 20.f; }

bool BombController::IsLastRound(int round, int score, int roundsCount) {
    // A team also wins early, once the rest cannot catch up: with 10 rounds a score of 6 is over
    // half and ends the battle, while 5 does not.
    return round >= roundsCount || score > roundsCount / 2;
}

bool BombController::IsLastRound() const {
    if (!config || !Velk::BCS) return false;
    // Takes the higher of the two scores, so the answer is the same before and after the teams
    // swap sides.
    return IsLastRound(_round, std::max(Velk::BCS->teamScore[0], Velk::BCS->teamScore[1]), config->roundsCount);
}

int BombController::distSort(engine::Vec3 a, engine::Vec3 b) {
    // Compares x, then y, then z, and takes differences under 0.01 as equal. (3, 0, 8) against
    // (3.005, 0, 2) ties on x and y, and z gives 600.
    constexpr float kEqual = 0.01f;
    for (int axis = 0; axis < 3; ++axis) {
        float delta = a[axis] - b[axis];
        if (std::abs(delta) >= kEqual) return static_cast<int>(delta * 100);
    }
    return 0;
}

std::size_t BombController::PlantIndexOfRound(std::uint32_t code, int round, std::size_t count) {
    // Guards the division and the remainder below; a caller still has to check for an empty list
    // before using the index.
    if (count == 0) return 0;
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    int n = static_cast<int>(count);
    int r = std::max(round, 0);
    // Each run of n rounds gets a shuffle of its own and walks through it, so every plant comes up
    // once before the next run. With 2 plants, round 5 uses the shuffle of code + 2 and its entry
    // 1. The same code and round give every client the same plant.
    RandomExtensions::ShuffleCode(std::span<std::size_t>(order), code + static_cast<std::uint32_t>(r / n));
    return order[static_cast<std::size_t>(r % n)];
}

// Waking and the warm-up.

void BombController::InternalAwake() {
    // The base goes first, so that the settings below replace what it may have set.
    TeamShooterController::InternalAwake();
    // Loaded before anything else here, since most of the mode's methods read config without
    // testing it.
    config = modes::GameConfig<BombConfigObj>();
    // The swap comes at half of the rounds, counted once.
    _nextRoundToChangeTeam = config->roundsCount / 2;
    if (Velk::BCS) {
        // The warm-up is played with a full purse; EndWarmUp brings it down to startBalance.
        Velk::BCS->SetShopMoney(config->maxBalance);
        // The lowest score at which IsLastRound is true: 10 rounds give 6, and 9 give 5.
        Velk::BCS->_gameMaxScore = config->roundsCount / 2 + 1;
    }
    // Holds for the warm-up; PostWarmUp turns respawning off for the rounds.
    autoRespawn = true;
    shouldClearInventorySlot = true;
    WeaponDropLimit = 5;
    canSpendInventarItems = false;
    canUseKillstreak = false;
    _canCustomizeSetsAndLoadouts = false;
    // Adds one flag and leaves the policy's other bits as they are.
    restorePolicy = static_cast<RestoreInventoryPolicy>(static_cast<std::uint32_t>(restorePolicy) |
                                                        static_cast<std::uint32_t>(RestoreInventoryPolicy::skipItems));
    // A client that joins a battle under way takes over its round; without the property _round
    // keeps its value.
    if (Room* room = OrdaneNetwork::room()) _round = IntOf(room->CustomProperties(), "@rnd", _round);
}

void BombController::EndWarmUp() {
    // If the room already has a round, the client joins in at that one. Otherwise the master's
    // first write names null as the expected value, so that it does not overwrite a round set in
    // the meantime.
    Room* room = OrdaneNetwork::room();
    if (room && room->CustomProperties().FindText("@rnd")) {
        _round = IntOf(room->CustomProperties(), "@rnd", 0);
    } else {
        // The master alone writes the mode's state; the others count from 0 as he does.
        if (room && OrdaneNetwork::isMasterClient())
            room->SetCustomProperties(engine::Table{{"@rnd", 0}}, engine::Table{{"@rnd", engine::Value()}});
        _round = 0;
    }
    if (Velk::BCS) Velk::BCS->SetShopMoney(config->startBalance);
    IsWeaponsAutodestroyEnabled = false;
    SetBotsMoney(config->startBalance);
    // Emptied so that RespawnBomb searches the scene again for the first round.
    _bombPlants.clear();
    // Called last, so the base finds the round, the money and the bots already set for the battle.
    TeamShooterController::EndWarmUp();
}

// Rounds.

void BombController::PostWarmUp() {
    // Names TeamControllerBase directly, so a PostWarmUp of TeamShooterController's own would not
    // run. RestartRound comes through here too, so everything below is done for each round and not
    // just after the warm-up.
    TeamControllerBase::PostWarmUp();
    canRespawn = false;
    autoRespawn = false;
    if (auto* shop = dynamic_cast<BombBattleShop*>(BattleShopMenu::current().get())) shop->ResetBuyingLock();
    ClearAllTemporaryItems();
    // Must come before RespawnBomb, which can only place a bomb that exists. The same object
    // serves round after round.
    MakeBomb();
    // Comes from the room, so that the clients pick the same plant without exchanging a message.
    std::uint32_t code = modes::RoomCode();
    RespawnBomb(code);
    // The round is added to the code, so the players' placing gets another number each round; the
    // bomb gets the bare code, as PlantIndexOfRound adds the round itself.
    RestartPlayers(code + static_cast<std::uint32_t>(std::max(_round, 0)), true);
    // No defender is nearest yet; ScanPlayersView lowers this as bots of team 1 come closer.
    _dist = std::numeric_limits<float>::max();
    // Team 0 knows where the bomb lies.
    _bombFoundTeamFlag = 1;
    float freeze = PlayerConfig::playerConfig() ? PlayerConfig::playerConfig()->freezeTime : 10.f;
    ShowListMessage("bomb_start", engine::kWhite, freeze);
    // Queued, so it follows the message above instead of replacing it.
    ShowListMessage("bomb_prepare", engine::kWhite, freeze, true);
    if (UIHUD* shown = Hud(); shown && shown->miniMapScript()) shown->miniMapScript()->customPoints.clear();
    restorePolicy = static_cast<RestoreInventoryPolicy>(static_cast<std::uint32_t>(restorePolicy) |
                                                        static_cast<std::uint32_t>(RestoreInventoryPolicy::skipRenew));
    // UpdateTick and EndRoundV2 both wait for this moment before they take a round's end.
    _endroundTimeout = engine::Time::now() + kGuardTime;
    _isPreparingStage = true;
    // On the network clock, because ValidateDamage and CheckActionCurrentRound compare it with
    // times sent by other clients.
    _roundStartTime = OrdaneNetwork::time();
}

void BombController::MakeBomb() {
    if (bps) return;
    engine::Ref<engine::Object> made = engine::Instantiate(engine::LoadTemplate(kBombTemplate));
    if (!made) {
        engine::LogError("The bomb's template {} is missing", kBombTemplate);
        return;
    }
    bps = made->Get<BombScript>();
    // A template that comes without the script gets one here, so bps is set once the object
    // exists.
    if (!bps) bps = made->Add<BombScript>();
    made->SetLayerInTree(GameLayer::Item);
}

void BombController::RespawnBomb(std::uint32_t code) {
    if (_bombPlants.empty()) {
        // Sorted by position because the search need not return the plants in the same order on
        // each client, while the round's index has to mean the same plant everywhere.
        _bombPlants = engine::FindTagged(GameTag::BombPlant);
        modes::StableSort(_bombPlants,
                          [](const auto& a, const auto& b) { return distSort(a->position(), b->position()) < 0; });
    }
    if (!bps) return;
    if (_bombPlants.empty()) {
        // Without plants the bomb is neither moved nor shown, and _targetPlant keeps its value.
        engine::LogWarning("Bomb plants is null");
        return;
    }
    const engine::Ref<engine::Object>& plant = _bombPlants[PlantIndexOfRound(code, _round, _bombPlants.size())];
    _targetPlant = plant->position();
    // The bomb lies where the first of team 0 stands at the round's start, so that he takes it up at once.
    const std::vector<engine::Ref<engine::Object>>& spawns = TeamSpawns(kAttackers);
    // With no spawn places for team 0 the bomb lies at the plant itself.
    engine::Vec3 start = spawns.empty() ? plant->position() : PlaceOf(*spawns.front()).position;
    // The bomb was hidden by _BetweenRounds, so it is moved first and shown in its new place, and
    // its state is then reset by Respawn.
    bps->object()->SetPosition(start);
    bps->object()->SetActive(true);
    bps->Respawn();
    bomber = {};
    _bombExplodeTime = 0;
}

void BombController::UpdateTick() {
    TeamShooterController::UpdateTick();
    // Read from the bomb on every tick, ahead of the checks below, so the carrier is also right
    // outside a running round.
    bomber = engine::Ref<PlayerScript>(bps ? bps->carrier() : nullptr);
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess != GameProcess::game || _warmup) return;
    if (engine::Time::now() < _endroundTimeout) return;
    double left = battle->gameEndTime - modes::SinceStartUp();
    float freeze = PlayerConfig::playerConfig() ? PlayerConfig::playerConfig()->freezeTime : 10.f;
    // The preparation is over when the freeze time is used up: in a round of 180 seconds with a
    // freeze of 10, at 170 seconds left. The guard time above has to pass first as well.
    if (_isPreparingStage && left - (battle->_gameMaxTime - static_cast<int>(freeze)) <= 0) OnPreparingEnd();
    ScanPlayersView();
    bool emptyTeam = battle->playersInTeam[0] < 1 || battle->playersInTeam[1] < 1;
    if (IsLastRound() || (_round >= kCloseFromRound && emptyTeam)) {
        EndGame(false, EndGameType::exit);
        return;
    }
    // The test for at least one death keeps an empty defending team, with 0 dead of 0, from
    // counting as wiped out.
    if (battle->teamDeadPlayers[1] >= 1 && battle->teamDeadPlayers[1] >= battle->playersInTeam[1]) {
        EndRoundV3(static_cast<int>(EndBombType::killAll), kAttackers);
        return;
    }
    // A disarmed bomb is left out, since its round has already been decided by BombDisarm.
    if (bps && bps->planted() && !bps->disarmed() && engine::Time::now() >= _bombExplodeTime)
        EndRoundV3(static_cast<int>(EndBombType::exploded), kAttackers);
}

void BombController::OnPreparingEnd() {
    _isPreparingStage = false;
    if (Velk::ASS4) PlayClip(Velk::ASS4->gunleaderswich);
    if (Velk::BCS && Velk::BCS->gameProcess == GameProcess::restart) Velk::BCS->gameProcess = GameProcess::game;
}

void BombController::ScanPlayersView() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !bps || bps->disarmed() || battle->playersInfo.empty()) return;
    // One player is examined per frame, which spreads the ray casts out: with 8 rows, frame 21
    // takes row 5, and each row comes up every 8 frames.
    std::size_t at = static_cast<std::size_t>(engine::Time::frame()) % battle->playersInfo.size();
    PlayerScript* ps = battle->playersInfo[at]->ps.get();
    // Only teams 0 and 1 have a bit in _bombFoundTeamFlag, so players with another team number are
    // left out.
    if (!ps || ps->dead || ps->team < 0 || ps->team > 1) return;
    engine::Vec3 bomb = bps->object()->position();
    engine::Vec3 from = ps->object()->position();
    float distance = glm::distance(from, bomb);
    int bit = ps->team + 1;
    if ((_bombFoundTeamFlag & bit) == 0) {
        // The cheap distance test comes first, then the angle, and the ray is cast only for a
        // player who passes both.
        if (distance > config->bombDetectionDistance) return;
        engine::Vec3 toBomb = bomb - from;
        // Bots notice the bomb in any direction; a human has to face it. The length test avoids
        // normalising a zero vector when he stands exactly on it.
        if (!ps->bot && glm::length(toBomb) > 0) {
            float cosine = glm::dot(glm::normalize(ps->object()->forward()), glm::normalize(toBomb));
            // The clamp keeps rounding from pushing the cosine out of acos's range. The angle is
            // measured from straight ahead, so a limit of 45 allows a cone of 90 degrees.
            if (glm::degrees(std::acos(std::clamp(cosine, -1.f, 1.f))) > config->bombDetectionAngle) return;
        }
        // The ray starts at eye height and not at the feet, so low cover counts as it would for
        // the player's view.
        engine::Vec3 eye = from + engine::kUp * kEyeHeight;
        engine::Vec3 ray = bomb - eye;
        if (glm::length(ray) <= 0) return;
        std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(
            {eye, glm::normalize(ray)}, config->bombDetectionDistance, GameLayerMask::itemsAndSoid);
        // The first thing hit must be the bomb, so a wall in between hides it. The roots are
        // compared because the collider may sit on a child object.
        if (!hit || !hit->collider || hit->collider->object()->root() != bps->object()->root()) return;
        _bombFoundTeamFlag |= bit;
        // Happens once per team and round, as the bit just set sends later scans to the other
        // branch.
        MessageDetectedForTeam(ps->team);
    } else if (ps->bot && ps->team == 1 && distance <= _dist) {
        // Reached once team 1 knows of the bomb: its nearest bot so far becomes the one who may
        // disarm it. _dist only shrinks until the next PostWarmUp, so a bot farther away does not
        // replace him.
        bps->SetPossibleSapper(ps);
        _dist = distance;
    }
}

void BombController::MessageDetectedForTeam(int team) {
    if (!Velk::BCS || !bps) return;
    for (const engine::Ref<BombBotScript>& bot : LocalBombBots()) {
        if (bot->pawn()->team == team && !bot->pawn()->dead) bot->BombDetected(*bps);
    }
    // The local player reads the message only if his own team made the find.
    if (Velk::BCS->ps && Velk::BCS->ps->team == team) ShowListMessage("bomb_founded", engine::kWhite, kFoundMessage);
}

void BombController::ShowListMessage(const char* list, engine::Color color, float seconds, bool queued) {
    UIHUD* shown = Hud();
    if (!shown || !shown->sm || !Velk::BCS || !Velk::BCS->ps) return;
    const std::vector<std::string>& texts = Localize::TT(list);
    int team = LocalTeam();
    // The list holds one text per team, with the team number as its index; a team without a text
    // is shown nothing.
    if (!engine::IsIndexOf(texts, team)) return;
    const std::string& text = texts[static_cast<std::size_t>(team)];
    if (queued) {
        shown->sm->PushMessage(text, color, seconds);
    } else {
        shown->sm->ShowMessage(text, color, seconds);
    }
}

void BombController::UpdateHUD() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    int left = static_cast<int>(std::floor(battle->gameEndTime - modes::SinceStartUp()));
    float freeze = PlayerConfig::playerConfig() ? PlayerConfig::playerConfig()->freezeTime : 10.f;
    // The freeze seconds still to come: with a round of 180, a freeze of 10 and 175 seconds left,
    // 10 + 175 - 180 gives 5.
    int preparing = static_cast<int>(freeze) + left - battle->_gameMaxTime;
    // Once planted the bomb's countdown is the round's clock.
    if (bps && bps->planted() && !bps->disarmed()) {
        // Rounded up, so 0.4 seconds still reads 1, and 0 appears when the time is really over.
        SetHudTimer(static_cast<int>(std::ceil(bombSecondsLeft())));
    } else {
        // Once preparing falls below 1 the round's own time is shown, held at 0 when it has run
        // out.
        SetHudTimer(_isPreparingStage && preparing >= 1 ? preparing : std::max(left, 0));
    }
    if (bps) bps->UpdateHUD();
    if (!battle->ps) return;
    UIHUD* shown = Hud();
    MiniMap* map = shown ? shown->miniMapScript() : nullptr;
    // The points are rebuilt on each pass, so the bomb's old position has to go first.
    if (map) map->customPoints.clear();
    bool shows = bombFound() && bps && bps->object()->activeSelf() && !bps->disarmed();
    if (shows && map) map->customPoints.emplace_back(MINIMAP_BOMB, bps->object()->position(), engine::kWhite);
    // The marker floats over the bomb for those who know where it is, to find it by: not over the own back, nor
    // once the bomb itself is near.
    bool near = glm::distance(battle->ps->object()->position(), bps->object()->position()) < kMarkerHidden;
    if (shows && bps->carrier() != battle->ps.get() && !near) {
        DisplayPoint(bps->object()->position() + engine::kUp, kMarkerBomb);
    } else if (shown && shown->points) {
        shown->points->ClearPoints();
    }
}

void BombController::HudDisplay(bool dead) {
    TeamShooterController::HudDisplay(dead);
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    if (UIHUD* shown = Hud(); shown && shown->shopMoneyLabel) {
        shown->shopMoneyLabel->SetText(fmt::format("{0}$", battle->ShopMoney()));
        // The label sits on its panel, which only this mode shows.
        engine::Ref<engine::Object> panel = shown->shopMoneyLabel->object()->parent();
        if (panel && !panel->activeSelf()) panel->SetActive(true);
    }
    if (battle->gameProcess != GameProcess::game) return;
    // Shown for just one frame's time and renewed each frame, so it vanishes as soon as the player
    // lives again or the round ends.
    if (!battle->ps || battle->ps->dead)
        ShowSystemMessage(Localize::T("spectator_waitround"), engine::kWhite, engine::Time::delta());
}

// Round ends.

void BombController::EndRoundV2(int) {
    if (engine::Time::now() < _endroundTimeout) {
        engine::Log("Cannot explode bomb. endroundtimeout {} > time {}", _endroundTimeout, engine::Time::now());
        return;
    }
    // A planted bomb outlasts the round's clock: its countdown decides. Without a plant the defenders have held.
    if (bps && bps->planted()) return;
    // Only asks for the change of state; the score and the money follow when UpdateStateV2
    // receives it.
    EndRoundV3(static_cast<int>(EndBombType::timeOut), kDefenders);
    _bombFoundTeamFlag = 0;
}

void BombController::BombDisarm() {
    // A disarmed bomb gives the round to team 1, the defenders.
    EndRoundV3(static_cast<int>(EndBombType::disarmed), 1);
    _bombFoundTeamFlag = 0;
}

void BombController::EndRoundV3(int endType, int winnerTeam) {
    BattleControllerScript* battle = Velk::BCS.get();
    Room* room = OrdaneNetwork::room();
    // A second request made in the pause between rounds stops here, as gameProcess is then
    // restart.
    if (!battle || battle->gameProcess != GameProcess::game || _warmup || !room || !battle->NO) return;
    // Counted from the room's "@rnd" and not from _round, so clients that notice the same end ask
    // for the same number.
    int next = IntOf(room->CustomProperties(), "@rnd", 0) + 1;
    // The three keys go in one change, so a winner does not arrive without his round and the
    // reason for its end.
    battle->NO->TryChangeState(PropertyTable{{"@rnd", next}, {"@rndw", winnerTeam}, {"@endt", endType}});
}

void BombController::UpdateStateV2(const engine::Table& changed) {
    TeamShooterController::UpdateStateV2(changed);
    const engine::Value* rnd = changed.FindText("@rnd");
    if (rnd) {
        // A round number from a peer is taken only when it follows the rounds of a battle.
        if (!rnd->isNumber() || rnd->AsInt() < 0 || rnd->AsInt() > config->roundsCount) return;
        // The round is known already, so a repeated change neither pays nor scores twice.
        if (rnd->AsInt() == _round) return;
        _round = rnd->AsInt();
    }
    const engine::Value* won = changed.FindText("@rndw");
    // A change with a round but no winner, such as the first write in EndWarmUp, sets the number
    // and does nothing more.
    if (!won) return;
    // The winner is used as an index into teamScore below, so anything but 0 or 1 is refused.
    if (!won->isNumber() || (won->AsInt() != 0 && won->AsInt() != 1)) return;
    int winner = won->AsInt();
    const engine::Value* ended = changed.FindText("@endt");
    int endType = ended && ended->isNumber() ? ended->AsInt() : -1;
    // An end type outside the known range becomes -1: the round still scores and pays, but it has
    // no message and no round screen.
    if (endType < static_cast<int>(EndBombType::killAll) || endType > static_cast<int>(EndBombType::timeOut))
        endType = -1;
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    SetBotsMoney(config->winReward, config->loseReward, winner);
    bool localWon = battle->ps && battle->ps->team == winner;
    // A client without a pawn belongs to no team and receives neither money nor task progress.
    if (battle->ps) {
        battle->SetShopMoney(battle->ShopMoney() + (localWon ? config->winReward : config->loseReward));
        if (localWon && Velk::OH) {
            engine::Array task{engine::Value(static_cast<int>(data::SubTaskType::winRoundsInBombMode)),
                               engine::Value(1)};
            Velk::OH->object()->Send("AddValueOtherTask", engine::Value(std::move(task)));
        }
    }
    std::string text;
    if (endType >= 0) {
        _lastRoundEnd = endType;
        if (localWon) ++battle->bonusCounters.bombRoundWin;
        engine::Color colour = MessageColour(localWon ? kWinColour : kLoseColour);
        if (endType == static_cast<int>(EndBombType::exploded)) {
            const std::vector<std::string>& texts = Localize::TT("bomb_end_exploded");
            // These texts are chosen by the player's team, while the ones for a wiped-out team
            // below are chosen by whether he won.
            if (engine::IsIndexOf(texts, LocalTeam())) text = texts[static_cast<std::size_t>(LocalTeam())];
        } else if (endType == static_cast<int>(EndBombType::disarmed)) {
            const std::vector<std::string>& texts = Localize::TT("bomb_end_disarmed");
            if (engine::IsIndexOf(texts, LocalTeam())) text = texts[static_cast<std::size_t>(LocalTeam())];
        } else if (endType == static_cast<int>(EndBombType::timeOut)) {
            const std::vector<std::string>& texts = Localize::TT("bomb_end_timeout");
            if (engine::IsIndexOf(texts, LocalTeam())) text = texts[static_cast<std::size_t>(LocalTeam())];
        } else {
            const std::vector<std::string>& texts = Localize::TT("bomb_teamkilled");
            std::size_t index = localWon ? 0 : 1;
            if (index < texts.size()) text = texts[index];
        }
        if (!text.empty()) ShowSystemMessage(text, colour, kRoundEndMessage);
    }
    if (Velk::ASS4) PlayClip(Velk::ASS4->gunleaderswich);
    // The point counts only where the round is still in play; a client already between rounds does
    // not add it.
    if (battle->gameProcess == GameProcess::game) {
        ++battle->teamScore[static_cast<std::size_t>(winner)];
        // Asked after the point is added, since this very point may pass half of the rounds. In
        // that case the battle ends without a pause or a round screen.
        if (IsLastRound()) {
            if (bps) bps->object()->SetActive(false);
            EndGame(false, EndGameType::exit);
            return;
        }
    }
    if (IsLastRound()) return;
    if (endType >= 0) ShowRoundScreen(text);
    // An earlier pause is stopped first, so that two of them cannot each restart the round.
    _endRoundTask.Stop();
    _endRoundTask = StartRoutine(_BetweenRounds());
}

void BombController::ShowRoundScreen(const std::string& caption) {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !battle->ps) return;
    // The battle goes on: the record is the battle so far, as leaving now would report it.
    EndGameStats record = battle->CalcGameStats(EndGameType::exit);
    // The battle's general record passes through the mode's own CalcGameStats before it is shown.
    record = CalcGameStats(std::move(record));
    EndRoundMenu::ShowScore(record, battle->SecondsSinceLevelLoad(), caption);
}

engine::Routine BombController::_BetweenRounds() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess == GameProcess::end) co_return;
    _isRestarting = true;
    // _BombTaken compares a take's sending time with this moment, and the take held over from an
    // earlier pause is forgotten along with it.
    _roundEndedAt = OrdaneNetwork::time();
    _takenEarly.reset();
    battle->gameProcess = GameProcess::restart;
    // Hidden and not destroyed: RespawnBomb shows the same object again in the next round.
    if (bps) bps->object()->SetActive(false);
    bomber = {};
    Room* room = OrdaneNetwork::room();
    bool sync = OrdaneNetwork::isMasterClient() || battle->IsCoMaster(OrdaneNetwork::player());
    // Cleared so that in RestartRound a null means that nobody has written the next round's clock
    // yet.
    if (room && sync) room->SetCustomProperties(engine::Table{{"endRoundTime", engine::Value()}});
    // The round screen counts the same seconds down.
    co_await engine::Seconds(static_cast<float>(Velk::GPS ? Velk::GPS->SecondsToStartNewRound : 5));
    RestartRound();
}

void BombController::RestartRound() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    // Done before PostWarmUp, so that the players are placed for the round with their new teams.
    if (_round >= _nextRoundToChangeTeam) SwapTeams();
    Room* room = OrdaneNetwork::room();
    // Stands in for the properties when there is no room, so the look-ups below need no test of
    // their own.
    const engine::Table empty;
    const engine::Table& props = room ? room->CustomProperties() : empty;
    const engine::Value* start = props.FindText("!t");
    // In milliseconds: a _gameMaxTime of 180 gives 180000, which is divided by 1000 again for the
    // local clock.
    int length = IntOf(props, "!et", battle->_gameMaxTime * 1000);
    // If the key is there, another client has already written the new round's clock, and the local
    // guess is left out. Otherwise, at 300.7 and with 180 seconds, the round runs from 300 to 480.
    if (!props.FindText("endRoundTime")) {
        double now = std::trunc(modes::SinceStartUp());
        battle->gameEndTime = static_cast<int>(now) + length / 1000;
        battle->gameStartTime = static_cast<float>(now);
    }
    bool sync = OrdaneNetwork::isMasterClient() || battle->IsCoMaster(OrdaneNetwork::player());
    if (room && sync) {
        int stamp = OrdaneNetwork::ServerTimestamp();
        // Both the master and the co-master may get here. The write names a null "endRoundTime"
        // and the "!t" read above as expected, so the second one does not move the clock that the
        // first has set.
        engine::Table expected{{"endRoundTime", engine::Value()}};
        if (start) expected.Set(engine::Value("!t"), *start);
        room->SetCustomProperties(engine::Table{{"!t", stamp}, {"!et", length}, {"endRoundTime", stamp}}, expected);
    }
    if (room && _round >= kCloseFromRound && room->IsOpen()) room->SetIsOpen(false);
    PostWarmUp();
    // Set after PostWarmUp, so no round logic runs on a bomb or players still being placed.
    battle->gameProcess = GameProcess::game;
    _isRestarting = false;
    // _isRestarting must be false by now: _BombTaken, called here without a sending time, would
    // otherwise drop the take. The exchange empties the store, so it is applied once.
    if (std::optional<EarlyTake> early = std::exchange(_takenEarly, std::nullopt))
        _BombTaken(early->playerId, early->sender);
}

void BombController::SwapTeams() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    // The scores move with the players, so a team that led as team 0 still leads as team 1.
    std::swap(battle->teamScore[0], battle->teamScore[1]);
    // Keeps the bot balancing away for a few seconds, while the players change over one by one.
    battle->BlockBotBalanceByTime(kBotBalanceBlock, false);
    for (const std::shared_ptr<PlayerInfo>& row : battle->playersInfo) {
        if (row->ps) ValidatePlayerTeam(*row->ps);
    }
    // The second half starts afresh, with neither the stored weapons nor the money of the first.
    _cachedInventory.reset();
    battle->SetShopMoney(config->startBalance);
    SetBotsMoney(config->startBalance);
    // RestartRound and PlayerInstantiated both compare the round with this, so neither swaps again
    // on this client.
    _nextRoundToChangeTeam = kSwapped;
}

void BombController::ValidatePlayerTeam(PlayerScript& ps) {
    std::shared_ptr<KelvorPlayer> owner = ps.owner();
    if (!owner) return;
    const engine::Table& props = owner->CustomProperties();
    const engine::Value* startTeam = props.FindText("t0");
    // The starting team is looked for in "t0", then in "t", and last in the pawn itself.
    int start = IntOf(props, "t0", IntOf(props, "t", ps.team));
    // The other side of the start: 0 gives 1 and 1 gives 0. As it is reckoned from the starting
    // team, checking a player twice does not turn him back.
    int target = (start + 1) % 2;
    if (ps.team == target) {
        engine::Log("{}, Team is correct. startteam is {}, current {}", owner->NickName(),
                    startTeam ? std::to_string(start) : std::string("null"), ps.team);
        return;
    }
    // Stored before the team changes. Without "t0" a later check would start from the new team and
    // send him back. Only the client that owns the pawn writes it.
    if (ps.kelvorView() && ps.kelvorView()->isMine()) owner->SetCustomProperties(engine::Table{{"t0", start}});
    ps.SetTeam(target);
}

void BombController::SetBotsMoney(int value) {
    for (const engine::Ref<BombBotScript>& bot : LocalBombBots()) bot->SetShopMoney(value);
}

void BombController::SetBotsMoney(int winValue, int loseValue, int winnerTeam) {
    for (const engine::Ref<BombBotScript>& bot : LocalBombBots())
        bot->SetShopMoney(bot->pawn()->team == winnerTeam ? winValue : loseValue);
}

// Pawns, kills and damage.

void BombController::PlayerInstantiated(PlayerScript& pawn) {
    // Bots and other clients' pawns need only the base's handling; the rest concerns this client's
    // own player.
    if (pawn.bot || !(pawn.kelvorView() && pawn.kelvorView()->isMine())) {
        TeamShooterController::PlayerInstantiated(pawn);
        return;
    }
    BattleControllerScript* battle = Velk::BCS.get();
    _cachedInventory.reset();
    // A player who comes in during a round waits for the next one.
    if (battle && battle->gameProcess == GameProcess::game && !_warmup && _round >= 0) pawn.SpawnAfterReconnect();
    // Refreshed here because the round is compared with the swap round further down.
    if (Room* room = OrdaneNetwork::room()) _round = IntOf(room->CustomProperties(), "@rnd", _round);
    if (_isRestarting && battle) {
        battle->gameProcess = GameProcess::game;
        _isRestarting = false;
    }
    TeamShooterController::PlayerInstantiated(pawn);
    if (battle) battle->RebuildPlayersTable(true);
    // A client that came in after the others swapped has not set kSwapped, so its player changes
    // sides here.
    if (_round >= _nextRoundToChangeTeam) {
        engine::Log("instantiated after swap team round. Try change team. my current team {}", pawn.team);
        ValidatePlayerTeam(pawn);
    }
    _endroundTimeout = engine::Time::now() + kGuardTime;
}

void BombController::PlayerDeadByMe(PlayerScript&) {
    // Kills in the warm-up or between rounds earn nothing.
    if (Velk::BCS && Velk::BCS->gameProcess == GameProcess::game)
        Velk::BCS->SetShopMoney(Velk::BCS->ShopMoney() + config->killReward);
}

void BombController::KillAssistByMe(PlayerScript&) {
    if (Velk::BCS && Velk::BCS->gameProcess == GameProcess::game)
        Velk::BCS->SetShopMoney(Velk::BCS->ShopMoney() + config->assistReward);
}

std::vector<FastInventar> BombController::ResetInventory(std::vector<FastInventar> fi) {
    // Grown to the full number of slots first, since the fixed indices below would otherwise run
    // past a short list.
    if (fi.size() < PlayerScript::kQuickSlots) fi.resize(PlayerScript::kQuickSlots, FastInventar::NONE);
    fi[0] = FastInventar::NONE;
    fi[1] = FastInventar(InventarType::Weapons, 0);
    // Slot 2 keeps what it holds and falls back to the loadout when empty, while slot 0 and slots
    // 3 to 5 are cleared; later slots are left alone.
    if (static_cast<int>(fi[2].type) <= 0) fi[2] = LoadoutSetA(2);
    for (std::size_t i = 3; i <= 5; ++i) fi[i] = FastInventar::NONE;
    std::shared_ptr<IBattleShop> shop = BattleShopMenu::current();
    if (BattleShopMenu* screen = shop ? shop->screen() : nullptr) {
        // The shop screen keeps a set of its own, so it is overwritten with the same slots and
        // redrawn. It is only ever lengthened here, and entries beyond the copied ones stay.
        std::vector<FastInventar>& set = screen->TemporaryABCInventory[0];
        if (set.size() < fi.size()) set.resize(fi.size(), FastInventar::NONE);
        std::copy(fi.begin(), fi.end(), set.begin());
        shop->RedrawItems();
        screen->RedrawLoadout();
    }
    return fi;
}

std::vector<FastInventar> BombController::MakeInventory(std::vector<FastInventar> fi) {
    // From round 1 on a survivor gets the stored set back. A death, a swap of teams or a new pawn
    // empties the store, and the set is then built anew; in round 0 it is built each time.
    if (_round >= 1 && _cachedInventory) return *_cachedInventory;
    _cachedInventory = ResetInventory(std::move(fi));
    return *_cachedInventory;
}

void BombController::YouDied() {
    _cachedInventory.reset();
    // Flips the bit rather than clearing it: PostWarmUp has set skipRenew for the round, so a
    // death during it switches the flag off until the next set-up.
    restorePolicy = static_cast<RestoreInventoryPolicy>(static_cast<std::uint32_t>(restorePolicy) ^
                                                        static_cast<std::uint32_t>(RestoreInventoryPolicy::skipRenew));
}

bool BombController::CheckActionCurrentRound(double serverTime) const { return _roundStartTime < serverTime; }

bool BombController::ValidateDamage(Pawn*, int, int, engine::Vec3, engine::Vec3, double sendTime) {
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return false;
    // A hit sent before the round began is dropped even if it arrives later: with a start at 640,
    // one sent at 639.8 does not count. A start of 0 or less means that none is recorded, and the
    // time is not checked.
    return _roundStartTime <= 0 || sendTime > _roundStartTime;
}

void BombController::OnKelvorDisconnected() {
    TeamShooterController::OnKelvorDisconnected();
    // The battle controller ends a battle that cannot come back, between rounds as well as in one.
    _endRoundTask.Stop();
}

}  // namespace velk
