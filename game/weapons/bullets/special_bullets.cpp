/*
 * Resolves a special round with one ray cast in `Start`, so the owner and the damage record must
 * be set before the bullet's first frame. Both rounds play their sound, turn the ray by a random
 * spread and draw a trace to the hit, or to full range on a miss. The explosive round then hurts
 * and pushes what lies around the hit point, while the freezing round deals with the one object it
 * struck. Effects are drawn wherever the bullet runs; damage and freezing also need control of the
 * shooter.
 */
#include "game/weapons/bullets/special_bullets.h"

#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/object_pools.h"
#include "game/weapons/bullets/bullet_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/pawn_link.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

// Bit n stands for layer n: 38145 is 1 + 256 + 1024 + 4096 + 32768, so bits 0, 8, 10, 12 and 15,
// and the second mask adds 512, bit 9. They filter the bullet's ray; the blast's sphere query is
// made without a mask.
constexpr engine::LayerMask kOwnBlastMask = 38145;    // Default, Cubes, Player, Monster, 15
constexpr engine::LayerMask kOtherBlastMask = 38657;  // the same and ThisPlayer
constexpr int kCubes = 8;

// The network view decides when there is one, and the local player test stands in without it.
// Without a shooter the answer is no, so such a bullet is drawn but sends no damage.
bool ControlsShooter(const engine::Ref<engine::Object>& shooter) {
    if (!shooter) return false;
    engine::Ref<KelvorView> view = KelvorView::Get(*shooter);
    return view ? view->isMine() : IsLocalPlayer(shooter);
}

engine::LayerMask MaskFor(const engine::Ref<engine::Object>& shooter) {
    return IsLocalPlayer(shooter) ? kOwnBlastMask : kOtherBlastMask;
}

// A random point in the unit sphere, scaled by the spread, serves as three angles: a spread of 2
// turns the ray by at most 2 degrees about each axis, and 0 leaves it straight.
engine::Ray SpreadRay(const engine::Object& bullet, float spread) {
    engine::Quat turn = engine::Euler(engine::Rng().InsideUnitSphere() * spread);
    return {bullet.position(), bullet.rotation() * turn * engine::kForward};
}

void Spawn(const engine::Ref<engine::Object>& effect, engine::Vec3 at, engine::Quat rotation) {
    if (!effect) return;
    if (auto copy = CachedObject::Instantiate(effect, at, rotation)) {
        copy->SetActive(true);
        CachedObject::Destroy(copy, 2);
    }
}

// The end point goes by message and not by type, so the template may carry whichever of the trace
// scripts suits the weapon.
void Trace(const engine::Ref<engine::Object>& trace, engine::Vec3 from, engine::Quat rotation, engine::Vec3 to) {
    if (!trace) return;
    if (auto copy = CachedObject::Instantiate(trace, from, rotation)) {
        copy->SetActive(true);
        copy->Send("SetBulletTrace", to);
    }
}

}  // namespace

void FreezeStruct::Describe(engine::Type<FreezeStruct>& type) {
    type.Field("team", &FreezeStruct::team).Field("freezeTime", &FreezeStruct::freezeTime);
}

void BulletExplosiveScript::Describe(engine::Type<BulletExplosiveScript>& type) {
    using B = BulletExplosiveScript;
    type.Base<engine::Component>()
        .Field("sparkles", &B::sparkles)
        .Field("sound", &B::sound)
        .Field("bulletTrace", &B::bulletTrace)
        .Field("distance", &B::distance)
        .Field("accuarcy", &B::accuarcy)
        .Field("explosionRadius", &B::explosionRadius)
        .Message("SetDamageParam", &B::SetDamageParam);
}

void BulletExplosiveScript::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    // The bullet keeps its own copy, so later changes to the sender's record do not reach it. A
    // null message leaves the earlier record in place.
    if (message) dm = message->Clone(false);
}

void BulletExplosiveScript::Start() {
    Spawn(sound, object()->position(), {});
    engine::Ray ray = SpreadRay(*object(), accuarcy);
    auto hit = engine::Physics::Raycast(ray, distance, MaskFor(owner), engine::QueryTriggers::Ignore);
    if (!hit) {
        Trace(bulletTrace, ray.origin, {}, ray.At(distance));
        return;
    }
    Trace(bulletTrace, ray.origin, object()->rotation(), hit->point);
    Spawn(sparkles, hit->point, engine::FromToRotation(engine::kForward, hit->normal));
    // A missing record counts as 0 damage, and the test for 0 in the loop keeps the null `dm` from
    // being cloned.
    int damage = dm ? dm->damage : 0;
    bool sends = ControlsShooter(owner);
    for (const auto& collider : engine::Physics::OverlapSphere(hit->point, explosionRadius)) {
        if (damage != 0 && sends && collider->object()->layer() != kCubes) {
            engine::Bounds box = collider->bounds();
            // The distance runs to the nearest point of the collider's box and is 0 when the hit
            // lies inside it. Damage falls off in a straight line: with 80 damage, radius 2 and a
            // distance of 0.5, the victim gets (1 - 0.25) * 80 = 60. Each collider needs its own
            // clone because this amount differs.
            float d = glm::length(glm::clamp(hit->point, box.min, box.max) - hit->point);
            auto record = dm->Clone(false);
            record->damage = static_cast<std::int16_t>(std::trunc((1 - d / explosionRadius) * damage));
            collider->object()->SendUp("ApplyDamage", record);
        }
        // The push does not depend on who controls the shooter, so each client that runs the
        // bullet moves its own bodies. Its strength ignores the distance: 80 damage gives 0.8, and
        // a round without damage 0.5.
        if (auto body = collider->object()->Get<engine::RigidBody>()) {
            float strength = damage != 0 ? damage * 0.01f : 0.5f;
            body->AddForceAtPosition(engine::Normalized(collider->object()->position() - hit->point) * strength,
                                     hit->point, engine::ForceMode::Impulse);
        }
    }
}

void FreezeBullet::Describe(engine::Type<FreezeBullet>& type) {
    using B = FreezeBullet;
    type.Base<engine::Component>()
        .Field("sparkles", &B::sparkles)
        .Field("sound", &B::sound)
        .Field("bulletTrace", &B::bulletTrace)
        .Field("traceFollowWeapon", &B::traceFollowWeapon)
        .Field("distance", &B::distance)
        .Field("accuarcy", &B::accuarcy)
        .Field("fatalDistance", &B::fatalDistance)
        .Field("freezeTime", &B::freezeTime)
        .Message("SetDamageParam", &B::SetDamageParam);
}

void FreezeBullet::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    if (message) dm = message->Clone(false);
}

void FreezeBullet::Start() {
    Spawn(sound, object()->position(), {});
    engine::Ray ray = SpreadRay(*object(), accuarcy);
    auto hit = engine::Physics::Raycast(ray, distance, MaskFor(owner), engine::QueryTriggers::Ignore);
    if (!hit) {
        Trace(bulletTrace, ray.origin, {}, ray.At(distance));
        return;
    }
    Trace(bulletTrace, ray.origin, engine::LookRotation(hit->point - ray.origin), hit->point);
    Spawn(sparkles, hit->point, engine::FromToRotation(engine::kForward, hit->normal));
    engine::Ref<engine::Object> target = hit->collider->object();
    // Blocks get the world's hit sound and sparks and end the shot here, before any damage or
    // freezing.
    if (target->layer() == kCubes) {
        if (Velk::WHS) {
            Velk::WHS->PlayWorldHit(hit->point, SoundHitType::bullet, hit->collider->material().get());
            Velk::WHS->PlayWorldSparks(hit->point, hit->normal, SoundHitType::bullet, target);
        }
        return;
    }
    // The freeze hangs on the damage: a round with no record or 0 damage does not freeze either.
    if (!dm || dm->damage == 0 || !ControlsShooter(owner)) return;
    auto record = dm->Clone(false);
    // Equal distances, as in the defaults, mean full damage over the whole range.
    if (fatalDistance != distance) record->damage = BulletScript::Falloff(dm->damage, hit->distance, fatalDistance);
    record->damagePos = hit->point;
    target->SendUp("ApplyDamage", record);
    // Damage starts at the part that was struck, but the freeze concerns the whole target and
    // starts at its root.
    target->root()->SendUp("Freeze", std::make_shared<FreezeStruct>(FreezeStruct{dm->team, freezeTime}));
}

}  // namespace velk
