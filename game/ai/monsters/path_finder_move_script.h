#pragma once

#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "game/ai/i_monster_move_script.h"

/// Walks a monster over the map's navigation mesh by itself: it asks the mesh for the corners of a way to its target,
/// seldom, and moves its body from corner to corner at its own speed. Its navigation agent only stands in the crowd,
/// so that the others steer round it and bodies that meet are pushed apart. Only the client that simulates the
/// monster walks it; a remote copy follows its owner's stream.
namespace velk {

class PathFinderMoveScript : public engine::Component, public IMonsterMoveScript {
public:
    static void Describe(engine::Type<PathFinderMoveScript>& type);

    enum class MoveType : int { None = 0, Fall = 1, JumpUp = 2, JumpAcross = 3 };

    void Wake() override;
    void Start() override;
    void PhysicsStep() override;

    engine::Vec3 moveDirection() const override { return _moveDirection; }
    void SetMoveDirection(engine::Vec3 direction) override { _moveDirection = direction; }
    void Translate(engine::Vec3 dir) override;
    /// The height is not used.
    void SetPathFinderParams(float runSpeed, float jumpSpeed, int height) override;
    /// Asks for a new way only when the last one is old enough and no longer serves; see Refind.
    void WalkingFollowTarget(engine::Vec3 targetPos) override;
    void Stop() override;
    void Slave() override;
    /// A path-finder mover cannot put its body anywhere: it fails with std::logic_error.
    void SetPosition(engine::Vec3 position) override;
    bool IsReachable(engine::Vec3) override { return true; }

    void TranslateTo(engine::Vec3 v) { WalkingFollowTarget(v); }
    void RandomMovement(engine::Vec3 dst, bool) { WalkingFollowTarget(dst); }

    /// Each physics step of the simulated monster.
    virtual void DropPhyUpdate();
    virtual void DoPhysics();
    virtual void Moving();
    /// A wander leg instead of a way: the path is dropped.
    virtual void _CalcRandomMovement(engine::Vec3 targetPos, bool breakCurrent);

    /// Whether a follow call may ask for a new way now.
    bool MayRefind(engine::Vec3 target) const;
    /// The corner being walked to, when there is a path.
    const engine::Vec3* NextCorner() const;
    /// Takes the corners of a path, given from the start to the end.
    void SetPath(const std::vector<engine::Vec3>& corners);

    float _jumpTime = 0;             // no new jump before this clock time
    float lastRefindPath = 0;        // the last request's time, moved ahead by 1 to 3 s
    float refindPathPeriod = 3;      // seconds after that before the next request
    float jumpSpeed = 5;             // units per second up at a jump's start
    float speed = 4;                 // units per second
    float actorSize = 2;             // a corner this near counts as passed
    std::vector<engine::Vec3> path;  // the corners in reverse order: the next is at pathLength - 1
    int pathLength = 0;
    engine::Vec3 _moveDirection{0};  // this step's velocity, units per second
    MoveType _moveType = MoveType::None;
    float gravityVel = 0;        // units per second up while falling or jumping
    float waterBoobleSpeed = 3;  // amplitude of the bobbing in water, units per second
    engine::Vec3 _lastTargetPos{0};
    float _nextRandom = 0;
    engine::Vec3 rnd{0};
    int _rndFlag = 0;
    float randomMoveChangeDelta = 5;  // seconds, the random part of a wander leg
    float randomMoveMinDelta = 1;     // seconds, the least a wander leg lasts

protected:
    /// The way from where the body stands to the mesh point nearest the target; a failed request puts the body back
    /// onto the mesh and keeps the old way.
    void Refind(engine::Vec3 target);
    /// Passes the corner in reach and heads for the next one; without a path it stands.
    virtual void WalkPath();
    void DropPath();

    engine::Ref<engine::NavMeshAgent> _agent;
    engine::NavPath npath;
    bool _slave = false;
};

}  // namespace velk
