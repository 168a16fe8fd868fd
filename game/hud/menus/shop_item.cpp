/*
 * Draws a weapon or item into a shop tile and passes the tile's clicks on to the shop. Binding a
 * tile stores the id, lets a factory pick a product by kind and by the running battle's game type,
 * and calls the product's Show, which fills the tile's widgets. A product copies the tile's id
 * when it is made, so the id has to be set first. The tile itself holds the two flags, taken and
 * locked, which the products set while drawing and read again when a click arrives.
 */
#include "game/hud/menus/shop_item.h"

#include <algorithm>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/ui/framework/tools.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr engine::Color kNoneOwned{1, 0.27f, 0.27f, 1};

std::string Element(std::string_view list, int index) {
    const std::vector<std::string>& names = Localize::TT(list);
    return index >= 0 && index < std::ssize(names) ? names[index] : std::string();
}

// The row stays owned by weaponParams. Null stands for no table, an id out of range or an empty
// entry, and callers test for it.
const WeaponParamsObj* WeaponRow(int id) {
    if (!Velk::IS || id < 0 || id >= std::ssize(Velk::IS->weaponParams)) return nullptr;
    return Velk::IS->weaponParams[id].get();
}

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <class T>
void ShowWidget(const engine::Ref<T>& widget, bool shown) {
    if (widget) ShowObject(widget->object(), shown);
}

bool InGameType(GameType type) { return Velk::BCS && Velk::BCS->gameType == type; }

// The weapon with the skin the player put on it, or the item.
void ShowPicture(ShopItem& tile, FastInventar item) {
    if (tile.itemTexture) tile.itemTexture->texture = Velk::RM.getTextureByFI(item, 0);
}

}  // namespace

// The id is copied here and not followed later: a tile whose itemId changes needs a new product,
// which Bind makes. Without takeItemId the product keeps -1, which the lookups treat as no item.
IShopProduct::IShopProduct(ShopItem& tile, bool takeItemId) : _tile(&tile), _itemId(takeItemId ? tile.itemId : -1) {}

void IShopProduct::SetName(const std::string& name) {
    if (_tile && _tile->nameLabel) _tile->nameLabel->SetText(name);
}

void IShopProduct::ShowCountLabel(bool shown) {
    if (_tile) ShowWidget(_tile->_countLabel, shown);
}

void IShopProduct::LoadRarity() {
    if (_tile && _tile->rareSprite && Velk::IS) {
        _tile->rareSprite->color = Velk::IS->getRareColor(static_cast<int>(RareType::Standart));
    }
}

void IShopProduct::OnProductClick() {
    if (!_tile || _tile->Locked() || _tile->Setted()) return;
    if (std::shared_ptr<IBattleShop> shop = BattleShopMenu::Instance()) shop->OnProductClick(*_tile);
}

// Weapons.

int WeaponShopProduct::CurrentSkin() const {
    // Gives -1 when there is no profile or the weapon has no entry, so callers go through Contains
    // before they read a skin.
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || _itemId < 0 || _itemId >= std::ssize(profile->weaponsCurrentSkin)) return -1;
    return profile->weaponsCurrentSkin[_itemId][0];
}

void WeaponShopProduct::Invalidate() {
    // The base call reaches the overrides of this class through virtual calls: it colours the
    // rarity and writes the name. What follows draws the stattrack mark, the picture and the kind
    // icon.
    IShopProduct::Invalidate();
    if (!_tile) return;
    int skin = CurrentSkin();
    const data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    ShowWidget(_tile->_stattrackLabel, skins && skins->Contains(skin) && skins->IsStattrackSkin(skin));
    ShowObject(_tile->_lvlObj, false);
    ShowPicture(*_tile, {InventarType::Weapons, _itemId});
    if (_tile->kindIcon) {
        const WeaponParamsObj* row = WeaponRow(_itemId);
        bool melee = row && row->weaponGroup == WeaponGroup::Melee;
        ShowIconWord(_tile->kindIcon, _tile->kindPicture, melee ? "picture:knife" : "gps_fixed");
    }
}

std::string WeaponShopProduct::GetName() const { return Element("weaponNames", _itemId); }

// The rarity comes from the first source that has one: the skin worn, then the weapon's own row,
// then Standart.
void WeaponShopProduct::LoadRarity() {
    if (!_tile || !_tile->rareSprite || !Velk::IS) return;
    int skin = CurrentSkin();
    const data::WeaponSkins* skins = Velk::IS->allWeaponSkins();
    RareType rarity = RareType::Standart;
    if (skins && skins->Contains(skin) && skins->all()[skin]) {
        rarity = skins->all()[skin]->rareType;
    } else if (const WeaponParamsObj* row = WeaponRow(_itemId)) {
        rarity = row->rareType;
    }
    _tile->rareSprite->color = Velk::IS->getRareColor(static_cast<int>(rarity));
}

void ClassicWeaponShopProduct::Show(bool isSetted) {
    _tile->SetSetted(isSetted);
    Invalidate();
    ShowLock();
    ShowCountLabel(false);
}

// Decides the lock in three ways: open without a row, profile or inventory, by availability for
// melee weapons, and by player level for the rest. Each way rewrites the label, so no text of an
// earlier binding stays.
void ClassicWeaponShopProduct::ShowLock() {
    const WeaponParamsObj* row = WeaponRow(_itemId);
    GameParamsScript* profile = Velk::GPS.get();
    // A practice battle has no profile: everything in it is open.
    if (!row || !profile || !Velk::IS) {
        _tile->SetLocked(false);
        if (_tile->_lockLvlLabel) _tile->_lockLvlLabel->SetText("");
        return;
    }
    if (row->weaponGroup == WeaponGroup::Melee) {
        _tile->SetLocked(!Velk::IS->IsWeaponAvailable(_itemId));
        if (_tile->_lockLvlLabel) _tile->_lockLvlLabel->SetText("");
        return;
    }
    int needLevel = row->NeedLevel(profile->AllGunsUnlocked());
    // Reaching the level is enough: a weapon that needs 12 is open to a player at level 12 and
    // locked at 11, with the label reading "12 LVL".
    _tile->SetLocked(profile->playerLevel() < needLevel);
    if (_tile->_lockLvlLabel) _tile->_lockLvlLabel->SetText(fmt::format("{0} LVL", needLevel));
}

void ShootingRangeWeaponShopProduct::Show(bool isSetted) {
    _tile->SetSetted(isSetted);
    Invalidate();
    ShowCountLabel(false);
}

// Items.

void ItemShopProduct::Invalidate() {
    // After the shared redraw, hides the level, lock and stattrack widgets, which a weapon shown
    // earlier on the same tile may have left visible.
    IShopProduct::Invalidate();
    if (!_tile) return;
    ShowObject(_tile->_lvlObj, false);
    ShowWidget(_tile->_lockLvlLabel, false);
    ShowWidget(_tile->_stattrackLabel, false);
    ShowPicture(*_tile, {InventarType::Items, _itemId});
    ShowIconWord(_tile->kindIcon, _tile->kindPicture, "brightness_high");
}

std::string ItemShopProduct::GetName() const { return Element("gameItemsNames", _itemId); }

void ClassicItemShopProduct::Show(bool isSetted) {
    _tile->SetSetted(isSetted);
    Invalidate();
    GameParamsScript* profile = Velk::GPS.get();
    int owned =
        profile && _itemId >= 0 && _itemId < std::ssize(profile->inventarItems) ? profile->inventarItems[_itemId] : 0;
    if (!_tile->_countLabel) return;
    ShowCountLabel(true);
    _tile->_countLabel->SetText(fmt::format("x{0}", owned));
    // An item the player has run out of reads "x0" in the warning colour, but this doesn't lock
    // the tile.
    _tile->_countLabel->color = owned >= 1 ? engine::kWhite : kNoneOwned;
}

void ShootingRangeItemShopProduct::Show(bool isSetted) {
    _tile->SetSetted(isSetted);
    Invalidate();
    ShowCountLabel(false);
}

// The empty slot.

void NonTypeShopProduct::Invalidate() {
    // The name is empty for this product, so the base call blanks the label of whatever the tile
    // showed before.
    IShopProduct::Invalidate();
    if (!_tile) return;
    ShowObject(_tile->_lvlObj, false);
    ShowWidget(_tile->_lockLvlLabel, false);
    ShowWidget(_tile->_stattrackLabel, false);
    ShowCountLabel(false);
    ShowIconWord(_tile->kindIcon, _tile->kindPicture, "add");
}

void NonTypeShopProduct::Show(bool isSetted) {
    Invalidate();
    _tile->SetSetted(isSetted);
    if (_tile->itemTexture) _tile->itemTexture->texture = nullptr;
}

// The bomb mode's products.

namespace {

// Standing in for a missing price, the largest int keeps a product without one out of reach,
// whereas 0 would make it free.
constexpr int kNoPrice = std::numeric_limits<int>::max();

int PriceIn(const std::vector<int>& prices, int id) {
    return id >= 0 && id < std::ssize(prices) ? prices[static_cast<std::size_t>(id)] : kNoPrice;
}

int RoundMoney() { return Velk::BCS ? Velk::BCS->ShopMoney() : 0; }

/// A tile of the loadout beside the products shows what the slot holds, bought already: no price, no lock.
bool IsLoadoutTile(const ShopItem& tile) {
    std::shared_ptr<IBattleShop> shop = BattleShopMenu::current();
    BattleShopMenu* screen = shop ? shop->screen() : nullptr;
    if (!screen) return false;
    // Compares the tiles themselves and not their ids, since the same weapon can stand both among
    // the products and in the loadout.
    return std::ranges::any_of(screen->LoadoutItems,
                               [&](const engine::Ref<ShopItem>& item) { return item.get() == &tile; });
}

/// "{0}$" in the colour of whether the round money reaches the price.
void ShowPrice(ShopItem& tile, int price) {
    if (!tile._countLabel) return;
    ShowWidget(tile._countLabel, true);
    tile._countLabel->SetText(fmt::format("{0}$", price));
    // With 800 of round money a price of 1000 is short and takes the second colour; with exactly
    // 1000 it takes the first. A list of fewer than two colours leaves the label's colour as it
    // is.
    bool short_ = RoundMoney() < price;
    if (tile.priceColors.size() > 1) tile._countLabel->color = tile.priceColors[short_ ? 1 : 0];
    ShowWidget(tile._lockLvlLabel, false);
    ShowObject(tile._lockerSprite, false);
}

}  // namespace

// Melee is answered before the price list is read, so it costs 0 whatever the list says, and Show
// takes the branch without a price.
int BombWeaponShopProduct::Price() const {
    const WeaponParamsObj* row = WeaponRow(_itemId);
    if (row && row->weaponGroup == WeaponGroup::Melee) return 0;
    return BombController::config ? PriceIn(BombController::config->weaponsPrices, _itemId) : kNoPrice;
}

void BombWeaponShopProduct::Show(bool isSetted) {
    _tile->SetSetted(isSetted);
    Invalidate();
    int price = Price();
    // Tested first because a slot's weapon is paid for: its price may exceed the money left, and
    // the checks below would lock it.
    if (IsLoadoutTile(*_tile)) {
        ShowCountLabel(false);
        _tile->SetLocked(false);
        return;
    }
    // Free weapons and the one already taken show no price. Only melee gets its lock set here,
    // from availability; for other weapons the flag stays as it was.
    if (price < 1 || isSetted) {
        ShowCountLabel(false);
        const WeaponParamsObj* row = WeaponRow(_itemId);
        if (row && row->weaponGroup == WeaponGroup::Melee)
            _tile->SetLocked(Velk::IS && Velk::GPS && !Velk::IS->IsWeaponAvailable(_itemId));
        if (_tile->_lockLvlLabel) _tile->_lockLvlLabel->SetText("");
        return;
    }
    ShowPrice(*_tile, price);
    _tile->SetLocked(RoundMoney() < price);
}

void BombWeaponShopProduct::OnProductClick() {
    // The money is compared again because it may have changed since the tile was last drawn, which
    // the locked flag wouldn't show.
    if (!_tile || _tile->Locked() || _tile->Setted() || RoundMoney() < Price()) return;
    if (std::shared_ptr<IBattleShop> shop = BattleShopMenu::Instance()) shop->OnProductClick(*_tile);
}

int BombItemShopProduct::Price() const {
    return BombController::config ? PriceIn(BombController::config->itemsPrices, _itemId) : kNoPrice;
}

void BombItemShopProduct::Show(bool isSetted) {
    _tile->SetSetted(isSetted);
    Invalidate();
    int price = Price();
    if (price < 1 || isSetted || IsLoadoutTile(*_tile)) {
        ShowCountLabel(false);
        if (IsLoadoutTile(*_tile)) _tile->SetLocked(false);
        return;
    }
    ShowPrice(*_tile, price);
    // LockBuy holds the tile locked even when the money is enough. It lives in the product, so a
    // new Bind starts again with it false.
    _tile->SetLocked(RoundMoney() < price || LockBuy);
}

void BombItemShopProduct::OnProductClick() {
    if (!_tile || _tile->Locked() || _tile->Setted() || RoundMoney() < Price()) return;
    if (std::shared_ptr<IBattleShop> shop = BattleShopMenu::Instance()) shop->OnProductClick(*_tile);
}

// Factories.

std::unique_ptr<IShopProduct> WeaponShopFactory::CreateProduct(ShopItem& item) {
    // The game type is read when the tile is bound; a tile keeps its product through a later
    // change of type until the next Bind.
    if (InGameType(GameType::shootingRange)) return std::make_unique<ShootingRangeWeaponShopProduct>(item);
    if (InGameType(GameType::bomb)) return std::make_unique<BombWeaponShopProduct>(item);
    return std::make_unique<ClassicWeaponShopProduct>(item);
}

std::unique_ptr<IShopProduct> ItemShopFactory::CreateProduct(ShopItem& item) {
    if (InGameType(GameType::shootingRange)) return std::make_unique<ShootingRangeItemShopProduct>(item);
    if (InGameType(GameType::bomb)) return std::make_unique<BombItemShopProduct>(item);
    return std::make_unique<ClassicItemShopProduct>(item);
}

// The tile.

void ShopItem::Describe(engine::Type<ShopItem>& type) {
    type.Field("itemId", &ShopItem::itemId)
        .Field("itemTexture", &ShopItem::itemTexture)
        .Field("nameLabel", &ShopItem::nameLabel)
        .Field("rareSprite", &ShopItem::rareSprite)
        .Field("_countLabel", &ShopItem::_countLabel)
        .Field("_stattrackLabel", &ShopItem::_stattrackLabel)
        .Field("_lvlObj", &ShopItem::_lvlObj)
        .Field("_lvlLabel", &ShopItem::_lvlLabel)
        .Field("_fillSprite", &ShopItem::_fillSprite)
        .Field("_lockSprite", &ShopItem::_lockSprite)
        .Field("_lockerSprite", &ShopItem::_lockerSprite)
        .Field("_lockLvlLabel", &ShopItem::_lockLvlLabel)
        .Field("priceColors", &ShopItem::priceColors)
        .Field("_settedSprite", &ShopItem::_settedSprite)
        .Field("_clickButton", &ShopItem::_clickButton)
        .Field("kindIcon", &ShopItem::kindIcon)
        .Field("kindPicture", &ShopItem::kindPicture)
        .Property("Setted", &ShopItem::Setted)
        .Property("Locked", &ShopItem::Locked);
}

void ShopItem::SetSetted(bool setted) {
    _setted = setted;
    ShowWidget(_settedSprite, setted);
}

void ShopItem::SetLocked(bool locked) {
    _locked = locked;
    // The tutorial points at what to take; a lock there would only distract, though the flag still refuses clicks.
    bool tutorial = Velk::BCS && Velk::BCS->tutorialGO;
    ShowObject(_lockSprite, locked && !tutorial);
}

void ShopItem::Bind(int id, InventarType type) {
    // The id has to be stored before the product is made, because the product's constructor copies
    // it. Assigning the new product destroys the former one, so a pointer from Product() doesn't
    // outlive a Bind.
    itemId = id;
    _product = CreateShopProduct(type);
    if (_clickButton && type != InventarType::None && (type == InventarType::Weapons || type == InventarType::Items)) {
        // The handler goes through the tile and not the product, so it stays right when a later
        // Bind swaps the product.
        _clickButton->click.Set(this, [this] { OnProductClick(); });
    }
    _product->Show(false);
    // Gives the picture a fresh activation after Show has set its texture, and leaves it visible
    // even if it was hidden before.
    if (itemTexture) {
        itemTexture->object()->SetActive(false);
        itemTexture->object()->SetActive(true);
    }
}

std::unique_ptr<IShopProduct> ShopItem::CreateShopProduct(InventarType type) {
    switch (type) {
        case InventarType::Items: return ItemShopFactory().CreateProduct(*this);
        case InventarType::Weapons: return WeaponShopFactory().CreateProduct(*this);
        default: return std::make_unique<NonTypeShopProduct>(*this);
    }
}

void ShopItem::OnProductClick() {
    if (_product) _product->OnProductClick();
}

}  // namespace velk
