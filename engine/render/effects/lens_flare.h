#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/renderer.h"

namespace engine {

class Material;
class Mesh;
class Texture;

/// The glow of a bright light seen through a lens, such as the sun's: a sprite laid over the picture where its
/// object's position falls in a camera's view, added to what is behind it. Its size is a share of the view's height,
/// whatever the distance; the game sets its brightness. It is not drawn while its point is behind the camera, or when
/// a collider of `occluders` lies between the camera and the point.
class LensFlare : public Renderer {
public:
    static void Describe(Type<LensFlare>& type);

    float brightness = 1;  // scales the colour
    Color color = kWhite;
    float size = 0.3f;  // of the view's height
    /// Null draws a soft round glow.
    std::shared_ptr<Texture> texture;
    std::uint32_t occluders = 0xffffffff;  // bit n for layer n; 0 looks through everything

    /// Whether a camera sees the point: in front of it and not hidden by a collider.
    bool VisibleFrom(const Camera& camera) const;

    Bounds worldBounds() override;
    void Collect(const Camera& camera, std::vector<render::Draw>& draws) override;

private:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> ownMaterial;
};

}  // namespace engine
