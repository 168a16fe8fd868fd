#pragma once

#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace engine {

class RigidBody;

/// Where a wheel meets the ground and how hard it presses there.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Ref<Collider> collider;
    float force = 0;  // newtons along the suspension
};

/// A wheel of the nearest rigid body at or above its object: a ray from the wheel's centre down the body's up axis,
/// a spring and damper over `suspensionDistance`, and grip along and across the wheel that the load on it bounds. The
/// motor and brake torques and the steer angle are set by the driver's code; the object does not turn with the
/// steering, it only marks where the hub sits at full extension.
class WheelCollider : public Component {
public:
    static void Describe(Type<WheelCollider>& type);

    void PhysicsStep() override;

    float radius = 0.4f;
    float suspensionDistance = 0.3f;
    float spring = 35000;       // newtons per unit of compression
    float damper = 1500;        // newtons per unit per second; too much for the body's roll makes it rock
    float forwardFriction = 1;  // grip along the wheel, as a share of the load
    float sidewaysFriction = 1.2f;
    /// The layers the wheel stands on.
    LayerMask mask = kAllLayers;

    float motorTorque = 0;  // newton metres, forward positive
    float brakeTorque = 0;  // newton metres
    float steerAngle = 0;   // degrees about the body's up axis, positive to the right

    /// Revolutions per minute, forward positive.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    Ref<RigidBody> attachedRigidbody() const;

private:
    float rpm_ = 0;
    bool grounded_ = false;
    float compression_ = 0;
    WheelHit hit_;
};

}  // namespace engine
