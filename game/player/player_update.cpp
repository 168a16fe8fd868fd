// The per-frame driver of every player pawn: the owner's update that reads the input, sends the input code and
// reacts with movement, aim and fire, the receiver of the input code, and the interpolation of pawns simulated
// elsewhere.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/bomb/bomb_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/lox_localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/hud_panels.h"
#include "game/hud/menus/game_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/input/desktop_controls.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/vehicles/transport_script.h"
#include "game/weapons/pickups.h"
#include "game/weapons/placed/auto_canon.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/world/map_item.h"

namespace velk {

namespace {

// Compared with the eased stick, not the raw axis, to decide whether a direction counts as
// pressed.
constexpr float kDeadZone = 0.02f;
constexpr float kStickEase = 5;  // per second
// Alpha lost per second: a full 1 is gone after five seconds.
constexpr float kPainFade = 0.2f;
constexpr float kPerkPeriod = 1;
constexpr float kRemoteStepSpeed = 0.4f;

// These values travel in the input code: InputCode packs them and _RcvInput unpacks them on the
// other clients. Each must stay a single bit of its own, and sender and receiver must agree on it.
enum InputBit {
    kForward = 1,
    kBackward = 2,
    kLeft = 4,
    kRight = 8,
    kJump = 16,
    kFire = 32,
    kThrow = 64,
    kAim = 128,
    kSprint = 256,
    kCrouch = 512,
};

bool KeyDown(int code) { return VelkInput::KeyPressed(code); }

/// A key held down, on its virtual row or on the device itself.
bool KeyHeld(int code) {
    // A letter typed into the chat must not count as a held key, or writing an "e" beside a
    // planted bomb would defuse it.
    if (VelkInput::TextFocused()) return false;
    return VelkInput::GetKey(code) || engine::Input::Key(VelkInput::KeyName(code));
}

constexpr std::string_view kUsePrompt = "hud_use", kDefusePrompt = "BCS_touch_disarm";
constexpr std::string_view kPlantPrompt = "BCS_touch_plant";
constexpr float kUsePromptWidth = 120, kDefusePromptWidth = 184;

/// The use prompt reads "use", or what the use key does to the thing in sight; its pill fits the words.
void SetUsePrompt(UIHUD& hud, std::string_view key, float width) {
    if (!hud.useActivity) return;
    // The plant is done with fire, not with the use key, so its prompt shows no key.
    for (const char* badge : {"key", "letter"}) {
        if (engine::Ref<engine::Object> part = hud.useActivity->object()->Find(badge))
            part->SetActive(key != kPlantPrompt);
    }
    engine::Ref<engine::Object> words = hud.useActivity->object()->Find("text");
    engine::Ref<LoxLocalize> text = words ? words->Get<LoxLocalize>() : engine::Ref<LoxLocalize>{};
    // UsePrompt may call this each frame, so an unchanged key stops here, before the text is
    // localized again. The width therefore changes just when the key does.
    if (!text || text->key == key) return;
    text->key = std::string(key);
    text->OnLocalize();
    hud.useActivity->size.x = width;
}

float Ease(float stored, float axis) {
    return axis != 0 ? engine::Lerp(stored, axis, engine::Time::delta() * kStickEase) : 0.f;
}

}  // namespace

// Work common to both kinds of pawn comes first: effects, perks, collider size and spawn
// protection. Then the own pawn (type 0) goes through OwnerUpdate and the others through
// RemoteMovement. The field of view is updated last, after the aim state may have changed.
void PlayerScript::Update() {
    if (fireObj) fireObj->SetPosition(object()->position());
    painAlpha = std::max(0.f, painAlpha - kPainFade * engine::Time::delta());
    if (_nextPerk < engine::Time::now()) {
        _nextPerk = engine::Time::now() + kPerkPeriod;
        _DoPerk();
    }
    if (controller) {
        controller->SetHeight(getHeight());
        // The centre sits at half the height, so the bottom of the collider stays at the pawn's
        // origin when the height changes: a height of 1.8 gives a centre of 0.9.
        controller->SetCenter({0, getHeight() * 0.5f, 0});
    }
    if (type == 0 || !_view3face) SharedUpdate();
    // Whoever else just appeared shows that he cannot be hurt yet; a bot's body too, which this client may run.
    if (type != 0 || bot) {
        if (spawnProtected()) {
            if (RespMat) ChangeMaterial(RespMat);
        } else if (_changedPlayerMat && _changedPlayerMat == RespMat) {
            // Taken off only when it is the spawn material that is on, so an override laid for
            // another reason survives.
            ChangeMaterial(nullptr);
        }
    }
    if (type == 0) {
        OwnerUpdate();
    } else {
        RemoteMovement();
        if (isDriveTransport && transportToDriveScript && !dead)
            transportToDriveScript->AnimateDriver(transportToDrivePlace, *this);
    }
    UpdateFieldOfView();
}

// The order matters: the dead branch off early, the control flags are cleared, PlayerInput fills
// them from the devices, and PlayerReact turns them into movement and shots.
void PlayerScript::OwnerUpdate() {
    GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
    if (mode) mode->HudDisplay(dead);
    // The battle chat reads its own keys: Return for everyone, T for the team.
    if (engine::Ref<DesktopControls> desktop = DesktopControls::instance()) {
        bool menu = BattleMenuKeys::AnyOpen();
        bool control = !dead && !_paused && !_hudActive && !menu;
        // Told only when the state changes, not in each frame.
        if (desktop->pawnControl() != control) desktop->SetPawnControl(control);
    }
    UpdateUnderwater();
    if (dead) return DeadUpdate();
    // PlayerInput may be skipped below, while paused or before nextControl has passed. Without
    // this clearing the last keys would then act as if still held.
    controlForward = controlBackward = controlLeft = controlRight = false;
    controlJump = controlJumpHeld = controlDown = controlFire1 = controlFire2 = false;
    controlFire1Down = false;
    if (!_paused && nextControl < engine::Time::now()) PlayerInput();
    if (auto* pickup = dynamic_cast<IWorldPickup*>(_touchWeapon.get());
        _activity == PlayerActivity::Pickup && pickup && !pickup->IsDestroyed()) {
        if (UIHUD* hud = ownHud()) hud->ActivateWeaponPickupButton(pickup->TryGetIndex());
        // One second must pass after a drop, otherwise a weapon just thrown away would be picked
        // up again at once.
        if (engine::Time::now() >= _lastDropTime + 1) AutoPickupWeapon();
    }
    PlayerReact();
    UpdateReload();
}

// Tests the eye, not the body. The cube at the eye is asked first; the sphere query against the
// water layer runs just when that says no and the body itself is in water. It is called before the
// dead leave OwnerUpdate, so fog and flash go on for them too.
void PlayerScript::UpdateUnderwater() {
    constexpr std::uint32_t kWaterMask = 1u << GameLayer::Water;
    constexpr float kProbe = 0.1f;
    bool water = false;
    if (cameraComp) {
        engine::Vec3 eye = cameraComp->object()->position();
        water = Velk::WHS && Velk::WHS->GetCubePhysType(eye) == CubePhys::water;
        if (!water && typePhys == CubePhys::water) {
            water = !engine::Physics::OverlapSphere(eye, kProbe, kWaterMask, engine::QueryTriggers::Hit).empty();
        }
    }
    isUnderwater = water;
    FadeFlash();
    // The damage zone wins over water: a pawn under water inside one gets mode 2, not 1.
    SetFogMode(isDamageZone ? 2 : water ? 1 : 0);
}

// Reads the devices into the control flags that PlayerReact uses later in the same frame, and
// tells the other clients when the resulting code differs from the last one sent. Looking around
// works with the chat open too.
void PlayerScript::PlayerInput() {
    UpdateSensitivity();
    Look();
    bool chatOpen = VelkInput::TextFocused();
    // While a chat line is being typed, fire is the one control read here; the movement flags stay
    // cleared from OwnerUpdate and the pawn is put into its standing animation.
    if (chatOpen) {
        // A released fire row reads -1: only a held one fires.
        controlFire1 = VelkInput::GetAxis("Fire1") > 0;
        controlFire1Down = VelkInput::GetButtonDown("Fire1");
        if (anim) {
            anim->SetInteger("JumpDir", 0);
            anim->SetFloat("Speed", 0);
        }
        return;
    }
    // Keys 1 to 6 choose slots 0 to 5. Slot 6 is on Q instead of 7, and the row goes on with 8, 9
    // and 0 for slots 7, 8 and 9.
    for (int digit = 0; digit < 6; ++digit) {
        if (KeyDown('1' + digit)) ChoseFastInventar(digit);
    }
    if (KeyDown('q')) ChoseFastInventar(6);
    if (KeyDown('8')) ChoseFastInventar(7);
    if (KeyDown('9')) ChoseFastInventar(8);
    if (KeyDown('0')) ChoseFastInventar(9);
    if (KeyDown('z')) GetKillStreakWeapon();
    if (KeyDown('x') && currentWeapon >= 0) DropWeaponAndClearSlot(-1);
    float wheel = VelkInput::GetAxis("Mouse ScrollWheel");
    if (wheel > 0) ChoseFastInventarWheel(1);
    if (wheel < 0) ChoseFastInventarWheel(-1);
    if (KeyDown('c')) {
        if (UIHUD* hud = ownHud()) hud->ShowWeaponsSelect();
    }
    _sprintPressed = VelkInput::GetKey(304);
    if (VelkInput::GetButtonDown("Down")) SetIsCrouch(!_isCrouch);
    if (isDriveTransport || freezed()) {
        // Emptied rather than left alone, so that the easing starts from rest once the pawn can
        // walk again.
        analogMove = engine::Vec2{0};
    } else {
        analogMove.x = Ease(analogMove.x, VelkInput::GetAxis("Horizontal"));
        analogMove.y = Ease(analogMove.y, VelkInput::GetAxis("Vertical"));
        controlLeft = analogMove.x < -kDeadZone;
        controlRight = analogMove.x > kDeadZone;
        controlBackward = analogMove.y < -kDeadZone;
        controlForward = analogMove.y > kDeadZone;
    }
    if (currentWeapon != -1 && _stteFlags == 0) {
        // Two ways to aim: with holdAimButton the mode follows the key in each frame, otherwise
        // each press flips it.
        if (Velk::OH && Velk::OH->holdAimButton) {
            SetAimMode(VelkInput::GetKey(324));
        } else if (VelkInput::GetKeyDown(324)) {
            SetAimMode(!_aimMode);
        }
    }
    // Some weapons fire when the button is released, so for them the release is the shot and
    // holding does nothing. A grenade being thrown blocks both kinds.
    bool fire = FireOnButtonUp() ? VelkInput::GetButtonUp("Fire1") : VelkInput::GetButton("Fire1");
    controlFire1 = fire && !throwingGrenade();
    controlFire2 = VelkInput::GetButton("Fire2");
    controlFire1Down = VelkInput::GetButtonDown("Fire1");
    controlJump = VelkInput::GetButtonDown("Jump") && !freezed();
    controlJumpHeld = VelkInput::GetButton("Jump") && !freezed();
    controlDown = VelkInput::GetButtonDown("Down");
    if (KeyDown('e')) PickupItemTrigger();
    if (KeyDown('f') && !isDriveTransport && !_vehicleInReach) InspectWeapon();
    int code = InputCode();
    // A key held for seconds costs one message, not one per frame. The jump flag is set just in
    // the frame of the press, so a jump sends two codes: one with the bit and one without.
    if (code != _lastInputCode) {
        if (OrdaneNetwork::inRoom()) kelvorView()->RPC("_RcvInput", KelvorTargets::Others, {code});
        _lastInputCode = code;
    }
}

// Forward with sprint and aim, for example, gives 1 + 256 + 128 = 385.
int PlayerScript::InputCode() const {
    return (controlForward ? kForward : 0) | (controlBackward ? kBackward : 0) | (controlLeft ? kLeft : 0) |
           (controlRight ? kRight : 0) | (controlJump ? kJump : 0) | (controlFire1 ? kFire : 0) |
           (throwingGrenade() ? kThrow : 0) | (_aimMode ? kAim : 0) | (_sprintPressed ? kSprint : 0) |
           (_isCrouch ? kCrouch : 0);
}

// Rebuilds the owner's movement from his keys. The resulting moveDir is relative to the body, and
// RemoteMovement uses it to carry the pawn on between two position updates.
void PlayerScript::_RcvInput(int inputCode, KelvorMessageInfo info) {
    if (!IsOwnerSender(info)) return;
    controlForward = inputCode & kForward;
    controlBackward = inputCode & kBackward;
    controlLeft = inputCode & kLeft;
    controlRight = inputCode & kRight;
    controlJump = inputCode & kJump;
    SetThrowingGrenade(inputCode & kThrow);
    // The aim mode is followed just for a pawn being watched in first person.
    if (!_view3face) SetAimMode(inputCode & kAim);
    _sprintPressed = inputCode & kSprint;
    SetIsCrouch(inputCode & kCrouch);
    float w = _weaponWeight();
    float forward = controlForward ? runSpeed + w : (controlBackward ? w - runSpeed : 0);
    float side = controlLeft ? w - strafeSpeed : (controlRight ? strafeSpeed + w : 0);
    if (grounded && controlJump && nextJump < engine::Time::now()) {
        if (anim) anim->SetTrigger("IsJump");
        moveDir.y += jumpSpeed;
        // The code keeps its jump bit until the next one arrives, and this delay keeps a repeated
        // code from adding jumpSpeed twice in a row.
        nextJump = engine::Time::now() + playerConfig->jumpDelay;
        // Dated half a second back, so that a check on the time since the last ground contact
        // takes the pawn for airborne right from the take-off.
        _lastGroundedTime = engine::Time::now() - 0.5f;
    }
    moveDir.x = side;
    moveDir.z = forward;
}

// Runs in two halves. Recoil, camera height, movement and step sounds come first and happen even
// with a menu open; after the return below come animation, targeting, prompts and the shot. It
// also runs in frames without input, on cleared flags.
void PlayerScript::PlayerReact() {
    engine::Time::SetScale(1);
    _stamina = engine::Clamp(_stamina, 0, maxStamina);
    // Taken before recoil and movement, and used for both the targeting and the shot, so what the
    // player is shown as a target and what he fires at lie on one line.
    engine::Ray ray = getCamRay();
    float aimDistance = _aimMode ? playerConfig->autoFireDistAim : playerConfig->autoFireDist;
    // The weapon may stretch the configured distance but never past its own range: 50 with a
    // factor of 1.5 would be 75, and a range of 60 cuts it to 60.
    if (_cw) aimDistance = std::min(aimDistance * _cw->autoFireDistMul, _cw->Distance);
    bool canControl = !isDriveTransport ||
                      (transportToDriveScript && transportToDriveScript->SeatCanUseOwnWeapon(transportToDrivePlace));
    if (!_paused && canControl) RecoilAndBodyYaw();
    engine::Vec2 speeds = TargetSpeeds();
    if (typePhys == CubePhys::air || typePhys == CubePhys::solid) UpdateCameraHeight();
    MoveByFloor(speeds);
    if (!dead && !isDriveTransport && _typePhysFloor != CubePhys::air &&
        (std::abs(speeds.x) > 0.1f || std::abs(speeds.y) > 0.1f)) {
        // Steps are counted by the way covered, not by time, so faster running sounds faster.
        // While crouching the way still adds up without a sound, so the first step after standing
        // up may be heard at once.
        _lastStepDistPassed += glm::length(moveDir);
        if (_lastStepDistPassed > _distanceToStepSoundFP && !_isCrouch) {
            PlayStepSound();
            _lastStepDistPassed = 0;
        }
    }
    currentTypePhysFloor = _typePhysFloor;
    // The vertical part is kept, so a pause does not hold a falling pawn in the air.
    if (_paused) moveDir.x = moveDir.z = 0;
    // A menu that waits for a click keeps the pawn from aiming, using, firing and reloading; it still moves.
    if (onlyMove || BattleMenuKeys::AnyOpen()) return;
    if (anim && grounded) {
        engine::Vec3 flat{moveDir.x, 0, moveDir.z};
        anim->SetFloat("Speed", glm::length(flat));
        anim->SetFloat("X", engine::Lerp(anim->GetFloat("X"), flat.x, engine::Time::delta() * 10));
        anim->SetFloat("Z", engine::Lerp(anim->GetFloat("Z"), flat.z, engine::Time::delta() * 10));
    }
    // The prompts look at trigger boxes too (the supply car's slots are ones), automatic fire only at what a shot
    // meets.
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(ray, aimDistance, GameLayerMask::all, engine::QueryTriggers::Hit);
    std::optional<engine::RaycastHit> hit;
    // This and the search for the first solid hit both go by the order of the list, so the nearest
    // hit has to come first.
    if (!hits.empty()) hit = hits.front();
    auto solid = std::ranges::find_if(hits, [](const engine::RaycastHit& h) { return !h.collider->isTrigger(); });
    // Must run before the shot below, because it fires by setting controlFire1 as if the button
    // were pressed.
    AutoFire(solid == hits.end() ? std::nullopt : std::optional<engine::RaycastHit>(*solid));
    // Set before UsePrompt, which gives a vehicle in reach precedence over an item. PlayerInput
    // reads the value of the frame before to keep F from inspecting the weapon beside a vehicle.
    _vehicleInReach = VehiclePrompt(hit);
    UsePrompt(hit);
    ShowFireButtons();
    if (!Velk::OH || Velk::OH->DynamicCrosshair) CalculateCrosshairSpread();  // on by default
    if (KeyDown('g') && JumpDir == 0 && !_paused) UseGrenade();
    // A weapon loaded in phases can break off its reload: a fresh press of fire ends it, while a
    // button merely held does not.
    if (rechargingWeapon() && _cw && _cw->PhasedReload && weaponGOScript && VelkInput::GetButtonDown("Fire1")) {
        weaponGOScript->BreakPhasedReload();
    }
    bool canShoot = canControl && !_paused && !rechargingWeapon() && currentWeapon >= 0 && weaponGOScript;
    if (canShoot && controlFire1 && nextShotTime < engine::Time::now()) FireOnce(ray);
    // The row of shots ends when fire is released and timeToNextShot has passed after the moment
    // the next shot was possible. Quick taps therefore still count as one row.
    if (!controlFire1 && engine::Time::now() >= nextShotTime + timeToNextShot) shotsInRow = 0;
    if (_cw && _cw->exitAimAfterShot && _returnToAim && nextShotTime < engine::Time::now()) SetReturnToAim(false);
    if (KeyDown('r')) ReloadGun();
    if (KeyDown('y')) SetHudActive(!_hudActive);
}

// Fires for the player when the sight rests on a target. The first sight of one starts a delay,
// the shot follows once it is over, and losing the target clears it, so that looking back starts
// the wait anew.
void PlayerScript::AutoFire(const std::optional<engine::RaycastHit>& hit) {
    UIHUD* hud = ownHud();
    auto noTarget = [&] {
        _timeShootingDelay = 0;
        if (hud && hud->aimCrosshair) ShowObject(hud->aimCrosshair->object(), false);
    };
    if (!hit || !hit->collider) return noTarget();
    engine::Ref<engine::Object> root = hit->collider->object()->root();
    int layer = hit->collider->object()->layer();
    bool target = layer == GameLayer::Bones || layer == GameLayer::Monster || layer == GameLayer::Player ||
                  layer == GameLayer::shootable || root->layer() == GameLayer::Player;
    if (!_autoFire || !target) return noTarget();
    if (engine::Ref<PlayerScript> other = root->Get<PlayerScript>()) {
        bool mate = Velk::BCS && Velk::BCS->gameMode == GameMode::teams && other->team == team;
        bool cooperative = Velk::BCS && Velk::BCS->gameMode == GameMode::cooperative;
        // Teammates are spared in team mode, and in cooperative mode no player is fired at.
        if (mate || cooperative) return noTarget();
    }
    // An enemy's turret is fired at as soon as no earlier delay is pending; a friend's only after the delay.
    bool delayed = true;
    if (engine::Ref<AutoCanon> turret = root->Get<AutoCanon>()) {
        GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
        delayed = mode && mode->IsFriend(*turret, *this);
    }
    float delay = layer == GameLayer::shootable ? playerConfig->delayItemShootable : playerConfig->delaySniperShooting;
    // A factor of 0 means the weapon sets none; multiplying by it would remove the delay.
    if (_cw && _cw->delayAutoShootableMul != 0) delay *= _cw->delayAutoShootableMul;
    if (!_lastAimAtGO) _timeShootingDelay = 0;
    float now = engine::Time::now();
    if (delayed && _timeShootingDelay <= 0) {
        // With a delay of 0.5 at time 10, fire begins at 10.5. The stored time then lies in the
        // past and stays there, so fire goes on in each frame while the same target is in sight.
        _timeShootingDelay = now + delay;
        _lastAimAtGO = root;
        if (hud && hud->aimCrosshair) {
            // The ring closes in over the delay, from where the configuration opens it.
            ShowObject(hud->aimCrosshair->object(), true);
            // A speed: a delay of 0.5 seconds gives 2 per second. A delay of zero gives 0 instead
            // of a division by zero.
            hud->aimCrosshair->delta = delay > 0 ? 1 / delay : 0;
            hud->aimCrosshair->ResetSpread(playerConfig->aimCrosshair);
            hud->aimCrosshair->TargetSpread = 0;
        }
    }
    if (now >= _timeShootingDelay) {
        controlFire1 = controlFire1Down = true;
        // When the sight has moved straight to another target, clearing the time makes the next
        // frame start a full delay for it.
        if (_lastAimAtGO != root) _timeShootingDelay = 0;
    }
}

// Tries three prompts in order and shows the first that fits: planting the bomb, defusing it,
// using an item. The first two return early, so the use key cannot also activate an item in that
// frame.
void PlayerScript::UsePrompt(const std::optional<engine::RaycastHit>& hit) {
    constexpr float kUseReach = 2;
    engine::Ref<engine::Object> item;
    if (hit && hit->collider && hit->distance < kUseReach) {
        engine::Ref<engine::Object> touched = hit->collider->object();
        if (touched->layer() == GameLayer::Item) {
            item = touched;
        } else {
            // The ray may hit a body that merely contains the usable part, so its children are
            // searched for the first collider on the item layer.
            for (const engine::Ref<engine::Collider>& part : touched->GetAllInChildren<engine::Collider>()) {
                if (part->object()->layer() == GameLayer::Item) {
                    item = part->object();
                    break;
                }
            }
        }
    }
    // At a bomb site the bomb's carrier is told to plant it: he holds fire with the bomb in hand.
    BombController* bombMode = BombController::controller();
    BombScript* carried = bombMode && bombMode->bps ? bombMode->bps.get() : nullptr;
    if (carried && carried->carrier() == this && bombMode->canPlant(object()->position())) {
        if (UIHUD* hud = ownHud(); hud && hud->useActivity) {
            SetUsePrompt(*hud, kPlantPrompt, kDefusePromptWidth);
            hud->useActivity->object()->SetActive(true);
        }
        return;
    }
    engine::Ref<BombScript> bomb = item ? item->GetInParents<BombScript>() : engine::Ref<BombScript>{};
    if (bomb && bomb->planted() && !bomb->disarmed() && BombController::canDisarm(bomb.get())) {
        if (UIHUD* hud = ownHud(); hud && hud->useActivity) {
            SetUsePrompt(*hud, kDefusePrompt, kDefusePromptWidth);
            hud->useActivity->object()->SetActive(true);
        }
        // The defuse goes on for as long as the use key is held.
        if (KeyHeld('e')) {
            bomb->ActivateByPlayer(*this);
            _activity = PlayerActivity::Disarm;
        }
        return;
    }
    engine::Ref<ItemBase> usable = item ? item->GetInParents<ItemBase>() : engine::Ref<ItemBase>{};
    bool prompt = !_vehicleInReach && usable && usable->canActivate;
    // The HUD is touched just when the prompt has to appear or vanish.
    if (UIHUD* hud = ownHud(); hud && hud->useActivity && hud->useActivity->object()->activeSelf() != prompt) {
        SetUsePrompt(*hud, kUsePrompt, kUsePromptWidth);
        hud->useActivity->object()->SetActive(prompt);
    }
    if (!prompt) {
        // Clears the two activities set in this method; others, such as a pickup, are left to the
        // code that set them.
        if (_activity == PlayerActivity::Use || _activity == PlayerActivity::Disarm) _activity = PlayerActivity::None;
        return;
    }
    if (KeyDown('e')) {
        // Sent upwards from the collider's object, since the item script may sit on one of its
        // parents.
        item->SendUp("Activate", engine::Ref<engine::Component>(this));
    } else {
        _activity = PlayerActivity::Use;
    }
}

void PlayerScript::ShowFireButtons() {
    UIHUD* hud = ownHud();
    if (!hud || !Velk::OH) return;
    // With automatic fire the player may do without them; the mode's bits hide each on its own.
    bool visible = !_autoFire || Velk::OH->visibleShootButton;
    // Bit 1 hides the button and bit 2 the zone: mode 2 shows the button alone, mode 3 hides both.
    int mode = Velk::OH->shootButtonMode;
    ShowObject(hud->fire, visible && (mode & 1) == 0);
    if (hud->shootZone) ShowObject(hud->shootZone->object(), visible && (mode & 2) == 0);
}

// Ends the jump delay early. The test asks for a time strictly before now, so the next jump is
// possible from the following frame.
void PlayerScript::AEStopJump() { nextJump = engine::Time::now(); }

// Gives control back in the same way: OwnerUpdate reads input again as soon as the clock has
// passed this moment.
void PlayerScript::AE_Up() { nextControl = engine::Time::now(); }

// The flag also takes the desktop controls off the pawn, through the check in OwnerUpdate.
void PlayerScript::SetHudActive(bool value) {
    _hudActive = value;
    if (UIHUD* hud = ownHud()) hud->SetTouchUIStatus(value);
}

// Moves a pawn towards the last position its owner sent, while that position itself is carried on
// by the predicted movement. With viewType other than 1 just the rotation is applied. Pawns far
// from the own one skip gravity and collision and are placed directly.
void PlayerScript::RemoteMovement() {
    float now = engine::Time::now();
    float delta = engine::Time::delta();
    float r = static_cast<float>(OrdaneNetwork::sendRateOnSerialize());
    float e = now - lastUpdateTime;
    // The share of the send interval that has gone by: at 10 updates a second, 0.05 seconds after
    // the last one gives 0.5, and from 0.1 on it stays 1.
    float k = engine::Clamp(e * r, 0, 1);
    PlayerScript* own = Velk::BCS ? Velk::BCS->ps.get() : nullptr;
    bool far = own && glm::length(own->object()->position() - object()->position()) > playerConfig->farPhyDistance;
    bool side = false;
    if (viewType == 1) {
        currentTypePhysFloor = _typePhysFloor;
        if (!far) {
            if (_typePhysFloor == CubePhys::air) {
                moveDir.y = grounded ? 0 : moveDir.y + (Velk::BCS ? Velk::BCS->cachedGravity : -15) * delta;
            } else if (grounded) {
                moveDir.y = 0;
            }
        }
        engine::Vec3 position = object()->position();
        // A jump in position is made just at the moment an update arrives; later in the interval a
        // large gap is closed by the gradual steps below.
        if (e <= 0.01f && glm::length(correctPlayerPos - position) > playerConfig->teleportDist) {
            object()->SetPosition(correctPlayerPos);
            position = correctPlayerPos;
        }
        // A pawn pressed against a wall shortly after an update is placed rather than moved, so
        // that collision here cannot hold it back from where its owner has it.
        side = e < playerConfig->lerpTime && controller &&
               engine::Has(controller->collisionFlags(), engine::CollisionFlags::Sides);
        // moveDir is relative to the body, hence the rotation. Prediction stops after
        // maxPredictTime, so a pawn whose updates cease does not walk on for ever.
        if (e < playerConfig->maxPredictTime) correctPlayerPos += object()->rotation() * moveDir * delta;
        // Each frame closes a part of the gap: at 10 updates a second and a frame of 0.02 seconds
        // that is a fifth, so a gap of 1 shrinks to 0.8 and then 0.64, leaving prediction aside.
        engine::Vec3 target = position + (correctPlayerPos - position) * engine::Clamp01(delta * r);
        // A target further from the origin than the three world sizes added together, 160 for 64,
        // 32 and 64, cannot lie in the world. The test on sizeX keeps this from striking while the
        // world has no size yet.
        if (Velk::WHS &&
            glm::length(target) > static_cast<float>(Velk::WHS->sizeX + Velk::WHS->sizeY + Velk::WHS->sizeZ) &&
            Velk::WHS->sizeX > 0) {
            return Ghetto();
        }
        if (far || side || !controller) {
            object()->SetPosition(target);
        } else {
            engine::CollisionFlags flags = controller->Move(target - position);
            // Either source is enough: the controller's own state or a contact below during this
            // very move.
            grounded = controller->isGrounded() || engine::Has(flags, engine::CollisionFlags::Below);
            if (anim) anim->SetBool("Grounded", _groundedByTime());
        }
        if (grounded) {
            _lastGroundedTime = now;
            _typePhysFloor = CubePhys::solid;
        }
        object()->SetRotation(engine::Slerp(object()->rotation(), correctPlayerRot, k));
    } else {
        object()->SetRotation(correctPlayerRot);
    }
    RemoteAnimate(viewType == 1 && (far || side));
}

// Feeds the animator and the step sounds from the movement just made, so it has to run after the
// pawn has been moved.
void PlayerScript::RemoteAnimate(bool placed) {
    float delta = engine::Time::delta();
    if (dead || !anim) return;
    anim->SetFloat("Jump", _groundedByTime() ? 0 : moveDir.y);
    if (_typePhysFloor == CubePhys::solid || _typePhysFloor == CubePhys::ledder || _groundedByVelocity()) {
        // A pawn that was placed directly has no useful measured velocity, so its predicted
        // moveDir is taken, which is already relative to the body. Otherwise the world velocity is
        // turned into the body's frame, since X and Z stand for sideways and forward.
        engine::Vec3 v = placed ? moveDir : glm::inverse(object()->rotation()) * getVelocity();
        v.y = 0;
        anim->SetFloat("Speed", glm::length(v));
        anim->SetFloat("X", engine::Lerp(anim->GetFloat("X"), v.x, delta * 10));
        anim->SetFloat("Z", engine::Lerp(anim->GetFloat("Z"), v.z, delta * 10));
        // The length is the way of one frame, so it is divided by the frame time to compare it
        // with a speed: 0.01 in 0.02 seconds is 0.5 and passes the limit of 0.4. The lower bound
        // avoids dividing by zero when no time has passed.
        if (glm::length(v) / std::max(delta, 1e-4f) > kRemoteStepSpeed && !_isCrouch) {
            _lastStepDistPassed += glm::length(v);
            if (_lastStepDistPassed > _distanceToStepSoundTP) {
                PlayStepSound();
                _lastStepDistPassed = 0;
            }
        }
    }
}

}  // namespace velk
