/*
 * Shows the blood of a hit, keeps its push in a ring of eight entries and, once a ragdoll takes
 * the pawn's place, turns the recent entries into a single impulse. Damage itself leaves as a
 * message on the object; only the force is stored here, so PopRigidDamageForce has nothing to
 * apply until ApplyForce has run. Fire takes a remote call: the owner's client asks for it, and
 * _SetFire checks the sender before it spawns the effect. The reference to that effect doubles as
 * the burning flag, which keeps the owner from asking again while it lives.
 */
#include "game/player/pawn.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/quality.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/projectiles/fire.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr float kSplashLift = 0.2f;                   // units off the surface along the normal
constexpr float kChestLow = 1.1f, kChestHigh = 1.8f;  // above the origin: a hit here splashes twice

}  // namespace

// The name registered as a remote is the string SetFire hands to RPC, so the two have to change
// together.
void Pawn::Describe(engine::Type<Pawn>& type) {
    type.Base<Kelvor::Behaviour>()
        .Field("type", &Pawn::type)
        .Field("onlineId", &Pawn::onlineId)
        .Field("dead", &Pawn::dead)
        .Field("bloodType", &Pawn::bloodType)
        .Field("bloodSplashes", &Pawn::bloodSplashes)
        .Field("bloodSplash", &Pawn::bloodSplash)
        .Field("fireTemplate", &Pawn::fireTemplate)
        .Field("rigidForce", &Pawn::rigidForce)
        .Remote("_SetFire", &Pawn::_SetFire);
}

void Pawn::RigidForce::Describe(engine::Type<RigidForce>& type) {
    type.Field("enableRForce", &RigidForce::enableRForce)
        .Field("maximumRigidForceTime", &RigidForce::maximumRigidForceTime)
        .Field("applyRigidForceTime", &RigidForce::applyRigidForceTime)
        .Field("RigidForceMul", &RigidForce::RigidForceMul)
        .Field("RigidForceMax", &RigidForce::RigidForceMax)
        .Field("maximumRigidForceDist", &RigidForce::maximumRigidForceDist);
}

// A search that finds no collider is not remembered: _col stays empty and the next call searches
// again.
engine::Ref<engine::Collider> Pawn::getCollider() {
    if (!_col) _col = object()->Get<engine::Collider>();
    return _col;
}

engine::Vec3 Pawn::ClosestPoint(engine::Vec3 position) {
    engine::Ref<engine::Collider> collider = getCollider();
    return collider ? collider->ClosestPoint(position) : object()->position();
}

// World poses are copied from the root down, because moving a parent later would drag along the
// children already placed. A child of dst without a namesake keeps its local pose; among several
// namesakes in src the first one counts.
void Pawn::CopyTransformsRecurse(engine::Object& src, engine::Object& dst) {
    dst.SetPosition(src.position());
    dst.SetRotation(src.rotation());
    dst.SetActive(src.activeSelf());
    if (engine::Ref<engine::RigidBody> body = dst.Get<engine::RigidBody>()) {
        body->SetVelocity(engine::Vec3{0});
        body->SetAngularVelocity(engine::Vec3{0});
    }
    for (engine::Object* child : dst.childList()) {
        for (engine::Object* namesake : src.childList()) {
            if (namesake->name() != child->name()) continue;
            CopyTransformsRecurse(*namesake, *child);
            break;
        }
    }
}

// Looks at direct children only and stops at the first match.
void Pawn::CopyGOState(engine::Object& other, engine::Object& go) {
    for (engine::Object* child : other.childList()) {
        if (child->name() == go.name()) return child->SetActive(go.activeSelf());
    }
}

void Pawn::PlayerBlood(engine::Vec3 pos, engine::Vec3 normal, int weaponType) {
    if (weaponType == static_cast<int>(WeaponType::Ignition)) return;
    engine::Quat rotation = engine::FromToRotation(engine::kUp, normal);
    if (!bloodSplashes.empty()) {
        int index = engine::Rng().Range(0, static_cast<int>(bloodSplashes.size()));
        CachedObject::Instantiate(bloodSplashes[index], pos + engine::Normalized(normal) * kSplashLift, rotation);
    }
    if (weaponType != static_cast<int>(WeaponType::Melee) && Velk::WHS) {
        Velk::WHS->PlayWorldHit(pos, SoundHitType::bullet, nullptr);
    }
    // Measured from the pawn's origin, not the world's: with the pawn at y 10, a hit at 11.5 gives
    // 1.5 and splashes twice, one at 12 gives 2 and splashes once.
    float height = pos.y - object()->position().y;
    if (height > kChestLow && height < kChestHigh && bloodSplash) engine::Instantiate(bloodSplash, pos, rotation);
}

void Pawn::ApplyDamageAndForce(const std::shared_ptr<DamageMessage>& dm, float force, engine::Vec3 direction) {
    object()->Send("ApplyDamage", dm);
    ApplyForce(direction * force, dm->damagePos);
}

// _damageForceNum is the next slot to write, and the mask wraps it from 7 to 0, so a ninth hit
// replaces the oldest. This needs DF_CNT to be a power of two and DF_MASK to be one less.
void Pawn::ApplyForce(engine::Vec3 force, engine::Vec3 hitPos) {
    _damageForce[_damageForceNum] = {force, hitPos, engine::Time::now()};
    _damageForceNum = (_damageForceNum + 1) & DF_MASK;
}

// Walks the ring backwards from the newest hit, sums the forces, averages the hit points and gives
// the result to one body of the ragdoll.
void Pawn::PopRigidDamageForce(engine::Object& ragdoll) {
    const RigidForce& params = rigidForce;
    if (!params.enableRForce || engine::Quality::level() == 0) return;
    const DamageForce& latest = _damageForce[(_damageForceNum - 1) & DF_MASK];
    if (latest.time == 0 || engine::Time::now() - latest.time > params.maximumRigidForceTime) return;
    engine::Vec3 force{0}, point{0};
    int count = 0;
    for (int i = 0; i < DF_CNT; ++i) {
        const DamageForce& entry = _damageForce[(_damageForceNum - 1 - i) & DF_MASK];
        // With 0.3 seconds and hits at 10.0, 10.2 and 10.35, the last two count and the first ends
        // the walk. The newest entry passes this test as long as applyRigidForceTime is above 0,
        // which keeps count from being 0 in the division below.
        if (entry.time == 0 || latest.time - entry.time >= params.applyRigidForceTime) break;
        force += entry.force * params.RigidForceMul;
        point += entry.pos;
        ++count;
    }
    force = engine::ClampLength(force, params.RigidForceMax);
    point /= static_cast<float>(count);
    engine::Ref<engine::RigidBody> nearest;
    // Starting at the limit rather than at infinity leaves nearest empty when every body is too
    // far away; then nothing is pushed.
    float best = params.maximumRigidForceDist;
    for (const engine::Ref<engine::RigidBody>& body : ragdoll.GetAllInChildren<engine::RigidBody>()) {
        float distance = glm::length(body->object()->position() - point);
        if (distance > best) continue;
        best = distance;
        nearest = body;
    }
    if (nearest) nearest->AddForceAtPosition(force, point, engine::ForceMode::Impulse);
}

void Pawn::SetFire(int igniterId) {
    if (!kelvorView() || !kelvorView()->isMine() || burning()) return;
    // With no room to send through, the handler runs directly, with a message info made for this
    // view.
    if (!OrdaneNetwork::inRoom() || OrdaneNetwork::offlineMode()) {
        return _SetFire(igniterId, KelvorMessageInfo::ForView(kelvorView()));
    }
    kelvorView()->RPC("_SetFire", KelvorTargets::All, {igniterId});
}

bool Pawn::IsOwnerSender(const KelvorMessageInfo& info) {
    if (!info.sender || !kelvorView()) return true;
    return info.sender->ID() == kelvorView()->OwnerActorNr();
}

void Pawn::_SetFire(int id, KelvorMessageInfo info) {
    if (!Velk::BCS || !fireTemplate || !IsOwnerSender(info)) return;
    engine::Ref<PlayerScript> igniter = Velk::BCS->FindPlayerById(id);
    // The heat needs a team to burn for, so an unknown igniter lights nothing.
    if (!igniter) return;
    // Not a child: colliders of one body never meet, and the heat must reach the burning pawn. It follows instead.
    fireObj = engine::Instantiate(fireTemplate, object()->position(), object()->rotation());
    // The heat burns in the name of whoever set the pawn burning.
    if (engine::Ref<GasDamageScript> heat = fireObj->GetInChildren<GasDamageScript>()) {
        heat->killer_ID = static_cast<std::int16_t>(id);
        heat->team = igniter->getTeam();
        heat->weaponType = WeaponType::Ignition;
    }
}

void Pawn::DestroyKelvorView() { OrdaneNetwork::Destroy(object()->Get<KelvorView>()); }

}  // namespace velk
