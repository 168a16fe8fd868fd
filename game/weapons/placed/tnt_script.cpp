/*
 * Runs two devices on the same pattern: the owner's copy decides when to act, and Call spreads the
 * step by RPC in a room or runs it locally. TNT waits for its time in Update, then goes through
 * _DoExplosion. A trap is sprung in PhysicsStep, sounds in _StartExplosion, and bites in
 * _DoExplosion after a delay. Both remote steps check that the sender owns the view, and just the
 * owner's copy holds a record with damage, so a blast hurts once while all copies show it.
 */
#include "game/weapons/placed/tnt_script.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/game_utils.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/placed/trap_rules.h"
#include "game/weapons/projectiles/explosion.h"

namespace velk {
namespace {

constexpr int kCubes = 8;
constexpr int kBones = 17;
constexpr float kTrapLinger = 5;  // seconds a shut trap stays before it goes
const engine::Vec3 kLyingDown{-90, 0, 0};

bool ViewMine(const engine::Ref<KelvorView>& view) { return !view || view->isMine(); }

// The local step is a plain function pointer, so the lambdas passed in capture nothing and cast
// self back to their own class.
void Call(Kelvor::Behaviour& self, std::string_view name, void (*local)(Kelvor::Behaviour&)) {
    engine::Ref<KelvorView> view = self.kelvorView();
    if (view && OrdaneNetwork::inRoom()) {
        view->RPC(name, KelvorTargets::All);
    } else {
        local(self);
    }
}

// A message counts if its sender is the actor who owns the view. An empty sender is the local call
// made outside a room.
bool FromOwner(Kelvor::Behaviour& self, const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = self.kelvorView();
    return !info.sender || !view || info.sender->ID() == view->OwnerActorNr();
}

std::shared_ptr<DamageMessage> OwnersRecord(float damage, bool mine, int killer) {
    auto record = std::make_shared<DamageMessage>();
    // Copies owned by other clients get a damage of 0, which ends their damage loops at the first
    // collider. The fraction is cut off: 60.9 becomes 60.
    record->damage = mine ? static_cast<std::int16_t>(std::trunc(damage)) : std::int16_t{0};
    record->id_killer = killer;
    return record;
}

std::shared_ptr<DamageMessage> Hit(const DamageMessage& source, const engine::Collider& collider, engine::Vec3 at,
                                   float damage) {
    auto record = std::make_shared<DamageMessage>();
    record->id_killer = source.id_killer;
    record->team = source.team;
    record->weaponType = source.weaponType;
    record->damage = static_cast<std::int16_t>(std::trunc(damage));
    engine::Bounds box = collider.bounds();
    // The hit point is the spot of the bounds nearest the blast, and the direction runs from the
    // blast to it.
    record->damagePos = glm::clamp(at, box.min, box.max);
    record->damageDir = engine::Normalized(record->damagePos - at);
    record->tr = collider.object();
    return record;
}

TrapToucher ToucherOf(const Pawn& pawn) {
    return {.player = dynamic_cast<const PlayerScript*>(&pawn) != nullptr,
            .onlineId = pawn.onlineId,
            .team = pawn.getTeam()};
}

}  // namespace

void TNTScript::Describe(engine::Type<TNTScript>& type) {
    type.Base<Kelvor::Behaviour>()
        .Field("explosionTime", &TNTScript::explosionTime)
        .Field("explosionRadius", &TNTScript::explosionRadius)
        .Field("damage", &TNTScript::damage)
        .Field("explosion", &TNTScript::explosion)
        .Message("SetOwner", &TNTScript::SetOwner)
        .Remote("_DoExplosion", &TNTScript::_DoExplosion);
}

bool TNTScript::Mine() const { return ViewMine(const_cast<TNTScript*>(this)->kelvorView()); }

void TNTScript::Start() {
    timeToExplosion = engine::Time::now() + explosionTime;
    engine::Ref<KelvorView> view = kelvorView();
    // An id already set by SetOwner is kept; the placement data fills it in only while it is
    // negative.
    if (playerId < 0 && view && !view->instantiationData().empty()) playerId = view->instantiationData()[0].AsInt(-1);
    dm = OwnersRecord(damage, Mine(), playerId);
    object()->SetRotation(engine::Euler(kLyingDown));
}

void TNTScript::SetOwner(engine::Ref<engine::Object> pawn) {
    _owner = pawn ? pawn->Get<PlayerScript>() : nullptr;
    if (!_owner) return;
    playerId = _owner->onlineId;
    // SetOwner works on either side of Start: before it, the stored playerId goes into the new
    // record; after it, the record is changed here. A null pawn clears the owner but leaves the id
    // as it was.
    if (dm) dm->id_killer = playerId;
}

void TNTScript::Update() {
    // With an explosionTime of 5, TNT started at 12 goes off in the first update at 17 or later.
    // The sent flag keeps later frames from asking again while the object still exists.
    if (sent || !Mine() || engine::Time::now() < timeToExplosion) return;
    sent = true;
    Call(*this, "_DoExplosion", [](Kelvor::Behaviour& self) { static_cast<TNTScript&>(self)._DoExplosion({}); });
}

void TNTScript::_DoExplosion(KelvorMessageInfo info) {
    // Other clients' copies are switched off at the end of this method, so an inactive object has
    // already blown up and a repeated message does nothing.
    if (!FromOwner(*this, info) || !object()->activeSelf()) return;
    engine::Vec3 at = object()->position();
    for (const auto& collider : engine::Physics::OverlapSphere(at, explosionRadius)) {
        if (!dm || dm->damage == 0) break;
        int layer = collider->object()->layer();
        if (layer == kBones || layer == kCubes || collider->object()->root() == object()->root()) continue;
        engine::Bounds box = collider->bounds();
        float share = MineBlastShare(glm::length(glm::clamp(at, box.min, box.max) - at), explosionRadius);
        // Distance is measured to the nearest point of the bounds, but the ray check goes to their
        // center. Its result scales the damage, and Hit then drops the fraction.
        float dealt = dm->damage * game::GameUtils::ExplosionRaycast(at, box.center(), share);
        collider->object()->root()->Send("ApplyDamage", Hit(*dm, *collider, at, dealt));
    }
    Explosion::PushBodies(at, explosionRadius, dm ? dm->damage : 0);
    if (explosion) {
        if (auto effect = CachedObject::Instantiate(explosion, at, {})) effect->SetActive(true);
    }
    // Removal comes last, since the blast, the push and the effect still need the object and its
    // position.
    if (Mine()) {
        DestroyNetworked(object());
    } else {
        object()->SetActive(false);
    }
}

void TrapScript::Describe(engine::Type<TrapScript>& type) {
    using T = TrapScript;
    type.Base<Kelvor::Behaviour>()
        .Field("activationTime", &T::activationTime)
        .Field("pickpickTime", &T::pickpickTime)
        .Field("damage", &T::damage)
        .Field("damageRadius", &T::damageRadius)
        .Field("animateOnStart", &T::animateOnStart)
        .Message("SetOwner", &T::SetOwner)
        .Remote("_StartExplosion", &T::_StartExplosion)
        .Remote("_DoExplosion", &T::_DoExplosion);
}

bool TrapScript::Mine() const { return ViewMine(const_cast<TrapScript*>(this)->kelvorView()); }

void TrapScript::Wake() {
    engine::Ref<engine::ClipPlayer> clips = object()->GetInChildren<engine::ClipPlayer>();
    if (!clips || clips->clips.empty() || !clips->clips.front()) return;
    if (animateOnStart) {
        clips->Play();
    } else {
        // Without animateOnStart the first clip is stopped and sampled at time 0, so the trap
        // rests in its opening pose until _DoExplosion plays it.
        clips->Stop();
        clips->Sample(clips->clips.front()->name, 0);
    }
}

void TrapScript::Start() {
    engine::Ref<KelvorView> view = kelvorView();
    if (playerId < 0 && view && !view->instantiationData().empty()) playerId = view->instantiationData()[0].AsInt(-1);
    dm = OwnersRecord(damage, Mine(), playerId);
    activeStartTime = engine::Time::now() + activationTime;
}

void TrapScript::SetOwner(engine::Ref<engine::Object> pawn) {
    _owner = pawn ? pawn->Get<PlayerScript>() : nullptr;
    if (!_owner) return;
    playerId = _owner->onlineId;
    if (dm) dm->id_killer = playerId;
}

void TrapScript::PhysicsStep() {
    engine::Ref<engine::BoxCollider> volume = object()->Get<engine::BoxCollider>();
    if (!volume || sprung || !Mine()) return;
    bool armed = engine::Time::now() >= activeStartTime;
    std::optional<TrapOwner> owner;
    // While no owner is known the optional stays empty, and TrapSprings has to judge the pawn
    // without one.
    if (_owner) owner = TrapOwner{_owner->onlineId, _owner->getTeam()};
    GameMode mode = Velk::BCS ? Velk::BCS->gameMode : GameMode::shooter;
    // The look is taken even before arming, so a pawn already in the box when the trap arms is not
    // a newcomer and must step out and in again to spring it.
    for (const engine::Ref<Pawn>& pawn : entering.Look(*volume)) {
        // Testing sprung inside the loop matters when two pawns enter in the same step: the first
        // springs the trap and the second is skipped.
        if (!armed || sprung || !TrapSprings(mode, owner, ToucherOf(*pawn))) continue;
        sprung = true;
        Call(*this, "_StartExplosion",
             [](Kelvor::Behaviour& self) { static_cast<TrapScript&>(self)._StartExplosion({}); });
    }
}

void TrapScript::_StartExplosion(KelvorMessageInfo info) {
    // The check is on startExp, not sprung: the owner's copy has set sprung before it sends, so
    // testing that would make it drop its own message and never start the bite timer.
    if (startExp || !FromOwner(*this, info)) return;
    sprung = true;
    if (auto sound = object()->GetInChildren<engine::AudioSource>()) sound->Play();
    // One copy runs the timer and then tells the rest. With the defaults, a trap sprung at 10
    // bites at 11.5 and is removed at 16.5.
    if (Mine()) CallLater(pickpickTime, [this] { DoExplosion(); }, "DoExplosion");
}

void TrapScript::DoExplosion() {
    Call(*this, "_DoExplosion", [](Kelvor::Behaviour& self) { static_cast<TrapScript&>(self)._DoExplosion({}); });
}

void TrapScript::_DoExplosion(KelvorMessageInfo info) {
    if (startExp || !FromOwner(*this, info)) return;
    // Set before any damage goes out, so a second message can neither bite again nor start another
    // removal timer.
    startExp = true;
    if (auto clips = object()->GetInChildren<engine::ClipPlayer>()) clips->Play();
    engine::Vec3 at = object()->position();
    for (const auto& collider : engine::Physics::OverlapSphere(at, damageRadius)) {
        if (!dm || dm->damage == 0) break;
        // The bones of a body are its parts, not more bodies: one bite each.
        int layer = collider->object()->layer();
        if (layer == kCubes || layer == kBones || collider->object()->root() == object()->root()) continue;
        engine::Bounds box = collider->bounds();
        // The share depends on distance alone; unlike the TNT blast, there is no ray check between
        // the trap and its target. Hit cuts the product to a whole number, so 60 times a share of
        // 0.33 deals 19.
        float share = TrapBlastShare(glm::length(glm::clamp(at, box.min, box.max) - at), damageRadius);
        collider->object()->root()->Send("ApplyDamage", Hit(*dm, *collider, at, dm->damage * share));
    }
    // The shut trap stays in view for a while on all clients, and the owner's copy then removes
    // it. Since sprung remains set, it cannot catch anyone in that time.
    if (Mine()) CallLater(kTrapLinger, [this] { DestroyNetworked(object()); }, "Remove");
}

}  // namespace velk
