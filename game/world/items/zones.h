#pragma once

#include "engine/scene/component.h"
#include "game/world/map_item.h"

namespace engine {
class Collider;
}

namespace velk {

/// A volume that sends a player who enters it to its check point, facing the check point's way.
class TeleportScript : public engine::Component {
public:
    static void Describe(engine::Type<TeleportScript>& type);

    /// To the root of what entered, when that is tagged "Player": "Teleport" with the position and Euler angles.
    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    engine::Ref<engine::Object> CheckPoint;
};

/// A jump pad: the local player's body that enters it is pushed along the player's forward axis.
class JumperScript : public GameMapItem {
public:
    static void Describe(engine::Type<JumperScript>& type);

    /// To the root of what entered, when that is on the local player's layer: "JumperPush" with the direction and
    /// the force.
    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    float force = 0;
};

}  // namespace velk
