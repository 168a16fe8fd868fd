#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/ui/framework/menu_default_item.h"

/// The weapon's progress: one tile per level up to its last modification, each with the modification that the level
/// opens, the line of the weapon's experience under them, the turning weapon and the player's experience cards; and
/// the dialog that spends cards on the weapon.
namespace velk {

class IncDecButton;
class WeaponExp;
class WeaponsRoom;
struct WeaponParamsObj;

namespace data {

/// One tile of the progress menu: the level it stands for, shown from 1, and the catalogue's weapon skin that the
/// level opens (-1: none).
struct ProgressTile {
    int level = 0;
    int skinId = -1;
    bool operator==(const ProgressTile&) const = default;
};

/// As many tiles as the last modification's level, or the weapon's level index + 2 when that is more; each level
/// takes at most one modification, the first of those that need it.
std::vector<ProgressTile> ProgressTiles(const WeaponParamsObj& row, int levelIndex);

/// What spending cards would make of a weapon: the level reached, the experience inside it and its span, and how far
/// the stored experience and the total fill that level.
struct LevelUpPreview {
    int level = 0;  // index
    int inLevel = 0;
    int span = 0;
    float storedFill = 0;
    float totalFill = 0;
};
LevelUpPreview PreviewLevelUp(const WeaponExp& curve, int stored, int added);

}  // namespace data

/// A level's tile: the level, the modification's picture and name, and the lock while the weapon is below it.
class WeaponUpgradeItem : public MenuDefaultItem {
public:
    static void Describe(engine::Type<WeaponUpgradeItem>& type);

    engine::Ref<engine::Label> requiredLevelLabel;
    engine::Ref<engine::Object> _contentObject;  // shown when the level opens a modification
    engine::Ref<engine::Object> closedItem;      // the lock
    engine::Ref<engine::Object> _plainObject;    // shown when the level opens none
    // `itemId`: the weapon skin, -1 for a level without one.
    int requiredLvl = 0;  // shown level
    int _weaponId = -1;

    void Bind(int weaponId, int skinId, int level);
    /// Also the lock, the level and which of the two contents shows.
    void Invalidate() override;
    void LoadTexture() override;
    /// The skin's base name, else the weapon's; empty without a skin.
    std::string GetName() const override;
    /// The broadcast "WeaponsExpUpdate".
    void WeaponsExpUpdate() { Invalidate(); }
};

/// The tab "WSKINSPROGRESS_QD", for the weapon of the preview room.
class WModsProgressMenu : public engine::Component {
public:
    static void Describe(engine::Type<WModsProgressMenu>& type);

    engine::Ref<engine::ScrollView> _scrollView;
    engine::Ref<engine::Grid> _grid;
    engine::Ref<engine::Object> tileTemplate;
    engine::Ref<engine::UiTexture> preview;  // the preview room's picture, which a drag turns
    engine::Ref<engine::Label> weaponName;
    std::vector<engine::Ref<engine::Label>> _expCardsLabels;     // by the place of the card kind
    std::vector<engine::Ref<engine::UiTexture>> _expCardsIcons;  // likewise
    engine::Ref<engine::Widget> _lineSprite;
    engine::Ref<engine::Widget> _fillSprite;
    engine::Ref<engine::Label> _expLabel;
    engine::Ref<WeaponsRoom> _roomWeapon;
    float _newWpnRotation = 0;  // degrees

    /// Rebuilds the tiles for the weapon of the preview room.
    void Invalidate();
    void RedrawAll();
    void OnUseExpCardClick();
    void OnBuyExpCardClick();
    void OnDrag(engine::Vec2 delta);
    /// The broadcast "WeaponsExpUpdate": a level gained may need more tiles, so they are made anew.
    void WeaponsExpUpdate() { Invalidate(); }

    int weaponId() const;

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

private:
    engine::Routine RedrawLine();
};

/// "dialog_weaponlvlup": a counter per card kind, the level the chosen cards would reach, and their use (request 911).
class WeaponLvlupDialog : public engine::Component {
public:
    static void Describe(engine::Type<WeaponLvlupDialog>& type);

    engine::Ref<engine::Label> _expAmountLabel, _curLvlLabel, _nextLvlLabel;
    engine::Ref<engine::Sprite> _oldExpSlider, _nextExpSlider;
    std::vector<engine::Ref<IncDecButton>> _counters;     // by the place of the card kind
    std::vector<engine::Ref<engine::Label>> _cardLabels;  // "+100 EXP", likewise
    std::vector<engine::Ref<engine::UiTexture>> _cardIcons;
    engine::Ref<engine::Label> weaponName;
    engine::Ref<engine::Button> upgradeButton;  // enabled while the chosen cards add experience that the weapon takes
    int _weaponId = -1;
    int _additionalExp = 0;
    std::vector<int> _cardsCosts;  // the chosen count per card kind

    void Bind(int weaponId);
    /// Whether the backend takes cards for the weapon: one that the player owns or may carry, below its top level.
    bool WeaponTakesCards() const;
    void OnUpgradeClick();
    void Recount();
    void Redraw();
    /// The broadcast "WeaponsExpUpdate": the spent cards are gone, so the counters start again.
    void WeaponsExpUpdate();

    void Enable() override;
    void Disable() override;

private:
    void OpenCounters();
};

}  // namespace velk
