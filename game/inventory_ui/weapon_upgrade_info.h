#pragma once

#include <span>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The statistics panel that compares a weapon without and with a candidate part of its setup: one bar per
/// statistic, its first fill at the lower of the two values, its second at the higher, the second coloured by whether
/// the candidate lowers the number, and the candidate's number beside it.
namespace velk {

class WeaponUpgradeParams : public engine::Component {
public:
    static void Describe(engine::Type<WeaponUpgradeParams>& type);

    engine::Ref<engine::Sprite> slider, slider2;  // horizontal fill sprites
    engine::Ref<engine::Label> label;
    float maxValue = 100;

    float value() const { return _value; }
    float value2() const { return _value2; }
    void SetValue(float x);
    void SetValue2(float x);
    void ForceUpdate();

    void Start() override;

private:
    float _value = 0;
    float _value2 = 0;
};

class WeaponUpgradeInfo : public engine::Component {
public:
    static void Describe(engine::Type<WeaponUpgradeInfo>& type);

    std::vector<engine::Ref<WeaponUpgradeParams>> prms;  // one per statistic, in their order
    engine::Ref<engine::Label> weaponNameLabel, weaponNameSimple;
    engine::Ref<engine::Label> collectionNameLabel;
    engine::Ref<engine::Label> labelLvlWeapon;
    engine::Ref<engine::Sprite> fillLvlSprite;

    /// The weapon's numbers with `setup` (seven slots), first with slot `group` emptied, then with `skinId` in it.
    void onSelectWeapon(int weaponId, std::span<const int> setup, int group, int skinId);
};

}  // namespace velk
