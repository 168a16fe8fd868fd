/*
 * Carries a thrown grenade from its launch to its blast across the clients of a room. Throw
 * launches the body here and by RPC, then the owner's fuse or a contact calls Detonate, which
 * announces the blast through _Explode and sends ApplyDamage to what it reaches. Other clients
 * ease their copy toward the state that OnKelvorSerializeView receives. A shared list of live
 * grenades is filled by _Throw and reduced on explosion or disabling. SetDamageParam has to run
 * before the fuse ends, since a blast without damage data hurts nothing. The flash variant has its
 * own fuse and Detonate, which each client runs by itself.
 */
#include "game/weapons/projectiles/net_grenade.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/projectiles/fire.h"

namespace velk {
namespace {

constexpr engine::LayerMask kBlastMask = 8435201;  // Default, ThisPlayer, Player, Monster, Item, 15, shootable
// Compared with kBlastMask this adds bits 8 and 17, the cube and bone layers, and drops bit 9.
// Cubes can therefore block the line to a victim although the blast does not search for them.
constexpr engine::LayerMask kEveryHittable = 8566017;
constexpr engine::LayerMask kCubesMask = 1u << 8;
constexpr int kCubes = 8;
constexpr int kBones = 17;
constexpr float kBlastPush = 1000;
constexpr float kRecordLife = 2;     // seconds a blast stays on record
constexpr float kFollowRate = 3.5f;  // per second, toward the streamed place
constexpr float kTumble = 100;       // torque of the spin in the air
constexpr float kFlashFuse = 2;      // seconds
constexpr float kEyeHeight = 1;      // units above a player's feet that a flash must reach

// A body with several colliders in range is pushed once for each of them.
void PushAll(engine::Vec3 center, float radius) {
    for (const auto& collider : engine::Physics::OverlapSphere(center, radius)) {
        if (auto body = collider->attachedRigidbody()) body->AddExplosionForce(kBlastPush, center, radius);
    }
}

}  // namespace

// Does nothing without a battle controller. The entry keeps its end time, not its length: a blast
// at 100 s with a life of 2 is stored with 102.
void RecordExplosion(int killerId, engine::Vec3 pos, float dist, float life, WeaponType type) {
    if (!Velk::BCS) return;
    auto& list = Velk::BCS->activeExplosionsList;
    list.push_back({killerId, pos, dist, engine::Time::now() + life, static_cast<int>(type)});
}

// The strings "_Throw" and "_Explode" must stay equal to the names that Throw and Detonate pass to
// RPC.
void NetGrenadeScript::Describe(engine::Type<NetGrenadeScript>& type) {
    using G = NetGrenadeScript;
    type.Base<engine::Component>()
        .Field("detonateTime", &G::detonateTime)
        .Field("explosion", &G::explosion)
        .Field("isCollisionActivate", &G::isCollisionActivate)
        .Field("explosionRadius", &G::explosionRadius)
        .Field("_wallPassDamageMul", &G::_wallPassDamageMul)
        .Field("_inAirTorque", &G::_inAirTorque)
        .Field("_collisionActivateTimeout", &G::_collisionActivateTimeout)
        .Field("ItemId", &G::ItemId)
        .Message("Throw", &G::Throw)
        .Remote("_Throw", &G::_Throw)
        .Message("SetDamageParam", &G::SetDamageParam)
        .Message("Detonate", &G::Detonate)
        .Remote("_Explode", &G::_Explode)
        .Message("OnKelvorInstantiate", &G::OnKelvorInstantiate)
        .Message("OnCollisionEnter", &G::OnCollisionEnter)
        .Message("OnCollisionStay", &G::OnCollisionStay);
}

// One list shared by all grenades, made on first use. _Throw adds the entries, so a grenade that
// has not been thrown is not in it.
std::vector<engine::Ref<NetGrenadeScript>>& NetGrenadeScript::ActiveGrenades() {
    static std::vector<engine::Ref<NetGrenadeScript>> grenades;
    return grenades;
}

void NetGrenadeScript::RemovePlayerGrenades(const std::shared_ptr<KelvorPlayer>& player) {
    if (!player) return;
    // A removal leaves the list as it goes, so walk a copy.
    for (const auto& grenade : std::vector(ActiveGrenades())) {
        if (!grenade) continue;
        engine::Ref<KelvorView> view = KelvorView::Get(*grenade->object());
        if (!view || view->OwnerActorNr() != player->ID()) continue;
        // The player's own client destroys the object over the network; any other client just
        // deactivates its copy.
        if (player->IsLocal()) {
            OrdaneNetwork::Destroy(view);
        } else {
            grenade->object()->SetActive(false);
        }
    }
}

// A grenade without a network view counts as one's own, so the fuse and the damage also work
// offline.
bool NetGrenadeScript::Mine() const {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    return !view || view->isMine();
}

void NetGrenadeScript::Start() {
    // Until the first stream update arrives, a remote copy eases toward these values. Without them
    // it would head for the far-off default of correctPlayerPos.
    correctPlayerPos = object()->position();
    correctPlayerRot = object()->rotation();
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    // Entry 1 of the instantiation data is the item; entry 0 is the thrower's id, read by
    // FindOwner and _Explode.
    if (ItemId < 0 && view && view->instantiationData().size() >= 2) ItemId = view->instantiationData()[1].AsInt();
    detonated = false;
    // The fuse runs on the owner alone; the others learn of the blast from "_Explode".
    if (Mine()) CallLater(static_cast<float>(detonateTime), [this] { Detonate(); }, "Detonate");
}

void NetGrenadeScript::OnKelvorInstantiate(const KelvorMessageInfo&) {
    _instantiationTimestamp = OrdaneNetwork::time();
}

// The RPC goes to the others and the local call follows at once, so the thrower sees the launch
// without waiting for the network.
void NetGrenadeScript::Throw(engine::Vec3 force) {
    if (engine::Ref<KelvorView> view = KelvorView::Get(*object()); view && OrdaneNetwork::inRoom()) {
        view->RPC("_Throw", KelvorTargets::Others, {engine::Value(force)});
    }
    _Throw(force, KelvorMessageInfo::ForView(KelvorView::Get(*object())));
}

void NetGrenadeScript::_Throw(engine::Vec3 force, const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    // A throw is accepted from the grenade's owner only; a call without a sender passes.
    if (info.sender && view && info.sender->ID() != view->OwnerActorNr()) return;
    // The body is first fetched here, so _rigidbody is null before the throw and its other users
    // check for that.
    _rigidbody = object()->Get<engine::RigidBody>();
    if (_rigidbody) {
        // Leftover motion is cleared so that the impulse alone decides the launch speed.
        _rigidbody->SetVelocity({});
        _rigidbody->SetAngularVelocity({});
        _rigidbody->AddForce(force, engine::ForceMode::Impulse);
    }
    if (std::ranges::find(ActiveGrenades(), engine::Ref<NetGrenadeScript>(this)) == ActiveGrenades().end())
        ActiveGrenades().push_back(this);
}

// Copies four fields into a new message, so later changes to the caller's message do not reach the
// blast. A null message keeps the earlier data.
void NetGrenadeScript::SetDamageParam(std::shared_ptr<DamageMessage> message) {
    if (!message) return;
    dm = std::make_shared<DamageMessage>();
    dm->damage = message->damage;
    dm->id_killer = message->id_killer;
    dm->weaponType = message->weaponType;
    dm->team = message->team;
}

// Damage 100 gives 25 at 4 units and 100 at 0.5, where the floor of 1 also prevents a division by
// zero.
float NetGrenadeScript::OpenDamage(int damage, float d) { return damage / std::max(d, 1.f); }

// A clear line gives the open damage. Behind an obstacle the damage depends on how long the walk
// around it is, measured along the navigation mesh. Needs dm to be set.
float NetGrenadeScript::DamageAt(engine::Vec3 p, engine::Vec3 t, float d) const {
    float damage = OpenDamage(dm->damage, d);
    engine::Vec3 way = t - p;
    if (d <= 0 || !engine::Physics::Raycast({p, way / d}, d, kEveryHittable)) return damage;
    const auto& mesh = engine::ActiveNavMesh();
    auto from = mesh ? mesh->SamplePosition(p, explosionRadius) : std::nullopt;
    // With no mesh, or no mesh point near the blast, there is no path to measure, so a raycast
    // helper decides instead.
    if (!from) return game::GameUtils::ExplosionRaycast(p, t, damage);
    auto to = mesh->SamplePosition(t, explosionRadius);
    engine::NavPath path = mesh->FindPath(from->position, to ? to->position : t);
    float around = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) around += glm::distance(path.corners[i - 1], path.corners[i]);
    // A detour as long as the blast radius shields the target fully, even if it is near in a
    // straight line.
    if (around >= explosionRadius) return 0;
    if (around <= 0) return damage;
    // With damage 100, d 4, a detour of 8 and a multiplier of 10, the open damage of 25 is scaled
    // by 4 / 80 = 0.05 to 1.25, which Detonate cuts to 1.
    return damage * engine::Clamp01(d / (around * _wallPassDamageMul));
}

void NetGrenadeScript::Detonate() {
    // Stops the pending fuse when a contact sets the grenade off early.
    CancelCalls("Detonate");
    engine::Vec3 p = object()->position();
    if (!Mine()) {
        PushAll(p, explosionRadius);
        return;
    }
    // Collisions can keep calling this after the blast, and the flag keeps the announcement and
    // the damage to one time.
    if (detonated) return;
    detonated = true;
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    if (view && OrdaneNetwork::inRoom()) {
        // The target All includes this client, so _Explode is called directly only when there is
        // no room.
        view->RPC("_Explode", KelvorTargets::All, {engine::Value(p)});
    } else {
        _Explode(p, KelvorMessageInfo::ForView(view));
    }
    if (!dm) return;
    for (const auto& collider : engine::Physics::OverlapSphere(p, explosionRadius, kBlastMask)) {
        if (auto body = collider->attachedRigidbody()) body->AddExplosionForce(kBlastPush, p, explosionRadius);
        int layer = collider->object()->layer();
        if (layer == kCubes || layer == kBones) continue;
        engine::Bounds box = collider->bounds();
        // The nearest point of the box stands for the victim. A blast at x = 0 level with a box
        // from x = 3 to 4 gives d = 3, so damage 100 becomes 33.3 and is sent as 33. Inside the
        // box d is 0 and the raycast is skipped.
        engine::Vec3 t = glm::clamp(p, box.min, box.max);
        float d = glm::length(p - t);
        // Each collider gets its own copy, because the fields below differ from hit to hit.
        auto record = std::make_shared<DamageMessage>(*dm);
        record->attacker = nullptr;
        record->damage = static_cast<std::int16_t>(std::trunc(DamageAt(p, t, d)));
        record->damagePos = t;
        record->damageDir = engine::Normalized(p - t);
        record->tr = collider->object();
        record->dist = d;
        // The message goes to the root of the hit tree, while tr still names the part that was
        // hit.
        collider->object()->root()->Send("ApplyDamage", record);
    }
}

engine::Ref<engine::Object> NetGrenadeScript::FindOwner() const {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    int thrower = view && !view->instantiationData().empty() ? view->instantiationData()[0].AsInt(-1) : -1;
    return PawnByOnlineId(thrower);
}

// An unset or out-of-range item, or one that is not a MolotovItemDesc, counts as a plain grenade.
WeaponType NetGrenadeScript::BlastType() const {
    if (ItemId < 0 || !Velk::IS) return WeaponType::Grenade;
    const auto& items = Velk::IS->itemDesc;
    bool molotov = static_cast<std::size_t>(ItemId) < items.size() &&
                   std::dynamic_pointer_cast<MolotovItemDesc>(items[static_cast<std::size_t>(ItemId)]);
    return molotov ? WeaponType::Molotov : WeaponType::Grenade;
}

void NetGrenadeScript::_Explode(engine::Vec3 position, const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    if (info.sender && view && info.sender->ID() != view->OwnerActorNr()) return;
    if (explosion) {
        engine::Ref<engine::Object> effect = CachedObject::Instantiate(explosion, position, {});
        engine::Ref<engine::Object> thrower = FindOwner();
        WeaponType type = BlastType();
        int killer = view && !view->instantiationData().empty() ? view->instantiationData()[0].AsInt(-1) : -1;
        if (effect) {
            effect->SetActive(true);
            // BlastType has already checked the item list and the index, which ConfigureFire uses
            // unchecked.
            if (type == WeaponType::Molotov && thrower) ConfigureFire(*effect, killer);
            effect->Send("SetOwner", thrower);
        }
        RecordExplosion(killer, object()->position(), explosionRadius, kRecordLife, type);
        std::erase(ActiveGrenades(), engine::Ref<NetGrenadeScript>(this));
    }
    RaiseExplode();
    // The owner removes the object for everyone, after the effect, the record and the listeners
    // have used it.
    if (Mine()) DestroyNetworked(object());
}

void NetGrenadeScript::ConfigureFire(engine::Object& effect, int killer) const {
    const auto& items = Velk::IS->itemDesc;
    auto fire = std::dynamic_pointer_cast<MolotovItemDesc>(items[static_cast<std::size_t>(ItemId)]);
    engine::Ref<GasDamageScript> volume = effect.GetInChildren<GasDamageScript>(engine::Search::All);
    if (!fire || !volume) return;
    volume->delay = fire->fireDelay;
    volume->damage = fire->fireDamage;
    volume->timeAction = fire->fireDurationRoot;
    volume->team = dm ? dm->team : -1;
    volume->killer_ID = static_cast<std::int16_t>(killer);
    volume->weaponType = WeaponType::Molotov;
}

void NetGrenadeScript::RaiseExplode() {
    OnExplode(engine::Ref<NetGrenadeScript>(this));
    // Clearing the listeners means each one hears of a grenade once, although Disable raises the
    // signal again after an explosion.
    OnExplode.Clear();
}

void NetGrenadeScript::Contact() {
    if (!Mine() || !isCollisionActivate) return;
    // Contacts soon after the spawn are ignored: with a timeout of 0.5, one at 0.3 s does nothing
    // and one at 0.6 s detonates. Both times are server time.
    if (OrdaneNetwork::time() - _instantiationTimestamp > _collisionActivateTimeout) Detonate();
}

void NetGrenadeScript::OnCollisionEnter(const engine::Collision&) { Contact(); }

void NetGrenadeScript::OnCollisionStay(const engine::Collision&) {
    // A grenade that came to rest during the ignored time may get no new enter event, so a lasting
    // contact is tested too. Without a timeout the enter event is enough.
    if (_collisionActivateTimeout != 0) Contact();
}

void NetGrenadeScript::Update() {
    float delta = engine::Time::delta();
    if (!Mine()) {
        // At 0.02 s a frame this closes 7% of the gap; the cap at 1 stops a long frame from
        // overshooting.
        object()->SetPosition(engine::Lerp(object()->position(), correctPlayerPos, std::min(1.f, kFollowRate * delta)));
        object()->SetRotation(engine::Slerp(object()->rotation(), correctPlayerRot, kFollowRate * delta));
        if (_rigidbody) _rigidbody->SetVelocity(correctPlayerVel);
    }
    if (_inAirTorque && _rigidbody) {
        engine::Vec3 spin{float(engine::Rng().Range(-1, 1)), float(engine::Rng().Range(-1, 1)),
                          float(engine::Rng().Range(-1, 1))};
        _rigidbody->AddTorque(spin * (kTumble * delta));
    }
}

void NetGrenadeScript::Disable() {
    std::erase(ActiveGrenades(), engine::Ref<NetGrenadeScript>(this));
    RaiseExplode();
}

// After a Disable this finds no list entry and no listeners left.
void NetGrenadeScript::Destroy() { Disable(); }

void NetGrenadeScript::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (!OrdaneNetwork::connected()) return;
    if (stream.isWriting()) {
        // The reading side below takes the values in this same order: position, rotation,
        // velocity. Before the throw there is no body and a zero velocity is sent.
        stream.SendNext(engine::Value(object()->position()));
        stream.SendNext(engine::Value(object()->rotation()));
        stream.SendNext(engine::Value(_rigidbody ? _rigidbody->velocity() : engine::Vec3{}));
        return;
    }
    correctPlayerPos = stream.ReceiveNext().AsVec3();
    correctPlayerRot = stream.ReceiveNext().AsQuat();
    correctPlayerVel = stream.ReceiveNext().AsVec3();
}

void NetFlashScript::Describe(engine::Type<NetFlashScript>& type) { type.Base<NetGrenadeScript>(); }

// Replaces the base fuse: it runs on every client, not just the owner, because the flash sends no
// "_Explode". It lasts kFlashFuse and ignores detonateTime.
void NetFlashScript::Start() {
    correctPlayerPos = object()->position();
    correctPlayerRot = object()->rotation();
    CancelCalls("Detonate");
    CallLater(kFlashFuse, [this] { Detonate(); }, "Detonate");
}

void NetFlashScript::Detonate() {
    engine::Vec3 p = object()->position();
    if (explosion) {
        if (auto effect = CachedObject::Instantiate(explosion, p, object()->rotation())) effect->SetActive(true);
    }
    std::erase(ActiveGrenades(), engine::Ref<NetGrenadeScript>(this));
    // Each client shows its own effect; the owner alone picks who is blinded and removes the
    // grenade.
    if (!Mine()) return;
    for (const auto& collider : engine::Physics::OverlapSphere(p, explosionRadius)) {
        engine::Ref<engine::Object> player = collider->object();
        if (player->tag() != "Player") continue;
        engine::Vec3 eye = player->position() + engine::kUp * kEyeHeight;
        engine::Vec3 way = eye - p;
        float length = glm::length(way);
        // Only the cube layer blocks the flash, so other players do not shield those behind them.
        if (length > 0 && engine::Physics::Raycast({p, way / length}, length, kCubesMask)) continue;
        player->root()->Send("ApplyFlash", p);
    }
    DestroyNetworked(object());
}

}  // namespace velk
