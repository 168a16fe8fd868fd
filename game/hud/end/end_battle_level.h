#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/battle/end_game_stats.h"

/// The level page and the experience page of the end-of-battle menu: bars that fill on the real-time clock from what
/// the player had before the battle to what it earned, the level-up with its bonus, the items the new levels unlock,
/// the battle pass and each weapon that gained experience. A page hidden and shown again shows its final state.
namespace velk {

class EndBattleMenu;

/// A level bar: the level before and the gain over it, with the level and the gain as texts.
class PlayerProgress : public engine::Component {
public:
    static void Describe(engine::Type<PlayerProgress>& type);

    engine::Ref<engine::Sprite> BlueSprite, GreenSprite;
    engine::Ref<engine::Label> LevelLabel, GatheredExpLabel;
};

/// One weapon's bar on the experience page.
class EndBattleWeaponCell : public engine::Component {
public:
    static void Describe(engine::Type<EndBattleWeaponCell>& type);

    /// The weapon's name and rarity colour.
    void EndbattleInvalidate();

    int weaponId = -1;
    /// `gainLabel` tells the experience that the weapon gained, as the backend paid it.
    engine::Ref<engine::Label> lvlLabel, nameLabel, gainLabel;
    engine::Ref<engine::Sprite> fillSprite, fillSpriteAddExp, rareSprite;
};

/// The animation step: how far a bar has come after `elapsed` of `fullTime` seconds.
float EndBattleAlpha(double elapsed, float fullTime);
/// The battle-pass gain of a battle's experience: at most 20.
int BattlepassGain(int deltaExp, float divider);
/// The filled part of a battle-pass card; full at the last card, whose next threshold is its own.
float BattlepassFill(int exp, int cardExp, int nextCardExp);

class EndBattlePageLevel : public engine::Component {
public:
    static void Describe(engine::Type<EndBattlePageLevel>& type);

    void Restart();
    void FinalState();

    engine::Ref<PlayerProgress> progressBar;
    engine::Ref<engine::Object> actualLevel, newLevel;
    engine::Ref<engine::Label> yourLevelLabel, nearLevelPrizesLabel, newLevelLabel, newLevelPrizesLabel;
    engine::Ref<engine::Object> bonusesContainer;
    engine::Ref<engine::Object> itemTemplate;
    float showFullTime = 3;  // seconds

    void Start() override;
    void Enable() override;

private:
    engine::Routine LevelRoutine();
    void FillNextLevelItems();

    engine::Ref<EndBattleMenu> _menu;
    double startTime = 0;  // real-time seconds
    int startExp = 0;
    int exp = 0;
    EndGameStats endGameStats;
    bool _started = false;
};

class EndBattlePageSpins : public engine::Component {
public:
    static void Describe(engine::Type<EndBattlePageSpins>& type);

    void LoadWeaponExp();
    void LoadWeaponExpAfterAds();
    /// One step of the battle-pass bar.
    void UpdateBattlepass(int start, int gain, float alpha);
    void FinalLvlState();
    void FinalWeaponState(EndBattleWeaponCell& cell);
    void CheckNewMod(int weaponId);

    engine::Ref<engine::Object> _expItemsGrid;
    engine::Ref<PlayerProgress> _playerLevelProgress, _battlepassProgress;
    engine::Ref<engine::Object> weaponGrid;
    engine::Ref<engine::Object> weaponTemplate;
    float showFullTime = 3;  // seconds
    engine::Ref<engine::Object> weaponExpAdvButton;
    engine::Ref<engine::Label> weaponExpAdvLabel;
    /// The weapons' heading, shown only over weapons that gained.
    engine::Ref<engine::Label> weaponsHeading;

    void Start() override;
    void Disable() override;

private:
    engine::Routine PlayerLevelRoutine();
    engine::Routine WeaponRoutine(engine::Ref<EndBattleWeaponCell> cell, int old, int gain);
    engine::Ref<EndBattleWeaponCell> AddCell(int weaponId);
    const std::map<int, int>& WeaponGains() const;

    EndGameStats endGameStats;
    double startTime = 0;
    int startExp = 0;
    int exp = 0;
    std::vector<engine::Ref<EndBattleWeaponCell>> _weapons;
    bool _isBattlepassItemActive = false;
    int _battlepassLevel = 0;
    bool _started = false;
};

}  // namespace velk
