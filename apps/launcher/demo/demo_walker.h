#pragma once

#include "engine/scene/component.h"

namespace velk {

/// The demo's player: walks the character controller on its object with W, A, S and D along its own axes, jumps with
/// space, and falls. A ClipPlayer on it plays "walk", "idle" and "jump" to match.
class DemoWalker : public engine::Component {
public:
    static void Describe(engine::Type<DemoWalker>& type);

    float speed = 4;      // units a second
    float jumpSpeed = 7;  // units a second upward, at the start of a jump
    float gravity = 20;   // units a second, each second

    void Update() override;

private:
    void Animate(bool walking, bool grounded);

    float fallSpeed = 0;  // units a second, downward
};

}  // namespace velk
