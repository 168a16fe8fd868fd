/*
 * Two menu pages animate what a battle earned. Each copies the end-of-game stats from the parent
 * menu, notes a start time and then starts routines that turn the time elapsed into a share of the
 * gain, redraw the bars once a frame and end in a final-state method. Those methods write absolute
 * values, so they also serve a page that is hidden or shown again midway. Levels are zero-based
 * indexes throughout and gain one only when shown. The battle-pass and weapon totals of the
 * profile already contain the gain, so their starting points are found by subtraction.
 */
#include "game/hud/end/end_battle_level.h"

#include <cmath>

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/level_curve.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/player/player_script.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/tools.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "game/ui/widgets/page_panel.h"
#include "game/weapons/weapon_params_obj.h"
#include "services/wire/battle_report.h"

namespace velk {
namespace {

constexpr float kShortAnimation = 1;  // seconds, for gains below 3

// Start times and elapsed times must both come from this clock, or the shares computed from them
// mean nothing.
double RealNow() { return engine::Time::unscaledNow(); }

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Callers may pass shares outside 0 to 1. Those that look for a full bar test their own unclamped
// value, not the sprite's.
void SetFill(const engine::Ref<engine::Sprite>& sprite, float fill) {
    if (sprite) sprite->fillAmount = std::clamp(fill, 0.f, 1.f);
}

/// "Experience: 12  (340/700)".
std::string BarText(int amount, int inside, int span) {
    return fmt::format("{}: {}  ({}/{})", Localize::T("BCS_exp"), amount, inside, span);
}

// Rounds to the nearest whole number, so 12.6 reads as 12 on the level page, which truncates, but
// as 13 here.
std::string Gathered(float amount) { return engine::Format("+{0} EXP", static_cast<int>(std::nearbyint(amount))); }

/// Shortens the animation of small gains, as both pages do before their first step.
float FullTime(float showFullTime, int gain) {
    // The zero test comes first because it guards the division. With 3 seconds, a gain of 2 gives
    // 1.5 and takes the short time, while a gain of 3 gives exactly 1 and keeps the full 3
    // seconds.
    return gain <= 0 || showFullTime / static_cast<float>(gain) > 1 ? kShortAnimation : showFullTime;
}

// A static map lets WeaponGains return a reference even when there is nothing to refer to.
const std::map<int, int>& NoGains() {
    static const std::map<int, int> none;
    return none;
}

// The names become segments of the marker path in CheckNewMod, so their order must follow the
// enum's values. A value outside the table gives an empty segment.
std::string WeaponGroupName(WeaponGroup group) {
    static constexpr std::string_view kNames[] = {"melee",      "pistol",   "shotgun", "assault",
                                                  "machinegun", "tactical", "special"};
    int at = static_cast<int>(group);
    return at >= 0 && at < static_cast<int>(std::size(kNames)) ? std::string(kNames[at]) : std::string();
}

std::string UpgradeGroupName(WeaponUpgradeGroup group) {
    static constexpr std::string_view kNames[] = {"none", "skin", "pricel", "dulo",  "light",
                                                  "ammo", "dec",  "stat",   "gloves"};
    // The table starts at the enum value -1: -1 gives "none", 0 gives "skin".
    int at = static_cast<int>(group) + 1;
    return at >= 0 && at < static_cast<int>(std::size(kNames)) ? std::string(kNames[at]) : std::string();
}

}  // namespace

// The clamp makes the share reach exactly 1, which is what ends the animation loops: 1.5 of 3
// seconds gives 0.5, and 4 of 3 gives 1. A duration of zero or less finishes at once instead of
// dividing by it.
float EndBattleAlpha(double elapsed, float fullTime) {
    if (fullTime <= 0) return 1;
    return static_cast<float>(std::clamp(elapsed / fullTime, 0.0, 1.0));
}

int BattlepassGain(int deltaExp, float divider) { return services::wire::BattlePassGain(deltaExp, divider); }

// With thresholds 200 and 300, an experience of 250 fills half. Experience below the card's
// threshold gives a negative share, which SetFill raises to 0.
float BattlepassFill(int exp, int cardExp, int nextCardExp) {
    int span = nextCardExp - cardExp;
    if (span <= 0) return 1;
    return static_cast<float>(exp - cardExp) / static_cast<float>(span);
}

void PlayerProgress::Describe(engine::Type<PlayerProgress>& type) {
    type.Field("BlueSprite", &PlayerProgress::BlueSprite)
        .Field("GreenSprite", &PlayerProgress::GreenSprite)
        .Field("LevelLabel", &PlayerProgress::LevelLabel)
        .Field("GatheredExpLabel", &PlayerProgress::GatheredExpLabel);
}

void EndBattleWeaponCell::Describe(engine::Type<EndBattleWeaponCell>& type) {
    type.Field("weaponId", &EndBattleWeaponCell::weaponId)
        .Field("lvlLabel", &EndBattleWeaponCell::lvlLabel)
        .Field("nameLabel", &EndBattleWeaponCell::nameLabel)
        .Field("gainLabel", &EndBattleWeaponCell::gainLabel)
        .Field("fillSprite", &EndBattleWeaponCell::fillSprite)
        .Field("fillSpriteAddExp", &EndBattleWeaponCell::fillSpriteAddExp)
        .Field("rareSprite", &EndBattleWeaponCell::rareSprite);
}

// Needs `weaponId` to be set first. The name table and the catalogue are bounds-checked
// separately, since either may lack the weapon: a missing name clears the label, while a missing
// row leaves the colour as it was.
void EndBattleWeaponCell::EndbattleInvalidate() {
    const std::vector<std::string>& names = Localize::TT("weaponNames");
    SetText(nameLabel, weaponId >= 0 && weaponId < std::ssize(names) ? names[weaponId] : std::string());
    const InventoryScript* catalogue = Velk::IS.get();
    if (rareSprite && catalogue && weaponId >= 0 && weaponId < std::ssize(catalogue->weaponParams) &&
        catalogue->weaponParams[weaponId])
        rareSprite->color = catalogue->getRareColor(static_cast<int>(catalogue->weaponParams[weaponId]->rareType));
}

// The level page.

void EndBattlePageLevel::Describe(engine::Type<EndBattlePageLevel>& type) {
    // Restart is registered as a message as well, so the animation can be replayed by name.
    type.Field("progressBar", &EndBattlePageLevel::progressBar)
        .Field("actualLevel", &EndBattlePageLevel::actualLevel)
        .Field("newLevel", &EndBattlePageLevel::newLevel)
        .Field("yourLevelLabel", &EndBattlePageLevel::yourLevelLabel)
        .Field("nearLevelPrizesLabel", &EndBattlePageLevel::nearLevelPrizesLabel)
        .Field("newLevelLabel", &EndBattlePageLevel::newLevelLabel)
        .Field("newLevelPrizesLabel", &EndBattlePageLevel::newLevelPrizesLabel)
        .Field("bonusesContainer", &EndBattlePageLevel::bonusesContainer)
        .Field("itemTemplate", &EndBattlePageLevel::itemTemplate)
        .Field("showFullTime", &EndBattlePageLevel::showFullTime)
        .Message("Restart", &EndBattlePageLevel::Restart);
}

// Until Start has run there are no stats to show, so the first Enable leaves the page to Restart.
void EndBattlePageLevel::Enable() {
    if (_started) FinalState();
}

void EndBattlePageLevel::Start() {
    _started = true;
    Restart();
}

// Can be run repeatedly: it takes the stats afresh, resets the clock and the two level panels, and
// rebuilds the item list. Without a parent menu the stats already held are used.
void EndBattlePageLevel::Restart() {
    _menu = object()->GetInParents<EndBattleMenu>();
    if (_menu) endGameStats = _menu->endGameStats();
    startExp = endGameStats.playerExp;
    exp = endGameStats.deltaExp;
    int level = endGameStats.playerLevel;
    if (progressBar) {
        SetText(progressBar->LevelLabel,
                fmt::format("{}:{}/{}", Localize::T("BCS_exp"), LevelCurve::GetExpFromLevelUp(level, startExp),
                            LevelCurve::GetExpToLevelUp(level, startExp)));
        SetFill(progressBar->BlueSprite, LevelCurve::GetExpToLevelUpAlpha(level, startExp));
    }
    // For level index 4 the heading says 5, and the next-level heading says 6.
    SetText(yourLevelLabel, Localize::T("player_level") + std::to_string(level + 1));
    SetText(nearLevelPrizesLabel, Localize::Format("ui_nextlevelitems", level + 2));
    // LevelRoutine measures from this moment, so it must be set before the routine starts.
    startTime = RealNow();
    // Undoes the swap of panels that FinalState makes on a level-up.
    if (actualLevel) actualLevel->SetActive(true);
    if (newLevel) newLevel->SetActive(false);
    StartRoutine(LevelRoutine());
    FillNextLevelItems();
}

// The level stays at the one before the battle for the whole run, so a gain that passes its end
// does not restart the bar here. The new level appears only when FinalState takes over.
engine::Routine EndBattlePageLevel::LevelRoutine() {
    float fullTime = FullTime(showFullTime, exp);
    int level = endGameStats.playerLevel;
    for (;;) {
        float alpha = EndBattleAlpha(RealNow() - startTime, fullTime);
        // The gain shown and the bar's experience are one number, so that the two halves of the text agree.
        int amount = static_cast<int>(static_cast<float>(exp) * alpha);
        int e = startExp + amount;
        if (progressBar) {
            SetFill(progressBar->BlueSprite, LevelCurve::GetExpToLevelUpAlpha(level, e));
            SetText(progressBar->LevelLabel,
                    BarText(amount, LevelCurve::GetExpFromLevelUp(level, e), LevelCurve::GetExpToLevelUp(level, e)));
        }
        // Tested after drawing, so the full gain is drawn before the loop ends, and FinalState
        // follows without waiting for another frame.
        if (alpha >= 1) break;
        co_await engine::NextFrame();
    }
    FinalState();
}

// Draws the result from the totals alone, without the animation's progress, so Enable can call it
// at any time after Start.
void EndBattlePageLevel::FinalState() {
    int total = endGameStats.playerExp + endGameStats.deltaExp;
    int level = endGameStats.newLevel;
    // Once the backend has answered the report, its totals are what the home tab shows: a report that it bounded or
    // refused earned what it says, not what the battle reckoned.
    if (Velk::BCS && Velk::BCS->StatsSent && Velk::GPS) {
        total = Velk::GPS->playerExp;
        level = Velk::GPS->playerLevelIndex;
    }
    if (progressBar) {
        SetFill(progressBar->BlueSprite, LevelCurve::GetExpToLevelUpAlpha(level, total));
        // The gain is derived from the chosen total: 1000 before and 1040 now reads as 40. A total
        // below the starting experience reads as 0 rather than a negative gain.
        SetText(progressBar->LevelLabel,
                BarText(std::max(total - endGameStats.playerExp, 0), LevelCurve::GetExpFromLevelUp(level, total),
                        LevelCurve::GetExpToLevelUp(level, total)));
    }
    // Compares with the level before the battle, so the level-up panel appears only when the
    // chosen level is really higher.
    if (level > endGameStats.playerLevel) {
        if (newLevel) newLevel->SetActive(true);
        if (actualLevel) actualLevel->SetActive(false);
        int bonus = Velk::GPS ? static_cast<int>(Velk::GPS->newLevelBonus) : 0;
        SetText(newLevelLabel, Localize::Format("ui_levelnew", level + 1, bonus));
        SetText(newLevelPrizesLabel, Localize::Format("ui_newlevelitems"));
    }
}

// Lists the items and weapons whose required level lies in the range just reached or coming next,
// then lays them out. A missing catalogue or template leaves the list empty.
void EndBattlePageLevel::FillNextLevelItems() {
    if (!bonusesContainer) return;
    // The entries go under a grid inside the container when there is one, otherwise straight into
    // the container.
    engine::Ref<engine::Grid> grid = bonusesContainer->GetInChildren<engine::Grid>(engine::Search::All);
    engine::Ref<engine::Object> parent = grid ? grid->object() : bonusesContainer;
    // Restart comes through here again, and without this the earlier entries would be listed
    // twice.
    VGUITools::removeAllChildren(*parent, true);
    const InventoryScript* catalogue = Velk::IS.get();
    int from = endGameStats.playerLevel + 1;
    int top = std::max(endGameStats.newLevel, from);
    // Required levels are compared on the scale the player sees, one above the index. From index 4
    // with no level-up, `from` and `top` are both 5, so only level 6 qualifies. Reaching index 6
    // makes `top` 6, so levels 6 and 7 qualify.
    auto within = [&](int needLevel) { return needLevel > from && needLevel <= top + 1; };
    std::vector<FastInventar> listed;
    if (catalogue) {
        for (std::size_t j = 0; j < catalogue->itemDesc.size(); ++j) {
            const auto& item = catalogue->itemDesc[j];
            // The position in the catalogue serves as the item's id, so the row is kept as an
            // index and not as a pointer.
            if (item && !item->hidden && within(item->needLevel))
                listed.emplace_back(InventarType::Items, static_cast<int>(j));
        }
        for (std::size_t i = 0; i < catalogue->weaponParams.size(); ++i) {
            const auto& weapon = catalogue->weaponParams[i];
            if (weapon && !weapon->hidden && within(weapon->needLevel))
                listed.emplace_back(InventarType::Weapons, static_cast<int>(i));
        }
    }
    for (FastInventar fi : listed) {
        if (!itemTemplate) break;
        engine::Ref<engine::Object> entry = engine::Instantiate(itemTemplate, parent);
        entry->SetActive(true);
        if (engine::Ref<ItemDescIcon> icon = entry->Get<ItemDescIcon>()) {
            icon->countAsTitle = true;
            icon->SetFi(fi);
        }
    }
    // The layout is done once, after the last entry has been added, the grid first and then the
    // pages around it.
    if (grid) grid->Reposition();
    if (engine::Ref<PagePanel> pages = bonusesContainer->Get<PagePanel>()) pages->Reposition();
}

// The experience page.

void EndBattlePageSpins::Describe(engine::Type<EndBattlePageSpins>& type) {
    type.Field("_expItemsGrid", &EndBattlePageSpins::_expItemsGrid)
        .Field("_playerLevelProgress", &EndBattlePageSpins::_playerLevelProgress)
        .Field("_battlepassProgress", &EndBattlePageSpins::_battlepassProgress)
        .Field("weaponGrid", &EndBattlePageSpins::weaponGrid)
        .Field("weaponTemplate", &EndBattlePageSpins::weaponTemplate)
        .Field("showFullTime", &EndBattlePageSpins::showFullTime)
        .Field("weaponExpAdvButton", &EndBattlePageSpins::weaponExpAdvButton)
        .Field("weaponExpAdvLabel", &EndBattlePageSpins::weaponExpAdvLabel)
        .Field("weaponsHeading", &EndBattlePageSpins::weaponsHeading);
}

// The answer's state is read on every call, so a later call can return gains where an earlier one
// returned none. Callers must therefore handle a weapon that is absent from the map.
const std::map<int, int>& EndBattlePageSpins::WeaponGains() const {
    // The local pawn is gone by now; the record keeps what the backend's answer paid each weapon. Without that
    // answer the weapons have not grown, and the page shows none.
    if (Velk::BCS && !Velk::BCS->StatsSent) return NoGains();
    return endGameStats.wexp ? *endGameStats.wexp : NoGains();
}

// The order matters: the stats, the start time and the battle-pass flag must be in place before
// the routines and the weapon cells that read them.
void EndBattlePageSpins::Start() {
    _started = true;
    if (weaponGrid) VGUITools::removeAllChildren(*weaponGrid, true);
    if (engine::Ref<EndBattleMenu> menu = object()->GetInParents<EndBattleMenu>()) endGameStats = menu->endGameStats();
    startExp = endGameStats.playerExp;
    exp = endGameStats.deltaExp;
    int level = endGameStats.playerLevel;
    if (_playerLevelProgress) {
        SetText(_playerLevelProgress->LevelLabel, std::to_string(level + 1));
        float fill = LevelCurve::GetExpToLevelUpAlpha(level, startExp);
        // Both sprites start at the same fill. Afterwards only the green one grows, so the part
        // beyond the blue is the gain.
        SetFill(_playerLevelProgress->BlueSprite, fill);
        SetFill(_playerLevelProgress->GreenSprite, fill);
    }
    startTime = RealNow();
    if (weaponExpAdvLabel) weaponExpAdvLabel->object()->SetActive(false);
    _isBattlepassItemActive = false;
    if (Velk::GPS) {
        BattlePass pass(*Velk::GPS.get());
        std::shared_ptr<SeasonConfigObj> season = pass.CurrentSeason();
        // The pass bar needs a running season, an active pass, a room that is not private and a
        // next card that still exists in the season's list.
        _isBattlepassItemActive = season && pass.IsBattlepassActive() && !InPrivateRoom() &&
                                  pass.GetNextBattlepassCard(false) < static_cast<int>(season->cards.size());
    }
    if (_battlepassProgress) _battlepassProgress->object()->SetActive(_isBattlepassItemActive);
    StartRoutine(PlayerLevelRoutine());
    LoadWeaponExp();
    // Comes after the pass bar is shown or hidden, so that the grid is laid out for the items now
    // in it.
    if (_expItemsGrid) {
        if (engine::Ref<engine::Grid> grid = _expItemsGrid->Get<engine::Grid>()) grid->Reposition();
    }
}

// Runs the player's bar and the battle-pass bar from one share, so they move and finish together.
engine::Routine EndBattlePageSpins::PlayerLevelRoutine() {
    float fullTime = FullTime(showFullTime, exp);
    int level = endGameStats.playerLevel;
    int passGain = 0, passStart = 0;
    if (_isBattlepassItemActive && Velk::GPS) {
        BattlePass pass(*Velk::GPS.get());
        std::shared_ptr<SeasonConfigObj> season = pass.CurrentSeason();
        passGain = BattlepassGain(exp, season ? season->MatchExpDivider() : 0);
        // The profile's pass experience already includes this battle: a total of 250 with a gain
        // of 20 starts the bar at 230.
        passStart = Velk::GPS->battlepassExp - passGain;
        // Keeps the card the bar starts on; UpdateBattlepass compares against it to notice when a
        // card is passed.
        _battlepassLevel = pass.GetBattlepassLevelFromExp(passStart);
        if (_battlepassProgress) {
            SetText(_battlepassProgress->LevelLabel, std::to_string(_battlepassLevel + 1));
            float fill =
                BattlepassFill(passStart, pass.BPCardExp(_battlepassLevel), pass.BPCardExp(_battlepassLevel + 1));
            SetFill(_battlepassProgress->BlueSprite, fill);
            SetFill(_battlepassProgress->GreenSprite, fill);
        }
    }
    for (;;) {
        float alpha = EndBattleAlpha(RealNow() - startTime, fullTime);
        float amount = static_cast<float>(exp) * alpha;
        int e = static_cast<int>(amount + static_cast<float>(startExp));
        float f = LevelCurve::GetExpToLevelUpAlpha(level, e);
        if (_playerLevelProgress) {
            SetFill(_playerLevelProgress->GreenSprite, f);
            // A full bar means the level is passed. Both fills go to 0, because none of the
            // earlier experience belongs to the new level, and the next frame measures against the
            // raised level. At most one level is passed in a frame.
            if (f >= 1) {
                SetFill(_playerLevelProgress->BlueSprite, 0);
                SetFill(_playerLevelProgress->GreenSprite, 0);
                ++level;
                SetText(_playerLevelProgress->LevelLabel, std::to_string(level + 1));
            }
            SetText(_playerLevelProgress->GatheredExpLabel, Gathered(amount));
        } else if (f >= 1) {
            // Without a bar the level is still counted, though nothing is drawn.
            ++level;
        }
        if (_isBattlepassItemActive) UpdateBattlepass(passStart, passGain, alpha);
        if (alpha >= 1) break;
        co_await engine::NextFrame();
    }
    FinalLvlState();
}

void EndBattlePageSpins::UpdateBattlepass(int start, int gain, float alpha) {
    if (!_battlepassProgress || !Velk::GPS) return;
    BattlePass pass(*Velk::GPS.get());
    // Rounding up shows a gain from the first moments: 7 at a share of 0.1 is 0.7 and reads as 1.
    // At a share of 1 it is exactly the gain.
    int p = static_cast<int>(std::ceil(static_cast<float>(gain) * alpha));
    SetText(_battlepassProgress->GatheredExpLabel, "+" + std::to_string(p));
    int idx = pass.GetBattlepassLevelFromExp(start + p);
    SetFill(_battlepassProgress->GreenSprite, BattlepassFill(start + p, pass.BPCardExp(idx), pass.BPCardExp(idx + 1)));
    // The text jumps straight to the card reached, while the stored level rises by one a call.
    // After a jump of two cards this branch therefore runs on two successive calls before the
    // numbers agree.
    if (idx != _battlepassLevel) {
        SetFill(_battlepassProgress->BlueSprite, 0);
        SetText(_battlepassProgress->LevelLabel, std::to_string(idx + 1));
        ++_battlepassLevel;
    }
}

// Called when the animation ends and again when the page is hidden. It depends on no animation
// state, so repeated calls are harmless.
void EndBattlePageSpins::FinalLvlState() {
    if (!_playerLevelProgress) return;
    SetFill(_playerLevelProgress->GreenSprite,
            LevelCurve::GetExpToLevelUpAlpha(endGameStats.newLevel, endGameStats.playerExp + endGameStats.deltaExp));
    SetText(_playerLevelProgress->GatheredExpLabel, Gathered(static_cast<float>(endGameStats.deltaExp)));
    // The profile's level is preferred for the text; the battle's own reckoning stands in when
    // there is no profile.
    int current = Velk::GPS ? Velk::GPS->playerLevelIndex : endGameStats.newLevel;
    SetText(_playerLevelProgress->LevelLabel, std::to_string(current + 1));
    // After a level-up the blue part would show experience of the level left behind.
    if (endGameStats.playerLevel < current) SetFill(_playerLevelProgress->BlueSprite, 0);
}

// Returns an empty reference when the template, the grid or the cell component is missing, so
// callers must test the result.
engine::Ref<EndBattleWeaponCell> EndBattlePageSpins::AddCell(int weaponId) {
    if (!weaponTemplate || !weaponGrid) return {};
    engine::Ref<engine::Object> entry = engine::Instantiate(weaponTemplate, weaponGrid);
    entry->SetName("weapon" + std::to_string(weaponId));  // each cell has a path of its own
    entry->SetActive(true);
    engine::Ref<EndBattleWeaponCell> cell = entry->Get<EndBattleWeaponCell>();
    if (!cell) return {};
    // Must precede EndbattleInvalidate, which looks up the name and colour by this id.
    cell->weaponId = weaponId;
    cell->EndbattleInvalidate();
    return cell;
}

// Creates a cell for each gain, draws it as it was before the battle and starts its own routine.
// The heading is settled first, so it is right even without a profile.
void EndBattlePageSpins::LoadWeaponExp() {
    if (weaponsHeading) weaponsHeading->object()->SetActive(!WeaponGains().empty());
    if (!Velk::GPS) return;
    const WeaponExp& weapons = Velk::GPS->weaponExp;
    for (const auto& [weaponId, gain] : WeaponGains()) {
        engine::Ref<EndBattleWeaponCell> cell = AddCell(weaponId);
        if (!cell) continue;
        // Kept so that Disable can bring each bar to its end.
        _weapons.push_back(cell);
        // The profile already counts the gain: a total of 500 with a gain of 30 starts the bar at
        // 470, and the level is taken from that.
        int old = weapons.GetWeaponExp(weaponId) - gain;
        int level = weapons.GetLevel(old);
        SetText(cell->lvlLabel, std::to_string(level + 1));
        float fill = weapons.GetExpToLevelUpAlpha(level, old);
        SetFill(cell->fillSprite, fill);
        SetFill(cell->fillSpriteAddExp, fill);
        StartRoutine(WeaponRoutine(cell, old, gain));
        CheckNewMod(weaponId);
    }
    if (weaponGrid) {
        if (engine::Ref<engine::Grid> grid = weaponGrid->Get<engine::Grid>()) grid->Reposition();
    }
}

// Requires the profile to exist, which LoadWeaponExp checks before starting it; the reference to
// its weapon experience is kept from frame to frame.
engine::Routine EndBattlePageSpins::WeaponRoutine(engine::Ref<EndBattleWeaponCell> cell, int old, int gain) {
    const WeaponExp& weapons = Velk::GPS->weaponExp;
    // Uses the player's gain, not the weapon's, so the weapon bars run exactly as long as the
    // level bar.
    float fullTime = FullTime(showFullTime, exp);
    int level = weapons.GetLevel(old);
    for (;;) {
        // Tested on every frame, since LoadWeaponExpAfterAds can empty the grid while the bar is
        // still running.
        if (!cell) co_return;
        float alpha = EndBattleAlpha(RealNow() - startTime, fullTime);
        int e = static_cast<int>(static_cast<float>(gain) * alpha + static_cast<float>(old));
        float f = weapons.GetExpToLevelUpAlpha(level, e);
        SetFill(cell->fillSpriteAddExp, f);
        SetText(cell->gainLabel, Gathered(static_cast<float>(gain) * alpha));
        // As with the player's bar, passing a level empties both fills and measures the next frame
        // against the level above.
        if (f >= 1) {
            SetFill(cell->fillSprite, 0);
            SetFill(cell->fillSpriteAddExp, 0);
            ++level;
            SetText(cell->lvlLabel, std::to_string(level + 1));
        }
        if (alpha >= 1) break;
        co_await engine::NextFrame();
    }
    FinalWeaponState(*cell);
}

// Takes the fill and the level from the profile, which holds the finished totals, and the gain
// from the record. A weapon without a recorded gain shows 0.
void EndBattlePageSpins::FinalWeaponState(EndBattleWeaponCell& cell) {
    if (!Velk::GPS) return;
    const WeaponExp& weapons = Velk::GPS->weaponExp;
    SetFill(cell.fillSpriteAddExp, weapons.GetFillCount(cell.weaponId));
    auto gained = WeaponGains().find(cell.weaponId);
    SetText(cell.gainLabel, Gathered(gained == WeaponGains().end() ? 0.f : static_cast<float>(gained->second)));
    SetText(cell.lvlLabel, std::to_string(weapons.GetLevel(weapons.GetWeaponExp(cell.weaponId)) + 1));
}

// Puts a marker in the inventory when this battle unlocked a mod for the weapon. The old level is
// recomputed from the total less the gain, so nothing has to be stored before the battle.
void EndBattlePageSpins::CheckNewMod(int weaponId) {
    if (!Velk::GPS || !Velk::IS) return;
    const WeaponExp& weapons = Velk::GPS->weaponExp;
    const std::map<int, int>& gains = WeaponGains();
    auto gained = gains.find(weaponId);
    int gain = gained == gains.end() ? 0 : gained->second;
    int current = weapons.GetWeaponLevel(weaponId);
    int oldLevel = weapons.GetLevel(weapons.GetWeaponExp(weaponId) - gain);
    const auto& rows = Velk::IS->weaponParams;
    if (weaponId < 0 || weaponId >= std::ssize(rows) || !rows[weaponId]) return;
    WSkinDesc mod = rows[weaponId]->LastUnlockedMod(current);
    // Required levels are one above the index: going from index 2 to 3 marks a mod that needs
    // level 4. A mod that needs a lower level than the one just reached gets no mark.
    if (oldLevel < current && mod.obj && mod.needLvl == current + 1) {
        // The path leads through the slot, the weapon's group, the weapon and the mod's group to
        // the mod itself, so it must match the names used in the inventory's menu tree.
        HotMarker::ToggleMark(
            engine::Format("inventory_menu/slot{0}/Arsenal_menu/{1}/w{2:000}/wskins_menu/{3}/q{4}",
                           PlayerScript::invSlotOfWeapon(weaponId), WeaponGroupName(rows[weaponId]->weaponGroup),
                           weaponId, UpgradeGroupName(mod.obj->group), mod.obj->id),
            true);
    }
}

// Hiding the page finishes every bar at once, so a later showing has the final values. Before
// Start there are neither stats nor cells to finish.
void EndBattlePageSpins::Disable() {
    if (!_started) return;
    FinalLvlState();
    for (const engine::Ref<EndBattleWeaponCell>& cell : _weapons) {
        // Cells removed from the grid since they were stored are skipped.
        if (cell) FinalWeaponState(*cell);
    }
}

// Replaces the cells with finished ones built from the profile's current totals. No routines are
// started and the cells are not added to `_weapons`, as there is no animation left to complete.
void EndBattlePageSpins::LoadWeaponExpAfterAds() {
    if (!weaponGrid || !Velk::GPS) return;
    VGUITools::removeAllChildren(*weaponGrid, true);
    const WeaponExp& weapons = Velk::GPS->weaponExp;
    for (const auto& [weaponId, gain] : WeaponGains()) {
        engine::Ref<EndBattleWeaponCell> cell = AddCell(weaponId);
        if (!cell) continue;
        int total = weapons.GetWeaponExp(weaponId);
        int level = weapons.GetLevel(total);
        SetText(cell->lvlLabel, std::to_string(level + 1));
        // Both fills are measured on the current level: with a total of 500 and a gain of 30, the
        // lower one stands for 470 and the upper for 500. SetFill keeps the lower from going below
        // 0 if the level was passed in this battle.
        SetFill(cell->fillSprite, weapons.GetExpToLevelUpAlpha(level, total - gain));
        SetFill(cell->fillSpriteAddExp, weapons.GetExpToLevelUpAlpha(level, total));
        SetText(cell->gainLabel, Gathered(static_cast<float>(gain)));
        CheckNewMod(weaponId);
    }
    if (engine::Ref<engine::Grid> grid = weaponGrid->Get<engine::Grid>()) grid->Reposition();
}

}  // namespace velk
