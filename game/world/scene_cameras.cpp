/*
 * Drives a scene's light and two kinds of camera, frame by frame. PromotionManager moves the key
 * light towards the preset chosen by dayState and swaps the sky once the light is there. MaxCam
 * circles a target, easing its turn and its distance, and takes its starting state from Init.
 * FlyCamera moves and turns its object freely while the pointer is captured. Both cameras convert
 * pointer travel with the same axis scale.
 */
#include "game/world/scene_cameras.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/scene/time.h"

namespace velk {

namespace {

// The mouse axes move by a tenth for each pixel the pointer travels, +y up.
constexpr float kAxisPerPixel = 0.1f;
// The wheel's axis moves by a tenth for each notch.
constexpr float kAxisPerNotch = 0.1f;
// Just short of 90 degrees, where yaw and roll would turn about the same axis and could not be
// told apart.
constexpr float kPitchLimit = 89.9999f;

}  // namespace

void PromotionManager::Describe(engine::Type<PromotionManager>& type) {
    type.Base<engine::Component>()
        .Field("dayState", &PromotionManager::dayState)
        .Field("changeValue", &PromotionManager::changeValue)
        .Field("keyLight", &PromotionManager::keyLight)
        .Field("sunnyMat", &PromotionManager::sunnyMat)
        .Field("sunsetMat", &PromotionManager::sunsetMat)
        .Field("nightMat", &PromotionManager::nightMat)
        .Field("cloudyMat", &PromotionManager::cloudyMat)
        .Field("dayIntensity", &PromotionManager::dayIntensity)
        .Field("sunsetIntensity", &PromotionManager::sunsetIntensity)
        .Field("nightIntensity", &PromotionManager::nightIntensity)
        .Field("cloudyIntensity", &PromotionManager::cloudyIntensity)
        .Field("dayFog", &PromotionManager::dayFog)
        .Field("sunsetFog", &PromotionManager::sunsetFog)
        .Field("nightFog", &PromotionManager::nightFog)
        .Field("cloudyFog", &PromotionManager::cloudyFog)
        .Message("DayButton", &PromotionManager::DayButton);
}

void PromotionManager::Start() {
    currentfogColor = engine::RenderSettings::fogColor;
    const auto& sky = engine::RenderSettings::skybox;
    // The test for a sky comes first because an empty skybox would otherwise equal a material that
    // was left unset.
    if (sky && sky == sunnyMat)
        currentfogColor = dayFog;
    else if (sky && sky == sunsetMat)
        currentfogColor = sunsetFog;
    else if (sky && sky == nightMat)
        currentfogColor = nightFog;
    else if (sky && sky == cloudyMat)
        currentfogColor = cloudyFog;
    else
        engine::Log("Sky box is empty!");
}

// A dayState of 0 means no change is under way; 1 to 4 select a preset, whose step runs once a
// frame until Goto sets the state back to 0.
void PromotionManager::Update() {
    struct Preset {
        // A reference, so building the table each frame copies no shared pointer.
        const std::shared_ptr<engine::Material>& sky;
        void (PromotionManager::*step)();
        const char* missing;
    };
    if (dayState == 0) return;
    if (dayState < 1 || dayState > 4) return engine::Log("unknown state");
    // The order must match the numbers of dayState: state 3 takes presets[2], the night.
    const Preset presets[] = {{sunnyMat, &PromotionManager::GotoDay, "sunnyMat missing"},
                              {sunsetMat, &PromotionManager::GotoSunset, "sunsetMat missing"},
                              {nightMat, &PromotionManager::GotoNight, "nightMat missing"},
                              {cloudyMat, &PromotionManager::GotoRain, "cloudyMat missing"}};
    const Preset& preset = presets[dayState - 1];
    if (!preset.sky) return engine::Log("{}", preset.missing);
    (this->*preset.step)();
}

void PromotionManager::Goto(const std::shared_ptr<engine::Material>& sky, float intensity, engine::Color fog) {
    if (engine::RenderSettings::skybox == sky) return;
    if (keyLight && std::abs(intensity - keyLight->intensity) > 0.01f) {
        // Each frame covers a share of what remains, so the light slows as it nears its goal. With
        // a frame of 0.02 s and a changeValue of 2, t is 0.04, and a gap of 1 shrinks to 0.96. The
        // clamp keeps a long frame from overshooting.
        float t = std::clamp(engine::Time::delta() * changeValue, 0.f, 1.f);
        keyLight->intensity += (intensity - keyLight->intensity) * t;
        engine::RenderSettings::fogColor = fog;
        return;
    }
    // Reached once the light is within 0.01 of its goal, or at once without a key light. Clearing
    // dayState ends the change.
    engine::RenderSettings::skybox = sky;
    dayState = 0;
    currentfogColor = fog;
}

void MaxCam::Describe(engine::Type<MaxCam>& type) {
    type.Base<engine::Component>()
        .Field("target", &MaxCam::target)
        .Field("targetOffset", &MaxCam::targetOffset)
        .Field("distance", &MaxCam::distance)
        .Field("maxDistance", &MaxCam::maxDistance)
        .Field("minDistance", &MaxCam::minDistance)
        .Field("xSpeed", &MaxCam::xSpeed)
        .Field("ySpeed", &MaxCam::ySpeed)
        .Field("yMinLimit", &MaxCam::yMinLimit)
        .Field("yMaxLimit", &MaxCam::yMaxLimit)
        .Field("zoomRate", &MaxCam::zoomRate)
        .Field("zoomDampening", &MaxCam::zoomDampening)
        .Field("xDeg", &MaxCam::xDeg)
        .Field("yDeg", &MaxCam::yDeg)
        .Field("currentDistance", &MaxCam::currentDistance)
        .Field("desiredDistance", &MaxCam::desiredDistance);
}

void MaxCam::Init() {
    engine::Object& camera = *object();
    // Without a target, one is placed straight ahead at the configured distance, so the camera can
    // orbit without first jumping.
    if (!target) {
        target = engine::Object::Create("Cam Target");
        target->SetPosition(camera.position() + camera.forward() * distance);
    }
    // The measured distance replaces the configured one, so a target set in the scene keeps the
    // camera where it stands.
    distance = currentDistance = desiredDistance = glm::length(camera.position() - target->position());
    position = camera.position();
    // LateUpdate places the camera from `rotation` even before the first drag, so it has to start
    // as the real one.
    rotation = currentRotation = desiredRotation = camera.rotation();
    xDeg = engine::Angle(engine::kRight, camera.rotation() * engine::kRight);
    yDeg = engine::Angle(engine::kUp, camera.rotation() * engine::kUp);
}

// Folds the angle back by one turn at most, then applies the limits: with limits of -80 and 80,
// 370 becomes 10 and -400 becomes -40.
float MaxCam::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

// Turning happens only while button 1 is held, but distance and position are worked out every
// frame, so the camera follows a target that moves.
void MaxCam::LateUpdate() {
    namespace Input = engine::Input;
    if (!target) return;
    float dt = engine::Time::delta();
    if (Input::MouseButton(1)) {
        engine::Vec2 axes = Input::mouseDelta() * kAxisPerPixel;
        // Pointer travel is already an amount per frame, so no frame time enters: 50 pixels give
        // an axis of 5, and with an xSpeed of 200 that is 20 degrees.
        xDeg += axes.x * xSpeed * 0.02f;
        yDeg += axes.y * ySpeed * 0.02f;  // the pointer's y grows downward
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = engine::Euler(yDeg, xDeg, 0);
        currentRotation = object()->rotation();
        // Starts from the object's present rotation and covers a share of the rest: 0.02 s at a
        // dampening of 5 is a tenth of the way.
        rotation = engine::Slerp(currentRotation, desiredRotation, dt * zoomDampening);
        object()->SetRotation(rotation);
    }
    // The step grows with the distance, so zooming feels alike near and far. One notch at 0.02 s,
    // a zoomRate of 40 and a distance of 10 takes off 0.8.
    desiredDistance -= Input::wheel().y * kAxisPerNotch * dt * static_cast<float>(zoomRate) * std::abs(desiredDistance);
    // Limiting the goal before the easing keeps currentDistance from being drawn beyond the
    // limits.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = engine::Lerp(currentDistance, desiredDistance, dt * zoomDampening);
    // Steps back from the target along the view. The offset is subtracted too, so a positive y in
    // targetOffset lowers the camera.
    position = target->position() - (rotation * engine::kForward * currentDistance + targetOffset);
    object()->SetPosition(position);
}

void FlyCamera::Describe(engine::Type<FlyCamera>& type) {
    type.Base<engine::Component>()
        .Field("Speed", &FlyCamera::Speed)
        .Field("MouseSensitivity", &FlyCamera::MouseSensitivity)
        .Field("InvertMouse", &FlyCamera::InvertMouse);
}

// Turns an angle from 0 up to 360 into a signed one: 350 becomes -10, 30 stays. Without this, a
// view tilted slightly to -10 would read as 350 and be clamped to the opposite pitch limit.
float FlyCamera::MakeRelative(float euler) { return euler - 360 * std::floor(euler / 360) > 180 ? euler - 360 : euler; }

void FlyCamera::Start() { engine::Input::SetPointerCaptured(true); }

void FlyCamera::Update() {
    namespace Input = engine::Input;
    if (Input::pointerCaptured()) {
        auto held = [](const char* key) { return Input::Key(key) ? 1.f : 0.f; };
        // Opposite keys cancel out, and the frame time makes Speed a distance per second.
        engine::Vec3 move =
            engine::Vec3(held("d") - held("a"), 0, held("w") - held("s")) * Speed * engine::Time::delta();
        // Turned by the camera's rotation, so "w" follows the view up and down as well.
        object()->SetLocalPosition(object()->localPosition() + object()->rotation() * move);
        engine::Vec3 angles = engine::EulerAngles(object()->localRotation());
        engine::Vec2 axes = Input::mouseDelta() * kAxisPerPixel;
        // The pointer's y grows downward; the axis grows upward.
        float pitch = MakeRelative(angles.x) - axes.y * MouseSensitivity * (InvertMouse ? -1.f : 1.f);
        float yaw = MakeRelative(angles.y) + axes.x * MouseSensitivity;
        // Rebuilding the rotation with a roll of 0 keeps the horizon level however the angles add
        // up.
        object()->SetLocalRotation(engine::Euler(std::clamp(pitch, -kPitchLimit, kPitchLimit), yaw, 0));
    }
    // Stands outside the captured branch so that the same key can also take the pointer back.
    if (Input::KeyDown("`")) Input::SetPointerCaptured(!Input::pointerCaptured());
}

}  // namespace velk
