/*
 * Runs the screens that follow a round: the round screen with its countdown, a competitive
 * summary, then a round summary that counts the experience up, and a level-up dialog when a level
 * was gained. Private rooms skip the competitive step. Each screen keeps the record, the time and
 * the caption and hands them to the next when its button is pressed, while a countdown that runs
 * out just closes the round screen. The chain ends in EndRoundNewDialog::_exitDialog, which ends
 * or leaves the battle.
 */
#include "game/hud/end/end_round_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/level_curve.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_level.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/hud/end/end_battle_pages.h"
#include "game/hud/hud_values.h"
#include "game/progression/new_level_dialog.h"

namespace velk {

namespace {

constexpr std::string_view kRoundScreen = "EndRoundPVP";
constexpr std::string_view kCompetitive = "konec_raunda_COMPETITIVE";
constexpr std::string_view kRoundSummary = "konec_raunda_NEW";
constexpr std::string_view kLevelUp = "dialog_levelup";
constexpr std::string_view kAutoStart = "AutoStart";

// The result is empty both when no object has the name and when the object lacks the component.
// The error is logged here, so callers only have to skip an empty result.
template <class T>
engine::Ref<T> FindScreen(std::string_view name) {
    engine::Ref<engine::Object> found = FindEndScreen(name);
    engine::Ref<T> screen = found ? found->Get<T>() : engine::Ref<T>();
    if (!screen) engine::LogError("end of round: the battle scene has no {}", name);
    return screen;
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Five seconds stand in when there is no profile to read the setting from.
int SecondsToNewRound() { return Velk::GPS ? Velk::GPS->SecondsToStartNewRound : 5; }

/// The league picture, when the content has one, over the emblem drawn in the icon font.
void ShowLeague(const engine::Ref<engine::UiTexture>& picture, int rating) {
    if (!picture) return;
    std::shared_ptr<engine::Texture> texture = Velk::RM.ligaTexForRating(rating);
    picture->texture = texture;
    picture->object()->SetActive(texture != nullptr);
}

}  // namespace

// Wraps the rating text of the end-of-battle pages, so a rating and its change are written alike
// on both.
std::string EndRoundTexts::Rating(const EndGameStats& stats) {
    return Localize::Format("ui_playerRating", EndBattleTexts::Rating(stats));
}

// Frags are counted here whatever the mode, unlike EndBattleTexts::Kills, which turns to
// deltaKills in survival.
std::string EndRoundTexts::Kills(const EndGameStats& stats) {
    return Localize::T("ui_stata_kills") + " " + std::to_string(stats.deltaFrags);
}

std::string EndRoundTexts::Deaths(const EndGameStats& stats) {
    return Localize::T("ui_stata_dead") + " " + std::to_string(stats.deadTimes);
}

std::string EndRoundTexts::KillDeath(const EndGameStats& stats) {
    // 5 frags and 4 deaths give 1.25; a round without deaths gives 0.00 and avoids dividing by
    // zero.
    float ratio =
        stats.deadTimes == 0 ? 0.f : static_cast<float>(stats.deltaFrags) / static_cast<float>(stats.deadTimes);
    return Localize::T("ui_statacompet_kd") + " " + fmt::format("{:.2f}", ratio);
}

// The gain is printed as passed in, and only the bracketed pair comes from the level curve: a gain
// of 40, with the curve answering 120 and 300, ends the text with "40  (120/300)".
std::string EndRoundTexts::Experience(int level, int exp, int gained) {
    return fmt::format("{}: {}  ({}/{})", Localize::T("BCS_exp"), gained, LevelCurve::GetExpFromLevelUp(level, exp),
                       LevelCurve::GetExpToLevelUp(level, exp));
}

// The round screen.

void EndRoundMenu::Describe(engine::Type<EndRoundMenu>& type) {
    type.Field("continueBtn", &EndRoundMenu::continueBtn)
        .Field("timer", &EndRoundMenu::timer)
        .Field("captionLabel", &EndRoundMenu::captionLabel)
        .Field("_endGameStats", &EndRoundMenu::_endGameStats)
        .Field("_endGameTime", &EndRoundMenu::_endGameTime)
        .Field("_endGameCapture", &EndRoundMenu::_endGameCapture)
        .Message("onContionue", &EndRoundMenu::onContionue);
}

void EndRoundMenu::ShowScore(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture) {
    engine::Ref<engine::Object> found = FindEndScreen(kRoundScreen);
    engine::Ref<EndRoundMenu> menu = found ? found->Get<EndRoundMenu>() : engine::Ref<EndRoundMenu>();
    // A battle scene without the end screens plays its rounds on without the screen between them.
    if (!menu) {
        engine::LogWarning("end of round: the battle scene has no {}", kRoundScreen);
        return;
    }
    menu->EndRound(endGameStats, endGameTime, endGameCapture);
}

void EndRoundMenu::ShowFinalScore(const EndGameStats& endGameStats, int endGameTime,
                                  const std::string& endGameCapture) {
    // A private room has no rating to report, so it goes straight to the round summary.
    if (InPrivateRoom()) {
        if (engine::Ref<EndRoundNewDialog> summary = FindScreen<EndRoundNewDialog>(kRoundSummary))
            summary->Open(endGameStats, endGameTime, endGameCapture);
        return;
    }
    if (engine::Ref<EndRoundCompetitiveDialog> summary = FindScreen<EndRoundCompetitiveDialog>(kCompetitive))
        summary->Open(endGameStats, endGameTime, endGameCapture);
}

bool EndRoundMenu::IsOpen() { return openScreens > 0; }

bool EndRoundMenu::CountsDown(const EndGameStats& stats) {
    // This relies on the order of EndGameType: the values after netError count as the end of the
    // whole battle, with no next round to count down to. Reordering that enum changes the result
    // here.
    bool battleOver = static_cast<int>(stats.endGameType) > static_cast<int>(EndGameStats::EndGameType::netError);
    return !battleOver && stats.gameType != static_cast<int>(GameType::dominating);
}

void EndRoundMenu::EndRound(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture) {
    _endGameStats = endGameStats;
    _endGameTime = endGameTime;
    _endGameCapture = endGameCapture;
    SetText(captionLabel, endGameCapture);
    if (continueBtn) continueBtn->SetActive(true);
    object()->SetActive(true);
    // A call still pending from an earlier round is dropped first, or it would close this screen
    // too early.
    CancelCalls(kAutoStart);
    if (timer) {
        // The visible timer and the delayed call below start from the same number of seconds. The
        // label is written at once, so it does not show an old value until the timer next updates
        // it.
        timer->timersecond = SecondsToNewRound();
        timer->secondgametime = 0;
        SetText(timer->label, std::to_string(timer->timersecond));
    }
    bool counts = CountsDown(endGameStats);
    if (timer) timer->object()->SetActive(counts);
    // Without a countdown the screen stays open until the player presses the button.
    if (!counts) return;
    // The delayed call captures a Ref and tests it before use, as the scene may change before the
    // seconds are up.
    engine::Ref<EndRoundMenu> self(this);
    CallLater(
        static_cast<float>(SecondsToNewRound()),
        [self] {
            if (self) self->AutoStart();
        },
        kAutoStart);
}

// Running out of time only hides the screen; unlike onContionue, this path opens no summary.
void EndRoundMenu::AutoStart() { object()->SetActive(false); }

void EndRoundMenu::onContionue() {
    // The countdown is cancelled first, so it cannot fire after the player has moved on to the
    // summaries.
    CancelCalls(kAutoStart);
    ShowFinalScore(_endGameStats, _endGameTime, _endGameCapture);
    object()->SetActive(false);
}

// The competitive summary.

void EndRoundCompetitiveDialog::Describe(engine::Type<EndRoundCompetitiveDialog>& type) {
    type.Field("rankTex", &EndRoundCompetitiveDialog::rankTex)
        .Field("rankPicture", &EndRoundCompetitiveDialog::rankPicture)
        .Field("rankLabel", &EndRoundCompetitiveDialog::rankLabel)
        .Field("ratingLabel", &EndRoundCompetitiveDialog::ratingLabel)
        .Field("killsLabel", &EndRoundCompetitiveDialog::killsLabel)
        .Field("deathsLabel", &EndRoundCompetitiveDialog::deathsLabel)
        .Field("kDLabel", &EndRoundCompetitiveDialog::kDLabel)
        .Field("okButton", &EndRoundCompetitiveDialog::okButton)
        .Field("_endGameStats", &EndRoundCompetitiveDialog::_endGameStats)
        .Message("exitDialog", &EndRoundCompetitiveDialog::exitDialog);
}

void EndRoundCompetitiveDialog::Open(const EndGameStats& stats, int endGameTime, const std::string& endGameCapture) {
    _endGameStats = stats;
    // The time and the caption are not shown in this dialog; they are kept for exitDialog to pass
    // on to the round summary.
    _endGameTime = endGameTime;
    _endGameCapture = endGameCapture;
    SetText(ratingLabel, EndRoundTexts::Rating(stats));
    SetText(killsLabel, EndRoundTexts::Kills(stats));
    SetText(deathsLabel, EndRoundTexts::Deaths(stats));
    SetText(kDLabel, EndRoundTexts::KillDeath(stats));
    // The rank's name and picture follow the profile's current rating, while the rating text above
    // is taken from the record.
    int rating = Velk::GPS ? Velk::GPS->playerRating : 0;
    // The rank's name from the locale's list, as the end-of-battle statistics name it.
    if (Velk::GPS) {
        const std::vector<std::string>& names = Localize::TT("RankName");
        int rank = Velk::GPS->rankIntForRating(rating);
        // A rank outside the locale's list clears the label, so no name from an earlier round
        // remains.
        SetText(rankLabel, rank >= 0 && rank < std::ssize(names) ? names[static_cast<std::size_t>(rank)] : "");
    }
    SetText(rankTex, "military_tech");
    ShowLeague(rankPicture, rating);
    object()->SetActive(true);
}

void EndRoundCompetitiveDialog::exitDialog() {
    object()->SetActive(false);
    if (engine::Ref<EndRoundNewDialog> summary = FindScreen<EndRoundNewDialog>(kRoundSummary))
        summary->Open(_endGameStats, _endGameTime, _endGameCapture);
}

// The round summary.

void EndRoundNewDialog::Describe(engine::Type<EndRoundNewDialog>& type) {
    type.Field("expSlider", &EndRoundNewDialog::expSlider)
        .Field("expLabel", &EndRoundNewDialog::expLabel)
        .Field("rankTexture", &EndRoundNewDialog::rankTexture)
        .Field("rankName", &EndRoundNewDialog::rankName)
        .Field("fragLabel", &EndRoundNewDialog::fragLabel)
        .Field("timeLabel", &EndRoundNewDialog::timeLabel)
        .Field("moneyLabel", &EndRoundNewDialog::moneyLabel)
        .Field("bonusesContainer", &EndRoundNewDialog::bonusesContainer)
        .Field("bonusTemplate", &EndRoundNewDialog::bonusTemplate)
        .Field("TitleLable", &EndRoundNewDialog::TitleLable)
        .Field("showFullTime", &EndRoundNewDialog::showFullTime)
        .Field("stats", &EndRoundNewDialog::stats)
        .Message("exitDialog", &EndRoundNewDialog::exitDialog);
}

void EndRoundNewDialog::Open(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameTitle) {
    stats = endGameStats;
    time = endGameTime;
    frags = stats.deltaFrags;
    exp = stats.deltaExp;
    money = stats.deltaMoney;
    SetText(fragLabel, std::to_string(frags));
    SetText(timeLabel, std::to_string(time) + Localize::T("sec"));
    SetText(moneyLabel, std::to_string(money));
    SetText(TitleLable, endGameTitle);
    // The count starts from the experience in the record and Update adds the round's gain to it,
    // so the slider and the label first show the state before the gain.
    startExp = stats.playerExp;
    SetText(expLabel, EndRoundTexts::Experience(stats.playerLevel, startExp, 0));
    if (expSlider) expSlider->SetValue(LevelCurve::GetExpToLevelUpAlpha(stats.playerLevel, startExp));
    // The unscaled clock keeps the count running when game time is slowed or paused. It is read
    // before the activation, because Update measures from it.
    startTime = engine::Time::unscaledNow();
    object()->SetActive(true);
}

void EndRoundNewDialog::Enable() {
    // IsOpen reads this counter, so the summary counts as open from its activation and not from
    // the call to Open.
    ++EndRoundMenu::openScreens;
    if (bonusesContainer) FillBonuses(*bonusesContainer, bonusTemplate);
}

void EndRoundNewDialog::Update() {
    double now = engine::Time::unscaledNow();
    // Until the clock has moved past the start, the values written by Open stand.
    if (now <= startTime) return;
    // The alpha is the share of the gain shown so far: with exp 80, startExp 200 and an alpha of
    // 0.5, amount is 40 and e is 240.
    float alpha = EndBattleAlpha(now - startTime, showFullTime);
    float amount = static_cast<float>(exp) * alpha;
    int e = static_cast<int>(amount) + startExp;
    // The level stays the one from the record throughout the count, even when the gain reaches the
    // next; a new level is announced in exitDialog.
    if (expSlider) expSlider->SetValue(LevelCurve::GetExpToLevelUpAlpha(stats.playerLevel, e));
    ShowLeague(rankTexture, -1);
    // The level is shown one higher than it is stored: a playerLevel of 4 reads as 5.
    SetText(rankName, Localize::T("player_level") + std::to_string(stats.playerLevel + 1));
    // The gain is rounded to the nearest whole number, while the cast for e drops the fraction: an
    // amount of 40.7 shows 41 gained with e 40 above the start.
    SetText(expLabel, EndRoundTexts::Experience(stats.playerLevel, e, static_cast<int>(std::nearbyint(amount))));
}

void EndRoundNewDialog::exitDialog() {
    object()->SetActive(false);
    // A gained level holds the exit back until its dialog is continued. If the scene has no such
    // dialog, the exit goes ahead below.
    if (stats.newLevel > stats.playerLevel) {
        engine::Ref<engine::Object> found = FindEndScreen(kLevelUp);
        engine::Ref<NewLevelDialog> dialog = found ? found->Get<NewLevelDialog>() : engine::Ref<NewLevelDialog>();
        if (dialog) {
            dialog->newlevel = stats.newLevel;
            // The dialog may still hold the handler of an earlier round; without clearing it, one
            // press would run _exitDialog more than once.
            dialog->onContinue.Clear();
            engine::Ref<EndRoundNewDialog> self(this);
            dialog->onContinue.Add(dialog.get(), [self] {
                if (self) self->_exitDialog();
            });
            // Activated last, so that the dialog finds its level and its handler already set when
            // it starts.
            found->SetActive(true);
            return;
        }
    }
    _exitDialog();
}

void EndRoundNewDialog::_exitDialog() {
    BattleControllerScript* battle = Velk::BCS.get();
    // Between rounds the battle still runs: leaving it reports what the player has played, as the game menu does.
    if (battle && battle->gameProcess != GameProcess::end) {
        // EndGame takes over from here, so the return keeps LeaveBattle from running as well.
        battle->EndGame(EndGameType::exit);
        return;
    }
    // Reached when the battle has already ended or no controller exists, with no running battle
    // left to report.
    EndBattleMenu::LeaveBattle();
}

}  // namespace velk
