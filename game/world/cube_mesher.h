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
CubeDrawTypes PassDrawType(MeshPass pass);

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

/// The cube mesher: turns the cubes of one render block into the meshes of its passes. One serves every block of the
/// run, one block after another (`BlockScript` holds it). Its list of collected cubes is kept between blocks and sized
/// anew for the block at hand, since a block is as high as its map and a later map may be taller.
class GeometryGenerator {
public:
    /// A cube that shows at least one side: where it is, what it is and which sides show (bit s for side s).
    struct Collected {
        int x, y, z;  // in the world
        int type, shape, mask;
    };

    /// The block to mesh next: the column (blockX, blockZ) of the world. The world and the types must outlive the
    /// steps that follow, up to the last `RefreshMesh` of the block.
    void SetBlock(const CubeWorld& world, const CubeTypes& types, int blockX, int blockZ);
    /// Gathers the cubes of the block that show a side. Air and water are never collected.
    void Collect();
    /// The counting pass of one mesh pass: `numVerts` and `numTriangles` become the most that its fill pass writes.
    /// Where the count reaches the vertex budget, the cubes from there on are left out of this pass and the later
    /// ones; true when that happened.
    bool Collect(MeshPass pass);
    /// Writes the sides of the collected cubes of one pass into `mesh`, sized from the last count.
    void RefreshMesh(MeshArrays& mesh, MeshPass pass) const;
    /// SetBlock, Collect and every pass, and the block's water surface.
    BlockMesh MeshBlock(const CubeWorld& world, const CubeTypes& types, int blockX, int blockZ);

    engine::Vec3Int startCube() const { return startCube_; }
    /// Exclusive on every axis.
    engine::Vec3Int endCube() const { return endCube_; }
    const std::vector<Collected>& collected() const { return collected_; }
    int numVerts() const { return numVerts_; }
    /// Indices, not triangles.
    int numTriangles() const { return numTriangles_; }

private:
    bool InPass(const Collected& cube, MeshPass pass) const;
    int VisibleSides(int x, int y, int z, int type, int shape) const;
    void AllocBuffers(MeshArrays& mesh) const;
    void AddPlainSide(MeshArrays& mesh, const Collected& cube, int side, bool fixedUv) const;
    /// A shaped cube: the faces of its visible sides and its inner part.
    void AddGeometry(MeshArrays& mesh, const Collected& cube) const;
    void AddShapeFace(MeshArrays& mesh, const Collected& cube, int slot) const;

    const CubeWorld* world = nullptr;
    const CubeTypes* types = nullptr;
    engine::Vec3Int startCube_{}, endCube_{};
    engine::Vec3 transformPosition{};  // the block's first cube, subtracted so that vertices are local to the block
    std::vector<Collected> collected_;
    int numVerts_ = 0, numTriangles_ = 0;
};

/// Meshes the visible sides of the cubes of the render block at column (blockX, blockZ) with a mesher of its own. A
/// side toward the outside of the world is never drawn.
BlockMesh MeshBlock(const CubeWorld& world, const CubeTypes& types, int blockX, int blockZ);

}  // namespace velk::map
