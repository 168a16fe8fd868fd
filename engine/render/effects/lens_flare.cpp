/*
 * Draws a glow at a point as an additive quad that faces the camera and keeps its size on screen
 * at any distance. For each camera, Collect asks VisibleFrom whether the point is in front and
 * unobstructed, then places the quad close to that camera on the line to the point. The flare is
 * thus hidden as a whole by a physics ray and not pixel by pixel by depth.
 */
#include "engine/render/effects/lens_flare.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/assets.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// White, with an alpha that falls from the centre to nothing at the rim, so an additive draw shows no edge.
std::shared_ptr<Texture> Glow() {
    // Built on the first call and shared by all flares without a texture of their own.
    static std::shared_ptr<Texture> glow = [] {
        constexpr int kSide = 64;
        std::vector<std::uint8_t> rgba(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Takes the pixel's centre to a range just inside -1 to 1; corners lie more than 1
                // from the middle and get alpha 0.
                Vec2 offset = (Vec2{float(x), float(y)} + 0.5f) / (kSide / 2.f) - 1.f;
                float fall = std::max(0.f, 1 - glm::length(offset));
                // Halfway to the rim fall is 0.5, which gives 0.25 * 0.5125, about 0.128, or 33 of
                // 255.
                float alpha = fall * fall * (0.35f + 0.65f * fall * fall);  // a bright core in a wide halo
                std::uint8_t* pixel = &rgba[std::size_t(y * kSide + x) * 4];
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = std::uint8_t(alpha * 255 + 0.5f);
            }
        }
        return Texture::FromPixels({kSide, kSide}, std::move(rgba));
    }();
    return glow;
}

}  // namespace

void LensFlare::Describe(Type<LensFlare>& type) {
    type.Base<Renderer>()
        .Field("brightness", &LensFlare::brightness)
        .Field("color", &LensFlare::color)
        .Field("size", &LensFlare::size)
        .Field("texture", &LensFlare::texture)
        .Field("occluders", &LensFlare::occluders);
}

bool LensFlare::VisibleFrom(const Camera& camera) const {
    Vec3 point = object()->position();
    // The z is the distance along the forward axis, so this also rejects points behind the camera.
    if (camera.WorldToViewportPoint(point).z <= camera.nearClip) return false;
    // With no layers to block it, the flare needs no ray.
    if (occluders == 0) return true;
    Vec3 eye = camera.object()->position();
    float distance = glm::length(point - eye);
    // The ray ends at the point, so colliders behind the flare do not hide it.
    return !Physics::Raycast({eye, point - eye}, distance, occluders, QueryTriggers::Ignore);
}

// A point: the camera's view decides whether it is drawn.
Bounds LensFlare::worldBounds() {
    if (brightness <= 0) return {};
    Vec3 point = object()->position();
    return {point - Vec3{0.01f}, point + Vec3{0.01f}};
}

void LensFlare::Collect(const Camera& camera, std::vector<render::Draw>& draws) {
    if (brightness <= 0 || !VisibleFrom(camera)) return;
    // Mesh and material are made together, on the first visible draw. The material is the flare's
    // own because its colour and texture are set below.
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetIndices({0, 1, 2, 2, 3, 0});
        ownMaterial = std::make_shared<Material>(LoadAsset<Shader>("additive"));
    }
    ownMaterial->SetTexture("texture", texture ? texture : Glow());
    // Brightness scales the colour and leaves alpha alone.
    ownMaterial->SetColor(Color{color.r * brightness, color.g * brightness, color.b * brightness, color.a});
    // Laid just beyond the near plane on the line to the point, so nothing in the world covers it.
    Vec3 eye = camera.object()->position();
    float depth = camera.WorldToViewportPoint(object()->position()).z;
    float laid = camera.nearClip * 2;
    // VisibleFrom has made sure that depth exceeds nearClip. With a near plane of 0.1 and a depth
    // of 50, the quad sits 0.004 of the way to the point.
    Vec3 place = eye + (object()->position() - eye) * (laid / depth);
    // 2 * laid * tan(half the angle) is the height of the view at that depth, so size is a share
    // of the view's height: 0.5 fills half of it, however far the point is.
    float side = size * 2 * laid * std::tan(glm::radians(camera.fieldOfView) / 2);
    Mat4 model = glm::translate(Mat4{1}, place) * glm::mat4_cast(camera.object()->rotation()) *
                 glm::scale(Mat4{1}, Vec3{side, side, 1});
    // The draw holds bare pointers, so the flare must outlive the list.
    draws.push_back({mesh.get(), 0, ownMaterial.get(), model, {place - Vec3{side}, place + Vec3{side}}, true});
}

}  // namespace engine
