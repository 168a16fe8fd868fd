#pragma once

#include "engine/render/camera.h"
#include "engine/scene/ref.h"

/// What the battle's screen can look through: a pawn, the spectator or the battle camera's owner. The viewer's camera
/// is the one that draws; the battle controller switches the previous viewer to third person when it changes.
namespace velk {

class IBattleViewer {
public:
    virtual ~IBattleViewer() = default;
    virtual void SetView(bool thirdPerson) = 0;
    virtual engine::Ref<engine::Camera> GetCamera() = 0;
};

}  // namespace velk
