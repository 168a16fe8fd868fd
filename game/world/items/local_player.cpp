/*
 * Looks the local player's object up afresh through the battle controller on each call, so callers
 * must test for an empty result.
 */
#include "game/world/items/local_player.h"

#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {

engine::Ref<engine::Object> LocalPlayerObject() {
    if (!Velk::BCS || !Velk::BCS->ps) return {};
    return engine::Ref<engine::Object>(Velk::BCS->ps->object());
}

}  // namespace velk
