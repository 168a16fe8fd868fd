/*
 * Fills an item cell from a kind and a number. SetFi is the full path: it stores both, finds the
 * name and rarity for the kind, writes the labels and colour, and then takes the icon. SetItemId
 * is the short path and renews only the icon. LoadTexture works from the stored kind and number,
 * so they must be set before it runs, also when it comes as a message.
 */
#include "game/ui/widgets/item_desc_icon.h"

#include "engine/widgets/sprite.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"

namespace velk {
namespace {

constexpr std::string_view kUnnamedSkin = "Skin";

// A number below 0, past the end or at an empty slot counts as Standart, so callers need no check
// of their own: a table of 10 is read only for 0 to 9.
template <class Table>
RareType RarityIn(const Table& table, int number) {
    if (number < 0 || number >= std::ssize(table) || !table[number]) return RareType::Standart;
    return table[number]->rareType;
}

// The text key carries the index: list "skinName" and number 3 ask for "skinName[3]".
std::string Element(std::string_view list, int number) { return Localize::T(fmt::format("{}[{}]", list, number)); }

}  // namespace

void ItemDescIcon::Describe(engine::Type<ItemDescIcon>& type) {
    type.Field("nameLabel", &ItemDescIcon::nameLabel)
        .Field("countLabel", &ItemDescIcon::countLabel)
        .Field("tx", &ItemDescIcon::tx)
        .Field("rareSprite", &ItemDescIcon::rareSprite)
        .Field("countAsTitle", &ItemDescIcon::countAsTitle)
        .Field("itemType", &ItemDescIcon::itemType)
        .Field("dontSkin", &ItemDescIcon::dontSkin)
        .Message("onAssetsLoaded", &ItemDescIcon::LoadTexture);
}

void ItemBox::Describe(engine::Type<ItemBox>& type) {
    type.Field("nameLabel", &ItemBox::nameLabel)
        .Field("countLabel", &ItemBox::countLabel)
        .Field("rareLabel", &ItemBox::rareLabel)
        .Field("itemSprite", &ItemBox::itemSprite)
        .Field("colorireSprite", &ItemBox::colorireSprite);
}

// Writes itemname on the way to the rarity it returns. A kind outside the cases leaves the former
// name standing, and without a catalogue the rarity is Standart while the name is still set.
RareType ItemDescIcon::NameAndRarity(FastInventar fi) {
    const InventoryScript* catalogue = Velk::IS.get();
    switch (fi.type) {
        case InventarType::Items: itemname = Element("gameItemsNames", fi.num); return RareType::Standart;
        case InventarType::Weapons:
            itemname = Element("weaponNames", fi.num);
            return catalogue ? RarityIn(catalogue->weaponParams, fi.num) : RareType::Standart;
        case InventarType::WeaponSkin: {
            const std::vector<std::string>& names = Localize::TT("weaponSkinNames");
            // The whole list is read here instead of one key, so that a missing or empty entry can
            // be told apart and replaced by the fixed name.
            bool named = fi.num >= 0 && fi.num < std::ssize(names) && !names[fi.num].empty();
            itemname = named ? names[fi.num] : std::string(kUnnamedSkin);
            const data::WeaponSkins* skins = catalogue ? catalogue->allWeaponSkins() : nullptr;
            return skins ? RarityIn(skins->all(), fi.num) : RareType::Standart;
        }
        case InventarType::Skin:
            itemname = Element("skinName", fi.num);
            return catalogue ? RarityIn(catalogue->skins, fi.num) : RareType::Standart;
        case InventarType::Dress:
            itemname = Element("clothesName", fi.num);
            return catalogue ? RarityIn(catalogue->dressItems, fi.num) : RareType::Standart;
        default: return RareType::Standart;
    }
}

void ItemDescIcon::SetFi(FastInventar fi) {
    _itemId = fi.num;
    itemType = fi.type;
    RareType rarity = NameAndRarity(fi);
    if (rareSprite && Velk::IS) rareSprite->color = Velk::IS->getRareColor(static_cast<int>(rarity));
    if (countAsTitle && countLabel) countLabel->SetText(itemname);
    if (nameLabel) nameLabel->SetText(itemname);
    LoadTexture();
}

void ItemDescIcon::SetItemId(int id) {
    _itemId = id;
    LoadTexture();
}

void ItemDescIcon::SetCount(int count) {
    // The kind stored by SetFi decides what shows, so SetFi comes first. This is also the label
    // that countAsTitle uses, so a later count replaces the name.
    if (countLabel) countLabel->SetText(itemType == InventarType::Items ? std::to_string(count) : std::string());
}

void ItemDescIcon::SetCountText(const std::string& text) {
    if (countLabel) countLabel->SetText(text);
}

void ItemDescIcon::LoadTexture() {
    // The menu bundle ships with the game and is loaded before any menu shows, so the picture is there to take.
    if (tx) tx->texture = Velk::RM.getTextureByFI(FastInventar(itemType, _itemId), dontSkin ? -1 : 0);
}

}  // namespace velk
