#pragma once

#include <memory>

#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace engine {

namespace detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // mass times units per second squared, over one physics step
    Acceleration,    // units per second squared, whatever the mass
    Impulse,         // mass times units per second, at once
    VelocityChange,  // units per second, at once, whatever the mass
};

/// Moves its object by the simulation. Its shape is made of the solid box, sphere and capsule colliders on its object
/// and below it, up to another body; triggers and meshes there follow it. A kinematic body follows its object, which
/// code moves; any other writes its object's place after each physics step, and takes the place that code gives the
/// object. The centre of mass is the object's origin unless it is set elsewhere.
class RigidBody : public Component {
public:
    static void Describe(Type<RigidBody>& type);

    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Per second: 1 takes a fiftieth of the velocity away in each physics step.
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = std::max(drag, 0.f); }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.f); }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Units along the object's axes from its origin; the body turns about it and gravity pulls at it.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A push away from `center` that falls linearly to nothing at `radius` from the body's nearest collider point;
    /// `upwardsModifier` lowers the centre that far, so that the push also lifts.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void Enable() override;
    void Disable() override;

    detail::BodyState& state() const { return *state_; }

private:
    /// A force or impulse in world space at a point relative to the centre of mass.
    void Push(Vec3 force, Vec3 offset, ForceMode mode);

    std::unique_ptr<detail::BodyState> state_;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    Vec3 centerOfMass_{0};
};

}  // namespace engine
