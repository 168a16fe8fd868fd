#include "game/battle/modes/ground.h"

#include "engine/physics/physics.h"
#include "game/battle/game_layers.h"

namespace velk::modes {

namespace {
constexpr float kGroundProbe = 1;  // units above a place from which the ground under it is looked for
constexpr float kFallReach = 64;   // units below it that a thing falls at most, from a jump or a roof
}  // namespace

engine::Vec3 GroundUnder(engine::Vec3 position) {
    std::optional<engine::RaycastHit> ground = engine::Physics::Raycast(
        {position + engine::kUp * kGroundProbe, -engine::kUp}, kGroundProbe + kFallReach, GameLayerMask::solid);
    return ground ? ground->point : position;
}

}  // namespace velk::modes
