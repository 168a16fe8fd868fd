/*
 * Compares a weapon's numbers without and with one candidate part. onSelectWeapon asks the upgrade
 * data twice, with -1 and then with the candidate in the same slot, and converts both answers with
 * WeaponInfo::ToScreen, so the figures agree with the plain statistics panel. The first answer
 * goes into each row's value and the second into value2. Both setters redraw the row at once, so a
 * row is right only after both passes have run.
 */
#include "game/inventory_ui/weapon_upgrade_info.h"

#include <algorithm>

#include "engine/assets/content.h"
#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/inventory_ui/weapon_info.h"
#include "game/progression/weapon_exp.h"
#include "game/progression/weapon_upgrade.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr std::string_view kLower = "accent";    // the candidate lowers the number
constexpr std::string_view kHigher = "success";  // it keeps or raises it

void ShowParent(const engine::Ref<engine::Label>& label, bool shown) {
    if (label && label->object()->parent()) label->object()->parent()->SetActive(shown);
}

}  // namespace

void WeaponUpgradeParams::Describe(engine::Type<WeaponUpgradeParams>& type) {
    type.Field("slider", &WeaponUpgradeParams::slider)
        .Field("slider2", &WeaponUpgradeParams::slider2)
        .Field("label", &WeaponUpgradeParams::label)
        .Field("maxValue", &WeaponUpgradeParams::maxValue)
        .Property("value", &WeaponUpgradeParams::value, &WeaponUpgradeParams::SetValue)
        .Property("value2", &WeaponUpgradeParams::value2, &WeaponUpgradeParams::SetValue2);
}

void WeaponUpgradeParams::SetValue(float x) {
    _value = x;
    ForceUpdate();
}

void WeaponUpgradeParams::SetValue2(float x) {
    _value2 = x;
    ForceUpdate();
}

void WeaponUpgradeParams::ForceUpdate() {
    // A maximum of 0 or less gives empty bars, and a value beyond the maximum a full one.
    auto share = [this](float x) { return maxValue > 0 ? std::clamp(x / maxValue, 0.f, 1.f) : 0.f; };
    // Taking the lower and the higher value keeps the second bar at least as long as the first,
    // whichever way the candidate works. With a maximum of 100, 60 against 75 gives fills of 0.6
    // and 0.75; 60 against 45 gives 0.45 and 0.6.
    if (slider) slider->fillAmount = share(std::min(_value, _value2));
    if (slider2) {
        slider2->fillAmount = share(std::max(_value, _value2));
        // Equal values take the kHigher colour, and a name that finds no colour falls back to
        // white.
        slider2->color = engine::FindNamedColor(_value2 < _value ? kLower : kHigher).value_or(engine::kWhite);
    }
    if (label) label->SetText(fmt::format("{:.7g}", _value2));
}

void WeaponUpgradeParams::Start() {
    ForceUpdate();
    if (slider2) slider2->object()->SetActive(true);
}

void WeaponUpgradeInfo::Describe(engine::Type<WeaponUpgradeInfo>& type) {
    type.Field("prms", &WeaponUpgradeInfo::prms)
        .Field("weaponNameLabel", &WeaponUpgradeInfo::weaponNameLabel)
        .Field("weaponNameSimple", &WeaponUpgradeInfo::weaponNameSimple)
        .Field("collectionNameLabel", &WeaponUpgradeInfo::collectionNameLabel)
        .Field("labelLvlWeapon", &WeaponUpgradeInfo::labelLvlWeapon)
        .Field("fillLvlSprite", &WeaponUpgradeInfo::fillLvlSprite);
}

void WeaponUpgradeInfo::onSelectWeapon(int weaponId, std::span<const int> setup, int group, int skinId) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams) ||
        !catalogue->weaponParams[weaponId]) {
        return;
    }
    const WeaponParamsObj& row = *catalogue->weaponParams[weaponId];
    auto raw = data::WeaponUpgrade::getUpgradeData(weaponId, setup, group, -1).upgradeValue;
    auto before = WeaponInfo::ToScreen(raw);
    for (std::size_t i = 0; i < prms.size() && i < before.size(); ++i) {
        if (!prms[i]) continue;
        // Visibility comes from the values without the candidate, so trying another part can't
        // make a row come or go.
        prms[i]->object()->SetActive(WeaponInfo::RowShown(row, static_cast<int>(i), raw));
        prms[i]->SetValue(before[i]);
    }
    if (!prms.empty() && prms[0]) {
        if (engine::Ref<engine::Grid> rows = prms[0]->object()->parent()->Get<engine::Grid>())
            rows->RequestReposition();
    }
    // A skin's collection; a modification has none.
    const data::WeaponSkins* registry = catalogue->allWeaponSkins();
    const WSkinDescObj* skin =
        registry && registry->Contains(skinId) && registry->all()[skinId] ? registry->all()[skinId].get() : nullptr;
    // Collection 0 stands for none, so slots other than 0 and unknown skin numbers hide the label
    // together with its parent.
    int collection = group == 0 && skin ? static_cast<int>(skin->marketCaseType) : 0;
    ShowParent(collectionNameLabel, collection >= 1);
    if (collection >= 1 && collectionNameLabel) {
        const std::vector<std::string>& names = Localize::TT("ui_colectionlabel");
        // A collection beyond the end of the text list shows an empty name rather than reading
        // past it.
        collectionNameLabel->SetText(collection < std::ssize(names) ? names[collection] : std::string());
    }
    bool mods = row.HasMods();
    ShowParent(weaponNameLabel, mods);
    ShowParent(weaponNameSimple, !mods);
    const std::vector<std::string>& weaponNames = Localize::TT("weaponNames");
    std::string name = weaponId < std::ssize(weaponNames) ? weaponNames[weaponId] : std::string();
    // Just one of the two name labels has its parent switched on, and that one gets the text.
    if (engine::Ref<engine::Label> shown = mods ? weaponNameLabel : weaponNameSimple) shown->SetText(name);
    if (mods && Velk::GPS) {
        // Levels count from 0 in the profile and from 1 on screen: level 4 is shown as 5.
        if (labelLvlWeapon) labelLvlWeapon->SetText(std::to_string(Velk::GPS->weaponExp.GetWeaponLevel(weaponId) + 1));
        if (fillLvlSprite) fillLvlSprite->fillAmount = Velk::GPS->weaponExp.GetFillCount(weaponId);
    }
    auto after = WeaponInfo::ToScreen(data::WeaponUpgrade::getUpgradeData(weaponId, setup, group, skinId).upgradeValue);
    for (std::size_t i = 0; i < prms.size() && i < after.size(); ++i) {
        if (prms[i]) prms[i]->SetValue2(after[i]);
    }
}

}  // namespace velk
