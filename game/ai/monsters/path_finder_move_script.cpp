#include "game/ai/monsters/path_finder_move_script.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"

namespace velk {

namespace {

constexpr float kAgentRadius = 0.23f;
constexpr float kAgentHeight = 1.64f;
constexpr float kGoalReach = 3;       // the target is moved onto the mesh from this far
constexpr float kSnapBack = 2;        // a body that lost its way is put back onto the mesh from this far
constexpr float kSameTarget = 2;      // a target this near the way's own keeps the way
constexpr float kCornerHeight = 1;    // a corner this far above or below is not passed yet
constexpr float kRefindDelayMin = 1;  // seconds that the request's stamp is moved ahead, least
constexpr float kRefindDelayMax = 3;  // and most

}  // namespace

void PathFinderMoveScript::Describe(engine::Type<PathFinderMoveScript>& type) {
    using M = PathFinderMoveScript;
    type.Base<engine::Component>()
        .Field("refindPathPeriod", &M::refindPathPeriod)
        .Field("jumpSpeed", &M::jumpSpeed)
        .Field("speed", &M::speed)
        .Field("actorSize", &M::actorSize)
        .Field("waterBoobleSpeed", &M::waterBoobleSpeed)
        .Field("randomMoveChangeDelta", &M::randomMoveChangeDelta)
        .Field("randomMoveMinDelta", &M::randomMoveMinDelta)
        .Field("lastRefindPath", &M::lastRefindPath)
        .Field("pathLength", &M::pathLength)
        .Field("_moveType", &M::_moveType);
}

void PathFinderMoveScript::Wake() {
    _agent = object()->Get<engine::NavMeshAgent>();
    if (!_agent) {
        _agent = object()->Add<engine::NavMeshAgent>();
        _agent->radius = kAgentRadius;
        _agent->height = kAgentHeight;
    }
    // The mover turns and walks the body; the agent only keeps its place in the crowd.
    _agent->angularSpeed = 0;
    if (engine::Ref<engine::CharacterController> controller = object()->Get<engine::CharacterController>()) {
        engine::Destroy(engine::Ref<engine::Component>(controller));
    }
}

void PathFinderMoveScript::Start() {
    engine::Ref<engine::Collider> collider = object()->Get<engine::Collider>();
    if (!collider) return;
    engine::Bounds box = collider->bounds();
    if (box.empty()) return;
    actorSize = std::max(box.size().x, box.size().z) / 2;
}

void PathFinderMoveScript::PhysicsStep() {
    if (_slave) return;
    DropPhyUpdate();
}

void PathFinderMoveScript::DropPhyUpdate() { DoPhysics(); }

void PathFinderMoveScript::Translate(engine::Vec3 dir) {
    DropPath();
    _moveDirection = engine::LengthSquared(dir) > 0 ? glm::normalize(dir) * speed : engine::Vec3{0};
}

void PathFinderMoveScript::SetPathFinderParams(float runSpeed, float jump, int) {
    speed = runSpeed;
    jumpSpeed = jump;
}

bool PathFinderMoveScript::MayRefind(engine::Vec3 target) const {
    if (engine::Time::now() - lastRefindPath <= refindPathPeriod) return false;
    if (_moveType != MoveType::None) return false;
    bool sameWay = pathLength > 0 && glm::distance(_lastTargetPos, target) < kSameTarget &&
                   glm::distance(object()->position(), target) > kSameTarget;
    return !sameWay;
}

void PathFinderMoveScript::WalkingFollowTarget(engine::Vec3 target) {
    if (MayRefind(target)) Refind(target);
    // The monster clears the direction every frame before it asks; the way being walked gives it back at once, so
    // that its walk and its facing follow the body.
    WalkPath();
}

void PathFinderMoveScript::Refind(engine::Vec3 target) {
    _lastTargetPos = target;
    const std::shared_ptr<engine::NavMesh>& mesh = engine::ActiveNavMesh();
    engine::Vec3 goal = target;
    if (mesh) {
        if (auto near = mesh->SamplePosition(target, kGoalReach)) goal = near->position;
        npath = mesh->FindPath(object()->position(), goal);
    } else {
        npath = {};
    }
    if (npath.status == engine::NavPathStatus::Invalid || npath.corners.empty()) {
        std::optional<engine::NavHit> back =
            mesh ? mesh->SamplePosition(object()->position(), kSnapBack) : std::nullopt;
        if (back) object()->SetPosition(back->position);
    } else {
        SetPath(npath.corners);
    }
    if (pathLength == 0) _moveDirection = engine::Vec3{0};
    _moveType = MoveType::None;
    lastRefindPath = engine::Time::now() + engine::Rng().Range(kRefindDelayMin, kRefindDelayMax);
}

void PathFinderMoveScript::SetPath(const std::vector<engine::Vec3>& corners) {
    path.assign(corners.rbegin(), corners.rend());
    pathLength = static_cast<int>(path.size());
}

const engine::Vec3* PathFinderMoveScript::NextCorner() const {
    if (pathLength <= 0 || pathLength > static_cast<int>(path.size())) return nullptr;
    return &path[static_cast<std::size_t>(pathLength - 1)];
}

void PathFinderMoveScript::WalkPath() {
    const engine::Vec3* corner = NextCorner();
    if (!corner) {
        _moveDirection = engine::Vec3{0};
        return;
    }
    engine::Vec3 d = *corner - object()->position();
    _moveDirection = engine::LengthSquared(d) > 0 ? glm::normalize(d) * speed : engine::Vec3{0};
    if (std::abs(d.y) < kCornerHeight && glm::length(d) < actorSize) --pathLength;
}

void PathFinderMoveScript::DoPhysics() {
    WalkPath();
    Moving();
}

void PathFinderMoveScript::Moving() {
    if (engine::LengthSquared(_moveDirection) == 0) return;
    object()->SetPosition(object()->position() + _moveDirection * engine::Clamp01(engine::Time::delta()));
}

void PathFinderMoveScript::Stop() {
    _moveDirection = engine::Vec3{0};
    DropPath();
}

void PathFinderMoveScript::DropPath() {
    lastRefindPath = 0;
    pathLength = 0;
}

void PathFinderMoveScript::Slave() {
    // A copy goes where its owner's stream puts it: nothing here walks it, and its agent would push it aside.
    _slave = true;
    if (_agent) _agent->SetEnabled(false);
}

void PathFinderMoveScript::SetPosition(engine::Vec3) {
    throw std::logic_error("PathFinderMoveScript::SetPosition is not implemented");
}

void PathFinderMoveScript::_CalcRandomMovement(engine::Vec3, bool) {
    if (pathLength > 0) _nextRandom = 0;
    DropPath();
}

}  // namespace velk
