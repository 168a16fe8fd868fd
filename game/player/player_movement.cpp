// How a player pawn moves through the block world: the owner's fixed-step physics with falls and fall damage, the
// floor kinds, the speeds of the move vector, crouching, jumps and stamina, jump pads, contacts and triggers,
// footsteps and the fog of water.
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/asset_holders.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/pickups.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

// Compared with the pawn's world height in PhyUpdate; a pawn at exactly -100 is not yet hit.
constexpr float kVoidHeight = -100;  // below this the world is left
constexpr std::int16_t kVoidDamage = 1000;
constexpr int kVoidTeam = 10;
constexpr float kCrouchChangeDelay = 0.25f;
constexpr float kSwimSpeed = 0.6f;  // of the jump speed, up or down in water and on ladders
constexpr float kWaterSlowdown = 0.5f;
constexpr float kLiftSpeed = 5;
constexpr float kFlatSlope = 70, kSteepSlope = 50;  // degrees the controller climbs on a flat contact or not

// Negative, because it is added to the upward speed. The fallback of -15 serves while there is no
// battle controller.
float Gravity() { return Velk::BCS ? Velk::BCS->cachedGravity : -15; }

// Without a world every place counts as air, which MoveByFloor treats like solid ground, so
// walking and falling still work.
CubePhys CubeAt(engine::Vec3 position) { return Velk::WHS ? Velk::WHS->GetCubePhysType(position) : CubePhys::air; }

}  // namespace

void PlayerScript::PhysicsStep() {
    // Cleared before the move because OnControllerColliderHit only ever sets it; one flat contact
    // during the step is enough to turn it on again.
    _isOnFlat = false;
    FollowSeat();
    // Only a pawn of type 0 is simulated. The member pointer picks one of three steps, and both
    // special ones end in PhyUpdate.
    if (type == 0) (this->*PhyDelegate)();
    engine::Vec3 position = object()->position();
    // Both kinds are read after the move, so MoveByFloor and the next step work with the new
    // position. A grounded pawn stands on solid whatever the block half a unit below says.
    _typePhysFloor = grounded ? CubePhys::solid : CubeAt(position - engine::kUp * 0.5f);
    // Overlapping water triggers win over the block kind found half a unit above the pawn's
    // position.
    typePhys = _waterDepth > 0 ? CubePhys::water : CubeAt(position + engine::kUp * 0.5f);
}

// Kind 0 selects the step with push and friction, any other value the capped fall. The capped fall
// later replaces itself with PhyUpdate.
void PlayerScript::setPhy(int kind) {
    PhyDelegate = kind == 0 ? &PlayerScript::BunnnyPhyUpdate : &PlayerScript::DropPhyUpdate;
}

// moveDir is a speed in the pawn's own axes, so it is rotated into the world and scaled by the
// step length only when it is handed to the controller.
void PlayerScript::PhyUpdate() {
    float g = Gravity();
    float dt = engine::Time::kPhysicsStep;
    if (!isDriveTransport) {
        moveDir.y += g * dt;
        if (controller && controller->enabled()) {
            // The pull that keeps the pawn on slopes and steps would hold a swimmer or climber on the floor.
            bool walking = typePhys == CubePhys::air || typePhys == CubePhys::solid;
            // The extra pull goes into a local copy and not into moveDir.y. Otherwise it would add
            // up from step to step and also count as landing speed below.
            engine::Vec3 local{moveDir.x, moveDir.y + (grounded && walking ? _additionalGravity : 0), moveDir.z};
            engine::CollisionFlags flags = controller->Move(object()->rotation() * local * dt);
            grounded = controller->isGrounded() || engine::Has(flags, engine::CollisionFlags::Below);
            if (anim) anim->SetBool("Grounded", _groundedByTime());
            // Hitting a ceiling ends the rise at once; with the upward speed kept, the pawn would
            // hang there until gravity had used it up.
            if (engine::Has(flags, engine::CollisionFlags::Above) && moveDir.y > 0) moveDir.y = 0;
        }
    }
    engine::Vec3 position = object()->position();
    if (position.y < kVoidHeight) {
        auto record = std::make_shared<DamageMessage>();
        record->damage = kVoidDamage;
        record->SetWeaponType(WeaponType::Generic);
        // The pawn is named as its own killer, for the void as for a hard landing.
        record->id_killer = onlineId;
        record->team = kVoidTeam;
        record->damagePos = position;
        ApplyDamage(record);
    }
    if ((typePhys == CubePhys::air || typePhys == CubePhys::solid) && grounded) {
        // This step's gravity is taken out again, so a pawn standing still, whose moveDir.y went
        // from 0 to g * dt, reads as landing at 0.
        float landing = std::abs(moveDir.y - g * dt);
        if (landing > saveFallVelocity) {
            auto record = std::make_shared<DamageMessage>();
            // Only the speed above the limit hurts, cut to whole points. With a limit of 10 and a
            // factor of 5, landing at 12.5 gives 2.5 * 5 = 12.5, so 12 damage.
            record->damage = engine::Narrow<std::int16_t>(std::trunc((landing - saveFallVelocity) * fallDamage));
            record->SetWeaponType(WeaponType::Gravity);
            record->id_killer = onlineId;
            record->team = team;
            record->damagePos = position;
            ApplyDamage(record);
        }
        // Must come after the landing test, which needs the speed. Without the reset, gravity
        // would pile up while the pawn stands and the next step would read it as a fall.
        moveDir.y = 0;
    }
}

void PlayerScript::DropPhyUpdate() {
    // Capped before PhyUpdate adds gravity. Since the landing test removes that same gravity, the
    // speed it sees is at most the limit and the drop costs no health.
    moveDir.y = std::max(moveDir.y, -saveFallVelocity);
    // Looks at the ground contact left by the previous move, so the step that lands is still
    // capped and the plain step takes over from the one after it.
    if (controller && controller->isGrounded()) PhyDelegate = &PlayerScript::PhyUpdate;
    PhyUpdate();
}

void PlayerScript::BunnnyPhyUpdate() {
    float m = glm::length(pushVelocity);
    // An exhausted push is skipped, which also keeps the division by m below away from zero.
    if (m > 0) {
        float dt = engine::Time::kPhysicsStep;
        float friction = grounded ? playerConfig->GROUND_FRICTION : playerConfig->AIR_FRICTION;
        // Friction takes a share of the speed: a push of 10 with friction 5 and a step of 0.02
        // loses 1 and keeps 9. The floor at 0 stops a large friction from turning the push around.
        float kept = std::max(0.f, m - m * friction * dt);
        pushVelocity = pushVelocity / m * kept;
        // A push may lift the pawn but not press it down.
        pushVelocity.y = std::max(pushVelocity.y, 0.f);
        if (controlForward && !grounded) moveDir.z += playerConfig->airAccelerate * dt;
        // The push is kept in world axes while moveDir is in the pawn's, hence the inverse
        // rotation. Multiplied by dt, it acts as an acceleration and not as a speed.
        moveDir += glm::inverse(object()->rotation()) * pushVelocity * dt;
    }
    PhyUpdate();
}

// A hosted bot's script answers for its own speed; a pawn with neither script nor controller
// counts as standing still.
engine::Vec3 PlayerScript::getVelocity() const {
    if (BotScript* hosted = brain()) return hosted->globalVelocity();
    return controller ? controller->velocity() : engine::Vec3{0};
}

// The button alone is not enough: the pawn must really move faster than 1 unit per second, so
// running against a wall is no sprint. Either of the two lowest state bits also rules it out.
bool PlayerScript::IsSprint() const {
    return _sprintPressed && glm::length(getVelocity()) > 1 && !_paused && !dead && !_aimMode && !controlFire1 &&
           (_stteFlags & 3) == 0 && !_isCrouch;
}

// Added to the speeds, not subtracted: a negative value slows the pawn and a positive one makes it
// faster. No weapon in hand changes nothing.
float PlayerScript::_weaponWeight() const { return currentWeapon >= 0 && _cw ? _cw->Weight : 0; }

void PlayerScript::SetIsCrouch(bool value) {
    if (value == _isCrouch) return;
    // A living pawn changes its stance only on the ground or shortly after leaving it; a dead one
    // may do so in the air.
    if (!dead && !_groundedByTime()) return;
    if (_nextCrouchStateChangeTime > engine::Time::now()) return;
    // While the pawn is frozen, a request to crouch is passed on as a request to stand.
    ChangeCrouchState(value && !freezed());
}

void PlayerScript::ChangeCrouchState(bool isCrouch) {
    std::shared_ptr<KelvorPlayer> player = owner();
    if (player && player->IsLocal() && !bot) {
        // Only the local human player is held down by a low ceiling; for bots and other players'
        // pawns the state is applied as given. The test has to run before _isCrouch changes, since
        // getHeight depends on it.
        if (!isCrouch && _isCrouch && BlockedGetUp()) return;
        if (UIHUD* hud = ownHud()) hud->ChangeCrouchState(isCrouch);
    }
    _nextCrouchStateChangeTime = engine::Time::now() + kCrouchChangeDelay;
    _isCrouch = isCrouch;
    if (anim) anim->SetBool("IsCrouching", isCrouch);
}

bool PlayerScript::BlockedGetUp() const {
    engine::Vec3 from = object()->position() + engine::kUp * getHeight();
    float reach = playerConfig->height - getHeight();
    if (reach <= 0) return false;
    return engine::Physics::Raycast({from, engine::kUp}, reach, GameLayerMask::solid, engine::QueryTriggers::Ignore)
        .has_value();
}

float PlayerScript::getHeight() const { return _isCrouch ? playerConfig->crouchHeight : playerConfig->height; }

// Stays true for maxInAirTime after the last ground contact, so a short hop over an edge or step
// neither blocks crouching nor makes the animation flicker.
bool PlayerScript::_groundedByTime() const {
    return engine::Time::now() - _lastGroundedTime <= playerConfig->maxInAirTime;
}

bool PlayerScript::_groundedByVelocity() const {
    return controller && std::abs(controller->velocity().y) <= playerConfig->validFallVelocity;
}

bool PlayerScript::freezed() const { return nextMovement > engine::Time::now(); }

void PlayerScript::Freeze() { nextMovement = engine::Time::now() + playerConfig->freezeTime; }

// Returns forward speed in x and sideways speed in y, the order MoveByFloor unpacks. Sprinting
// ignores how far the stick is pushed; running and strafing scale with it.
engine::Vec2 PlayerScript::TargetSpeeds() const {
    float w = _weaponWeight();
    float forward = 0, side = 0;
    if (controlForward && IsSprint()) {
        forward = sprintSpeed + w;
    } else if (controlForward || controlBackward) {
        forward = analogMove.y * runSpeed + w;
    }
    if (controlLeft || controlRight) side = analogMove.x * (strafeSpeed + w);
    return {forward, side};
}

void PlayerScript::MoveByFloor(engine::Vec2 speeds) {
    float forward = speeds.x, side = speeds.y;
    float g = Gravity();
    // Swimming up and climbing follow the held button: a press lasts one frame, which the sinking undoes at once.
    bool jump = (controlJump || controlJumpHeld) && !_paused;
    switch (typePhys) {
        case CubePhys::air:
        case CubePhys::solid: {
            // The double jump perk lets the request through without a flat contact; DoJump then
            // decides whether a jump really happens.
            bool mayJump = !isDriveTransport && (HasPerk(CharDescObj::CharPerk::DoubleJump) || _isOnFlat);
            if (controller) controller->SetSlopeLimit(_isOnFlat ? kFlatSlope : kSteepSlope);
            if (mayJump && nextJump < engine::Time::now() && controlJump) {
                DoJump();
            } else {
                // JumpDir stays set until the jump delay has passed, and until then aiming does
                // not slow the pawn.
                if (nextJump < engine::Time::now()) JumpDir = 0;
                if (anim) anim->SetInteger("JumpDir", JumpDir);
            }
            engine::Vec3 v{side, 0, forward};
            // Keeps a diagonal from being faster than its quicker axis: 3 sideways and 4 forward
            // have length 5 and are shortened to 4, giving 2.4 and 3.2.
            v = engine::ClampLength(v, std::max(std::abs(side), std::abs(forward)));
            if (_isCrouch) {
                v = engine::Normalized(v) * (_walkSpeed + _weaponWeight()) * 0.5f;
            } else if (JumpDir == 0 && !IsSprint() && _aimMode) {
                v = engine::Normalized(v) * (_walkSpeed + _weaponWeight()) * glm::length(analogMove);
            }
            // The vertical part is left alone here, as it belongs to gravity and jumps.
            moveDir.x = v.x;
            moveDir.z = v.z;
            break;
        }
        case CubePhys::water:
            // In water the vertical speed is set afresh on every call, so no falling speed builds
            // up as it does in air.
            moveDir.y = grounded ? 0 : g * engine::Time::delta() * 20;
            if (jump) {
                moveDir.y = jumpSpeed * kSwimSpeed;
            } else if (_isCrouch) {
                moveDir.y = -jumpSpeed * kSwimSpeed;
            }
            moveDir.x = side * kWaterSlowdown;
            moveDir.z = forward * kWaterSlowdown;
            break;
        case CubePhys::ledder:
            // Climbing uses the full jump speed and only the way down is scaled. With no button
            // held the speed is put back to 0, so the pawn clings to its place.
            moveDir.y = jump ? jumpSpeed : (_isCrouch ? -jumpSpeed * kSwimSpeed : 0);
            moveDir.x = side * kWaterSlowdown;
            moveDir.z = forward * kWaterSlowdown;
            break;
        case CubePhys::liftOn:
            // The lift carries the pawn up by itself; jump adds to that speed, and crouching has
            // no effect.
            moveDir.y = jump ? kLiftSpeed + jumpSpeed : kLiftSpeed;
            moveDir.x = side * kWaterSlowdown;
            moveDir.z = forward * kWaterSlowdown;
            break;
        default: break;  // ice and lava: the pawn slides on with its last move
    }
}

// Null when there is no inventory or the index lies outside its list, so callers check the result
// before use.
const CharDescObj* PlayerScript::character() const {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->chars, _playerChar)) return nullptr;
    return Velk::IS->chars[_playerChar].get();
}

bool PlayerScript::HasPerk(CharDescObj::CharPerk perk) const { return activePerk() == perk; }

CharDescObj::CharPerk PlayerScript::activePerk() const {
    const CharDescObj* own = character();
    return own ? own->setPerk : CharDescObj::CharPerk::None;
}

void PlayerScript::_DoPerk() {
    if (!HasPerk(CharDescObj::CharPerk::Regeneration)) return;
    // The fraction is dropped: a delta of 2.9 heals 2.
    int amount = static_cast<int>(playerConfig->regenerationDelta);
    if (type == 0) {
        health = std::min(health + amount, maxHealth());
    } else {
        // Pawns of other types count damage taken instead of health, so healing lowers that count,
        // down to 0 at most.
        damageTaken = std::max(0, damageTaken - amount);
    }
}

void PlayerScript::DoJump() {
    // A crouched pawn spends the jump button on getting up; it has to press again to jump.
    if (_isCrouch) return SetIsCrouch(false);
    bool doubleAllowed =
        HasPerk(CharDescObj::CharPerk::DoubleJump) && !(Velk::BCS && Velk::BCS->gameType == GameType::bunnyhop);
    bool touchesSide = controller && engine::Has(controller->collisionFlags(), engine::CollisionFlags::Sides);
    // The extra jump needs a wall at the side and a low enough ping, but no stamina. A jump from
    // the ground sets _jumpStep to 0, an extra one in the air raises it to 1, and a further one is
    // then refused.
    bool extraJump =
        doubleAllowed && _jumpStep <= 0 && touchesSide && OrdaneNetwork::GetPing() <= playerConfig->fatalNoJumpPing;
    bool groundJump = grounded && stamina() > 1;
    if (!extraJump && !groundJump) return;
    // Added to the present speed, so a jump during a fall is weaker: falling at 4 with a jump
    // speed of 6 leaves a rise of 2.
    moveDir.y += jumpSpeed;
    _jumpStep = grounded ? 0 : _jumpStep + 1;
    if (extraJump && OrdaneNetwork::inRoom()) {
        kelvorView()->RPC("_Effect", KelvorTargets::Others, {0, engine::Vector3i(object()->position())});
    }
    JumpDir = 1;
    const CharDescObj* own = character();
    nextJump = engine::Time::now() + (doubleAllowed && own ? own->perkAmmount : playerConfig->jumpDelay);
    if (anim) {
        anim->SetInteger("JumpDir", 1);
        anim->SetTrigger("IsJump");
    }
    _stamina -= _JUMP_STAMINA_COST;
    _staminaTime = engine::Time::now();
}

void PlayerScript::_Effect(int, engine::Vector3i position, KelvorMessageInfo info) {
    // Accepted only from the pawn's owner, and not again until the perk's delay, set below, has
    // run out. The position arrives in whole units, so the effect appears at a rounded place.
    if (!IsOwnerSender(info) || nextJump >= engine::Time::now() || !HasPerk(CharDescObj::CharPerk::DoubleJump)) return;
    if (anim) anim->SetTrigger("IsJump");
    if (Velk::ASS3 && Velk::ASS3->doubleJumpPulseEffect) {
        engine::Instantiate(Velk::ASS3->doubleJumpPulseEffect, position.ToVec3(), engine::Quat{1, 0, 0, 0});
    }
    moveDir.y += jumpSpeed;
    const CharDescObj* own = character();
    nextJump = engine::Time::now() + (own ? own->perkAmmount : 0);
}

void PlayerScript::JumperPush(engine::Vec3 dir, float force) {
    // A pad still works during the last 0.3 seconds of a jump delay: with 0.2 seconds left it
    // pushes, with 0.5 it does not.
    if (nextJump >= engine::Time::now() + 0.3f) return;
    // Pushes add up, and BunnnyPhyUpdate turns them into motion and wears them down; the jump
    // speed on the next line lifts the pawn directly.
    pushVelocity += dir * force;
    moveDir.y += jumpSpeed;
    nextJump = engine::Time::now() + playerConfig->bunnyHopJumpDelay;
}

void PlayerScript::PlayStepSound() {
    if (!footStepSource) footStepSource = object()->GetOrAdd<engine::AudioSource>();
    // The choice goes from general to specific: the pawn's own clips, then the bundle's common
    // ones, then those of the touched material. Empty lists are passed over, and of several
    // matching entries the last wins.
    const std::vector<std::shared_ptr<engine::AudioClip>>* clips = &stepClips;
    if (const AssetBundle4* sounds = Velk::ASS4.get()) {
        if (!sounds->footStep.empty()) clips = &sounds->footStep;
        // The touched floor's material is known by name only.
        for (const FootStepMaterials& entry : sounds->footStepMaterials)
            if (!_footStepMaterial.empty() && entry.material && entry.material->name == _footStepMaterial &&
                !entry.footStep.empty())
                clips = &entry.footStep;
    }
    if (clips->empty()) return;
    footStepSource->clip = engine::Rng().Pick(*clips);
    footStepSource->Play();
}

void PlayerScript::PlayOwnSound(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) return;
    if (!damageSource) {
        auto holder = engine::Object::Create("damage_sound");
        holder->SetParent(object(), false);
        damageSource = holder->Add<engine::AudioSource>();
        damageSource->playOnAwake = false;
    }
    // One source serves all these sounds, so a new clip takes the place of the one before.
    damageSource->clip = std::move(clip);
    damageSource->Play();
}

void PlayerScript::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    float n = hit.normal.y;
    if (n > playerConfig->minJumpNormalY) _isOnFlat = true;
    // Each contact starts afresh, so the last one of a move decides. A wall touched after the
    // floor leaves the name empty, and PlayStepSound falls back to the common clips.
    _footStepMaterial.clear();
    // The normal's height is 1 on level ground and 0 at a wall; above 0.5 means a slope of less
    // than 60 degrees.
    if (n > 0.5f && hit.collider && hit.collider->material()) _footStepMaterial = hit.collider->material()->name;
}

namespace {

// Searches from the collider's object up through its parents, so a collider on a child part still
// finds its pickup and the nearest one wins. The component is set only when a pickup is returned.
IWorldPickup* PickupOf(const engine::Collider& collider, engine::Component*& component) {
    for (engine::Ref<engine::Object> at = collider.object(); at; at = at->parent()) {
        for (engine::Component* each : at->componentList()) {
            if (auto* pickup = dynamic_cast<IWorldPickup*>(each)) {
                component = each;
                return pickup;
            }
        }
    }
    return nullptr;
}

}  // namespace

void PlayerScript::TouchPickup(IWorldPickup& pickup, engine::Component& component) {
    // Only the own pawn takes things, and only what it may take.
    if (type != 0 || !pickup.canPickup(*this) || pickup.IsDestroyed()) return;
    _touchWeapon = engine::Ref<engine::Component>(&component);
    _activity = PlayerActivity::Pickup;
}

void PlayerScript::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other) return;
    engine::Component* component = nullptr;
    if (IWorldPickup* pickup = PickupOf(*other, component)) return TouchPickup(*pickup, *component);
    // A count and not a flag, because water volumes may overlap: leaving one of two still leaves
    // the pawn in the other.
    if (other->object()->layer() == GameLayer::Water) ++_waterDepth;
}

// Weapons lie in piles where several fell: once one of them is taken, the pawn still stands in the others, which
// report no new entry, so the next one is taken up from the touches that go on.
void PlayerScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    if (!other || type != 0) return;
    auto* touched = dynamic_cast<IWorldPickup*>(_touchWeapon.get());
    // A touched pickup that still exists keeps its place, so a pile does not switch the target on
    // every call.
    if (touched && !touched->IsDestroyed()) return;
    engine::Component* component = nullptr;
    if (IWorldPickup* pickup = PickupOf(*other, component)) TouchPickup(*pickup, *component);
}

void PlayerScript::OnTriggerExit(engine::Ref<engine::Collider> other) {
    if (!other) return;
    if (_activity == PlayerActivity::Pickup) _activity = PlayerActivity::None;
    // Mirrors the upward search of PickupOf: the collider left may be a child of the object that
    // holds the touched pickup.
    if (_touchWeapon && other->object()->IsUnder(engine::Ref<engine::Object>(_touchWeapon->object())))
        _touchWeapon = {};
    if (other->object()->layer() == GameLayer::Water) _waterDepth = std::max(0, _waterDepth - 1);
}

void PlayerScript::SetFogMode(int mode) {
    if (mode == _fogMode) return;
    using Settings = engine::RenderSettings;
    // Saved once, before the first change overwrites the scene's own values; mode 0 restores from
    // this copy.
    if (!defaultFog) defaultFog = DefaultFog{Settings::fog, Settings::fogColor, Settings::fogStart, Settings::fogEnd};
    // Colours and distances come from the battle controller's pawn, not from the one this is
    // called on.
    PlayerScript* own = Velk::BCS ? Velk::BCS->ps.get() : nullptr;
    if (mode == 2 && own) {
        Settings::fog = true;
        Settings::fogColor = own->damageZoneColor;
        Settings::fogStart = own->damageZoneFog.x;
        Settings::fogEnd = own->damageZoneFog.y;
    } else if (mode == 1 && own) {
        Settings::fog = true;
        Settings::fogColor = own->waterColor;
        Settings::fogStart = own->waterFog.x;
        Settings::fogEnd = own->waterFog.y;
    } else if (mode == 0) {
        Settings::fog = defaultFog->fog;
        Settings::fogColor = defaultFog->color;
        Settings::fogStart = defaultFog->start;
        Settings::fogEnd = defaultFog->end;
    }
    _fogMode = mode;
}

}  // namespace velk
