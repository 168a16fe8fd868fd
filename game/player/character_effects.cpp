/*
 * Gives characters and effects their short-lived motion and fading. Each component works on its
 * own and shares no state with the others; the engine drives them through the callbacks they
 * override or register. What an early callback gathers, such as bodies, rest rotations, a stored
 * pose or a start time, is what the later ones work from. The timed components count seconds of
 * the engine's clock, so their pace does not depend on the frame rate.
 */
#include "game/player/character_effects.h"

#include <algorithm>
#include <deque>

#include "engine/base/random.h"
#include "engine/render/effects/text_renderer.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace velk {

void RagDollWakeUp::Describe(engine::Type<RagDollWakeUp>& type) {
    // A ragdoll shown again is woken as at its first frame.
    type.Base<engine::Component>().Message("Start", &RagDollWakeUp::Start);
}

// The two lists run in parallel: _initials[i] is the rotation of the object that carries _rb[i].
// Disable relies on this, so they must be filled together and in the same order.
void RagDollWakeUp::Wake() {
    _rb = object()->GetAllInChildren<engine::RigidBody>(engine::Search::All);
    _initials.clear();
    for (const engine::Ref<engine::RigidBody>& body : _rb) _initials.push_back(body->object()->localRotation());
}

// Hands the bodies gathered by Wake over to the physics. A body destroyed since then leaves an
// empty reference, which is skipped and not removed, because removal would shift the indices
// against _initials.
void RagDollWakeUp::Start() {
    for (const engine::Ref<engine::RigidBody>& body : _rb) {
        if (!body) continue;
        body->SetKinematic(false);
        body->WakeUp();
    }
}

void RagDollWakeUp::Disable() {
    for (std::size_t i = 0; i < _rb.size(); ++i) {
        if (!_rb[i]) continue;
        // Motion is cleared before the body becomes kinematic, so that none of it is left when
        // Start makes the body dynamic again. Only rotations are put back; positions were not
        // recorded.
        _rb[i]->SetVelocity(engine::Vec3{0});
        _rb[i]->SetAngularVelocity(engine::Vec3{0});
        _rb[i]->SetKinematic(true);
        _rb[i]->object()->SetLocalRotation(_initials[i]);
    }
}

void RagdollHeadHelper::Describe(engine::Type<RagdollHeadHelper>& type) {
    type.Base<engine::Component>()
        .Field("ForceSpeed", &RagdollHeadHelper::ForceSpeed)
        .Field("TorqueSpeed", &RagdollHeadHelper::TorqueSpeed);
}

// Looked up on first use and then kept. A lookup that finds nothing is repeated at the next call,
// so a body added later is still found.
engine::Ref<engine::RigidBody> RagdollHeadHelper::rb() {
    if (!_rb) _rb = object()->Get<engine::RigidBody>();
    return _rb;
}

engine::Ref<engine::Collider> RagdollHeadHelper::col() {
    if (!_col) _col = object()->Get<engine::Collider>();
    return _col;
}

void RagdollHeadHelper::Wake() { Recover(); }

// The parent comes back first, because ResetTransform writes local values: zero means the parent's
// origin only once the object hangs under it again. On Wake no parent has been remembered yet, and
// the object stays where the template put it in the tree.
void RagdollHeadHelper::Recover() {
    if (_initialParent) object()->SetParent(_initialParent, false);
    ChangePhysicsProps(false);
    ResetTransform();
}

void RagdollHeadHelper::Launch() {
    // Remembered only once and before detaching: a second Launch without a Recover finds no parent
    // any more and must not lose the first one.
    if (!_initialParent) _initialParent = object()->parent();
    object()->SetParent(nullptr);
    // Physics is switched on before the kick, so that the impulse meets a dynamic body.
    ChangePhysicsProps(true);
    Kick();
}

void RagdollHeadHelper::ChangePhysicsProps(bool isPhysical) {
    if (engine::Ref<engine::RigidBody> body = rb()) {
        body->SetKinematic(!isPhysical);
        body->SetUseGravity(isPhysical);
    }
    if (engine::Ref<engine::Collider> collider = col()) collider->SetEnabled(isPhysical);
}

void RagdollHeadHelper::Kick() {
    engine::Ref<engine::RigidBody> body = rb();
    if (!body) return;
    float step = engine::Time::delta();
    // The impulse is scaled by the length of the current frame: with ForceSpeed 250 and a frame of
    // 0.02 s it is 5 upward.
    body->AddForce(engine::kUp * ForceSpeed * step, engine::ForceMode::Impulse);
    // Each axis is -1 or 0: the range leaves out its top.
    engine::Vec3 spin{static_cast<float>(engine::Rng().Range(-1, 1)), static_cast<float>(engine::Rng().Range(-1, 1)),
                      static_cast<float>(engine::Rng().Range(-1, 1))};
    body->AddTorque(spin * TorqueSpeed * step, engine::ForceMode::Impulse);
}

void RagdollHeadHelper::ResetTransform() {
    object()->SetLocalPosition(engine::Vec3{0});
    object()->SetLocalRotation(engine::Quat{1, 0, 0, 0});
}

void AnimatorStartBlending::Describe(engine::Type<AnimatorStartBlending>& type) {
    type.Base<engine::Component>()
        .Field("animator", &AnimatorStartBlending::animator)
        .Field("speedBlending", &AnimatorStartBlending::speedBlending);
}

void AnimatorStartBlending::Start() {
    // Each Start begins a full blend again, but the pose is stored only the first time, so later
    // blends leave from that same pose.
    _blending = 1;
    if (!_init) {
        // Walks the whole tree breadth first, starting with this object itself, which LateUpdate
        // later leaves out.
        std::deque<engine::Ref<engine::Object>> queue{engine::Ref<engine::Object>(object())};
        while (!queue.empty()) {
            engine::Ref<engine::Object> at = queue.front();
            queue.pop_front();
            _bodyParts.push_back({at, at->localPosition(), at->localRotation()});
            for (engine::Object* child : at->childList()) queue.emplace_back(child);
        }
        _init = true;
    }
    // Enabled only after the pose is stored; otherwise the animator could overwrite the pose that
    // the blend starts from.
    if (animator) animator->SetEnabled(true);
}

// Mixes the stored pose over the one the bones have now, with a weight that falls from 1 to 0. At
// speedBlending 4 this takes a quarter of a second; after 0.1 s the weight is 0.6, so a bone is
// still 60 percent in its stored pose.
void AnimatorStartBlending::LateUpdate() {
    if (_blending <= 0) return;
    _blending -= engine::Time::delta() * speedBlending;
    float weight = engine::Clamp01(_blending);
    for (const BodyPart& part : _bodyParts) {
        // The root is left alone, so that the blend does not pull the character back to where it
        // stood when the pose was stored.
        if (!part.transform || part.transform.get() == object()) continue;
        part.transform->SetLocalPosition(engine::Lerp(part.transform->localPosition(), part.storedPosition, weight));
        part.transform->SetLocalRotation(engine::Slerp(part.transform->localRotation(), part.storedRotation, weight));
    }
}

void DieEffectScipt::Describe(engine::Type<DieEffectScipt>& type) {
    type.Base<engine::Component>()
        .Field("startEffect", &DieEffectScipt::startEffect)
        .Field("effectLength", &DieEffectScipt::effectLength)
        .Field("dieEffectMaterial", &DieEffectScipt::dieEffectMaterial);
}

void DieEffectScipt::Start() {
    startEffectTime = engine::Time::now() + startEffect;
    renderers = object()->GetAllInChildren<engine::Renderer>(engine::Search::All);
    bones = object()->GetAllInChildren<engine::RigidBody>(engine::Search::All);
}

// Waits, sets the body adrift once, then fades it. With the defaults the fade begins 15 s after
// Start, alpha is 0.5 at 25 s and reaches 0 at 35 s.
void DieEffectScipt::Update() {
    float now = engine::Time::now();
    if (now < startEffectTime) return;
    if (!effectStarted) {
        effectStarted = true;
        for (const engine::Ref<engine::RigidBody>& body : bones) {
            // Without gravity the small random push is enough to keep the body rising.
            body->SetUseGravity(false);
            body->AddForce(engine::kUp * engine::Rng().Fraction() * 0.5f, engine::ForceMode::VelocityChange);
            body->AddTorque(engine::Rng().InsideUnitSphere(), engine::ForceMode::VelocityChange);
        }
        for (const engine::Ref<engine::Renderer>& renderer : renderers) {
            // Only the shader is taken over; the renderer keeps its own material, whose colour the
            // fade below changes.
            if (renderer->material() && dieEffectMaterial) renderer->material()->SetShader(dieEffectMaterial->shader());
        }
    }
    float alpha = 1 - (now - startEffectTime) / effectLength;
    for (const engine::Ref<engine::Renderer>& renderer : renderers) {
        if (std::shared_ptr<engine::Material> material = renderer->material()) {
            material->SetColor(material->color().WithAlpha(alpha));
        }
    }
}

void PointTextScript::Describe(engine::Type<PointTextScript>& type) {
    type.Base<engine::Component>()
        .Field("flyUp", &PointTextScript::flyUp)
        .Message("SetText", &PointTextScript::SetText);
}

// Without a tagged camera LateUpdate returns at once, and the text neither rises nor turns.
void PointTextScript::Start() {
    std::vector<engine::Ref<engine::Object>> cameras = engine::FindTagged("MainCamera");
    if (!cameras.empty()) mainCamera = cameras.front();
}

// Anything else, such as a list of four elements or a fifth one that is not text, leaves the shown
// text as it was.
void PointTextScript::SetText(const engine::Value& text) {
    engine::Ref<engine::TextRenderer> mesh = object()->GetInChildren<engine::TextRenderer>();
    if (!mesh) return;
    if (text.isText()) mesh->text = text.AsText();
    if (text.isArray() && text.AsArray().size() > 4 && text.AsArray()[4].isText())
        mesh->text = text.AsArray()[4].AsText();
}

void PointTextScript::LateUpdate() {
    if (!mainCamera) return;
    if (flyUp) object()->SetPosition(object()->position() + engine::kUp * engine::Time::delta());
    object()->LookAt(mainCamera->position());
    // LookAt points the front at the camera; the half turn then points it away, so that the text
    // is seen from its readable side.
    object()->SetRotation(object()->rotation() * engine::Euler(0, 180, 0));
}

void LevelUpEffectScript::Describe(engine::Type<LevelUpEffectScript>& type) {
    type.Base<engine::Component>()
        .Field("fireWorks", &LevelUpEffectScript::fireWorks)
        .Field("radius", &LevelUpEffectScript::radius)
        .Field("time", &LevelUpEffectScript::time)
        .Field("numFireWorks", &LevelUpEffectScript::numFireWorks);
}

void LevelUpEffectScript::Update() {
    float now = engine::Time::now();
    if (now <= nextFireWorkTime || !fireWorks) return;
    engine::Instantiate(fireWorks, object()->position() + engine::Rng().InsideUnitSphere() * radius,
                        engine::Quat{1, 0, 0, 0});
    // The average gap is time / numFireWorks, by default 4 / 50 = 0.08 s, varied between 0.056 and
    // 0.104 s. A count of zero or less is taken as 1, which avoids dividing by zero. The two
    // fields set only the pace; the shower goes on while the component is updated.
    nextFireWorkTime = now + engine::Rng().Range(0.7f, 1.3f) * time / static_cast<float>(std::max(numFireWorks, 1));
}

}  // namespace velk
