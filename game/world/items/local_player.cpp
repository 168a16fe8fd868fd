#include "game/world/items/local_player.h"

#include "game/core/velk.h"

namespace velk {

engine::Ref<engine::Object> LocalPlayerObject() {
    if (!Velk::BCS) return {};
    // TODO(battle): the battle controller's local player, once battle control holds one.
    return {};
}

}  // namespace velk
