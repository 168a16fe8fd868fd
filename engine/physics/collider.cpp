/*
 * Works an object's position, rotation and scale into a Solid, and answers bounds and
 * nearest-point questions from it. These answers follow the object's present place, not the last
 * simulated one. A changed property calls Reshape, which only marks a live collider stale; the
 * Bullet shape is rebuilt at PhysicsWorld's next Sync. The body a collider belongs to is kept by
 * PhysicsWorld in the shared ColliderState, so it is refreshed before it is read. A mesh fits no
 * simple formula and takes its own path over its triangles.
 */
#include "engine/physics/collider.h"

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/solid.h"

namespace engine {
namespace detail {
namespace {

using Kind = ColliderShape::Kind;

float MaxOf(Vec3 vector) { return std::max({vector.x, vector.y, vector.z}); }

// The half extents, along the world's axes, of a box turned by `rotation`.
Vec3 TurnedExtents(Quat rotation, Vec3 halfExtents) {
    // glm stores columns, so turn[i][axis] is how far the box's own axis i runs along a world
    // axis. Adding absolute values finds the farthest corner: half extents of 1 turned 45 degrees
    // about y reach about 1.41 along x and z, and 1 along y.
    glm::mat3 turn = glm::mat3_cast(rotation);
    Vec3 extents;
    for (int axis = 0; axis < 3; ++axis) {
        extents[axis] = std::abs(turn[0][axis]) * halfExtents.x + std::abs(turn[1][axis]) * halfExtents.y +
                        std::abs(turn[2][axis]) * halfExtents.z;
    }
    return extents;
}

Bounds Around(Vec3 center, Vec3 extents) { return {center - extents, center + extents}; }

Vec3 ToWorld(const Solid& solid, Vec3 local) { return solid.position + solid.rotation * local; }

}  // namespace

// Sizes take absolute values, while the centre keeps the scale's sign and so is mirrored with the
// object. A box of size 1 and centre (1, 0, 0) under scale (-2, 1, 1) gets half extents (1, 0.5,
// 0.5) and a centre at (-2, 0, 0) before rotation.
Solid SolidOf(const Collider& collider) {
    ColliderShape shape = collider.shape();
    const Object& object = *collider.object();
    Vec3 scale = object.scale();
    Vec3 size = glm::abs(scale);
    Solid solid{.kind = shape.kind, .rotation = shape.upright ? Quat{} : object.rotation(), .scale = scale};
    solid.position = object.position() + object.rotation() * (shape.center * scale);
    switch (shape.kind) {
        case Kind::Box: solid.halfExtents = glm::abs(shape.size * scale) / 2.f; break;
        case Kind::Sphere: solid.radius = std::abs(shape.radius) * MaxOf(size); break;
        case Kind::Capsule: {
            solid.radius = std::abs(shape.radius) * std::max(size.x, size.z);
            // A capsule shorter than its diameter becomes a sphere, which keeps halfSegment from
            // going negative. Radius 0.5 and height 2 under scale (3, 1, 1) give radius 1.5, a
            // height raised to 3 and a segment of 0.
            float height = std::max(std::abs(shape.height) * size.y, 2 * solid.radius);
            solid.halfSegment = height / 2 - solid.radius;
            break;
        }
        case Kind::Mesh: solid.position = object.position(); break;
    }
    return solid;
}

Vec3 ClosestPointOn(const Solid& solid, Vec3 point) {
    Vec3 local = glm::conjugate(solid.rotation) * (point - solid.position);
    Vec3 core;  // the nearest point of the shape's inner box, point or segment
    float radius = solid.radius;
    switch (solid.kind) {
        case Kind::Box: return ToWorld(solid, glm::clamp(local, -solid.halfExtents, solid.halfExtents));
        case Kind::Sphere: break;
        case Kind::Capsule: core.y = Clamp(local.y, -solid.halfSegment, solid.halfSegment); break;
        case Kind::Mesh: return point;
    }
    Vec3 out = local - core;
    // This also catches a point exactly on the core, whose zero offset has no direction to
    // normalize.
    if (LengthSquared(out) <= radius * radius) return point;
    return ToWorld(solid, core + Normalized(out) * radius);
}

bool Contains(const Solid& solid, Vec3 point) {
    Vec3 local = glm::conjugate(solid.rotation) * (point - solid.position);
    switch (solid.kind) {
        case Kind::Box: return glm::all(glm::lessThan(glm::abs(local), solid.halfExtents));
        case Kind::Sphere: return LengthSquared(local) < solid.radius * solid.radius;
        case Kind::Capsule:
            local.y -= Clamp(local.y, -solid.halfSegment, solid.halfSegment);
            return LengthSquared(local) < solid.radius * solid.radius;
        case Kind::Mesh: return false;
    }
    return false;
}

// After Ericson, Real-Time Collision Detection, 5.1.5.
Vec3 ClosestPointOnTriangle(Vec3 point, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a, ac = c - a, ap = point - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = point - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Beside the edge ab, the two dot products tell how far along it the point falls. With a (0,
    // 0, 0), b (2, 0, 0), c (0, 2, 0) and the point (1, -1, 0), d1 is 2, d3 is -2 and vc is -8, so
    // the answer is a + ab * 0.5 = (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = point - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace detail

using detail::PhysicsWorld;
using Kind = detail::ColliderShape::Kind;

void Collider::Describe(Type<Collider>& type) {
    type.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
        .Property("material", &Collider::material, &Collider::SetMaterial);
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> material) {
    // The parameter has been moved from, so the old pointer is compared with the field. Only
    // pointers are compared: editing the same material in place reshapes nothing.
    if (std::exchange(material_, std::move(material)) != material_) Reshape();
}

// The header only declares ColliderState, so the constructor and destructor must be defined where
// the type is complete for the unique_ptr to free it.
Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}
Collider::~Collider() = default;

// A trigger is not kept in a body's compound shape, so the switch may move the collider to another
// Bullet object, not just change a flag.
void Collider::SetTrigger(bool trigger) {
    if (std::exchange(isTrigger_, trigger) != trigger) Reshape();
}

Ref<RigidBody> Collider::attachedRigidbody() const {
    if (!live()) return nullptr;
    PhysicsWorld::Instance().RefreshMembershipIfStale();
    return state_->body;
}

void Collider::Reshape() {
    if (live()) PhysicsWorld::Instance().Reshape(*this);
}

void Collider::Enable() { PhysicsWorld::Instance().Join(*this); }
void Collider::Disable() { PhysicsWorld::Instance().Leave(*this); }

Bounds Collider::bounds() const {
    detail::Solid solid = detail::SolidOf(*this);
    switch (solid.kind) {
        case Kind::Box: return detail::Around(solid.position, detail::TurnedExtents(solid.rotation, solid.halfExtents));
        case Kind::Sphere: return detail::Around(solid.position, Vec3(solid.radius));
        case Kind::Capsule: {
            // A turned capsule reaches as far as its segment does on each axis, plus the radius.
            // Standing with radius 0.5 and halfSegment 0.5, its extents are (0.5, 1, 0.5).
            Vec3 axis = glm::abs(solid.rotation * Vec3(0, solid.halfSegment, 0));
            return detail::Around(solid.position, axis + solid.radius);
        }
        case Kind::Mesh: {
            // The cast holds only while Kind::Mesh is returned by MeshCollider alone.
            const Bounds& local = static_cast<const MeshCollider*>(this)->localBounds();
            if (local.empty()) return {};
            Vec3 center = local.center() * solid.scale, extents = glm::abs(local.size() * solid.scale) / 2.f;
            return detail::Around(detail::ToWorld(solid, center), detail::TurnedExtents(solid.rotation, extents));
        }
    }
    return {};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    detail::Solid solid = detail::SolidOf(*this);
    if (solid.kind != Kind::Mesh) return detail::ClosestPointOn(solid, point);
    const auto& mesh = static_cast<const MeshCollider&>(*this);
    auto corner = [&](std::uint32_t index) { return detail::ToWorld(solid, mesh.positions()[index] * solid.scale); };
    Vec3 best = point;
    float bestDistance = kInfinity;
    // Every triangle is tried, so the cost grows with the mesh. Adding 2 to the index, rather than
    // subtracting from the unsigned size, keeps an empty mesh out of the loop; the point itself is
    // then returned.
    for (std::size_t first = 0; first + 2 < mesh.indices().size(); first += 3) {
        const std::uint32_t* triangle = &mesh.indices()[first];
        Vec3 candidate =
            detail::ClosestPointOnTriangle(point, corner(triangle[0]), corner(triangle[1]), corner(triangle[2]));
        if (float distance = LengthSquared(candidate - point); distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void BoxCollider::Describe(Type<BoxCollider>& type) {
    type.Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(Vec3 center) {
    if (std::exchange(center_, center) != center) Reshape();
}

void BoxCollider::SetSize(Vec3 size) {
    if (std::exchange(size_, size) != size) Reshape();
}

detail::ColliderShape BoxCollider::shape() const { return {.kind = Kind::Box, .center = center_, .size = size_}; }

void SphereCollider::Describe(Type<SphereCollider>& type) {
    type.Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(Vec3 center) {
    if (std::exchange(center_, center) != center) Reshape();
}

void SphereCollider::SetRadius(float radius) {
    if (std::exchange(radius_, radius) != radius) Reshape();
}

detail::ColliderShape SphereCollider::shape() const {
    return {.kind = Kind::Sphere, .center = center_, .radius = radius_};
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
}

void CapsuleCollider::SetCenter(Vec3 center) {
    if (std::exchange(center_, center) != center) Reshape();
}

void CapsuleCollider::SetRadius(float radius) {
    if (std::exchange(radius_, radius) != radius) Reshape();
}

void CapsuleCollider::SetHeight(float height) {
    if (std::exchange(height_, height) != height) Reshape();
}

detail::ColliderShape CapsuleCollider::shape() const {
    return {.kind = Kind::Capsule, .center = center_, .radius = radius_, .height = height_};
}

void MeshCollider::Describe(Type<MeshCollider>& type) { type.Base<Collider>(); }

// The old mesh is cleared before the new one is read, so the spans must not point into this
// collider's own positions or indices.
void MeshCollider::SetMesh(std::span<const Vec3> positions, std::span<const std::uint32_t> indices) {
    positions_.clear();
    indices_.clear();
    localBounds_ = {};
    // Four indices fail, and so does index 8 among 8 positions. No indices at all pass, and give a
    // collider without triangles.
    bool sound = indices.size() % 3 == 0 &&
                 std::ranges::all_of(indices, [&](std::uint32_t index) { return index < positions.size(); });
    if (!sound) {
        LogError("{} was given a mesh of {} indices that do not make triangles of its {} points", object()->path(),
                 indices.size(), positions.size());
    } else {
        positions_.assign(positions.begin(), positions.end());
        indices_.assign(indices.begin(), indices.end());
        for (const Vec3& position : positions_) localBounds_.Include(position);
    }
    // Needed after a refused mesh too, or the Bullet shape of the previous one would stay in the
    // simulation.
    Reshape();
}

detail::ColliderShape MeshCollider::shape() const { return {.kind = Kind::Mesh}; }

}  // namespace engine
