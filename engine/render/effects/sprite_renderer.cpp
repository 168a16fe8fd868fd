/*
 * Draws one textured rectangle whose size follows from the pixel size of its texture. The bounds,
 * the mesh and the decision to draw at all rest on size(), which is zero without a picture. The
 * mesh stays in the object's space and is laid again only when that size changes; the object's
 * matrix goes with the draw.
 */
#include "engine/render/effects/sprite_renderer.h"

#include "engine/assets/assets.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

void SpriteRenderer::Describe(Type<SpriteRenderer>& type) {
    type.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("color", &SpriteRenderer::color);
}

const Texture* SpriteRenderer::Picture() const {
    if (sprite) return sprite.get();
    auto material = sharedMaterial();
    return material ? material->texture().get() : nullptr;
}

Vec2 SpriteRenderer::size() const {
    const Texture* picture = Picture();
    if (!picture || pixelsPerUnit <= 0) return Vec2{0};
    // A texture of 200 by 100 pixels at 100 pixels per unit is 2 by 1 units.
    return Vec2{picture->size()} / pixelsPerUnit;
}

Bounds SpriteRenderer::localBounds() const {
    Vec2 half = size() / 2.f;
    return {{-half.x, -half.y, 0}, {half.x, half.y, 0}};
}

Bounds SpriteRenderer::worldBounds() {
    if (size().x <= 0 || size().y <= 0) return {};
    return TransformBounds(localBounds(), object()->worldMatrix());
}

void SpriteRenderer::Collect(const Camera&, std::vector<render::Draw>& draws) {
    Vec2 extent = size();
    if (extent.x <= 0 || extent.y <= 0) return;
    if (!sharedMaterial()) {
        ownMaterial = std::make_shared<Material>(LoadAsset<Shader>("unlit_transparent"));
        // Later calls find this material as the shared one, so it is not made again in each frame.
        SetSharedMaterial(ownMaterial);
    }
    if (!mesh || laidSize != extent) {
        Vec2 half = extent / 2.f;
        if (!mesh) mesh = std::make_shared<Mesh>();
        mesh->SetPositions({{-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0}});
        mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetIndices({0, 1, 2, 2, 3, 0});
        laidSize = extent;
    }
    Material* material = MaterialFor(0);
    // Only the renderer's own material takes `sprite` and `color`, and at every Collect, so that a
    // change shows in the next draw. A material set from outside keeps its values.
    if (material == ownMaterial.get()) {
        material->SetTexture("texture", sprite);
        material->SetColor(color);
    }
    draws.push_back({mesh.get(), 0, material, object()->worldMatrix(), worldBounds(), true});
}

}  // namespace engine
