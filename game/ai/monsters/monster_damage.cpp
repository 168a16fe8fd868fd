// How a monster takes damage, is knocked down or frozen, and dies.
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ai/i_monster_move_script.h"
#include "game/ai/monsters/monster_script.h"
#include "game/backend/asset_holders.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/survival/survival.h"
#include "game/battle/network_object.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kHeadForceHeight = 1.6f;  // units above the feet where a head hit pushes
constexpr float kBodyForceHeight = 1.3f;
constexpr float kStrongHit = 0.5f;     // of the maximum health: a blow this hard makes the monster flinch
constexpr float kDownFor = 2;          // seconds on the ground after a knock-down
constexpr float kStandUp = 3.5f;       // seconds of getting up, after the blend
constexpr float kDestroyAfter = 2;     // seconds from the death to the network destruction
constexpr float kDeadSoundReach = 20;  // units
constexpr int kGibsBelow = -10;        // health under which a blast bursts the body
// Hit areas as HitArea returns them; 0 means neither the head nor a side.
constexpr int kHead = 1, kLeftSide = 2, kRightSide = 3;
constexpr float kPartLife = 1;                      // seconds a torn-off part lies about
constexpr engine::Vec3 kPartBox{0.2f, 0.7f, 0.2f};  // units

// The weapon type is used as an index into the weapon rows, so a negative number, one past the
// end, a missing inventory or an empty row all count as not melee.
bool IsMeleeWeapon(int weaponType) {
    if (weaponType < 0 || !Velk::IS || weaponType >= std::ssize(Velk::IS->weaponParams)) return false;
    const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(weaponType)];
    return row && row->weaponGroup == WeaponGroup::Melee;
}

}  // namespace

float MonsterScript::MeleeDamageMul() {
    // Missions have no survival configuration: the factor belongs to survival alone.
    Survival* survival = Survival::instance.get();
    return survival && survival->config ? survival->config->meleeDamageMul : 1;
}

// The head wins over the sides. Otherwise the sign of the cross product's y tells the side: with
// forward (0, 0, 1) and a hit offset of (-0.3, 1, 0), y is 1 * -0.3 = -0.3, so left. A hit exactly
// in line with the facing gives 0 and no side.
int MonsterScript::HitArea(bool onHead, engine::Vec3 forward, engine::Vec3 toHit) {
    if (onHead) return kHead;
    engine::Vec3 c = glm::cross(forward, toHit);
    if (c.y < 0) return kLeftSide;
    if (c.y > 0) return kRightSide;
    return 0;
}

// Rounds down after the body factor and up after the melee factor, in that order: 25 damage at
// factor 1.5 is 37.5, cut to 37, and a melee factor of 1.5 makes that 55.5, raised to 56. The
// clamp keeps the result within a signed 16-bit number.
int MonsterScript::BlowDamage(int damage, float factor, bool meleeWeapon, float meleeMul) {
    int d = static_cast<int>(std::trunc(factor * static_cast<float>(damage)));
    if (meleeWeapon) d = static_cast<int>(std::ceil(meleeMul * static_cast<float>(d)));
    return engine::Clamp(d, -32768, 32767);
}

// Runs on the peer that saw the hit. Blood comes before the dead check, so a corpse still bleeds.
// The hit area is worked out here and sent along, so receivers need not derive it from their own
// pose of the monster.
void MonsterScript::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm) return;
    PlayerBlood(dm->damagePos, dm->damageDir, dm->weaponType);
    if (dead) return;
    bool onHead = head && dm->tr && dm->tr == head;
    int area = HitArea(onHead, object()->forward(), dm->damagePos - object()->position());
    engine::Ref<KelvorView> view = kelvorView();
    // In a room the blow is applied through the message alone, this peer included; the direct call
    // below serves play without a room or view.
    if (InRoom() && view) {
        return view->RPC("_ApplyDamage", KelvorTargets::All,
                         {dm->damage, dm->id_killer, dm->team, dm->weaponType, area});
    }
    _ApplyDamage(dm->damage, dm->id_killer, dm->team, dm->weaponType, area, KelvorMessageInfo::ForView(view));
}

void MonsterScript::_ApplyDamage(int damage, int killerId, int, int weaponType, int hitArea,
                                 const KelvorMessageInfo& info) {
    // Anyone's shot may hurt a monster, but a hit below nothing would heal it.
    if (dead || damage < 0) return;
    nextMoveTime = engine::Time::now() + hitStopTimeDelta;
    // The killer may be unknown here. The blow still counts then, but it has no direction and
    // turns the monster on nobody.
    engine::Ref<PlayerScript> killer = Velk::BCS ? Velk::BCS->FindPlayerById(killerId) : engine::Ref<PlayerScript>{};
    // A peer may only name himself, or a pawn he runs, as the one who hit.
    if (killer && info.sender && !killer->IsOwnerSender(info)) killer = {};
    if (killer) {
        _attacker = engine::Ref<Pawn>(killer.get());
        monsterBhv = MonsterBhv::attackWalk;
        if (killer->type == 0) killer->DamageOther(*this);
    }
    // Fire is started by the monster's owner alone, though this method runs on all peers.
    if (weaponType == static_cast<int>(WeaponType::Ignition) && isMine()) SetFire(killerId);
    bool melee = IsMeleeWeapon(weaponType);
    int d = BlowDamage(damage, hitArea == kHead ? headshotMul : bodyMul, melee, melee ? MeleeDamageMul() : 1);
    engine::Vec3 direction{0};
    // The tiny lift keeps normalize from dividing by zero when killer and monster stand on the
    // same point. With no killer the direction stays zero, and so does the force.
    if (killer)
        direction = glm::normalize(object()->position() - killer->object()->position() + engine::Vec3{0, 1e-4f, 0});
    float up = hitArea == kHead ? kHeadForceHeight : kBodyForceHeight;
    ApplyForce(direction * static_cast<float>(d), object()->position() + engine::kUp * up);
    bool blow = weaponType == static_cast<int>(WeaponType::Melee);
    // A monster of a non-zero type is pushed and can be knocked down, but its health is not
    // touched here and it cannot die by this path.
    if (type != 0) {
        if (blow && _rh) Ragdoll();
        return;
    }
    health -= d;
    if (health <= 0) {
        int r = engine::Rng().Range(0, 2);
        // The head and arms are switched off before Die, because LeaveCorpse later hands their
        // state to the corpse.
        if (hitArea == kHead && head) head->SetActive(false);
        // A killing blow on a side tears that arm off on one draw in two.
        if (hitArea == kLeftSide && r == 1) DropBodypart(leftHand);
        if (hitArea == kRightSide && r == 1) DropBodypart(rightHand);
        Die(killerId, pointsForKillMe, weaponType);
        return;
    }
    // A melee blow knocks down whatever its strength. Other hits need more than half of the
    // maximum health to cause a flinch: with 100 health, 51 does and 50 does not.
    if (blow && _rh) {
        Ragdoll();
    } else if (static_cast<float>(d) > static_cast<float>(maxHealth) * kStrongHit && _anim) {
        _anim->SetTrigger("Hit");
    }
}

void MonsterScript::DropBodypart(const engine::Ref<engine::Object>& part) {
    // An inactive part has already been torn off, so it is not dropped twice.
    if (!part || !part->activeSelf()) return;
    engine::Ref<engine::Object> torn = engine::Instantiate(part, part->position(), part->rotation());
    part->SetActive(false);
    if (!torn) return;
    torn->SetParent({}, true);
    torn->SetActive(true);
    game::GameUtils::SetLayersRecursively(*torn, GameLayer::Spectator);
    torn->Add<engine::BoxCollider>()->SetSize(kPartBox);
    torn->Add<engine::RigidBody>();
    torn->Add<AutoDestroyScript>()->timeToDestroy = kPartLife;
}

// Knock-down and freeze.

void MonsterScript::Ragdoll() {
    // Starts a chain of delayed calls: Ragdoll, then GetUp after 2 seconds, then GetUpEnd after
    // the blend and 3.5 more. With a blend of 0.5 the monster is out for 6 seconds, with its
    // collider off and freezed set throughout.
    if (!_rh) return;
    if (_anim) {
        // Clears an attack that was triggered but not yet played, so it does not start once the
        // monster is up.
        _anim->ResetTrigger("IsAttack");
        _anim->SetFloat("Speed", 0);
    }
    _rh->SetRagdolled(true);
    if (engine::Ref<engine::Collider> collider = getCollider()) collider->SetEnabled(false);
    freezed = true;
    CallLater(kDownFor, [this] { GetUp(); }, "GetUp");
}

void MonsterScript::GetUp() {
    if (_rh) _rh->SetRagdolled(false);
    float blend = _rh ? _rh->blendTime : 0;
    CallLater(blend + kStandUp, [this] { GetUpEnd(); }, "GetUpEnd");
}

// A monster that died while down keeps its collider off, as _Die left it.
void MonsterScript::GetUpEnd() {
    if (dead) return;
    freezed = false;
    if (engine::Ref<engine::Collider> collider = getCollider()) collider->SetEnabled(true);
}

void MonsterScript::Freeze(float freezeTime) {
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_Freeze", KelvorTargets::All, {freezeTime});
    _Freeze(freezeTime, KelvorMessageInfo::ForView(view));
}

// All peers set the flag, but the owner alone runs the timer, held to between 0 and 60 seconds;
// the others wait for its _UnFreeze message.
void MonsterScript::_Freeze(float freezeTime, const KelvorMessageInfo&) {
    if (isMine()) CallLater(engine::Clamp(freezeTime, 0, 60), [this] { UnFreeze(); }, "UnFreeze");
    freezed = true;
}

void MonsterScript::UnFreeze() {
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_UnFreeze", KelvorTargets::All);
    freezed = false;
}

// Messages from a peer other than the owner are ignored, since the owner keeps the timer.
void MonsterScript::_UnFreeze(const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = kelvorView();
    if (view && info.sender && info.sender->ID() != view->OwnerActorNr()) return;
    freezed = false;
}

// Death.

void MonsterScript::Die(int killerId, int points, int weaponType) {
    if (dead) return;
    // -1 means the monster came from no respawn point, so there is none to tell.
    if (createdFromRespawnNum != -1 && Velk::BCS && Velk::BCS->NO) Velk::BCS->NO->MonsterDead(createdFromRespawnNum);
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_Die", KelvorTargets::All, {killerId, points, weaponType});
    _Die(killerId, points, weaponType, KelvorMessageInfo::ForView(view));
}

// Die can be called on several peers for one blow. The owner's message is the one accepted, and
// the dead flag makes a repeat do nothing, so points and effects come once.
void MonsterScript::_Die(int killerId, int points, int weaponType, const KelvorMessageInfo& info) {
    Init();
    engine::Ref<KelvorView> view = kelvorView();
    if (dead || (view && info.sender && info.sender->ID() != view->OwnerActorNr())) return;
    dead = true;
    BattleControllerScript* battle = Velk::BCS.get();
    // A monster killed under its own id earns nobody points.
    if (battle && killerId != id()) {
        for (const std::shared_ptr<PlayerInfo>& row : battle->playersInfo) {
            if (!row->ps || row->ps->onlineId != killerId) continue;
            row->ps->YouKilledMonster(*this, points);
            break;
        }
    }
    // The bonus counters grow just on the peer whose own player made the kill.
    if (battle && battle->ps && battle->ps->onlineId == killerId) {
        ++battle->bonusCounters.zombieKill;
        if (monsterNum == kDemonNum) ++battle->bonusCounters.demonKilled;
    }
    if (!deadSound.empty())
        Velk::PlayClipAtPoint(engine::Rng().Pick(deadSound), object()->position(), 1, 1, kDeadSoundReach);
    if (battle && battle->gameMode == GameMode::cooperative) battle->object()->Send("MonsterDead");
    NotifyPerk("DiePerk");
    if (isMine()) {
        CallLater(kDestroyAfter, [this] { DestroyKelvorView(); }, "DestroyKelvorView");
        DropBonus();
    }
    // The weapon is detached before LeaveCorpse, which switches off the body's children and would
    // hide the weapon with them.
    if (weaponGO) {
        weaponGO->SetParent({}, true);
        weaponGO->Add<engine::RigidBody>();
        weaponGO->Add<AutoDestroyScript>()->timeToDestroy = kPartLife;
        game::GameUtils::SetChildLayersRecursively(*weaponGO, "Default");
    }
    LeaveCorpse(weaponType);
    if (engine::Ref<engine::Collider> collider = getCollider()) collider->SetEnabled(false);
    if (IMonsterMoveScript* move = mover()) move->Stop();
}

// Leaves one of three results: a burst body, a ragdoll in the monster's pose, or, with no ragdoll
// template, the body as it stands.
void MonsterScript::LeaveCorpse(int weaponType) {
    // Switches off the children but not the monster's own object, on which the owner's delayed
    // destruction is still pending.
    auto hideBody = [this] {
        for (const engine::Ref<engine::Object>& child : object()->children()) child->SetActive(false);
    };
    bool gibs = weaponType == static_cast<int>(WeaponType::Grenade);
    // A monster with 20 health that takes 40 from a grenade ends at -20 and bursts; one that ends
    // at exactly -10 leaves a ragdoll.
    if (gibs && health < kGibsBelow) {
        if (Velk::ASS3 && Velk::ASS3->bloodGibs)
            engine::Instantiate(Velk::ASS3->bloodGibs, object()->position(), engine::Quat{1, 0, 0, 0});
        hideBody();
        return;
    }
    if (!ragdoll) return;
    engine::Ref<engine::Object> corpse = engine::Instantiate(ragdoll, object()->position(), object()->rotation());
    if (!corpse) return;
    corpse->SetActive(true);
    // The pose is copied first, so that the force and the part states apply to a corpse that
    // already lies as the monster stood.
    CopyTransformsRecurse(*object(), *corpse);
    PopRigidDamageForce(*corpse);
    if (head) CopyGOState(*corpse, *head);
    if (leftHand) CopyGOState(*corpse, *leftHand);
    if (rightHand) CopyGOState(*corpse, *rightHand);
    hideBody();
}

}  // namespace velk
