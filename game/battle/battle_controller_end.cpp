// The end of the battle, once: the mode finalized, the result broadcast to the task counters, kept for the result
// screens and reported to the backend, then the result screen or the disconnect dialog; and the way back to the menu.
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/platform/velk_analytics.h"
#include "game/player/input/desktop_controls.h"
#include "game/player/player_script.h"
#include "game/ui/framework/menu_roots.h"
#include "game/weapons/stat_track.h"

namespace velk {

namespace {

// Once the stored count reaches 3, ReportEnd stops writing it, so the value tells the first
// battles apart and does not grow for ever.
constexpr int kGamesPlayedCap = 3;
constexpr float kNoEndScreenWait = 3;  // seconds the battle camera shows the end when there is no result screen
constexpr std::string_view kEndScreen = "EndScreen";
constexpr std::string_view kDisconnectDialog = "dialog_disconnect";
constexpr std::string_view kReviveDialog = "popup_revive";
constexpr std::string_view kMenuScene = "MainMenu";

/// The result names that analytics use.
const std::map<EndGameType, std::string_view> stringByGameType{{EndGameType::draw, "draw"},
                                                               {EndGameType::exit, "leave"},
                                                               {EndGameType::lose, "lose"},
                                                               {EndGameType::netError, "net_error"},
                                                               {EndGameType::win, "win"}};

// A type missing from the map comes out as its number in text, so an unlisted value of 7 is
// reported as "7" instead of failing.
std::string ResultName(EndGameType type) {
    auto found = stringByGameType.find(type);
    return found != stringByGameType.end() ? std::string(found->second) : std::to_string(static_cast<int>(type));
}

// Does nothing while no desktop controls exist.
void ReleaseCursor() {
    if (engine::Ref<DesktopControls> controls = DesktopControls::instance()) controls->SetPawnControl(false);
}

}  // namespace

// Decides between the result screen and the disconnect dialog, and whether the win rate is
// updated. Outside missions a win, a loss or a draw completes the battle, while leaving or a net
// error does not. A survival mission has no goal to reach, so leaving it counts as complete too;
// other missions are complete on a win alone.
bool BattleControllerScript::IsComplete(EndGameType type, GameType gameType, data::MissionType missionType) {
    if (gameType != GameType::mission)
        return type == EndGameType::win || type == EndGameType::lose || type == EndGameType::draw;
    if (missionType == data::MissionType::survival)
        return type == EndGameType::exit || type == EndGameType::win || type == EndGameType::lose;
    return type == EndGameType::win;
}

// The upper bounds are exclusive: 4.9 gives FPS_0_5, exactly 5 gives FPS_5_10, and 20 or more
// gives FPS_20.
std::string_view BattleControllerScript::FPSEventName(float worst) {
    if (worst < 5) return "FPS_0_5";
    if (worst < 10) return "FPS_5_10";
    if (worst < 20) return "FPS_10_20";
    return "FPS_20";
}

// Runs its full course once per battle; _endGame turns later calls away. A lost mission takes two
// calls: the first opens the revive dialog and returns before anything is finalized or reported,
// and the second, an exit, does the rest. Revive in between clears both flags instead.
void BattleControllerScript::EndGame(EndGameType type) {
    // The revive screen of a lost mission marks the battle ended; closing it leaves the battle as an exit.
    bool leavingRevive = _endGame && _revivePending && type == EndGameType::exit;
    if (_endGame && !leavingRevive) return;
    _endGame = true;
    _revivePending = false;
    // Skipped on the second call of a lost mission, since the first one has already refreshed the
    // table, freed the pointer and set the phase.
    if (!leavingRevive) {
        RefreshPlayersTable();
        ReleaseCursor();
        gameProcess = GameProcess::end;
        if (gameType == GameType::mission && type == EndGameType::lose) {
            _revivePending = true;
            Lox2UI::FindAndOpenDialog(kReviveDialog);
            return;
        }
    }
    ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    Room* room = OrdaneNetwork::room();
    // A finished battle is hidden from the room list by the master alone. When the master merely
    // leaves, the room stays visible, as the others may play on.
    if (type != EndGameType::exit && OrdaneNetwork::isMasterClient() && room) room->SetIsVisible(false);
    VelkAnalytics::SendStat(FPSEventName(FPSworst));
    bool complete = IsComplete(type, gameType, missionType);
    // The mode and the objects under the holder hear of the end before CalcGameStats runs, so the
    // record is computed after their final changes.
    if (gameTypeController) gameTypeController->FinalizeGame(complete);
    if (Velk::OH) Velk::OH->object()->SendDown("EndGame", complete);
    EndGameStats record = CalcGameStats(type);
    // The mode receives the common record and returns its own version of it; without a mode the
    // common record stands.
    if (gameTypeController) record = gameTypeController->CalcGameStats(std::move(record));
    auto stats = std::make_shared<EndGameStats>(std::move(record));
    if (Velk::OH) {
        Velk::OH->object()->SendDown("EndGameEx", engine::Array{engine::Value(static_cast<int>(type)),
                                                                engine::Value(complete), engine::Value::Record(stats)});
    }
    if (Velk::GPS) Velk::GPS->playerDead += stats->deadTimes;
    // Stored before the screens are shown. The shared pointer keeps the record alive after this
    // method returns.
    if (map) map->endGameStats = stats;
    ShowEndScreen(*stats, complete, type);
    // Until here _timeInGame holds the moment BeginGame ran; this line turns it into a duration.
    // Running it twice would give nonsense, which the _endGame check at the top prevents.
    _timeInGame = engine::Time::now() - _timeInGame;
    int battles = Velk::GPS ? Velk::GPS->battleCount : 0;
    engine::Table finish{{engine::Value("game_mode"), engine::Value(_gameTypeStr)},
                         {engine::Value("level_name"), engine::Value(map ? map->mapName : std::string())},
                         {engine::Value("level_count"), engine::Value(std::to_string(battles))},
                         {engine::Value("result"), engine::Value(ResultName(type))},
                         {engine::Value("time"), engine::Value(std::to_string(static_cast<int>(_timeInGame)))}};
    GameParamsScript::SendAnalyticsMobile("level_finish", finish);
    if (gameType != GameType::shootingRange) ReportEnd(*stats, type);
    bool privateRoom = map && map->privateRoom();
    if (Velk::GPS && !privateRoom && (gameType == GameType::gungame || gameType == GameType::teams)) {
        // The score passed on is deltaFrags less deaths and may be negative: 7 and 10 give -3.
        Velk::GPS->RecalcLosePoints(static_cast<GameParamsScript::EndGameType>(type),
                                    static_cast<float>(stats->deltaFrags - stats->deadTimes));
    }
    // The battle camera takes over the view of the pawn's camera, so the picture does not jump.
    // This has to come before the pawn is destroyed below.
    if (ps && battleCamera) {
        if (engine::Ref<engine::Camera> eye = ps->GetCamera()) {
            battleCamera->SetPosition(eye->object()->position());
            battleCamera->SetRotation(eye->object()->rotation());
        }
    }
    // ExitGame destroys the pawn and loads the menu itself, so the steps below must not run after
    // it. A survival mission that is left is complete and goes on to its result screen instead.
    if (!complete && type == EndGameType::exit) {
        ExitGame();
        return;
    }
    // After a loss outside missions the pawn stays in the world, paused; in the other cases that
    // get here it is destroyed.
    if (type == EndGameType::lose && gameType != GameType::mission && ps) {
        ps->SetPaused(true);
        SetViewer(nullptr);
    } else if (ps) {
        // Paused first, so that it no longer takes the pointer for itself in the frame that it is destroyed in.
        ps->SetPaused(true);
        OrdaneNetwork::Destroy(ps->object());
    }
    // Needed again although the pointer was freed at the start: after a revive dialog that first
    // release lies in an earlier call, and the pawn may have been active since.
    ReleaseCursor();
    if (battleCamera) battleCamera->SetActive(true);
    // BattleFrame leaves the HUD alone once the phase is end, so it stays hidden from here on.
    if (hud) hud->object()->SetActive(false);
}

// Picks the screen by complete, not by type. For example, a survival mission that is lost and then
// left arrives as a complete exit and gets the game over caption on the result screen.
void BattleControllerScript::ShowEndScreen(const EndGameStats& stats, bool complete, EndGameType type) {
    if (complete && Velk::GPS) Velk::GPS->PushWinrate(type == EndGameType::win);
    if (complete && type == EndGameType::lose) endGameCapture = Localize::T("BCS_endGame_tryAgain");
    if (complete && type == EndGameType::exit) endGameCapture = Localize::T("BCS_endGame_gameOver");
    int endTime = SecondsSinceLevelLoad();
    std::string_view screen = complete ? kEndScreen : kDisconnectDialog;
    engine::Ref<engine::Object> shown = Lox2UI::FindObjectNamed(screen);
    if (!shown) {
        // A battle scene without the end screens leaves the battle at once.
        engine::LogWarning("battle: there is no {} to show the result on", screen);
        // An incomplete exit needs no delayed call, because EndGame calls ExitGame right after
        // this returns. The other results would otherwise leave the player stuck in a battle that
        // has ended.
        if (!(!complete && type == EndGameType::exit)) {
            engine::Ref<BattleControllerScript> self(this);
            CallLater(kNoEndScreenWait, [self] {
                if (self) self->ExitGame();
            });
        }
        return;
    }
    if (complete) {
        EndBattleMenu::ShowScore(stats, endTime, Localize::T(endGameCapture));
    } else {
        DisconnectDialog::ShowScore(stats, Localize::T(endGameCapture));
    }
}

int BattleControllerScript::SecondsSinceLevelLoad() const {
    // Counts from the moment the map scene finished loading, not from BeginGame, and drops the
    // fraction: 61.9 gives 61.
    return static_cast<int>(engine::Time::now() - _levelLoadedAt);
}

// Sends the result to analytics, then to the backend with a callback that passes the answer to
// SendLevelDoneDone. Without a profile it stops after the analytics event.
void BattleControllerScript::ReportEnd(const EndGameStats& stats, EndGameType type) {
    ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    engine::Table values{{engine::Value("l"), engine::Value(stats.playerLevel)},
                         {engine::Value("w"), engine::Value(type == EndGameType::win ? 1 : 0)},
                         {engine::Value("gt"), engine::Value(static_cast<int>(gameType))}};
    VelkAnalytics::SendStat("endgame", values);
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    engine::Ref<BattleControllerScript> self(this);
    profile->SendEndLevel(map ? map->roomName : std::string(), static_cast<int>(gameType), _missionId, stats,
                          ServerCallback(this, [self](const std::string& answer) {
                              if (self) self->SendLevelDoneDone(answer);
                          }));
    bool privateRoom = map && map->privateRoom();
    // The weapons grow by what the backend's answer pays them (TakePaidResult), not by what the pawn gathered.
    if (ps) ps->SaveTrak();
    // A private room's battle pays nothing, its kills on stattrack skins neither.
    if (!privateRoom)
        profile->SendStatTrak();
    else
        StatTrack::UnreportedKills().clear();
    int played = engine::Preferences::GetInt("games_played", 0);
    if (played < kGamesPlayedCap) engine::Preferences::SetInt("games_played", played + 1);
}

// Goes through EndGame so that the result is recorded before the battle is left. Once the end has
// run in full, EndGame returns at once, and ExitGame is the way out.
void BattleControllerScript::ExitToMainMenu() { EndGame(EndGameType::exit); }

// The pawn is a network object, so it is destroyed while the room is still joined.
void BattleControllerScript::ExitGame() {
    if (ps) OrdaneNetwork::Destroy(ps->object());
    OrdaneNetwork::LeaveRoom(false);
    LoadMainMenu();
}

void BattleControllerScript::LoadMainMenu() {
    // ExitGame has already left the room by now, but CancelPending comes here straight from
    // loading with the room still joined.
    if (OrdaneNetwork::room()) OrdaneNetwork::LeaveRoom(false);
    Velk::RM.UnloadGameResources();
    if (Velk::OH) Velk::OH->BeginLoading();
    engine::LoadScene(kMenuScene);
}

// EndGame stopped at the revive dialog before it finalized the mode or sent a report, so there is
// no result to take back, just the flags and the phase.
void BattleControllerScript::Revive() {
    // A revived mission must be able to end again.
    _endGame = false;
    _revivePending = false;
    gameProcess = GameProcess::game;
    if (ps) ps->Respawn();
}

}  // namespace velk
