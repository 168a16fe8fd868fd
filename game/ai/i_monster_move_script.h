#pragma once

#include "engine/base/math.h"

/// How a walker that no player steers is moved: the brain names where to go, how fast, when to stop, and asks whether
/// a place can be reached. Bots move through the navigation agent's driver; monsters through the path finder, the
/// character-controller mover or that same driver, as each template chooses.
namespace velk {

class IMonsterMoveScript {
public:
    virtual ~IMonsterMoveScript() = default;

    /// Metres per second, in world space.
    virtual engine::Vec3 moveDirection() const = 0;
    virtual void SetMoveDirection(engine::Vec3 direction) = 0;
    virtual void Translate(engine::Vec3 dir) = 0;
    virtual void SetPathFinderParams(float runSpeed, float jumpSpeed, int height) = 0;
    virtual void WalkingFollowTarget(engine::Vec3 targetPos) = 0;
    virtual void Stop() = 0;
    /// A remote copy: it is moved by its owner's stream, not by this.
    virtual void Slave() = 0;
    virtual void SetPosition(engine::Vec3 position) = 0;
    virtual bool IsReachable(engine::Vec3 pos) = 0;
};

}  // namespace velk
