/*
 * Ties the weapon rows to their content: the Describe functions name the fields, a content check
 * reports melee rows without reach, and the remaining methods answer questions about levels and
 * upgrades. Level tables and single values sit side by side in a row, and TakeFirstLevels copies
 * the first level into some of those single values before a weapon is prepared from the row.
 * LastMod and LastUnlockedMod share one search and differ only in the level limit they pass to it.
 */
#include "game/weapons/weapon_params_obj.h"

#include <limits>

#include "engine/assets/content.h"
#include "engine/assets/content_check.h"
#include "engine/base/log.h"

namespace velk {

void WSkinDesc::Describe(engine::Type<WSkinDesc>& type) {
    type.Field("obj", &WSkinDesc::obj)
        .Field("price", &WSkinDesc::price)
        .Field("needKeyCount", &WSkinDesc::needKeyCount)
        .Field("needLvl", &WSkinDesc::needLvl);
}

void WeaponParamsObj::Describe(engine::Type<WeaponParamsObj>& type) {
    using W = WeaponParamsObj;
    // The strings are the names a row's fields go by, so renaming a member must leave its string
    // alone. internalUpgrades is absent because it is built at run time from upgrades.
    type.Field("id", &W::id)
        .Field("title", &W::title)
        .Field("desc", &W::desc)
        .Field("icon", &W::icon)
        .Field("hudicon", &W::hudicon)
        .Field("go", &W::go)
        .Field("UsingBullets", &W::UsingBullets)
        .Field("bulletGroup", &W::bulletGroup)
        .Field("clipSize", &W::clipSize)
        .Field("currentClipSizeIndex", &W::currentClipSizeIndex)
        .Field("puckupAmount", &W::puckupAmount)
        .Field("maxAmount", &W::maxAmount)
        .Field("initialAmountArray", &W::initialAmountArray)
        .Field("initialAmountIndex", &W::initialAmountIndex)
        .Field("initialAmount", &W::initialAmount)
        .Field("BulletsType", &W::BulletsType)
        .Field("PhasedReload", &W::PhasedReload)
        .Field("TimeToAccrueBullet", &W::TimeToAccrueBullet)
        .Field("reloadTime", &W::reloadTime)
        .Field("DeltaShotArray", &W::DeltaShotArray)
        .Field("currentDeltaShotIndex", &W::currentDeltaShotIndex)
        .Field("DeltaShot", &W::DeltaShot)
        .Field("Damage", &W::Damage)
        .Field("currentDamageIndex", &W::currentDamageIndex)
        .Field("AccuracyArray", &W::AccuracyArray)
        .Field("currentAccuracyIndex", &W::currentAccuracyIndex)
        .Field("Distance", &W::Distance)
        .Field("fatalDistance", &W::fatalDistance)
        .Field("Accuracy", &W::Accuracy)
        .Field("showAccuracy", &W::showAccuracy)
        .Field("AccuracyOffset", &W::AccuracyOffset)
        .Field("recoil", &W::recoil)
        .Field("weaponFlags", &W::weaponFlags)
        .Field("weaponGroup", &W::weaponGroup)
        .Field("sniper", &W::sniper)
        .Field("exitAimAfterShot", &W::exitAimAfterShot)
        .Field("Weight", &W::Weight)
        .Field("autoFire", &W::autoFire)
        .Field("accurateShooting", &W::accurateShooting)
        .Field("delayAutoShootableMul", &W::delayAutoShootableMul)
        .Field("autoFireDistMul", &W::autoFireDistMul)
        .Field("fov", &W::fov)
        .Field("hidden", &W::hidden)
        .Field("needLevel", &W::needLevel)
        .Field("order", &W::order)
        .Field("price", &W::price)
        .Field("needKeyCount", &W::needKeyCount)
        .Field("caseType", &W::caseType)
        .Field("upgrades", &W::upgrades)
        .Field("rareType", &W::rareType);
}

void BurstWeaponParamsObj::Describe(engine::Type<BurstWeaponParamsObj>& type) {
    // Base brings in the whole list of ordinary weapon fields, so a burst row only adds its own
    // two.
    type.Base<WeaponParamsObj>()
        .Field("numBurstShots", &BurstWeaponParamsObj::numBurstShots)
        .Field("deltaBurstShot", &BurstWeaponParamsObj::deltaBurstShot);
}

float WeaponParamsObj::DeltaShotArrayMod(int index) const {
    // Valid levels run from 0 to size - 1: with three entries, level 2 is answered, while 3 or -1
    // is logged and gives 0.
    if (index < 0 || index >= static_cast<int>(DeltaShotArray.size())) {
        engine::LogError("weapon {}: no fire interval of level {}", id, index);
        return 0;
    }
    return DeltaShotArray[index];
}

// The level is ignored: a burst weapon reports the same interval for every level and never logs a
// missing one.
float BurstWeaponParamsObj::DeltaShotArrayMod(int) const { return deltaBurstShot; }

namespace {

// A melee strike lands only within `fatalDistance`, so a melee row without it can never hurt anyone.
const engine::ContentCheck meleeReach("weapons", [](const std::string& name) {
    const engine::Value* row = engine::FindContent(name);
    if (!row || !row->isTable()) return;
    const engine::Value& group = (*row)["weaponGroup"];
    // The row is still raw content at this point, so the group is compared as text and must match
    // exactly, case included.
    if (!group.isText() || group.AsText() != "melee") return;
    if ((*row)["fatalDistance"].AsFloat() <= 0) {
        engine::LogError("{}: a melee weapon needs its reach, fatalDistance, above 0", group.where());
    }
});

/// The first entry with the highest level above 0 among those that need at most `maxLvl`.
WSkinDesc HighestMod(const std::vector<WSkinDesc>& upgrades, int maxLvl) {
    const WSkinDesc* best = nullptr;
    for (const WSkinDesc& upgrade : upgrades) {
        // Upgrades without a level requirement are passed over, so a result with needLvl 0 can
        // only mean that nothing was found.
        if (upgrade.needLvl <= 0 || upgrade.needLvl > maxLvl) continue;
        // The strict comparison keeps the first of equals. For needLvl 0, 3, 5, 5 and a limit of 4
        // the result is the 3; with a limit of 9 it is the first 5.
        if (!best || upgrade.needLvl > best->needLvl) best = &upgrade;
    }
    return best ? *best : WSkinDesc{};
}

}  // namespace

// The largest int as limit means that no upgrade is left out for needing too high a level.
WSkinDesc WeaponParamsObj::LastMod() const { return HighestMod(upgrades, std::numeric_limits<int>::max()); }

// The extra level includes the upgrade that comes next: at weapon level 2, one that needs level 3
// still counts.
WSkinDesc WeaponParamsObj::LastUnlockedMod(int weaponLvl) const { return HighestMod(upgrades, weaponLvl + 1); }

bool WeaponParamsObj::HasMods() const {
    for (const WSkinDesc& upgrade : upgrades) {
        // The same test as in HighestMod, so this is true exactly when LastMod finds an upgrade.
        if (upgrade.needLvl > 0) return true;
    }
    return false;
}

void WeaponParamsObj::TakeFirstLevels() {
    currentDamageIndex = 0;
    currentAccuracyIndex = 0;
    currentDeltaShotIndex = 0;
    currentClipSizeIndex = 0;
    // An empty table leaves the single value from the row in place. Damage and clipSize have no
    // single value to fill; Prepare looks them up through their indexes.
    if (!AccuracyArray.empty()) Accuracy = AccuracyArray[0];
    if (!DeltaShotArray.empty()) DeltaShot = DeltaShotArray[0];
    if (!initialAmountArray.empty()) initialAmount = initialAmountArray[0];
}

}  // namespace velk
