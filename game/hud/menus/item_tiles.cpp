/*
 * Fills the tiles that show a weapon or a weapon skin. The owning screen sets the ids on a tile
 * and then asks it to draw itself: WeaponItem through Invalidate or the shorter
 * EndbattleInvalidate, MarketItem through Bind followed by Show, or through ShowWeapon for a plain
 * weapon. Names, rarities and pictures are looked up by id in the shared tables behind Velk, and
 * the helpers at the top turn an id outside a table into an empty text, a null or -1 instead of
 * reading past its end. A click travels the other way, up the object tree to the screen or list
 * that owns the tile.
 */
#include "game/hud/menus/item_tiles.h"

#include "game/inventory_ui/weapons_menu.h"

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr int kStattrackName = 48;  // the registry entry whose name is the stattrack mark's

// An index outside the localized list gives an empty string, so a tile with an unknown id shows no
// name.
std::string Element(std::string_view list, int index) {
    const std::vector<std::string>& names = Localize::TT(list);
    return index >= 0 && index < std::ssize(names) ? names[index] : std::string();
}

// The pointer is borrowed from the inventory's table and is null when the inventory is absent, the
// id is out of range or the entry is empty.
const WeaponParamsObj* WeaponRow(int id) {
    if (!Velk::IS || id < 0 || id >= std::ssize(Velk::IS->weaponParams)) return nullptr;
    return Velk::IS->weaponParams[id].get();
}

const data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// The descriptor of a registry id, none for one outside the registry: ids from other players count as empty.
const WSkinDescObj* SkinOf(int skinId) {
    const data::WeaponSkins* skins = Registry();
    return skins && skins->Contains(skinId) ? skins->all()[skinId].get() : nullptr;
}

// The skin the local player has on this weapon, from the first element of its record. Without a
// profile or a record it is -1, which SkinOf then treats as no skin.
int CurrentSkin(int weaponId) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || weaponId < 0 || weaponId >= std::ssize(profile->weaponsCurrentSkin)) return -1;
    return profile->weaponsCurrentSkin[weaponId][0];
}

void Tint(const engine::Ref<engine::Sprite>& sprite, int rarity) {
    if (sprite && Velk::IS) sprite->color = Velk::IS->getRareColor(rarity);
}

template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool shown) {
    if (widget && widget->object()->activeSelf() != shown) widget->object()->SetActive(shown);
}

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// The weapon entry.

void WeaponItem::Describe(engine::Type<WeaponItem>& type) {
    type.Field("title", &WeaponItem::title)
        .Field("tx", &WeaponItem::tx)
        .Field("lockTxColor", &WeaponItem::lockTxColor)
        .Field("checkmark", &WeaponItem::checkmark)
        .Field("rareSprite", &WeaponItem::rareSprite)
        .Field("lockSprite", &WeaponItem::lockSprite)
        .Field("lockLvlLabel", &WeaponItem::lockLvlLabel)
        .Field("lvl", &WeaponItem::lvl)
        .Field("lvlLabel", &WeaponItem::lvlLabel)
        .Field("isSetSprite", &WeaponItem::isSetSprite)
        .Field("fillSprite", &WeaponItem::fillSprite)
        .Field("fillSpriteAddExp", &WeaponItem::fillSpriteAddExp)
        .Field("loading", &WeaponItem::loading)
        .Field("order", &WeaponItem::order)
        .Field("weaponId", &WeaponItem::weaponId)
        .Field("skinId", &WeaponItem::skinId)
        .Field("isSetUi", &WeaponItem::isSetUi)
        .Property("isSet", &WeaponItem::isSet, &WeaponItem::SetIsSet)
        .Property("selected", &WeaponItem::selected, &WeaponItem::SetSelected)
        .Message("OnClick", &WeaponItem::OnClick)
        .Message("UnlockEvent", &WeaponItem::UnlockEvent);
}

// Invalidate reaches the task tile's empty ShowLock through the virtual call, so the picture's
// colour is not changed by the player's level.
void WeaponItemTask::Describe(engine::Type<WeaponItemTask>& type) { type.Base<WeaponItem>(); }

// Clears the selection and looks up the marker that UpdateURI writes to, so a selection made
// before Wake is lost. The marker is optional.
void WeaponItem::Wake() {
    if (checkmark) checkmark->alpha = 0;
    _selected = false;
    _hot = object()->Get<HotMarker>();
}

// The flag is stored in any case, but the mark follows it only on tiles with isSetUi.
void WeaponItem::SetIsSet(bool value) {
    _isSet = value;
    if (isSetUi) ShowWidget(isSetSprite, value);
}

void WeaponItem::SetSelected(bool value) {
    _selected = value;
    if (checkmark) checkmark->alpha = value ? 1 : 0;
}

std::string WeaponItem::GetName() const { return Element("weaponNames", weaponId); }

// A named skin decides alone, and one missing from the registry counts as 0. Otherwise the worn
// skin decides, and the argument says what stands in for it: with true the weapon row's own
// rarity, with false 0. A weapon of row rarity 3 without a skin thus gives 3 on the end-of-battle
// page and 0 in Invalidate.
int WeaponItem::Rarity(bool rowWithoutSkin) const {
    if (skinId >= 0) {
        const WSkinDescObj* skin = SkinOf(skinId);
        return skin ? static_cast<int>(skin->rareType) : 0;
    }
    const WSkinDescObj* worn = SkinOf(CurrentSkin(weaponId));
    if (worn && (rowWithoutSkin || static_cast<int>(worn->rareType) >= 1)) return static_cast<int>(worn->rareType);
    const WeaponParamsObj* row = WeaponRow(weaponId);
    return rowWithoutSkin && row ? static_cast<int>(row->rareType) : 0;
}

// Redraws the whole tile from weaponId and skinId, so both must be set before the call. The link,
// level and lock steps check for missing data themselves.
void WeaponItem::Invalidate() {
    if (title) title->SetText(GetName());
    ShowObject(loading, false);
    Tint(rareSprite, Rarity(false));
    UpdateURI();
    LoadLevel();
    ShowLock();
    if (tx) {
        // A named skin brings its own picture; with -1 the weapon's inventory picture is asked for
        // instead.
        tx->texture = skinId >= 0 ? Velk::RM.inventarWeaponsSkinTex[skinId]
                                  : Velk::RM.getTextureByFI({InventarType::Weapons, weaponId}, 0);
    }
}

// Leaves the picture, level, link and lock as they are and refreshes the name and rarity alone.
void WeaponItem::EndbattleInvalidate() {
    ShowObject(loading, false);
    if (title) title->SetText(Element("weaponNames", weaponId));
    Tint(rareSprite, Rarity(true));
}

void WeaponItem::SetDefaultSkin() { Tint(rareSprite, 0); }

void WeaponItem::LoadLevel() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || weaponId < 0) return;
    // Levels count from 0 in the profile and from 1 on screen: a stored 0 reads as level 1.
    if (lvlLabel)
        lvlLabel->SetText(Localize::Format("ui_weaponlevel", profile->weaponExp.GetWeaponLevel(weaponId) + 1));
    if (fillSprite) fillSprite->fillAmount = profile->weaponExp.GetFillCount(weaponId);
}

// Nothing is written when no path can be built, so the marker keeps its earlier one.
void WeaponItem::UpdateURI() {
    if (weaponId < 0 || !_hot) return;
    if (std::optional<std::string> path = Lox2UI::BuildURI({InventarType::Weapons, weaponId})) _hot->patch = *path;
}

// The lock sprite and the tint answer different questions: the sprite follows whether the weapon
// is available, the tint and the level badge whether the player's level reaches it. A weapon can
// therefore be untinted and still show its lock.
void WeaponItem::ShowLock() {
    const WeaponParamsObj* row = WeaponRow(weaponId);
    GameParamsScript* profile = Velk::GPS.get();
    if (!row || !Velk::IS) return;
    ShowObject(lockSprite, !Velk::IS->IsWeaponAvailable(weaponId));
    bool melee = row->weaponGroup == WeaponGroup::Melee;
    // The row works out the level itself, given whether the profile has all guns unlocked; no
    // profile counts as not unlocked.
    int needLevel = row->NeedLevel(profile && profile->AllGunsUnlocked());
    if (lockLvlLabel) {
        lockLvlLabel->SetText(melee ? std::string() : Localize::T("needParamsToBuyLevel") + std::to_string(needLevel));
    }
    // A weapon opened early counts as reached.
    int level = profile ? profile->playerLevel() : 1;
    // At player level 3 a weapon that needs 5 is not reached and its picture takes lockTxColor;
    // with its id in weaponUnlock it is reached and turns white.
    bool reached = level >= needLevel || (profile && profile->weaponUnlock.contains(weaponId));
    // Melee and special weapons show no level badge, even when reached.
    ShowObject(lvl, reached && !melee && row->weaponGroup != WeaponGroup::Special);
    if (tx) tx->color = reached ? engine::kWhite : lockTxColor;
}

void WeaponItem::OnClick() {
    // The screen that owns the entry hears of it, whichever screen was started last.
    if (engine::Ref<WeaponsMenu> owner = object()->GetInParents<WeaponsMenu>()) owner->onSelectWeapon(this);
}

// The weapon-skin tile.

void MarketItem::Describe(engine::Type<MarketItem>& type) {
    type.Field("ico", &MarketItem::ico)
        .Field("icoCollection", &MarketItem::icoCollection)
        .Field("nameLabel", &MarketItem::nameLabel)
        .Field("countLabel", &MarketItem::countLabel)
        .Field("priceLabel", &MarketItem::priceLabel)
        .Field("rareSprite", &MarketItem::rareSprite)
        .Field("rareType", &MarketItem::rareType)
        .Field("price", &MarketItem::price)
        .Field("time", &MarketItem::time)
        .Field("cnt", &MarketItem::cnt)
        .Field("state", &MarketItem::state)
        .Field("_stattrackLabel", &MarketItem::_stattrackLabel)
        .Field("isMine", &MarketItem::isMine)
        .Field("id", &MarketItem::id)
        .Property("skinId", &MarketItem::skinId)
        .Message("OnClick", &MarketItem::OnClick);
}

void MarketItem::Bind(int skin, engine::Ref<engine::ScrollView>) {
    // A dragged tile reaches the scroll view above it by itself: drags go up the tree to the first that takes them.
    _skinId = skin;
}

// Draws the tile from the bound skin id and the count and price set by the list, so those must be
// set first. An id outside the registry empties the slot.
void MarketItem::Show() {
    const WSkinDescObj* skin = SkinOf(_skinId);
    const data::WeaponSkins* skins = Registry();
    if (!skin || !skins) return ClearSlot();
    // Names are looked up under the base id, so variants of one skin share its name.
    int base = skins->GetBaseSkinid(_skinId);
    // Entries of the registry that belong to no weapon, such as charms, get -1 here and are then
    // titled by the skin name alone.
    int weapon = WeaponRow(skin->weapon) ? skin->weapon : -1;
    std::string skinName = Element("weaponSkinNames", base);
    if (nameLabel) {
        nameLabel->SetText(weapon >= 0 ? fmt::format("{0}: {1}", Element("weaponNames", weapon), skinName) : skinName);
    }
    if (_stattrackLabel) ShowWidget(_stattrackLabel, skins->IsStattrackSkin(_skinId));
    // A count of 3 reads "x3"; a single item or none leaves the label blank.
    if (countLabel) countLabel->SetText(cnt > 1 ? fmt::format("x{}", cnt) : std::string());
    if (priceLabel && price > 0) priceLabel->SetText(data::TryConvert::ToStringMarketPrice(price));
    if (ico) ico->texture = Velk::RM.inventarWeaponsSkinTex[_skinId];
    if (icoCollection && Velk::ASS2) {
        const auto& icons = Velk::ASS2->collectionIcon;
        int collection = static_cast<int>(skin->marketCaseType);
        // A collection without an icon clears the picture, so a reused tile does not keep that of
        // its previous skin.
        icoCollection->texture = collection >= 0 && collection < std::ssize(icons) ? icons[collection] : nullptr;
    }
    // Kept on the tile as well, so that the owning list can sort by the same rarity that is drawn.
    rareType = static_cast<int>(skin->rareType);
    Tint(rareSprite, rareType);
    if (_stattrackLabel) _stattrackLabel->SetText(Element("weaponSkinNames", kStattrackName));
}

// Shows a weapon without a skin: the lowest rarity colour and no stattrack mark. The bound skin id
// is not changed.
void MarketItem::ShowWeapon(int weaponId) {
    if (weaponId < 0 || !WeaponRow(weaponId)) return ClearSlot();
    if (nameLabel) nameLabel->SetText(Element("weaponNames", weaponId));
    if (ico) ico->texture = Velk::RM.inventarWeaponsTex[weaponId];
    Tint(rareSprite, 0);
    if (_stattrackLabel) ShowWidget(_stattrackLabel, false);
}

void MarketItem::ClearSlot() {
    if (ico) ico->texture = nullptr;
    if (nameLabel) nameLabel->SetText("");
    Tint(rareSprite, 0);
}

// Climbs from the tile's own object to the root and stops at the first list, so with nested lists
// the nearest one gets the click. With no list above it the click does nothing.
void MarketItem::OnClick() {
    for (engine::Object* at = object(); at; at = at->parent().get()) {
        for (engine::Component* component : at->componentList()) {
            // The list interface is not derived from Component, so the cast has to be a dynamic
            // one across the component's bases.
            if (auto* list = dynamic_cast<IMarketItemList*>(component)) return list->onItemClick(*this);
        }
    }
}

// The daily bonus's day.

void BonusItem::Describe(engine::Type<BonusItem>& type) {
    type.Field("tx", &BonusItem::tx).Field("label", &BonusItem::label).Field("index", &BonusItem::index);
}

}  // namespace velk
