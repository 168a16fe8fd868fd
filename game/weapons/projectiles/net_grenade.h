#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/damage_message.h"

namespace engine {
class RigidBody;
}

/// A thrown grenade: a networked body that its thrower's client fuses, detonates, announces to every client with
/// "_Explode" and takes the blast's damage for. The other clients follow its stream and show the blast. Every blast
/// is recorded for 2 s, so that a victim's client can check that the blast that hurt it was real.
namespace velk {

/// Records a blast with the battle, for victims to check for `life` seconds.
void RecordExplosion(int killerId, engine::Vec3 pos, float dist, float life, WeaponType type);

class NetGrenadeScript : public engine::Component, public IKvnObservable {
public:
    static void Describe(engine::Type<NetGrenadeScript>& type);

    /// The live grenades, so that a leaving player's can be removed.
    static std::vector<engine::Ref<NetGrenadeScript>>& ActiveGrenades();
    static void RemovePlayerGrenades(const std::shared_ptr<KelvorPlayer>& player);

    void Start() override;
    void Update() override;
    void Disable() override;
    void Destroy() override;

    void Throw(engine::Vec3 force);
    void _Throw(engine::Vec3 force, const KelvorMessageInfo& info);
    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    virtual void Detonate();
    void _Explode(engine::Vec3 position, const KelvorMessageInfo& info);
    void OnKelvorInstantiate(const KelvorMessageInfo& info);
    void OnCollisionEnter(const engine::Collision& collision);
    void OnCollisionStay(const engine::Collision& collision);
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    /// The share of a blast's damage that reaches a target at `d` from it, in the open: full within 1 unit, then
    /// falling with the distance.
    static float OpenDamage(int damage, float d);

    engine::Signal<engine::Ref<NetGrenadeScript>> OnExplode;

    int detonateTime = 3;  // seconds of the fuse
    engine::Ref<engine::Object> explosion;
    bool isCollisionActivate = false;
    float explosionRadius = 10;
    float _wallPassDamageMul = 10;
    bool _inAirTorque = true;
    float _collisionActivateTimeout = 0.5f;  // seconds
    int ItemId = -1;                         // the grenade item; negative: from the instantiation data

protected:
    bool Mine() const;
    void RaiseExplode();
    void Contact();
    float DamageAt(engine::Vec3 p, engine::Vec3 t, float d) const;
    engine::Ref<engine::Object> FindOwner() const;
    WeaponType BlastType() const;
    /// A fire grenade's effect burns with the item's fire, credited to the thrower.
    void ConfigureFire(engine::Object& effect, int killer) const;

    std::shared_ptr<DamageMessage> dm;
    engine::Ref<engine::RigidBody> _rigidbody;
    engine::Vec3 correctPlayerPos{-10000, -10000, 0};
    engine::Quat correctPlayerRot;
    engine::Vec3 correctPlayerVel;
    double _instantiationTimestamp = 0;  // seconds of server time
    bool detonated = false;
};

/// A grenade that blinds the players who can see it go off, instead of hurting them.
class NetFlashScript : public NetGrenadeScript {
public:
    static void Describe(engine::Type<NetFlashScript>& type);

    void Start() override;
    void Detonate() override;
};

}  // namespace velk
