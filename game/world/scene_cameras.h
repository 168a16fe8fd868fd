#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace velk {

/// Switches a showcase scene between four sky presets: day, sunset, night and cloudy. The key light eases to the
/// preset's intensity over frames while the fog takes its colour; the skybox changes once the light is there.
class PromotionManager : public engine::Component {
public:
    static void Describe(engine::Type<PromotionManager>& type);

    void Start() override;
    void Update() override;
    /// For on-screen buttons: 1 day, 2 sunset, 3 night, 4 cloudy.
    void DayButton(int buttonState) { dayState = buttonState; }
    /// One easing step toward each preset.
    void GotoDay() { Goto(sunnyMat, dayIntensity, dayFog); }
    void GotoSunset() { Goto(sunsetMat, sunsetIntensity, sunsetFog); }
    void GotoNight() { Goto(nightMat, nightIntensity, nightFog); }
    void GotoRain() { Goto(cloudyMat, cloudyIntensity, cloudyFog); }

    int dayState = 0;  // 0 none
    float changeValue = 10;
    engine::Ref<engine::Light> keyLight;
    engine::Color currentfogColor{0, 0, 0, 1};
    std::shared_ptr<engine::Material> sunnyMat, sunsetMat, nightMat, cloudyMat;
    float dayIntensity = 1, sunsetIntensity = 1, nightIntensity = 1, cloudyIntensity = 1;
    engine::Color dayFog{1, 1, 1, 1}, sunsetFog{1, 1, 1, 1}, nightFog{1, 1, 1, 1}, cloudyFog{1, 1, 1, 1};

private:
    void Goto(const std::shared_ptr<engine::Material>& sky, float intensity, engine::Color fog);
};

/// An orbit camera for looking at a model: the right mouse button turns it about its target and the wheel zooms, both
/// eased. Without a target it makes one, "Cam Target", `distance` units ahead.
class MaxCam : public engine::Component {
public:
    static void Describe(engine::Type<MaxCam>& type);

    void Start() override { Init(); }
    void Enable() override { Init(); }
    void LateUpdate() override;
    void Init();
    /// Brought within one turn of 0, then clamped.
    static float ClampAngle(float angle, float min, float max);

    engine::Ref<engine::Object> target;
    engine::Vec3 targetOffset{0};
    float distance = 5;
    float maxDistance = 20, minDistance = 0.6f;
    float xSpeed = 200, ySpeed = 200;
    int yMinLimit = -80, yMaxLimit = 80;  // degrees of pitch
    int zoomRate = 40;
    float zoomDampening = 5;
    float xDeg = 0, yDeg = 0;  // yaw and pitch
    float currentDistance = 0, desiredDistance = 0;
    engine::Quat currentRotation, desiredRotation, rotation;
    engine::Vec3 position{0};
};

/// A free camera for looking around a map: W, A, S, D move it along its own axes and the mouse turns it while the
/// pointer is captured; the back-quote key captures or frees the pointer.
class FlyCamera : public engine::Component {
public:
    static void Describe(engine::Type<FlyCamera>& type);

    void Start() override;
    void Update() override;
    /// An angle of 180 to 360 degrees as the same angle below 0.
    static float MakeRelative(float euler);

    float Speed = 1;  // units a second
    float MouseSensitivity = 1;
    bool InvertMouse = false;
};

}  // namespace velk
