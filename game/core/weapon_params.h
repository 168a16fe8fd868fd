#pragma once

#include <string>

#include "engine/scene/type.h"

/// A row of the weapon table as the item catalogue needs it: its name, group, icon and prices. The battle values of
/// a weapon join the row with the weapons themselves.
namespace velk {

enum class WeaponGroup { Melee = 0, Pistol = 1, Shotgun = 2, Assault = 3, Machinegun = 4, Tactical = 5, Special = 6 };

struct WeaponParamsObj {
    static void Describe(engine::Type<WeaponParamsObj>& type);

    int id = 0;
    std::string title;  // the asset name, which analytics and the look-up of its models use
    WeaponGroup weaponGroup = WeaponGroup::Special;
    std::string icon;  // sprite name of its inventory picture
    int needLevel = 0;
    bool hidden = false;  // a filler or a weapon that is handed out only
    int price = 0;        // silver
    int goldPrice = 0;
};

}  // namespace velk
