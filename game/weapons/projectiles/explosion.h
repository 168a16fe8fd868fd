#pragma once

#include <memory>
#include <optional>

#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "game/net/kelvor_view.h"

namespace engine {
class Light;
class RigidBody;
}  // namespace engine

/// Blasts and what flies into them: the area damage of a blast with its falloff and cover, the local and the guided
/// rocket, the blast effect that pushes loose bodies and the timer that removes an effect.
namespace velk {

struct DamageMessage;

struct Explosion {
    /// Full damage up to 70 % of the radius, then from 30 % down to nothing at the edge. `d` is the distance from
    /// the centre to the collider's bounding box.
    static float Falloff(float d, float radius);
    /// The blast at once, then its effect, which gets the record.
    static void Create(engine::Vec3 position, float explosionRadius, const std::shared_ptr<DamageMessage>& dm,
                       const engine::Ref<engine::Object>& explosion);
    /// Every body whose own object lies in the sphere: a shove away from the centre, of the damage / 100, or of 1
    /// for a blast without damage.
    static void PushBodies(engine::Vec3 center, float radius, int damage);
};

/// A rocket of the local rocket launcher: flies straight (or falls, with gravity) and bursts at its first contact.
class RocketScript : public engine::Component {
public:
    static void Describe(engine::Type<RocketScript>& type);

    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision);
    void Ignite();

    float flySpeed = 30;  // units per second
    float radius = 4;     // of the blast; 0 hurts only what it touched
    bool electric = false;
    engine::Ref<engine::Object> explosion;   // the effect
    engine::Ref<engine::Object> rocketView;  // the turning model
    engine::Ref<engine::Object> owner;       // the shooter's object

private:
    void Burst(const engine::Ref<engine::Collider>& touched);

    std::shared_ptr<DamageMessage> dm;
    engine::Ref<engine::RigidBody> body;
    engine::Vec3 flyDirection;
    bool dead = false;
};

/// The guided rocket: its owner steers it toward the middle of the view, the others follow the stream.
class NetRocketScript : public engine::Component, public IKvnObservable {
public:
    static void Describe(engine::Type<NetRocketScript>& type);

    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision);
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    float flySpeed = 15;  // units per second
    float radius = 4;
    engine::Ref<engine::Object> explosion;
    engine::Ref<engine::Object> rocketView;

private:
    bool Mine() const;
    /// The ray through the middle of the local player's view.
    std::optional<engine::Ray> LocalPlayerView() const;

    std::shared_ptr<DamageMessage> dm;  // only on the owner
    engine::Vec3 correctPlayerPos;
    engine::Quat correctPlayerRot;
    bool isDead = false;
};

/// A blast effect that shoves loose bodies and, for the local player's own blast, hurts the pawns in it.
class ExplosionScript : public engine::Component {
public:
    static void Describe(engine::Type<ExplosionScript>& type);

    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    void Start() override;
    void Update() override;
    void DoExplosion();

    float explosionRadius = 10;
    float force = 100;
    engine::Ref<engine::Light> light;

private:
    std::shared_ptr<DamageMessage> dm;
    bool done = false;
};

/// A piece of debris thrown out by a blast: it flies off in a random direction, slowing, and sinks.
class ExplosionTrailScript : public engine::Component {
public:
    static void Describe(engine::Type<ExplosionTrailScript>& type);

    void Start() override;
    void Update() override;

    float speed = 10;       // units per second at first
    float timeOfLife = 3;   // seconds until the outward flight has slowed to nothing
    float gravitation = 1;  // units per second downward

private:
    float startTime = 0;
    engine::Vec3 dir;
    std::optional<engine::Vec3> home;  // where the piece lies in its effect, for the pool's next use
};

/// Removes an effect, or switches it off, after a while.
class AutoDestroyScript : public engine::Component {
public:
    static void Describe(engine::Type<AutoDestroyScript>& type);

    void Start() override;
    void ManualDeactivate();

    float timeToDestroy = 1;  // seconds
    bool random = false;
    float randomMin = 1, randomMax = 2;
    bool setInactive = false;
    engine::Signal<> OnDestroyAction;
};

}  // namespace velk
