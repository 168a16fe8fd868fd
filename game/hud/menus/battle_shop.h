#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/hud/menus/shop_item.h"

/// The in-battle shop: the screen on which the player fills the six shown slots of a loadout set (main, secondary and
/// melee weapon, assault and tactical item, kill-streak weapon) from what the catalogue offers, and switches between
/// the three sets. Nothing is paid here. The screen edits working copies of the profile's sets; a shop object chosen
/// by the game type decides what is offered, which slots are open and how the choice reaches the pawn.
namespace velk {

enum class GameType;
enum class WeaponGroup;
class BattleShopMenu;
class PlayerScript;
struct WeaponParamsObj;

class IBattleShop {
public:
    virtual ~IBattleShop() = default;
    virtual void Initialize() = 0;
    virtual void FillProducts() = 0;
    virtual void CheckProductsTypes() = 0;
    virtual void OnProductClick(ShopItem& item) = 0;
    virtual void Close() = 0;
    virtual void RedrawItems() = 0;
    /// The screen that the shop draws on; none once it is gone.
    virtual BattleShopMenu* screen() const = 0;
};

class BattleShopBase : public IBattleShop {
public:
    explicit BattleShopBase(BattleShopMenu& menu);

    static ProductPage GetPage(WeaponGroup group);
    /// Indexes of the weapon table: rows without an order first in table order, then the others by order.
    virtual void SortWeaponsByOrder(std::vector<int>& indexes) const;
    virtual void SortItemsByOrder(std::vector<int>& indexes) const;

    void Initialize() override;
    void OnProductClick(ShopItem& item) override;
    void RedrawItems() override;
    void Close() override;
    BattleShopMenu* screen() const override;

    /// Whether any entry of the set being edited is that value.
    bool HasToBeGiven(FastInventar value) const;
    /// Hands the set being edited to the local pawn, from its last entry down, so that the main weapon ends in hand.
    /// Only weapons and items are given; the set's character and special item stay in the profile.
    void GiveItems(bool dropWeapons);
    void GiveItemsAfterRespawn(int subscription);
    /// The profile's sets become the working copies, and its selected set the one being edited.
    void SaveSets();
    bool Initialized() const { return _initialized; }
    std::vector<FastInventar>& _currentSetInventory() const;

protected:
    /// Makes a tile of the product grid for the value and files it under the page.
    ShopItem* AddProduct(FastInventar value, ProductPage page);
    void FillWeapons(const std::function<bool(const WeaponParamsObj&)>& offered);
    void FillItems();
    /// Shows the lock sprites of every loadout slot but the open ones, hides the set toggles and shows the label
    /// that stands in for them.
    void OpenOnlySlots(std::span<const int> open);
    PlayerScript* LocalPawn() const;

    engine::Ref<BattleShopMenu> _shopMenu;
    engine::Ref<engine::Label> _moneyLabel;
    engine::Ref<engine::Grid> _productsGrid;
    engine::Ref<engine::Object> _shopItemTemplate;
    std::vector<engine::Ref<engine::Sprite>> _setsItemsLockSprites;
    std::vector<engine::Ref<ShopItem>> _loadoutItems;
    std::vector<engine::Ref<engine::Toggle>> _setsToggles;
    bool _initialized = false;

private:
    int _nextSubscription = 0;
};

/// Every battle type without a shop of its own: all visible weapons and items, every slot, the three sets.
class ClassicBattleShop : public BattleShopBase {
public:
    using BattleShopBase::BattleShopBase;
    void FillProducts() override;
    void CheckProductsTypes() override {}
};

/// The shooting range gives at once, wherever the player stands, and keeps no choice.
class ShootingRangeBattleShop : public ClassicBattleShop {
public:
    using ClassicBattleShop::ClassicBattleShop;
    void Close() override;
};

/// Gun game, knives and random weapons: the melee weapon is all one chooses.
class KnifesBattleShop : public BattleShopBase {
public:
    using BattleShopBase::BattleShopBase;
    void FillProducts() override;
    void CheckProductsTypes() override;
};

/// Snipers: a rifle of the tactical group and a melee weapon.
class SniperBattleShop : public BattleShopBase {
public:
    using BattleShopBase::BattleShopBase;
    void FillProducts() override;
    void CheckProductsTypes() override;
};

/// The tutorial's shop: the one weapon of its step, under the finger, for slot 0 alone. Whatever is chosen, closing
/// hands out what the tutorial gives and moves it on to its next step.
class TutorialBattleShop : public BattleShopBase {
public:
    using BattleShopBase::BattleShopBase;
    void Initialize() override;
    void FillProducts() override;
    void CheckProductsTypes() override;
    void OnProductClick(ShopItem& item) override;
    void Close() override;
};

/// The bomb mode's shop: what the round money buys, priced and sorted by the mode's price tables, for every slot but
/// the kill streak's, in one set that starts as the pawn's loadout. A bought weapon is taken at the close, dropping the
/// one it replaces; one item per page and round.
class BombBattleShop : public BattleShopBase {
public:
    using BattleShopBase::BattleShopBase;
    void Initialize() override;
    void FillProducts() override;
    void CheckProductsTypes() override;
    void OnProductClick(ShopItem& item) override;
    void Close() override;
    /// The products, and the round money over them.
    void RedrawItems() override;
    void SortWeaponsByOrder(std::vector<int>& indexes) const override;
    void SortItemsByOrder(std::vector<int>& indexes) const override;
    /// A new round buys items again.
    void ResetBuyingLock();
    void FillTemporaryInventoryByPlayerInventory();
};

/// The loadout editor of the menu scene: it saves the sets whenever it closes and gives nothing.
class NonBattleShop : public ClassicBattleShop {
public:
    using ClassicBattleShop::ClassicBattleShop;
    void Initialize() override;
    void Close() override;
};

}  // namespace velk
