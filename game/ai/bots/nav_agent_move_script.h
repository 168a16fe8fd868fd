#pragma once

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "game/ai/i_monster_move_script.h"

/// Moves a bot's body over the map's navigation mesh with the engine's agent. The brain only names destinations, sets
/// the speed, stops and warps; this throttles re-planning, so that a bot chasing a moving target does not ask for a
/// new path every frame, and remembers destinations the agent could not get to.
namespace velk {

class NavAgentMoveScript : public engine::Component, public IMonsterMoveScript {
public:
    static void Describe(engine::Type<NavAgentMoveScript>& type);

    /// No position: the marker of a destination never asked for.
    static constexpr engine::Vec3 INVALID{0, -32768, 0};

    void Wake() override;
    void Update() override;

    engine::Vec3 moveDirection() const override { return globalVelocity(); }
    void SetMoveDirection(engine::Vec3) override {}
    void Translate(engine::Vec3) override {}
    void SetPathFinderParams(float runSpeed, float jumpSpeed, int height) override;
    void WalkingFollowTarget(engine::Vec3 targetPos) override;
    void Stop() override;
    void Slave() override;
    /// Onto the mesh point within 10 m, when there is one.
    void SetPosition(engine::Vec3 position) override;
    bool IsReachable(engine::Vec3 pos) override;

    /// In the object's own frame; zero without an agent.
    engine::Vec3 velocity() const;
    engine::Vec3 globalVelocity() const;
    void TranslateTo(engine::Vec3 v) { WalkingFollowTarget(v); }
    /// The next destination is taken at once and the current one counts as stale.
    void ChangePath();
    bool IsNeededToChangePath() const;
    bool IsNearToTarget() const;
    void CalculateNextWaypointTime(engine::Vec3 targetPos);
    void MarkBad(engine::Vec3 pos);
    /// Puts the agent there, without a path.
    void SetPos(engine::Vec3 position);
    /// The agent's obstacle avoidance, 0 to 4.
    void ChangeQuality(int filter);

    engine::Ref<engine::NavMeshAgent> agent() const { return _agent; }
    engine::Vec3 targetPos() const { return _targetPos; }

private:
    bool AgentWorks() const;

    float _nextWayPointTime = 0;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Vec3 _lastTargetPos = INVALID;
    float _nextSampleTime = 0;
    engine::Vec3 _targetPos{0};
    float _nextChangePath = 0;
    engine::Vec3 _badTarget = INVALID;
    float _batTargetTime = 0;
};

}  // namespace velk
