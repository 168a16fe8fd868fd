#include "game/world/block_script.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/cube_assets.h"

namespace velk {

namespace {

std::shared_ptr<engine::Mesh> MakeMesh(const map::MeshArrays& arrays) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetPositions(arrays.positions);
    mesh->SetNormals(arrays.normals);
    mesh->SetUv(arrays.uv);
    if (!arrays.colors.empty()) mesh->SetColors(arrays.colors);
    mesh->SetIndices(arrays.indices);
    return mesh;
}

struct PassLook {
    engine::Ref<engine::Object> prefab;
    std::shared_ptr<engine::Material> material;
};

std::shared_ptr<engine::Material> AtlasMaterial(const CubeAssets& assets, int atlas) {
    return engine::IsIndexOf(assets.atlases, atlas) ? assets.atlases[atlas] : nullptr;
}

PassLook LookOf(const CubeAssets& assets, map::MeshPass pass) {
    switch (pass) {
        case map::MeshPass::SolidAtlas0:
        case map::MeshPass::SolidAtlas2: return {assets.solidMesh, AtlasMaterial(assets, map::PassAtlas(pass))};
        case map::MeshPass::Transparent: return {assets.transparentMesh, AtlasMaterial(assets, map::PassAtlas(pass))};
        case map::MeshPass::Lava: return {assets.lavaMesh, assets.lava};
    }
    return {};
}

engine::Ref<engine::Object> MakeMeshObject(const PassLook& look, const map::MeshArrays& arrays,
                                           const engine::Ref<engine::Object>& block) {
    if (!look.prefab) {
        engine::LogError("The cube assets lack a mesh template for the block {}", block->name());
        return {};
    }
    engine::Ref<engine::Object> part = engine::Instantiate(look.prefab, block);
    part->SetLocalPosition({});
    part->SetLocalRotation({});
    auto mesh = MakeMesh(arrays);
    if (auto renderer = part->Get<engine::MeshRenderer>()) {
        renderer->mesh = mesh;
        renderer->SetSharedMaterial(look.material);
    }
    if (auto collider = part->Get<engine::MeshCollider>()) collider->SetMesh(arrays.positions, arrays.indices);
    return part;
}

}  // namespace

void BlockScript::Describe(engine::Type<BlockScript>& type) { type.Base<engine::Component>(); }

void BlockScript::SetMeshes(const map::BlockMesh& mesh, const CubeAssets& assets) {
    for (int pass = 0; pass < map::kMeshPasses; ++pass) {
        if (passes[pass]) engine::Destroy(passes[pass]);
        passes[pass] = {};
        const map::MeshArrays& arrays = mesh.passes[pass];
        if (!arrays.empty())
            passes[pass] = MakeMeshObject(LookOf(assets, static_cast<map::MeshPass>(pass)), arrays, object());
    }
    if (water) engine::Destroy(water);
    water = {};
    if (!mesh.water.empty()) water = MakeMeshObject({assets.waterMesh, assets.water}, mesh.water, object());
}

}  // namespace velk
