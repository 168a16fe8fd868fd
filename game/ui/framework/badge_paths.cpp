/*
 * Builds the slash-separated badge path of an inventory entry and switches the hot marker at that
 * path. BuildURI chooses the form by item type and checks the number against the catalogue; a
 * weapon skin's path extends that of its weapon. An entry for which no path can be built is passed
 * over by the toggling methods, so callers can hand in mixed gifts.
 */
#include <array>

#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

// The badge paths name groups by their values' names.
constexpr std::array<std::string_view, 7> kWeaponGroups{"melee",      "pistol",   "shotgun", "assault",
                                                        "machinegun", "tactical", "special"};
// Both name tables are indexed by the enum's numeric value, so their order has to follow the
// enums.
constexpr std::array<std::string_view, 8> kUpgradeGroups{"skin", "pricel", "dulo", "light",
                                                         "ammo", "dec",    "stat", "gloves"};
constexpr int kCharacterSlot = 6;
// A weapon skin's number is packed: the low 16 bits pick the skin entry, and the bits above may
// hold a weapon's number plus one.
constexpr int kSkinBits = 0xFFFF;
constexpr int kLowByte = 0xFF;

template <std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, int value) {
    // A value outside the table leaves an empty path segment instead of reading past the array.
    return value >= 0 && value < static_cast<int>(N) ? names[value] : std::string_view();
}

std::string_view DressGroupName(DressGroup group) {
    switch (group) {
        case DressGroup::Head: return "head";
        case DressGroup::Hand: return "hand";
        case DressGroup::Shoulder: return "shoulder";
        case DressGroup::Foot: return "foot";
        case DressGroup::Spine: return "spine";
        case DressGroup::Body: return "body";
        case DressGroup::Forearm: return "forearm";
        case DressGroup::Nimb: return "nimb";
    }
    return {};
}

/// The arsenal's path of a weapon: its quick slot (2 for melee, 1 for pistols, 0 else) and its group.
std::optional<std::string> WeaponPath(const InventoryScript& catalogue, int weapon) {
    // The catalogue can have gaps, so an index within range still needs its entry checked.
    if (weapon < 0 || weapon >= std::ssize(catalogue.weaponParams) || !catalogue.weaponParams[weapon]) return {};
    WeaponGroup group = catalogue.weaponParams[weapon]->weaponGroup;
    int slot = group == WeaponGroup::Melee ? 2 : group == WeaponGroup::Pistol ? 1 : 0;
    // Number 7 in the pistol group gives "inventory_menu/slot1/Arsenal_menu/pistol/w007".
    return fmt::format("inventory_menu/slot{}/Arsenal_menu/{}/w{:03}", slot,
                       NameIn(kWeaponGroups, static_cast<int>(group)), weapon);
}

std::optional<std::string> WeaponSkinPath(const InventoryScript& catalogue, int number) {
    const data::WeaponSkins* skins = catalogue.allWeaponSkins();
    if (!skins) return {};
    const auto& all = skins->all();
    int entry = number & kSkinBits;
    if (entry >= std::ssize(all) || !all[entry]) return {};
    int weapon = all[entry]->weapon;
    // A skin not bound to a weapon takes it from the upper bits: 0x30005 is entry 5 on weapon 3 -
    // 1 = 2. Below 0x10000 those bits are zero and name no weapon, so there is no path.
    if (weapon < 0) {
        if (number < 0x10000) return {};
        weapon = (number >> 16) - 1;
    }
    std::optional<std::string> arsenal = WeaponPath(catalogue, weapon);
    // The last two segments go by the low byte alone, so this second index is checked on its own;
    // 0x30005 ends in "q5".
    int kind = number & kLowByte;
    if (!arsenal || kind >= std::ssize(all) || !all[kind]) return {};
    return fmt::format("{}/wskins_menu/{}/q{}", *arsenal, NameIn(kUpgradeGroups, static_cast<int>(all[kind]->group)),
                       kind);
}

}  // namespace

std::optional<std::string> Lox2UI::BuildURI(FastInventar fi) {
    const InventoryScript* catalogue = Velk::IS.get();
    int n = fi.num;
    // Negative numbers are turned away before the masks and shifts below, which expect none.
    if (n < 0 || !catalogue) return {};
    switch (fi.type) {
        case InventarType::Character: return fmt::format("inventory_menu/slot{}/char_menu/C{:03}", kCharacterSlot, n);
        case InventarType::Weapons: return WeaponPath(*catalogue, n);
        case InventarType::WeaponSkin: return WeaponSkinPath(*catalogue, n);
        case InventarType::Skin: {
            // The full number finds the character, while the path names the skin by its low byte:
            // 0x0203 ends in "k003".
            int character = catalogue->FindCharFromSkin(n);
            if (character < 0) return {};
            return fmt::format("inventory_menu/slot{}/char_menu/C{:03}/customizechar_menu/skin/k{:03}", kCharacterSlot,
                               character, n & kLowByte);
        }
        case InventarType::Dress: {
            int character = catalogue->FindCharFromDress(n);
            int piece = n & kLowByte;
            // The piece's entry is needed for its group, which is a segment of the path.
            if (character < 0 || piece >= std::ssize(catalogue->dressItems) || !catalogue->dressItems[piece]) return {};
            return fmt::format("inventory_menu/slot{}/char_menu/C{:03}/customizechar_menu/{}/c{:03}", kCharacterSlot,
                               character, DressGroupName(catalogue->dressItems[piece]->group), piece);
        }
        default: return {};
    }
}

void Lox2UI::ToggleFIMark(FastInventar gift, bool mark) {
    if (std::optional<std::string> path = BuildURI(gift)) HotMarker::ToggleMark(*path, mark);
}

void Lox2UI::ToggleFIMarks(std::span<const FastInventarCnt> gifts, bool mark) {
    for (const FastInventarCnt& gift : gifts) ToggleFIMark(gift.fi, mark);
}

}  // namespace velk
