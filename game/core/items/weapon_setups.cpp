/*
 * Turns the profile's setup texts into the slot numbers stored in weaponsCurrentSkin. Parse picks
 * the weapons that have both a text and a parameter row, ReadWeapon splits the text and checks
 * ownership and level, and SlotValue turns a piece into a number or a registry id. Reading can
 * enlarge the skin registry, because a code not met before may be given a copy there.
 */
#include "game/core/items/weapon_setups.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/value.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"

namespace velk::data::WeaponSetups {
namespace {

constexpr int kLevelGatedSlots[] = {1, 2};  // sight and muzzle

/// A slot value: a number when it begins with a digit or a sign, else a skin code; nothing when neither reads.
std::optional<int> SlotValue(std::string_view text, WeaponSkins& registry) {
    if (text.empty()) return std::nullopt;
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-') return engine::ParseInt(text);
    return registry.Intern(text);
}

/// The level that the weapon's upgrade record holding the skin asks for; 0 when no record holds it.
int NeededLevel(const WeaponParamsObj& row, int skin) {
    for (const WSkinDesc& upgrade : row.upgrades) {
        if (upgrade.obj && upgrade.obj->id == skin) return upgrade.needLvl;
    }
    return 0;
}

void ReadWeapon(const std::string& text, int weapon, const WeaponParamsObj& row, WeaponSkins& registry,
                GameParamsScript& profile) {
    std::vector<std::string> slots = engine::Split(text, ';');
    if (slots.size() > kWeaponSetupValues) engine::LogError("Weapon {} has {} setup values", weapon, slots.size());
    // The profile's own entry is changed in place, so a slot that fails to read, or that a short
    // text leaves out, keeps its earlier value.
    auto& setup = profile.weaponsCurrentSkin[weapon];
    for (std::size_t i = 0; i < std::min<std::size_t>(slots.size(), kWeaponSetupValues); ++i) {
        std::optional<int> value = SlotValue(slots[i], registry);
        if (!value) {
            engine::LogError("Weapon {} has the setup value \"{}\", which is no skin", weapon, slots[i]);
            continue;
        }
        int v = *value;
        // Ownership is checked for slot 0 only, against the count for this very weapon; -1 means
        // an empty slot and passes unchecked.
        if (i == 0 && v != -1 && registry.OwnedFor(v, weapon) < 1) v = -1;
        bool gated =
            std::find(std::begin(kLevelGatedSlots), std::end(kLevelGatedSlots), i) != std::end(kLevelGatedSlots);
        // The 1 is added before comparing: a returned level of 4 counts as 5, so a piece with
        // needLvl 5 stays and one with 6 becomes -1.
        if (gated && v != -1 && profile.weaponExp.GetWeaponLevel(weapon) + 1 < NeededLevel(row, v)) v = -1;
        setup[i] = v;
    }
}

}  // namespace

void Parse(const engine::Value& wpu) {
    InventoryScript* catalogue = Velk::IS.get();
    GameParamsScript* profile = Velk::GPS.get();
    WeaponSkins* registry = catalogue ? catalogue->allWeaponSkins() : nullptr;
    if (!wpu.isTable() || !registry || !profile) return;
    // One index runs through both lists, so the shorter one sets the limit.
    int weapons = std::min(static_cast<int>(catalogue->weaponParams.size()),
                           static_cast<int>(profile->weaponsCurrentSkin.size()));
    for (int weapon = 0; weapon < weapons; ++weapon) {
        const engine::Value& text = wpu["w" + std::to_string(weapon)];
        if (text.isNull() || !catalogue->weaponParams[weapon]) continue;
        ReadWeapon(text.ToString(), weapon, *catalogue->weaponParams[weapon], *registry, *profile);
    }
    // A second pass, because the charm check weighs weapons against each other and needs all the
    // setups in place.
    for (int weapon = 0; weapon < weapons; ++weapon) profile->CheckBreloqueValid(weapon);
}

}  // namespace velk::data::WeaponSetups
