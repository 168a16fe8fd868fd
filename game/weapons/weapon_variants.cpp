/*
 * Makes several kinds of weapon fire differently by overriding steps of the base shot. The burst
 * and the rocket launcher wrap the base WeaponShot, melee replaces it with a delayed swing that
 * deals its damage directly, and the grenade and PTURSWeapon replace CreateBullet with an object
 * instantiated through OrdaneNetwork. Waits run inside routines, so much of a shot happens after
 * the call that began it has returned, and the same damage message is passed along the whole way.
 */
#include "game/weapons/weapon_variants.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/scene/time.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/pawn.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

constexpr engine::LayerMask kEveryHittable = 8566017;
constexpr int kShootable = 23;
constexpr float kSwingDelay = 0.1f;   // seconds from the swing's sound to its hit
constexpr float kMeleeForce = 10;     // of the push a blow gives
constexpr float kRemoteReach = 0.2f;  // units in front of a pawn that another client plays
constexpr float kRocketBack = 0.6f;   // seconds until the launcher shows its next rocket

}  // namespace

void BurstWeaponScript::Describe(engine::Type<BurstWeaponScript>& type) { type.Base<WeaponScript>(); }

void BurstWeaponScript::Prepare(engine::Ref<PlayerScript> newOwner, int newWeaponId, bool renew) {
    WeaponScript::Prepare(std::move(newOwner), newWeaponId, renew);
    // A row of another type makes the cast null and leaves both burst fields as they were.
    if (const auto* burst = dynamic_cast<const BurstWeaponParamsObj*>(row())) {
        numBurstShots = static_cast<std::int16_t>(burst->numBurstShots);
        deltaBurstShot = burst->deltaBurstShot;
    }
}

void BurstWeaponScript::WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                                   std::shared_ptr<DamageMessage> dm) {
    StartRoutine(Burst(std::move(bulletGO), hitPoint, std::move(dm)));
}

engine::Routine BurstWeaponScript::Burst(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                                         std::shared_ptr<DamageMessage> dm) {
    for (int i = 0; i < numBurstShots; ++i) {
        // The trigger has already taken the first shot's round, so the first shot fires even on an empty clip.
        if (i > 0 && clips < 1) break;
        // The qualified call runs the base shot; a plain WeaponShot would come back to this class
        // and start another burst.
        WeaponScript::WeaponShot(bulletGO, hitPoint, dm);
        // With three shots to a burst and clips at 1 after the trigger took its round, the second
        // shot brings clips to 0 and the third is not fired: two shots in all.
        if (i > 0) --clips;
        co_await engine::Seconds(deltaBurstShot);
    }
}

void GrenadeWeapon::Describe(engine::Type<GrenadeWeapon>& type) {
    type.Base<WeaponScript>()
        .Field("throwForce", &GrenadeWeapon::throwForce)
        .Field("netBulletName", &GrenadeWeapon::netBulletName);
}

engine::Routine GrenadeWeapon::CreateBullet(engine::Ref<engine::Object>, engine::Vec3 shotPoint, engine::Vec3 hitPoint,
                                            std::shared_ptr<DamageMessage> dm) {
    if (delayBullet > 0) co_await engine::Seconds(delayBullet);
    engine::Ref<engine::Object> thrower = OwnerObject();
    engine::Ref<KelvorView> view = thrower ? KelvorView::Get(*thrower) : nullptr;
    // If the thrower has a view, only the client that owns it goes on; otherwise each client
    // running this shot would instantiate a grenade of its own. A thrower without a view passes
    // too.
    if (netBulletName.empty() || (view && !view->isMine())) co_return;
    engine::Quat rotation = thrower ? thrower->rotation() : object()->rotation();
    engine::Ref<engine::Object> grenade =
        OrdaneNetwork::Instantiate(netBulletName, shotPoint, rotation, 0, {engine::Value(OwnerOnlineId())});
    if (!grenade) co_return;
    if (HideBulletBeforeShoot && weaponCameraFollow && weaponCameraFollow->bulletForHide)
        weaponCameraFollow->bulletForHide->SetActive(false);
    grenade->SetPosition(shotPoint);
    grenade->LookAt(hitPoint);
    // The throw follows the grenade's forward direction, so it has to be turned towards hitPoint
    // before this.
    grenade->Send("Throw", grenade->forward() * throwForce);
    grenade->Send("SetDamageParam", dm);
}

void MeleeWeapon::Describe(engine::Type<MeleeWeapon>& type) {
    type.Base<WeaponScript>().Field("alternativeFireAnims", &MeleeWeapon::alternativeFireAnims);
}

void MeleeWeapon::Wake() {
    WeaponScript::Wake();
    // fireAnim is put in even when it is empty, so WeaponShot has at least one entry to pick from.
    animationClips = {fireAnim};
    animationClips.insert(animationClips.end(), alternativeFireAnims.begin(), alternativeFireAnims.end());
}

void MeleeWeapon::WeaponShot(engine::Ref<engine::Object>, engine::Vec3 hitPoint, std::shared_ptr<DamageMessage> dm) {
    // Remembered even if the model lacks the clip, because CanPlayIdleAnim and StopPlaySprintAnim
    // ask whether this swing is still playing.
    currentFireAnim = engine::Rng().Pick(animationClips);
    if (_anim && _anim->HasClip(currentFireAnim)) {
        _anim->Rewind(currentFireAnim);
        _anim->CrossFade(currentFireAnim, 0.05f);
        if (!idleAnim.empty()) _anim->Queue(idleAnim);
    }
    StartRoutine(Attack(hitPoint, std::move(dm)));
}

// The sound starts at once and the blow lands 0.1 seconds later. Strike reads the wielder's
// position and view at that moment, so moving or turning during the wait changes what is hit.
engine::Routine MeleeWeapon::Attack(engine::Vec3 hitPoint, std::shared_ptr<DamageMessage> dm) {
    if (_audio && shot) PlayShotSound(shot);
    co_await engine::Seconds(kSwingDelay);
    Strike(hitPoint, dm);
}

// Settles on a hit point, gathers the colliders in a sphere around it and goes for the first pawn
// other than the wielder. Shootable objects that come before that pawn in the list are damaged as
// well; world effects play only when no pawn was found.
void MeleeWeapon::Strike(engine::Vec3 hitPoint, const std::shared_ptr<DamageMessage>& dm) {
    engine::Vec3 origin = object()->position();
    // The eye ray below places the local player's blow precisely, so a tenth of the reach is
    // enough: a fatalDistance of 3 gives a radius of 0.3. A pawn that is not the local player has
    // no such ray here and gets the full 3 around a point just in front of it.
    float radius = fatalDistance / 10;
    engine::Vec3 normal{};
    const engine::Collider* surface = nullptr;
    engine::Ref<engine::Object> wielder = OwnerObject();
    if (wielder) {
        if (!OwnerIsLocalPlayer()) {
            hitPoint = wielder->position() + wielder->forward() * kRemoteReach + wielder->up();
            radius = fatalDistance;
        } else if (std::optional<engine::Ray> eye = OwnerCameraRay()) {
            // Starting half a unit behind the eye lets the ray meet a surface right against the
            // camera. Its length counts from there, so a fatalDistance of 2 reaches 1.5 units past
            // the eye.
            engine::Ray ray{eye->origin - eye->direction * 0.5f, eye->direction};
            origin = ray.origin;
            if (auto hit = engine::Physics::Raycast(ray, fatalDistance, kEveryHittable)) {
                hitPoint = hit->point;
                normal = hit->normal;
                surface = hit->collider.get();
            }
        }
    }
    auto colliders = engine::Physics::OverlapSphere(hitPoint, radius);
    // Serves twice: its length must be within fatalDistance for a pawn to be hurt, and its
    // direction is that of the push.
    engine::Vec3 v = hitPoint - origin;
    bool metal = false;
    engine::Ref<engine::Object> target;
    for (const auto& collider : colliders) {
        if (!collider || collider->object()->root() == object()->root()) continue;
        engine::Ref<engine::Object> pawn = PawnObjectOf(*collider->object());
        if (pawn && pawn != wielder) {
            target = pawn;
            dm->tr = collider->object();
            break;
        }
        // Only the wielder's own colliders get this far with a pawn, and they are passed over.
        if (pawn) continue;
        if (collider->object()->layer() == kShootable) {
            collider->object()->root()->SendUp("ApplyDamage", dm);
            metal = true;
        }
    }
    if (target) {
        dm->damagePos = hitPoint;
        engine::Ref<KelvorView> view = wielder ? KelvorView::Get(*wielder) : nullptr;
        // Clients that do not own the wielder's view still find the target but deal no damage, so
        // a blow is not counted once per client.
        if ((!view || view->isMine()) && glm::length(v) <= fatalDistance) {
            if (engine::Ref<Pawn> pawn = target->Get<Pawn>()) {
                pawn->ApplyDamageAndForce(dm, kMeleeForce, engine::Normalized(v));
            } else {
                target->Send("ApplyDamage", dm);
            }
        }
        return;
    }
    if (OwnerIsLocalPlayer() && !colliders.empty()) {
        if (Velk::WHS) {
            // When the ray missed but the sphere touched something, there is no surface: the
            // material is null and the normal stays zero.
            Velk::WHS->PlayWorldHit(hitPoint, SoundHitType::axe, surface ? surface->material().get() : nullptr);
            Velk::WHS->PlayWorldSparks(hitPoint, normal, metal ? SoundMaterialType::metal : SoundMaterialType::ground);
        }
        return;
    }
    engine::Log("NO HIT");
}

bool MeleeWeapon::CanPlayIdleAnim() {
    if (!_anim) return false;
    return currentFireAnim.empty() || !_anim->IsPlaying(currentFireAnim);
}

bool MeleeWeapon::StopPlaySprintAnim() {
    return _anim && !currentFireAnim.empty() && _anim->IsPlaying(currentFireAnim);
}

void PTURSWeapon::Describe(engine::Type<PTURSWeapon>& type) {
    type.Base<WeaponScript>().Field("netBulletName", &PTURSWeapon::netBulletName);
}

// A row with a null go counts as one that bots fire; only a go carrying PTURSWeapon is refused.
bool FiredByBots(const WeaponParamsObj& row) { return !row.go || !row.go->Get<PTURSWeapon>(); }

// Holds fire for as long as bullet refers to the missile that CreateBullet stored.
bool PTURSWeapon::canShoot() { return !bullet; }

engine::Routine PTURSWeapon::CreateBullet(engine::Ref<engine::Object>, engine::Vec3 shotPoint, engine::Vec3 hitPoint,
                                          std::shared_ptr<DamageMessage> dm) {
    if (delayBullet > 0) co_await engine::Seconds(delayBullet);
    // Unlike the grenade, which asks for ownership of the view, this launches only for the local
    // player.
    if (netBulletName.empty() || !OwnerIsLocalPlayer()) co_return;
    engine::Ref<engine::Object> missile = OrdaneNetwork::Instantiate(netBulletName, object()->position(), {}, 0);
    if (!missile) co_return;
    missile->SetPosition(shotPoint);
    missile->LookAt(hitPoint);
    ConfigureBullet(*missile, hitPoint);
    missile->Send("SetDamageParam", dm);
    bullet = missile;
}

void WeaponRPGScript::Describe(engine::Type<WeaponRPGScript>& type) {
    type.Base<WeaponScript>().Field("rocket", &WeaponRPGScript::rocket).Message("ReRocket", &WeaponRPGScript::ReRocket);
}

void WeaponRPGScript::WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                                 std::shared_ptr<DamageMessage> dm) {
    WeaponScript::WeaponShot(std::move(bulletGO), hitPoint, std::move(dm));
    if (rocket) rocket->SetActive(false);
    CallLater(kRocketBack, [this] { ReRocket(); }, "ReRocket");
}

// Reached by the timer after each shot, 0.6 seconds on, and also by a message of the same name.
void WeaponRPGScript::ReRocket() {
    if (rocket) rocket->SetActive(true);
}

void LightSwordScript::Describe(engine::Type<LightSwordScript>& type) { type.Base<engine::Component>(); }

void LightSwordScript::Start() {
    blade = object()->Get<engine::LineRenderer>();
    // Update builds each frame's tint from this first colour, so the flicker does not build on its
    // own last result.
    if (blade) col = blade->startColor;
}

void LightSwordScript::Update() {
    if (!blade) return;
    constexpr float kFlicker = 40;  // radians per second
    engine::Color tint = col;
    // Alpha swings between 0.5 and 1, at 40 radians per second a little over six times a second.
    tint.a = 0.75f + 0.25f * std::sin(kFlicker * engine::Time::now());
    blade->startColor = tint;
    blade->endColor = tint;
}

void FlameThrowerScript::Describe(engine::Type<FlameThrowerScript>& type) { type.Base<engine::Component>(); }

}  // namespace velk
