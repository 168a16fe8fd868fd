#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/world/cube_mesher.h"

namespace velk {

struct CubeAssets;

/// Draws one column of 16 x world height x 16 cubes: a child object for each of the column's meshes (solid atlas 0
/// and 2, transparent, lava, water), made from the mesh templates of the cube assets. The solid and transparent ones
/// collide, on the layer their template gives. Every vertex is relative to the block's object, at its first cube.
class BlockScript : public engine::Component {
public:
    static void Describe(engine::Type<BlockScript>& type);

    /// Makes the mesh objects of the passes that have triangles; a pass without any gets none.
    void SetMeshes(const map::BlockMesh& mesh, const CubeAssets& assets);

    /// The mesh object of a pass, or none.
    engine::Ref<engine::Object> PassObject(map::MeshPass pass) const { return passes[static_cast<int>(pass)]; }
    engine::Ref<engine::Object> WaterObject() const { return water; }

private:
    std::array<engine::Ref<engine::Object>, map::kMeshPasses> passes;
    engine::Ref<engine::Object> water;
};

}  // namespace velk
