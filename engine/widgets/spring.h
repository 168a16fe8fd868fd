#pragma once

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

/// Pulls the object's local position to a target, fast at first and slower as it nears, then switches itself off.
class SpringPosition : public Component {
public:
    static void Describe(Type<SpringPosition>& type);
    static Ref<SpringPosition> Begin(Object& object, Vec3 target, float strength);

    Vec3 target{};
    float strength = 10;  // per second: the share of the way covered is 1 - e^(-strength * seconds)
    Signal<> finished;

    void Update() override;
};

/// The same for a panel, whose clip offset moves the other way, so that its content slides behind a window that stays.
class SpringPanel : public Component {
public:
    static void Describe(Type<SpringPanel>& type);
    static Ref<SpringPanel> Begin(Object& panel, Vec3 target, float strength);

    Vec3 target{};
    float strength = 10;
    Signal<> finished;

    void Update() override;
};

/// Moves a panel by an offset in its parent's units and its clip offset back by as much.
void MovePanel(Object& panel, Vec2 offset);

}  // namespace engine
