/*
 * Deals the area damage of blasts, flies the local and the networked rocket into them, and runs
 * the effects they leave behind. A blast gathers colliders with OverlapSphere, scales a clone of
 * its DamageMessage for each by distance, and sends it as ApplyDamage. The record arrives through
 * SetDamageParam and has to be there before the impact, because a rocket without one deals no
 * damage. Each rocket sets a dead flag at its first contact, which holds it still and keeps it
 * from bursting again during the short wait before its removal.
 */
#include "game/weapons/projectiles/explosion.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/core/game_utils.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/pawn_link.h"

namespace velk {
namespace {

constexpr int kCubes = 8;
constexpr int kBones = 17;
constexpr float kPlateau = 0.7f;                 // share of the radius that takes the full damage
constexpr engine::LayerMask kSteerMask = 64769;  // layers 0, 8 and 10 to 15
constexpr engine::LayerMask kLowLayers = 65535;  // layers 0 to 15
constexpr float kSpin = 500;                     // degrees per second of a rocket's model
constexpr float kEffectLife = 5;                 // seconds an effect stays after its blast

// Cuts toward zero: 33 at a factor of 0.5 gives 16. The product has to fit into 16 bits.
std::int16_t Scaled(int damage, float factor) { return static_cast<std::int16_t>(std::trunc(damage * factor)); }

// Clamping the point to the box gives the box's nearest point. On one axis, a box from 0 to 2 and
// a point at 5 are 3 apart; a point inside the box is its own nearest point and gives 0.
float DistanceToBounds(const engine::Collider& collider, engine::Vec3 point) {
    engine::Bounds box = collider.bounds();
    return glm::length(glm::clamp(point, box.min, box.max) - point);
}

// The trail of smoke stays behind the rocket, and goes out.
void LeaveTrails(engine::Object& rocket) {
    for (const auto& trail : rocket.GetAllInChildren<engine::ParticleSystem>()) {
        // Detached before the caller destroys the rocket, so that the trail does not go with it.
        trail->object()->SetParent(nullptr);
        trail->Stop();
        engine::Destroy(trail->object(), kEffectLife);
    }
}

void SpawnEffect(const engine::Ref<engine::Object>& effect, engine::Vec3 at, engine::Quat rotation,
                 const std::shared_ptr<DamageMessage>& dm) {
    if (!effect) return;
    engine::Ref<engine::Object> copy = CachedObject::Instantiate(effect, at, rotation);
    if (!copy) return;
    copy->SetActive(true);
    if (dm) copy->Send("SetDamageParam", dm);
}

}  // namespace

// A radius of 0 or less gives the full share and avoids the division. With a radius of 4, d = 2
// gives 1, d = 3 gives 0.25, and d = 5 would be negative and is held at 0.
float Explosion::Falloff(float d, float radius) {
    if (radius <= 0) return 1;
    float share = d / radius;
    return share <= kPlateau ? 1 : std::max(0.f, 1 - share);
}

void Explosion::PushBodies(engine::Vec3 center, float radius, int damage) {
    for (const auto& collider : engine::Physics::OverlapSphere(center, radius)) {
        auto body = collider->object()->Get<engine::RigidBody>();
        if (!body) continue;
        engine::Vec3 push = engine::Normalized(collider->object()->position() - center);
        // The push has unit length however far the body is, so 250 damage gives 2.5. Damage 0
        // skips the scaling, which would otherwise cancel the push.
        if (damage != 0) push *= damage * 0.01f;
        body->AddForceAtPosition(push, center, engine::ForceMode::Impulse);
    }
}

// A null record counts as damage 0: nobody is hurt, but bodies are still pushed and the effect
// still appears.
void Explosion::Create(engine::Vec3 position, float explosionRadius, const std::shared_ptr<DamageMessage>& dm,
                       const engine::Ref<engine::Object>& explosion) {
    int damage = dm ? dm->damage : 0;
    if (damage != 0) {
        for (const auto& collider : engine::Physics::OverlapSphere(position, explosionRadius)) {
            int layer = collider->object()->layer();
            if (layer == kBones || layer == kCubes) continue;
            float f = Falloff(DistanceToBounds(*collider, position), explosionRadius);
            // Each collider gets its own clone, because the damage is overwritten below while dm
            // must keep the full value for the next collider and for the effect.
            auto record = dm->Clone(true);
            // The falloff is measured to the nearest point of the box, the raycast goes to its
            // centre. The raycast takes the falloff and returns the factor that is finally
            // applied.
            record->damage =
                Scaled(damage, game::GameUtils::ExplosionRaycast(position, collider->bounds().center(), f));
            collider->object()->SendUp("ApplyDamage", record);
        }
    }
    PushBodies(position, explosionRadius, damage);
    SpawnEffect(explosion, position, {}, dm);
}

// The owner is not registered here, so the code that launches the rocket has to set it; without an
// owner Burst sends no damage.
void RocketScript::Describe(engine::Type<RocketScript>& type) {
    type.Base<engine::Component>()
        .Field("flySpeed", &RocketScript::flySpeed)
        .Field("radius", &RocketScript::radius)
        .Field("electric", &RocketScript::electric)
        .Field("explosion", &RocketScript::explosion)
        .Field("rocketView", &RocketScript::rocketView)
        .Message("SetDamageParam", &RocketScript::SetDamageParam)
        .Message("OnCollisionEnter", &RocketScript::OnCollisionEnter)
        .Message("Ignite", &RocketScript::Ignite);
}

// Keeps a copy, so later changes to the sender's record do not reach the rocket. A null message
// leaves the earlier record in place.
void RocketScript::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    if (message) dm = message->Clone(true);
}

void RocketScript::Start() {
    // Whatever the rocket was attached to must not carry it along in flight.
    object()->SetParent(nullptr);
    body = object()->Get<engine::RigidBody>();
    dead = false;
    // The rocket passes through the launcher until it is clear of it.
    for (const auto& collider : object()->GetAllInChildren<engine::Collider>()) collider->SetEnabled(false);
    // At the default 30 units per second the rocket covers about 0.3 units in this time.
    CallLater(0.01f, [this] { Ignite(); }, "Ignite");
    flyDirection = object()->forward();
    // Multiplying by the mass makes the launch speed independent of it: a mass of 2 at 30 units
    // per second needs an impulse of 60 and leaves at 30.
    if (body && body->useGravity()) body->AddForce(flyDirection * flySpeed * body->mass(), engine::ForceMode::Impulse);
}

// Undoes the switching off in Start. Until then the rocket's own colliders cannot report a
// contact, so nothing can make it burst.
void RocketScript::Ignite() {
    for (const auto& collider : object()->GetAllInChildren<engine::Collider>(engine::Search::All))
        collider->SetEnabled(true);
}

void RocketScript::Update() {
    if (dead) return;
    float delta = engine::Time::delta();
    // With gravity, physics moves the rocket and only the model is turned along its path. A
    // velocity of zero is skipped because it gives LookRotation no direction.
    if (body && body->useGravity()) {
        if (rocketView && engine::LengthSquared(body->velocity()) > 0)
            rocketView->SetRotation(engine::LookRotation(body->velocity()));
        return;
    }
    // Without gravity the rocket is moved by hand along the direction taken in Start, so later
    // turns of the object do not bend its path.
    object()->SetPosition(object()->position() + flyDirection * flySpeed * delta);
    if (rocketView)
        rocketView->SetLocalRotation(rocketView->localRotation() * engine::AngleAxis(kSpin * delta, engine::kForward));
}

void RocketScript::OnCollisionEnter(const engine::Collision& collision) {
    if (dead) return;
    Burst(collision.collider);
}

// Dead is set before anything else, so contacts reported while the object waits for its removal do
// nothing.
void RocketScript::Burst(const engine::Ref<engine::Collider>& touched) {
    dead = true;
    engine::Vec3 at = object()->position();
    std::vector<engine::Ref<engine::Collider>> targets;
    // An electric rocket hurts only what it touched even if it has a radius, but that one target
    // still goes through the falloff below.
    if (!electric && radius > 0) {
        targets = engine::Physics::OverlapSphere(at, radius);
    } else if (touched) {
        targets.push_back(touched);
    }
    engine::Ref<KelvorView> view = owner ? KelvorView::Get(*owner) : nullptr;
    // An owner without a network view counts as local. With a view, only the client that holds it
    // sends damage, so copies of the rocket elsewhere do not hurt the same target again.
    bool sends = owner && (!view || view->isMine());
    int damage = dm ? dm->damage : 0;
    for (const auto& target : targets) {
        if (damage == 0 || !sends || !target) break;
        int layer = target->object()->layer();
        // Cubes are hit only by an electric rocket, bones by neither kind.
        if (layer == kBones || (layer == kCubes && !electric)) continue;
        auto record = dm->Clone(true);
        engine::Bounds box = target->bounds();
        // The nearest point of the box to the blast serves both as the reported hit point and as
        // the distance for the falloff.
        record->damagePos = glm::clamp(at, box.min, box.max);
        // With no radius the clone keeps the full damage of dm.
        if (radius > 0) {
            float f = Explosion::Falloff(glm::length(record->damagePos - at), radius);
            record->damage = Scaled(damage, game::GameUtils::ExplosionRaycast(at, box.center(), f));
        }
        target->object()->SendUp("ApplyDamage", record);
    }
    // This does not depend on sends, so a rocket that deals no damage here still pushes bodies.
    Explosion::PushBodies(at, radius, damage);
    if (explosion) {
        SpawnEffect(explosion, at, object()->rotation(), dm);
    } else if (touched) {
        // Without an effect the touched object alone is shoved along the flight, by half the
        // damage: 60 gives 30.
        touched->object()->Send("PushChar", engine::Normalized(object()->forward()) * (damage * 0.5f));
    }
    LeaveTrails(*object());
    engine::Destroy(object(), 0.1f);
}

void NetRocketScript::Describe(engine::Type<NetRocketScript>& type) {
    type.Base<engine::Component>()
        .Field("flySpeed", &NetRocketScript::flySpeed)
        .Field("radius", &NetRocketScript::radius)
        .Field("explosion", &NetRocketScript::explosion)
        .Field("rocketView", &NetRocketScript::rocketView)
        .Message("SetDamageParam", &NetRocketScript::SetDamageParam)
        .Message("OnCollisionEnter", &NetRocketScript::OnCollisionEnter);
}

void NetRocketScript::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    if (message) dm = message->Clone(false);
}

// Asks for the rocket's own view, not the shooter's as RocketScript does. A rocket without one
// counts as mine, so it is steered and bursts locally.
bool NetRocketScript::Mine() const {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    return !view || view->isMine();
}

void NetRocketScript::Start() {
    object()->SetParent(nullptr);
    // The goals start at the present pose, so a remote copy stays in place until the first update
    // arrives instead of drifting toward the origin.
    correctPlayerPos = object()->position();
    correctPlayerRot = object()->rotation();
    isDead = false;
}

void NetRocketScript::Update() {
    if (isDead) return;
    float delta = engine::Time::delta();
    if (!Mine()) {
        // At 0.02 s a frame this closes a fifth of the gap. The cap keeps a frame longer than 0.1
        // s from overshooting the goal.
        object()->SetPosition(engine::Lerp(object()->position(), correctPlayerPos, std::min(1.f, 10 * delta)));
        object()->SetRotation(engine::Slerp(object()->rotation(), correctPlayerRot, 10 * delta));
        return;
    }
    if (std::optional<engine::Ray> view = LocalPlayerView()) {
        // If the view ray hits nothing within 1000 units, the rocket keeps its heading.
        if (auto hit = engine::Physics::Raycast(*view, 1000, kSteerMask)) {
            // Forward has length 1 but the offset to the hit keeps its real length, so a far
            // target turns the rocket faster. At 0.02 s the share is 0.1: a target 1 unit to the
            // side turns it about 6 degrees, one 100 units to the side about 85.
            engine::Vec3 way =
                engine::Lerp(object()->forward(), hit->point - object()->position(), std::min(1.f, 5 * delta));
            if (engine::LengthSquared(way) > 0) object()->SetRotation(engine::LookRotation(way));
        }
    }
    // Moves along the heading just steered, so the turn has to come first.
    object()->SetPosition(object()->position() + object()->forward() * flySpeed * delta);
    if (rocketView)
        rocketView->SetLocalRotation(rocketView->localRotation() * engine::AngleAxis(kSpin * delta, engine::kForward));
}

void NetRocketScript::OnCollisionEnter(const engine::Collision& collision) {
    // Only the first contact bursts; the others would repeat the blast until the rocket is gone.
    if (isDead) return;
    isDead = true;
    engine::Vec3 at = object()->position();
    if (dm && Mine()) {
        for (const auto& target : engine::Physics::OverlapSphere(at, radius)) {
            if (target->object()->layer() == kCubes) continue;
            auto record = dm->Clone(false);
            // Distance is measured to the box, and a radius of 0 skips the division and gives full
            // damage. There is no plateau and no raycast: with a radius of 4, a box 1 unit away
            // gets 0.75 of the damage.
            float share = radius > 0 ? DistanceToBounds(*target, at) / radius : 0;
            record->damage = Scaled(dm->damage, std::max(0.f, 1 - share));
            target->object()->root()->Send("ApplyDamage", record);
        }
        Explosion::PushBodies(at, radius, dm->damage);
    }
    if (explosion) {
        // The effect gets no record, because the damage has already been dealt above by the
        // rocket's owner.
        SpawnEffect(explosion, at, object()->rotation(), nullptr);
    } else if (collision.collider) {
        collision.collider->object()->Send("PushChar",
                                           engine::Normalized(object()->forward()) * ((dm ? dm->damage : 0) * 0.5f));
    }
    LeaveTrails(*object());
    // Only the owner removes the rocket from the network; elsewhere the dead copy stays where it
    // is until that removal arrives.
    if (Mine()) CallLater(0.1f, [this] { DestroyNetworked(object()); });
}

// Both sides must keep the same order, position and then rotation. The reader only sets the goals
// that Update eases toward, and a value of another kind leaves the last goal as it was.
void NetRocketScript::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (stream.isWriting()) {
        stream.SendNext(engine::Value(object()->position()));
        stream.SendNext(engine::Value(object()->rotation()));
        return;
    }
    engine::Value position = stream.ReceiveNext();
    engine::Value rotation = stream.ReceiveNext();
    if (position.kind() == engine::Value::Kind::Vec3) correctPlayerPos = position.AsVec3();
    if (rotation.kind() == engine::Value::Kind::Quat) correctPlayerRot = rotation.AsQuat();
}

void ExplosionScript::Describe(engine::Type<ExplosionScript>& type) {
    type.Base<engine::Component>()
        .Field("explosionRadius", &ExplosionScript::explosionRadius)
        .Field("force", &ExplosionScript::force)
        .Field("light", &ExplosionScript::light)
        .Message("SetDamageParam", &ExplosionScript::SetDamageParam)
        .Message("DoExplosion", &ExplosionScript::DoExplosion);
}

void ExplosionScript::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    if (message) dm = message->Clone(true);
}

void ExplosionScript::Start() {
    done = false;
    // The delay leaves time for SetDamageParam, which SpawnEffect sends right after creating the
    // effect.
    CallLater(0.05f, [this] { DoExplosion(); }, "DoExplosion");
}

void ExplosionScript::DoExplosion() {
    engine::Vec3 at = object()->position();
    // The mask ends at layer 15, which leaves out bones on 17 but lets cubes on 8 through.
    for (const auto& collider : engine::Physics::OverlapSphere(at, explosionRadius, kLowLayers)) {
        float d = glm::length(collider->object()->position() - at);
        // Measured to the object's position, not to its box, and without a plateau: with a radius
        // of 10, an object 4 units away gets 0.6, which at a force of 100 is an impulse of 60.
        float f = explosionRadius > 0 ? std::max(1 - d / explosionRadius, 0.f) : 0;
        if (auto body = collider->object()->Get<engine::RigidBody>())
            body->AddForce(engine::Normalized(collider->object()->position() - at) * force * f,
                           engine::ForceMode::Impulse);
        // Every client may push its own bodies, but only the attacker's client goes on to the
        // damage, so one blast shown on several clients is charged once.
        if (!dm || !dm->attacker || !IsLocalPlayer(dm->attacker)) continue;
        engine::Ref<engine::Object> victim = PawnObjectOf(*collider->object());
        if (!victim) continue;
        auto record = dm->Clone();
        // Rounds to the nearest number, unlike Scaled: 33 at 0.6 is 19.8 and becomes 20, not 19.
        record->damage = static_cast<std::int16_t>(std::nearbyint(f * dm->damage));
        // The record names the object that was hit, while the message goes to the pawn it belongs
        // to.
        record->tr = collider->object();
        record->damagePos = at;
        victim->Send("ApplyDamage", record);
    }
    done = true;
    CachedObject::Destroy(object(), kEffectLife);
}

void ExplosionScript::Update() {
    // The light fades only after the blast, by 2.5 a second: an intensity of 5 is out after 2
    // seconds.
    if (done && light) light->intensity = std::max(0.f, light->intensity - 2.5f * engine::Time::delta());
}

void ExplosionTrailScript::Describe(engine::Type<ExplosionTrailScript>& type) {
    type.Base<engine::Component>()
        .Field("speed", &ExplosionTrailScript::speed)
        .Field("timeOfLife", &ExplosionTrailScript::timeOfLife)
        .Field("gravitation", &ExplosionTrailScript::gravitation);
}

void ExplosionTrailScript::Start() {
    // Taken at the first Start alone. By the next one the piece has flown off, and its position
    // would no longer be its place in the effect.
    if (!home) home = object()->localPosition();
    object()->SetLocalPosition(*home);
    startTime = engine::Time::now();
    dir = engine::Rng().OnUnitSphere();
}

void ExplosionTrailScript::Update() {
    float a = timeOfLife > 0 ? (engine::Time::now() - startTime) / timeOfLife : 1;
    // The outward speed shrinks with a while the sinking stays constant: 10 units per second over
    // 3 seconds is down to 5 after 1.5. A timeOfLife of 0 makes a 1 and leaves only the sinking.
    engine::Vec3 step = (dir * speed * (1 - a) - engine::kUp * gravitation) * engine::Time::delta();
    object()->SetPosition(object()->position() + step);
}

void AutoDestroyScript::Describe(engine::Type<AutoDestroyScript>& type) {
    type.Base<engine::Component>()
        .Field("timeToDestroy", &AutoDestroyScript::timeToDestroy)
        .Field("random", &AutoDestroyScript::random)
        .Field("randomMin", &AutoDestroyScript::randomMin)
        .Field("randomMax", &AutoDestroyScript::randomMax)
        .Field("setInactive", &AutoDestroyScript::setInactive)
        .Field("OnDestroyAction", &AutoDestroyScript::OnDestroyAction);
}

void AutoDestroyScript::Start() {
    // A random time replaces the configured one before any branch below reads it.
    if (random) timeToDestroy = engine::Rng().Range(randomMin, randomMax);
    if (engine::Ref<KelvorView> view = KelvorView::Get(*object())) {
        // A networked object is timed and removed by its owner alone; the other clients start no
        // timer.
        if (!view->isMine()) return;
        CallLater(
            timeToDestroy,
            [this] {
                // Raised before the removal, so listeners still find the object.
                OnDestroyAction();
                DestroyNetworked(object());
            },
            "DestroyDelay");
        return;
    }
    if (!setInactive) {
        CachedObject::Destroy(object(), timeToDestroy);
        return;
    }
    CallLater(timeToDestroy, [this] { ManualDeactivate(); }, "InactiveDelay");
}

void AutoDestroyScript::ManualDeactivate() {
    // When called ahead of time, this drops the pending timer, which would otherwise raise
    // OnDestroyAction a second time.
    CancelCalls("InactiveDelay");
    OnDestroyAction();
    object()->SetActive(false);
}

}  // namespace velk
