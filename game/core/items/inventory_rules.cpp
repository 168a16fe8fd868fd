// What the player may use or buy, and the clean-up of quick slots.
#include <algorithm>

#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/weapons/magic_items.h"

namespace velk {

// Starter weapons pass before the table or the profile is looked at, so they stay available even
// with no profile. The later tests depend on their order: held special item 0 opens melee weapons
// too, because it is tested before the group.
bool InventoryScript::IsWeaponAvailable(int weaponId) const {
    if (std::ranges::find(kStarterWeapons, weaponId) != std::end(kStarterWeapons)) return true;
    if (weaponId < 0 || weaponId >= static_cast<int>(weaponParams.size()) || !weaponParams[weaponId]) return false;
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return false;
    // All guns are open while special item 0 is held.
    if (!profile->inventarSpecItems.empty() && profile->inventarSpecItems[0] > 0) return true;
    const WeaponParamsObj& weapon = *weaponParams[weaponId];
    // A melee weapon does not reach the level test, so neither its needLevel nor an entry in
    // weaponUnlock opens it; only an owned skin does.
    if (weapon.weaponGroup == WeaponGroup::Melee) return IsWeaponHasSkin(weaponId);
    return profile->playerLevel() >= weapon.needLevel || profile->weaponUnlock.contains(weaponId);
}

// Other upgrade groups do not count: owning a modification outside the Skin group leaves a melee
// weapon closed in IsWeaponAvailable.
bool InventoryScript::IsWeaponHasSkin(int weaponId) const {
    if (!registry) return false;
    for (int skin = 0; skin < registry->catalogueCount(); ++skin) {
        const WSkinDescObj& entry = *registry->all()[skin];
        if (entry.weapon == weaponId && entry.group == WeaponUpgradeGroup::Skin &&
            registry->OwnedFor(skin, weaponId) > 0) {
            return true;
        }
    }
    return false;
}

bool InventoryScript::canBuy(FastInventar fi) const {
    const auto& catalogue = fi.type == InventarType::Items ? itemDesc : specItemDesc;
    GameParamsScript* profile = Velk::GPS.get();
    // The catalogue check comes before the unlock sets, so a number that was unlocked but has no
    // descriptor still cannot be bought.
    if (!profile || fi.num < 0 || fi.num >= static_cast<int>(catalogue.size()) || !catalogue[fi.num]) return false;
    const std::set<int>& unlocked = fi.type == InventarType::Items ? profile->itemUnlock : profile->specUnlock;
    if (unlocked.contains(fi.num)) return true;
    // The level index is raised by one before the comparison: index 4 meets needLevel 5 but not 6.
    return profile->playerLevelIndex + 1 >= catalogue[fi.num]->needLevel;
}

// Judges the entries before this one, not the entry itself. If number 4 shares its page with 0 and
// 2, and canBuy refuses 2, the answer is true even when 4 could be bought. Without a profile
// canBuy refuses everything, so one earlier listed entry on the page is enough.
bool InventoryScript::needUnlock(FastInventar fi) const {
    bool items = fi.type == InventarType::Items;
    const auto& catalogue = items ? itemDesc : specItemDesc;
    if (fi.num < 0 || fi.num >= static_cast<int>(catalogue.size()) || !catalogue[fi.num]) return false;
    int page = catalogue[fi.num]->page;
    InventarType kind = items ? InventarType::Items : InventarType::Spec;
    for (int earlier = 0; earlier < fi.num; ++earlier) {
        const auto& entry = catalogue[earlier];
        if (!entry || entry->page != page || (items && entry->hidden)) continue;
        if (!canBuy({kind, earlier})) return true;
    }
    return false;
}

int InventoryScript::needLevel(FastInventar fi) const {
    // Generic because weapon rows and item descriptors have different types.
    auto level = [&](const auto& catalogue) {
        bool known = fi.num >= 0 && fi.num < static_cast<int>(catalogue.size()) && catalogue[fi.num];
        return known ? catalogue[fi.num]->needLevel : 0;
    };
    // All guns open every weapon as at level 0.
    if (fi.type == InventarType::Weapons) return Velk::GPS && Velk::GPS->AllGunsUnlocked() ? 0 : level(weaponParams);
    if (fi.type == InventarType::Items) return level(itemDesc);
    return level(specItemDesc);
}

// Edits the caller's list in place and returns the same reference. Slots are compared in order, so
// the earliest copy survives: A, A, B in slots 3 to 5 becomes A, NONE, B, and A, B, B becomes A,
// B, NONE.
std::vector<FastInventar>& InventoryScript::ScanClearFI(std::vector<FastInventar>& slots, bool noDup) const {
    auto slot = [&](std::size_t place) -> FastInventar* { return place < slots.size() ? &slots[place] : nullptr; };
    if (noDup && slot(3)) {
        for (std::size_t later : {4u, 5u}) {
            if (slot(later) && *slot(later) == *slot(3)) *slot(later) = FastInventar::NONE;
        }
        if (slot(5) && *slot(5) == *slot(4)) *slot(5) = FastInventar::NONE;
    }
    for (std::size_t place = 0; place < kSlotStarterWeapons.size() && place < slots.size(); ++place) {
        // Only weapon values are replaced; another kind in these slots stays as it is.
        if (slots[place].type == InventarType::Weapons && !IsWeaponAvailable(slots[place].num)) {
            slots[place] = {InventarType::Weapons, kSlotStarterWeapons[place]};
        }
    }
    return slots;
}

// Stops at the first match, so a value held twice keeps its second copy: A, B, A becomes NONE, B,
// A.
bool InventoryScript::clearDublicate(FastInventar fi, std::vector<FastInventar>& slots) {
    for (std::size_t place = 0; place < 10 && place < slots.size(); ++place) {
        if (slots[place] == fi) {
            slots[place] = FastInventar::NONE;
            return false;
        }
    }
    return true;
}

bool InventoryScript::UseItem(int itemNum, bool modeSpends) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!modeSpends || !profile || !engine::IsIndexOf(profile->inventarItems, itemNum)) return false;
    // A reference into the profile, so the decrement and the reset below change the stored count
    // directly.
    int& count = profile->inventarItems[itemNum];
    // A count already at 0 is neither spent nor reported, yet the code goes on to empty quick
    // slots that still name the item.
    if (count > 0) {
        --count;
        profile->UseItem(itemNum);
    }
    if (count >= 1) return false;
    count = 0;
    QuickSlotSets::Set& slots = profile->fastInventar();
    for (std::size_t place = 0; place < 10 && place < slots.size(); ++place) {
        if (slots[place] == FastInventar(InventarType::Items, itemNum)) slots[place] = FastInventar::NONE;
    }
    return false;
}

// The same id indexes itemDesc and gameItemsGO, so both must keep one order. Grenade items without
// a battle object or without a MagicGrenade on it are passed over.
void InventoryScript::PrepareItems() const {
    for (int id = 0; id < std::ssize(itemDesc); ++id) {
        if (!std::dynamic_pointer_cast<GrenadeItemDesc>(itemDesc[static_cast<std::size_t>(id)])) continue;
        engine::Ref<engine::Object> go = Velk::RM.gameItemsGO[id];
        if (engine::Ref<MagicGrenade> grenade = go ? go->Get<MagicGrenade>() : nullptr) grenade->Prepare(id);
    }
}

}  // namespace velk
