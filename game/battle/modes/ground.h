#pragma once

#include "engine/base/math.h"

/// Where a thing let go of in a battle comes to rest. Falling bodies sink through the blocks of the world, so a dropped
/// bomb or flag is put straight onto the solid ground under it instead.
namespace velk::modes {

/// The point of the solid ground under `position`, looked for from a unit above it down to a fall from the highest
/// roof; the position itself when there is none.
engine::Vec3 GroundUnder(engine::Vec3 position);

}  // namespace velk::modes
