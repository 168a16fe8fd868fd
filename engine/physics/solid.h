#pragma once

#include "engine/physics/collider.h"

/// The geometry of colliders in the world, for the tests that need no simulation. Internal to engine/physics.
namespace engine::detail {

/// A collider's shape after its object's scale, placed in the world.
struct Solid {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vec3 position;  // of its centre
    Quat rotation;
    Vec3 halfExtents;
    float radius = 0;
    float halfSegment = 0;  // a capsule's, from its centre to each end sphere's
    Vec3 scale{1};          // a mesh's
};

Solid SolidOf(const Collider& collider);
/// Of a box, sphere or capsule; a point inside is its own answer.
Vec3 ClosestPointOn(const Solid& solid, Vec3 point);
/// Strictly inside a box, sphere or capsule. A mesh contains nothing.
bool Contains(const Solid& solid, Vec3 point);
Vec3 ClosestPointOnTriangle(Vec3 point, Vec3 a, Vec3 b, Vec3 c);

}  // namespace engine::detail
