#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/component.h"

/// Writes down every trigger, collision and controller message that its object receives, and can act on any of them.
struct ContactRecorder : engine::Component {
    static void Describe(engine::Type<ContactRecorder>& type);

    void OnTriggerEnter(engine::Ref<engine::Collider> other) { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Ref<engine::Collider> other) { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Ref<engine::Collider> other) { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& collision);
    void OnCollisionStay(const engine::Collision& collision) { Note("CollisionStay", collision.collider); }
    void OnCollisionExit(const engine::Collision& collision) { Note("CollisionExit", collision.collider); }
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) { hits.push_back(hit); }

    void Note(const std::string& event, const engine::Ref<engine::Collider>& other);
    /// The notes of one event, without the stays.
    static std::vector<std::string> Changes();

    static inline std::vector<std::string> journal;
    static inline std::function<void(ContactRecorder&, const std::string&)> action;

    std::vector<engine::Collision> collisions;
    std::vector<engine::ControllerColliderHit> hits;
};
