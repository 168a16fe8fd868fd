/*
 * Drives a computer-controlled monster in two roles, chosen once in MonsterStart: type 0
 * simulates, type 1 follows what the view's owner streams. The simulating side picks a target,
 * walks or strikes according to monsterBhv, and turns the body. A blow starts in CreateHit, is
 * shown by _CreateHit on the clients in the room, and costs the victim health only when AE_Attack
 * arrives and RealHit finds it still in reach. Init must come before the rest, since it looks up
 * the animator, audio source and blender that the other steps use if present.
 */
#include "game/ai/monsters/monster_script.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/ai/i_monster_move_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/survival/survival.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"

namespace velk {
namespace {

constexpr float kRoarFirst = 0.5f;    // seconds after the start
constexpr float kThinkMin = 0.3f;     // seconds between two thoughts, least
constexpr float kThinkMax = 0.7f;     // and most
constexpr float kTurnRate = 5;        // share of the way to the wanted yaw per second
constexpr float kFaceTargetFrom = 2;  // units: nearer than this the monster faces its way
// Doubled in SearchTarget, it still exceeds the distance to an attacker, so with no other
// candidate the attacker is taken.
constexpr float kNoSearchYet = 1e9f;  // units, farther than any candidate
constexpr float kHitHeight = 1.3f;    // units above a victim's feet where a blow lands
// A place far below the level, where a copy whose updates have ceased is put out of sight.
constexpr engine::Vec3 kParked{0, -32768, 0};
// With the default reach of 1.5 the walk ends at 0.75, unless the agent's own stopping distance is
// larger.
constexpr float kStopWithin = 0.5f;  // share of the reach at which a walk to a victim stops
constexpr float kStuckAfter = 3;     // seconds of a chase without getting anywhere
constexpr float kProgress = 0.5f;    // units that count as getting somewhere

}  // namespace

// The strings are the names by which messages and remote calls find their methods: CreateHit asks
// for "_CreateHit" and RealHit sends "ApplyDamage". Renaming a method is harmless as long as its
// string and the callers' strings stay equal.
void MonsterScript::Describe(engine::Type<MonsterScript>& type) {
    using M = MonsterScript;
    type.Base<Pawn>()
        .Field("monsterBhv", &M::monsterBhv)
        .Field("head", &M::head)
        .Field("leftHand", &M::leftHand)
        .Field("rightHand", &M::rightHand)
        .Field("monsterNum", &M::monsterNum)
        .Field("runSpeed", &M::runSpeed)
        .Field("jumpSpeed", &M::jumpSpeed)
        .Field("height", &M::height)
        .Field("viewAngle", &M::viewAngle)
        .Field("angryDist", &M::angryDist)
        .Field("searchTargetDeltaTime", &M::searchTargetDeltaTime)
        .Field("distToHit", &M::distToHit)
        .Field("hitDeltaTime", &M::hitDeltaTime)
        .Field("hitDamage", &M::hitDamage)
        .Field("lastHitTime", &M::lastHitTime)
        .Field("nextSearchTargetTime", &M::nextSearchTargetTime)
        .Field("nextMoveTime", &M::nextMoveTime)
        .Field("nextThink", &M::nextThink)
        .Field("health", &M::health)
        .Field("maxHealth", &M::maxHealth)
        .Field("pointsForKillMe", &M::pointsForKillMe)
        .Field("ragdoll", &M::ragdoll)
        .Needed()
        .Field("roarDeltaTime", &M::roarDeltaTime)
        .Field("roarSound", &M::roarSound)
        .Field("deadSound", &M::deadSound)
        .Field("attackSound", &M::attackSound)
        .Field("createdFromRespawnNum", &M::createdFromRespawnNum)
        .Field("weaponGO", &M::weaponGO)
        .Field("isHitting", &M::isHitting)
        .Field("isAngry", &M::isAngry)
        .Field("canWalkAttack", &M::canWalkAttack)
        .Field("headshotMul", &M::headshotMul)
        .Field("bodyMul", &M::bodyMul)
        .Field("hitStopTimeDelta", &M::hitStopTimeDelta)
        .Field("slowSpeed", &M::slowSpeed)
        .Field("bones", &M::bones)
        .Field("freezed", &M::freezed)
        .Property("isDead", [](const M& self) { return self.dead; })
        .Property("targetPlayer",
                  [](const M& self) { return self.targetPlayer ? self.targetPlayer->object() : nullptr; })
        .Message("ApplyDamage", &M::ApplyDamage)
        .Message("SetAngry", &M::SetAngry)
        .Message("Freeze", &M::Freeze)
        .Message("AE_Attack", &M::AE_Attack)
        .Message("AE_StandUp", &M::AE_StandUp)
        .Message("DestroyKelvorView", &M::DestroyKelvorView)
        .Remote("_SendMyParams", &M::_SendMyParams)
        .Remote("_HereAreMyParams", &M::_HereAreMyParams)
        .Remote("_CreateHit", &M::_CreateHit)
        .Remote("_ApplyDamage", &M::_ApplyDamage)
        .Remote("_Die", &M::_Die)
        .Remote("_Freeze", &M::_Freeze)
        .Remote("_UnFreeze", &M::_UnFreeze);
}

void RagdollBlender::Describe(engine::Type<RagdollBlender>& type) {
    type.Base<engine::Component>().Field("blendTime", &RagdollBlender::blendTime);
}

// The flag changes even without an animator, and isOnGround answers from the flag, not from the
// animation.
void RagdollBlender::SetRagdolled(bool on) {
    _ragdolled = on;
    if (engine::Ref<engine::Animator> anim = object()->Get<engine::Animator>())
        anim->SetTrigger(on ? "Fall" : "StandUp");
}

// Start.

void MonsterScript::Init() {
    // Both Wake and Start come through here, so whichever runs first does the work and the other
    // returns.
    if (initialized) return;
    initialized = true;
    _audio = object()->Get<engine::AudioSource>();
    _anim = object()->Get<engine::Animator>();
    _rh = object()->Get<RagdollBlender>();
    // Kinematic bodies are not moved by forces or gravity, so the limbs follow the animation
    // instead of collapsing.
    for (const engine::Ref<engine::RigidBody>& body : object()->GetAllInChildren<engine::RigidBody>())
        body->SetKinematic(true);
}

void MonsterScript::Wake() { Init(); }

void MonsterScript::Start() {
    Init();
    MonsterStart();
}

// Chooses the role and prepares for it. The mover must be found before the role is set, because
// each role configures it differently, and health is filled first so that a copy has a usable
// value until the owner's reply replaces it.
void MonsterScript::MonsterStart() {
    engine::Ref<KelvorView> view = kelvorView();
    // id() negates this number, so a monster with view 7 signs its damage as killer -7.
    onlineId = view ? view->viewID() : 0;
    _PFMS = {};
    // The first component that also implements the mover interface wins. It is kept as a component
    // reference, and mover() casts it back on each use.
    for (engine::Component* component : object()->componentList()) {
        if (dynamic_cast<IMonsterMoveScript*>(component)) {
            _PFMS = engine::Ref<engine::Component>(component);
            break;
        }
    }
    health = maxHealth;
    IMonsterMoveScript* move = mover();
    // Outside a shared room there is nobody else to simulate the monster, so it is run here
    // whoever owns the view.
    if (!InRoom() || isMine()) {
        type = 0;
        if (move) move->SetPathFinderParams(runSpeed, jumpSpeed, height);
        // The walk ends well inside the reach, so that the monster strikes from there instead of walking into its
        // victim, where the victim's shots would start inside the monster's body.
        if (engine::Ref<NavAgentMoveScript> agent = _PFMS.As<NavAgentMoveScript>(); agent && agent->agent())
            agent->agent()->stoppingDistance = std::max(distToHit * kStopWithin, agent->agent()->stoppingDistance);
        // In these two mission types the monster must see a player before it chases. Elsewhere it
        // starts angry, and SearchTarget then ignores distance and view angle limits.
        bool onlySight = Velk::BCS && Velk::BCS->gameType == GameType::mission &&
                         (Velk::BCS->missionType == data::MissionType::reachTheExit ||
                          Velk::BCS->missionType == data::MissionType::findNitems);
        isAngry = !onlySight;
    } else {
        type = 1;
        if (move) move->Slave();
        // The stream carries no health, so a copy asks the owner for it once. The answer comes
        // back through _HereAreMyParams.
        if (!dead && view) view->RPC("_SendMyParams", view->owner());
    }
    nextRoarTime = engine::Time::now() + kRoarFirst;
}

// Offline mode counts as no room, which makes blows run as direct calls and leaves the stream
// unused.
bool MonsterScript::InRoom() const { return OrdaneNetwork::inRoom() && !OrdaneNetwork::offlineMode(); }

// A monster without a view belongs to this client.
bool MonsterScript::isMine() const {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    return !view || view->isMine();
}

IMonsterMoveScript* MonsterScript::mover() const {
    return _PFMS ? dynamic_cast<IMonsterMoveScript*>(_PFMS.get()) : nullptr;
}

bool MonsterScript::isOnGround() const { return _rh && _rh->ragdolled(); }

void MonsterScript::_SendMyParams(const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = kelvorView();
    // Only a living monster on the owning client answers. The reply goes to all the others, so
    // copies that did not ask are refreshed too.
    if (dead || !view || !view->isMine()) return;
    view->RPC("_HereAreMyParams", KelvorTargets::Others, {createdFromRespawnNum, health, maxHealth, 1, 1, id()});
    static_cast<void>(info);
}

void MonsterScript::_HereAreMyParams(int respawnNum, int hp, int maxHp, int, int, int, const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = kelvorView();
    // Where the message names a sender, it must be the view's owner, whose health count is the one
    // that matters.
    if (dead || (view && info.sender && info.sender->ID() != view->OwnerActorNr())) return;
    createdFromRespawnNum = respawnNum;
    health = hp;
    maxHealth = maxHp;
}

void MonsterScript::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (!InRoom()) return;
    // UpdateRemote measures the silence of the owner from this stamp.
    lastUpdateTime = engine::Time::now();
    if (stream.isWriting()) {
        // The reading side takes the values in this same order: behaviour, position, rotation,
        // hitting. A change here needs the same change there.
        stream.SendNext(engine::Value(static_cast<int>(monsterBhv)));
        stream.SendNext(engine::Value(object()->position()));
        stream.SendNext(engine::Value(object()->rotation()));
        stream.SendNext(engine::Value(isHitting));
        return;
    }
    engine::Value bhv = stream.ReceiveNext(), pos = stream.ReceiveNext(), rot = stream.ReceiveNext(),
                  hitting = stream.ReceiveNext();
    // The clamp keeps the number within the enum, so 7 becomes 4. A value of an unexpected kind is
    // passed over and the former one stays.
    if (bhv.isNumber()) monsterBhv = static_cast<MonsterBhv>(engine::Clamp(bhv.AsInt(), 0, 4));
    if (pos.kind() == engine::Value::Kind::Vec3) correctPlayerPos = pos.AsVec3();
    if (rot.kind() == engine::Value::Kind::Quat) correctPlayerRot = rot.AsQuat();
    if (hitting.isNumber()) isHitting = hitting.AsInt();
}

// Each frame.

void MonsterScript::Update() {
    if (dead) return;
    IMonsterMoveScript* move = mover();
    // A freeze holds both roles: the owner neither thinks nor strikes, and a copy stops following
    // the stream. The mover is stopped every frame, so no earlier path carries the body on.
    if (freezed) {
        if (move) move->Stop();
        if (_anim) _anim->SetFloat("Speed", 0);
        return;
    }
    float now = engine::Time::now();
    // The next roar is scheduled even when there is no sound to play. _CreateHit moves the same
    // stamp, so a blow delays the roar.
    if (now > nextRoarTime) {
        if (!roarSound.empty()) PlaySound(engine::Rng().Pick(roarSound), false);
        nextRoarTime = now + engine::Rng().Range(roarDeltaTime.x, roarDeltaTime.y);
    }
    if (type == 0) {
        UpdateOwner();
    } else if (type == 1) {
        UpdateRemote();
    }
}

// One simulated frame. The direction is cleared first, the attack step asks the mover for a new
// one, and only then is it read for the animation and the facing. Reading it earlier would show a
// standing monster.
void MonsterScript::UpdateOwner() {
    IMonsterMoveScript* move = mover();
    float now = engine::Time::now();
    if (move) move->SetMoveDirection(engine::Vec3{0});
    if (now > nextThink) {
        // The random pause keeps a group of monsters from all thinking in the same frame.
        nextThink = now + engine::Rng().Range(kThinkMin, kThinkMax);
        Think();
    }
    // Think is replaced by the kinds and may end in death, so the check is made again before
    // attacking.
    if (dead) return;
    UpdateMonsterAttack();
    engine::Vec3 moving = move ? move->moveDirection() : engine::Vec3{0};
    if (_anim) _anim->SetFloat("Speed", glm::length(moving));
    engine::Vec3 facing{moving.x, 0, moving.z};
    // Beyond two units the body faces the victim even while its path bends. Nearer, it faces its
    // walking direction, and if it stands still there the yaw is left alone.
    if (targetPlayer) {
        engine::Vec3 toTarget = targetPlayer->object()->position() - object()->position();
        toTarget.y = 0;
        if (glm::length(toTarget) > kFaceTargetFrom) facing = toTarget;
    }
    // Yaw 0 looks along +z, so a direction of (1, 0, 0) gives 90 degrees. The length check avoids
    // taking an angle from a vector close to zero.
    if (glm::length(facing) > 0.1f) Turn(glm::degrees(std::atan2(facing.x, facing.z)));
}

void MonsterScript::Turn(float yawTarget) {
    float yaw = engine::EulerAngles(object()->rotation()).y;
    // Covers a share of the remaining angle each frame. At 60 frames a second that share is 5/60,
    // so a turn from 0 to 90 degrees begins with a step of 7.5 and slows as it closes in.
    yaw = engine::LerpAngle(yaw, yawTarget, engine::Time::delta() * kTurnRate);
    object()->SetRotation(engine::Euler({0, yaw, 0}));
}

void MonsterScript::UpdateRemote() {
    float now = engine::Time::now();
    float timeout = Velk::BCS ? Velk::BCS->updatePlayerTimeout : 4;
    // Both the body and its goal are parked, otherwise the blend below would pull the copy back to
    // its last known place. The next streamed position brings it back.
    if (now > lastUpdateTime + timeout) {
        correctPlayerPos = kParked;
        object()->SetPosition(kParked);
    }
    float rate = static_cast<float>(OrdaneNetwork::sendRateOnSerialize());
    // Closes a share of the gap each frame: at 10 sends a second and a frame of 0.02 s, one fifth
    // of it.
    engine::Vec3 pos = engine::Lerp(object()->position(), correctPlayerPos, engine::Time::delta() * rate);
    object()->SetPosition(pos);
    object()->SetRotation(engine::Slerp(object()->rotation(), correctPlayerRot, engine::Time::delta() * rate));
    // The remaining gap times the rate approximates a speed: 0.5 units left at 10 sends a second
    // plays as 5.
    if (_anim) _anim->SetFloat("Speed", glm::distance(pos, correctPlayerPos) * rate);
}

// Targets and blows.

bool MonsterScript::Reachable(const Pawn& pawn) const {
    IMonsterMoveScript* move = mover();
    // Without a mover there is no path to ask about, so everyone counts as reachable.
    return !move || move->IsReachable(pawn.object()->position());
}

// Takes the nearest living, reachable pawn that is not a monster, then lets a recent attacker
// override it. When neither exists, the behaviour and the former target are left as they were.
void MonsterScript::SearchTarget() {
    targetsGO = Velk::BCS ? Velk::BCS->ListPawns() : std::vector<engine::Ref<Pawn>>{};
    float best = kNoSearchYet;
    engine::Ref<Pawn> chosen;
    engine::Vec3 here = object()->position();
    for (const engine::Ref<Pawn>& candidate : targetsGO) {
        if (!candidate || candidate->dead || dynamic_cast<MonsterScript*>(candidate.get())) continue;
        if (!Reachable(*candidate)) continue;
        engine::Vec3 d = candidate->object()->position() - here;
        float dist = glm::length(d);
        if (dist >= best) continue;
        // Sight needs both a distance under angryDist and a direction less than viewAngle degrees
        // off the facing.
        bool seen = dist < angryDist && engine::Angle(d, object()->forward()) < viewAngle;
        if (!isAngry && !seen) continue;
        best = dist;
        chosen = candidate;
    }
    if (_attacker && (_attacker->dead || !Reachable(*_attacker))) _attacker = {};
    // The attacker is preferred up to twice the distance of the nearest candidate: with that one
    // at 10 units, an attacker at 19 is chased and one at 20 is not.
    if (_attacker && glm::distance(_attacker->object()->position(), here) < 2 * best) {
        monsterBhv = MonsterBhv::attackWalk;
        targetPlayer = _attacker;
    } else if (chosen) {
        monsterBhv = MonsterBhv::attackWalk;
        targetPlayer = chosen;
    }
    nextSearchTargetTime = engine::Time::now() + searchTargetDeltaTime;
}

// A small state machine: idle searches, attackWalk chases and searches, attackHit stands and
// strikes. No search runs during attackHit, so the target cannot change between blows. A dead
// target leads back to idle, from where the next search finds another.
void MonsterScript::UpdateMonsterAttack() {
    if (dead) return;
    float now = engine::Time::now();
    bool searching = monsterBhv == MonsterBhv::idle || monsterBhv == MonsterBhv::attackWalk;
    if (searching && now > nextSearchTargetTime) SearchTarget();
    IMonsterMoveScript* move = mover();
    if (monsterBhv == MonsterBhv::attackWalk) {
        isHitting = 0;
        // Sent every frame because nextMoveTime, set by _CreateHit, slows the chase for a while
        // after a blow.
        if (move) move->SetPathFinderParams(now < nextMoveTime ? slowSpeed : runSpeed, jumpSpeed, height);
        if (!targetPlayer) return;
        if (targetPlayer->dead) {
            monsterBhv = MonsterBhv::idle;
            return;
        }
        // Distance is taken to the closest point of the victim, not its centre, so a large body is
        // in reach as soon as its surface is.
        engine::Vec3 p = targetPlayer->ClosestPoint(object()->position());
        if (glm::distance(p, object()->position()) > distToHit) {
            if (move) move->WalkingFollowTarget(p);
            KeepMoving(p);
        } else {
            // The first blow falls in the next frame at the earliest, when the other branch runs.
            monsterBhv = MonsterBhv::attackHit;
        }
    } else if (monsterBhv == MonsterBhv::attackHit) {
        if (!targetPlayer) {
            monsterBhv = MonsterBhv::attackWalk;
            return;
        }
        if (targetPlayer->dead) {
            monsterBhv = MonsterBhv::idle;
            return;
        }
        if (move) move->Stop();
        engine::Vec3 p = targetPlayer->ClosestPoint(object()->position());
        if (glm::distance(p, object()->position()) <= distToHit) {
            isHitting = 1;
            if (now - lastHitTime > hitDeltaTime) {
                CreateHit();
                lastHitTime = now;
            }
        } else if (now - lastHitTime > hitDeltaTime) {
            // A victim who steps away does not restart the chase at once. With a blow at 10.0 and
            // a period of 1, the monster stands until just after 11.0, even if the victim left at
            // 10.4.
            monsterBhv = MonsterBhv::attackWalk;
        }
    }
}

// Compares the place with a mark that moves along whenever the body gets more than half a unit
// away from it. If the mark stays put for three seconds of chase, the path is requested anew.
void MonsterScript::KeepMoving(engine::Vec3 target) {
    float now = engine::Time::now();
    engine::Vec3 here = object()->position();
    // The slow time after a blow is not counted as being stuck.
    if (glm::distance(here, _progressAt) > kProgress || now < nextMoveTime) {
        _progressAt = here;
        _progressSince = now;
        return;
    }
    if (now - _progressSince < kStuckAfter) return;
    // Restarting the count gives the new path its own three seconds instead of another request
    // every frame.
    _progressAt = here;
    _progressSince = now;
    if (engine::Ref<NavAgentMoveScript> agent = _PFMS.As<NavAgentMoveScript>()) {
        agent->SetPos(here);
        agent->ChangePath();
        agent->WalkingFollowTarget(target);
    } else if (IMonsterMoveScript* move = mover()) {
        // A stop lets a mover ask for its way at once, instead of waiting out its pause between requests.
        move->Stop();
        move->WalkingFollowTarget(target);
    }
}

// In a room the call goes to all clients, this one included, so the local reaction also comes from
// _CreateHit and must not be run a second time here.
void MonsterScript::CreateHit() {
    if (dead) return;
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_CreateHit", KelvorTargets::All);
    _CreateHit(KelvorMessageInfo::ForView(view));
}

// Shows the blow: sound, animation, weapon and timing. It takes no health; that waits for
// AE_Attack.
void MonsterScript::_CreateHit(const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = kelvorView();
    if (view && info.sender && info.sender->ID() != view->OwnerActorNr()) return;
    float now = engine::Time::now();
    // A blow proves the owner is still there, so the silence count starts over.
    lastUpdateTime = now;
    if (dead) return;
    if (attackSound) {
        PlaySound(attackSound, false);
        // The next roar waits for the attack sound and half a second more: a clip of 1.2 s holds
        // it back 1.7 s.
        nextRoarTime = now + attackSound->length() + 0.5f;
    } else {
        nextRoarTime = now + engine::Rng().Range(0.5f, 0.7f);
    }
    if (_anim) _anim->SetTrigger("IsAttack");
    if (weaponGO) weaponGO->Send("AttackWeapon");
    if (!canWalkAttack) nextMoveTime = now + hitDeltaTime;
    isHitting = 1;
}

void MonsterScript::AE_Attack() {
    // Only the simulating client deals damage, so a blow shown on several clients counts once.
    if (type == 0) RealHit();
}

void MonsterScript::RealHit() {
    if (dead || !targetPlayer) return;
    // Reach is measured again because the victim may have moved since the blow began.
    engine::Vec3 p = targetPlayer->ClosestPoint(object()->position());
    if (glm::distance(p, object()->position()) > distToHit) return;
    auto dm = std::make_shared<DamageMessage>();
    // The fraction is dropped, so 10.9 deals 10. The message stores damage as a 16-bit number.
    dm->damage = engine::Narrow<std::int16_t>(std::trunc(hitDamage));
    dm->team = 99;
    dm->id_killer = id();
    dm->SetWeaponType(WeaponType::Melee);
    dm->damagePos = targetPlayer->object()->position() + engine::kUp * kHitHeight;
    targetPlayer->object()->Send("ApplyDamage", dm);
}

void MonsterScript::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    if (!_audio || !clip) return;
    // A looping clip takes over the source and replaces what it held, while a one-shot plays on
    // top and leaves the source's clip alone.
    if (loop) {
        _audio->clip = clip;
        _audio->loop = true;
        _audio->Play();
    } else {
        _audio->PlayOneShot(clip);
    }
}

void MonsterScript::NotifyPerk(std::string_view name) { object()->SendDown(name); }

void MonsterScript::DropBonus() {
    Survival* survival = Survival::instance.get();
    if (!survival) return;
    // Dropped one unit above the monster's origin, and only in a survival battle.
    survival->DropBonus(object()->position() + engine::kUp);
}

}  // namespace velk
