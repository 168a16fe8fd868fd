/*
 * Runs the clock, the players' entry and the team score of a flag battle, while the flags keep
 * their own state. BeginGame collects the spawn places and opens the team menu, and EnterGame then
 * creates the pawn and starts the game process. From there LegacyUpdate refreshes the timer, ends
 * the battle when the clock is over and lets the master tick the transport respawns. FlagCaptured
 * raises this client's own copy of the score, so every client has to receive the call and judge it
 * alike.
 */
#include "game/battle/modes/flags/capture_the_flag_controller.h"

#include <array>

#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/flags/flag_script.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/modes/round_game_type.h"
#include "game/core/aux_func.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/menus/team_start_menu.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

namespace {

constexpr std::array<engine::Color, 4> kTeamColors{engine::Color{1, 0.32f, 0.32f, 1}, engine::Color{0.24f, 0.61f, 1, 1},
                                                   engine::Color{0.3f, 0.85f, 0.48f, 1},
                                                   engine::Color{1, 0.72f, 0.11f, 1}};

}  // namespace

void CaptureTheFlagController::Describe(engine::Type<CaptureTheFlagController>& type) {
    type.Base<TeamControllerBase>()
        .Property("redScore", [](const CaptureTheFlagController&) { return Velk::BCS ? Velk::BCS->teamScore[0] : 0; })
        .Property("blueScore", [](const CaptureTheFlagController&) { return Velk::BCS ? Velk::BCS->teamScore[1] : 0; })
        .Message("FlagCaptured", &CaptureTheFlagController::FlagCaptured);
}

void CaptureTheFlagController::Start() { ShowHudTimer(true); }

void CaptureTheFlagController::BeginGame() {
    TeamControllerBase::BeginGame();
    // These lists must be filled before EnterGame runs, because its random choice gives a team
    // with an empty list no weight.
    respawnsRed = engine::FindTagged(GameTag::RespawnRed);
    respawnsBlue = engine::FindTagged(GameTag::RespawnBlue);
    respawnsGreen = engine::FindTagged(GameTag::RespawnGreen);
    respawnsYellow = engine::FindTagged(GameTag::RespawnYellow);
    ShowHudTimer(true);
    // Nothing else lets the player in: the team menu calls EnterGame.
    Lox2UI::FindAndOpenMenu<TeamStartMenu>("start_teams");
}

void CaptureTheFlagController::EnterGame(int team) {
    TeamControllerBase::EnterGame(team);
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    if (team == -1) {
        // The place in this array is the team number: red 0, blue 1, green 2, yellow 3.
        std::array<const std::vector<engine::Ref<engine::Object>>*, 4> lists{&respawnsRed, &respawnsBlue,
                                                                             &respawnsGreen, &respawnsYellow};
        std::array<int, 4> weights{};
        // The added one keeps a team without points in the draw: with scores of 0 and 2 the
        // weights are 1 and 3, and a team without spawn places weighs 0.
        for (std::size_t i = 0; i < lists.size(); ++i) weights[i] = lists[i]->empty() ? 0 : battle->teamScore[i] + 1;
        team = AuxFunc::RandomSelectWithChance(weights);
    }
    if (battle->battleCamera) battle->battleCamera->SetActive(false);
    std::optional<RespawnPlace> place = findSpawnPos(team);
    // Without a free place the pawn is created at the default position and yaw of RespawnPlace.
    RespawnPlace at = place.value_or(RespawnPlace{});
    battle->ps = battle->CreatePlayer(at.position, engine::Euler(0, at.yaw, 0));
    // The spectator has no pawn to put in a team.
    if (!battle->ps) return;
    battle->ps->SetTeam(team);
    battle->ps->ShowMyTeam();
    battle->gameProcess = GameProcess::game;
    // The clock can run out while the player is still in the team menu. The pawn is created all
    // the same, then paused and taken out of any vehicle, and the process goes straight to its
    // end.
    if (battle->gameEndTime < modes::SinceStartUp()) {
        if (battle->battleCamera) battle->battleCamera->SetActive(true);
        battle->gameProcess = GameProcess::end;
        battle->SetViewer(nullptr);
        battle->ps->SetPaused(true);
        battle->ps->LeaveVehicle();
    }
}

void CaptureTheFlagController::FlagCaptured(int playerId, int team, int loseIndex) {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !engine::IsIndexOf(battle->teamScore, team)) return;
    std::vector<engine::Ref<engine::Object>> flags = engine::FindTagged("Flag");
    // The index counts in this client's own search result, so the sender and the receivers must
    // list the flags in the same order.
    if (!engine::IsIndexOf(flags, loseIndex)) return;
    engine::Ref<FlagScript> lost = flags[static_cast<std::size_t>(loseIndex)]->Get<FlagScript>();
    // A capture counts once, and only after the carried flag went home by this player's score.
    if (!lost || lost->team == team || !lost->TakeCapture(playerId)) return;
    ++battle->teamScore[static_cast<std::size_t>(team)];
    const std::vector<std::string>& names = Localize::TT("teamName");
    // A team without a localized name still gets its message, with the name left empty.
    std::string name = engine::IsIndexOf(names, team) ? names[static_cast<std::size_t>(team)] : std::string();
    if (Velk::GPS)
        Velk::GPS->printMessage(name + " " + Localize::T("flag_has_been_captured"),
                                kTeamColors[static_cast<std::size_t>(team)]);
}

void CaptureTheFlagController::UpdateHUD() { SetHudTimer(RoundSecondsLeft()); }

void CaptureTheFlagController::LegacyUpdate() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess != GameProcess::game) return;
    UpdateHUD();
    if (battle->gameEndTime < modes::SinceStartUp()) {
        // A client without a pawn, one still choosing a team for example, does not end the battle
        // from here; EnterGame handles the finished clock if he joins.
        if (!battle->ps) return;
        EndGame(false, EndGameType::exit);
        return;
    }
    if (!OrdaneNetwork::isMasterClient()) return;
    float now = engine::Time::now();
    // The master's check runs at most once in 2 seconds, the timer having been refreshed above on
    // each update.
    if (now - lastCheckTransportTime < lastCheckTransportDeltaTime) return;
    lastCheckTransportTime = now;
    TransportRespawnTick();
}

}  // namespace velk
