/*
 * Moves one object part of the way toward a target object in each frame. The target is settled on
 * first use: an empty one takes the last place, an empty last place takes the default, and both
 * choices are then kept. The target's place is read anew each frame, so a moving one is followed.
 */
#include "game/ui/widgets/position_controller.h"

#include <algorithm>

#include "engine/scene/time.h"

namespace velk {

void PositionController::Describe(engine::Type<PositionController>& type) {
    type.Field("MovableObject", &PositionController::MovableObject)
        .Field("DefaultPosition", &PositionController::DefaultPosition)
        .Message("BackToDefault", &PositionController::BackToDefault)
        .Message("BackToLastPos", &PositionController::BackToLastPos);
}

engine::Ref<engine::Object> PositionController::lastMovePos() {
    if (!_lastMovePos) _lastMovePos = DefaultPosition;
    return _lastMovePos;
}

engine::Ref<engine::Object> PositionController::moveToPos() {
    if (!_moveToPos) _moveToPos = lastMovePos();
    return _moveToPos;
}

void PositionController::SetLastPos(const engine::Ref<engine::Object>& place) {
    _lastMovePos = place;
    _moveToPos = place;
}

void PositionController::Update() {
    engine::Ref<engine::Object> target = moveToPos();
    if (!MovableObject || !target || MovableObject == target) return;
    // The cap prevents overshoot after a long frame: 0.02 s covers 0.04 of the rest, and 0.5 s or
    // more arrives at once.
    float share = std::min(1.f, 2 * engine::Time::delta());
    MovableObject->SetPosition(glm::mix(MovableObject->position(), target->position(), share));
    MovableObject->SetRotation(glm::slerp(MovableObject->rotation(), target->rotation(), share));
}

}  // namespace velk
