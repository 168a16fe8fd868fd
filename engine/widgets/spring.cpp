/*
 * Eases an object or a panel toward a target by covering a share of the remaining way in each
 * update. Begin finds or adds the component, sets its target and strength and enables it; Update
 * takes steps until one lands, then disables the component and signals. SpringPanel moves through
 * MovePanel, so the clip offset follows.
 */
#include "engine/widgets/spring.h"

#include "engine/scene/time.h"
#include "engine/widgets/ui_root.h"

namespace engine {
namespace {

constexpr float kCloseEnough = 0.05f;  // units

// The step toward the target in this frame; `arrived` when it lands.
Vec3 Step(Vec3 from, Vec3 target, float strength, bool& arrived) {
    // At strength 10, a frame of 0.1 seconds covers 1 - 1/e, about 63%, of what is left. Two
    // frames of half the length cover the same, so the pace does not depend on the frame rate.
    float share = 1 - std::exp(-strength * Time::unscaledDelta());
    Vec3 next = from + (target - from) * share;
    // Covering shares of the rest would only creep closer, so the last 0.05 units are jumped and
    // the target is hit exactly.
    arrived = glm::length(target - next) < kCloseEnough;
    return arrived ? target : next;
}

template <class T>
Ref<T> StartSpring(Object& object, Vec3 target, float strength) {
    // An object that already has such a spring keeps it, so a second call redirects the movement
    // instead of adding a rival.
    Ref<T> spring = object.GetOrAdd<T>();
    spring->target = target;
    spring->strength = strength;
    spring->SetEnabled(true);
    return spring;
}

}  // namespace

void MovePanel(Object& panel, Vec2 offset) {
    panel.SetLocalPosition(panel.localPosition() + Vec3(offset, 0));
    if (Ref<Panel> clipped = panel.Get<Panel>()) clipped->clipOffset -= offset;
}

void SpringPosition::Describe(Type<SpringPosition>& type) {
    type.Field("target", &SpringPosition::target)
        .Field("strength", &SpringPosition::strength)
        .Field("finished", &SpringPosition::finished);
}

Ref<SpringPosition> SpringPosition::Begin(Object& object, Vec3 target, float strength) {
    return StartSpring<SpringPosition>(object, target, strength);
}

void SpringPosition::Update() {
    bool arrived = false;
    object()->SetLocalPosition(Step(object()->localPosition(), target, strength, arrived));
    if (!arrived) return;
    // Disabled before the signal runs, so that a listener may call Begin again and its new
    // movement stays enabled.
    SetEnabled(false);
    finished();
}

void SpringPanel::Describe(Type<SpringPanel>& type) {
    type.Field("target", &SpringPanel::target)
        .Field("strength", &SpringPanel::strength)
        .Field("finished", &SpringPanel::finished);
}

Ref<SpringPanel> SpringPanel::Begin(Object& panel, Vec3 target, float strength) {
    return StartSpring<SpringPanel>(panel, target, strength);
}

void SpringPanel::Update() {
    bool arrived = false;
    Vec3 from = object()->localPosition();
    // Only x and y are applied, yet the distance that decides arrival counts z too, so the
    // target's z must match the panel's.
    MovePanel(*object(), Vec2(Step(from, target, strength, arrived) - from));
    if (!arrived) return;
    SetEnabled(false);
    finished();
}

}  // namespace engine
