/*
 * Offers the drawing layer one draw for each submesh that has indices. The world box is computed
 * once per Collect and covers the whole mesh, so all draws of one renderer carry the same bounds.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh.h"

namespace engine {

void MeshRenderer::Describe(Type<MeshRenderer>& type) { type.Base<Renderer>().Field("mesh", &MeshRenderer::mesh); }

Bounds TransformBounds(const Bounds& bounds, const Mat4& matrix) {
    if (bounds.empty()) return bounds;
    Bounds result;
    // Bits 0, 1 and 2 of the number choose max over min on x, y and z: corner 5, binary 101, is
    // max x, min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 point{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                   corner & 4 ? bounds.max.z : bounds.min.z};
        result.Include(Vec3(matrix * Vec4(point, 1)));
    }
    return result;
}

Bounds MeshRenderer::worldBounds() {
    return mesh ? TransformBounds(mesh->bounds(), object()->worldMatrix()) : Bounds{};
}

void MeshRenderer::Collect(const Camera&, std::vector<render::Draw>& draws) {
    if (!mesh || sharedMaterials().empty()) return;
    Bounds bounds = worldBounds();
    for (int submesh = 0; submesh < mesh->submeshCount(); ++submesh) {
        if (mesh->indices(submesh).empty()) continue;
        draws.push_back({mesh.get(), submesh, MaterialFor(submesh), object()->worldMatrix(), bounds});
    }
}

}  // namespace engine
