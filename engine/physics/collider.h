#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace engine {

namespace detail {

/// A collider's shape in its object's space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 size{1};          // a box's
    float radius = 0;      // a sphere's or capsule's
    float height = 0;      // a capsule's, end to end along y
    bool upright = false;  // along the world's y axis, whatever the object's rotation
};

struct ColliderState;

}  // namespace detail

/// A shape that rays, overlaps, rigid bodies and controllers meet. It stands still, follows its object whenever code
/// or animation moves that, or forms part of the nearest rigid body at or above its object. A trigger is met by
/// queries and reports "OnTriggerEnter", "OnTriggerStay" and "OnTriggerExit" to both objects, but stops nothing.
class Collider : public Component {
public:
    static void Describe(Type<Collider>& type);

    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// May be null, which feels like a material of the defaults. A body feels like its first collider.
    const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicsMaterial> material);
    /// The body it moves with, if any.
    Ref<RigidBody> attachedRigidbody() const;
    /// Its box along the world's axes.
    Bounds bounds() const;
    /// The point of the collider nearest to `point`, which is the point itself inside a solid shape.
    Vec3 ClosestPoint(Vec3 point) const;

    void Enable() override;
    void Disable() override;

    virtual detail::ColliderShape shape() const = 0;
    detail::ColliderState& state() const { return *state_; }

protected:
    /// After a change of shape.
    void Reshape();

private:
    std::unique_ptr<detail::ColliderState> state_;
    std::shared_ptr<PhysicsMaterial> material_;
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    static void Describe(Type<BoxCollider>& type);

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

    detail::ColliderShape shape() const override;

private:
    Vec3 center_;
    Vec3 size_{1};
};

class SphereCollider : public Collider {
public:
    static void Describe(Type<SphereCollider>& type);

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    detail::ColliderShape shape() const override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
};

/// Upright along its object's y axis; `height` runs from end to end and is never less than the diameter.
class CapsuleCollider : public Collider {
public:
    static void Describe(Type<CapsuleCollider>& type);

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

    detail::ColliderShape shape() const override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
};

/// A static triangle mesh in its object's space. A triangle faces the side from which its corners run clockwise, and
/// rays meet it only from that side. Replacing the mesh is cheap enough to do for every rebuilt block of the world.
class MeshCollider : public Collider {
public:
    static void Describe(Type<MeshCollider>& type);

    /// Three indices for each triangle. An index outside the positions is logged, and leaves the collider empty.
    void SetMesh(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    /// In its object's space.
    const Bounds& localBounds() const { return localBounds_; }

    detail::ColliderShape shape() const override;

private:
    std::vector<Vec3> positions_;
    std::vector<std::uint32_t> indices_;
    Bounds localBounds_;
};

}  // namespace engine
