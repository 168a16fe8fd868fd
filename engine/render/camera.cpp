/*
 * Turns a camera's transform, lens and viewport into matrices, and converts points between world,
 * viewport and screen. Sizes flow from targetSize through pixelRect to aspect, and both directions
 * of conversion use them, so a point survives the round trip as long as the target and the lens
 * stay the same. Enable and Disable enter the camera in the list that main searches.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/host/window.h"
#include "engine/render/gpu/scene_pass.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

// What cameras assume while no window is open, so that rays and points stay sound in frames that are not drawn.
constexpr Vec2Int kAssumedScreen{1280, 720};

}  // namespace

void Camera::Describe(Type<Camera>& type) {
    type.Base<Component>()
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clear", &Camera::clear)
        .Field("background", &Camera::background)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("viewport", &Camera::viewport)
        .Field("targetTexture", &Camera::targetTexture);
}

Ref<Camera> Camera::main() {
    for (Camera* camera : render::LiveCameras()) {
        if (camera->object()->tag() == "MainCamera") return camera;
    }
    return {};
}

void Camera::Enable() { render::JoinCameras(this); }
void Camera::Disable() { render::LeaveCameras(this); }

Vec2Int Camera::targetSize() const {
    if (targetTexture) return targetTexture->size();
    Vec2Int size = Window::Instance().size();
    // A window without area, as when it is minimized, also gets the assumed size.
    return size.x > 0 && size.y > 0 ? size : kAssumedScreen;
}

// The edges are clamped, not the size: a viewport from x 0.5 with width 1 covers just the right
// half of the target.
Rect Camera::pixelRect() const {
    Vec2 size = targetSize();
    Vec2 min = glm::clamp(viewport.min(), Vec2{0}, Vec2{1}) * size;
    Vec2 max = glm::clamp(viewport.max(), Vec2{0}, Vec2{1}) * size;
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

float Camera::aspect() const {
    Rect rect = pixelRect();
    // An empty rectangle gives 1, so the projection never divides by zero.
    return rect.width > 0 && rect.height > 0 ? rect.width / rect.height : 1;
}

// The view mirrors z, so that GL's right-handed clip space sees this left-handed world.
Mat4 Camera::viewMatrix() const {
    // Built from position and rotation only; a scaled object does not distort the view.
    Mat4 place = glm::translate(Mat4{1}, object()->position()) * glm::mat4_cast(object()->rotation());
    return glm::scale(Mat4{1}, Vec3{1, 1, -1}) * glm::inverse(place);
}

Mat4 Camera::projectionMatrix() const {
    // The clamps keep the matrix finite: near stays above 0, far beyond near, and the angle short
    // of 180 degrees, where the tangent has no bound.
    float nearPlane = std::max(nearClip, 1e-4f);
    return glm::perspective(Clamp(fieldOfView, 1e-3f, 179.f) * kDegToRad, aspect(), nearPlane,
                            std::max(farClip, nearPlane * 1.001f));
}

// Behind the camera w is negative and x and y come out mirrored, so callers must check that z is
// positive before using them.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    float distance = glm::dot(world - object()->position(), object()->forward());
    return {(clip.x / w + 1) / 2, (1 - clip.y / w) / 2, distance};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 point = WorldToViewportPoint(world);
    Rect rect = pixelRect();
    return {rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z};
}

// The angle is clamped as in projectionMatrix, so that this undoes WorldToViewportPoint. The
// direction has a z of 1, which makes point.z a distance along the forward axis and not along the
// ray: at 60 degrees, aspect 16:9 and z 10, the middle of the right edge lies about 10.3 units to
// the side.
Vec3 Camera::ViewportToWorldPoint(Vec3 point) const {
    float halfHeight = std::tan(Clamp(fieldOfView, 1e-3f, 179.f) * kDegToRad / 2);
    Vec3 direction{(point.x * 2 - 1) * halfHeight * aspect(), (1 - point.y * 2) * halfHeight, 1};
    return object()->position() + object()->rotation() * (direction * point.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect rect = pixelRect();
    // The floor guards the division when the viewport is empty.
    Vec2 point = (Vec2(screen) - rect.min()) / glm::max(rect.size(), Vec2{1e-6f});
    return ViewportToWorldPoint({point, screen.z});
}

}  // namespace engine
