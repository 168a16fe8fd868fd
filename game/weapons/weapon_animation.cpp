/*
 * Chooses which animation clip a held weapon plays and runs its per-frame timers, laser, scope and
 * first-person sway. The clip methods first check what is playing, so that a weaker motion such as
 * idling or sprinting does not cut off a stronger one, and most then go through RewindAndPlayAnim.
 * Update counts down the flash and light times that a shot sets, while FirstPersonLateUpdate moves
 * the model around the resting point that aiming shifts.
 */
#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/time.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_script.h"
#include "game/world/scene_effects.h"

namespace velk {
namespace {

constexpr float kFade = 0.3f;  // seconds of a cross-fade

}  // namespace

void WeaponScript::RewindAndPlayAnim(const std::string& clip, float fadeLength) {
    if (!_anim || clip.empty()) return;
    // Rewound first so that a clip which is already playing, such as the fire clip in rapid fire,
    // starts over with each call.
    _anim->Rewind(clip);
    _anim->CrossFade(clip, fadeLength);
}

void WeaponScript::IdleAnim() {
    // Done even for a model without animations: the sway returns to the unaimed position.
    if (firstPersonGO) initialSwayPosition = originalShift;
    if (!_anim) return;
    if (AnimPlaying(pickupAnim) || AnimPlaying(idleAnim) || AnimPlaying(demoAnim) || AnimPlaying(grenadeAnim)) return;
    if (CanPlayIdleAnim()) RewindAndPlayAnim(idleAnim, kFade);
}

bool WeaponScript::CanPlayIdleAnim() {
    if (OwnerReloading() || _aim) return false;
    return !(AnimPlaying(aimUpAnim) || AnimPlaying(aimDownAnim) || AnimPlaying(reloadShortAnim) ||
             AnimPlaying(reloadAnim));
}

bool WeaponScript::StopPlaySprintAnim() { return AnimPlaying(aimFireAnim); }

void WeaponScript::SprintAnim() {
    if (!_anim || runAnim.empty()) return;
    if (AnimPlaying(runAnim) || AnimPlaying(grenadeAnim) || AnimPlaying(fireAnim) || AnimPlaying(demoAnim) ||
        AnimPlaying(pickupAnim) || StopPlaySprintAnim())
        return;
    RewindAndPlayAnim(runAnim, kFade);
}

void WeaponScript::Demo() {
    if (AnimPlaying(reloadAnim) || OwnerReloading() || AnimPlaying(grenadeAnim)) return;
    if (!_anim || demoAnim.empty() || AnimPlaying(demoAnim)) return;
    RewindAndPlayAnim(demoAnim, kFade);
    // Queued behind the demo, so the model settles into idling without a further call.
    if (!idleAnim.empty()) _anim->Queue(idleAnim);
}

void WeaponScript::UseGrenade() {
    if (!_anim || grenadeAnim.empty() || AnimPlaying(grenadeAnim)) return;
    RewindAndPlayAnim(grenadeAnim, kFade);
    if (!idleAnim.empty()) _anim->Queue(idleAnim);
}

void WeaponScript::Holster() {
    if (!_anim || holsterAnim.empty() || AnimPlaying(holsterAnim)) return;
    RewindAndPlayAnim(holsterAnim, kFade);
}

void WeaponScript::IncreaseReloadSpeed(float speedMul) {
    if (!_anim) return;
    // The speed is a percentage: 150 plays the reload clips at 1.5 times their normal rate. An
    // empty name means the weapon lacks that clip.
    if (!reloadShortAnim.empty()) _anim->SetSpeed(reloadShortAnim, speedMul * 0.01f);
    if (!reloadAnim.empty()) _anim->SetSpeed(reloadAnim, speedMul * 0.01f);
}

void WeaponScript::Start() {
    FirstFrameStartUp();
    startedOnce = true;
}

engine::Routine WeaponScript::CoCacheStart() {
    co_await engine::EndOfFrame();
    FirstFrameStartUp();
}

void WeaponScript::FirstFrameStartUp() {
    if (_anim && !pickupAnim.empty()) {
        _anim->Rewind(pickupAnim);
        _anim->CrossFade(pickupAnim, kFade);
        if (!idleAnim.empty()) _anim->Queue(idleAnim);
    }
    if (lightObj) {
        // The object stays active while the light component is off, so a shot needs only to enable
        // the component.
        lightObj->object()->SetActive(true);
        lightObj->SetEnabled(false);
        lightObj->intensity = 2;
    }
    if (muzzleFlash) {
        muzzleFlash->Stop();
        // The particle flash is for other players' weapons; ShowMuzzleEffects likewise plays it
        // only when the owner is not the local player.
        muzzleFlash->object()->SetActive(!OwnerIsLocalPlayer());
    }
    for (const auto& changer : object()->GetAllInChildren<ChangeMaterial>(engine::Search::All))
        changer->ChangeMaterials();
}

void WeaponScript::Update() {
    float delta = engine::Time::delta();
    if (_muzzleFlashTime > 0) {
        _muzzleFlashTime -= delta;
        // Tested inside the outer check, so the flash is switched off once, in the frame its time
        // runs out.
        if (_muzzleFlashTime <= 0) {
            if (muzzleFlash) muzzleFlash->Stop();
            if (muzzleFlashGo) muzzleFlashGo->SetActive(false);
        }
    }
    if (lightObj && _lightTime > 0) {
        _lightTime -= delta;
        if (_lightTime <= 0) lightObj->SetEnabled(false);
    }
    UpdateLasers();
    if (scope) {
        // Red stands for the overall brightness, since the colour is written back as an even grey.
        // It moves toward 1 while aiming and toward 0 otherwise.
        float c = scope->color().r;
        c = engine::Lerp(c, _aim ? 1.f : 0.f, delta * ScopeSpeed);
        scope->SetColor({c, c, c, 1});
    }
}

void WeaponScript::FirstPersonLateUpdate() {
    if (!weaponConfig || !firstPersonGO) return;
    const WeaponConfig& config = *weaponConfig;
    bool aiming = OwnerAiming();
    float amount = aiming ? config.swayAimAmount : config.swayAmount;
    bool scoped = sniper && aiming;
    float limit = scoped ? config.maxSwaySniperAimAmount : config.maxSwayAmount;
    float smooth = scoped ? config.swaySniperAimSmoothValue : config.swaySmoothValue;
    float delta = engine::Time::delta();
    if (needAimMove) {
        // Moves the centre of the sway gradually, so raising the sight does not make the model
        // jump.
        engine::Vec3 target = aiming ? aimShift : originalShift;
        initialSwayPosition =
            engine::Lerp(initialSwayPosition, target, std::clamp(delta * config.aimOffsetTime, 0.f, 1.f));
    }
    engine::Vec2 look = OwnerLookInput();
    // The model lags behind the look input. With an amount of 0.04 and a limit of 0.06, an input
    // of 1 shifts it by -0.04, while an input of 3 would give -0.12 and is held at -0.06.
    float x = std::clamp(-amount * look.x, -limit, limit);
    float y = std::clamp(-amount * look.y, -limit, limit);
    engine::Vec3 target{initialSwayPosition.x + x, initialSwayPosition.y + y, initialSwayPosition.z};
    // The share is capped at 1 so that a long frame cannot overshoot: a smoothing of 6 over 0.25
    // seconds would give 1.5.
    firstPersonGO->SetLocalPosition(
        engine::Lerp(firstPersonGO->localPosition(), target, std::clamp(smooth * delta, 0.f, 1.f)));
}

}  // namespace velk
