#pragma once

#include "engine/scene/component.h"

namespace velk {

/// Glides an object, such as the home screen's camera, toward a target's place and rotation: each frame it covers
/// min(1, 2 x frame time) of what remains.
class PositionController : public engine::Component {
public:
    static void Describe(engine::Type<PositionController>& type);

    engine::Ref<engine::Object> MovableObject;
    engine::Ref<engine::Object> DefaultPosition;

    /// The target; until one is set, the last place, and until that, the default one.
    engine::Ref<engine::Object> moveToPos();
    engine::Ref<engine::Object> lastMovePos();

    void MoveTo(const engine::Ref<engine::Object>& target) { _moveToPos = target; }
    void BackToDefault() { _moveToPos = DefaultPosition; }
    void BackToLastPos() { _moveToPos = lastMovePos(); }
    /// Remembers the place and glides there.
    void SetLastPos(const engine::Ref<engine::Object>& place);

    void Update() override;

private:
    engine::Ref<engine::Object> _moveToPos;
    engine::Ref<engine::Object> _lastMovePos;
};

}  // namespace velk
