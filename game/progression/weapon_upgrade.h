#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>

#include "engine/base/value.h"

/// A weapon's seven displayed statistics from its row of the weapon table with a setup of skin and modifications
/// applied, a skin's price, and the stattrack kill counters that the login's "wpu" object carries and request 703
/// sends back.
namespace velk {

struct PriceValue;

struct WeaponUpgradeData {
    static constexpr int kStats = 7;
    enum Stat { Damage = 0, Accuracy = 1, FireInterval = 2, ClipSize = 3, StartAmmo = 4, Recoil = 5, Weight = 6 };

    std::array<float, kStats> upgradeValue{};
    std::array<int, kStats> upgradeIndex{};  // the row's level index each base value came from
    std::array<int, kStats> upgradeAvail{1, 1, 1, 1, 1, 1, 1};
};

}  // namespace velk

namespace velk::data {

class WeaponUpgrade {
public:
    /// The row's values; all zero, logged, for a weapon the table lacks.
    static WeaponUpgradeData getUpgradeDataRaw(int weaponId);
    /// With a setup applied slot by slot, so effects compound: the given one, else the weapon's installed one, and
    /// `skinId` in slot `group` (-1: none replaced).
    static WeaponUpgradeData getUpgradeData(int weaponId, std::optional<std::span<const int>> setup, int group,
                                            int skinId);
    static void ApplyUpgrade(WeaponUpgradeData& data, int skinId);
    /// The base values with accuracy and fire interval as the menus show them.
    static std::array<float, WeaponUpgradeData::kStats> getUpgradeValue(int weaponId);
    /// The skin's price in silver.
    static PriceValue getPrice(int skinId);

    /// The counters of "trk" in the profile's weapon-skin object; other weapons keep theirs.
    static void Parse(const engine::Value& wpu);
    /// Request 703 with the kills made with each stattrack skin since it was last sent, only when there are any.
    static void SendStattrack();

    static std::map<int, int>& killcnt;  // stattrack skin id to its kills, shared with the counters on the weapons
};

}  // namespace velk::data
