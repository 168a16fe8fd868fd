#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/world/cube_mesher.h"

namespace velk {

class WorldCubes;
struct CubeAssets;

/// Draws one column of 16 x world height x 16 cubes: a child object for each of the column's meshes (solid atlas 0
/// and 2, transparent, lava, water), made from the mesh templates of the cube assets. The solid and transparent ones
/// collide, on the layer their template gives. Every vertex is relative to the block's object, at its first cube.
class BlockScript : public engine::Component {
public:
    static void Describe(engine::Type<BlockScript>& type);

    /// The one cube mesher of the run: blocks are meshed one after another.
    static map::GeometryGenerator geometryGenerator;

    /// The column that the block draws; its object stands at the column's first cube.
    void SetBlock(int blockX, int blockZ);
    /// Meshes the column's cubes and makes the mesh objects of the passes that have triangles; a pass without any gets
    /// none. A refresh replaces the objects of the one before.
    void RefreshMeshes(const WorldCubes& world);
    /// Colours the vertices of the block's meshes with the world's light and the sky's tint, at a quality level.
    void RecountLight(const WorldCubes& world, int quality);

    int blockX() const { return blockX_; }
    int blockZ() const { return blockZ_; }
    /// The arrays of the last refresh, coloured by the last RecountLight.
    const map::BlockMesh& mesh() const { return mesh_; }
    /// The mesh object of a pass, or none.
    engine::Ref<engine::Object> PassObject(map::MeshPass pass) const { return passes[static_cast<int>(pass)]; }
    engine::Ref<engine::Object> WaterObject() const { return water; }

private:
    /// Counts and fills one pass of the mesher and replaces its object.
    void RefreshPass(map::MeshPass pass, const CubeAssets& assets);
    /// Atlases 0 and 2.
    void RefreshSolidMesh(const CubeAssets& assets);
    void RefreshTransparentSolidMesh(const CubeAssets& assets);
    /// Drawn from both sides, without a collider.
    void RefreshWaterMesh(const WorldCubes& world);
    /// Fixed texture coordinates on every side, without a collider.
    void RefreshLavaMesh(const CubeAssets& assets);

    int blockX_ = 0, blockZ_ = 0;
    map::BlockMesh mesh_;
    std::array<engine::Ref<engine::Object>, map::kMeshPasses> passes;
    engine::Ref<engine::Object> water;
};

}  // namespace velk
