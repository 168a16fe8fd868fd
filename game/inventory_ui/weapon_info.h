#pragma once

#include <span>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The statistics panel of a weapon: seven rows of a bar and a number, a note on the level that unlocks it, and the
/// numbers that players see, which other screens take from `ToScreen` for their own rows.
namespace velk {

struct WeaponParamsObj;

/// One row of the statistics: a bar filled to the value over its maximum, and the value as a number.
class WeaponParams : public engine::Component {
public:
    static void Describe(engine::Type<WeaponParams>& type);

    engine::Ref<engine::Sprite> slider;  // a filled sprite
    engine::Ref<engine::Label> label;
    float maxValue = 100;

    float value() const { return _value; }
    void SetValue(float x);

private:
    float _value = 0;
};

class WeaponInfo : public engine::Component {
public:
    static void Describe(engine::Type<WeaponInfo>& type);

    /// Damage, accuracy, fire rate, clip, reserve, recoil and mobility from the raw values of a weapon's statistics
    /// (at least seven; the answer is as long, and entries past the seventh stay 0). A shot interval or a weight of 0
    /// shows 0 rather than dividing by it, and a spread of 3 or more, as wide as a shotgun's pellets fly, accuracy 0.
    static std::vector<float> ToScreen(std::span<const float> upgradeValue);
    /// Whether a weapon shows the row of a statistic: accuracy, fire rate and clip only for a weapon that uses
    /// bullets, reserve ammunition never, recoil and mobility only where the row has them.
    static bool RowShown(const WeaponParamsObj& row, int stat, std::span<const float> upgradeValue);

    engine::Ref<engine::Label> rangLock;
    std::vector<engine::Ref<WeaponParams>> prms;
    engine::Ref<engine::Object> skinBtn;  // optional: to the weapon-skin screen, with its badge
    int weaponId = -1;

    void ShowWeapon(int weaponId, bool current);
    /// The broadcasts "WeaponUpgradeEvent" and "WeaponsUpdate": the same weapon again.
    void WeaponUpgradeEvent();
    void WeaponsUpdate() { WeaponUpgradeEvent(); }
    /// A statistic's row: the weapon parameter dialog for damage, accuracy, fire interval or clip.
    void OnParamsClick(int numParam);
    /// Opens the weapon-skin screen, the tab "WSKINS_QD", on the weapon of the preview room.
    void onSkinSetup();

private:
    bool _current = false;
};

}  // namespace velk
