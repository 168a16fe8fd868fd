#pragma once

#include "engine/physics/character_controller.h"
#include "game/ai/monsters/path_finder_move_script.h"
#include "game/world/world_holder.h"

/// A monster mover on a character controller: the world stops the body, it climbs steps, falls with the battle's
/// gravity, jumps, bobs in water and climbs ladders. Its physics step moves only by the direction it is given; a
/// follow call asks the navigation mesh for a way as the path finder does and heads along it, level, jumping only
/// where the next corner stands higher than a step.
namespace velk {

class ControllerMoveScript : public PathFinderMoveScript {
public:
    static void Describe(engine::Type<ControllerMoveScript>& type);

    /// Keeps the controller and adds no agent.
    void Wake() override;

    void DoPhysics() override;
    void _CalcRandomMovement(engine::Vec3 targetPos, bool breakCurrent) override;

    /// Decides the move type and gives the vertical speed of one step; `moveDirection.y` is the wish to go up.
    float VerticalStep(bool grounded, CubePhys cube, float now, float delta, float gravity);

protected:
    void WalkPath() override;

    engine::Ref<engine::CharacterController> _controller;
};

}  // namespace velk
