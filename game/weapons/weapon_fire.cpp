/*
 * Plays out a weapon's shots, reloads and aim changes. PrimaryAttack leads to WeaponShot, which
 * settles where the bullet starts and ends, starts CreateBullet, and triggers the sound, shell,
 * fire clip and muzzle effects. The flash and light only get a duration here; the weapon's Update
 * switches them off. A reload is either one clip or, for a weapon with an opening clip, a routine
 * that loads round by round and can be broken off. Aim sets the aiming flag before it starts the
 * routine that swaps the sniper's meshes, because that routine reads it.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/quality.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/core/game_utils.h"
#include "game/core/velk.h"
#include "game/net/object_pools.h"
#include "game/weapons/bullets/bullet_script.h"
#include "game/weapons/bullets/special_bullets.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

constexpr engine::LayerMask kShotMask = 8566017;  // every layer a shot can hit
constexpr float kWallNear = 2;                    // units: a wall this close to the camera starts the shot there
constexpr float kLoopTail = 0.25f;                // seconds a looping shot sound goes on after the last shot
constexpr float kMuzzleLightTime = 0.05f;         // seconds
constexpr float kFade = 0.3f;                     // seconds of a cross-fade

}  // namespace

bool WeaponScript::AnimPlaying(const std::string& clip) const {
    return _anim && !clip.empty() && _anim->IsPlaying(clip);
}

bool WeaponScript::canShoot() {
    // An open fire gate lets any weapon shoot. With the gate closed, only a weapon whose
    // parameters exist and are not marked NonAuto may go on.
    if (OwnerFireGate()) return true;
    const WeaponParamsObj* params = row();
    return params && params->weaponFlags != WeaponFlags::NonAuto;
}

void WeaponScript::PlayShotSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!_audio || !clip) return;
    _audio->clip = GetAudioClipOverride(clip);
    // A looping sound that is still running is left alone, so rapid fire does not restart it with
    // each shot.
    if (!(isLoopSound && _audio->isPlaying())) {
        if (delaySound > 0) {
            CallLater(delaySound, [this] { _audio->Play(); }, "shotSound");
        } else {
            _audio->Play();
        }
    }
    if (isLoopSound) {
        _audio->loop = true;
        // Drops the end set by the previous shot. With shots 0.1 seconds apart the loop then goes
        // on without a break and is released 0.25 seconds after the last one.
        CancelCalls("loopEnd");
        CallLater(kLoopTail, [this] { SetAudioLoopFalse(); }, "loopEnd");
    }
}

void WeaponScript::SetAudioLoopFalse() {
    if (_audio) _audio->loop = false;
}

void WeaponScript::WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                              std::shared_ptr<DamageMessage> dm) {
    // The silenced sound needs both the silencer and a clip of its own; otherwise the normal shot
    // is heard.
    if (shot) PlayShotSound(isSilencer && shotstil ? shotstil : shot);
    engine::Vec3 start = shotPointTr ? shotPointTr->position() : object()->position();
    if (OwnerIsLocalPlayer()) {
        if (std::optional<engine::Ray> eye = OwnerCameraRay()) {
            engine::Vec3 toTarget = hitPoint - eye->origin;
            float length = glm::length(toTarget);
            // A target exactly at the camera has no direction, and dividing by its length would be
            // a division by zero.
            if (length > 0) {
                engine::Ray ray{eye->origin, toTarget / length};
                if (auto hit = engine::Physics::Raycast(ray, length, kShotMask, engine::QueryTriggers::Ignore)) {
                    // The look ray may meet something before the given target. A hit 5 units away
                    // becomes the new target; a hit at 1.5 units keeps the target but starts the
                    // bullet at the camera, because the muzzle may already reach past so near a
                    // surface.
                    if (hit->distance > kWallNear) {
                        hitPoint = hit->point;
                    } else {
                        start = eye->origin;
                    }
                }
            }
        }
        ThrowShell();
    }
    StartRoutine(CreateBullet(bulletGO, start, hitPoint, dm));
    const std::string& clip = _aim ? aimFireAnim : fireAnim;
    if (_anim && !clip.empty()) RewindAndPlayAnim(clip, 0);
    // Not queued while aiming, as the idle clip would take the weapon out of its aimed pose.
    if (_anim && !_aim && !idleAnim.empty()) _anim->Queue(idleAnim);
    ShowMuzzleEffects();
}

void WeaponScript::ThrowShell() {
    // Shells are left out at the lowest quality level and for models without a shell or a throw
    // point.
    if (engine::Quality::level() < 1 || !shellGO || !shellThrowPointTr) return;
    engine::Ref<engine::Object> shell =
        CachedObject::Instantiate(shellGO, shellThrowPointTr->position(), shellThrowPointTr->rotation());
    if (!shell) return;
    shell->SetActive(true);
    game::GameUtils::SetLayersRecursively(*shell, "FPSWeapon");
    if (auto body = shell->Get<engine::RigidBody>()) {
        float ownImpulse = weaponConfig ? weaponConfig->playerShellImpulse : 0.5f;
        float sideImpulse = weaponConfig ? weaponConfig->shellImpulse : 1;
        // Clears whatever motion the body still has, so the throw depends only on the two impulses
        // below.
        body->SetVelocity({});
        // Part of the owner's velocity is added, so a shell thrown while running does not seem to
        // fall behind the player.
        body->AddForce(OwnerVelocity() * ownImpulse + shellThrowPointTr->right() * sideImpulse,
                       engine::ForceMode::Impulse);
    }
    // Goes through CachedObject, as its creation did, after a delay of 2.
    CachedObject::Destroy(shell, 2);
}

void WeaponScript::ShowMuzzleEffects() {
    bool local = OwnerIsLocalPlayer();
    // The local player's flash depends on the muzzle device and not on quality; for other players
    // it is the other way round.
    bool shown = local ? !isSilencer && !isFlashHider : engine::Quality::level() >= 1;
    if (!shown) return;
    const WeaponParamsObj* params = row();
    // Leaves before the timers are set and before OnWeaponShotEvent, so a scoped shot shows no
    // flash or light and raises no event.
    if (_aim && params && params->sniper) return;
    _muzzleFlashTime = weaponConfig ? weaponConfig->muzzleTime : 0.2f;
    if (muzzleFlashGo) muzzleFlashGo->SetActive(true);
    if (!local && muzzleFlash) {
        muzzleFlash->Play();
        muzzleFlash->Emit(1);
    }
    if (lightObj && engine::Quality::level() >= 2) {
        lightObj->SetEnabled(true);
        _lightTime = kMuzzleLightTime;
    }
    OnWeaponShotEvent();
}

// The parameters are taken by value, so the coroutine holds its own references to the bullet
// template and the damage message during the delay.
engine::Routine WeaponScript::CreateBullet(engine::Ref<engine::Object> bulletGO, engine::Vec3 shotPoint,
                                           engine::Vec3 hitPoint, std::shared_ptr<DamageMessage> dm) {
    if (delayBullet > 0) co_await engine::Seconds(delayBullet);
    if (!bulletGO) co_return;
    engine::Ref<engine::Object> bullet = CachedObject::Instantiate(bulletGO, shotPoint, {});
    if (!bullet) co_return;
    bullet->LookAt(hitPoint);
    ConfigureBullet(*bullet, hitPoint);
    // The damage has to arrive before the trace is ordered, since the trace is what applies it.
    bullet->Send("SetDamageParam", dm);
    bullet->Send("DoTraceDamage");
}

void WeaponScript::ConfigureBullet(engine::Object& bullet, engine::Vec3 hitPoint) {
    // A bullet may carry one of several scripts, so each kind is looked up on its own. The owner
    // is set before CreateBullet sends the messages that put the bullet to work.
    if (auto rocket = bullet.Get<RocketScript>()) rocket->owner = OwnerObject();
    if (auto explosive = bullet.Get<BulletExplosiveScript>()) explosive->owner = OwnerObject();
    if (auto freezing = bullet.Get<FreezeBullet>()) freezing->owner = OwnerObject();
    auto script = bullet.Get<BulletScript>();
    if (!script) return;
    script->accuarcy = accuarcy;
    script->fatalDistance = fatalDistance;
    script->owner = OwnerObject();
    // This field receives the target of the shot, whereas the parameter of the same name in
    // CreateBullet is its start.
    script->shotPoint = hitPoint;
}

void WeaponScript::PrimaryAttack(int, engine::Vec3 shotPoint, std::shared_ptr<DamageMessage> dm) {
    // The point handed on becomes WeaponShot's hitPoint; the start is worked out there from the
    // muzzle or the camera.
    WeaponShot(bulletGo, shotPoint, std::move(dm));
}

void WeaponScript::WeaponEmptyClip() {
    if (!empty || !_audio) return;
    // An empty clip ends a looping shot sound at once instead of waiting for its tail.
    _audio->loop = false;
    _audio->PlayOneShot(GetAudioClipOverride(empty));
}

void WeaponScript::PlayAttached(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
    if (!clip) return;
    engine::Ref<engine::Object> holder = engine::Object::Create("sound", object());
    auto source = holder->Add<engine::AudioSource>();
    source->clip = clip;
    source->pitch = pitch;
    source->Play();
    // Pitch shortens the playing time: a 2 second clip at pitch 2 is gone after 1 second. The
    // floor of 0.01 keeps a zero pitch from dividing by zero.
    engine::Destroy(holder, clip->length() / std::max(pitch, 0.01f));
}

void WeaponScript::WeaponReload() {
    if (HideBulletBeforeShoot && weaponCameraFollow && weaponCameraFollow->bulletForHide)
        weaponCameraFollow->bulletForHide->SetActive(true);
    if (reload) {
        if (OwnerIsLocalPlayer()) {
            // The pitch uses the same percentage as the reload clip's speed, so sound and motion
            // get faster together. An empty magazine takes the full reload sound, a partly filled
            // one the short one.
            PlayAttached(clips == 0 ? reload : reloadShort, reloadSpeedMul * 0.01f);
        } else if (reloadAudioSource) {
            reloadAudioSource->clip = reload;
            reloadAudioSource->Play();
        }
    }
    if (!_anim) return;
    if (!reloadOpenAnim.empty()) {
        StartPhasedReload();
        return;
    }
    if (reloadAnim.empty()) return;
    // The short clip is used only if rounds are left and the model really has it; otherwise the
    // full reload plays.
    const std::string& clip =
        clips > 0 && !reloadShortAnim.empty() && _anim->HasClip(reloadShortAnim) ? reloadShortAnim : reloadAnim;
    _anim->SetSpeed(clip, reloadSpeedMul * 0.01f);
    RewindAndPlayAnim(clip, 0);
    if (!idleAnim.empty()) _anim->Queue(idleAnim);
}

void WeaponScript::StartPhasedReload() {
    // Stops a reload that is still running, as two routines would both add rounds.
    PhasedReloadRoutine.Stop();
    PhasedReloadRoutine = StartRoutine(PhasedAnim());
}

engine::Routine WeaponScript::PhasedAnim() {
    _isRecharging = true;
    RewindAndPlayAnim(reloadOpenAnim, kFade);
    PlayAttached(reloadOpen, 1);
    if (_anim) co_await engine::Seconds(_anim->length(reloadOpenAnim));
    if (!_anim || reloadAnim.empty()) {
        StartRoutine(ClosePhasedReload(true));
        co_return;
    }
    const WeaponParamsObj* params = row();
    // Ends when the reserve is empty, when the magazine is full, or when something else clears the
    // flag during a wait.
    while (_isRecharging && bullets > 0 && clips < clipSize) {
        _anim->Rewind(reloadAnim);
        _anim->Queue(reloadAnim, 0);
        PlayAttached(reload, 1);
        float length = _anim->length(reloadAnim);
        // The round counts partway through the clip. With a 0.8 second clip and an accrue time of
        // 0.5, it is added after 0.5 seconds and the remaining 0.3 are waited out below. Without a
        // time of its own, it is added at the clip's end.
        float accrue = params && params->TimeToAccrueBullet > 0 ? params->TimeToAccrueBullet : length;
        co_await engine::Seconds(accrue);
        ++clips;
        // In the shooting range the reserve is not used up.
        if (!InShootingRange()) --bullets;
        if (length - accrue > 0) co_await engine::Seconds(length - accrue);
    }
    _isRecharging = false;
    StartRoutine(ClosePhasedReload(true));
}

engine::Routine WeaponScript::ClosePhasedReload(bool closeQueued) {
    if (_anim && !reloadCloseAnim.empty()) {
        // A reload that ran its course queues the closing clip behind the last round's; one that
        // was broken off fades into it immediately.
        if (closeQueued) {
            _anim->Queue(reloadCloseAnim, kFade);
        } else {
            _anim->Rewind(reloadCloseAnim);
            _anim->CrossFade(reloadCloseAnim, kFade);
        }
    }
    PlayAttached(reloadClose, 1);
    if (_anim && !idleAnim.empty()) _anim->Queue(idleAnim);
    if (_anim) co_await engine::Seconds(_anim->length(reloadCloseAnim));
    // The owner hears of the end only after the closing clip's length has passed.
    OwnerReloadDone();
}

void WeaponScript::BreakPhasedReload() {
    // At least one round must be loaded before a reload can be broken off, and one that is already
    // closing is left to finish.
    if (!_anim || reloadCloseAnim.empty() || AnimPlaying(reloadCloseAnim) || clips < 1) return;
    if (PhasedReloadRoutine.running()) {
        PhasedReloadRoutine.Stop();
        StartRoutine(ClosePhasedReload(false));
    }
    _isRecharging = false;
}

void WeaponScript::Aim(bool aim) {
    if (_audioAimSource) {
        // The battle's own aim sounds win over the weapon's; without them the source keeps its clip.
        std::size_t index = aim ? 0 : 1;
        if (Velk::ASS4 && index < Velk::ASS4->AimSounds.size() && Velk::ASS4->AimSounds[index])
            _audioAimSource->clip = Velk::ASS4->AimSounds[index];
        _audioAimSource->pitch = AimingSpeedMul * 0.01f;
        _audioAimSource->Play();
    }
    // Must come before the routine below is started, as it reads the flag to decide whether to
    // wait.
    _aim = aim;
    const std::string& clip = aim ? aimUpAnim : aimDownAnim;
    if (_anim && !clip.empty()) {
        _anim->SetSpeed(clip, AimingSpeedMul * 0.01f);
        RewindAndPlayAnim(clip, 0);
    }
    if (weaponCameraFollow) {
        weaponCameraFollow->scopeTxSetActive(aim);
        weaponCameraFollow->SwitchScopeExcessItemsVisibility(aim);
    }
    if (originalSniper || sniper) StartRoutine(ChangeSniperAimMesh(AimingSpeedMul * 0.01f));
}

engine::Routine WeaponScript::ChangeSniperAimMesh(float speedMul) {
    if (_aim) co_await engine::Seconds(TimeToChangeMesh * speedMul);
    // Reads the flag again after the wait. If the player has stopped aiming in the meantime, the
    // late routine applies the unaimed look and does not bring the scope back.
    aimed = _aim;
    SniperLeensHide(_aim);
    OnChangeMeshEvent(_aim);
}

engine::Routine WeaponScript::ChangeSightAimMesh(float speedMul) {
    if (_aim) co_await engine::Seconds(TimeToChangeMesh * speedMul);
    aimed = _aim;
    OnChangeMeshEvent(_aim);
}

void WeaponScript::SniperLeensHide(bool status) {
    if (_armMeshRenderer) _armMeshRenderer->SetActive(!status);
    if (weaponCameraFollow) {
        if (weaponCameraFollow->sniperLens) weaponCameraFollow->sniperLens->SetActive(!status);
        if (weaponCameraFollow->sniperScope) weaponCameraFollow->sniperScope->SetActive(status);
    }
    for (const auto& item : upgrades) {
        if (!item) continue;
        if (status) {
            item->object()->SetActive(false);
        } else if (item->index >= 0) {
            // Leaving the scope brings back only the modifications that the current setup holds,
            // not each one that the model carries.
            item->object()->SetActive(InSetup(item->index));
        }
    }
}

}  // namespace velk
