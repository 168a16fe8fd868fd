#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"
#include "engine/scene/type.h"

/// Queries against the colliders of the scene, the table of layers that ignore each other, and the settings of the
/// simulation. Every query first brings the colliders in line with their objects, so that a move made by code is seen
/// at once.
namespace engine {

class CharacterController;
class Collider;
class RigidBody;

/// Bit n stands for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

/// Whether a query sees trigger colliders.
enum class QueryTriggers { Hit, Ignore };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    int triangleIndex = -1;  // the triangle of a mesh collider that was hit, else -1
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // out of the other collider, toward the receiver
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// What "OnCollisionEnter", "OnCollisionStay" and "OnCollisionExit" carry, as seen by the object that receives it.
struct Collision {
    Ref<Collider> collider;  // the other one
    Ref<RigidBody> rigidbody;
    Vec3 relativeVelocity;  // the other's velocity less the receiver's
    std::vector<ContactPoint> contacts;
};

/// What "OnControllerColliderHit" carries, once for each surface that a move touched.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

/// How a surface feels, and the name by which the game chooses its sounds and effects. Two surfaces that touch take
/// the average of their friction and of their bounciness. A content file of its own, with `type: PhysicsMaterial`.
struct PhysicsMaterial {
    static void Describe(Type<PhysicsMaterial>& type);

    std::string name;
    float friction = 0.6f;  // 0 slides freely
    float bounciness = 0;   // 1 gives back all the speed of an impact
};

/// The content file config/physics.yaml, read when the simulation starts and again after each reset of the world.
struct PhysicsSettings {
    static void Describe(Type<PhysicsSettings>& type);

    Vec3 gravity{0, -9.81f, 0};
    std::vector<std::array<std::string, 2>> ignored;  // pairs of names of config/layers.yaml that pass through
};

struct Physics {
    /// Nearest hit within `maxDistance` of the origin; `ray.direction` need not be of unit length. A collider that
    /// contains the origin is passed over, and mesh colliders are hit only from their front.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Hit);
    /// One hit for each collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Hit);

    // The colliders that touch or overlap a shape, in the order of their creation.
    static std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                                    QueryTriggers triggers = QueryTriggers::Hit);
    static std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {},
                                                 LayerMask mask = kAllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Hit);
    /// Between the centres of its two end spheres.
    static std::vector<Ref<Collider>> OverlapCapsule(Vec3 point0, Vec3 point1, float radius,
                                                     LayerMask mask = kAllLayers,
                                                     QueryTriggers triggers = QueryTriggers::Hit);

    /// Units per second squared.
    static Vec3 gravity();
    static void SetGravity(Vec3 gravity);

    /// Colliders on layers that ignore each other neither touch nor trigger. Queries go by their masks alone.
    static bool LayersCollide(int layer, int otherLayer);
    static void SetLayersCollide(int layer, int otherLayer, bool collide);
    /// Replaces the gravity and the whole table.
    static void Apply(const PhysicsSettings& settings);
};

}  // namespace engine
