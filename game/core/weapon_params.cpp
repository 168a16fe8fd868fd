/*
 * Registers the weapon row's fields with the engine's type description by name. The names are
 * strings, so renaming a member leaves its described name unchanged.
 */
#include "game/core/weapon_params.h"

namespace velk {

void WeaponParamsObj::Describe(engine::Type<WeaponParamsObj>& type) {
    type.Field("id", &WeaponParamsObj::id)
        .Field("title", &WeaponParamsObj::title)
        .Field("weaponGroup", &WeaponParamsObj::weaponGroup)
        .Field("icon", &WeaponParamsObj::icon)
        .Field("needLevel", &WeaponParamsObj::needLevel)
        .Field("hidden", &WeaponParamsObj::hidden)
        .Field("price", &WeaponParamsObj::price)
        .Field("goldPrice", &WeaponParamsObj::goldPrice);
}

}  // namespace velk
