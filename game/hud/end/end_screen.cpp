/*
 * Shows how a battle ended and holds the screen until the paged menu can take over. Open keeps the
 * record, lights one of three panels, fills its score or place for the game mode, plays the sound
 * and starts the panel's tween. WaitAnimation then runs across frames: first the tween, then a
 * limited wait for the battle controller's StatsSent, then the hand-over to EndBattleMenu. The
 * record kept by Open is what travels on, unless a newer one is found after the wait.
 */
#include "game/hud/end/end_screen.h"

#include "engine/audio/audio_source.h"
#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/text/lox_localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_menu.h"

namespace velk {
namespace {

// Counted on the unscaled clock from the end of the animation, not from Open, so a slow tween does
// not eat into it.
constexpr double kAnswerWait = 10;  // real seconds

/// At the listener, so that it sounds as loud wherever the battle's camera stands.
void PlayEndSound() {
    if (!Velk::ASS4 || !Velk::ASS4->endBattle) return;
    engine::Ref<engine::AudioListener> listener = engine::FindFirst<engine::AudioListener>();
    engine::Vec3 at = listener ? listener->object()->position() : engine::Vec3{};
    Velk::PlayClipAtPoint(Velk::ASS4->endBattle, at, 1, 1, -1);
}

}  // namespace

void EndScreen::Describe(engine::Type<EndScreen>& type) {
    type.Field("winScreen", &EndScreen::winScreen)
        .Field("loseScreen", &EndScreen::loseScreen)
        .Field("drawScreen", &EndScreen::drawScreen)
        .Field("loseTitle", &EndScreen::loseTitle)
        .Field("losePointsLabel", &EndScreen::losePointsLabel)
        .Field("winPointsLabel", &EndScreen::winPointsLabel)
        .Field("tyePointsLabel", &EndScreen::tyePointsLabel);
}

void EndScreen::Open(const EndGameStats& endGameStats, int endGameTime, std::string endGameCapture) {
    _endGameStats = endGameStats;
    _endGameTime = endGameTime;
    _endGameCapture = std::move(endGameCapture);

    using EndGameType = EndGameStats::EndGameType;
    EndGameType type = endGameStats.endGameType;
    // Anything that is neither a win nor a loss falls to the draw panel. Panel and points label
    // are picked by the same test, so the text lands on the panel that is lit.
    engine::Ref<engine::Object> panel = type == EndGameType::win    ? winScreen
                                        : type == EndGameType::lose ? loseScreen
                                                                    : drawScreen;
    engine::Ref<engine::Label> points = type == EndGameType::win    ? winPointsLabel
                                        : type == EndGameType::lose ? losePointsLabel
                                                                    : tyePointsLabel;
    for (const engine::Ref<engine::Object>& each : {winScreen, loseScreen, drawScreen}) {
        if (each) each->SetActive(each == panel);
    }

    GameMode mode = BattleControllerScript::GameModeFromGameType(static_cast<GameType>(endGameStats.gameType));
    if (mode == GameMode::teams) {
        // Only the first two of the four team scores are shown; without a battle controller the
        // text is "0 - 0".
        const std::array<int, 4> score = Velk::BCS ? Velk::BCS->teamScore : std::array<int, 4>{};
        if (points) points->SetText(engine::Format("{0} - {1}", score[0], score[1]));
    } else if (mode == GameMode::cooperative) {
        // Players against monsters have no team score to show; the title alone says how it ended.
        if (points) points->object()->SetActive(false);
    } else {
        // The place counts from zero, so place 0 reads as 1. The title's LoxLocalize is switched
        // off first, so that the text set here is the one that stays.
        if (loseTitle) {
            if (engine::Ref<LoxLocalize> localize = loseTitle->object()->Get<LoxLocalize>())
                localize->SetEnabled(false);
            loseTitle->SetText(Localize::Format("ui_endbattleplace", endGameStats.place + 1));
        }
        if (points) points->object()->SetActive(false);
    }
    PlayEndSound();
    object()->SetActive(true);
    // A missing panel or one without a tween leaves this empty, and WaitAnimation then goes
    // straight to waiting for the report.
    _current = panel ? panel->GetInChildren<engine::Tween>() : engine::Ref<engine::Tween>();
    if (_current) _current->Play();
    StartRoutine(WaitAnimation());
}

engine::Routine EndScreen::WaitAnimation() {
    while (_current && _current->progress() < 1) co_await engine::NextFrame();
    // The pages show what the backend paid, so they wait for its answer to the report, a while at most.
    double asked = engine::Time::unscaledNow();
    // The controller is tested again each frame, so the wait also ends if it goes away meanwhile.
    while (Velk::BCS && !Velk::BCS->StatsSent && engine::Time::unscaledNow() - asked < kAnswerWait)
        co_await engine::NextFrame();
    // Read only after the wait, since the copy taken in Open is older than the answer; if there is
    // none, that copy is passed on.
    if (Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->endGameStats)
        _endGameStats = *Velk::OH->tempMap->endGameStats;
    EndBattleMenu::ShowFinalScore(_endGameStats, _endGameTime, _endGameCapture);
    object()->SetActive(false);
}

}  // namespace velk
