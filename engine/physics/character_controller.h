#pragma once

#include <optional>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Has(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

/// An upright capsule that code moves and the world stops: it slides along walls, climbs steps up to `stepOffset` and
/// slopes up to `slopeLimit`, and keeps `skinWidth` away from what it touches. It goes only where it is sent: it never
/// snaps down to the ground, and a move that starts upward leaves the ground at once. It pushes no rigid body; they
/// meet it as a kinematic shape, and one that the simulation moves into it is put out by the simulation, never the
/// capsule out of it. Each surface that a move touches is reported afterwards as "OnControllerColliderHit" to its
/// object.
class CharacterController : public Collider {
public:
    static void Describe(Type<CharacterController>& type);

    /// Moves by `motion` in world space, and says where it was stopped. A step up is tried only by a controller on
    /// the ground. A disabled controller, or a motion that is no number, stays where it is.
    CollisionFlags Move(Vec3 motion);
    CollisionFlags collisionFlags() const { return flags; }
    /// The last move ended on the ground.
    bool isGrounded() const { return Has(flags, CollisionFlags::Below); }
    /// Of the last move, over the length of a physics step.
    Vec3 velocity() const { return velocity_; }

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    /// Degrees from level.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = Clamp(degrees, 0, 90); }
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = std::max(offset, 0.f); }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = std::max(width, 0.0001f); }
    /// Whether rays, triggers and bodies meet it. Its own moves still collide.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);

    detail::ColliderShape shape() const override;

    /// A surface that a sweep ran into.
    struct Contact {
        Ref<Collider> collider;
        Vec3 point;
        Vec3 normal;
        bool onFace = true;  // on a face rather than an edge or a corner
    };

private:
    bool Walkable(Vec3 normal) const;
    std::optional<Contact> Cast(Vec3 from, Vec3 motion, float beyond, float& travel);
    Vec3 Depenetrate(Vec3 position) const;
    float MoveUp(Vec3& position, float distance, bool& blocked);
    bool MoveSideways(Vec3& position, Vec3 motion, float feet);
    std::optional<Contact> MoveDown(Vec3& position, float distance, float beyond);
    CollisionFlags Attempt(Vec3 start, Vec3 motion, float lift, Vec3& end, bool& landedBadly);
    void Report(Vec3 motion);

    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    float slopeLimit_ = 45;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    bool detectCollisions_ = true;

    CollisionFlags flags = CollisionFlags::None;
    Vec3 velocity_;
    std::vector<Contact> contacts;
};

}  // namespace engine
