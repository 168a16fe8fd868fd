// How a player pawn looks and is looked through: look angles and sensitivity, recoil recovery, aim and zoom, the
// camera holder's height and rotation, the field of view, the chest's pitch in third person and the camera ray.
#include <cmath>

#include "engine/base/random.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/ui_hud.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/player/smooth_follow.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr float kCameraEase = 10;    // per second
constexpr float kRecoilReturn = 15;  // per second
// Per second, used in two ways: as the share of the recoil feedback given back, and as the degrees
// of roll removed.
constexpr float kFeedbackReturn = 3;
constexpr float kFovSnap = 0.1f;  // degrees
constexpr float kChestEase = 5;
constexpr float kDefaultHeight = 1.7f;

constexpr float kStartSensitivity = 8.5f;  // the profile's first look sensitivity, which the desktop controls scale to

float MouseSens() { return Velk::GPS ? Velk::GPS->mouseSens : kStartSensitivity; }
float VerticalMul() { return Velk::GPS ? Velk::GPS->aimVerticalMul : 0.5f; }

/// The crosshair's spread, in units, as aiming with a gun begins: its accuracy's cone where the weapon shows it.
float AimSpread(const WeaponScript* weapon, const WeaponParamsObj& row) {
    // An accuracy of 30 degrees gives 0.5 * 420 + 16 = 226; a weapon that does not show its
    // accuracy gets the least spread, 16.
    constexpr float kConeScale = 420, kLeast = 16;
    float accuracy = weapon && row.showAccuracy ? weapon->WeaponAccuracy : 0;
    return std::sin(glm::radians(accuracy)) * kConeScale + kLeast;
}

}  // namespace

// Reads _sniperMode and _aimMode, so it has to run after either changes. A scope uses its own
// multiplier and skips the sight factor: with the fallback values, 8.5 * 0.25 gives 2.125 across
// and half of that, 1.0625, up and down.
void PlayerScript::UpdateSensitivity() {
    float sens = MouseSens();
    if (_sniperMode) {
        float mul = Velk::GPS ? Velk::GPS->aimSniperMul : 0.25f;
        sensitivityX = sens * mul;
        sensitivityY = sens * mul * VerticalMul();
        return;
    }
    sensitivityX = sens;
    sensitivityY = sens * VerticalMul();
    if (_aimMode) {
        // The floor keeps a sight setting of 0 from freezing the view while aiming.
        float sight = std::max(Velk::GPS ? Velk::GPS->aimDefaultSight : 1.f, 0.01f);
        sensitivityX *= sight;
        sensitivityY *= sight;
    }
}

// Only updates the angles; RecoilAndBodyYaw turns the body. On foot the yaw is read back from the
// body each time, so a turn not yet written there is lost at the next call. In a transport
// rotationYmouseX itself carries the yaw on.
void PlayerScript::Look() {
    float ax = VelkInput::GetAxis("Mouse X");
    if (Velk::OH && Velk::GPS && std::abs(ax) > Velk::OH->accelerationThreshold) {
        ax *= Velk::GPS->aimAccelerationValueCached + 1;
    }
    float yaw = isDriveTransport ? rotationYmouseX : engine::EulerAngles(object()->localRotation()).y;
    rotationYmouseX = yaw + ax * sensitivityX;
    rotationXmouseY = engine::Clamp(rotationXmouseY + VelkInput::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
}

// Recoil is played in two stages. First the pending offset moves the view, about a quarter of the
// remainder per frame at 60 frames a second, and its pitch and roll are noted as feedback. Once
// the offset is nearly spent, the feedback is given back more slowly. An offset of -2 in y thus
// raises the pitch by about 2 and later lowers it again. The yaw part is not noted, so a sideways
// kick stays.
void PlayerScript::RecoilAndBodyYaw() {
    float delta = engine::Time::delta();
    engine::Vec3& o = rotationShotOffset;
    if (glm::length(o) > 0.01f) {
        engine::Vec3 d = o * engine::Clamp(delta * kRecoilReturn, 0, 1);
        rotationYmouseX -= d.x;
        rotationXmouseY -= d.y;
        rotationZ -= d.z;
        o -= d;
        rotationShotFeedbackY += d.y;
        rotationShotFeedbackZ += d.z;
    } else if (std::abs(rotationShotFeedbackY) > 0.01f) {
        float k = engine::Clamp(delta * kFeedbackReturn, 0, 1);
        rotationXmouseY += rotationShotFeedbackY * k;
        rotationZ += rotationShotFeedbackZ * k;
        rotationShotFeedbackY -= rotationShotFeedbackY * k;
        rotationShotFeedbackZ -= rotationShotFeedbackZ * k;
    }
    float lookY = VelkInput::GetAxis("Mouse Y");
    // A player who pulls the view down has already undone part of the kick, so that part is taken
    // off the feedback. Stopping at 0 keeps a strong pull from turning into a push the other way.
    if (rotationShotFeedbackY < 0 && lookY < 0) {
        rotationShotFeedbackY -= lookY * sensitivityY;
        if (rotationShotFeedbackY > 0) rotationShotFeedbackY = 0;
    }
    // Here k is a step in degrees, not a share of what is left: 0.05 per frame at 60 frames a
    // second.
    float k = engine::Clamp(delta * kFeedbackReturn, 0, 1);
    for (float* roll : {&rotationZ, &rotationShotFeedbackZ}) {
        if (*roll == 0) continue;
        *roll += *roll < 0 ? k : -k;
        if (std::abs(*roll) < 0.01f) *roll = 0;
    }
    // The body takes the yaw alone. Pitch and roll go to the camera holder in MoveCameraRotation,
    // and the chest bends by the pitch in ThirdPersonAnimUpdate.
    object()->SetLocalRotation(engine::Euler(0, rotationYmouseX, 0));
    if (anim) anim->SetFloat("Y", rotationXmouseY + 5);
}

void PlayerScript::SharedUpdate() {
    UpdateCameraHeight();
    UpdateFirstPersonWalkingAnim();
    MoveCameraRotation();
}

// A crouch lowers the target by the difference of the two configured heights. The clamp matters
// for frames longer than a tenth of a second, which would otherwise carry the camera past its
// target.
void PlayerScript::UpdateCameraHeight() {
    if (!camHolder) return;
    engine::Vec3 target = _camPos;
    if (_isCrouch) target.y -= playerConfig->height - playerConfig->crouchHeight;
    camHolder->SetLocalPosition(
        engine::Lerp(camHolder->localPosition(), target, engine::Clamp01(engine::Time::delta() * kCameraEase)));
}

void PlayerScript::UpdateFirstPersonWalkingAnim() {
    // Stamped before the weapon check, so that the time is also kept for a pawn without a weapon
    // in hand.
    if (grounded) _lastGroundedTime = engine::Time::now();
    if (!weaponGOScript) return;
    if (IsSprint() && _groundedByTime()) {
        weaponGOScript->SprintAnim();
    } else if (nextShotTime < engine::Time::now()) {
        weaponGOScript->IdleAnim();
    }
}

void PlayerScript::MoveCameraRotation() {
    if (!camHolder) return;
    // Type 0 looks with the raw pitch; other types use the value ThirdPersonAnimUpdate eases. In a
    // transport the holder carries the yaw as well, and roll is dropped.
    float pitch = type == 0 ? rotationXmouseY : _rotationY;
    camHolder->SetLocalRotation(
        engine::Euler(-pitch, isDriveTransport ? rotationYmouseX : 0, isDriveTransport ? 0 : rotationZ));
}

void PlayerScript::UpdateFieldOfView() {
    if (!cameraComp) return;
    float zoom = zoom_value;
    // A sight narrows the view further while aiming through it.
    int sight = _aimMode && weaponGOScript ? weaponGOScript->AimUpgradeIndex : -1;
    data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    // Indices 0 and -1 both mean that no sight narrows the view.
    if (sight > 0 && skins && skins->Contains(sight) && skins->all()[static_cast<std::size_t>(sight)]) {
        zoom -= skins->all()[static_cast<std::size_t>(sight)]->fovMainCamera;
    }
    float& fov = cameraComp->fieldOfView;
    // Easing covers only a share of the gap each frame and would never quite arrive, so the last
    // tenth of a degree is jumped.
    fov = std::abs(fov - zoom) < kFovSnap ? zoom : engine::Lerp(fov, zoom, engine::Time::delta() * kCameraEase);
}

// Only sets the target in zoom_value; UpdateFieldOfView moves the camera towards it. While
// rechargingWeapon() holds, both entering and leaving the aim are refused.
void PlayerScript::SetAimMode(bool value) {
    if (type == 1 && _view3face) return;
    if (currentWeapon != -1 && _cw && _cw->weaponGroup == WeaponGroup::Melee) return;
    if (value == _aimMode || rechargingWeapon()) return;
    if (value) {
        _sniperMode = weaponGOScript && weaponGOScript->sniper;
        if (_sniperMode) {
            zoom_value = fieldOfViewZoom;
        } else if (_cw && _cw->UsingBullets != 0) {
            zoom_value = fieldOfViewAim;
            if (UIHUD* hud = ownHud(); hud && hud->crosshair)
                hud->crosshair->ResetSpread(AimSpread(weaponGOScript.get(), *_cw));
        }
    } else {
        _returnToAim = false;
        zoom_value = fieldOfView;
        if (weaponGOScript) weaponGOScript->HideWeapon(false);
        if (UIHUD* hud = ownHud(); hud && hud->aim) {
            hud->aim->texture = nullptr;
            hud->aim->object()->SetActive(false);
        }
        _sniperMode = false;
    }
    // Both mode flags must be final before this point, since the sensitivity and the crosshair
    // below are derived from them.
    _aimMode = value;
    UpdateSensitivity();
    if (weaponGOScript) weaponGOScript->Aim(value);
    // The iron sights of the guns do not lie on the view's centre, where the shot goes, so the crosshair stays while
    // aiming through them; a scope draws its own.
    if (UIHUD* hud = ownHud(); hud && hud->crosshair) hud->crosshair->object()->SetActive(!_sniperMode);
    // Has to come after the crosshair line: leaving a scope clears _sniperMode and shows the
    // crosshair again, and this call hides it for a scoped weapon.
    DrawAims();
}

// True lowers the weapon and remembers to aim again; false raises it. The flag is written after
// SetAimMode because leaving the aim clears it.
void PlayerScript::SetReturnToAim(bool value) {
    if (IsSprint() || dead) {
        _returnToAim = false;
        return;
    }
    SetAimMode(!value);
    _returnToAim = value;
}

// A scoped weapon draws its scope as a view in front of the camera, so the screen's aim texture stays empty; such a
// weapon has no crosshair, aimed or not.
void PlayerScript::DrawAims() {
    if (dead || currentWeapon < 0 || !_cw) return;
    UIHUD* hud = ownHud();
    if (!hud) return;
    if (weaponGOScript && weaponGOScript->sniper && hud->crosshair) hud->crosshair->object()->SetActive(false);
    if (hud->aim) hud->aim->texture = nullptr;
}

void PlayerScript::SetCameraOffset(engine::Vec3 offset) {
    if (!cameraComp) return;
    engine::Ref<SmoothFollow> follow = cameraComp->object()->Get<SmoothFollow>();
    if (!follow) return;
    if (offset != engine::Vec3{0}) {
        // Behind the shoulder, looking where the pawn looks.
        follow->SetPosition(offset);
        follow->SetRotation(engine::Quat{1, 0, 0, 0});
    } else {
        follow->SetPosition(engine::Vec3{0});
        follow->SetRotation(engine::Quat{1, 0, 0, 0});
    }
}

void PlayerScript::ThirdPersonAnimUpdate() {
    // Eased even without a chest, because MoveCameraRotation reads it for types other than 0.
    _rotationY = engine::Lerp(_rotationY, engine::Clamp(rotationXmouseY, minimumY, maximumY),
                              engine::Time::delta() * kChestEase);
    if (!chest) return;
    // A clip that keys no chest leaves it as the last bend wrote it: bend from the pose the animation gave.
    engine::Quat now = chest->localRotation();
    // A rotation that still equals the last one written means no clip has touched the chest, so
    // the stored pose stays the base. Bending what was read back would add up: a pose of 10 bent
    // by 10 gives 0, and the next frame would give -10.
    if (now != _chestWritten) _chestPose = now;
    engine::Vec3 e = engine::EulerAngles(_chestPose);
    _chestWritten = engine::Euler(e.x - _rotationY * playerConfig->thirdPersonYMul, e.y, e.z);
    chest->SetLocalRotation(_chestWritten);
}

void PlayerScript::LateUpdate() {
    SeatedLateUpdate();
    ThirdPersonAnimUpdate();
    if (type == 0 && weaponGOScript && !_paused && !dead && !_view3face) weaponGOScript->FirstPersonLateUpdate();
}

// Without a camera the ray starts at head height and follows the body, so it ignores the pitch.
engine::Ray PlayerScript::getCamRay(bool) const {
    if (!cameraComp) return {object()->position() + engine::kUp * _headHeight(), object()->forward()};
    engine::Object& camera = *cameraComp->object();
    return {camera.position(), camera.forward()};
}

// Gives 1.3 for a standing pawn and sinks by as much as the pawn's height does: with a configured
// height of 1.8, a pawn crouched to 1.2 is aimed at 0.7.
float PlayerScript::getAimHeight() const { return getHeight() - (playerConfig->height - 1.3f); }

float PlayerScript::_headHeight() const { return getHeight() - (playerConfig->height - playerConfig->headHeight); }

float PlayerScript::height() const { return controller ? controller->height() : kDefaultHeight; }

engine::Vec3 PlayerScript::centr() const { return controller ? controller->center() : _centr; }

float PlayerScript::CurrentAccuracy() const { return grounded ? 0 : playerConfig->accuracyOnJump; }

bool PlayerScript::moving() const { return controlForward || controlBackward || controlLeft || controlRight; }

// Tests the view's frame alone, without a distance limit or a check for walls. The z test rejects
// points behind the camera, which can project into the frame too.
bool PlayerScript::InfiniteCameraCanSeePoint(const engine::Camera& camera, engine::Vec3 point) {
    engine::Vec3 viewport = camera.WorldToViewportPoint(point);
    return viewport.z > 0 && viewport.x >= 0 && viewport.x < 1 && viewport.y >= 0 && viewport.y < 1;
}

// Jumps to a new random x and y every stoptime seconds and puts the saved position back at the
// end. The camera is tested again after each wait because it may be gone by then.
engine::Routine PlayerScript::ShakeCamera(float duration, float magnitude, float stoptime) {
    if (!cameraComp) co_return;
    engine::Ref<engine::Object> camera = cameraComp->object();
    float start = engine::Time::now();
    engine::Vec3 original = camera->localPosition();
    while (engine::Time::now() < start + duration && camera) {
        camera->SetLocalPosition(
            {engine::Rng().Range(-magnitude, magnitude), engine::Rng().Range(-magnitude, magnitude), original.z});
        co_await engine::Seconds(stoptime);
    }
    if (camera) camera->SetLocalPosition(original);
}

}  // namespace velk
