#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/economy/pack_box.h"

/// The store's large single-offer tiles: the pack's things as icons, a weapon's statistics when it holds one, a title
/// that names the day's offer while its countdown runs, and a buy button. `BigPackShop` sells a pack for the store's
/// money through the platform; `BundlesPage` places one for each pack on the store's packs page.
namespace velk {

class ItemDescIcon;
class RealPriceButton;

class BigSpecialEventShop : public engine::Component {
public:
    static void Describe(engine::Type<BigSpecialEventShop>& type);

    std::vector<engine::Ref<ItemDescIcon>> items;  // the icon slots
    engine::Ref<RealPriceButton> buyButton;
    std::vector<engine::Ref<engine::Label>> ttx;  // the weapon's statistics, in the order of WeaponInfo::ToScreen
    engine::Ref<engine::Label> timer;
    engine::Ref<engine::Label> titleLabel;
    engine::Ref<engine::Label> nameLabel;  // what the tile sells
    bool isWeapon = false;

    virtual void PackInit() {}
    /// Shows the countdown's panel.
    virtual void EnableTimer();

    void Start() override { PackInit(); }

protected:
    bool timing() const;
    void ShowTitle();
    /// Slot i shows thing i, so far as both go; the other slots hide.
    void ShowThings(const std::vector<FastInventar>& things, const std::vector<int>& counts);
    /// The statistics of the first slot's weapon while the tile holds one, else their rows hide.
    void ShowWeaponStats(const std::vector<FastInventar>& things);
};

class BigPackShop : public BigSpecialEventShop {
public:
    static void Describe(engine::Type<BigPackShop>& type);

    data::PackInfo info;  // written by the page that places the tile, before it starts

    void PackInit() override;
    void EnableTimer() override;
    void onBuyClick();
    /// The buy button shows while the pack may still be offered.
    void NotifyUpdate();
    void ItemsCubesUpdate() { NotifyUpdate(); }

    void Update() override;

private:
    int _sec = -1;  // the second last drawn
};

/// The store's packs page: a large tile for each one-time and weapon pack that the player may still buy.
class BundlesPage : public engine::Component {
public:
    static void Describe(engine::Type<BundlesPage>& type);

    engine::Ref<engine::Object> tileTemplate;  // carries a BigPackShop
    engine::Ref<engine::Object> container;     // laid out by its grid
    engine::Ref<engine::Object> empty;         // shown while no pack is offered

    void NotifyUpdate();
    void ItemsCubesUpdate() { NotifyUpdate(); }

    void Start() override;
    /// A pack bought while the page was hidden has left it when the page shows again.
    void Enable() override { NotifyUpdate(); }

private:
    bool built = false;
};

}  // namespace velk
