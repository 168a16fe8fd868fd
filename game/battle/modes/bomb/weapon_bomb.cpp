/*
 * Turns the question whether the weapon may shoot into a touch of the mode's bomb, passed on only
 * while the holder carries it, and always answers no.
 */
#include "game/battle/modes/bomb/weapon_bomb.h"

#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/bomb/bomb_script.h"
#include "game/player/player_script.h"

namespace velk {

void WeaponBomb::Describe(engine::Type<WeaponBomb>& type) { type.Base<WeaponScript>(); }

bool WeaponBomb::canShoot() {
    BombController* mode = BombController::controller();
    PlayerScript* holder = ps();
    if (mode && mode->bps && holder && mode->bps->carrier() == holder) mode->bps->ActivateByPlayer(*holder);
    return false;
}

}  // namespace velk
