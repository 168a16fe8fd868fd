/*
 * Works out a weapon's statistics in two steps: base values are read from its catalogue row at the
 * current level indices, then the pieces of a setup change a copy of them one after another. It
 * also prices a skin and moves stattrack kills both ways: Parse writes received counters into a
 * map shared with StatTrack, and SendStattrack takes the unreported kills and sends them.
 */
#include "game/progression/weapon_upgrade.h"

#include <cmath>
#include <utility>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/weapons/stat_track.h"

namespace velk::data {

// An alias of StatTrack's own map, not a copy, so what Parse writes here lands there.
std::map<int, int>& WeaponUpgrade::killcnt = StatTrack::SkinCounts();

namespace {
const engine::FrameHook forget(engine::FramePhase::Reset, [] {
    // Emptied in place, since killcnt keeps a reference to this map.
    StatTrack::SkinCounts().clear();
    StatTrack::UnreportedKills().clear();
    StatTrack::Counts().clear();
});
}  // namespace

namespace {

constexpr float kPercent = 0.01f;

// Null when the catalogue is absent, the id is out of range or its entry is empty; one test covers
// all three.
const WeaponParamsObj* Row(int weaponId) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= static_cast<int>(catalogue->weaponParams.size())) return nullptr;
    return catalogue->weaponParams[weaponId].get();
}

template <class Values>
float At(const Values& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size()) ? static_cast<float>(values[index]) : 0.f;
}

/// stat + stat * v * sign / 100, in single precision and in that order.
void Change(float& stat, float v, float sign) { stat += stat * v * (sign * kPercent); }

}  // namespace

WeaponUpgradeData WeaponUpgrade::getUpgradeDataRaw(int weaponId) {
    WeaponUpgradeData data;
    const WeaponParamsObj* w = Row(weaponId);
    if (!w) {
        engine::LogError("weapon statistics: there is no weapon {}", weaponId);
        return data;
    }
    using S = WeaponUpgradeData;
    data.upgradeValue[S::Damage] = At(w->Damage, w->currentDamageIndex);
    data.upgradeValue[S::Accuracy] = At(w->AccuracyArray, w->currentAccuracyIndex);
    data.upgradeValue[S::FireInterval] = w->DeltaShotArrayMod(w->currentDeltaShotIndex);
    data.upgradeValue[S::ClipSize] = At(w->clipSize, w->currentClipSizeIndex);
    data.upgradeValue[S::StartAmmo] = At(w->initialAmountArray, w->initialAmountIndex);
    // Both axes are folded into one number, which is why either kind of recoil record scales the
    // same sum in ApplyUpgrade.
    data.upgradeValue[S::Recoil] = w->recoil.x + w->recoil.y;
    data.upgradeValue[S::Weight] = w->Weight;
    data.upgradeIndex = {w->currentDamageIndex,
                         w->currentAccuracyIndex,
                         w->currentDeltaShotIndex,
                         w->currentClipSizeIndex,
                         w->initialAmountIndex,
                         0,
                         0};
    return data;
}

// A given setup replaces the installed one as a whole: with two values in it, slots 2 and up count
// as empty.
WeaponUpgradeData WeaponUpgrade::getUpgradeData(int weaponId, std::optional<std::span<const int>> setup, int group,
                                                int skinId) {
    WeaponUpgradeData data = getUpgradeDataRaw(weaponId);
    std::array<int, kWeaponSetupValues> installed;
    installed.fill(-1);
    if (Velk::GPS) installed = Velk::GPS->WeaponSetup(weaponId);
    for (int slot = 0; slot < kWeaponSetupValues; ++slot) {
        int skin = setup ? (slot < static_cast<int>(setup->size()) ? (*setup)[slot] : -1) : installed[slot];
        // Comes after the lookup so that the replacement wins; a skinId of -1 empties this slot.
        if (slot == group) skin = skinId;
        if (skin >= 0) ApplyUpgrade(data, skin);
    }
    return data;
}

// Changes the data in place, or leaves it alone when the registry lacks the skin. Percentages act
// on the current value, not the base: two Damage records of 10 turn 50 into 55, then 60.5.
void WeaponUpgrade::ApplyUpgrade(WeaponUpgradeData& data, int skinId) {
    WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    if (!registry || !registry->Contains(skinId) || !registry->all()[skinId]) return;
    using S = WeaponUpgradeData;
    auto& stat = data.upgradeValue;
    for (const WSkinDescObj::WeaponUpgradeRecord& record : registry->all()[skinId]->upgradeTypes) {
        float v = record.value;
        switch (record.upgradeType) {
            case WeaponUpgradeType::Accuracy:
            // A positive value lowers the stored number: 10 turns 0.2 into 0.18, which
            // getUpgradeValue shows as a higher figure.
            case WeaponUpgradeType::Noaimaccuracy: Change(stat[S::Accuracy], v, -1); break;
            case WeaponUpgradeType::Damage: Change(stat[S::Damage], v, 1); break;
            case WeaponUpgradeType::Rateoffire: Change(stat[S::FireInterval], v, -1); break;
            case WeaponUpgradeType::Clipsize: Change(stat[S::ClipSize], v, 1); break;
            case WeaponUpgradeType::RecoilY:
            case WeaponUpgradeType::RecoilX: Change(stat[S::Recoil], v, 1); break;
            // An amount, not a percentage: 3 turns 10 into 13.
            case WeaponUpgradeType::Weight: stat[S::Weight] += v; break;
            default: break;
        }
    }
}

std::array<float, WeaponUpgradeData::kStats> WeaponUpgrade::getUpgradeValue(int weaponId) {
    std::array<float, WeaponUpgradeData::kStats> values = getUpgradeDataRaw(weaponId).upgradeValue;
    float& accuracy = values[WeaponUpgradeData::Accuracy];
    float& interval = values[WeaponUpgradeData::FireInterval];
    // The negative fourth root turns the scale round: 0.01 becomes 77.7 and 0.16 becomes 38.85.
    // Zero is skipped because it would be divided by.
    if (accuracy > 0) accuracy = 77.7f * std::pow(1.f / (accuracy * 100.f), 0.25f);
    // Comes to 1 / interval, so 0.1 is shown as 10.
    if (interval > 0) interval = (10.f / interval) / 10.f;
    return values;
}

// Prices lie under the base skin, plain in column 0 and stattrack in column 1. A skin with no
// weapon (below 0) uses its own id and column 0. A failed lookup gives a default PriceValue.
PriceValue WeaponUpgrade::getPrice(int skinId) {
    WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    GameParamsScript* profile = Velk::GPS.get();
    if (!registry || !profile || !registry->Contains(skinId) || !registry->all()[skinId]) return {};
    const WSkinDescObj& skin = *registry->all()[skinId];
    bool stattrack = skin.weapon >= 0 && registry->IsStattrackSkin(skinId);
    int base = skin.weapon >= 0 ? registry->GetBaseSkinid(skinId) : skinId;
    if (base < 0 || base >= static_cast<int>(profile->WSkinPrice.size())) return {};
    return PriceValue{profile->WSkinPrice[base][stattrack ? 1 : 0].amount, false};
}

void WeaponUpgrade::Parse(const engine::Value& wpu) {
    if (!wpu.isTable() || !wpu["trk"].isTable()) return;
    // The backend names a stattrack piece by its code, which this run's registry knows by an id of its own.
    WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    for (const auto& [key, value] : wpu["trk"].AsTable()) {
        std::string name = key.ToString();
        // Without a registry the key is read as a plain number, the form that SendStattrack then
        // writes.
        std::optional<int> skin = registry && !name.empty() ? registry->Intern(name) : engine::ParseInt(name);
        if (!skin || *skin < 0) continue;
        killcnt[*skin] = TryConvert::ToInt32(value.ToString(), 0);
    }
}

void WeaponUpgrade::SendStattrack() {
    // Takes the pending kills and leaves an empty map behind, so later kills go into the next
    // request and none is sent twice.
    std::map<int, int> kills = std::exchange(StatTrack::UnreportedKills(), {});
    if (kills.empty() || !Velk::SS) return;
    engine::Table counts;
    // The backend knows a stattrack piece by its code, not by the id that this run's registry gave it.
    const WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    for (const auto& [skin, count] : kills) {
        std::string name = registry ? registry->GetCustomCodeById(skin) : std::to_string(skin);
        counts.Set(engine::Value(name), engine::Value(count));
    }
    Velk::SS->Request(static_cast<int>(ServerRequestCode::SendStattrack),
                      {{"trk", engine::WriteJson(engine::Value(std::move(counts)))}}, ServerCallback(), false);
}

}  // namespace velk::data
