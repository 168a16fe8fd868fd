#pragma once

#include <algorithm>
#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "game/battle/end_game_stats.h"

/// The screens between the rounds of a battle: the round screen "EndRoundPVP" counts down to the next round and
/// offers to continue to the summaries instead; the competitive summary "konec_raunda_COMPETITIVE" (public rooms)
/// shows rating, kills, deaths, their ratio and the league; the round summary "konec_raunda_NEW" shows frags, time,
/// silver, the bonuses and the experience filling its bar, and leaving it leaves the battle.
namespace velk {

class SecondsTimer;

class EndRoundMenu : public engine::Component {
public:
    static void Describe(engine::Type<EndRoundMenu>& type);

    /// Opens the round screen of the battle scene.
    static void ShowScore(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture);
    /// After the round screen: the round summary in a private room, the competitive one in any other.
    static void ShowFinalScore(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture);
    /// A round screen is up, so the pointer serves it rather than the pawn.
    static bool IsOpen();
    /// The countdown runs only for a round whose battle goes on, and never in domination.
    static bool CountsDown(const EndGameStats& stats);

    void Enable() override { ++openScreens; }
    void Disable() override { openScreens = std::max(0, openScreens - 1); }

    void EndRound(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture);
    /// The countdown has run out: the next round has begun, so the screen goes.
    void AutoStart();
    void onContionue();

    engine::Ref<engine::Object> continueBtn;
    engine::Ref<SecondsTimer> timer;
    engine::Ref<engine::Label> captionLabel;

    /// The round screens shown: looked at every frame, so counted rather than searched for.
    static inline int openScreens = 0;

private:
    EndGameStats _endGameStats;
    int _endGameTime = 0;  // seconds since the battle scene loaded
    std::string _endGameCapture;
};

class EndRoundCompetitiveDialog : public engine::Component {
public:
    static void Describe(engine::Type<EndRoundCompetitiveDialog>& type);

    void Open(const EndGameStats& _endGameStats, int _endGameTime, const std::string& _endGameCapture);
    void exitDialog();
    void Enable() override { ++EndRoundMenu::openScreens; }
    void Disable() override { EndRoundMenu::openScreens = std::max(0, EndRoundMenu::openScreens - 1); }

    engine::Ref<engine::Label> rankTex;  // the league's emblem in the icon font, under its picture when there is one
    engine::Ref<engine::UiTexture> rankPicture;
    engine::Ref<engine::Label> rankLabel, ratingLabel, killsLabel, deathsLabel, kDLabel;
    engine::Ref<engine::Object> okButton;

private:
    EndGameStats _endGameStats;
    int _endGameTime = 0;
    std::string _endGameCapture;
};

class EndRoundNewDialog : public engine::Component {
public:
    static void Describe(engine::Type<EndRoundNewDialog>& type);

    void Open(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameTitle);
    void exitDialog();
    /// Leaves the battle; a battle still running is left as the game menu leaves it, with its result reported.
    void _exitDialog();

    engine::Ref<engine::Slider> expSlider;
    engine::Ref<engine::Label> expLabel;
    engine::Ref<engine::UiTexture> rankTexture;
    engine::Ref<engine::Label> rankName, fragLabel, timeLabel, moneyLabel;
    engine::Ref<engine::Object> bonusesContainer;
    engine::Ref<engine::Object> bonusTemplate;
    engine::Ref<engine::Label> TitleLable;
    float showFullTime = 3;  // seconds for the experience to fill its bar

    void Enable() override;
    void Disable() override { EndRoundMenu::openScreens = std::max(0, EndRoundMenu::openScreens - 1); }
    void Update() override;

private:
    int frags = 0, time = 0, exp = 0, money = 0;
    double startTime = 0;  // real-time seconds
    int startExp = 0;
    EndGameStats stats;
};

/// The texts of the competitive summary.
namespace EndRoundTexts {
/// "Your rating: 1540(+25)".
std::string Rating(const EndGameStats& stats);
std::string Kills(const EndGameStats& stats);
std::string Deaths(const EndGameStats& stats);
/// Frags by deaths with two decimals, 0.00 without deaths.
std::string KillDeath(const EndGameStats& stats);
/// "Experience: 12  (340/700)" at `gained` of the round's experience over `exp` held before it.
std::string Experience(int level, int exp, int gained);
}  // namespace EndRoundTexts

}  // namespace velk
