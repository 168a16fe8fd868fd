/*
 * Keeps the rounds that run against the battle clock. InternalUpdate compares the whole seconds
 * left with the last value handled and raises the warnings; EndGame asks RoundResult for the
 * outcome and passes it to the battle script. A restart moves the game process from restart back
 * to game after a pause and sets a new end time.
 */
#include "game/battle/modes/round_game_type.h"

#include <cmath>

#include "game/backend/asset_holders.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr float kRoundPause = 5;  // seconds between two rounds
constexpr int kOneMinuteLeft = 60;
constexpr int kHalfMinuteLeft = 30;
const engine::Color kYellow{1, 0.92f, 0.016f, 1};

}  // namespace

int RoundSecondsLeft() {
    // Floor rather than a plain cast, so that the count goes on below zero past the end: 0.4 s
    // left gives 0, and 0.4 s over gives -1.
    if (!Velk::BCS) return 0;
    return static_cast<int>(std::floor(Velk::BCS->gameEndTime - modes::SinceStartUp()));
}

void RoundGameType::Describe(engine::Type<RoundGameType>& type) {
    // The call channel's round restart reaches the mode by name.
    type.Base<GameTypeControllerBase>().Message("EndRoundAndRestart", &RoundGameType::EndRoundAndRestart);
}

void RoundGameType::InternalUpdate() {
    if (!Velk::BCS || Velk::BCS->gameType == GameType::gungame) return;
    int left = RoundSecondsLeft();
    // Many frames fall within one second. Remembering the second handled makes a warning and its
    // sound come once, not on each frame.
    if (left == _roundTimeProcessed) return;
    const BattleControllerScript::TimeText& shown = Velk::BCS->time_Text;
    if (left == kOneMinuteLeft) ShowSystemMessage(Localize::T("ui_oneminforend"), engine::kWhite, shown.oneendtime);
    if (left == kHalfMinuteLeft) ShowSystemMessage(Localize::T("ui_secforend"), kYellow, shown.tridzatendtime);
    if ((left == kOneMinuteLeft || left == kHalfMinuteLeft) && Velk::ASS4) PlayClip(Velk::ASS4->playergetknife);
    _roundTimeProcessed = left;
}

RoundGameType::EndGameType RoundGameType::RoundResult() {
    BattleControllerScript& battle = *Velk::BCS.get();
    switch (battle.gameMode) {
        case GameMode::cooperative: return EndGameType::draw;
        case GameMode::teams: {
            // Without a local pawn, or with any team other than 1, the score at index 0 counts as
            // one's own.
            int own = battle.ps ? battle.ps->team : 0;
            int mine = own == 1 ? battle.teamScore[1] : battle.teamScore[0];
            int other = own == 1 ? battle.teamScore[0] : battle.teamScore[1];
            if (mine > other) {
                ++battle.bonusCounters.winnerTeam;
                return EndGameType::win;
            }
            return mine < other ? EndGameType::lose : EndGameType::draw;
        }
        case GameMode::shooter: break;
    }
    if (battle.maxNumPlayers < 2) return EndGameType::lose;
    int at = LocalRowIndex();
    // The index alone does not prove the row is the local player's, so the online id must match as
    // well; otherwise the result is a loss.
    bool ownRow = at >= 0 && at < static_cast<int>(battle.playersInfo.size()) &&
                  battle.playersInfo[static_cast<std::size_t>(at)]->onlineId == battle.playerOnlineId();
    if (!ownRow) return EndGameType::lose;
    // By score, never by the order of the table, which rows of one score may take otherwise on another client.
    std::vector<int> scores = TableScores();
    int own = TableScore(*battle.playersInfo[static_cast<std::size_t>(at)]);
    EndGameType result = modes::PlaceResult(scores, own);
    // A draw puts nobody in a place.
    if (result == EndGameType::draw) return result;
    int place = RatingPlace();
    if (place == 0) ++battle.bonusCounters.firstPlace;
    if (place == 1) ++battle.bonusCounters.secondPlace;
    if (place == 2) ++battle.bonusCounters.thirdPlace;
    return result;
}

void RoundGameType::EndGame(bool isKnown, EndGameType egt) {
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    // Worked out even when the caller already knows the result, because RoundResult also raises
    // the bonus counters.
    EndGameType result = RoundResult();
    if (Room* room = OrdaneNetwork::room()) room->SetIsVisible(false);
    Velk::BCS->EndGame(isKnown ? egt : result);
}

void RoundGameType::EndRoundAndRestart() {
    if (!Velk::BCS || Velk::BCS->gameProcess == GameProcess::start) return;
    // Set before the pause: while the process is restart, EndGame returns at its guard.
    Velk::BCS->gameProcess = GameProcess::restart;
    _restarting = StartRoutine(_EndRoundAndRestart());
}

engine::Routine RoundGameType::_EndRoundAndRestart() {
    co_await engine::Seconds(kRoundPause);
    // The battle may have gone during the pause, so it is looked up again.
    if (!Velk::BCS) co_return;
    Velk::BCS->gameProcess = GameProcess::game;
    Velk::BCS->gameEndTime = Velk::BCS->_gameMaxTime + static_cast<int>(modes::SinceStartUp());
}

}  // namespace velk
