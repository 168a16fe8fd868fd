/*
 * Fills and opens the dialog for one parameter of one weapon, and closes it when an answer message
 * arrives. Show checks and stores the weapon and parameter, and PrepareUpgrade reads them back to
 * set the price, title and value. OnUpgradeClick relies on the canBuy worked out there. The two
 * answer handlers share one ending, which tells the other screens and hides the dialog.
 */
#include "game/inventory_ui/upgrade_weapon_dialog.h"

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/inventory_ui/weapon_info.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/price_widgets.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr int kBullets = 4;       // the reserve ammunition, which has no level of its own
constexpr int kUpgradePrice = 0;  // silver: the upgrade is free
// The length a full list of screen numbers must have; with any other length the value label is
// left blank.
constexpr int kShownNumbers = 7;

/// The row's level index of a parameter: damage, accuracy, fire interval or clip.
int LevelIndex(const WeaponParamsObj& row, int numParam) {
    // The default takes 3, the clip, and any other number. The ammunition's 4 does not come here
    // from Show, which skips PrepareUpgrade for it.
    switch (numParam) {
        case 0: return row.currentDamageIndex;
        case 1: return row.currentAccuracyIndex;
        case 2: return row.currentDeltaShotIndex;
        default: return row.currentClipSizeIndex;
    }
}

// Null covers a missing catalogue, an id outside the list and an empty row, so callers need a
// single test.
const WeaponParamsObj* Row(int weaponId) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams)) return nullptr;
    return catalogue->weaponParams[weaponId].get();
}

void SetButtonEnabled(const engine::Ref<engine::Object>& button, bool enabled) {
    if (engine::Ref<engine::Button> control = button ? button->Get<engine::Button>() : nullptr) {
        control->SetIsEnabled(enabled);
    }
}

}  // namespace

void UpgradeWeaponDialog::Describe(engine::Type<UpgradeWeaponDialog>& type) {
    type.Field("price", &UpgradeWeaponDialog::price)
        .Field("title", &UpgradeWeaponDialog::title)
        .Field("btn", &UpgradeWeaponDialog::btn)
        .Field("value", &UpgradeWeaponDialog::value)
        .Field("numParam", &UpgradeWeaponDialog::numParam)
        .Field("weaponId", &UpgradeWeaponDialog::weaponId)
        .Field("canBuy", &UpgradeWeaponDialog::canBuy)
        .Message("OnUpgradeClick", &UpgradeWeaponDialog::OnUpgradeClick)
        .Message("UpgradeWeaponDone", &UpgradeWeaponDialog::UpgradeWeaponDone)
        .Message("BuyBulletsDone", &UpgradeWeaponDialog::BuyBulletsDone);
}

void UpgradeWeaponDialog::Show(int weapon, int param) {
    // An unknown weapon or a parameter outside 0 to 4 leaves the dialog as it was, open or closed.
    if (!Row(weapon) || param < 0 || param > kBullets) return;
    weaponId = weapon;
    numParam = param;
    // The last click disabled the button, so each opening has to enable it again.
    SetButtonEnabled(btn, true);
    if (numParam != kBullets) PrepareUpgrade();
    object()->SetActive(true);
}

void UpgradeWeaponDialog::PrepareUpgrade() {
    const WeaponParamsObj* row = Row(weaponId);
    if (!row) return;
    if (price) {
        price->SetIsGold(false);
        price->SetValue(kUpgradePrice);
    }
    // With a price of 0, any balance that is not negative is enough; a missing profile counts as
    // unable to pay.
    canBuy = Velk::GPS && Velk::GPS->playerMoney >= kUpgradePrice;
    const std::vector<std::string>& names = Localize::TT("weapon_upgrade_name");
    std::string name = numParam < std::ssize(names) ? names[numParam] : std::string();
    // Level indices count from 0 and the title from 1: index 2 is shown as level 3.
    if (title) title->SetText(Localize::Format("ui_upgrade_param_level", name, LevelIndex(*row, numParam) + 1));
    if (value) {
        std::vector<float> shown =
            WeaponInfo::ToScreen(data::WeaponUpgrade::getUpgradeData(weaponId, std::nullopt, -1, -1).upgradeValue);
        // The length test also keeps the index in range, since numParam is 0 to 3 here. The format
        // gives up to seven significant digits without trailing zeros: 30 shows as "30" and 0.25
        // as "0.25".
        value->SetText(std::ssize(shown) == kShownNumbers ? fmt::format("{:.7g}", shown[numParam]) : std::string());
    }
}

void UpgradeWeaponDialog::OnUpgradeClick() {
    if (!canBuy) MainMenu::ShowSilver();
    // Disabled in both cases, so a second click does nothing until Show is called again.
    SetButtonEnabled(btn, false);
}

void UpgradeWeaponDialog::UpgradeWeaponDone(const std::string&) {
    // Sent to the listeners before the dialog is hidden; the answer's text is not looked at.
    Velk::SendMonoMessage("WeaponUpgradeEvent");
    object()->SetActive(false);
}

void UpgradeWeaponDialog::BuyBulletsDone(const std::string& answer) {
    // The catalogue gets the answer before the event goes out, so listeners that redraw on the
    // event come after it.
    if (Velk::IS) Velk::IS->object()->Send("BuyBulletsDone", answer);
    UpgradeWeaponDone(answer);
}

}  // namespace velk
