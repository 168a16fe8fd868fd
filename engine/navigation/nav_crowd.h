#pragma once

#include <recastnavigation/DetourCrowd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/navigation/nav_mesh_detail.h"

/// The crowd of the active mesh: its agents steer round each other and round the obstacles that stand in it.
namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

struct NavCrowd {
    static constexpr int kMaxAgents = 256;  // agents and obstacles together
    static constexpr float kMaxAgentRadius = 2;

    struct Free {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };

    std::shared_ptr<NavMesh> mesh;
    std::unique_ptr<dtCrowd, Free> crowd;
    std::uint64_t meshVersion = 0;
    std::map<std::uint64_t, NavMeshAgent*> agents;  // in the order of creation
    std::map<std::uint64_t, NavMeshObstacle*> obstacles;

    static NavCrowd& Instance() {
        static NavCrowd instance;
        return instance;
    }

    void Follow(const std::shared_ptr<NavMesh>& active);
    /// Puts the obstacles where their objects stand, moves the agents a frame on and their objects with them.
    void Step();

    /// The mesh point nearest to `position` within `extents` each way, by default the mesh's own search extents.
    std::optional<std::pair<dtPolyRef, Vec3>> Nearest(Vec3 position, std::optional<Vec3> extents = {}) const {
        if (!mesh) return std::nullopt;
        NavMesh::Detail& detail = mesh->detail();
        Vec3 nearest;
        dtPolyRef polygon = 0;
        detail.query->findNearestPoly(ToDetour(position), ToDetour(extents.value_or(detail.searchExtents)),
                                      &detail.filter, &polygon, &nearest.x);
        if (!polygon) return std::nullopt;
        return std::pair{polygon, nearest};
    }
    const dtCrowdAgent* Agent(int slot) const { return slot >= 0 ? crowd->getAgent(slot) : nullptr; }
};

}  // namespace engine
