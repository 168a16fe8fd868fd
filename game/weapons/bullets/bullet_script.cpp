/*
 * Resolves a shot by ray casts within one call and turns what it strikes into damage messages,
 * pushes and impact effects. The damage values, owner and shotPoint have to be in place
 * beforehand: a plain bullet reads them when DoTraceDamage arrives, while a shotgun's pellets read
 * them in Start. Both paths take their target from NearestOther, or from an overlap around the aim
 * point when the ray meets nothing. DoDamage then handles the one struck collider, whereas pellets
 * that strike pawns gather in xdmg until PopDamage sends the totals.
 */
#include "game/weapons/bullets/bullet_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/layers.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/object_pools.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/pawn_link.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

// The masks differ by 512, which is bit 9, so only the shots of others can strike the ThisPlayer
// layer.
constexpr engine::LayerMask kOwnShotMask = 8560897;    // Default, Cubes, Item, 15, Bones, shootable
constexpr engine::LayerMask kOtherShotMask = 8561409;  // the same and ThisPlayer
constexpr int kCubes = 8;
constexpr int kShootable = 23;
constexpr float kNearMiss = 0.25f;  // units: a miss that ends this near a collider hits it
constexpr float kMinPush = 10;
constexpr float kMaxPushDistance = 3;  // units from the hit to a ragdoll's body

// Takes a double so that an int or a sum is compared exactly before it is narrowed; 40000 comes
// out as 32767 instead of wrapping to a negative number.
std::int16_t Clamp16(double value) {
    return static_cast<std::int16_t>(std::clamp(value, double{std::numeric_limits<std::int16_t>::min()},
                                                double{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

void BulletScript::Describe(engine::Type<BulletScript>& type) {
    using B = BulletScript;
    type.Base<engine::Component>()
        .Field("sound", &B::sound)
        .Field("bulletTrace", &B::bulletTrace)
        .Field("bulletHole", &B::bulletHole)
        .Field("traceFollowWeapon", &B::traceFollowWeapon)
        .Field("accuarcy", &B::accuarcy)
        .Field("fatalDistance", &B::fatalDistance)
        .Field("lifeTime", &B::lifeTime)
        .Message("SetDamageParam", &B::SetDamageParam)
        .Message("DoTraceDamage", &B::DoTraceDamage);
}

// A bullet has its record from construction on, so the shot code reads dm without a null check.
BulletScript::BulletScript() : dm(std::make_shared<DamageMessage>()) {}

// Copies the shot's values into the bullet's own record, so hits do not write to the sender's
// message. Hit fields such as damagePos and dist are left out because they are filled in per hit.
// A null message changes nothing.
void BulletScript::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    if (!message) return;
    dm->damage = message->damage;
    dm->id_killer = message->id_killer;
    dm->weaponType = message->weaponType;
    dm->team = message->team;
    dm->attacker = message->attacker;
}

void BulletScript::Start() {
    // The sound plays from its own copy with 2 seconds to live, so it does not end with the bullet
    // when lifeTime is shorter.
    if (sound) {
        if (auto copy = CachedObject::Instantiate(sound, object()->position(), {})) CachedObject::Destroy(copy, 2);
    }
    CachedObject::Destroy(object(), lifeTime);
}

// With fatal at 100, a damage of 60 stays 60 at 100.5 units, since the excess of 0.5 is raised to
// 1, and falls to 15 at 104 units, which is 60 / 4.
std::int16_t BulletScript::Falloff(int damage, float hitDistance, float fatal) {
    if (fatal >= hitDistance) return Clamp16(damage);
    double excess = std::max(1.0, double{hitDistance} - fatal);
    return Clamp16(std::nearbyint(damage / excess));
}

// While no local player exists, every shooter gets kOwnShotMask.
engine::LayerMask BulletScript::ShotMask(const engine::Ref<engine::Object>& shooter) {
    return LocalPlayerExists() && !IsLocalPlayer(shooter) ? kOtherShotMask : kOwnShotMask;
}

// Compares roots, so a collider anywhere in the shooter's hierarchy counts as his own. Without an
// owner none does.
bool BulletScript::IsOwnCollider(const engine::Collider& collider) const {
    return owner && collider.object()->root() == owner->root();
}

// A shooter with a view is judged by that view; one without counts only if he is the local player.
// A bullet with no owner sends no damage.
bool BulletScript::OwnerControlsDamage() const {
    if (!owner) return false;
    engine::Ref<KelvorView> view = KelvorView::Get(*owner);
    return view ? view->isMine() : IsLocalPlayer(owner);
}

// Collects all hits instead of just the first, because the shooter's own collider may lie in front
// and would hide the target behind it. The distances are compared here, so the order of the hits
// does not matter.
std::optional<engine::RaycastHit> BulletScript::NearestOther(const engine::Ray& ray, float length,
                                                             engine::LayerMask mask) const {
    std::optional<engine::RaycastHit> nearest;
    for (const auto& hit : engine::Physics::RaycastAll(ray, length, mask, engine::QueryTriggers::Ignore)) {
        if (!hit.collider || IsOwnCollider(*hit.collider)) continue;
        if (!nearest || hit.distance < nearest->distance) nearest = hit;
    }
    return nearest;
}

void BulletScript::DoTraceDamage() {
    engine::Ray ray{object()->position(), object()->forward()};
    engine::LayerMask mask = ShotMask(owner);
    distance = engine::LengthSquared(shotPoint - ray.origin);
    std::optional<engine::RaycastHit> nearest = NearestOther(ray, distance, mask);
    if (nearest) {
        hitPos = nearest->point;
        BulletTrace(nearest->point);
        DoDamage(nearest->collider, nearest->point, nearest->normal, nearest->distance, dm->damage);
        return;
    }
    // A trigger box near the aim point would take the round from whatever stands there.
    auto near = engine::Physics::OverlapSphere(shotPoint, kNearMiss, mask, engine::QueryTriggers::Ignore);
    // The distance of 0 keeps Falloff from reducing a near miss, and the reversed ray stands in
    // for the surface normal that an overlap does not give.
    if (!near.empty()) DoDamage(near.front(), shotPoint, -ray.direction, 0, dm->damage);
    BulletTrace(shotPoint);
}

void BulletScript::DoDamage(const engine::Ref<engine::Collider>& collider, engine::Vec3 hitPoint, engine::Vec3 normal,
                            float hitDistance, int damage) {
    if (!collider || IsOwnCollider(*collider)) return;
    // Points from the hit back to the bullet, so the push uses its negative, while damageDir keeps
    // it as it is.
    engine::Vec3 v = object()->position() - hitPoint;
    // The push comes before the ownership test, so clients that send no damage still move the
    // body. A damage of 4 pushes with 10, one of 60 with 60.
    if (auto body = collider->attachedRigidbody()) {
        body->AddForceAtPosition(-engine::Normalized(v) * std::max(float(damage), kMinPush), hitPoint,
                                 engine::ForceMode::Impulse);
    }
    int layer = collider->object()->layer();
    if (OwnerControlsDamage() && layer != kCubes) {
        // A fresh copy per hit keeps the reduced damage out of dm, which later pellets of the same
        // bullet copy again.
        auto record = std::make_shared<DamageMessage>(*dm);
        record->damage = Falloff(damage, hitDistance, fatalDistance);
        record->damagePos = hitPoint;
        record->damageDir = engine::Normalized(v);
        record->dist = glm::length(v);
        record->tr = collider->object();
        collider->object()->root()->SendUp("ApplyDamage", record);
    }
    // The effects do not depend on who controls the shooter, but they need the world holder.
    if (!Velk::WHS) return;
    WorldHolderScript& world = *Velk::WHS.get();
    if (layer == kCubes) {
        world.PlayWorldHit(hitPoint, SoundHitType::bullet, collider->material().get());
        world.PlayWorldSparks(hitPoint, normal, SoundHitType::bullet, collider->object());
        LeaveHole(hitPoint, normal);
    } else if (layer == kShootable) {
        world.PlayWorldSparks(hitPoint, normal, SoundMaterialType::metal);
    }
}

void BulletScript::LeaveHole(engine::Vec3 point, engine::Vec3 normal) {
    if (!bulletHole) return;
    constexpr float kLift = 0.01f;  // units off the wall, so that the wall does not cut it
    engine::Quat facing = engine::LookRotation(-normal);
    if (auto hole = CachedObject::Instantiate(bulletHole, point + normal * kLift, facing)) hole->SetActive(true);
}

// The trace is placed, turned and, if wanted, parented before the message goes out, because
// BulletTraceScript reads its position and its parent as soon as the message arrives.
void BulletScript::BulletTrace(engine::Vec3 hitPoint) {
    if (!bulletTrace) return;
    bulletTrace->SetPosition(object()->position());
    bulletTrace->SetRotation(object()->rotation());
    bulletTrace->LookAt(hitPoint);
    if (traceFollowWeapon) bulletTrace->SetParent(object());
    bulletTrace->Send("SetBulletTrace", hitPoint);
}

void BulletScript::ForceBackRigidbodies(const std::vector<engine::Ref<engine::RigidBody>>& bodies, engine::Vec3 force,
                                        engine::Vec3 hitPos) {
    engine::Ref<engine::RigidBody> nearest;
    float best = kMaxPushDistance;
    for (const auto& body : bodies) {
        if (!body) continue;
        float d = glm::length(body->object()->position() - hitPos);
        // Starting at the limit makes this both the range check and the search: a body at exactly
        // 3 units still counts, and of two equally near the later one wins.
        if (d <= best) {
            best = d;
            nearest = body;
        }
    }
    if (nearest) nearest->AddForceAtPosition(force, hitPos, engine::ForceMode::Impulse);
}

// A hitPos equal to the zero vector counts as no hit point and pushes nothing.
void BulletScript::ForceBackRigidbodies(const engine::Object& root, engine::Vec3 force, engine::Vec3 hitPos) {
    if (hitPos == engine::Vec3{}) return;
    ForceBackRigidbodies(root.GetAllInChildren<engine::RigidBody>(), force, hitPos);
}

void ShotgunBulletScript::Describe(engine::Type<ShotgunBulletScript>& type) {
    type.Base<BulletScript>().Field("rounds", &ShotgunBulletScript::rounds);
}

void ShotgunBulletScript::Start() {
    BulletScript::Start();
    FirePellets();
}

void ShotgunBulletScript::FirePellets() {
    if (rounds <= 0) return;
    // Whole-number division drops the rest: 100 over 8 rounds gives 12 a pellet, 96 in all. The
    // check above also keeps zero from being the divisor.
    int pelletDamage = dm->damage / rounds;
    engine::Vec3 origin = object()->position();
    distance = engine::LengthSquared(shotPoint - origin);
    // One random tilt, scaled by accuarcy, turns the whole cone; each pellet then gets its own
    // tilt within it.
    engine::Quat shot = object()->rotation() * engine::Euler(engine::Rng().InsideUnitSphere() * accuarcy);
    engine::LayerMask mask = ShotMask(owner);
    constexpr float kPelletSpread = 5;  // degrees
    xdmg.clear();
    for (int i = 0; i < rounds; ++i) {
        engine::Vec3 direction =
            shot * engine::Euler(engine::Rng().InsideUnitSphere() * kPelletSpread) * engine::kForward;
        if (auto hit = NearestOther({origin, direction}, distance, mask)) {
            BulletTrace(hit->point);
            int damage = pelletDamage;
            // Divides by the whole distance, not by the excess as Falloff does: 12 at 20 units
            // with a fatalDistance of 10 gives 0.6, rounded to 1.
            if (hit->distance > fatalDistance) damage = Clamp16(std::nearbyint(damage / std::max(1.0f, hit->distance)));
            PushDamage(hit->collider, hit->point, hit->normal, hit->distance, damage);
            continue;
        }
        engine::Vec3 point = shotPoint + engine::Rng().InsideUnitSphere() * 0.05f;
        auto near = engine::Physics::OverlapSphere(point, kNearMiss, mask, engine::QueryTriggers::Ignore);
        if (!near.empty()) PushDamage(near.front(), point, -direction, 0, pelletDamage);
        BulletTrace(shotPoint);
    }
    PopDamage();
}

// On the controlling client a pawn's damage goes to its sum; everything else goes through DoDamage
// at once. Summed pellets skip DoDamage, so they give no push and no impact effect here.
void ShotgunBulletScript::PushDamage(const engine::Ref<engine::Collider>& collider, engine::Vec3 point,
                                     engine::Vec3 normal, float hitDistance, int damage) {
    engine::Ref<engine::Object> pawn = collider ? PawnObjectOf(*collider->object()) : nullptr;
    if (!pawn || !OwnerControlsDamage()) {
        // A plain hit: the pellet's own falloff is done, so none again here.
        float fatal = fatalDistance;
        // Lifts the limit for this one call so that Falloff returns the damage as given. It is put
        // back afterwards because the following pellets compare against it.
        fatalDistance = std::numeric_limits<float>::max();
        DoDamage(collider, point, normal, hitDistance, damage);
        fatalDistance = fatal;
        return;
    }
    auto sum = std::ranges::find(xdmg, pawn, &Sum::pawn);
    if (sum != xdmg.end()) {
        // Three pellets of 12 on one pawn give 36 in one record. Place and direction stay those of
        // the first pellet.
        sum->damage = Clamp16(static_cast<double>(sum->damage) + damage);
        return;
    }
    auto record = std::make_shared<DamageMessage>();
    engine::Vec3 v = object()->position() - point;
    record->damagePos = point;
    record->damageDir = engine::Normalized(v);
    record->dist = glm::length(v);
    record->tr = collider->object();
    xdmg.push_back({pawn, record, damage});
}

// Each message starts as a copy of dm for the killer, team and weapon, then takes the hit's place
// from the stored record and the total from the sum. The list is emptied so that no total is sent
// twice.
void ShotgunBulletScript::PopDamage() {
    for (const auto& sum : xdmg) {
        if (!sum.pawn) continue;
        auto record = std::make_shared<DamageMessage>(*dm);
        record->damagePos = sum.record->damagePos;
        record->damageDir = sum.record->damageDir;
        record->dist = sum.record->dist;
        record->tr = sum.record->tr;
        record->damage = static_cast<std::int16_t>(sum.damage);
        sum.pawn->SendUp("ApplyDamage", record);
    }
    xdmg.clear();
}

}  // namespace velk
