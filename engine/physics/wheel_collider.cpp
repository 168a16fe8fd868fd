/*
 * Simulates a wheel as a ray and a set of forces, with no rolling body of its own. Each physics
 * step casts down from the hub, turns the ray's length into spring compression and load, measures
 * how the ground point slides, and pushes the rigid body there once with suspension, drive, brake
 * and side grip together. The compression is carried from step to step because the damper needs
 * its change.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRadiansToRpm = 60 / (2 * std::numbers::pi_v<float>);
// After 50 steps in the air about 36% of the spin is left.
constexpr float kAirSpinKept = 0.98f;  // of the spin in each step off the ground
// Of a slide that one step's grip takes away: all of it would overshoot, since the wheels share the body's turn.
constexpr float kGripRelaxation = 0.5f;

}  // namespace

void WheelCollider::Describe(Type<WheelCollider>& type) {
    type.Base<Component>()
        .Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("mask", &WheelCollider::mask)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle)
        .Property("rpm", &WheelCollider::rpm)
        .Property("isGrounded", &WheelCollider::isGrounded);
}

Ref<RigidBody> WheelCollider::attachedRigidbody() const { return object()->GetInParents<RigidBody>(); }

// Off the ground the caller's hit is left untouched.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (grounded_) hit = hit_;
    return grounded_;
}

void WheelCollider::PhysicsStep() {
    Ref<RigidBody> body = attachedRigidbody();
    if (!body || body->isKinematic()) {
        grounded_ = false;
        return;
    }
    const float dt = Time::kPhysicsStep;
    const Object& carrier = *body->object();
    Vec3 up = carrier.rotation() * kUp;
    Vec3 centre = object()->position();
    float reach = suspensionDistance + radius;

    // The nearest thing below that is not part of this body.
    std::optional<RaycastHit> ground;
    // All hits are taken because the nearest may be the vehicle's own collider, which the loop
    // skips.
    for (const RaycastHit& candidate : Physics::RaycastAll({centre, -up}, reach, mask, QueryTriggers::Ignore)) {
        if (!candidate.collider || candidate.collider->attachedRigidbody() == body) continue;
        if (!ground || candidate.distance < ground->distance) ground = candidate;
    }
    float previous = compression_;
    grounded_ = ground.has_value();
    if (!ground) {
        // Zeroed so that on landing the damper measures from full extension.
        compression_ = 0;
        rpm_ *= kAirSpinKept;
        return;
    }
    compression_ = std::clamp(reach - ground->distance, 0.f, suspensionDistance);
    // With the default values, a reach of 0.7 and ground at 0.6 give a compression of 0.1 and 3500
    // N of spring. If it was 0.09 a step of 0.02 s ago, the damper adds 750 N. The floor of 0
    // keeps a fast rebound from pulling the body down.
    float load = std::max(0.f, spring * compression_ + damper * (compression_ - previous) / dt);
    hit_ = {ground->point, ground->normal, ground->collider, load};

    Vec3 forward = carrier.rotation() * (AngleAxis(steerAngle, kUp) * kForward);
    // Flattened into the ground plane, so that drive and brakes do not push into a slope or off
    // it.
    forward = Normalized(forward - ground->normal * glm::dot(forward, ground->normal));
    Vec3 side = Normalized(glm::cross(ground->normal, forward));
    Vec3 lever = ground->point - body->worldCenterOfMass();
    Vec3 pointVelocity = body->velocity() + glm::cross(body->angularVelocity(), lever);
    float along = glm::dot(pointVelocity, forward), across = glm::dot(pointVelocity, side);
    // Taken from the ground speed, so a wheel on the ground neither spins nor locks: 4 units per
    // second at radius 0.4 is about 95 rpm.
    rpm_ = along / radius * kRadiansToRpm;

    // The share of the body's mass that this wheel carries: what stops a slide in one step without throwing it back.
    float carried = load / kGravity * kGripRelaxation;
    float longitudinal = motorTorque / radius;
    float stopping = carried * std::abs(along) / dt;
    // Capped by what the slide itself calls for, so brakes slow the wheel but cannot throw it
    // backwards; at rest the cap is 0.
    float braking = std::min(brakeTorque / radius, stopping);
    longitudinal -= std::copysign(braking, along);
    float gripAlong = load * forwardFriction;
    longitudinal = std::clamp(longitudinal, -gripAlong, gripAlong);
    float gripAcross = load * sidewaysFriction;
    // A load of 3924 N carries 400 kg, halved to 200; a side slide of 0.1 over 0.02 s then asks
    // for 1000 N, well inside the default grip of about 4709 N.
    float lateral = std::clamp(-across * carried / dt, -gripAcross, gripAcross);

    body->AddForceAtPosition(up * load + forward * longitudinal + side * lateral, ground->point);
}

}  // namespace engine
