#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace engine {

class Mesh;
class Texture;

/// A picture in the world, such as a distant backdrop: a rectangle of its texture in its object's x-y plane, centred
/// on the object, `pixelsPerUnit` of the texture's pixels to a unit; both sides show. Without a material it makes an
/// unlit, blended one that holds `sprite` and `color`; a material of the scene draws as it stands, and then gives the
/// texture when `sprite` is unset.
class SpriteRenderer : public Renderer {
public:
    static void Describe(Type<SpriteRenderer>& type);

    std::shared_ptr<Texture> sprite;
    float pixelsPerUnit = 100;
    Color color = kWhite;

    /// Its width and height in units before its object's scale; zero without a sprite.
    Vec2 size() const;
    /// About its object, before its object's place, turn and scale.
    Bounds localBounds() const;

    Bounds worldBounds() override;
    void Collect(const Camera& camera, std::vector<render::Draw>& draws) override;

private:
    const Texture* Picture() const;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> ownMaterial;
    Vec2 laidSize{0};
};

}  // namespace engine
