#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/world/map_item.h"

namespace engine {
class AudioReverbZone;
class Collider;
}  // namespace engine

namespace velk {

struct DamageMessage;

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

/// A volume that kills a pawn this client controls as soon as it enters: a fall into the sea or a pit.
class KillingZone : public engine::Component {
public:
    static void Describe(engine::Type<KillingZone>& type);

    void OnTriggerEnter(engine::Ref<engine::Collider> other);
    /// What the pawn takes: ten times the configured greatest health, from nobody's weapon, credited to itself.
    static std::shared_ptr<DamageMessage> DamageFor(engine::Vec3 pawnPosition, int onlineId);
};

/// Makes its reverb zone heard while a player's body is inside the volume: a hall or a tunnel.
class ReverbScript : public engine::Component {
public:
    static void Describe(engine::Type<ReverbScript>& type);

    void OnTriggerEnter(engine::Ref<engine::Collider> other);
    void OnTriggerExit(engine::Ref<engine::Collider> other);

    engine::Ref<engine::AudioReverbZone> reverb;
};

}  // namespace velk
