#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

/// The hit-scan bullet: one short-lived object per shot that decides in the frame of the shot what was hit, sends the
/// damage record there, pushes loose bodies, plays the surface's impact and aims the trace. Only the client that
/// controls the shooter sends damage; the others draw the shot.
namespace velk {

struct DamageMessage;

class BulletScript : public engine::Component {
public:
    static void Describe(engine::Type<BulletScript>& type);

    BulletScript();

    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    virtual void DoTraceDamage();
    void Start() override;

    /// One shove, at `hitPos`, for the body nearest to it within the pushing distance.
    static void ForceBackRigidbodies(const std::vector<engine::Ref<engine::RigidBody>>& bodies, engine::Vec3 force,
                                     engine::Vec3 hitPos);
    static void ForceBackRigidbodies(const engine::Object& root, engine::Vec3 force, engine::Vec3 hitPos);

    /// The falloff of a bullet's damage beyond `fatalDistance`: divided by the excess, but never by less than 1, so a
    /// hit just beyond it deals the full damage; the result stays within 16 bits.
    static std::int16_t Falloff(int damage, float distance, float fatalDistance);
    /// The shooter's own objects, or no hit.
    static engine::LayerMask ShotMask(const engine::Ref<engine::Object>& shooter);

    std::shared_ptr<DamageMessage> dm;
    engine::Ref<engine::Object> sound;        // played where the bullet starts
    engine::Ref<engine::Object> bulletTrace;  // the line that shows the shot
    engine::Ref<engine::Object> bulletHole;   // left where it hits a block
    bool traceFollowWeapon = false;
    float distance = 1000;  // of the last ray
    float accuarcy = 0;     // degrees of spread
    float fatalDistance = 1000;
    float lifeTime = 1;                 // seconds until the pool takes the bullet back
    engine::Ref<engine::Object> owner;  // the shooter's object
    engine::Vec3 shotPoint;             // the aim point
    engine::Vec3 hitPos;

protected:
    void DoDamage(const engine::Ref<engine::Collider>& collider, engine::Vec3 hitPoint, engine::Vec3 normal,
                  float hitDistance, int damage);
    void BulletTrace(engine::Vec3 hitPoint);
    void LeaveHole(engine::Vec3 point, engine::Vec3 normal);
    bool OwnerControlsDamage() const;
    bool IsOwnCollider(const engine::Collider& collider) const;
    /// The nearest hit on anything but the shooter's own colliders.
    std::optional<engine::RaycastHit> NearestOther(const engine::Ray& ray, float length, engine::LayerMask mask) const;
};

/// A shotgun's bullet: after the single hit-scan of the whole record it fires `rounds` pellets, sums their damage per
/// pawn and sends each pawn one record.
class ShotgunBulletScript : public BulletScript {
public:
    static void Describe(engine::Type<ShotgunBulletScript>& type);

    void Start() override;
    /// The pellets of one shot, into the sums or straight to the objects that are no pawns.
    void FirePellets();

    int rounds = 8;

private:
    void PushDamage(const engine::Ref<engine::Collider>& collider, engine::Vec3 point, engine::Vec3 normal,
                    float hitDistance, int damage);
    void PopDamage();

    struct Sum {
        engine::Ref<engine::Object> pawn;
        std::shared_ptr<DamageMessage> record;
        int damage = 0;
    };
    std::vector<Sum> xdmg;  // in the order the pawns were first hit
};

}  // namespace velk
