#pragma once

#include "game/world/cube_mesher.h"
#include "game/world/world_light.h"

namespace velk::map {

/// The sun and moon colours that tint sun light, and the sun's share of the mix (1 full day).
struct SkyTint {
    float sunR = 1, sunG = 1, sunB = 1, sunInt = 1;
    float moonR = 0.05f, moonG = 0.05f, moonB = 0.15f;
};

/// Colours the vertices of a block's meshes from the world's light: solid meshes per face at quality 0, per corner
/// with smoothing and the sun's direction above it; the transparent mesh per vertex; the water per face. Lava keeps
/// no colours.
void ColorBlock(BlockMesh& mesh, const CubeWorld& world, const WorldLight& light, const SkyTint& tint, int quality);

}  // namespace velk::map
