#pragma once

#include <optional>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace engine {

/// Walks its object over the active navigation mesh toward a destination, steering round other agents. Agents move
/// every frame before Update, so what Update reads is where they stand this frame; a destination set in Update is
/// taken up the next frame. Moving the object by hand puts the agent there.
class NavMeshAgent : public Component {
public:
    static void Describe(Type<NavMeshAgent>& type);

    void Enable() override;
    void Disable() override;

    /// False when the agent stands off the mesh or no mesh point lies near the destination.
    bool SetDestination(Vec3 destination);
    /// Where the path ends: the reachable point nearest to what was asked once the path is known, or what was asked.
    Vec3 destination() const;
    /// Puts the agent on the mesh point nearest to `position`, without a path. False when there is none near.
    bool Warp(Vec3 position);

    /// A stopped agent keeps its path and halts; resuming walks it on.
    bool isStopped() const { return stopped; }
    void SetStopped(bool stopped);

    bool isOnNavMesh() const { return slot >= 0; }
    /// The destination has been handed over and the path is not known yet.
    bool pathPending() const;
    bool hasPath() const;
    NavPathStatus pathStatus() const;
    /// Along the path; infinite while the path is pending, 0 without one.
    float remainingDistance() const;
    /// In world space, units per second.
    Vec3 velocity() const;

    float speed = 3.5f;          // units per second
    float acceleration = 8;      // units per second per second
    float angularSpeed = 120;    // degrees per second that the object turns toward its way; 0 leaves it alone
    float stoppingDistance = 0;  // it halts this far from the end of its path, and never nearer than 0.05
    float radius = 0.5f;
    float height = 2;
    int avoidance = 4;  // how carefully it steers round other agents, 0 (not at all) to 4

private:
    friend struct NavCrowd;

    void Place(Vec3 position);
    void Leave();
    void RequestTarget();
    void SyncParameters();
    void FollowCrowd(float delta);

    int slot = -1;  // in the crowd
    std::optional<Vec3> wanted;
    Vec3 pathEnd;
    Vec3 written;  // where it last put its object
    bool stopped = false;
    bool arrived = false;
    bool partial = false;
    bool crowdWasFull = false;
    std::optional<Vec3> rest;  // where it came to rest after it arrived
};

}  // namespace engine
