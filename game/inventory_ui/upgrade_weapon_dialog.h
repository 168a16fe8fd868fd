#pragma once

#include <string>

#include "engine/widgets/label.h"

/// The weapon parameter dialog "dialog_upgrade_params", opened from a statistic of the arsenal: the parameter, the
/// level of it that the weapon uses, and the number it shows. Its upgrade asks nothing of the backend.
namespace velk {

class PriceButton;

class UpgradeWeaponDialog : public engine::Component {
public:
    static void Describe(engine::Type<UpgradeWeaponDialog>& type);

    engine::Ref<PriceButton> price;    // optional
    engine::Ref<engine::Label> title;  // the parameter and its level
    engine::Ref<engine::Object> btn;   // optional: the upgrade button
    engine::Ref<engine::Label> value;  // the number, with the weapon's setup
    int numParam = 0;                  // damage, accuracy, fire interval, clip; 4 the reserve ammunition
    int weaponId = -1;
    bool canBuy = false;

    void Show(int weaponId, int numParam);
    /// The reserve ammunition has nothing to show.
    void ShowBullets(int, int) {}
    /// Without the silver the store opens; either way the button is disabled. No request is sent.
    void OnUpgradeClick();
    /// An upgrade's answer: the statistics are shown again and the dialog closes.
    void UpgradeWeaponDone(const std::string& answer);
    /// The same for bought ammunition, whose answer the item catalogue reads first.
    void BuyBulletsDone(const std::string& answer);

private:
    void PrepareUpgrade();
};

}  // namespace velk
