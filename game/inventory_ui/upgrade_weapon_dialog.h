#pragma once

#include "engine/widgets/label.h"

/// The weapon parameter dialog "dialog_upgrade_params", opened from a statistic of the weapon view: the parameter,
/// the level of it that the weapon uses, and the number it shows. It asks nothing of the backend.
namespace velk {

class UpgradeWeaponDialog : public engine::Component {
public:
    static void Describe(engine::Type<UpgradeWeaponDialog>& type);

    engine::Ref<engine::Label> title;  // the parameter and its level
    engine::Ref<engine::Label> value;  // the number, with the weapon's setup
    int numParam = 0;                  // damage, accuracy, fire interval, clip
    int weaponId = -1;

    void Show(int weaponId, int numParam);
};

}  // namespace velk
