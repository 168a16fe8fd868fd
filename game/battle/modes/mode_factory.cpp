/*
 * Picks the component that runs a battle's rules and adds it to the object passed in. The game
 * type decides through one switch, and a mission branches a second time on data held by the
 * BattleControllerScript of that same object. Its mission fields therefore have to be filled in
 * before the controller of a mission is asked for. Nothing here looks for a controller added
 * earlier, so calling this once per battle is up to the caller.
 */
#include "game/battle/modes/mode_factory.h"

#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/clanwar/clan_war_controller.h"
#include "game/battle/modes/domination/dominating_controller.h"
#include "game/battle/modes/flags/capture_the_flag_controller.h"
#include "game/battle/modes/gun_game_controller.h"
#include "game/battle/modes/missions/missions.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/modes/shooter_controllers.h"
#include "game/battle/modes/small_modes.h"
#include "game/battle/modes/survival/survival.h"
#include "game/battle/modes/team_controllers.h"

namespace velk {

namespace {

constexpr int kTutorialMission = 1;

engine::Ref<GameTypeControllerBase> CreateMissionController(engine::Object& battle) {
    BattleControllerScript* controller = battle.Get<BattleControllerScript>().get();
    // The tutorial is mission 1, and its own steps lead it: its pawn enters at once, as in a practice battle.
    if (!controller || controller->_missionId == kTutorialMission) return battle.Add<PracticeController>();
    // The id was tested first, so mission 1 never gets here, whatever kind its record carries.
    switch (controller->missionType) {
        case data::MissionType::killNMonsters: return battle.Add<MissionKillNMonsters>();
        case data::MissionType::holdNSeconds: return battle.Add<MissionHoldNSecond>();
        case data::MissionType::killNMonstersInMSeconds: return battle.Add<MissionKillMonstersInTime>();
        case data::MissionType::reachTheExitInTime: return battle.Add<MissionExitInTime>();
        // Takes the exit mission without a clock and also each kind that has no case above, so an
        // unlisted kind has no time limit.
        default: return battle.Add<MissionReachTheExit>();
    }
}

}  // namespace

engine::Ref<GameTypeControllerBase> CreateModeController(engine::Object& battle, GameType type) {
    switch (type) {
        case GameType::teams: return battle.Add<TeamShooterController>();
        case GameType::snipers: return battle.Add<TeamSniperController>();
        case GameType::duel: return battle.Add<DuelController>();
        case GameType::gungame: return battle.Add<GunGameController>();
        case GameType::knives: return battle.Add<KnivesController>();
        case GameType::bunnyhop: return battle.Add<BunnyHopController>();
        case GameType::random: return battle.Add<RandomController>();
        case GameType::shootingRange: return battle.Add<ShootingRangeController>();
        case GameType::bomb: return battle.Add<BombController>();
        case GameType::clanwar: return battle.Add<GTClanWar>();
        case GameType::captureTheFlag: return battle.Add<CaptureTheFlagController>();
        case GameType::dominating: return battle.Add<DominatingController>();
        case GameType::battleroyale: return battle.Add<BattleroyaleController>();
        case GameType::survival: return battle.Add<Survival>();
        // The only type that needs more than its own value: the helper reads the mission's id and
        // kind from the battle object.
        case GameType::mission: return CreateMissionController(battle);
        case GameType::shooter:
        // A value without a case runs as a plain shooter, so the caller gets a controller for an
        // unlisted type too.
        default: return battle.Add<ShooterController>();
    }
}

}  // namespace velk
