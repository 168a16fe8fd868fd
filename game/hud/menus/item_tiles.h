#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"

/// The tiles that show one weapon, one weapon skin or one day's bonus in the lists of several screens; the screens
/// that own the lists fill them.
namespace velk {

class HotMarker;
class MarketItem;

/// A weapon's entry: its name and picture, the rarity of the skin on it, its lock and the level it needs, the
/// player's level with it and the marks of the chosen and the used entry.
class WeaponItem : public engine::Component {
public:
    static void Describe(engine::Type<WeaponItem>& type);

    engine::Ref<engine::Label> title;
    engine::Ref<engine::UiTexture> tx;
    engine::Color lockTxColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Sprite> checkmark;
    engine::Ref<engine::Sprite> rareSprite;  // tinted with the rarity's colour
    engine::Ref<engine::Object> lockSprite;
    engine::Ref<engine::Label> lockLvlLabel;
    engine::Ref<engine::Object> lvl;
    engine::Ref<engine::Label> lvlLabel;
    engine::Ref<engine::Sprite> isSetSprite;
    engine::Ref<engine::Sprite> fillSprite, fillSpriteAddExp;
    engine::Ref<engine::Object> loading;
    int order = 0;
    int weaponId = -1;
    int skinId = -1;  // -1 shows the skin the player put on the weapon
    bool isSetUi = false;

    bool isSet() const { return _isSet; }
    void SetIsSet(bool value);
    bool selected() const { return _selected; }
    void SetSelected(bool value);

    virtual void UpdateURI();
    virtual void ShowLock();
    virtual std::string GetName() const;
    virtual void OnClick();

    void Invalidate();
    /// The end-of-battle pages: the weapon as the player carried it, without waiting for anything.
    void EndbattleInvalidate();
    void SetDefaultSkin();
    void LoadLevel();
    /// The broadcast "UnlockEvent".
    void UnlockEvent() { Invalidate(); }

    void Wake() override;

protected:
    engine::Ref<HotMarker> _hot;

private:
    /// The rarity shown: that of the skin named or worn, else of the row.
    int Rarity(bool rowWithoutSkin) const;

    bool _selected = false;
    bool _isSet = false;
};

/// A weapon picture without lock and click, for the task screens.
class WeaponItemTask : public WeaponItem {
public:
    static void Describe(engine::Type<WeaponItemTask>& type);
    void ShowLock() override {}
    void OnClick() override {}
};

/// What a list that owns weapon-skin tiles answers when one is pressed.
class IMarketItemList {
public:
    virtual ~IMarketItemList() = default;
    virtual void onItemClick(MarketItem& item) = 0;
};

/// A weapon skin's tile (or a charm's, or any entry of the skin registry): icon, weapon and skin name, stattrack
/// mark, count, market price, collection icon and rarity; and the data its lists sort and filter on.
class MarketItem : public engine::Component {
public:
    static void Describe(engine::Type<MarketItem>& type);

    engine::Ref<engine::UiTexture> ico;
    engine::Ref<engine::UiTexture> icoCollection;  // optional
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Label> countLabel;  // optional
    engine::Ref<engine::Label> priceLabel;  // optional
    engine::Ref<engine::Sprite> rareSprite;
    int rareType = 0;
    float price = 0;        // gold
    std::int64_t time = 0;  // Unix seconds, the market page's sort key
    int cnt = 0;
    int state = 0;                               // of a market order: 0 on sale
    engine::Ref<engine::Label> _stattrackLabel;  // optional
    bool isMine = false;
    std::int64_t id = 0;  // the market order

    int skinId() const { return _skinId; }
    /// A dragged tile scrolls the list.
    void Bind(int skinId, engine::Ref<engine::ScrollView> scrollView = {});
    void Show();
    void ShowWeapon(int weaponId);
    void ClearSlot();
    void OnClick();

private:
    int _skinId = -1;
};

/// A day's place in the daily bonus dialog; the dialog fills it.
class BonusItem : public engine::Component {
public:
    static void Describe(engine::Type<BonusItem>& type);

    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> label;
    int index = 0;
};

}  // namespace velk
