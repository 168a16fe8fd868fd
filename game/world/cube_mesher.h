#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/mesh.h"
#include "game/world/cube_types.h"
#include "game/world/cube_world.h"

namespace velk::map {

/// Most vertices a render block's counting pass may reach before its remaining cubes are left out.
inline constexpr int kVertexBudget = 65016;
inline constexpr int kMaxWaterLevel = 7;

/// One mesh of a render block, its positions relative to the block's first cube.
struct MeshArrays {
    std::vector<engine::Vec3> positions, normals;
    std::vector<engine::Vec2> uv;
    std::vector<std::uint32_t> indices;   // a plain side is a quad indexed 0 1 2 2 3 0
    std::vector<engine::Color32> colors;  // empty until the vertex light colours the mesh

    bool empty() const { return indices.empty(); }
};

/// The passes of a block, each drawn with its own material.
enum class MeshPass { SolidAtlas0, SolidAtlas2, Transparent, Lava };
inline constexpr int kMeshPasses = 4;
int PassAtlas(MeshPass pass);
CubeDrawType PassDrawType(MeshPass pass);

/// The meshes of one render block: a column of 16 x world height x 16 cubes.
struct BlockMesh {
    engine::Vec3Int origin;                      // the block's first cube
    std::array<MeshArrays, kMeshPasses> passes;  // by MeshPass
    /// Drawn from both sides; its normals are zero because its two windings cancel.
    MeshArrays water;
    /// The vertex budget left cubes out: a map should never come to this.
    bool cutShort = false;

    MeshArrays& pass(MeshPass which) { return passes[static_cast<int>(which)]; }
    const MeshArrays& pass(MeshPass which) const { return passes[static_cast<int>(which)]; }
};

/// Whether a side of a cube is hidden by its neighbour. Data bytes that name no shape count as the plain cube.
bool SideHidden(const CubeTypes& types, int type, int data, int neighbourType, int neighbourData, int side);

/// The water surface of a block: the sides of water cubes toward cells that are neither plain solid cubes nor water of
/// the same type, their tops lowered to the water level that the cube and its neighbours give each corner.
MeshArrays MeshWater(const CubeWorld& world, const CubeTypes& types, engine::Vec3Int origin);

/// Meshes the visible sides of the cubes of the render block at column (blockX, blockZ). A side toward the outside of
/// the world is never drawn.
BlockMesh MeshBlock(const CubeWorld& world, const CubeTypes& types, int blockX, int blockZ);

}  // namespace velk::map
