/*
 * Compares the touches of this step with those of the step before and sends enter, stay and exit
 * messages to both sides. PhysicsWorld::Report walks the two sorted tables together; Deliver picks
 * the message and its argument, and Tell passes it to the collider's object and its body's. A
 * trigger message carries the other collider, a collision message a Collision turned to the
 * receiver's point of view.
 */
#include "engine/physics/physics_world.h"

namespace engine::detail {
namespace {

enum class Phase { Enter, Stay, Exit };

std::string MessageName(bool trigger, Phase phase) {
    static constexpr std::array<std::string_view, 3> kPhases{"Enter", "Stay", "Exit"};
    return fmt::format("{}{}", trigger ? "OnTrigger" : "OnCollision", kPhases[static_cast<int>(phase)]);
}

Vec3 VelocityOf(const Ref<Collider>& collider) {
    Ref<RigidBody> body = collider ? collider->attachedRigidbody() : nullptr;
    // The velocity from before the step, since the solver has already changed the current one by
    // the impact.
    return body ? body->state().velocityBefore : Vec3();
}

// To the collider's object, and to its body's object when that lies above.
void Tell(const Ref<Collider>& receiver, const std::string& message, const Value& argument) {
    if (!receiver) return;
    Array arguments{argument};
    Object* object = receiver->object();
    // Looked up before the first delivery, whose receivers may change the tree or destroy the
    // body.
    Ref<RigidBody> body = receiver->attachedRigidbody();
    object->Deliver(message, arguments);
    if (body && body->object() != object) body->object()->Deliver(message, arguments);
}

Collision SeenBy(const Touch& touch, bool byFirst) {
    const Ref<Collider>& self = byFirst ? touch.first : touch.second;
    const Ref<Collider>& other = byFirst ? touch.second : touch.first;
    Collision collision{.collider = other,
                        .rigidbody = other ? other->attachedRigidbody() : nullptr,
                        .relativeVelocity = VelocityOf(other) - VelocityOf(self)};
    for (ContactPoint point : touch.contacts) {
        if (!byFirst) {
            point.normal = -point.normal;
            std::swap(point.thisCollider, point.otherCollider);
        }
        collision.contacts.push_back(point);
    }
    return collision;
}

void Deliver(const Touch& touch, Phase phase) {
    std::string message = MessageName(touch.trigger, phase);
    if (touch.trigger) {
        Tell(touch.first, message, ToValue(touch.second));
        Tell(touch.second, message, ToValue(touch.first));
    } else {
        Tell(touch.first, message, ToValue(SeenBy(touch, true)));
        Tell(touch.second, message, ToValue(SeenBy(touch, false)));
    }
}

}  // namespace

// In the order of the pairs' instance ids. Receivers may destroy or switch off anything: each pair holds references,
// and the table is replaced before the first message.
void PhysicsWorld::Report(const std::map<PairKey, Touch>& now) {
    std::map<PairKey, Touch> before = std::exchange(touching, now);
    auto next = now.begin();
    auto last = before.begin();
    while (next != now.end() || last != before.end()) {
        // The smaller key goes first, and a key in both tables is a stay. Before {(1,2), (1,5)}
        // and now {(1,2), (3,4)} give Stay for (1,2), Exit for (1,5) and Enter for (3,4).
        if (last == before.end() || (next != now.end() && next->first < last->first)) {
            Deliver((next++)->second, Phase::Enter);
        } else if (next == now.end() || last->first < next->first) {
            Deliver((last++)->second, Phase::Exit);
        } else {
            Deliver(next->second, Phase::Stay);
            ++next;
            ++last;
        }
    }
}

}  // namespace engine::detail
