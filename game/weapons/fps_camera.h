#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class AudioListener;
class Camera;
class ClipPlayer;
}  // namespace engine

/// The first-person weapon camera: a second camera on top of the world's that sees only the held weapon's layer, so
/// that the weapon never cuts into walls. It follows the pawn's zoom and aim, bobs while walking, kicks back on each
/// shot and lays the weapon clips' camera motion over the pawn's camera.
namespace velk {

class PlayerScript;

class FPSCamera : public engine::Component {
public:
    static void Describe(engine::Type<FPSCamera>& type);

    /// Once, when the pawn first goes to first person.
    void Init(engine::Ref<PlayerScript> owner);
    /// Shows the weapon camera in first person.
    void SetView(bool view3face);
    /// A shot's kick, the weapon's damage as its force; it never reaches beyond `maxRecoilDistance`.
    void Recoil(float recoilForce);
    void ApplyConfig();
    /// Sets itself up for the pawn above it when nobody did before its first frame.
    void Start() override;
    void Update() override;

    engine::Ref<engine::Camera> playerView;  // the weapon camera
    engine::Ref<engine::Camera> cameraComp;  // the pawn's world camera
    float fov = 15;                          // degrees narrower than the world camera
    float CamAnimForce = 100;
    engine::Vec3 recoil, AccumulatedRecoil;
    float recoilSharpness = 50;
    float maxRecoilDistance = 0.05f;
    float recoilRestitutionSharpness = 10;
    engine::Vec3 bobFreq{6, 10, 0};
    engine::Vec3 bobAmp{0.01f, 0.02f, 0};
    float bobSharpness = 5;
    float bobScale = 0.0001f;
    engine::Vec3 bob;

private:
    void StepRecoil(float delta);
    void StepBob(float delta);

    engine::Ref<PlayerScript> ps;
    engine::Ref<engine::AudioListener> au;
};

/// A first-person hands model: its throw and the player's skin on the hands.
class FPSHands : public engine::Component {
public:
    static void Describe(engine::Type<FPSHands>& type);

    void Start() override;
    void Throw();
    void DressSkin(int playerSkin, int team);

    std::string animThrow;
    engine::Ref<engine::Object> rightGand;

private:
    void Dress(const char* name, int team);

    engine::Ref<engine::ClipPlayer> anim;
    engine::Ref<engine::Object> smr;  // the dressed part
};

}  // namespace velk
