#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/compact_vectors.h"
#include "engine/base/math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/routine.h"
#include "game/battle/battle_viewer.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"
#include "game/player/pawn.h"
#include "game/world/world_holder.h"

/// The networked player character: the pawn of this client's own player, of a remote player, or the body of a bot.
/// The client that controls its network view simulates it (input, physics, damage, death) and streams its state; the
/// others interpolate it. One header for the whole class, grouped by topic; each topic has its own source file
/// (player_*.cpp).
namespace engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace velk {

class AutoDestroyScript;
class KelvorPlayer;
class BotScript;
class WeaponScript;
class IWorldPickup;
struct PlayerConfig;
struct WeaponParamsObj;
class SmoothFollow;
class FPSCamera;
class UIHUD;
class TransportScript;

class PlayerScript : public Pawn, public IKvnObservable, public IBattleViewer {
public:
    static void Describe(engine::Type<PlayerScript>& type);

    static constexpr int LAGBUFFERSIZE = 32;
    static constexpr int LAGBUFFERMASK = 31;
    static constexpr float ITEM_USE_TIMEOUT = 2.0f;
    static constexpr int kQuickSlots = 10;
    /// The parking place of a remote pawn that has gone silent.
    static constexpr engine::Vec3 GHETTO{0, -32768, 0};

    struct LagBufferData {
        engine::Vec3 pos;
        engine::Vec2 rot;  // yaw, pitch in degrees
        float time = 0;    // network seconds
    };
    struct DeathInfo {
        double DeathTime = 0;
        engine::Ref<Pawn> LastKiller;
    };
    struct InventarItems {
        float nextUse = 0;
        int cnt = 0;
    };
    enum class PlayerActivity { None = 0, Pickup = 1, Disarm = 2, Use = 3 };

    // Life cycle (player_script.cpp).

    void Wake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void PhysicsStep() override;
    void Destroy() override;

    void OnKelvorInstantiate(KelvorMessageInfo info);
    /// Once: on the controlling client for the own pawn and bots right after their creation, on every pawn at its first
    /// frame.
    void Init();
    /// At the own pawn's first frame and at every accepted respawn.
    void Spawn();

    /// The owning player, looked up again while missing; the lookup also sets `type`, `viewType` and `bot`.
    std::shared_ptr<KelvorPlayer> owner();
    bool checkIsBot();
    std::string playerName();
    int avaId() const;
    int titulId() const;
    bool paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    /// Frame slicing for expensive periodic work.
    bool myTurn() const;
    int getTeam() const override { return team; }

    static engine::Ref<PlayerScript> FromId(int id);
    static engine::Ref<PlayerScript> FromKelvor(const std::shared_ptr<KelvorPlayer>& player);
    static std::shared_ptr<KelvorPlayer> nextMaster();
    static bool isNextMaster();

    void _Vote(int eventId);
    /// The bot brain that drives this body on the client that simulates it.
    void SetLocalBot(engine::Ref<engine::Component> brain) { localBot = std::move(brain); }
    /// The brain attached here, or null.
    BotScript* brain() const;
    /// The brain's obstacle avoidance follows the graphics quality.
    void ChangeQuality();
    bool CheckSkinValidity(int skinId) const;
    void ApplyConfig();

    // State stream and player properties (player_sync.cpp).

    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;
    /// Parks the pawn at GHETTO until its next tick.
    void Ghetto();
    void SynhronizePlayer();
    void _ReadSynhronizePlayer(const engine::Value& props);
    void OnReconnectSerialize(KelvorStream& stream);
    bool parked() const;

    // Respawn, teleport and death camera (player_respawn.cpp).

    void Respawn();
    void Restart(engine::Vec3 position, float yaw, bool freeze);
    /// Cooperative modes only; the place travels as its position and yaw.
    void SurvivalRespawn(engine::Vec3 position, float yaw);
    void Teleport(engine::Vec3 position, engine::Vec3 rotation);
    void _Respawn(engine::Vec3 position, float yaw, KelvorMessageInfo info);
    void _Restart(engine::Vec3 position, float yaw, KelvorMessageInfo info);
    void _SurvivalRespawn(engine::Vec3 position, float yaw, KelvorMessageInfo info);
    void _Teleport(engine::Vec3 position, engine::Vec3 rotation, KelvorMessageInfo info);
    void BecomeDead();
    void SpawnAfterReconnect() { dead = true; }
    void ResetRespawnTimestamp() { _respawnTimeStamp = 0; }
    void DeadUpdate();
    engine::Ref<PlayerScript> SwapFollowTarget(engine::Ref<PlayerScript> killer);
    bool IsGoodFollowTarget() const;
    void GoToFollow();
    void GetCloserToFollowAndSwapViewer();
    void SetViewerForFollow(bool thirdPerson);
    engine::Ref<PlayerScript> FindTeamMateToFollow();
    /// Whole seconds until respawn, for the banner.
    int respawnSecondsLeft() const;

    // Team, appearance and chat (player_team.cpp).

    void SetTeam(int value);
    /// Tells the player in which team his pawn came into the battle.
    void ShowMyTeam();
    void ShowName(bool show);
    void PlayerDressSkin();
    void _PlayerDressSkin(int skin, std::string clothes, KelvorMessageInfo info);
    void ChangeChar();
    void SetView(bool thirdPerson) override;
    /// Lays `material`'s shader and colour over the body's own materials, keeping their textures; null puts
    /// `defaultPlayerMat`, or else the body's own materials, back. The same material again changes nothing.
    void ChangeMaterial(std::shared_ptr<engine::Material> material);
    const std::shared_ptr<engine::Material>& currentPlayerMat() const { return _changedPlayerMat; }
    engine::Ref<engine::Camera> GetCamera() override { return cameraComp; }
    void SetBotProfileCustoms();
    void ChatPlayerMessage(const std::string& message, const std::string& signature, bool teamOnly);
    void ChatMessage(const std::string& line, const std::string& message, const std::string& signature);
    void ChatTeamMessage(const std::string& line, const std::string& message, const std::string& signature, int toTeam);
    void _ChatMessage(std::string line, std::string message, std::string signature, KelvorMessageInfo info);
    void _ChatTeamMessage(std::string line, std::string message, std::string signature, int toTeam,
                          KelvorMessageInfo info);
    /// Accepts a line only as this pawn's name, an optional "(RIP)", ": " and the verified message.
    bool chatFilter(const std::string& line, const std::string& message, const std::string& signature,
                    const KelvorMessageInfo& info);

    // Movement and physics (player_movement.cpp).

    void setPhy(int kind);
    void PhyUpdate();
    void BunnnyPhyUpdate();
    void DropPhyUpdate();
    engine::Vec3 getVelocity() const;
    bool IsSprint() const;
    float _weaponWeight() const;
    float walkSpeed() const { return _walkSpeed + _weaponWeight(); }
    bool IsCrouch() const { return _isCrouch; }
    void SetIsCrouch(bool value);
    void ChangeCrouchState(bool isCrouch);
    bool BlockedGetUp() const;
    float getHeight() const;
    bool _groundedByTime() const;
    bool _groundedByVelocity() const;
    bool freezed() const;
    void Freeze();
    float stamina() const { return _stamina; }
    void DoJump();
    /// The character this pawn plays; null when the catalogue lacks it.
    const CharDescObj* character() const;
    bool HasPerk(CharDescObj::CharPerk perk) const;
    CharDescObj::CharPerk activePerk() const;
    /// Once a second: the regeneration perk.
    void _DoPerk();
    void _Effect(int unused, engine::Vector3i position, KelvorMessageInfo info);
    void JumperPush(engine::Vec3 dir, float force);
    void PlayStepSound();
    /// Plays a clip flat on the pawn's own sound source: the hit marker's tick and the kill confirmations.
    void PlayOwnSound(std::shared_ptr<engine::AudioClip> clip);
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit);
    void OnTriggerEnter(engine::Ref<engine::Collider> other);
    void OnTriggerStay(engine::Ref<engine::Collider> other);
    void TouchPickup(IWorldPickup& pickup, engine::Component& component);
    void OnTriggerExit(engine::Ref<engine::Collider> other);
    static void SetFogMode(int mode);
    static int fogMode() { return _fogMode; }
    /// The horizontal target speeds of this frame's controls, forward and sideways (the owner's reaction).
    engine::Vec2 TargetSpeeds() const;
    /// The move vector for the floor kind of this frame (the owner's reaction).
    void MoveByFloor(engine::Vec2 speeds);

    // Input code, owner's update and remote movement (player_update.cpp).

    void OwnerUpdate();
    void PlayerInput();
    void _RcvInput(int inputCode, KelvorMessageInfo info);
    void PlayerReact();
    void AEStopJump();
    void AE_Up();
    bool hudActive() const { return _hudActive; }
    void SetHudActive(bool value);
    int InputCode() const;
    void RemoteMovement();
    /// The body's run, strafe and jump of a pawn moved here; `placed` when it was set, not walked, to its place.
    void RemoteAnimate(bool placed);
    /// The own camera in water turns the water fog on.
    void UpdateUnderwater();
    bool isUnderwater = false;
    bool isDamageZone = false;  // outside the royale zone, as its last tick found

    // Camera, look and aim (player_camera.cpp).

    bool aimMode() const { return _aimMode; }
    void SetAimMode(bool value);
    bool returnToAim() const { return _returnToAim; }
    void SetReturnToAim(bool value);
    float Zoom() const { return zoom_value; }
    bool view3face() const { return _view3face; }
    void DrawAims();
    void SetCameraOffset(engine::Vec3 offset);
    void SharedUpdate();
    void UpdateCameraHeight();
    void UpdateFirstPersonWalkingAnim();
    void MoveCameraRotation();
    void ThirdPersonAnimUpdate();
    void Look();
    void UpdateSensitivity();
    void RecoilAndBodyYaw();
    void UpdateFieldOfView();
    engine::Ray getCamRay(bool offset = false) const;
    float getAimHeight() const override;
    float _headHeight() const;
    float height() const;
    engine::Vec3 centr() const;
    float CurrentAccuracy() const;
    bool moving() const;
    engine::Vec2 rotation2() const { return {rotationYmouseX, rotationXmouseY}; }
    static bool InfiniteCameraCanSeePoint(const engine::Camera& camera, engine::Vec3 point);
    engine::Routine ShakeCamera(float duration, float magnitude, float stoptime);

    // Quick slots and weapons in hand (player_weapons.cpp).

    static int invSlotOfWeapon(int weaponId);
    const std::array<FastInventar, kQuickSlots>& fastInventar() const { return _inventory; }
    void SetFastInventar(const std::vector<FastInventar>& slots);
    bool IsInInventory(FastInventar item) const;
    int ChosenFastInventar() const { return _chosenFastInventar; }
    void ChoseFastInventar(int num);
    void ChoseFastInventarWheel(int shift);
    void ChoseFirstAvailWeapon();
    void ChangeWeaponSlot(int slot);
    void ChangeWeapon(const std::string& setupText);
    void ChangeWeapon(int weaponId, int skin);
    void _ChangeWeapon(int weaponId, std::optional<std::array<int, 7>> setup);
    void _ChangedWeapon(std::string setupText, KelvorMessageInfo info);
    engine::Ref<engine::Object> InstantiateOrActivate(int weaponId, engine::Vec3 position, engine::Quat rotation);
    void RedrawWeapon();
    void GetNewWeapon(int weaponId, int bullets, int clips, std::optional<std::array<int, 7>> upgrades,
                      bool dropCurrentWeapon, bool isWeaponLocal, bool switchToNewWeapon, bool isMyWeapon);
    void _PrepareNewWeapon(int weaponId, int bullets, int clips, std::optional<std::array<int, 7>> upgrades,
                           bool greedy, bool dropCurrentWeapon, bool isMyWeapon);
    void RemoveWeapon(int weaponId);
    bool _killstreakAvailable() const;
    void GetKillStreakWeapon();
    void _RestoreInventory(bool renew, KelvorMessageInfo info);
    std::vector<FastInventar> MakeBotInventory();
    void BotRestoreInventory(bool renew);
    static std::map<int, int> ParseWeaponExp(const std::string& text);
    void AddWeaponExp(int weaponId, int exp);
    /// Keeps the kill counters of the carried weapons; the battle's end calls it.
    void SaveTrak();
    engine::Ref<WeaponScript> weaponGO() const { return weaponGOScript; }
    /// The skin of the weapon in hand; -1 for none or no weapon.
    int weaponSkin() const;
    const std::string& currentWeaponSetup() const { return _currentWeaponSetup; }
    /// The row of the weapon in hand; null when none.
    const WeaponParamsObj* cw() const { return _cw.get(); }

    // Shooting, reloading, melee and throwing (player_shooting.cpp).

    void CreateShot(engine::Vec3 rayOrigin, engine::Vec3 rayDirection, int weaponId);
    engine::Vec3 calcShotPoint(engine::Vec3 origin, engine::Vec3 direction, float distance);
    void _CreateShot(engine::Vec3 shotFrom, engine::Vec3 shotPoint, KelvorMessageInfo info);
    void _CreateShotMin(KelvorMessageInfo info);
    engine::Vec3 AimAtPoint(engine::Vec3 fromPos, engine::Vec2 rotation, float distance) const;
    void SetRecoilAndAccuracy();
    void CalculateCrosshairSpread();
    bool FireOnButtonUp() const;
    void ReloadGun();
    void UpdateReload();
    void CreateRechargeSound(int weaponId);
    void _CreateRechargeSound(int weaponId, KelvorMessageInfo info);
    void CreateEmptyClipEvent(int weaponId);
    void _CreateEmptyClipEvent(int weaponId, KelvorMessageInfo info);
    void InspectWeapon();

    // Vehicles.

    /// Puts the pawn into a seat of the vehicle, on every client.
    void DriveTransport(engine::Ref<TransportScript> vehicle, int placeToDrive);
    /// Lets the pawn out, moved by the way out of its seat; nothing when it is not seated.
    void ExitTransport(engine::Vec3 exitVector);
    /// Asks its vehicle, if it sits in one, to let it out on every client.
    void LeaveVehicle();
    /// Where the seated pawn stands once out: moved by the way out of its seat where it fits, else on the vehicle's
    /// other side, else on its roof, since a pawn set down inside a wall falls through the world.
    engine::Vec3 ExitPlace(const TransportScript* vehicle, engine::Vec3 exitVector) const;
    void _InspectWeapon(KelvorMessageInfo info);
    bool rechargingWeapon() const { return (_stteFlags & 1) != 0; }
    void SetRechargingWeapon(bool value);
    bool throwingGrenade() const { return (_stteFlags & 2) != 0; }
    void SetThrowingGrenade(bool value);
    void MeleeAttack();
    engine::Routine _MeleeAttack(engine::Ray ray);
    engine::Vec3 throwGrenadePos() const;
    void UseGrenade();
    void StartSmoke();
    engine::Routine ShootSmoke();
    engine::Routine _ThrowGrenade(engine::Ref<engine::Component> grenade);
    engine::Ref<engine::Object> leftHandTransform() const;
    void DisableRigid(engine::Object& bonesRoot);

    // Items, ammunition, pickups and drops (player_items.cpp).

    int itemCnt(int itemNum) const;
    float nextItemUse(int itemNum) const;
    bool canUse(FastInventar item) const;
    int UseItemMagic(int itemNum);
    void DoUseMagic(int itemNum);
    void _UseItemMagic(int itemNum, KelvorMessageInfo info);
    void DoUseSpec(int specNum);
    /// Whether the item of these properties may be placed where the pawn stands or looks; none passes.
    bool CanPlace(const ItemPropsScript* props);
    bool GiveItem(FastInventar item, int count, int slot);
    void GiveHealth(int kind, int amount);
    void GetNewBullets(int bulletGroup, int amount);
    void RestoreBullets(const std::vector<int>& amounts);
    /// Hands weapons or counted items to the pawn's owner.
    void GiveLotOfDrop(const std::vector<FastInventar>& weapons);
    void GiveLotOfDrop(const std::vector<FastInventarCnt>& items);
    void _GiveLotOfDrop(engine::Array payload, KelvorMessageInfo info);
    void DropWeapon(int weaponId);
    void DropWeaponAndClearSlot(int weaponId);
    void DestroyDroppedWeapons();
    void RemoveDroppedWeapon(const engine::Ref<KelvorView>& view);
    void BlockWeaponAutopickup(float seconds);
    void AutoPickupWeapon();
    void PickupItemTrigger();
    bool CanOpenShop() const;
    bool HaveKeys(bool red, bool green, bool blue, bool gold) const;
    PlayerActivity activity() const { return _activity; }

    // Damage entry and damage remote calls (player_damage.cpp).

    void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    /// Damage after one worn armour piece, and after its set's bonus against the weapon's group.
    std::int16_t CalcArmorDamage(std::int16_t damage, const ArmorDescObj& ado, int weaponType) const;
    /// The worn piece that meets a hit `h` above the feet: the helmet for a head shot, the boots low down, else the
    /// vest; null when that place has none.
    const ArmorDescObj* ArmorPieceFor(bool headShot, float h) const;
    /// How much of a hit this client counts towards a remote pawn's death: `damagePing` over the ping, in
    /// milliseconds, within 0.1 and 1; all of it at a ping of 0.
    static float DamageShare(float damagePing, int ping);
    bool CheckValidDamageVector(std::int16_t efromPos, std::int16_t edmgPos, float hf, float hd);
    static std::int16_t encodePosXZ(engine::Vec3 damagePos);
    static engine::Vec3 decodePosXZ(std::int16_t damagePos);
    void TraceDamage(PlayerScript& victim, std::int16_t damage, std::int16_t dist, std::int16_t weaponType);
    engine::Value GetReliablePosRot(float distFactor);
    engine::Vector5b deltaVector();
    engine::Vec3 GetLagBufferPos(float timestamp) const;
    void _TraceDamage(std::int16_t killerId, std::int16_t damage, engine::Vector5b vec, std::int16_t weaponType,
                      engine::Value reliablePosRot, KelvorMessageInfo info);
    void _ApplyDamage(std::int16_t damage, std::int16_t efromPos, std::int16_t edmgPos, std::int16_t h,
                      KelvorMessageInfo info);
    void _ApplyDamage2(std::int16_t weaponType, std::int16_t damage, std::int16_t efromPos, std::int16_t edmgPos,
                       std::int16_t h, KelvorMessageInfo info);
    void _ApplyDamageX(engine::Value weaponType, engine::Value damage, engine::Value fromPos, engine::Value damagePos,
                       KelvorMessageInfo info);
    void _ApplyDamage3(std::int16_t weaponType, std::int16_t damage, engine::Vec3 fromPos, engine::Vec3 damagePos,
                       KelvorMessageInfo info);
    void _ApplyDamage0(std::int16_t killerId, std::int16_t weaponType, std::int16_t damage, engine::Vector3i fromPos,
                       engine::Vector3i damagePos, KelvorMessageInfo info);
    void _SendReliablePosRot(engine::Vec3 pos, engine::Vec2 rot, KelvorMessageInfo info);
    bool ValidatePVEDamage(Pawn* killer, std::int16_t weaponType) const;

    // Damage application, death and kill credit (player_death.cpp).

    void _RealApplyDamage(engine::Ref<Pawn> killer, std::int16_t weaponType, std::int16_t damage, engine::Vec3 fromPos,
                          engine::Vec3 damagePos, const KelvorMessageInfo& info);
    void Die(int id_killer, int myPoints, bool isHeadshot, std::int16_t weaponType, std::int16_t damage);
    void _Die(int id_killer, int myPoints, bool isHeadshot, std::int16_t weaponType, std::int16_t damage,
              KelvorMessageInfo info);
    void YouKilledPlayerFull(int killer_id, int dead_id, std::int16_t weaponType, int points, bool isHeadshot);
    void YouKilledMonster(Pawn& monster, int points);
    void DamageOther(Pawn& other) override;
    void TryToLaunchHelmet(bool isHeadshot);
    void InstantiateOrActivateRagdoll();
    /// What hides the corpse after a while; the battle hides it at once when its player leaves. Null before a death.
    const engine::Ref<AutoDestroyScript>& RagdollAutoDestroy() const { return _ragdollAutoDestroy; }
    /// Each bone of `dst` takes the mesh and materials of its namesake below `src`.
    static void CopyLookRecurse(engine::Object& src, engine::Object& dst);
    void ApplyFlash(engine::Vec3 pos);
    void _ApplyFlash(engine::Vec3 pos, KelvorMessageInfo info);
    /// The own player's full-screen overlays (player_overlays.cpp): water, the flash, pain and a frozen body.
    void DrawOverlays();
    /// The flash's white time runs out, then its white fades.
    void FadeFlash();
    bool flashed() const { return _flashTime > engine::Time::now(); }
    /// How white the flash makes the screen, 0 to 1.
    float flashOpacity() const;
    int maxHealth() const;
    int maxArmor() const;
    bool spawnProtected() const;

    // Identity and ownership.

    int viewType = -1;  // 0: this client controls the network view; 1: another does
    bool bot = false;
    std::shared_ptr<PlayerConfig> playerConfig;
    std::string profileCustom;  // "avatar;title"
    int levelIndex = 0;
    int rating = 0;
    int team = -1;
    int health = 0;
    int armor = 0;
    int kills = 0, score = 0, fragsHelp = 0, frags = 0, points = 0, deadTimes = 0;
    /// Weapon number to the weapon experience gathered in this battle.
    const std::map<int, int>& collectedWeaponExp() const { return CollectedWeaponExp; }
    int pointsForKillMe = 10;
    bool initialized = false;
    double InstantiationTimestamp = 0;
    bool IsFromReconnect = false;
    float spawnTime = 0;
    bool canRestoreInventory = true;
    bool _revived = false;  // the coming respawn is a team mate's revive, which brings little health
    std::vector<std::function<void()>> OnDieEvent;
    std::vector<std::function<void()>> OnRespawnEvent;
    engine::Ref<engine::Component> localBot;

    // Parts of the template.

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Camera> cameraComp;
    engine::Ref<engine::Object> textGO;         // the name plate
    engine::Ref<engine::Object> bones;          // the third-person body
    engine::Ref<engine::Object> weaponObjHand;  // where a third-person weapon is held
    engine::Ref<engine::Object> chest;          // bends with the look pitch in third person
    engine::Ref<engine::Object> head;           // the head bone
    engine::Ref<engine::Object> flagHolder;
    engine::Ref<engine::Object> ragdollPrefab;
    engine::Ref<engine::Object> survivalRespawnPrefab;   // the revive token a survival player leaves where he fell
    std::shared_ptr<engine::Material> RespMat;           // how another player looks under spawn protection
    std::shared_ptr<engine::Material> defaultPlayerMat;  // laid over the body when an override goes; optional
    bool carryingTheFlag = false;
    /// A carried flag is dropped (at death) or sent home (at respawn), as `state` says.
    void LoseFlag(int state);

    // State stream.

    /// m that a pawn played elsewhere may have gone on from where this client last saw it: its stream's lag and the
    /// time between two of its states, some 0.35 s at a sprint.
    static constexpr float kStreamLagReach = 3;
    /// How far the pawn stands from the place as this client knows it: where it is shown here, or, for a pawn played
    /// elsewhere, where its last state put it, whichever is nearer.
    float SeenDistance(engine::Vec3 place) const;

    engine::Vec3 correctPlayerPos;
    engine::Quat correctPlayerRot{1, 0, 0, 0};
    float lastUpdateTime = 0;
    std::array<LagBufferData, LAGBUFFERSIZE> lagBuffer{};
    int lagBufferCnt = 0;

    // Respawn and death camera.

    float deadTime = 0;
    float nextRespawnTime = 0;

    // Appearance.

    int playerSkin = 0;
    std::string playerClothes;
    std::string chatMessage;

    // Movement.

    engine::Vec3 moveDir;
    engine::Vec3 pushVelocity;
    bool grounded = true;
    float _walkSpeed = 5;
    float runSpeed = 5, sprintSpeed = 10, jumpSpeed = 6;
    float strafeSpeed = 4;
    float saveFallVelocity = 10, fallDamage = 10;
    float maxStamina = 10;
    float _JUMP_STAMINA_COST = 0.1f;
    float nextJump = 0;
    int JumpDir = 0;
    float nextMovement = 0;
    CubePhys typePhys = CubePhys::air;
    CubePhys currentTypePhysFloor = CubePhys::air;
    bool isDriveTransport = false;
    engine::Ref<TransportScript> transportToDriveScript;
    int transportToDrivePlace = 0;
    float _distanceToStepSoundFP = 5, _distanceToStepSoundTP = 5;
    std::vector<std::shared_ptr<engine::AudioClip>> stepClips;
    engine::Color waterColor{0, 0.4f, 0.7f, 0.6f};
    engine::Vec2 waterFog{0, 12};  // start and end of the fog under water, units
    engine::Color damageZoneColor{0.55f, 0.12f, 0.16f, 1};
    engine::Vec2 damageZoneFog{0, 36};  // start and end of the fog outside the royale zone, units

    // Controls.

    bool controlForward = false, controlBackward = false, controlLeft = false, controlRight = false;
    bool controlJump = false, controlDown = false, controlFire1 = false, controlFire1Down = false;
    bool controlFire2 = false;
    bool controlJumpHeld = false;  // the jump button is held (swimming, ladders, lifts)
    engine::Vec2 analogMove;
    bool onlyMove = false;

    // Look and aim.

    float rotationYmouseX = 0, rotationXmouseY = 0, rotationZ = 0;
    float minimumY = -90, maximumY = 90;
    float sensitivityX = 15, sensitivityY = 15;
    float fieldOfView = 60, fieldOfViewAim = 30, fieldOfViewZoom = 15;

    // Weapons.

    int currentWeapon = -1;
    int lastWeaponIndex = -1;
    engine::Ref<WeaponScript> weaponGOScript;
    engine::Ref<FPSCamera> fpsCamera;  // the weapon's camera over the world's, made at the first first-person view

    // Shooting.

    float nextShotTime = 0;
    float lastShotTime = 0;
    int shotsInRow = 0;
    float accuracyOffset = 0;
    engine::Vec3 rotationShotOffset;
    float timeToNextShot = 0.3f;  // seconds after the next allowed shot that end a burst
    float nextMeleeTime = 0;
    float crosshairSpread = 0;  // pixels the crosshair wants, for the HUD
    float reloadProgress = 0;   // 0 to 1 while reloading

    // Damage.

    int damageTaken = 0;
    double lastDamageTime = 0;
    float painAlpha = 0;
    DeathInfo deathInfo;

private:
    // Life cycle.
    void FirstFrame();
    void StartOwnPawn();
    void StartOtherPawn();
    void LookUpParts();
    engine::Ref<engine::Camera> FindCamera() const;
    bool isMine();
    /// The battle's HUD when this is the own pawn, else null.
    UIHUD* ownHud() const;
    /// Calls the receiver at once outside a room, else sends the call to `target`.
    template <class... Args>
    void CallAll(std::string_view name, Args&&... args);
    void SetCollisions(bool on);
    void ShowBody(bool visible);

    // Death.
    /// The online id to credit, or nothing when the hit does not count.
    std::optional<int> ValidateHit(const engine::Ref<Pawn>& killer, std::int16_t weaponType, std::int16_t damage,
                                   engine::Vec3 fromPos, engine::Vec3 damagePos, const KelvorMessageInfo& info);
    /// This client's count of what the pawn took, less what it regenerated since the last hit.
    void CountDamageTaken(std::int16_t damage, double sent);
    /// Armour first, then health; at 0 the death is announced.
    void TakeHealth(std::int16_t damage, int credited, bool headShot, std::int16_t weaponType);
    void OwnDeath(Pawn* killer, PlayerScript* killerPlayer);
    void CreditKill(int id_killer, bool isHeadshot, std::int16_t weaponType);
    void CreditAssists(PlayerScript* killerPlayer);
    void DeathView(PlayerScript* killerPlayer);
    bool VoteToDie(const KelvorMessageInfo& info);
    void FireOnce(const engine::Ray& ray);
    void SendLotOfDrop(engine::Array payload);
    /// The one damage call that announces a hit decided here, in the most compact form the case allows.
    void SendDamage(const DamageMessage& dm, PlayerScript* killer, std::int16_t damage, engine::Vec3 hit, float hf,
                    float h);
    void AutoFire(const std::optional<engine::RaycastHit>& hit);
    void UsePrompt(const std::optional<engine::RaycastHit>& hit);
    /// The vehicle within reach of the aim, or while seated the way out; true while it owns the prompt and the key F.
    bool VehiclePrompt(const std::optional<engine::RaycastHit>& hit);
    /// The seated pawn takes its seat's place; a pawn whose vehicle is gone leaves it where it is.
    void FollowSeat();
    /// After every update: the seat's place, the vehicle's pose of its rider, and the own player's seat camera.
    void SeatedLateUpdate();
    bool _vehicleInReach = false;
    /// The HUD's fire button and shoot zone, as the player's options and automatic fire want them.
    void ShowFireButtons();

    std::shared_ptr<KelvorPlayer> _owner;
    std::string _playerName;
    int _myIndex = 0;
    double _respawnTimeStamp = 0;
    engine::Vec3 _respawnPlace{1, 40, 1};
    bool _paused = false;
    int _stteFlags = 0;
    engine::Vec3 _camPos;
    engine::Ref<engine::Object> camHolder;

    // Movement.
    void (PlayerScript::*PhyDelegate)() = &PlayerScript::PhyUpdate;
    float _lastGroundedTime = 0;
    bool _isCrouch = false;
    float _nextCrouchStateChangeTime = 0;
    bool _sprintPressed = false;
    float _additionalGravity = -5;
    float _stamina = 10;
    float _staminaTime = 0;
    int _jumpStep = 0;
    CubePhys _typePhysFloor = CubePhys::air;
    bool _isOnFlat = false;
    int _waterDepth = 0;
    std::string _footStepMaterial;
    engine::Ref<engine::AudioSource> footStepSource;
    engine::Ref<engine::AudioSource> damageSource;
    float _lastStepDistPassed = 0;
    float _nextPerk = 0;
    static inline int _fogMode = 0;
    struct DefaultFog {
        bool fog = false;
        engine::Color color;
        float start = 0, end = 0;
    };
    static inline std::optional<DefaultFog> defaultFog;  // the scene's, while water fog is shown

    // Controls and input code.
    int _lastInputCode = 0;
    float nextControl = 0;
    float _lastDisplayPing = 0;
    float _timeShootingDelay = 0;
    engine::Ref<engine::Object> _lastAimAtGO;
    bool _hudActive = false;

    // Look and aim.
    float rotationShotFeedbackY = 0, rotationShotFeedbackZ = 0;
    float _rotationY = 0;
    engine::Quat _chestPose{1, 0, 0, 0}, _chestWritten{0, 0, 0, 0};
    bool _aimMode = false;
    bool _sniperMode = false;
    float zoom_value = 60;
    bool _returnToAim = false;
    bool _view3face = false;
    engine::Vec3 _centr{0, 1, 0};

    // Appearance and chat.
    int _playerChar = 0;
    float _lastChatMessage = -100;
    int _lastNNChatMsg = 0;

    // Death camera.
    engine::Ref<PlayerScript> _follow;
    bool _needMoveToFollow = false;

    // Quick slots and weapons.
    std::array<FastInventar, kQuickSlots> _inventory{};
    int _chosenFastInventar = -1;
    std::array<engine::Ref<WeaponScript>, kQuickSlots> _weaponSlots{};
    std::shared_ptr<const WeaponParamsObj> _cw;
    std::string _currentWeaponSetup = "-";
    std::optional<std::map<int, std::string>> _weaponPickup;
    bool _autoFire = false;
    float showFastInventoryTime = 0;
    std::map<int, InventarItems> inventarItems;
    bool hasInventarItems = false;
    std::map<int, bool> inventarSpec;
    std::vector<engine::Ref<engine::Object>> ownedSpec;
    std::map<int, int> CollectedWeaponExp;

    // Shooting.
    float rechargingWeaponStart = 0;
    float _additionalSpreadCoef = 0;
    bool ZLeftRecoil = false;
    engine::RoutineHandle smokeRoutine;
    engine::RoutineHandle _throwingGrenadeRoutine;

    // Items.
    float _nextItemUse = 0;
    std::vector<engine::Ref<KelvorView>> _droppedWeapons;
    float _lastDropTime = 0;
    engine::Ref<engine::Component> _touchWeapon;
    PlayerActivity _activity = PlayerActivity::None;

    // Damage.
    LagBufferData _reliableTrace;
    engine::Vector5b _deltaVector{};
    std::uint64_t _cahcedHit = 0;
    bool _cahcedHitResult = false;
    float _localDamage = 0;
    std::map<engine::Ref<PlayerScript>, int> _localDamages;
    std::vector<int> _votemask;  // actor numbers
    // Dead by the owner's state stream, whose "_Die" has not come yet: the stream is unreliable and the call reliable,
    // so on a lossy link the tick can come first, and the call must still count the death.
    bool _deathUnannounced = false;
    engine::Ref<engine::Object> _ragdoll;
    engine::Ref<AutoDestroyScript> _ragdollAutoDestroy;
    float _flashTime = 0, timeflash = 0, alphaflesh = 0;
    std::shared_ptr<engine::Texture> _darknessTx;  // black towards the edges, made on first use
    std::shared_ptr<engine::Material> _changedPlayerMat;
    /// The body's own materials, by renderer, while another is laid over them.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::vector<std::shared_ptr<engine::Material>>>>
        _originalPlayerMat;
};

}  // namespace velk
