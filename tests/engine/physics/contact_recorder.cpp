/*
 * Turns the physics messages that an object receives into lines of one journal shared by all
 * recorders. Describe ties each message name to its handler, the handlers with a collider to
 * report go through Note, and Changes reads the journal back. Controller hits are kept in `hits`
 * alone and leave no line.
 */
#include "tests/engine/physics/contact_recorder.h"

#include "engine/physics/collider.h"

void ContactRecorder::Describe(engine::Type<ContactRecorder>& type) {
    type.Message("OnTriggerEnter", &ContactRecorder::OnTriggerEnter)
        .Message("OnTriggerStay", &ContactRecorder::OnTriggerStay)
        .Message("OnTriggerExit", &ContactRecorder::OnTriggerExit)
        .Message("OnCollisionEnter", &ContactRecorder::OnCollisionEnter)
        .Message("OnCollisionStay", &ContactRecorder::OnCollisionStay)
        .Message("OnCollisionExit", &ContactRecorder::OnCollisionExit)
        .Message("OnControllerColliderHit", &ContactRecorder::OnControllerColliderHit);
}

void ContactRecorder::OnCollisionEnter(const engine::Collision& collision) {
    collisions.push_back(collision);
    Note("CollisionEnter", collision.collider);
}

void ContactRecorder::Note(const std::string& event, const engine::Ref<engine::Collider>& other) {
    // A line reads "ball CollisionEnter wall", or ends in "nothing" when the other collider is
    // null.
    journal.push_back(object()->name() + " " + event + " " + (other ? other->object()->name() : "nothing"));
    // Runs after the line is written, so an action finds its own event in the journal.
    if (action) action(*this, event);
}

std::vector<std::string> ContactRecorder::Changes() {
    std::vector<std::string> changes;
    for (const std::string& note : journal) {
        if (note.find("Stay") == std::string::npos) changes.push_back(note);
    }
    return changes;
}
