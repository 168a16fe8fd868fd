#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "game/weapons/weapon_setup.h"

namespace engine {
class AudioClip;
class AudioSource;
class ClipPlayer;
class Light;
class Material;
class MeshRenderer;
class Renderer;
class ParticleSystem;
}  // namespace engine

/// The weapon that a pawn holds: one per weapon in its slots, made from the weapon's template, set up from its table
/// row and weapon setup. The pawn decides when it fires, reloads and aims; the weapon presents that (sound, shell,
/// animation, muzzle flash), starts the bullet that carries the hit, and shows its first- or third-person model with
/// the skin and modifications of its setup. Kinds of weapon that fire differently derive from it.
namespace velk {

class Pawn;
class PlayerScript;
class StatTrack;
struct DamageMessage;
struct WeaponConfig;
struct WeaponParamsObj;
struct WSkinDescObj;
struct DuloUpgObj;
struct LightUpgObj;

/// Marks a part of a first-person model that a modification switches: `index` is the weapon-skin id of the
/// modification it shows, or negative for a part that no modification switches.
class UpgradeIndexItem : public engine::Component {
public:
    static void Describe(engine::Type<UpgradeIndexItem>& type);
    int index = -1;
};

/// A sight: the first-person model moves by `offset` while aiming through it.
class AimIndexItem : public UpgradeIndexItem {
public:
    static void Describe(engine::Type<AimIndexItem>& type);
    engine::Vec3 offset;
};

/// A laser or flashlight mount: `TransformPoint` is where the beam starts.
class TransformIndexItem : public UpgradeIndexItem {
public:
    static void Describe(engine::Type<TransformIndexItem>& type);
    engine::Ref<engine::Object> TransformPoint;
};

/// The parts of a first-person model that the weapon reaches for while aiming and reloading.
class WeaponCameraFollow : public engine::Component {
public:
    static void Describe(engine::Type<WeaponCameraFollow>& type);
    void Start() override;
    void scopeTxSetActive(bool active);
    void SwitchScopeExcessItemsVisibility(bool isScope);

    engine::Ref<engine::Object> Camera;  // its local rotation carries the clips' camera motion
    engine::Ref<engine::Object> defaultSight, sniperLens, sniperScope, rails, bulletForHide;
    engine::Ref<engine::ParticleSystem> smoke, smokeSilencer;
    std::vector<engine::Ref<engine::Object>> scopeTx;            // shown only while aiming
    std::vector<engine::Ref<engine::Object>> _scopeExcessItems;  // hidden while scoped
    std::vector<engine::Ref<engine::Object>> Skin;               // the parts that take the skin's material
};

/// The weapon's three kinds of shot to one entry: the pawn calls WeaponShot where it runs or shows the shooter,
/// PrimaryAttack elsewhere.
class WeaponScript : public engine::Component {
public:
    static void Describe(engine::Type<WeaponScript>& type);

    // Set-up.
    void Wake() override;
    virtual void Prepare(engine::Ref<PlayerScript> owner, int weaponId, bool renew);
    /// The skin's own version of a clip, or the clip.
    std::shared_ptr<engine::AudioClip> GetAudioClipOverride(const std::shared_ptr<engine::AudioClip>& clip) const;
    /// A re-activated cached weapon runs its first-frame start-up again through this.
    engine::Routine CoCacheStart();
    void PlayerDeadByMe();
    int currentWeaponSkin() const { return currentSetup ? (*currentSetup)[0] : -1; }
    const WeaponParamsObj* row() const;
    PlayerScript* ps() const;

    // Fire, reload and aim.
    virtual bool canShoot();
    virtual void WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                            std::shared_ptr<DamageMessage> dm);
    virtual engine::Routine CreateBullet(engine::Ref<engine::Object> bulletGO, engine::Vec3 shotPoint,
                                         engine::Vec3 hitPoint, std::shared_ptr<DamageMessage> dm);
    virtual void PrimaryAttack(int numWeapon, engine::Vec3 shotPoint, std::shared_ptr<DamageMessage> dm);
    virtual bool CanPlayIdleAnim();
    virtual bool StopPlaySprintAnim();
    void WeaponEmptyClip();
    void WeaponReload();
    void StartPhasedReload();
    void BreakPhasedReload();
    void Aim(bool aim);
    void SniperLeensHide(bool status);
    void SetAudioLoopFalse();

    // Animation.
    void IdleAnim();
    void SprintAnim();
    void Demo();
    void UseGrenade();
    void Holster();
    void RewindAndPlayAnim(const std::string& clip, float fadeLength);
    void IncreaseReloadSpeed(float speedMul);
    void FirstPersonLateUpdate();
    void Start() override;
    void Update() override;
    void Enable() override;
    void Disable() override;
    void Destroy() override;

    // Models.
    virtual void SetView(bool isThirdPerson);
    void CustomizeWeapon(bool isThirdPerson);
    void ActivateModifications();
    void HideWeapon(bool hide);
    void InitFirstPersonLaser();
    void InitThirdPersonLaser();
    void DressArms(int playerSkin, int team);
    void ResetSightOffset();

    // Animated skins, which the weapon and skin previews put on a model and take off again.
    static void AddShaderShowcaseComponent(engine::Object& currentSkin, engine::Ref<engine::Renderer> renderer,
                                           int mode);
    static void AddShaderColorModeComponent(engine::Object& currentSkin, engine::Ref<engine::Renderer> renderer,
                                            int mode);
    static void TryDestroyShaderColorModeComponent(engine::Object& currentSkin);
    std::shared_ptr<engine::Material> GetSkinMaterial(int skinId) const;

    engine::Signal<bool> OnChangeMeshEvent;  // an aim-mesh change completed; true while aiming
    engine::Signal<> OnWeaponShotEvent;

    // From the template.
    engine::Ref<engine::Object> bulletGo;
    engine::Ref<engine::Object> firstPersonGOPrefab;
    engine::Ref<engine::Object> thirdPersonGO;
    engine::Ref<engine::Object> colliderDrop;
    engine::Ref<engine::Object> shellGO;
    engine::Ref<engine::Object> shopGoPrefab;
    std::shared_ptr<engine::AudioClip> shot, shotstil, reload, reloadShort, reloadOpen, reloadClose, empty;
    engine::Ref<engine::AudioSource> reloadAudioSource;
    engine::Ref<engine::AudioSource> _audioAimSource;
    engine::Ref<engine::ParticleSystem> muzzleFlash;  // third-person particles
    float delaySound = 0;                             // seconds from the shot to its sound
    float delayBullet = 0;                            // seconds from the shot to its bullet
    bool isLoopSound = false;
    bool HideBulletBeforeShoot = false;
    std::shared_ptr<WeaponConfig> weaponConfig;
    float TimeToChangeMesh = 0.1f;  // seconds at 100 % aiming speed
    float ScopeSpeed = 10;          // per second
    // First-person clips, played by name on the model's ClipPlayer; empty for none.
    std::string idleAnim, pickupAnim, holsterAnim, reloadOpenAnim, reloadCloseAnim, reloadAnim, reloadShortAnim,
        fireAnim, aimUpAnim, aimDownAnim, aimFireAnim, demoAnim, runAnim, runOutAnim, grenadeAnim;

    // Set up by Prepare.
    engine::Ref<Pawn> owner;
    int weaponId = -1;
    int _skinId = -1;
    std::shared_ptr<WeaponSetup> currentSetup;
    std::string weaponHashCode;  // the weapon setup text
    bool isLocal = true;         // the pawn's own, set by the pawn
    int bullets = 0;             // in reserve
    int clips = 0;               // in the magazine
    int clipSize = 0;
    float DeltaShot = 0;  // seconds between shots
    std::int16_t Damage = 0;
    float WeaponAccuracy = 0;  // spread before the pawn's offset
    float accuarcy = 0;        // spread given to the bullets; the pawn sets it before each shot
    float fatalDistance = 0;
    engine::Vec3 recoil, noAimRecoil;
    float Weight = 0;
    float reloadSpeedMul = 100;  // percent
    float AimingSpeedMul = 100;  // percent
    bool sniper = false, originalSniper = false;
    bool isSilencer = false, isFlashHider = false, isLaser = false;
    bool needAimMove = false;
    int AimUpgradeIndex = -1;
    bool _aim = false;   // aiming requested
    bool aimed = false;  // the aim mesh change completed
    bool _isRecharging = false;

    // The model of the current view.
    engine::Ref<engine::Object> firstPersonGO;
    engine::Ref<WeaponCameraFollow> weaponCameraFollow;
    engine::Ref<StatTrack> trak;
    engine::Ref<engine::Object> shotPointTr, shellThrowPointTr, muzzleFlashGo;
    engine::Ref<engine::ParticleSystem> shootSmoke, shootSilencerSmoke;
    engine::Vec3 originalShift, aimShift, initialSwayPosition;

protected:
    void ApplyModifications();
    void BuildFirstPersonModel();
    void SetUpThirdPersonLight();
    bool IsSkinPart(const engine::Object& part) const;
    void TakeOwner(const engine::Ref<PlayerScript>& player);
    float OwnerAccuracyTerm() const;
    void HideThirdPersonLight();
    void ApplyUpgrade(int type, float value);
    bool OwnerIsLocalPlayer() const;
    bool AnimPlaying(const std::string& clip) const;
    void PlayShotSound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayAttached(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
    void ShowMuzzleEffects();
    void ThrowShell();
    void UpdateLasers();
    void UpdateFirstPersonLaser();
    void UpdateThirdPersonLaser();
    engine::Routine PhasedAnim();
    engine::Routine ClosePhasedReload(bool closeQueued);
    engine::Routine ChangeSightAimMesh(float speedMul);
    engine::Routine ChangeSniperAimMesh(float speedMul);
    void FirstFrameStartUp();
    void ConfigureBullet(engine::Object& bullet, engine::Vec3 hitPoint);
    /// The setup holds that weapon skin in its group's slot.
    bool InSetup(int skinId) const;

    // What the weapon asks of its pawn.
    engine::Ref<engine::Object> OwnerObject() const;
    int OwnerOnlineId() const;
    std::optional<engine::Ray> OwnerCameraRay() const;
    engine::Vec3 OwnerVelocity() const;
    bool OwnerFireGate() const;
    bool OwnerReloading() const;
    bool OwnerAiming() const;
    engine::Vec2 OwnerLookInput() const;
    void OwnerReloadDone();
    bool InShootingRange() const;

    engine::Ref<PlayerScript> _ps;
    engine::Ref<engine::AudioSource> _audio;
    engine::Ref<engine::ClipPlayer> _anim;
    engine::Ref<engine::Light> lightObj;
    engine::Ref<engine::Object> _weaponTransform;
    engine::Ref<engine::Object> _laserDot, _laserLine, _laserFrom;
    engine::Ref<engine::Object> flashlightTr, _thirdLaserLine, _thirdLight;
    engine::Ref<engine::Object> _armMeshRenderer;
    std::shared_ptr<DuloUpgObj> _dulo;
    std::shared_ptr<LightUpgObj> _lenslight;
    std::shared_ptr<WSkinDescObj> _stattrak;
    bool _stattrackSkin = false;
    std::vector<engine::Ref<UpgradeIndexItem>> upgrades;
    std::shared_ptr<engine::Material> scope;
    engine::Vec3 _originalMuzzlePos;
    double _muzzleFlashTime = 0;  // seconds left
    double _lightTime = 0;        // seconds left
    engine::RoutineHandle PhasedReloadRoutine;
    bool startedOnce = false;
    // The materials that each model's renderers had before a skin replaced them.
    std::map<const engine::Object*,
             std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::vector<std::shared_ptr<engine::Material>>>>>
        defaultSkinMaterials;
    // The extra models of the skins each model has worn, by skin id.
    std::map<const engine::Object*, std::map<int, engine::Ref<engine::Object>>> _skinExtras;
};

}  // namespace velk
