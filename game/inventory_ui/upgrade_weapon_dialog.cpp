#include "game/inventory_ui/upgrade_weapon_dialog.h"

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/inventory_ui/weapon_info.h"
#include "game/progression/weapon_upgrade.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr int kParams = 4;  // the parameters with a level of their own in the weapon row

/// The row's level index of a parameter: damage, accuracy, fire interval or clip.
int LevelIndex(const WeaponParamsObj& row, int numParam) {
    switch (numParam) {
        case 0: return row.currentDamageIndex;
        case 1: return row.currentAccuracyIndex;
        case 2: return row.currentDeltaShotIndex;
        default: return row.currentClipSizeIndex;
    }
}

}  // namespace

void UpgradeWeaponDialog::Describe(engine::Type<UpgradeWeaponDialog>& type) {
    type.Field("title", &UpgradeWeaponDialog::title)
        .Field("value", &UpgradeWeaponDialog::value)
        .Field("numParam", &UpgradeWeaponDialog::numParam)
        .Field("weaponId", &UpgradeWeaponDialog::weaponId);
}

void UpgradeWeaponDialog::Show(int weapon, int param) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weapon < 0 || weapon >= std::ssize(catalogue->weaponParams) || !catalogue->weaponParams[weapon] ||
        param < 0 || param >= kParams) {
        return;
    }
    weaponId = weapon;
    numParam = param;
    const WeaponParamsObj& row = *catalogue->weaponParams[weapon];
    const std::vector<std::string>& names = Localize::TT("weapon_upgrade_name");
    std::string name = param < std::ssize(names) ? names[param] : std::string();
    if (title) title->SetText(Localize::Format("ui_upgrade_param_level", name, LevelIndex(row, param) + 1));
    if (value) {
        auto shown =
            WeaponInfo::ToScreen(data::WeaponUpgrade::getUpgradeData(weapon, std::nullopt, -1, -1).upgradeValue);
        value->SetText(fmt::format("{:.7g}", shown[param]));
    }
    object()->SetActive(true);
}

}  // namespace velk
