#include "game/world/block_script.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/cube_assets.h"
#include "game/world/vertex_light.h"
#include "game/world/world_cubes.h"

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

map::GeometryGenerator BlockScript::geometryGenerator;

void BlockScript::Describe(engine::Type<BlockScript>& type) { type.Base<engine::Component>(); }

void BlockScript::SetBlock(int blockX, int blockZ) {
    blockX_ = blockX;
    blockZ_ = blockZ;
}

void BlockScript::RefreshMeshes(const WorldCubes& world) {
    if (!world.world() || !world.types() || !world.assets) {
        engine::LogError("The block {} has no world to draw", object()->name());
        return;
    }
    geometryGenerator.SetBlock(*world.world(), *world.types(), blockX_, blockZ_);
    geometryGenerator.Collect();
    mesh_ = {};
    mesh_.origin = geometryGenerator.startCube();
    const CubeAssets& assets = *world.assets;
    RefreshSolidMesh(assets);
    RefreshTransparentSolidMesh(assets);
    RefreshWaterMesh(world);
    RefreshLavaMesh(assets);
}

void BlockScript::RefreshPass(map::MeshPass pass, const CubeAssets& assets) {
    mesh_.cutShort |= geometryGenerator.Collect(pass);
    map::MeshArrays& arrays = mesh_.pass(pass);
    geometryGenerator.RefreshMesh(arrays, pass);
    engine::Ref<engine::Object>& part = passes[static_cast<int>(pass)];
    if (part) engine::Destroy(part);
    part = arrays.empty() ? engine::Ref<engine::Object>() : MakeMeshObject(LookOf(assets, pass), arrays, object());
}

void BlockScript::RefreshSolidMesh(const CubeAssets& assets) {
    RefreshPass(map::MeshPass::SolidAtlas0, assets);
    RefreshPass(map::MeshPass::SolidAtlas2, assets);
}

void BlockScript::RefreshTransparentSolidMesh(const CubeAssets& assets) {
    RefreshPass(map::MeshPass::Transparent, assets);
}

void BlockScript::RefreshLavaMesh(const CubeAssets& assets) { RefreshPass(map::MeshPass::Lava, assets); }

void BlockScript::RefreshWaterMesh(const WorldCubes& world) {
    mesh_.water = map::MeshWater(*world.world(), *world.types(), mesh_.origin);
    if (water) engine::Destroy(water);
    water = {};
    if (!mesh_.water.empty())
        water = MakeMeshObject({world.assets->waterMesh, world.assets->water}, mesh_.water, object());
}

void BlockScript::RecountLight(const WorldCubes& world, int quality) {
    if (!world.world() || !world.light()) return;
    map::ColorBlock(mesh_, *world.world(), *world.light(), world.sky, quality);
    auto paint = [](const engine::Ref<engine::Object>& part, const map::MeshArrays& arrays) {
        if (!part || arrays.colors.empty()) return;
        if (auto renderer = part->Get<engine::MeshRenderer>(); renderer && renderer->mesh)
            renderer->mesh->SetColors(arrays.colors);
    };
    for (int pass = 0; pass < map::kMeshPasses; ++pass) paint(passes[pass], mesh_.passes[pass]);
    paint(water, mesh_.water);
}

}  // namespace velk
