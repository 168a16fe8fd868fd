/*
 * Adds the scene's box and mesh colliders to the triangles that a navigation mesh is built from.
 */
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// The corners of a unit box about the origin and its twelve triangles.
constexpr Vec3 kBoxCorners[] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f},
                                {-.5f, .5f, -.5f},  {.5f, .5f, -.5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
// Two triangles a face, in the order bottom, top, back (-z), right, front, left.
constexpr int kBoxTriangles[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};

bool Counts(const Collider& collider, std::uint32_t layerMask) {
    // The shift binds before the &: a mask of 5 takes layers 0 and 2 but not 1.
    return collider.live() && !collider.isTrigger() && (layerMask >> collider.object()->layer() & 1u);
}

}  // namespace

void NavGeometry::AddColliders(std::uint32_t layerMask) {
    for (const Ref<BoxCollider>& box : FindAll<BoxCollider>()) {
        if (!Counts(*box, layerMask)) continue;
        // The unit box gets the collider's size and centre first, then its object's place in the
        // world.
        Add(kBoxCorners, kBoxTriangles, box->object()->worldMatrix() * Compose(box->center(), Quat(), box->size()));
    }
    for (const Ref<MeshCollider>& mesh : FindAll<MeshCollider>()) {
        if (!Counts(*mesh, layerMask)) continue;
        // Add takes a span of int, so the indices are copied into that type.
        std::vector<int> triangles(mesh->indices().begin(), mesh->indices().end());
        Add(mesh->positions(), triangles, mesh->object()->worldMatrix());
    }
}

}  // namespace engine
