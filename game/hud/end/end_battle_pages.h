#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "game/battle/end_game_stats.h"

/// The first two pages of the end-of-battle menu: the scores page titles the result and names the mode, the map and
/// the bonuses; the statistics page shows the local player's kills, deaths, silver and rating. Each fills itself
/// once, when first shown, from the menu's copy of the record.
namespace velk {

class EndBattleMenu;

/// Replaces the container's bonus entries with copies of the template, one per bonus of the battle: a BonusItem
/// whose label names the bonus, beside a label "icon" in the icon font.
void FillBonuses(engine::Object& container, const engine::Ref<engine::Object>& entryTemplate);

class EndBattlePageScores : public engine::Component {
public:
    static void Describe(engine::Type<EndBattlePageScores>& type);

    void UpdateTitle();

    engine::Ref<engine::Label> titleLabel, modeLabel, mapLabel;
    engine::Ref<engine::Object> bonusesContainer;
    engine::Ref<engine::Object> bonusTemplate;

    void Start() override;

private:
    engine::Ref<EndBattleMenu> _menu;
};

class EndBattlePageStatistic : public engine::Component {
public:
    static void Describe(engine::Type<EndBattlePageStatistic>& type);

    engine::Ref<engine::Label> nickLabel, killsLabel, deathLabel, kdLabel, scoreLabel, victimLabel, enemyLabel,
        bucksLabel;
    engine::Ref<engine::Label> rangTex;  // the league's icon, in the icon font
    engine::Ref<engine::Label> rangLabel, ratingLabel;
    engine::Ref<engine::Object> bonusesContainer;
    engine::Ref<engine::Object> bonusTemplate;
    engine::Ref<engine::Object> compet, clanwar;
    engine::Ref<engine::Label> clanRatingLabel;

    void Start() override;

private:
    engine::Ref<EndBattleMenu> _menu;
    EndGameStats _endGameStats;
};

/// The texts of the pages, worked out from the record alone.
namespace EndBattleTexts {
/// "ui_endbattledraw", "ui_endbattlewin" or "ui_endbattlelose"; in survival a lost battle names its wave.
std::string Title(const EndGameStats& stats);
/// The named colour of the title: a victory in the colour of success, a defeat in red, a draw in the accent.
std::string_view TitleColor(const EndGameStats& stats);
/// The result beside the player's name: a draw is a draw there too, never a defeat.
std::string Outcome(const EndGameStats& stats);
/// Kills (monsters in survival) by deaths, with two decimals; 0.00 without deaths.
std::string KillDeathRatio(const EndGameStats& stats);
int Kills(const EndGameStats& stats);
/// The rating after the battle and its change, "1540(+25)".
std::string Rating(const EndGameStats& stats);
}  // namespace EndBattleTexts

}  // namespace velk
