/*
 * Carries a component's settings, velocities and forces over to its Bullet body. Changes of mass,
 * gravity, kinematic state and rotation lock are kept in the component's fields and passed on
 * through PhysicsWorld's Reconfigure, while velocities and sleep are read from Bullet on demand.
 * Code that touches the Bullet body gets it from Ready, which may sync the world first and gives
 * null for a component that is not live; such calls then do nothing or return zero or false.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/bullet.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

using detail::FromBullet;
using detail::PhysicsWorld;
using detail::ToBullet;

// The body as the simulation has it now; a body that joined since the last step is built first.
btRigidBody* Ready(const RigidBody& body) {
    detail::BodyState& state = body.state();
    if (!body.live()) return nullptr;
    // Stale parts count as much as a missing body: after SetCenterOfMass the old btRigidBody still
    // exists, but is built round the old centre.
    if (state.partsStale || !state.rigid) PhysicsWorld::Instance().Sync();
    return state.rigid.get();
}

}  // namespace

// Values are written through the setters, so their clamps and Reconfigure calls apply here too;
// sleeping has a getter only.
void RigidBody::Describe(Type<RigidBody>& type) {
    type.Property("mass", &RigidBody::mass, &RigidBody::SetMass)
        .Property("drag", &RigidBody::drag, &RigidBody::SetDrag)
        .Property("angularDrag", &RigidBody::angularDrag, &RigidBody::SetAngularDrag)
        .Property("useGravity", &RigidBody::useGravity, &RigidBody::SetUseGravity)
        .Property("isKinematic", &RigidBody::isKinematic, &RigidBody::SetKinematic)
        .Property("freezeRotation", &RigidBody::freezeRotation, &RigidBody::SetFreezeRotation)
        .Property("centerOfMass", &RigidBody::centerOfMass, &RigidBody::SetCenterOfMass)
        .Property("sleeping", [](const RigidBody& self) { return self.IsSleeping(); });
}

RigidBody::RigidBody() : state_(std::make_unique<detail::BodyState>()) {}
// Defined here because the header only declares BodyState, and unique_ptr needs the complete type
// to delete it.
RigidBody::~RigidBody() = default;

void RigidBody::Enable() { PhysicsWorld::Instance().Join(*this); }
void RigidBody::Disable() { PhysicsWorld::Instance().Leave(*this); }

// Bullet takes a mass of 0 for a static body, so zero and negative values become 0.0001.
void RigidBody::SetMass(float mass) {
    if (std::exchange(mass_, std::max(mass, 1e-4f)) != mass_ && live()) PhysicsWorld::Instance().Reconfigure(*this);
}

void RigidBody::SetUseGravity(bool use) {
    if (std::exchange(useGravity_, use) != use && live()) PhysicsWorld::Instance().Reconfigure(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (std::exchange(isKinematic_, kinematic) == kinematic || !live()) return;
    PhysicsWorld::Instance().Reconfigure(*this);
    // A body that turns dynamic starts at rest, without the velocity it had while it followed its
    // object.
    if (btRigidBody* rigid = Ready(*this); rigid && !kinematic) {
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void RigidBody::SetFreezeRotation(bool freeze) {
    if (std::exchange(freezeRotation_, freeze) != freeze && live()) PhysicsWorld::Instance().Reconfigure(*this);
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    // A NaN or infinite centre is dropped and the old one kept.
    if (!IsFinite(local) || std::exchange(centerOfMass_, local) == local) return;
    // The parts hang from the centre of mass: the body is built anew round the new one.
    state_->partsStale = true;
}

// Worked out from the object's transform, not from Bullet, so it also answers for a body that is
// not live. The object's scale is not applied.
Vec3 RigidBody::worldCenterOfMass() const { return object()->position() + object()->rotation() * centerOfMass_; }

Vec3 RigidBody::velocity() const {
    btRigidBody* rigid = Ready(*this);
    return rigid ? FromBullet(rigid->getLinearVelocity()) : Vec3();
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (btRigidBody* rigid = Ready(*this)) {
        rigid->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so without this the new velocity would wait until
        // something else woke it.
        rigid->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    btRigidBody* rigid = Ready(*this);
    return rigid ? FromBullet(rigid->getAngularVelocity()) : Vec3();
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (btRigidBody* rigid = Ready(*this); rigid && !freezeRotation_) {
        rigid->setAngularVelocity(ToBullet(velocity));
        rigid->activate(true);
    }
}

// Bullet divides by the mass, so the modes that ignore mass multiply by it first: at mass 2 an
// Acceleration of 3 becomes a force of 6. Forces add up until the step, impulses change the
// velocity at once.
void RigidBody::Push(Vec3 force, Vec3 offset, ForceMode mode) {
    btRigidBody* rigid = Ready(*this);
    if (!rigid || isKinematic_) return;
    btVector3 amount = ToBullet(force), at = ToBullet(offset);
    switch (mode) {
        case ForceMode::Force: rigid->applyForce(amount, at); break;
        case ForceMode::Acceleration: rigid->applyForce(amount * mass_, at); break;
        case ForceMode::Impulse: rigid->applyImpulse(amount, at); break;
        case ForceMode::VelocityChange: rigid->applyImpulse(amount * mass_, at); break;
    }
    rigid->activate(true);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) { Push(force, {}, mode); }

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    Push(force, position - worldCenterOfMass(), mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* rigid = Ready(*this);
    if (!rigid || isKinematic_ || freezeRotation_) return;
    btVector3 amount = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force: rigid->applyTorque(amount); break;
        case ForceMode::Impulse: rigid->applyTorqueImpulse(amount); break;
        case ForceMode::Acceleration:
            // Added to the velocity directly, since a torque would be divided by the inertia: 5
            // radians per second squared over a step of 0.02 s adds 0.1.
            rigid->setAngularVelocity(rigid->getAngularVelocity() + amount * Time::kPhysicsStep);
            break;
        case ForceMode::VelocityChange: rigid->setAngularVelocity(rigid->getAngularVelocity() + amount); break;
    }
    rigid->activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    // Comes first because it syncs a stale body, and the loop below reads state_->parts.
    if (!Ready(*this)) return;
    Vec3 position = object()->position();
    float distance = glm::length(position - center);
    for (Collider* part : state_->parts)
        distance = std::min(distance, glm::length(part->ClosestPoint(center) - center));
    if (radius > 0 && distance > radius) return;
    // At radius 10 and distance 4 the push keeps 0.6 of its force; a radius of 0 or less means
    // full force at any distance.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    Vec3 direction = Normalized(position - (center - kUp * upwardsModifier));
    // With the body's origin right on the lowered centre there is no direction to take, so it goes
    // straight up.
    if (direction == Vec3()) direction = kUp;
    Push(direction * force * falloff, {}, mode);
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rigid = Ready(*this);
    return rigid && !rigid->isActive();
}

void RigidBody::WakeUp() {
    if (btRigidBody* rigid = Ready(*this)) rigid->activate(true);
}

}  // namespace engine
