#pragma once

#include "engine/scene/object.h"

namespace velk {

/// The object of the player this client controls in a battle. None while there is no battle controller or it has no
/// local player, and the map items that act for that player then do nothing.
engine::Ref<engine::Object> LocalPlayerObject();

}  // namespace velk
