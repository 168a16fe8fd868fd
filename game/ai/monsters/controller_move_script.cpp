#include "game/ai/monsters/controller_move_script.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"

namespace velk {

namespace {

constexpr float kCubeProbe = 0.2f;   // units above the feet where the cube kind is read
constexpr float kJumpWish = 1;       // units per second up from which a grounded body jumps
constexpr float kJumpPause = 1;      // seconds between two jumps
constexpr float kJumpReach = 1.5f;   // units: a higher corner this near is jumped onto
constexpr float kStepSpare = 0.05f;  // a corner this little above the step is still walked up
constexpr float kCornerHeight = 1;   // a corner this far above or below is not passed yet
constexpr float kDefaultGravity = -15;
constexpr float kNear = 1;             // units: a wander toward a target nearer than this
constexpr float kFar = 10;             // or farther than this goes anywhere
constexpr float kLegLeft = 0.2f;       // seconds of a leg that a blocked body still walks out
constexpr float kBlockedShare = 0.5f;  // of the wanted speed, below which a body pushing sideways is blocked

engine::Vec3 Level(engine::Vec3 v) { return {v.x, 0, v.z}; }

engine::Vec3 RandomLevelDirection() {
    float angle = engine::Rng().Range(0.f, 2 * engine::kPi);
    return {std::sin(angle), 0, std::cos(angle)};
}

}  // namespace

void ControllerMoveScript::Describe(engine::Type<ControllerMoveScript>& type) { type.Base<PathFinderMoveScript>(); }

void ControllerMoveScript::Wake() { _controller = object()->Get<engine::CharacterController>(); }

void ControllerMoveScript::WalkPath() {
    const engine::Vec3* corner = NextCorner();
    if (!corner) {
        _moveDirection = engine::Vec3{0};
        return;
    }
    engine::Vec3 d = *corner - object()->position();
    engine::Vec3 flat = Level(d);
    // The body stands on the ground, a little off the mesh's height, so a corner is reached by its level distance.
    if (std::abs(d.y) < kCornerHeight && glm::length(flat) < actorSize) --pathLength;
    _moveDirection = engine::LengthSquared(flat) > 0 ? glm::normalize(flat) * speed : engine::Vec3{0};
    // Steps are walked up; only a corner higher than a step, right ahead, is jumped onto.
    float step = _controller ? _controller->stepOffset() : 0;
    if (d.y > step + kStepSpare && glm::length(flat) < kJumpReach) _moveDirection.y = jumpSpeed;
}

float ControllerMoveScript::VerticalStep(bool grounded, CubePhys cube, float now, float delta, float gravity) {
    if (grounded) {
        if (_moveDirection.y > kJumpWish && now > _jumpTime) {
            _moveType = MoveType::JumpUp;
            gravityVel = jumpSpeed;
            _jumpTime = now + kJumpPause;
        } else {
            _moveType = MoveType::None;
        }
    } else if (gravityVel <= 0 && _moveType != MoveType::Fall) {
        _moveType = MoveType::Fall;
        gravityVel = 0;
    }
    float v = 0;
    if (cube == CubePhys::water) {
        v = waterBoobleSpeed * std::sin(now * engine::kPi);
        _moveDirection.y = v;
        gravityVel = 0;
    } else if (cube == CubePhys::ledder) {
        v = _moveDirection.y;
        gravityVel = 0;
    } else if (_moveType == MoveType::Fall || _moveType == MoveType::JumpUp) {
        gravityVel += gravity * delta;
        v = gravityVel;
        _moveDirection.y = v;
    } else {
        _moveDirection.y = 0;
        gravityVel = 0;
    }
    return v;
}

void ControllerMoveScript::DoPhysics() {
    if (!_controller) return;
    float now = engine::Time::now(), delta = engine::Time::delta();
    CubePhys cube =
        Velk::WHS ? Velk::WHS->GetCubePhysType(object()->position() + engine::kUp * kCubeProbe) : CubePhys::air;
    float gravity = Velk::BCS ? Velk::BCS->cachedGravity : kDefaultGravity;
    float v = VerticalStep(_controller->isGrounded(), cube, now, delta, gravity);
    engine::Vec3 motion = engine::Vec3{_moveDirection.x, v, _moveDirection.z} * delta;
    // A body that stands on the ground and goes nowhere stays as it is: the cubes never change in a battle, and a
    // horde that strikes would otherwise sweep every standing capsule against them every step.
    if (motion == engine::Vec3{0} && _controller->isGrounded()) return;
    _controller->Move(motion);
}

void ControllerMoveScript::_CalcRandomMovement(engine::Vec3 target, bool breakCurrent) {
    PathFinderMoveScript::_CalcRandomMovement(target, breakCurrent);
    float now = engine::Time::now();
    if (breakCurrent && _controller && _nextRandom - now > kLegLeft &&
        engine::Has(_controller->collisionFlags(), engine::CollisionFlags::Sides) &&
        glm::length(Level(_controller->velocity())) < kBlockedShare * glm::length(Level(_moveDirection))) {
        rnd = engine::Vec3{0};
        _nextRandom = 0;
    }
    if (now > _nextRandom) {
        engine::Vec3 toTarget = Level(target - object()->position());
        float distance = glm::length(toTarget);
        if (distance > kNear && distance < kFar) {
            switch (_rndFlag % 4) {
                case 1: rnd = toTarget; break;
                case 2: rnd = RandomLevelDirection(); break;
                default: rnd = engine::Vec3{0}; break;
            }
        } else {
            rnd = RandomLevelDirection();
        }
        _nextRandom = now + randomMoveMinDelta + engine::Rng().Range(0.f, 1.f) * randomMoveChangeDelta;
        ++_rndFlag;
    }
    engine::Vec3 flat = Level(rnd);
    _moveDirection = engine::LengthSquared(flat) > 0 ? glm::normalize(flat) * speed : engine::Vec3{0};
}

}  // namespace velk
