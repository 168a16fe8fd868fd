#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
}

/// Small components of character and effect templates: the ragdoll that wakes when it is shown and rests when it is
/// put away, the helmet that a head shot throws off it, the blend from a stored pose into the animator's, the fade of
/// a dead body, the floating text of a battle and the fireworks of a level-up.
namespace velk {

class RagDollWakeUp : public engine::Component {
public:
    static void Describe(engine::Type<RagDollWakeUp>& type);
    void Wake() override;
    void Start() override;
    void Disable() override;

private:
    std::vector<engine::Ref<engine::RigidBody>> _rb;
    std::vector<engine::Quat> _initials;
};

class RagdollHeadHelper : public engine::Component {
public:
    static void Describe(engine::Type<RagdollHeadHelper>& type);
    void Wake() override;
    /// Detaches the helmet and throws it up, spinning.
    void Launch();
    void Recover();
    void ChangePhysicsProps(bool isPhysical);
    void Kick();
    void ResetTransform();

    float ForceSpeed = 250;
    float TorqueSpeed = 100;

private:
    engine::Ref<engine::RigidBody> rb();
    engine::Ref<engine::Collider> col();

    engine::Ref<engine::RigidBody> _rb;
    engine::Ref<engine::Collider> _col;
    engine::Ref<engine::Object> _initialParent;
};

class AnimatorStartBlending : public engine::Component {
public:
    static void Describe(engine::Type<AnimatorStartBlending>& type);
    void Start() override;
    void LateUpdate() override;

    engine::Ref<engine::Animator> animator;
    float speedBlending = 4;  // per second

private:
    struct BodyPart {
        engine::Ref<engine::Object> transform;
        engine::Vec3 storedPosition;
        engine::Quat storedRotation;
    };
    std::vector<BodyPart> _bodyParts;
    float _blending = 0;
    bool _init = false;
};

class DieEffectScipt : public engine::Component {
public:
    static void Describe(engine::Type<DieEffectScipt>& type);
    void Start() override;
    void Update() override;

    float startEffect = 15;   // seconds before the body floats away
    float effectLength = 20;  // seconds of fading
    std::shared_ptr<engine::Material> dieEffectMaterial;

private:
    float startEffectTime = 0;
    bool effectStarted = false;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<engine::RigidBody>> bones;
};

class PointTextScript : public engine::Component {
public:
    static void Describe(engine::Type<PointTextScript>& type);
    void Start() override;
    void LateUpdate() override;
    /// A text, or a list whose fifth element is the text (colour, size and two numbers come first).
    void SetText(const engine::Value& text);

    bool flyUp = true;  // one unit a second

private:
    engine::Ref<engine::Object> mainCamera;
};

class LevelUpEffectScript : public engine::Component {
public:
    static void Describe(engine::Type<LevelUpEffectScript>& type);
    void Update() override;

    engine::Ref<engine::Object> fireWorks;
    float radius = 30;
    float time = 4;  // seconds the shower is tuned for
    int numFireWorks = 50;

private:
    float nextFireWorkTime = 0;
};

}  // namespace velk
