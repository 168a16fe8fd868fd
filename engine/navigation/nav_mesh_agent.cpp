/*
 * Ties a scene object to an agent in the shared NavCrowd. Place takes a slot there, SyncParameters
 * and RequestTarget pass on settings and goal, and FollowCrowd copies the crowd's result back to
 * the object each frame. A slot below 0 means that the agent is not in the crowd, and methods that
 * need the crowd check this first or rely on their caller to. The goal in wanted outlives a lost
 * slot, so the agent asks for its path again once it is placed.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/base/log.h"
#include "engine/navigation/nav_crowd.h"

namespace engine {

void NavMeshAgent::Describe(Type<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidance", &NavMeshAgent::avoidance);
}

void NavMeshAgent::Enable() {
    NavCrowd::Instance().agents[instanceId()] = this;
    // Without a mesh the agent is only registered; the crowd's Step places it once there is one.
    if (ActiveNavMesh()) Place(object()->position());
}

void NavMeshAgent::Disable() {
    Leave();
    NavCrowd::Instance().agents.erase(instanceId());
}

void NavMeshAgent::Leave() {
    NavCrowd& crowd = NavCrowd::Instance();
    if (slot >= 0 && crowd.crowd) crowd.crowd->removeAgent(slot);
    slot = -1;
}

void NavMeshAgent::Place(Vec3 position) {
    NavCrowd& crowd = NavCrowd::Instance();
    // The crowd may still belong to the former mesh; Follow also resets this agent's slot, so
    // Leave cannot remove a stranger from the new crowd.
    if (crowd.meshVersion != ActiveNavMeshVersion()) crowd.Follow(ActiveNavMesh());
    Leave();
    auto nearest = crowd.Nearest(position);
    if (!nearest || !crowd.crowd) return;
    dtCrowdAgentParams params{};
    params.radius = 0.1f;
    params.height = 1;
    slot = crowd.crowd->addAgent(ToDetour(nearest->second), &params);
    if (slot < 0) {
        // Step tries again each frame, so the flag limits the warning to one until the agent gets
        // in.
        if (!std::exchange(crowdWasFull, true)) {
            LogWarning("{} waits: {} agents walk already", object()->path(), NavCrowd::kMaxAgents);
        }
        return;
    }
    crowdWasFull = false;
    SyncParameters();
    // Step compares the object with this position to tell a move by other code from the crowd's
    // own.
    written = nearest->second;
    object()->SetPosition(written);
    RequestTarget();
}

// Needs a valid slot. The crowd's parameters are replaced as a whole, so they are all filled in
// here.
void NavMeshAgent::SyncParameters() {
    dtCrowdAgentParams params{};
    // The crowd was set up for radii up to this limit.
    params.radius = Clamp(radius, 0.01f, NavCrowd::kMaxAgentRadius);
    params.height = std::max(height, 0.01f);
    params.maxAcceleration = std::max(acceleration, 0.f);
    // A stopped agent keeps its path and only stands: resuming walks on at once, without asking for the path again.
    params.maxSpeed = stopped ? 0 : std::max(speed, 0.f);
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance > 0) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Levels 1 to 4 pick presets 0 to 3, and 7 also gives 3. At 0 the preset is not used, as the
    // avoidance flag stays off.
    params.obstacleAvoidanceType = static_cast<std::uint8_t>(Clamp(avoidance, 1, 4) - 1);
    NavCrowd::Instance().crowd->updateAgentParameters(slot, &params);
}

void NavMeshAgent::RequestTarget() {
    if (slot < 0) return;
    NavCrowd& crowd = NavCrowd::Instance();
    arrived = false;
    rest.reset();
    if (!wanted) {
        // A wanted velocity of zero makes the agent stand.
        crowd.crowd->requestMoveVelocity(slot, ToDetour(Vec3(0)));
        return;
    }
    auto nearest = crowd.Nearest(*wanted);
    if (nearest) crowd.crowd->requestMoveTarget(slot, nearest->first, ToDetour(nearest->second));
}

bool NavMeshAgent::SetDestination(Vec3 destination) {
    // A refused destination leaves the former one in force.
    if (slot < 0 || !NavCrowd::Instance().Nearest(destination)) return false;
    wanted = destination;
    // Holds until the path is found; FollowCrowd then puts in the point where it really ends.
    pathEnd = destination;
    RequestTarget();
    return true;
}

Vec3 NavMeshAgent::destination() const {
    if (hasPath()) return pathEnd;
    return wanted.value_or(object()->position());
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!NavCrowd::Instance().Nearest(position)) return false;
    // Cleared before Place, which would otherwise set off for the old destination from the new
    // position.
    wanted.reset();
    Place(position);
    return slot >= 0;
}

void NavMeshAgent::SetStopped(bool stop) {
    if (stop == stopped) return;
    stopped = stop;
    if (slot >= 0) SyncParameters();
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* agent = NavCrowd::Instance().Agent(slot);
    if (!agent) return false;
    auto state = agent->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* agent = NavCrowd::Instance().Agent(slot);
    if (!agent || !wanted) return false;
    // On arrival the target is swapped for a zero velocity and is no longer VALID, so the flag
    // keeps the finished path visible.
    return agent->targetState == DT_CROWDAGENT_TARGET_VALID || ((arrived || stopped) && !pathPending());
}

NavPathStatus NavMeshAgent::pathStatus() const {
    if (!hasPath()) return NavPathStatus::Invalid;
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* agent = NavCrowd::Instance().Agent(slot);
    // Infinity rather than 0, so that waiting for a path does not look like having arrived.
    if (pathPending()) return kInfinity;
    if (!hasPath()) return 0;
    Vec3 at = FromDetour(agent->npos);
    // The crowd knows only the next few corners; past the last of them the distance is a straight
    // line. Legs of 3 and 4 and then 5 to the end make 12.
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->ncorners == 0) return glm::distance(at, pathEnd);
    float distance = 0;
    for (int corner = 0; corner < agent->ncorners; ++corner) {
        Vec3 next = FromDetour(&agent->cornerVerts[corner * 3]);
        distance += glm::distance(at, next);
        at = next;
    }
    return distance + glm::distance(at, pathEnd);
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* agent = NavCrowd::Instance().Agent(slot);
    return agent ? FromDetour(agent->vel) : Vec3(0);
}

void NavMeshAgent::FollowCrowd(float delta) {
    constexpr float kArrival = 0.05f;   // the crowd slows toward the end of a path and would never quite get there
    constexpr float kPushedOff = 0.5f;  // units from where it came to rest
    constexpr float kResting = 0.05f;   // units per second
    NavCrowd& crowd = NavCrowd::Instance();
    const dtCrowdAgent* agent = crowd.Agent(slot);
    // One that arrived and came to rest, and was then pushed away by the others of the crowd, walks back
    // once it may walk; what it ran on past the end of its way as it slowed down is no push.
    if (arrived && wanted) {
        Vec3 at = FromDetour(agent->npos);
        // Squares are compared to save a root: 0.05 units per second is 0.0025 here.
        if (!rest && LengthSquared(FromDetour(agent->vel)) < kResting * kResting) rest = at;
        if (rest && !stopped && glm::distance(at, *rest) > kPushedOff) RequestTarget();
    }
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Read before the arrival below, which drops the target; after that pathEnd and partial
        // keep their last values.
        pathEnd = FromDetour(agent->corridor.getTarget());
        // The corridor stops short of the wanted polygon when that cannot be reached.
        partial = agent->corridor.getLastPoly() != agent->targetRef;
        // A stoppingDistance of 0 still ends the walk at 0.05.
        if (!arrived && remainingDistance() <= std::max(stoppingDistance, kArrival)) {
            arrived = true;
            crowd.crowd->requestMoveVelocity(slot, ToDetour(Vec3(0)));
        }
    }
    written = FromDetour(agent->npos);
    object()->SetPosition(written);
    Vec3 heading{agent->vel[0], 0, agent->vel[2]};
    // Below 0.1 units per second the direction is mostly jitter, so the object keeps its heading.
    if (angularSpeed > 0 && LengthSquared(heading) > 0.01f) {
        object()->SetRotation(RotateTowards(object()->rotation(), LookRotation(heading), angularSpeed * delta));
    }
}

}  // namespace engine
