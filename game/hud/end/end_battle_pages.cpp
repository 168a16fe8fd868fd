/*
 * Fills the scores and statistics pages of the end-of-battle menu with localized text. Each page
 * finds its EndBattleMenu among its parents in Start and reads the record there, so the menu must
 * hold the record before a page starts. The EndBattleTexts functions work from the record and the
 * locale, while mode, map, names, rank and bonuses come from the battle controller, the profile
 * and the objects holder, which are tested for absence first. Both pages share FillBonuses, which
 * rebuilds its container's entries from scratch.
 */
#include "game/hud/end/end_battle_pages.h"

#include "engine/assets/content.h"
#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/menus/item_tiles.h"
#include "game/hud/ui_hud.h"
#include "game/progression/mission_box.h"
#include "game/ui/framework/tools.h"
#include "game/ui/widgets/page_panel.h"

namespace velk {
namespace {

constexpr int kSurvival = static_cast<int>(GameType::survival);
constexpr int kClanWar = static_cast<int>(GameType::clanwar);

// A number below 0 or past the end gives an empty text, so a locale with a shorter list leaves a
// blank label instead of reading out of bounds.
std::string Element(std::string_view list, int number) {
    const std::vector<std::string>& names = Localize::TT(list);
    return number >= 0 && number < std::ssize(names) ? names[number] : std::string();
}

// Labels are optional: one that the scene does not bind is skipped, which lets the callers list
// their texts without a check for each.
void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

/// A built-in map's name by the map's id, else the title of the room's mission.
std::string MapName() {
    const ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    if (!map) return {};
    const std::vector<std::string>& names = Localize::TT("buildinMapName");
    // An id outside the list falls through to the mission's title: with 12 names, ids 0 to 11 are
    // answered here and 12 is not.
    if (map->Id >= 0 && map->Id < std::ssize(names)) return names[map->Id];
    // The tutorial's mission is none of the list, whose first the look-up would give.
    data::MissionDesc mission = data::MissionBox::FindMissionById(map->missionId);
    return mission.id == map->missionId ? mission.title : std::string();
}

}  // namespace

void FillBonuses(engine::Object& container, const engine::Ref<engine::Object>& entryTemplate) {
    engine::Ref<engine::Grid> grid = container.GetInChildren<engine::Grid>(engine::Search::All);
    // The entries go under the grid when there is one, so that its Reposition reaches them;
    // otherwise they go straight into the container.
    engine::Ref<engine::Object> parent = grid ? grid->object() : engine::Ref<engine::Object>(&container);
    // Old entries are removed first, so a second call replaces the list instead of doubling it.
    VGUITools::removeAllChildren(*parent, true);
    const BattleControllerScript* battle = Velk::BCS.get();
    if (battle && entryTemplate) {
        for (std::size_t i = 0; i < battle->sumBonusesTex.size(); ++i) {
            engine::Ref<engine::Object> entry = engine::Instantiate(entryTemplate, parent);
            // Each copy is switched on explicitly, so the template itself may stay hidden in the
            // scene.
            entry->SetActive(true);
            engine::Ref<BonusItem> item = entry->Get<BonusItem>();
            if (!item) continue;
            // The index ties the entry to the battle's parallel bonus lists, where the icon and
            // the text of one bonus share a position.
            item->index = static_cast<int>(i);
            engine::Ref<engine::Object> icon = entry->Find("icon");
            if (icon) SetText(icon->Get<engine::Label>(), battle->sumBonusesTex[i]);
            // The lists may differ in length: with three icons and two texts, the third entry
            // shows its icon and keeps the template's label text.
            if (i < battle->sumBonusesStr.size()) SetText(item->label, battle->sumBonusesStr[i]);
        }
    }
    // A battle without bonuses (every private room) says so under the heading instead of leaving it bare.
    if (engine::Ref<engine::Object> none = container.Find("none"))
        none->SetActive(!battle || battle->sumBonusesTex.empty());
    // Layout waits until all entries exist, the grid placing them before the panel around it is
    // laid out.
    if (grid) grid->Reposition();
    if (engine::Ref<PagePanel> pages = container.Get<PagePanel>()) pages->Reposition();
}

std::string EndBattleTexts::Title(const EndGameStats& stats) {
    // A draw is tested first, because the checks below look at win and would call it a victory or
    // a defeat.
    if (stats.endGameType == EndGameStats::EndGameType::draw) return Localize::T("ui_endbattledraw");
    // A survival lost with 7 as its first custom property gives the "tab_wave" text followed by "
    // 7". A wave of 0, or a value that is not an integer, falls back to the plain defeat text.
    if (stats.gameType == kSurvival && stats.win == 0 && stats.customProps && !stats.customProps->empty()) {
        const engine::Value& wave = (*stats.customProps)[0];
        if (wave.isInteger() && wave.AsInt64() > 0) return Localize::T("tab_wave") + " " + wave.ToString();
    }
    return Localize::T(stats.win == 1 ? "ui_endbattlewin" : "ui_endbattlelose");
}

std::string_view EndBattleTexts::TitleColor(const EndGameStats& stats) {
    if (stats.endGameType == EndGameStats::EndGameType::draw) return "accent";
    return stats.win == 1 ? "success" : "red";
}

std::string EndBattleTexts::Outcome(const EndGameStats& stats) {
    if (stats.endGameType == EndGameStats::EndGameType::draw) return Localize::T("ui_endbattledraw");
    // No wave is named here: a lost survival still reads as a defeat where the title shows how far
    // it got.
    return Localize::Format(stats.win == 1 ? "ui_endbattlewin" : "ui_endbattlelose", 0);
}

// Survival counts in deltaKills, the other modes in deltaFrags. KillDeathRatio goes through here
// too, so the ratio matches the kills shown beside it.
int EndBattleTexts::Kills(const EndGameStats& stats) {
    return stats.gameType == kSurvival ? stats.deltaKills : stats.deltaFrags;
}

std::string EndBattleTexts::KillDeathRatio(const EndGameStats& stats) {
    // The zero test avoids a division by zero. The casts come before the division: 7 kills and 2
    // deaths give 3.50, where whole numbers would give 3.
    float ratio = stats.deadTimes == 0 ? 0.f : static_cast<float>(Kills(stats)) / static_cast<float>(stats.deadTimes);
    return fmt::format("{:.2f}", ratio);
}

std::string EndBattleTexts::Rating(const EndGameStats& stats) {
    // Only a gain needs its sign added, as to_string writes the minus itself: a loss of 20 down to
    // 1500 reads 1500(-20), and no change reads 1500(0).
    std::string change =
        stats.deltaRating > 0 ? "+" + std::to_string(stats.deltaRating) : std::to_string(stats.deltaRating);
    return engine::Format("{0}({1})", stats.newRating, change);
}

void EndBattlePageScores::Describe(engine::Type<EndBattlePageScores>& type) {
    type.Field("titleLabel", &EndBattlePageScores::titleLabel)
        .Field("modeLabel", &EndBattlePageScores::modeLabel)
        .Field("mapLabel", &EndBattlePageScores::mapLabel)
        .Field("bonusesContainer", &EndBattlePageScores::bonusesContainer)
        .Field("bonusTemplate", &EndBattlePageScores::bonusTemplate);
}

void EndBattlePageScores::Start() {
    // The menu must be found before UpdateTitle, which does nothing without it. The bonuses are
    // filled either way, since they come from the battle controller.
    _menu = object()->GetInParents<EndBattleMenu>();
    UpdateTitle();
    if (bonusesContainer) FillBonuses(*bonusesContainer, bonusTemplate);
}

void EndBattlePageScores::UpdateTitle() {
    if (!_menu) return;
    const EndGameStats& stats = _menu->endGameStats();
    SetText(titleLabel, EndBattleTexts::Title(stats));
    if (titleLabel) {
        // A colour name the engine does not know leaves the label in the colour the scene gave it.
        if (std::optional<engine::Color> shade = engine::FindNamedColor(EndBattleTexts::TitleColor(stats)))
            titleLabel->color = *shade;
    }
    // The mode is read from the battle controller, not from the record; without a controller the
    // list's entry 0 is shown.
    if (modeLabel) SetText(modeLabel, Element("gameTypeStr", Velk::BCS ? static_cast<int>(Velk::BCS->gameType) : 0));
    if (mapLabel) SetText(mapLabel, MapName());
}

void EndBattlePageStatistic::Describe(engine::Type<EndBattlePageStatistic>& type) {
    type.Field("nickLabel", &EndBattlePageStatistic::nickLabel)
        .Field("killsLabel", &EndBattlePageStatistic::killsLabel)
        .Field("deathLabel", &EndBattlePageStatistic::deathLabel)
        .Field("kdLabel", &EndBattlePageStatistic::kdLabel)
        .Field("scoreLabel", &EndBattlePageStatistic::scoreLabel)
        .Field("victimLabel", &EndBattlePageStatistic::victimLabel)
        .Field("enemyLabel", &EndBattlePageStatistic::enemyLabel)
        .Field("bucksLabel", &EndBattlePageStatistic::bucksLabel)
        .Field("rangTex", &EndBattlePageStatistic::rangTex)
        .Field("rangLabel", &EndBattlePageStatistic::rangLabel)
        .Field("ratingLabel", &EndBattlePageStatistic::ratingLabel)
        .Field("bonusesContainer", &EndBattlePageStatistic::bonusesContainer)
        .Field("bonusTemplate", &EndBattlePageStatistic::bonusTemplate)
        .Field("compet", &EndBattlePageStatistic::compet)
        .Field("clanwar", &EndBattlePageStatistic::clanwar)
        .Field("clanRatingLabel", &EndBattlePageStatistic::clanRatingLabel);
}

void EndBattlePageStatistic::Start() {
    _menu = object()->GetInParents<EndBattleMenu>();
    // The page keeps its own copy. Without a menu above it, the labels are filled from a default
    // record instead.
    if (_menu) _endGameStats = _menu->endGameStats();
    const EndGameStats& stats = _endGameStats;
    SetText(nickLabel, Velk::GPS ? Velk::GPS->playerName : std::string());
    SetText(killsLabel, std::to_string(EndBattleTexts::Kills(stats)));
    SetText(deathLabel, std::to_string(stats.deadTimes));
    SetText(kdLabel, EndBattleTexts::KillDeathRatio(stats));
    SetText(scoreLabel, EndBattleTexts::Outcome(stats));
    // Each link from the controller over the HUD to the dead tab may be absent, and both names are
    // then cleared.
    HUDDeadTab* deaths = Velk::BCS && Velk::BCS->hud ? Velk::BCS->hud->deadTabScript() : nullptr;
    SetText(victimLabel, deaths ? deaths->victimName() : std::string());
    SetText(enemyLabel, deaths ? deaths->enemyName() : std::string());
    SetText(bucksLabel, std::to_string(stats.deltaMoney));
    SetText(rangTex, "military_tech");
    // The rank's name from the locale's list, as the rating's own text is empty.
    if (Velk::GPS) SetText(rangLabel, Element("RankName", Velk::GPS->rankIntForRating(stats.newRating)));
    bool clanWar = stats.gameType == kClanWar;
    if (clanwar) clanwar->SetActive(clanWar);
    if (compet) compet->SetActive(!clanWar);
    // Two properties are needed, the first printed before the brackets and the second inside them:
    // 1200 and 15 end the text with 1200(15). They are printed as they come, without the plus sign
    // that Rating adds. With fewer than two the label is left alone.
    if (clanWar && stats.customProps && stats.customProps->size() > 1) {
        SetText(clanRatingLabel,
                Localize::T("ui_endbattleclanrating") + " " +
                    engine::Format("{0}({1})", (*stats.customProps)[0].ToString(), (*stats.customProps)[1].ToString()));
    }
    // The row names the rating, so its value is the rating and its change alone.
    SetText(ratingLabel, EndBattleTexts::Rating(stats));
    if (bonusesContainer) FillBonuses(*bonusesContainer, bonusTemplate);
}

}  // namespace velk
