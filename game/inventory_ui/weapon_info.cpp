/*
 * Turns the raw statistics of a weapon into the numbers and bars that players read. ShowWeapon
 * takes the values from the upgrade data, passes them through ToScreen, writes them into the rows
 * and then lets RowShown decide from the raw values which rows stay visible. A row's place in the
 * list is its statistic's number, so the rows have to be wired in that order. The weapon number
 * and its flag are kept, which lets broadcasts that carry no arguments repeat the display.
 */
#include "game/inventory_ui/weapon_info.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/inventory_ui/upgrade_weapon_dialog.h"
#include "game/progression/weapon_exp.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

/// To the nearest whole number, halves to even, in single precision.
float Near(float x) { return std::nearbyint(x); }

/// 10 / x, or 0 where x is 0.
float Per(float x) { return x == 0 ? 0 : 10 / x; }

void ShowRow(const engine::Ref<WeaponParams>& row, bool shown) {
    if (row) row->object()->SetActive(shown);
}

}  // namespace

void WeaponParams::Describe(engine::Type<WeaponParams>& type) {
    type.Field("slider", &WeaponParams::slider)
        .Field("label", &WeaponParams::label)
        .Field("maxValue", &WeaponParams::maxValue)
        .Property("value", &WeaponParams::value, &WeaponParams::SetValue);
}

void WeaponParams::SetValue(float x) {
    _value = x;
    // A value above the maximum fills the bar and no more, while the number beside it stays whole:
    // 130 over a maximum of 100 gives a full bar and the text 130. A maximum of 0 or less empties
    // the bar instead of dividing.
    if (slider) slider->fillAmount = maxValue > 0 ? std::clamp(x / maxValue, 0.f, 1.f) : 0;
    // Seven significant digits hide the float's rounding error, so 8.3 reads as 8.3, and whole
    // numbers get no decimal point.
    if (label) label->SetText(fmt::format("{:.7g}", x));
}

void WeaponInfo::Describe(engine::Type<WeaponInfo>& type) {
    type.Field("rangLock", &WeaponInfo::rangLock)
        .Field("prms", &WeaponInfo::prms)
        .Field("skinBtn", &WeaponInfo::skinBtn)
        .Field("weaponId", &WeaponInfo::weaponId)
        .Message("WeaponUpgradeEvent", &WeaponInfo::WeaponUpgradeEvent)
        .Message("WeaponsUpdate", &WeaponInfo::WeaponsUpdate)
        .Message("onSkinSetup", &WeaponInfo::onSkinSetup)
        .Message("OnParamsClick", &WeaponInfo::OnParamsClick);
}

std::vector<float> WeaponInfo::ToScreen(std::span<const float> v) {
    std::vector<float> r(v.size(), 0.f);
    if (v.size() < static_cast<std::size_t>(WeaponUpgradeData::kStats)) return r;
    r[0] = Near(v[0]);
    r[1] = std::max(Near((3 - v[1]) * 100), 0.f);  // a spread of 3 or wider, a shotgun's, is the empty bar
    // Ten over the interval, rounded and then divided by ten, is shots per second to one decimal:
    // 0.12 gives 83.3, then 83, then 8.3.
    r[2] = Near(Per(v[2])) / 10;
    r[3] = Near(v[3]);
    r[4] = Near(v[4]);
    r[5] = Near(v[5] * 100) / 10;
    // The doubling comes after the rounding, so the result is an even number: a weight of 3 gives
    // 3.33, then 3, then 6.
    r[6] = Near(Per(std::fabs(v[6]))) * 2;
    return r;
}

bool WeaponInfo::RowShown(const WeaponParamsObj& row, int stat, std::span<const float> raw) {
    bool bullets = row.UsingBullets > 0;
    switch (stat) {
        case WeaponUpgradeData::Damage: return true;
        case WeaponUpgradeData::Accuracy:
            return raw.size() > WeaponUpgradeData::Accuracy && raw[WeaponUpgradeData::Accuracy] > 0 && bullets;
        case WeaponUpgradeData::FireInterval:
        case WeaponUpgradeData::ClipSize: return bullets;
        case WeaponUpgradeData::Recoil: return row.recoil != engine::Vec3(0);
        case WeaponUpgradeData::Weight: return row.Weight != 0;
        default: return false;
    }
}

void WeaponInfo::ShowWeapon(int id, bool current) {
    weaponId = id;
    _current = current;
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || id < 0 || id >= std::ssize(catalogue->weaponParams) || !catalogue->weaponParams[id]) return;
    const WeaponParamsObj& row = *catalogue->weaponParams[id];
    if (skinBtn) {
        if (engine::Ref<HotMarker> badge = skinBtn->GetInChildren<HotMarker>()) {
            badge->prefix = fmt::format("w{:03}", id);
            badge->Disable();  // looked at again under the new prefix
            badge->Enable();
        }
        skinBtn->SetActive(!row.upgrades.empty());
    }
    auto raw = data::WeaponUpgrade::getUpgradeData(id, std::nullopt, -1, -1).upgradeValue;
    std::vector<float> values = ToScreen(raw);
    for (std::size_t i = 0; i < prms.size() && i < values.size(); ++i) {
        if (prms[i]) prms[i]->SetValue(values[i]);
    }
    // Hidden weapons and those of rarity Secret or above get no level note; melee weapons pass
    // this by and go by availability alone.
    bool shown = !row.hidden && row.rareType < RareType::Secret;
    if (rangLock) {
        if (row.weaponGroup != WeaponGroup::Melee) {
            rangLock->object()->SetActive(shown && data::WeaponRang::needParamsUpgrade(id));
            rangLock->SetText(Localize::Format("ui_needlvlforgun", row.needLevel, ""));
        } else {
            rangLock->object()->SetActive(!catalogue->IsWeaponAvailable(id));
            rangLock->SetText(Localize::T("qd_ui_knifeunlockinfo"));
        }
    }
    // Rows past the known statistics are hidden too, because RowShown answers false for them.
    for (int stat = 0; stat < std::ssize(prms); ++stat) ShowRow(prms[stat], RowShown(row, stat, raw));
    if (!prms.empty() && prms[0]) {
        // Rows have just been switched on or off, so the grid that holds them has to close the
        // gaps.
        if (engine::Ref<engine::Grid> rows = prms[0]->object()->parent()->Get<engine::Grid>())
            rows->RequestReposition();
    }
}

void WeaponInfo::OnParamsClick(int numParam) {
    if (weaponId < 0) return;
    if (engine::Ref<UpgradeWeaponDialog> dialog = Lox2UI::FindDialog<UpgradeWeaponDialog>("dialog_upgrade_params")) {
        dialog->Show(weaponId, numParam);
    }
}

void WeaponInfo::onSkinSetup() { Lox2Menu::OpenTab("WSKINS_QD", true); }

void WeaponInfo::WeaponUpgradeEvent() {
    if (weaponId >= 0) ShowWeapon(weaponId, _current);
}

}  // namespace velk
