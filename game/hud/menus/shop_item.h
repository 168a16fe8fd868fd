#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"

/// A tile of the in-battle shop and of the loadout editor: one weapon or item that the player may put into a slot of
/// a loadout set. The tile owns the widgets; what it shows and how it answers a click is its product, a plain object
/// that the factories choose by the item's kind and the battle's game type, and that a new binding replaces.
namespace velk {

class ShopItem;

/// The loadout slot that a page of products fills; the page number is the slot's index.
enum class ProductPage {
    none = -1,
    main = 0,
    secondary = 1,
    melee = 2,
    assaultItem = 3,
    tacticalItem = 4,
    killstreak = 5
};

class IShopProduct {
public:
    virtual ~IShopProduct() = default;
    virtual void Invalidate() {
        LoadTexture();
        LoadRarity();
        SetName(GetName());
    }
    virtual void LoadTexture() {}
    virtual std::string GetName() const { return {}; }
    virtual void LoadRarity();
    virtual void OnProductClick();
    virtual void Show(bool isSetted) = 0;
    /// Weapons or items for the products of those kinds, none otherwise.
    virtual InventarType kind() const { return InventarType::None; }

    ShopItem* tile() const { return _tile.get(); }
    int itemId() const { return _itemId; }

protected:
    explicit IShopProduct(ShopItem& tile, bool takeItemId);
    void SetName(const std::string& name);
    void ShowCountLabel(bool shown);

    engine::Ref<ShopItem> _tile;
    int _itemId = -1;
};

/// The weapon products draw the weapon's name, the rarity of the skin on it and its stattrack mark.
class WeaponShopProduct : public IShopProduct {
public:
    void Invalidate() override;
    std::string GetName() const override;
    void LoadRarity() override;
    InventarType kind() const override { return InventarType::Weapons; }

protected:
    using IShopProduct::IShopProduct;
    int CurrentSkin() const;
};

class ItemShopProduct : public IShopProduct {
public:
    void Invalidate() override;
    std::string GetName() const override;
    InventarType kind() const override { return InventarType::Items; }

protected:
    using IShopProduct::IShopProduct;
};

/// An empty slot.
class NonTypeShopProduct : public IShopProduct {
public:
    explicit NonTypeShopProduct(ShopItem& tile) : IShopProduct(tile, false) {}
    void Invalidate() override;
    void Show(bool isSetted) override;
};

class ClassicWeaponShopProduct : public WeaponShopProduct {
public:
    explicit ClassicWeaponShopProduct(ShopItem& tile) : WeaponShopProduct(tile, true) {}
    void Show(bool isSetted) override;
    void ShowLock();
};

class ClassicItemShopProduct : public ItemShopProduct {
public:
    explicit ClassicItemShopProduct(ShopItem& tile) : ItemShopProduct(tile, true) {}
    void Show(bool isSetted) override;
};

class ShootingRangeWeaponShopProduct : public WeaponShopProduct {
public:
    explicit ShootingRangeWeaponShopProduct(ShopItem& tile) : WeaponShopProduct(tile, true) {}
    void Show(bool isSetted) override;
};

class ShootingRangeItemShopProduct : public ItemShopProduct {
public:
    explicit ShootingRangeItemShopProduct(ShopItem& tile) : ItemShopProduct(tile, true) {}
    void Show(bool isSetted) override;
};

/// The bomb mode's products are bought with the round money: they show their price, and a product the money does not
/// reach is locked. An item is bought once per page and round.
class BombWeaponShopProduct : public WeaponShopProduct {
public:
    explicit BombWeaponShopProduct(ShopItem& tile) : WeaponShopProduct(tile, true) {}
    void Show(bool isSetted) override;
    void OnProductClick() override;
    /// Nothing for a melee weapon; the most an int holds for a weapon without a price.
    int Price() const;
};

class BombItemShopProduct : public ItemShopProduct {
public:
    explicit BombItemShopProduct(ShopItem& tile) : ItemShopProduct(tile, true) {}
    void Show(bool isSetted) override;
    void OnProductClick() override;
    int Price() const;

    bool LockBuy = false;  // bought this round
};

class IShopProductFactory {
public:
    virtual ~IShopProductFactory() = default;
    virtual std::unique_ptr<IShopProduct> CreateProduct(ShopItem& item) = 0;
};

/// The product of the battle's game type: the shooting range's, the bomb mode's, else the classic one (also outside a
/// battle).
class WeaponShopFactory : public IShopProductFactory {
public:
    std::unique_ptr<IShopProduct> CreateProduct(ShopItem& item) override;
};

class ItemShopFactory : public IShopProductFactory {
public:
    std::unique_ptr<IShopProduct> CreateProduct(ShopItem& item) override;
};

class ShopItem : public engine::Component {
public:
    static void Describe(engine::Type<ShopItem>& type);

    int itemId = -1;
    engine::Ref<engine::UiTexture> itemTexture;  // optional
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Sprite> rareSprite;  // tinted with the rarity's colour
    engine::Ref<engine::Label> _countLabel;
    engine::Ref<engine::Label> _stattrackLabel;
    engine::Ref<engine::Object> _lvlObj;
    engine::Ref<engine::Label> _lvlLabel;
    engine::Ref<engine::Sprite> _fillSprite;
    engine::Ref<engine::Object> _lockSprite;
    engine::Ref<engine::Object> _lockerSprite;
    engine::Ref<engine::Label> _lockLvlLabel;
    std::vector<engine::Color> priceColors{engine::kWhite, engine::Color{1, 0.27f, 0.27f, 1}};
    engine::Ref<engine::Sprite> _settedSprite;
    engine::Ref<engine::Button> _clickButton;
    /// The icon glyph of the tile's kind; not every tile has one.
    engine::Ref<engine::Label> kindIcon;
    engine::Ref<engine::Sprite> kindPicture;  // in the glyph's place for a kind that the icon face lacks

    IShopProduct* Product() const { return _product.get(); }
    bool Setted() const { return _setted; }
    void SetSetted(bool setted);
    bool Locked() const { return _locked; }
    void SetLocked(bool locked);
    void Bind(FastInventar item) { Bind(item.num, item.type); }
    void Bind(int id, InventarType type);
    std::unique_ptr<IShopProduct> CreateShopProduct(InventarType type);
    InventarType GetInventarType() const { return _product ? _product->kind() : InventarType::None; }
    FastInventar value() const { return {GetInventarType(), itemId}; }
    /// The first click handler of a product tile: the product's own answer.
    void OnProductClick();

private:
    std::unique_ptr<IShopProduct> _product;
    bool _setted = false;
    bool _locked = false;
};

}  // namespace velk
