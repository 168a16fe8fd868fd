#include "game/ai/bots/nav_agent_move_script.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/player_config.h"

namespace velk {

namespace {

constexpr float kSnapReach = 3;    // a destination is moved onto the mesh from this far
constexpr float kPlaceReach = 10;  // SetPosition finds the mesh this far away
constexpr float kNearTarget = 1;   // IsNearToTarget
constexpr float kBadReach2 = 9;    // squared: a destination this near a bad one is bad too
constexpr float kBadFor = 10;      // seconds a bad destination stays bad
constexpr float kSampleEvery = 2;  // seconds between snaps of destinations
constexpr float kStoppingDistance = 0.5f;
constexpr float kAcceleration = 20;  // units per second per second: a bot is at full run within half a second

}  // namespace

void NavAgentMoveScript::Describe(engine::Type<NavAgentMoveScript>& type) { type.Base<engine::Component>(); }

void NavAgentMoveScript::Wake() {
    _agent = object()->Get<engine::NavMeshAgent>();
    if (!_agent) {
        _agent = object()->Add<engine::NavMeshAgent>();
        PlayerConfig* config = PlayerConfig::playerConfig();
        _agent->radius = config ? config->colliderRadius : PlayerConfig{}.colliderRadius;
    }
    // The brain turns the body itself, toward its target or its way.
    _agent->angularSpeed = 0;
    _agent->stoppingDistance = kStoppingDistance;
    _agent->acceleration = kAcceleration;
    // The agent moves the body; a controller would fight it, and the body stands in the crowd as its agent, not as
    // an obstacle in its own way.
    if (engine::Ref<engine::CharacterController> controller = object()->Get<engine::CharacterController>()) {
        engine::Destroy(engine::Ref<engine::Component>(controller));
    }
    if (engine::Ref<engine::NavMeshObstacle> obstacle = object()->Get<engine::NavMeshObstacle>()) {
        obstacle->SetEnabled(false);  // at once: its destruction waits for the end of the frame
        engine::Destroy(engine::Ref<engine::Component>(obstacle));
    }
}

bool NavAgentMoveScript::AgentWorks() const { return _agent && _agent->enabled() && object()->active(); }

void NavAgentMoveScript::Update() {
    if (!AgentWorks() || _agent->pathPending() || _agent->isStopped()) return;
    if (!_agent->hasPath() || _agent->remainingDistance() > _agent->stoppingDistance) return;
    float stop = _agent->stoppingDistance;
    if (engine::LengthSquared(_lastTargetPos - _agent->destination()) >= 2 * stop * stop) MarkBad(_lastTargetPos);
    _agent->SetStopped(true);
}

void NavAgentMoveScript::SetPathFinderParams(float runSpeed, float, int height) {
    if (!_agent) return;
    _agent->speed = runSpeed;
    _agent->height = static_cast<float>(std::max(height, 1));
}

void NavAgentMoveScript::WalkingFollowTarget(engine::Vec3 target) {
    if (!_agent) return;
    if (!enabled()) SetEnabled(true);
    if (!_agent->enabled()) _agent->SetEnabled(true);
    _agent->SetStopped(false);
    if (_agent->pathPending()) return;
    float now = engine::Time::now();
    float threshold = engine::Clamp(0.1f * glm::distance(object()->position(), target), 1, 10);
    float moved = glm::distance(_lastTargetPos, target);
    if (moved < threshold && _agent->hasPath()) return;
    // Within the pause after the last destination the agent keeps its way, and the new place is not counted as asked
    // for: a target that stops moving within the pause is still followed once the pause is over, instead of the bot
    // standing at the old destination for good.
    if (now < _nextChangePath && _agent->hasPath()) return;
    _lastTargetPos = target;
    if (moved >= threshold && now >= _nextSampleTime) {
        if (const auto& mesh = engine::ActiveNavMesh()) {
            if (auto hit = mesh->SamplePosition(target, kSnapReach)) target = hit->position;
        }
        _nextSampleTime = now + kSampleEvery;
    }
    _targetPos = target;
    _nextChangePath = now + engine::Rng().Range(0.5f, 1.f);
    CalculateNextWaypointTime(target);
    if (_agent->SetDestination(_targetPos)) return;
    // A destination off the mesh (a back-off point over a drop or inside a wall) would leave the agent without a way:
    // it goes to the nearest point of the mesh instead, and the place counts as unreachable.
    MarkBad(_targetPos);
    const auto& mesh = engine::ActiveNavMesh();
    std::optional<engine::NavHit> near = mesh ? mesh->SamplePosition(_targetPos, kPlaceReach) : std::nullopt;
    if (near && _agent->SetDestination(near->position)) _targetPos = near->position;
}

void NavAgentMoveScript::Stop() {
    if (AgentWorks()) _agent->SetStopped(true);
}

void NavAgentMoveScript::Slave() {
    if (_agent) _agent->SetEnabled(false);
}

void NavAgentMoveScript::SetPosition(engine::Vec3 position) {
    const auto& mesh = engine::ActiveNavMesh();
    if (!mesh) return;
    if (auto hit = mesh->SamplePosition(position, kPlaceReach)) object()->SetPosition(hit->position);
}

bool NavAgentMoveScript::IsReachable(engine::Vec3 pos) {
    return !(engine::Time::now() < _batTargetTime && engine::LengthSquared(_badTarget - pos) < kBadReach2);
}

engine::Vec3 NavAgentMoveScript::velocity() const {
    return _agent ? glm::inverse(object()->rotation()) * _agent->velocity() : engine::Vec3{0};
}

engine::Vec3 NavAgentMoveScript::globalVelocity() const { return _agent ? _agent->velocity() : engine::Vec3{0}; }

void NavAgentMoveScript::ChangePath() {
    _nextChangePath = 0;
    _nextWayPointTime = 0;
}

bool NavAgentMoveScript::IsNeededToChangePath() const {
    return engine::Time::now() > _nextWayPointTime || IsNearToTarget();
}

bool NavAgentMoveScript::IsNearToTarget() const {
    return glm::distance(object()->position(), _targetPos) < kNearTarget;
}

void NavAgentMoveScript::CalculateNextWaypointTime(engine::Vec3 targetPos) {
    float speed = _agent && _agent->speed > 0 ? _agent->speed : 1;
    _nextWayPointTime =
        engine::Time::now() + glm::distance(object()->position(), targetPos) / speed + engine::Rng().Range(5.f, 12.f);
}

void NavAgentMoveScript::MarkBad(engine::Vec3 pos) {
    _badTarget = pos;
    _batTargetTime = engine::Time::now() + kBadFor;
}

void NavAgentMoveScript::SetPos(engine::Vec3 position) {
    if (_agent) _agent->Warp(position);
}

void NavAgentMoveScript::ChangeQuality(int filter) {
    if (_agent) _agent->avoidance = engine::Clamp(filter, 0, 4);
}

}  // namespace velk
