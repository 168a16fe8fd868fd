// The pawn's side of using the weapon in hand: the shot point of an aim ray, the shot here and its copy on the other
// clients, recoil and growing inaccuracy, the crosshair spread, reloading, the empty-clip and inspect events, melee,
// throwing and the muzzle smoke.
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/particle_system.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/fps_camera.h"
#include "game/weapons/magic_items.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr std::uint32_t kOwnShotMask = 177409;    // Default, Cubes, Player, Monster, Item, 15, Bones
// The two masks differ by 512, the single ThisPlayer bit, so the ray of a local owner passes
// through that layer while a ray for another player's pawn can hit it.
constexpr std::uint32_t kOtherShotMask = 177921;  // the same and ThisPlayer
constexpr float kMaxAccuracyOffset = 8;           // degrees
constexpr float kEmptyClipPause = 1;              // seconds
constexpr float kCrouchAimFactor = 0.75f;
constexpr float kSmokeDelay = 1;
constexpr float kMeleeDelay = 0.1f;
constexpr float kThrowRecover = 1;
constexpr float kTangentOfOneDegree = 0.017455066f;

// The fourth and later shots of a burst share the last entry: n = 5 reads table[3]. n must not be
// negative, since only the upper end is capped.
float BurstFactor(int n, const std::array<float, 4>& table) { return table[std::min(n, 3)]; }

// Outside a room, or without a view, the handler runs directly, so offline play goes through the
// same code as the networked path. The arguments must match the handler's parameters, as they are
// sent under its name.
void CallOnView(PlayerScript& pawn, std::string_view name, KelvorTargets target, const engine::Array& arguments,
                const std::function<void()>& local) {
    if (OrdaneNetwork::inRoom() && pawn.kelvorView()) {
        pawn.kelvorView()->RPC(name, target, arguments);
    } else {
        local();
    }
}

}  // namespace

// Needs a weapon in hand, because weaponGOScript is dereferenced at once. Rounds and timers are
// settled here before CreateShot, which is why _CreateShot leaves out its own interval check for
// type 0: nextShotTime already lies in the future and would block the shot.
void PlayerScript::FireOnce(const engine::Ray& ray) {
    WeaponScript& weapon = *weaponGOScript;
    if (!weapon.canShoot()) return;
    int using_ = _cw ? _cw->UsingBullets : 1;
    float now = engine::Time::now();
    // A clip that holds some rounds still counts as empty when one shot needs more: with
    // UsingBullets 2 and one round left, the click sounds and the reload starts.
    if (weapon.clips < using_) {
        CreateEmptyClipEvent(currentWeapon);
        nextShotTime = now + kEmptyClipPause;
        ReloadGun();
        return;
    }
    weapon.clips -= using_;
    nextShotTime = now + weapon.DeltaShot;
    lastShotTime = now;
    // Remembers that the aim is to be resumed. While it is set, SetRecoilAndAccuracy does not
    // charge a sniper the full unaimed penalty even though _aimMode is off.
    if (_cw && _cw->exitAimAfterShot && _aimMode) _returnToAim = true;
    // Has to come before CreateShot: the first-person branch of calcShotPoint scatters the point
    // by the accuarcy computed here, so this shot already carries its own share of the growth.
    SetRecoilAndAccuracy();
    CreateShot(ray.origin, ray.direction, currentWeapon);
    if (weaponGOScript && weaponGOScript->clips < 1) ReloadGun();
}

// weaponId chooses just the range, 100 when it has no row; damage comes from the weapon in hand in
// _CreateShot. The other clients get a notice without coordinates and rebuild the aim from the
// synced pose, so their shot point can differ from the scattered one used here.
void PlayerScript::CreateShot(engine::Vec3 rayOrigin, engine::Vec3 rayDirection, int weaponId) {
    const WeaponParamsObj* row = nullptr;
    if (Velk::IS && engine::IsIndexOf(Velk::IS->weaponParams, weaponId)) row = Velk::IS->weaponParams[weaponId].get();
    float distance = row ? row->Distance : 100;
    engine::Vec3 shotPoint = calcShotPoint(rayOrigin, rayDirection, distance);
    if (OrdaneNetwork::inRoom()) kelvorView()->RPC("_CreateShotMin", KelvorTargets::Others);
    _CreateShot(rayOrigin, shotPoint, KelvorMessageInfo::ForView(kelvorView()));
}

// In third person the ray stops at the first solid hit and has no scatter. In first person nothing
// is traced: the result is a point at full distance, turned by a random angle of up to accuarcy
// degrees. With a spread of 2, a random vector (0.5, -0.25, 0) turns the ray by (1, -0.5, 0).
engine::Vec3 PlayerScript::calcShotPoint(engine::Vec3 origin, engine::Vec3 direction, float distance) {
    if (_view3face) {
        std::shared_ptr<KelvorPlayer> player = owner();
        std::uint32_t mask = player && player->IsLocal() ? kOwnShotMask : kOtherShotMask;
        std::optional<engine::RaycastHit> hit =
            engine::Physics::Raycast({origin, direction}, distance, mask, engine::QueryTriggers::Ignore);
        return hit ? hit->point : origin + direction * distance;
    }
    float spread = weaponGOScript ? weaponGOScript->accuarcy : 0;
    engine::Vec3 angles = engine::Rng().InsideUnitSphere() * spread;
    return origin + engine::Euler(angles) * engine::Normalized(direction) * distance;
}

void PlayerScript::_CreateShot(engine::Vec3, engine::Vec3 shotPoint, KelvorMessageInfo) {
    if (!weaponGOScript) return;
    WeaponScript& weapon = *weaponGOScript;
    int id = currentWeapon;
    // The weapon model in hand wins over currentWeapon, so the damage message names the weapon
    // that supplies the damage.
    if (weapon.weaponId != id) {
        engine::Log("WID:{} -- {}", id, weapon.weaponId);
        id = weapon.weaponId;
    }
    if (anim) anim->SetTrigger("Shoot");
    float now = engine::Time::now();
    // Shots of other pawns arrive as messages and may come bunched, so those closer together than
    // DeltaShot are dropped here. The animation trigger above has already been set by then.
    if (type != 0) {
        if (now < nextShotTime) return;
        nextShotTime = now + weapon.DeltaShot;
        lastShotTime = now;
    }
    if (type == 0 && fpsCamera) fpsCamera->Recoil(weapon.Damage);
    auto dm = std::make_shared<DamageMessage>();
    dm->attacker = engine::Ref<engine::Object>(object());
    dm->damage = weapon.Damage;
    dm->id_killer = onlineId;
    dm->team = team;
    dm->weaponType = static_cast<std::int16_t>(id);
    if (isMine() || _view3face) {
        weapon.WeaponShot(weapon.bulletGo, shotPoint, dm);
    } else {
        weapon.PrimaryAttack(id, shotPoint, dm);
    }
    if (weapon.shootSmoke || weapon.shootSilencerSmoke) StartSmoke();
}

// Rebuilds the shot from the last received position and angles, because the message brings none.
// It needs both the weapon object and its parameter row, which supplies the range; with either
// absent the shot is logged and skipped.
void PlayerScript::_CreateShotMin(KelvorMessageInfo info) {
    if (!IsOwnerSender(info)) return;
    if (!weaponGOScript || !_cw) {
        engine::Log("Weapon null {}", engine::Time::now() - spawnTime);
        return;
    }
    engine::Vec3 point = AimAtPoint(correctPlayerPos, {rotationYmouseX, rotationXmouseY}, _cw->Distance);
    engine::Vec3 from = weaponGOScript->shotPointTr ? weaponGOScript->shotPointTr->position() : correctPlayerPos;
    _CreateShot(from, point, std::move(info));
}

// The eye offset turns with the yaw alone, so looking up or down does not swing the eye around the
// body. Pitch is negated because a positive rotationXmouseY means up: a pitch of 30 becomes a turn
// of -30 about x.
engine::Vec3 PlayerScript::AimAtPoint(engine::Vec3 fromPos, engine::Vec2 rotation, float distance) const {
    engine::Vec3 eye = _camPos;
    if (cameraComp && cameraComp->object()->parent()) eye = cameraComp->object()->parent()->localPosition();
    engine::Vec3 offset = engine::Euler(0, rotation.x, 0) * eye;
    return fromPos + offset + engine::Euler(-rotation.y, rotation.x, 0) * engine::kForward * distance;
}

void PlayerScript::SetRecoilAndAccuracy() {
    if (!weaponGOScript) return;
    WeaponScript& weapon = *weaponGOScript;
    // The count is taken before it is raised, so the first shot has n = 0: no weapon inaccuracy
    // and a quarter of the recoil.
    int n = shotsInRow++;
    engine::Vec3 r = _aimMode ? weapon.recoil : weapon.noAimRecoil;
    float a = BurstFactor(n, {0.f, 0.5f, 0.75f, 1.f});
    float k = BurstFactor(n, {0.25f, 0.5f, 0.75f, 1.f});
    // Crouching and aiming multiply. The second shot of a burst made with both gives 0.5 * 0.75 *
    // 0.75, about 0.28, for a and k alike.
    if (_isCrouch) a *= kCrouchAimFactor, k *= kCrouchAimFactor;
    if (_aimMode) a *= kCrouchAimFactor, k *= kCrouchAimFactor;
    // The roll changes side with each shot, so a burst rocks the view instead of tilting it ever
    // further one way; the sideways part is random within r.x.
    float roll = ZLeftRecoil ? -r.z : r.z;
    rotationShotOffset = engine::Vec3{engine::Rng().Range(-r.x, r.x), -r.y, roll} * k;
    ZLeftRecoil = !ZLeftRecoil;
    float rowAccuracy = _cw ? _cw->Accuracy : 0;
    weapon.WeaponAccuracy = a * rowAccuracy;
    // The offset adds up over shots, at half the rate while aiming, and stops at the cap: 7.5 plus
    // 1 is stored as 8. Without a parameter row it stays as it was.
    if (accuracyOffset < kMaxAccuracyOffset && _cw) {
        accuracyOffset += _aimMode ? _cw->AccuracyOffset * 0.5f : _cw->AccuracyOffset;
        accuracyOffset = engine::Clamp(accuracyOffset, 0, kMaxAccuracyOffset);
    }
    // A sniper rifle that is not aimed replaces the burst accuracy with a fixed penalty, halved
    // while the aim is under way or to be resumed. With a penalty of 6 and an offset of 2 that
    // gives 8 unaimed, 4 in between, and the ordinary sum once aimed is set.
    if (weapon.originalSniper && !_aimMode && !_returnToAim) {
        weapon.accuarcy = playerConfig->sniperNoAimAccuracy + accuracyOffset;
    } else if (weapon.originalSniper && !weapon.aimed) {
        weapon.accuarcy = (playerConfig->sniperNoAimAccuracy + accuracyOffset) * 0.5f;
    } else {
        weapon.accuarcy = weapon.WeaponAccuracy + accuracyOffset;
    }
}

// Turns angles into a crosshair size through the tangent and shows the larger of the firing and
// the movement spread. In the air the jump value replaces the walking one. The extra spread fades
// by frame time at the end, so this is meant to run once per frame; a second call would fade it
// faster.
void PlayerScript::CalculateCrosshairSpread() {
    if (!weaponGOScript) return;
    float acc = weaponGOScript->WeaponAccuracy;
    // More than 0.2 seconds after the last shot the weapon's inaccuracy leaves the crosshair,
    // unless its row asks to keep showing it.
    if (engine::Time::now() - lastShotTime > 0.2f && _cw && !_cw->showAccuracy) acc = 0;
    const PlayerConfig& config = *playerConfig;
    float base = config.spreadSize * std::tan(glm::radians(_additionalSpreadCoef * config.additionalSpread + acc));
    float move = moving() ? config.spreadSize * kTangentOfOneDegree : 0;
    if (!grounded) {
        move = config.spreadSize *
               std::tan(glm::radians(_additionalSpreadCoef * config.additionalSpread + config.accuracyOnJump));
    }
    crosshairSpread = std::max(move, base);
    if (UIHUD* hud = ownHud(); hud && hud->crosshair) hud->crosshair->TargetSpread = crosshairSpread;
    _additionalSpreadCoef = engine::Lerp(_additionalSpreadCoef, 0, engine::Time::delta() * config.SpreadDecreaseSpeed);
}

bool PlayerScript::FireOnButtonUp() const {
    if (!_cw || !Velk::OH) return false;
    if (_cw->weaponGroup == WeaponGroup::Tactical) return Velk::OH->fireOnUpSniper;
    if (_cw->weaponGroup == WeaponGroup::Shotgun) return Velk::OH->fireOnUpShotgun;
    return false;
}

void PlayerScript::ReloadGun() {
    // Bit 1 marks a reload and bit 2 a grenade throw, so neither can be interrupted by a new
    // reload.
    if (_stteFlags & 3) return;
    // Aim is dropped before the ammunition is looked at, so it ends even when the call turns into
    // an inspection.
    SetAimMode(false);
    if (currentWeapon == -1 || !weaponGOScript || !_cw) return;
    WeaponScript& weapon = *weaponGOScript;
    if (_cw->UsingBullets > 0 && weapon.clips < weapon.clipSize && weapon.bullets > 0) {
        _stteFlags |= 1;
        rechargingWeaponStart = engine::Time::now();
        CreateRechargeSound(currentWeapon);
        if (Velk::BCS && Velk::BCS->tutorialGO) Velk::BCS->tutorialGO->Send("ReloadedGun");
        return;
    }
    // Reached with a weapon that uses no bullets, a full clip or no spare rounds: the reload
    // request becomes an inspection.
    InspectWeapon();
}

// Polled while bit 1 is set; the rounds move into the clip at the end, not at the start. Weapons
// with PhasedReload are left alone here.
void PlayerScript::UpdateReload() {
    if (!rechargingWeapon() || !weaponGOScript || !_cw || _cw->PhasedReload) return;
    WeaponScript& weapon = *weaponGOScript;
    float seconds = _cw->reloadTime.empty() ? 1 : _cw->reloadTime[0];
    // The second time applies when rounds remain in the clip and the weapon has a short animation;
    // otherwise the first entry, or one second for an empty list, is used.
    if (!weapon.reloadShortAnim.empty() && weapon.clips > 0 && _cw->reloadTime.size() > 1) seconds = _cw->reloadTime[1];
    // reloadSpeedMul is a percentage: 2 seconds at 125 take 1.6. The floor of 0.01 keeps a zero or
    // negative value from dividing by zero or reversing the time.
    float duration = seconds / std::max(weapon.reloadSpeedMul * 0.01f, 0.01f);
    reloadProgress = std::min(1.f, (engine::Time::now() - rechargingWeaponStart) / duration);
    UIHUD* hud = ownHud();
    if (hud) hud->ShowReload(reloadProgress);
    if (engine::Time::now() <= rechargingWeaponStart + duration) return;
    if (hud) hud->ShowReload(-1);
    _stteFlags &= ~1;
    // Limited by both the room in the clip and the reserve: a clip of 30 holding 10, with 12
    // spare, ends at 22 with none left. On the shooting range the reserve is not charged.
    int loaded = std::min(weapon.clipSize - weapon.clips, weapon.bullets);
    weapon.clips += loaded;
    bool range = Velk::BCS && Velk::BCS->gameType == GameType::shootingRange;
    if (!range) weapon.bullets -= loaded;
    reloadProgress = 0;
}

void PlayerScript::CreateRechargeSound(int weaponId) {
    // The local path builds its message info from the pawn's own view because the handler tests
    // the sender before it plays anything.
    CallOnView(*this, "_CreateRechargeSound", KelvorTargets::All, {weaponId},
               [&] { _CreateRechargeSound(weaponId, KelvorMessageInfo::ForView(kelvorView())); });
}

void PlayerScript::_CreateRechargeSound(int, KelvorMessageInfo info) {
    if (!IsOwnerSender(info) || !weaponGOScript) return;
    weaponGOScript->WeaponReload();
    if (anim) anim->SetTrigger("Reload");
}

void PlayerScript::CreateEmptyClipEvent(int weaponId) {
    CallOnView(*this, "_CreateEmptyClipEvent", KelvorTargets::All, {weaponId},
               [&] { _CreateEmptyClipEvent(weaponId, KelvorMessageInfo::ForView(kelvorView())); });
}

void PlayerScript::_CreateEmptyClipEvent(int, KelvorMessageInfo info) {
    if (IsOwnerSender(info) && weaponGOScript) weaponGOScript->WeaponEmptyClip();
}

void PlayerScript::InspectWeapon() {
    if (!weaponGOScript) return;
    CallOnView(*this, "_InspectWeapon", KelvorTargets::All, {},
               [&] { _InspectWeapon(KelvorMessageInfo::ForView(kelvorView())); });
}

void PlayerScript::_InspectWeapon(KelvorMessageInfo info) {
    if (IsOwnerSender(info) && !_view3face && weaponGOScript) weaponGOScript->Demo();
}

void PlayerScript::SetRechargingWeapon(bool value) { _stteFlags = value ? _stteFlags | 1 : _stteFlags & ~1; }

void PlayerScript::SetThrowingGrenade(bool value) {
    // Repeated calls with the same value end here, so UseGrenade runs once per throw, when the
    // flag goes up.
    if (value == throwingGrenade()) return;
    if (!value) {
        _stteFlags &= ~2;
        return;
    }
    _stteFlags |= 2;
    if (weaponGOScript) weaponGOScript->UseGrenade();
}

// The ray is taken at the moment of the call, and the strike lands 0.1 seconds later along it,
// even if the camera has turned since. No rounds are spent, as FireOnce is bypassed.
void PlayerScript::MeleeAttack() { StartRoutine(_MeleeAttack(getCamRay())); }

// A strike in every mode, the gun game's too: the last step of its ladder is the knife alone, and must kill.
engine::Routine PlayerScript::_MeleeAttack(engine::Ray ray) {
    co_await engine::Seconds(kMeleeDelay);
    CreateShot(ray.origin, ray.direction, lastWeaponIndex);
}

engine::Vec3 PlayerScript::throwGrenadePos() const {
    if (_view3face && weaponObjHand) return weaponObjHand->position();
    if (!cameraComp) return object()->position();
    engine::Object& camera = *cameraComp->object();
    // The offset is turned by the camera's rotation, so it stays fixed relative to the view.
    return camera.position() + camera.rotation() * playerConfig->throwOffset;
}

void PlayerScript::UseGrenade() {
    if (!Velk::IS) return;
    // Takes the first quick slot whose item carries a MagicGrenade and stops, so one call uses one
    // grenade at most.
    for (const FastInventar& slot : _inventory) {
        if (slot.type != InventarType::Items || !engine::IsIndexOf(Velk::IS->itemDesc, slot.num)) continue;
        const std::shared_ptr<ItemDescObj>& item = Velk::IS->itemDesc[static_cast<std::size_t>(slot.num)];
        if (item && item->go && item->go->Get<MagicGrenade>()) {
            DoUseMagic(slot.num);
            return;
        }
    }
}

// The flag stays up for throwDelay plus one second and holds off ReloadGun all that time, so the
// last step must run even when nothing was thrown.
engine::Routine PlayerScript::_ThrowGrenade(engine::Ref<engine::Component> grenade) {
    nextShotTime = engine::Time::now() + kThrowRecover;
    SetAimMode(false);
    SetThrowingGrenade(true);
    co_await engine::Seconds(playerConfig->throwDelay);
    // Checked after the wait, because the pawn may have died or the grenade may have gone in the
    // meantime.
    if (auto magic = grenade.As<MagicGrenade>(); magic && !dead) magic->Use(engine::Ref<PlayerScript>(this));
    co_await engine::Seconds(kThrowRecover);
    SetThrowingGrenade(false);
}

// Restarting the wait with each shot gives a burst one puff: shots at 0, 0.1 and 0.2 seconds smoke
// once, at 1.2.
void PlayerScript::StartSmoke() {
    smokeRoutine.Stop();
    smokeRoutine = StartRoutine(ShootSmoke());
}

engine::Routine PlayerScript::ShootSmoke() {
    co_await engine::Seconds(kSmokeDelay);
    // The weapon may have been put away during the wait, so it is looked up again here.
    if (!weaponGOScript) co_return;
    engine::Ref<engine::ParticleSystem> smoke =
        weaponGOScript->isSilencer ? weaponGOScript->shootSilencerSmoke : weaponGOScript->shootSmoke;
    if (smoke) smoke->Play();
}

engine::Ref<engine::Object> PlayerScript::leftHandTransform() const {
    return bones ? bones->FindDescendant("arm_left") : engine::Ref<engine::Object>();
}

void PlayerScript::DisableRigid(engine::Object& bonesRoot) {
    for (const engine::Ref<engine::Collider>& collider :
         bonesRoot.GetAllInChildren<engine::Collider>(engine::Search::All)) {
        // Triggers and the pawn's own controller survive; the other colliders under the bones are
        // destroyed for good, not switched off.
        if (collider.get() != controller.get() && !collider->isTrigger()) engine::Destroy(collider);
    }
}

}  // namespace velk
