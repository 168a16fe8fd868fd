#pragma once

#include "engine/scene/type.h"

/// The presentation tuning of a held weapon: how long its muzzle flash stays, how its first-person model sways and
/// where its shells fly. A content file of its own (`type: WeaponConfig`), shared by the weapons that feel alike.
namespace velk {

struct WeaponConfig {
    static void Describe(engine::Type<WeaponConfig>& type);

    float muzzleTime = 0.2f;                // seconds the muzzle flash stays on after a shot
    float aimOffsetTime = 0.2f;             // per second, toward or away from the aiming position
    float swayAimAmount = 0.01f;            // sway per unit of look input while aiming
    float swayAmount = 0.04f;               // otherwise
    float maxSwayAmount = 0.06f;            // units
    float swaySmoothValue = 6;              // per second
    float swaySniperAimSmoothValue = 10;    // per second, a scoped weapon while aiming
    float maxSwaySniperAimAmount = 0.001f;  // units
    float playerShellImpulse = 0.5f;        // share of the pawn's velocity given to a shell
    float shellImpulse = 1;                 // sideways
};

}  // namespace velk
