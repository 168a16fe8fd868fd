#pragma once

#include "game/weapons/weapon_script.h"

/// The bomb in its carrier's hands. It is never shot: each frame of a held trigger is a plant touch, and the bomb
/// counts the touches at a bomb site as it does a defuser's.
namespace velk {

class WeaponBomb : public WeaponScript {
public:
    static void Describe(engine::Type<WeaponBomb>& type);

    bool canShoot() override;
};

}  // namespace velk
