/*
 * Puts the local player's pawn into the battle, runs the match clock and deals out new places
 * after the warm-up. In ShooterController, BeginGame starts a routine that creates the pawn one
 * frame later; that sets gameProcess to game, which LegacyUpdate waits for before it does
 * anything. PostWarmUp then moves the existing pawns instead of creating new ones. The other
 * controllers mostly set flags and change how the player enters or wins.
 */
#include "game/battle/modes/shooter_controllers.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/core/aux_func.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr int kBunnyHopMovement = 0;
const FastInventar kNoItem(InventarType::None, -1);

// Callers must check Velk::BCS first, as it is dereferenced at once. Without a place the pawn
// starts at a default RespawnPlace.
void CreateLocalPawn(std::optional<RespawnPlace> place) {
    BattleControllerScript& battle = *Velk::BCS.get();
    if (battle.battleCamera) battle.battleCamera->SetActive(false);
    RespawnPlace at = place.value_or(RespawnPlace{});
    battle.ps = battle.CreatePlayer(at.position, engine::Euler(0, at.yaw, 0));
    battle.gameProcess = GameProcess::game;
}

}  // namespace

// Deathmatch.

void ShooterController::Describe(engine::Type<ShooterController>& type) { type.Base<RoundGameType>(); }

void ShooterController::InternalAwake() {
    RoundGameType::InternalAwake();
    canUseSpecItems = false;
    canShowShop = true;
    canUseKillstreak = true;
    autoRespawn = true;
}

void ShooterController::BeginGame() {
    RoundGameType::BeginGame();
    ShowHudTimer(true);
    _beginning = StartRoutine(_CBeginGame());
}

engine::Routine ShooterController::_CBeginGame() {
    // The battle may be gone after this wait, which is why EnterGame checks Velk::BCS again.
    co_await engine::NextFrame();
    EnterGame();
}

void ShooterController::EnterGame() {
    if (Velk::BCS) CreateLocalPawn(respawnPlace());
}

void ShooterController::UpdateHUD() { SetHudTimer(RoundSecondsLeft()); }

void ShooterController::LegacyUpdate() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess != GameProcess::game) return;
    UpdateHUD();
    // Until the local pawn exists only the timer is refreshed: this client neither ends the match
    // nor ticks the transports.
    if (!battle->ps) return;
    // With an end time of 600 the match still runs at exactly 600 and ends on the first update
    // after it. Gun game is left out, so running out of time does not end it here.
    if (battle->gameEndTime < modes::SinceStartUp() && battle->gameType != GameType::gungame) {
        EndGame(false, EndGameType::exit);
    }
    if (OrdaneNetwork::isMasterClient()) TransportRespawnTick();
}

void ShooterController::PostWarmUp() {
    RoundGameType::PostWarmUp();
    // The warm-up's shop sells what the players set down, so it stays for the battle proper.
    ClearAllTemporaryItems(false);
    RestartPlayers(modes::RoomCode());
}

void ShooterController::RestartPlayers(std::uint32_t code) {
    if (!Velk::BCS) return;
    std::vector<std::shared_ptr<PlayerInfo>> order = Velk::BCS->playersInfo;
    // Sorting a copy by id gives every client the same starting order, whatever order its own list
    // had. Without it the same code would shuffle different lists into different results. The
    // battle's own list keeps its order.
    modes::StableSort(order, [](const auto& a, const auto& b) { return PISortId(*a, *b) < 0; });
    RandomExtensions::ShuffleCode(std::span<std::shared_ptr<PlayerInfo>>(order), code);
    // The safe place, the one farthest from every living pawn, is the same for every pawn placed here, so the places
    // are dealt out in the shared order over the places as the map made them; each client moves only its own pawn.
    std::vector<engine::Ref<engine::Object>> places = engine::FindTagged("Respawn");
    if (places.empty()) return;
    std::size_t placed = 0;
    for (const std::shared_ptr<PlayerInfo>& row : order) {
        if (!row->ps) continue;
        // Rows without a pawn use up no place. When pawns outnumber places the count wraps: with 3
        // places the fourth pawn gets 3 % 3 = 0, the first place again. The empty check above
        // keeps the divisor from being zero.
        RespawnPlace at = PlaceOf(*places[placed++ % places.size()]);
        row->ps->Restart(at.position, at.yaw, false);
    }
}

// Bunny hop.

void BunnyHopController::Describe(engine::Type<BunnyHopController>& type) {
    type.Base<ShooterController>().Message("TriggerExitReached", &BunnyHopController::TriggerExitReached);
}

void BunnyHopController::InternalAwake() {
    ShooterController::InternalAwake();
    showNames = true;
    canUseSpecItems = false;
}

std::vector<FastInventar> BunnyHopController::MakeInventory(std::vector<FastInventar> fi) {
    return modes::KeepOnlyMeleeSlot(std::move(fi), kNoItem);
}

void BunnyHopController::PlayerSpawned(PlayerScript& pawn) {
    ShooterController::PlayerSpawned(pawn);
    // Set after the base has handled the spawn, so that this movement has the last word.
    pawn.setPhy(kBunnyHopMovement);
}

// Reached through the message registered in Describe. It ends the battle as a win at once,
// whatever the clock says.
void BunnyHopController::TriggerExitReached() {
    if (Velk::BCS) Velk::BCS->EndGame(EndGameType::win);
}

// Shooting range.

void ShootingRangeController::Describe(engine::Type<ShootingRangeController>& type) {
    type.Base<GameTypeControllerBase>();
}

void ShootingRangeController::InternalAwake() {
    GameTypeControllerBase::InternalAwake();
    canSpendInventarItems = false;
    autoRespawn = true;
}

void ShootingRangeController::BeginGame() {
    GameTypeControllerBase::BeginGame();
    ShowHudTimer(false);
    // The pawn is created within this call, with no frame's wait. This class does not derive from
    // ShooterController, so that class's time limit does not apply.
    if (Velk::BCS) CreateLocalPawn(respawnPlace());
}

void PracticeController::Describe(engine::Type<PracticeController>& type) { type.Base<GameTypeControllerBase>(); }

void PracticeController::PostWarmUp() {
    GameTypeControllerBase::PostWarmUp();
    // Entry is left to the battle's own EnterGame once the warm-up is over, rather than to
    // CreateLocalPawn.
    if (Velk::BCS) Velk::BCS->EnterGame();
}

void HordeController::Describe(engine::Type<HordeController>& type) { type.Base<GameTypeControllerBase>(); }

}  // namespace velk
