// The unlock report of the item catalogue: what a purchase or a reward is about to open is noted before the request
// goes, and once the answer has been applied, what it opened is told to analytics.

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"

namespace velk {
namespace {

// The melee weapon that CheckAndSendUnlockAll never counts as locked, even when it has no skin.
constexpr int kMeleeStarter = 16;

std::string_view RarityName(RareType rare) {
    switch (rare) {
        case RareType::Standart: return "standart";
        case RareType::Uncommon: return "uncommon";
        case RareType::Rare: return "rare";
        case RareType::Epic: return "epic";
        case RareType::Legendary: return "legendary";
        case RareType::Mythic: return "mythic";
        case RareType::Secret: return "secret";
    }
    // Reached only by a number that has no enumerator, such as 7; it is reported as the lowest
    // rarity.
    return "standart";
}

/// Lower case, without "(clone)" and "(decupgobj)", blanks, dashes and the numero sign made "_".
std::string CleanName(std::string_view name) {
    // Lowering comes first because the patterns below are in lower case.
    std::string text = engine::ToLower(name);
    // The form with a leading blank is removed before the bare one, otherwise that blank would
    // survive and become "_". "Skull (DecUpgObj)" becomes "skull", and "AK-47(Clone)" becomes
    // "ak_47".
    for (std::string_view gone : {"(clone)", " (decupgobj)", "(decupgobj)"}) text = engine::Replace(text, gone, "");
    for (std::string_view blank : {" ", "-", "\u2116"}) text = engine::Replace(text, blank, "_");
    return text;
}

void Report(std::string_view kind, std::string_view name, RareType rare, std::string_view unlockType) {
    // The doubled braces are the format string's way of writing a single one.
    engine::Log(
        "analytics: skin_unlock {{\"skin_type\": \"{}\", \"skin_name\": \"{}\", \"skin_rarity\": \"{}\", "
        "\"unlock_type\": \"{}\"}}",
        kind, CleanName(name), RarityName(rare), unlockType);
}

template <class Table>
int At(const Table& table, int index) {
    // An index outside the table reads as 0, which fails the "at least 1" tests of the callers, so
    // an unknown id counts as not owned.
    return index >= 0 && index < static_cast<int>(table.size()) ? static_cast<int>(table[index]) : 0;
}

}  // namespace

// There is room for one note only: a second call before the check replaces the first.
void InventoryScript::SetUpItemUnlockStruct(FastInventar fi, std::string unlockType, int cnt, int weaponIdForSkin) {
    _itemUnlockStruct = ItemUnlockStruct{fi, std::move(unlockType), cnt, weaponIdForSkin};
}

void InventoryScript::CheckItemUnlockStruct() {
    // The note is taken out and cleared before anything can return, so it is reported at most
    // once, and is dropped if there is no profile.
    ItemUnlockStruct pending = std::exchange(_itemUnlockStruct, ItemUnlockStruct{});
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    int n = pending.fi.num;
    switch (pending.fi.type) {
        case InventarType::Weapons:
            // Any end time of 1 or more counts as owned; it is not compared with the clock.
            if (n >= 0 && n < static_cast<int>(weaponParams.size()) && weaponParams[n] &&
                At(profile->inventarWeaponsExpireTime, n) >= 1) {
                SendUnlockSkin(*weaponParams[n], pending.unlockType);
            }
            break;
        case InventarType::WeaponSkin:
            // Contains guards the two lookups after it, so the order of these tests matters.
            if (registry && registry->Contains(n) && registry->Owned(n) >= 1 && registry->all()[n]) {
                SendUnlockSkin(*registry->all()[n], pending.weaponIdForSkin, pending.unlockType);
            }
            break;
        case InventarType::Skin:
            // pending.cnt is the number of pieces held before the request, so only the step across
            // the threshold is reported. With needCount 3, going from 2 to 3 is an unlock, while
            // going from 3 to 4 is not.
            if (n >= 0 && n < static_cast<int>(skins.size()) && skins[n] && pending.cnt < skins[n]->needCount &&
                At(profile->playerHasSkins, n) >= skins[n]->needCount) {
                SendUnlockSkin(*skins[n], pending.unlockType);
            }
            break;
        case InventarType::Dress:
            // For clothes the earlier count is not consulted: holding at least one now is enough.
            if (n >= 0 && n < static_cast<int>(dressItems.size()) && dressItems[n] &&
                At(profile->playerHasClothes, n) >= 1) {
                SendUnlockSkin(*dressItems[n], pending.unlockType);
            }
            break;
        default: break;
    }
}

void InventoryScript::SendUnlockSkin(const WeaponParamsObj& weapon, std::string_view unlockType) const {
    Report("weapon", weapon.title, weapon.rareType, unlockType);
}

void InventoryScript::SendUnlockSkin(const WSkinDescObj& skin, int weaponIndex, std::string_view unlockType) const {
    if (skin.group == WeaponUpgradeGroup::Skin) {
        bool stattrack = registry && registry->IsStattrackSkin(skin.id);
        // The suffix keeps the two variants apart in the report: "Fire" and its stattrack copy go
        // out as "fire" and "fire_stat_track".
        Report("weapon_skin", skin.title + (stattrack ? "_stat_track" : ""), skin.rareType, unlockType);
        return;
    }
    // A modification noted together with an existing weapon row sends nothing. Only an index
    // outside the table, such as the -1 of charms, goes on to the trinket report.
    if (weaponIndex >= 0 && weaponIndex < static_cast<int>(weaponParams.size())) return;
    // CleanName strips the class name again for charms but not for the other classes: "Dot
    // (PricelUpgObj)" goes out as "dot_(pricelupgobj)".
    Report("trinket", skin.title + " (" + std::string(UpgradeClassName(skin)) + ")", skin.rareType, unlockType);
}

void InventoryScript::SendUnlockSkin(const DressDescObj& dress, std::string_view unlockType) const {
    Report("clothes", dress.title, dress.rareType, unlockType);
}

void InventoryScript::SendUnlockSkin(const SkinDescObj& skin, std::string_view unlockType) const {
    Report("skin", skin.title, skin.rareType, unlockType);
}

// Unlocks nothing itself; it reports the weapons that are locked at the moment of the call. Once
// ownership or level has been raised, those weapons no longer pass the test.
void InventoryScript::CheckAndSendUnlockAll() const {
    const GameParamsScript* profile = Velk::GPS.get();
    for (int id = 0; id < static_cast<int>(weaponParams.size()); ++id) {
        if (!weaponParams[id]) continue;
        const WeaponParamsObj& row = *weaponParams[id];
        bool melee = row.weaponGroup == WeaponGroup::Melee;
        // Melee weapons are opened by owning a skin, the others by level. With needLevel 12 a
        // player of level 10 gets a report; needLevel 0 is never locked, and without a profile no
        // weapon outside melee counts as locked.
        bool locked = melee ? id != kMeleeStarter && !IsWeaponHasSkin(id)
                            : row.needLevel != 0 && profile && row.needLevel > profile->playerLevel();
        if (locked) SendUnlockSkin(row, "unlock_all_guns");
    }
}

// The classes tested are siblings, so at most one cast succeeds and their order does not matter.
// The names are literals, so the returned view stays valid.
std::string_view InventoryScript::UpgradeClassName(const WSkinDescObj& skin) {
    if (dynamic_cast<const PricelUpgObj*>(&skin)) return "PricelUpgObj";
    if (dynamic_cast<const DuloUpgObj*>(&skin)) return "DuloUpgObj";
    if (dynamic_cast<const LightUpgObj*>(&skin)) return "LightUpgObj";
    if (dynamic_cast<const AmmoUpgObj*>(&skin)) return "AmmoUpgObj";
    if (dynamic_cast<const DecUpgObj*>(&skin)) return "DecUpgObj";
    if (dynamic_cast<const StatUpgObj*>(&skin)) return "StatUpgObj";
    return "WSkinDescObj";
}

void InventoryScript::UseWeaponSkinDone() {
    Velk::SendMonoMessage("WeaponsUpdate");
    Velk::SendMonoMessage("NotifyUpdate");
}

}  // namespace velk
