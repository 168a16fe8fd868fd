/*
 * Builds the special behaviours on top of MonsterScript, mostly by overriding Think, which picks a
 * behaviour or sets off an action. Actions that other peers must see go through remote methods
 * with a leading underscore, and these drop messages that do not come from the view's owner. A
 * shot takes the longest path: UpdateMonsterAttack calls CreateShot, _CreateShot stores the aim
 * point and starts the throw animation, and the AE_Throw message then makes the bullet through
 * CreateBullet. The companions are separate components that play sounds, act on a death message or
 * summon once at start.
 */
#include "game/ai/monsters/monster_kinds.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ai/i_monster_move_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/network_object.h"
#include "game/core/velk.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/bullets/bullet_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

constexpr float kShotHeight = 1;   // units above the target's feet that a shot aims at
constexpr float kHoldChoice = 2;   // seconds a shooter keeps to walking or shooting
constexpr float kShotPause = 1;    // seconds a thrower stands after a shot
constexpr int kKamikazeLeft = 10;  // health left before its own blast
constexpr int kNoKiller = 0;

// A call without a view or a sender counts as the owner's, which lets the same remote methods run
// directly outside a room.
bool FromOwner(const engine::Object& object, const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = KelvorView::Get(object);
    return !view || !info.sender || info.sender->ID() == view->OwnerActorNr();
}

}  // namespace

void DogScript::Describe(engine::Type<DogScript>& type) { type.Base<MonsterScript>(); }

void ZombieScript::Describe(engine::Type<ZombieScript>& type) { type.Base<MonsterScript>(); }

// The ghost.

void GhostScript::Describe(engine::Type<GhostScript>& type) {
    // The name given to Remote is the string that Think passes to RPC, so the two must change
    // together.
    type.Base<MonsterScript>()
        .Field("damageToTeleport", &GhostScript::damageToTeleport)
        .Field("teleportDistance", &GhostScript::teleportDistance)
        .Field("waveTranform", &GhostScript::waveTranform)
        .Field("bobFreq", &GhostScript::bobFreq)
        .Field("bobAmp", &GhostScript::bobAmp)
        .Remote("_Teleport", &GhostScript::_Teleport);
}

// The base start runs first, so the threshold is taken from the health it leaves: 100 health and
// the default 40 put the first teleport at 60 or less.
void GhostScript::MonsterStart() {
    MonsterScript::MonsterStart();
    nextDamageTeleport = static_cast<float>(health) - damageToTeleport;
    if (waveTranform) _origPos = waveTranform->localPosition();
}

void GhostScript::LateUpdate() {
    if (!waveTranform) return;
    engine::Vec3 p = waveTranform->localPosition();
    // Offsets the stored start height and not the current one, so the bobbing cannot drift. The
    // defaults give 0.02 units up and down, about 0.63 seconds a cycle.
    p.y = _origPos.y + std::sin(engine::Time::now() * bobFreq) * bobAmp;
    waveTranform->SetLocalPosition(p);
}

void GhostScript::Think() {
    if (static_cast<float>(health) >= nextDamageTeleport) return;
    // The next threshold counts from the present health, not from the old threshold: a drop from
    // 100 to 55 passes 60 and sets the next at 15. It moves before a player is looked for, so when
    // nobody is alive this teleport is skipped, not put off.
    nextDamageTeleport = static_cast<float>(health) - damageToTeleport;
    if (!Velk::BCS) return;
    // Shuffles a copy, so the battle's own list keeps its order.
    std::vector<std::shared_ptr<PlayerInfo>> players = Velk::BCS->playersInfo;
    engine::Rng().Shuffle(players);
    for (const std::shared_ptr<PlayerInfo>& row : players) {
        if (!row->ps || row->ps->dead) continue;
        // Both offsets are zero or more, so the ghost lands toward positive x and z, at most about
        // 7.1 units away with the default distance of 5.
        engine::Vec3 beside{engine::Rng().Range(0.f, 1.f) * teleportDistance, 0,
                            engine::Rng().Range(0.f, 1.f) * teleportDistance};
        // A mover that cannot place the body throws, and the teleport ends here.
        if (IMonsterMoveScript* move = mover()) move->SetPosition(row->ps->object()->position() + beside);
        monsterBhv = MonsterBhv::idle;
        engine::Ref<KelvorView> view = kelvorView();
        // Sends the position read back after the move, so the others get the place where the mover
        // really put the body.
        if (InRoom() && view) view->RPC("_Teleport", KelvorTargets::Others, {object()->position()});
        return;
    }
}

void GhostScript::_Teleport(engine::Vec3 position, const KelvorMessageInfo& info) {
    if (!FromOwner(*object(), info)) return;
    object()->SetPosition(position);
    // The stored network position moves too; otherwise it would still name the place before the
    // jump.
    correctPlayerPos = position;
}

// The kamikaze.

void KamikazeScript::Describe(engine::Type<KamikazeScript>& type) {
    type.Base<MonsterScript>()
        .Field("distToExplode", &KamikazeScript::distToExplode)
        .Field("damageExplode", &KamikazeScript::damageExplode)
        .Field("explosionRadius", &KamikazeScript::explosionRadius)
        .Field("explosion", &KamikazeScript::explosion)
        .Needed()
        .Remote("_Explode", &KamikazeScript::_Explode);
}

// The blast needs a living target and the attackWalk state; a dead target sends the kamikaze back
// to idle.
void KamikazeScript::Think() {
    if (monsterBhv != MonsterBhv::attackWalk || !targetPlayer) return;
    if (targetPlayer->dead) {
        monsterBhv = MonsterBhv::idle;
        return;
    }
    if (glm::distance(targetPlayer->object()->position(), object()->position()) < distToExplode) Explode();
}

void KamikazeScript::Explode() {
    if (dead) return;
    engine::Ref<KelvorView> view = kelvorView();
    // Runs here first and then goes to Others; sending to All would call it a second time on this
    // peer.
    _Explode(KelvorMessageInfo::ForView(view));
    if (InRoom() && view) view->RPC("_Explode", KelvorTargets::Others);
}

// Does not mark the monster dead: it leaves that to the damage that the blast does to it.
void KamikazeScript::_Explode(const KelvorMessageInfo& info) {
    if (dead || !FromOwner(*object(), info)) return;
    auto dm = std::make_shared<DamageMessage>();
    dm->attacker = engine::Ref<engine::Object>(object());
    dm->SetWeaponType(WeaponType::Grenade);
    // The message holds damage in 16 bits, so damageExplode has to stay within 32767.
    dm->damage = engine::Narrow<std::int16_t>(damageExplode);
    dm->team = -1;
    dm->id_killer = kNoKiller;
    // Set before the blast is made, so that little damage is enough to kill. If the full default
    // 300 lands at factor 1, health ends at -290, far enough below kGibsBelow for LeaveCorpse to
    // burst the body.
    health = kKamikazeLeft;
    Explosion::Create(object()->position(), explosionRadius, dm, explosion);
}

// The shooter.

void ShootMonsterScript::Describe(engine::Type<ShootMonsterScript>& type) {
    type.Base<MonsterScript>()
        .Field("shootDeltaTime", &ShootMonsterScript::shootDeltaTime)
        .Field("shootDist", &ShootMonsterScript::shootDist)
        .Field("bulletPrefab", &ShootMonsterScript::bulletPrefab)
        .Needed()
        .Field("shootDamage", &ShootMonsterScript::shootDamage)
        .Field("shootPointTransform", &ShootMonsterScript::shootPointTransform)
        .Message("AE_Throw", &ShootMonsterScript::AE_Throw)
        .Remote("_CreateShot", &ShootMonsterScript::_CreateShot);
}

void ShootMonsterScript::MonsterStart() {
    MonsterScript::MonsterStart();
    if (!weaponGO) return;
    // A ShootPoint found on the held weapon replaces the whole configured list.
    if (engine::Ref<engine::Object> point = weaponGO->FindDescendant("ShootPoint")) shootPointTransform = {point};
}

// Beyond shootDist the monster walks closer. Within it, a ray from the muzzle to a point above the
// target's feet decides between walking and shooting.
void ShootMonsterScript::Think() {
    if (monsterBhv == MonsterBhv::idle || !targetPlayer) return;
    engine::Vec3 target = targetPlayer->object()->position();
    float dist = glm::distance(target, object()->position());
    if (dist > shootDist) {
        monsterBhv = MonsterBhv::attackWalk;
        return;
    }
    // Without a usable muzzle the shot starts one unit above the monster's feet, here and in
    // AE_Throw alike, so the line tested is the line fired along.
    engine::Vec3 from = !shootPointTransform.empty() && shootPointTransform[0] ? shootPointTransform[0]->position()
                                                                               : object()->position() + engine::kUp;
    engine::Vec3 aim = target + engine::kUp * kShotHeight - from;
    // The length test comes first because a zero vector cannot be normalized; muzzle and aim point
    // in one place count as a clear line.
    bool blocked = glm::length(aim) > 0 && engine::Physics::Raycast({from, glm::normalize(aim)}, dist, kLineOfFire,
                                                                    engine::QueryTriggers::Ignore);
    monsterBhv = blocked ? MonsterBhv::attackWalk : MonsterBhv::attackShoot;
    if (IMonsterMoveScript* move = mover()) move->Stop();
    nextThink = engine::Time::now() + kHoldChoice;
}

// The base update runs first, so the target is checked as it stands afterwards. Shots are spaced
// by lastHitTime: with the default 0.5, a shot at 10.0 allows the next one after 10.5.
void ShootMonsterScript::UpdateMonsterAttack() {
    MonsterScript::UpdateMonsterAttack();
    if (!targetPlayer || targetPlayer->dead) {
        monsterBhv = MonsterBhv::idle;
        return;
    }
    if (monsterBhv != MonsterBhv::attackShoot) return;
    if (IMonsterMoveScript* move = mover()) move->Stop();
    float now = engine::Time::now();
    if (now - lastHitTime <= shootDeltaTime) return;
    CreateShot(targetPlayer->object()->position() + engine::kUp * kShotHeight);
    lastHitTime = now;
    isHitting = 99;
}

void ShootMonsterScript::CreateShot(engine::Vec3 point) {
    if (dead) return;
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_CreateShot", KelvorTargets::All, {point});
    _CreateShot(point, KelvorMessageInfo::ForView(view));
}

// Makes no bullet yet. The aim point is fixed now, so a target that moves during the throw is shot
// at where it stood.
void ShootMonsterScript::_CreateShot(engine::Vec3 point, const KelvorMessageInfo& info) {
    if (dead || !FromOwner(*object(), info)) return;
    _realShotPoint = point;
    nextMoveTime = engine::Time::now() + kShotPause;
    if (_anim) _anim->SetTrigger("IsThrow");
}

void ShootMonsterScript::AE_Throw() {
    // Checked again because the monster may have died between the trigger and this moment of the
    // animation.
    if (dead) return;
    auto dm = std::make_shared<DamageMessage>();
    // The fraction is cut off, so 12.9 does 12 damage.
    dm->damage = engine::Narrow<std::int16_t>(std::trunc(shootDamage));
    dm->id_killer = id();
    dm->attacker = engine::Ref<engine::Object>(object());
    dm->team = 99;
    dm->SetWeaponType(WeaponType::Grenade);
    engine::Vec3 from = !shootPointTransform.empty() && shootPointTransform[0] ? shootPointTransform[0]->position()
                                                                               : object()->position() + engine::kUp;
    CreateBullet(bulletPrefab, from, _realShotPoint, dm);
}

void ShootMonsterScript::CreateBullet(const engine::Ref<engine::Object>& prefab, engine::Vec3 shotPoint,
                                      engine::Vec3 targetPoint, const std::shared_ptr<DamageMessage>& dm) {
    if (!prefab) return;
    engine::Ref<engine::Object> bullet = CachedObject::Instantiate(prefab, shotPoint, {});
    if (!bullet) return;
    bullet->LookAt(targetPoint);
    // A bullet from the cache may have flown before, so these fields are written for each shot.
    // They and the damage must be in place before DoTraceDamage, which starts the trace.
    if (engine::Ref<BulletScript> script = bullet->Get<BulletScript>()) {
        script->owner = engine::Ref<engine::Object>(object());
        script->accuarcy = 1;
        script->fatalDistance = 1;
        script->shotPoint = targetPoint;
    }
    bullet->Send("SetDamageParam", dm);
    bullet->Send("DoTraceDamage");
}

// Companions.

void MonsterWeaponScript::Describe(engine::Type<MonsterWeaponScript>& type) {
    type.Base<engine::Component>()
        .Field("idle", &MonsterWeaponScript::idle)
        .Field("attack", &MonsterWeaponScript::attack)
        .Message("AttackWeapon", &MonsterWeaponScript::AttackWeapon);
}

void MonsterWeaponScript::Start() { IdleWeapon(); }

void MonsterWeaponScript::IdleWeapon() {
    engine::Ref<engine::AudioSource> source = object()->Get<engine::AudioSource>();
    if (!source || !idle) return;
    source->clip = idle;
    source->loop = true;
    source->Play();
}

// Swaps the clip on the same source that plays the idle loop, then returns to idle after the
// clip's length. Without an attack clip the idle loop plays on undisturbed.
void MonsterWeaponScript::AttackWeapon() {
    engine::Ref<engine::AudioSource> source = object()->Get<engine::AudioSource>();
    if (!source || !attack) return;
    source->clip = attack;
    source->loop = false;
    source->Play();
    CallLater(attack->length(), [this] { IdleWeapon(); }, "IdleWeapon");
}

void MonsterPerk::Describe(engine::Type<MonsterPerk>& type) { type.Base<engine::Component>(); }

void MonsterPerk::Wake() {
    // Climbs from this object through its parents and stops at the nearest monster. With none on
    // the way _owner stays empty, which DiePerk has to allow for.
    for (engine::Object* at = object(); at && !_owner; at = at->parent().get()) _owner = at->Get<MonsterScript>();
}

void DeadTriggerPerk::Describe(engine::Type<DeadTriggerPerk>& type) {
    type.Base<MonsterPerk>()
        .Field("prefab", &DeadTriggerPerk::prefab)
        .Field("effect", &DeadTriggerPerk::effect)
        .Field("damage", &DeadTriggerPerk::damage)
        .Message("DiePerk", &DeadTriggerPerk::DiePerk);
}

void DeadTriggerPerk::DiePerk() {
    engine::Vec3 at = object()->position();
    if (effect == DeadEffect::gas) {
        if (!prefab) return;
        // A prefab with a network behaviour is spawned through the network by the monster's owner
        // alone, or there would be one cloud per peer. The return also covers the other peers,
        // which must not make a local copy.
        if (prefab->GetInChildren<Kelvor::Behaviour>(engine::Search::All)) {
            if (_owner && _owner->isMine())
                OrdaneNetwork::Instantiate(engine::TemplateName(*prefab), at, engine::Quat{1, 0, 0, 0}, 0);
            return;
        }
        engine::Instantiate(prefab, at, engine::Quat{1, 0, 0, 0});
        return;
    }
    // The blast is the perk's own effect template.
    if (!prefab) return;
    engine::Ref<engine::Object> made = engine::Instantiate(prefab, at, engine::Quat{1, 0, 0, 0});
    if (!made) return;
    auto dm = std::make_shared<DamageMessage>();
    dm->damage = engine::Narrow<std::int16_t>(damage);
    dm->SetWeaponType(WeaponType::Grenade);
    // Without an owner the message keeps its default killer and attacker.
    if (_owner) {
        dm->id_killer = _owner->id();
        dm->attacker = engine::Ref<engine::Object>(_owner->object());
    }
    made->Send("SetDamageParam", dm);
}

void SummonMonsterScript::Describe(engine::Type<SummonMonsterScript>& type) {
    type.Base<engine::Component>()
        .Field("monstersName", &SummonMonsterScript::monstersName)
        .Field("radiusToSummon", &SummonMonsterScript::radiusToSummon);
}

void SummonMonsterScript::Start() {
    if (monstersName.empty() || !Velk::BCS || !Velk::BCS->NO) return;
    // In a room the master client alone summons, so the peers do not each add a monster; outside a
    // room this check does not apply.
    if (OrdaneNetwork::inRoom() && !OrdaneNetwork::isMasterClient()) return;
    const std::string& name = engine::Rng().Pick(monstersName);
    // Draws points in a ball around the summoner until one lies in the world, and gives up without
    // a monster after kTries misses.
    for (int i = 0; i < kTries; ++i) {
        engine::Vec3 point = object()->position() + engine::Rng().InsideUnitSphere() * radiusToSummon;
        // Floors before the cast, since a cast cuts toward zero: -0.5 has to become cube -1,
        // outside, and not cube 0.
        engine::Vec3 cube = glm::floor(point);
        bool inside = !Velk::WHS || Velk::WHS->IsInWorld(static_cast<int>(cube.x), static_cast<int>(cube.y),
                                                         static_cast<int>(cube.z));
        if (!inside) continue;
        Velk::BCS->NO->SummonMonster(point, name);
        return;
    }
}

}  // namespace velk
