#include "game/world/items/local_player.h"

#include "game/core/velk.h"

namespace velk {

engine::Ref<engine::Object> LocalPlayerObject() {
    if (!Velk::BCS) return {};
    // TODO(battle): the object of Velk::BCS->ps, once the battle controller and the pawn have their sources.
    return {};
}

}  // namespace velk
