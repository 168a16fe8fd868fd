/*
 * Takes damage on a target, drops it on all clients at once and, for the plain kind, raises it
 * again by timer. ApplyDamage works only where the hit arrives: TakeDamage lowers the health
 * there, and SendDie passes the fall on through the "_Die" call. The dead flag ties the steps
 * together, since it blocks damage and repeated falls until Respawn clears it. TutorialPawn keeps
 * the damage path but replaces the fall, booking no respawn and giving no points.
 */
#include "game/ai/targets/target.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"

namespace velk {
namespace {

constexpr float kSoundDistance = 30;  // units at which a fall or rise is still heard
constexpr float kDeadFor = 1;
constexpr float kHeightSlack = 1e-4f;  // units         // seconds a raised tutorial pawn ignores damage after its fall

PlayerScript* OwnPlayer() {
    // Null before the battle or its pawn exists, and also when that pawn's type is not 0.
    if (!Velk::BCS || !Velk::BCS->ps) return nullptr;
    PlayerScript* pawn = Velk::BCS->ps.get();
    return pawn->type == 0 ? pawn : nullptr;
}

}  // namespace

engine::Ref<TutorialPawn> TutorialPawn::current;

void Target::Describe(engine::Type<Target>& type) {
    // The pointers name virtual methods, so a TutorialPawn reached through them runs its own
    // ApplyDamage and _Die.
    type.Base<Pawn>()
        .Field("health", &Target::health)
        .Field("respawnTime", &Target::respawnTime)
        .Field("point", &Target::point)
        .Field("GoDown", &Target::GoDown)
        .Field("GoUp", &Target::GoUp)
        .Message("ApplyDamage", &Target::ApplyDamage)
        .Remote("_Die", &Target::_Die);
}

void Target::Start() {
    _animation = object()->Get<engine::ClipPlayer>();
    _audiosource = object()->Get<engine::AudioSource>();
    // Respawn returns to this value, so the health set in the scene must be in place before Start.
    _startHealh = health;
}

bool Target::TakeDamage(const DamageMessage& dm) {
    float damage = dm.damage;
    // A hit at the height itself counts once, whatever the rounding of the positions.
    if (dm.damagePos.y - object()->position().y > kHeadHeight + kHeightSlack) damage *= 2;
    health -= damage;
    if (Velk::BCS) {
        engine::Ref<PlayerScript> killer = Velk::BCS->FindPlayerById(dm.id_killer);
        // The killer is told of each hit counted here, before it is known whether the target
        // falls.
        if (killer && killer->type == 0) killer->DamageOther(*this);
    }
    return health <= 0;
}

void Target::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm || dead) return;
    if (TakeDamage(*dm)) SendDie();
}

void Target::SendDie() {
    if (engine::Ref<KelvorView> view = kelvorView()) {
        view->RPC("_Die", KelvorTargets::All);
    } else {
        _Die();
    }
}

void Target::_Die() {
    // Several hits may each send a fall before the first arrives; only the first one counts, so
    // points and timer are not doubled.
    if (dead) return;
    PlayAnimation("target_down");
    dead = true;
    SetStanding(false);
    PlaySound(GoDown);
    CallLater(respawnTime, [this] { Respawn(); }, "respawn");
    if (PlayerScript* own = OwnPlayer()) own->points += point;
}

void Target::Respawn() {
    PlayAnimation("target_up");
    dead = false;
    SetStanding(true);
    health = _startHealh;
    PlaySound(GoUp);
}

// A fallen plate lies flat: walkers and shots pass over it until it stands again.
void Target::SetStanding(bool standing) {
    for (const engine::Ref<engine::Collider>& collider : object()->GetAllInChildren<engine::Collider>()) {
        collider->SetEnabled(standing);
    }
}

void Target::PlayAnimation(std::string_view clip) {
    if (_animation) _animation->Play(clip);
}

void Target::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip) Velk::PlayClipAtPointOnce(clip, object()->position(), 1, 1, kSoundDistance);
}

void TutorialPawn::Describe(engine::Type<TutorialPawn>& type) {
    type.Base<Target>().Field("onTrigger", &TutorialPawn::onTrigger);
}

void TutorialPawn::Start() {
    Target::Start();
    // The base looks on the object itself only; the children are searched just for what it did not
    // find.
    if (!_animation) _animation = object()->GetInChildren<engine::ClipPlayer>();
    if (!_audiosource) _audiosource = object()->GetInChildren<engine::AudioSource>();
}

void TutorialPawn::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm || dead || engine::Time::now() < _nextCanDie) return;
    if (TakeDamage(*dm)) SendDie();
}

void TutorialPawn::_Die() {
    if (dead) return;
    if (bloodType == 0 && Velk::ASS3 && Velk::ASS3->bloodGibs) {
        engine::Instantiate(Velk::ASS3->bloodGibs, object()->position(), engine::Quat{1, 0, 0, 0});
    }
    dead = true;
    SetStanding(false);
    // Matters only if the pawn is raised within this second, as dead blocks damage until then.
    _nextCanDie = engine::Time::now() + kDeadFor;
    // Set before the delegates run and cleared right after, so they can ask which pawn fell.
    current = engine::Ref<TutorialPawn>(this);
    onTrigger();
    current = {};
    if (TutorialController::instance) TutorialController::instance->GetKillStreakBonus();
    PlayAnimation("target_down");
}

}  // namespace velk
