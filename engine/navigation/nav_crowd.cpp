/*
 * Steps the Detour crowd once a frame and keeps it on the active mesh. Step rebuilds the crowd
 * through Follow when the mesh version has changed, lets obstacles follow their objects, places or
 * refreshes the agents, updates the crowd and then has the agents take over the result.
 */
#include "engine/navigation/nav_crowd.h"

#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

void SetAvoidanceLevels(dtCrowd& crowd) {
    // From coarse to fine sampling of the velocities an agent might take.
    const std::uint8_t divisions[] = {5, 5, 7, 7};
    const std::uint8_t rings[] = {2, 2, 2, 3};
    const std::uint8_t depths[] = {1, 2, 2, 3};
    for (int level = 0; level < 4; ++level) {
        // The preset's other values come from Detour's defaults; the index is an agent's avoidance
        // less one.
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
        params.velBias = 0.5f;
        params.adaptiveDivs = divisions[level];
        params.adaptiveRings = rings[level];
        params.adaptiveDepth = depths[level];
        crowd.setObstacleAvoidanceParams(level, &params);
    }
}

const FrameHook stepAgents(FramePhase::Network, [] { NavCrowd::Instance().Step(); });

}  // namespace

void NavCrowd::Follow(const std::shared_ptr<NavMesh>& active) {
    meshVersion = ActiveNavMeshVersion();
    // Slots are indexes into the old crowd and mean nothing in the next one.
    for (auto& [id, agent] : agents) agent->slot = -1;
    for (auto& [id, obstacle] : obstacles) obstacle->slot = -1;
    // The crowd goes before its mesh, which it points into.
    crowd.reset();
    mesh = active;
    if (!mesh) return;
    crowd.reset(dtAllocCrowd());
    crowd->init(kMaxAgents, kMaxAgentRadius, mesh->detail().mesh);
    SetAvoidanceLevels(*crowd);
}

void NavCrowd::Step() {
    if (meshVersion != ActiveNavMeshVersion()) Follow(ActiveNavMesh());
    if (!crowd) return;
    float delta = Time::delta();
    std::vector<Ref<NavMeshObstacle>> standing;
    for (auto& [id, obstacle] : obstacles) standing.emplace_back(obstacle);
    for (const Ref<NavMeshObstacle>& obstacle : standing) {
        if (obstacle) obstacle->Follow(delta);
    }
    std::vector<Ref<NavMeshAgent>> walking;
    for (auto& [id, agent] : agents) walking.emplace_back(agent);
    for (const Ref<NavMeshAgent>& agent : walking) {
        // An agent without a slot tries again each frame; one whose object was moved by other code
        // is placed anew where it now stands.
        if (agent->slot < 0 || glm::distance(agent->object()->position(), agent->written) > 1e-3f) {
            agent->Place(agent->object()->position());
        }
        if (agent->slot >= 0) agent->SyncParameters();
    }
    if (delta > 0) crowd->update(delta, nullptr);
    for (const Ref<NavMeshAgent>& agent : walking) {
        if (agent && agent->slot >= 0) agent->FollowCrowd(delta);
    }
}

}  // namespace engine
