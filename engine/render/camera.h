#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/component.h"

namespace engine {

class RenderTexture;

/// Draws what its object sees, in the order of `depth` (cameras that draw into a texture first). It draws the
/// objects of the layers in `cullingMask`.
///
/// Screen points are in pixels of its target from the top left; viewport points run from 0 to 1 over its viewport
/// rectangle, also from the top left. A point's z is its distance in front of the camera along its forward axis.
class Camera : public Component {
public:
    enum class Clear { Sky, Color, DepthOnly, Nothing };

    static void Describe(Type<Camera>& type);

    /// The first live camera tagged "MainCamera", or null.
    static Ref<Camera> main();

    float depth = 0;
    std::uint32_t cullingMask = 0xffffffff;  // bit n for layer n
    /// Sky falls back to the background colour when the scene has no sky.
    Clear clear = Clear::Sky;
    Color background = kBlack;
    float fieldOfView = 60;  // degrees, vertical
    float nearClip = 0.1f;
    float farClip = 1000;
    /// Of the target, 0 to 1 from the top left.
    Rect viewport{0, 0, 1, 1};
    /// Null draws to the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The size of the target in pixels: the window's, or the texture's.
    Vec2Int targetSize() const;
    /// The viewport rectangle in target pixels from the top left.
    Rect pixelRect() const;
    float aspect() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;

    void Enable() override;
    void Disable() override;
};

}  // namespace engine
