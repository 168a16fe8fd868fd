/*
 * Answers ray and overlap queries from the Bullet world, and passes gravity, layer and settings
 * calls on to the one PhysicsWorld. Rays go through CastRay and volumes through Overlap; both call
 * Sync before they ask Bullet, so that the answer matches where the objects are now. Bullet then
 * calls back into a collector, which turns the Bullet object into a Collider with Resolve, filters
 * it by layer and trigger, and gathers results that the public functions order or thin out.
 */
#include <map>

#include "engine/base/log.h"
#include "engine/physics/bullet.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/solid.h"

namespace engine {
namespace {

using detail::PhysicsWorld;

// Bullet's rays lose precision over endless lengths; the game's longest are far shorter.
constexpr float kLongestRay = 100000;

// The mask holds one bit per layer: for a collider on layer 3, a mask of 8 (binary 1000) shifted
// right by 3 gives 1, so it passes, while a mask of 7 gives 0.
bool Accepts(const Collider& collider, LayerMask mask, QueryTriggers triggers) {
    if (collider.isTrigger() && triggers == QueryTriggers::Ignore) return false;
    return (mask >> collider.object()->layer() & 1) != 0;
}

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const Ray& ray, float length, LayerMask mask, QueryTriggers triggers)
        : origin(ray.origin), direction(Normalized(ray.direction)), length(length), mask(mask), triggers(triggers) {
        // Back faces of mesh triangles are dropped by Bullet itself, which is why addSingleResult
        // tests only the other shapes for them.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Replaces Bullet's own group and mask test. An object's user index is -1 until it is set, so
    // one that was never given an index is passed over.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() >= 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet uses the triangle index for the child number when it hits a compound, and gives
        // no shape info for a plain convex shape, hence -1.
        int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = PhysicsWorld::Instance().Resolve(result.m_collisionObject, part);
        // Returning the fraction unchanged keeps the ray at its full length, so colliders farther
        // along are still reported. Returning the hit's own fraction would cut them off.
        if (!collider || !Accepts(*collider, mask, triggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        detail::Solid solid = detail::SolidOf(*collider);
        bool mesh = solid.kind == detail::ColliderShape::Kind::Mesh;
        // A solid shape gives no hit to a ray that starts inside it, nor on a face the ray leaves
        // by: with direction (1, 0, 0) and normal (1, 0, 0) the dot product is 1, so the hit is
        // dropped.
        if (!mesh && (detail::Contains(solid, origin) || glm::dot(detail::FromBullet(normal), direction) > 0)) {
            return m_closestHitFraction;
        }
        // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 40 is a distance of 10.
        // This holds only while `length` is the one that set the end point in CastRay.
        float distance = result.m_hitFraction * length;
        hits.push_back({.point = origin + direction * distance,
                        .normal = Normalized(detail::FromBullet(normal)),
                        .distance = distance,
                        .collider = collider,
                        .triangleIndex = mesh ? part : -1});
        return m_closestHitFraction;
    }

    Vec3 origin;
    Vec3 direction;
    float length;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<RaycastHit> hits;
};

// Every hit of every collider, in no order.
std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Written as a negation so that a NaN distance is refused too. An infinite one passes and is
    // cut to kLongestRay below.
    if (LengthSquared(ray.direction) == 0 || !(maxDistance > 0) || !IsFinite(ray.origin)) return {};
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.Sync();
    float length = std::min(maxDistance, kLongestRay);
    RayCollector collector(ray, length, mask, triggers);
    Vec3 end = ray.origin + collector.direction * length;
    world.bullet().rayTest(detail::ToBullet(ray.origin), detail::ToBullet(end), collector);
    return std::move(collector.hits);
}

// Equal distances are settled by collider id, so the result does not hang on the order in which
// Bullet reports hits.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.collider.id() < b.collider.id());
}

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& query, LayerMask mask, QueryTriggers triggers)
        : query(query), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() >= 0;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        // A positive distance is a gap between the shapes, so only touching or overlapping ones
        // count.
        if (point.getDistance() > 0) return 0;
        // The query may come as either of the two objects, so the collider and its part index must
        // both be taken from the other side.
        bool queryFirst = first->getCollisionObject() == &query;
        const btCollisionObject* other = (queryFirst ? second : first)->getCollisionObject();
        Collider* collider = PhysicsWorld::Instance().Resolve(other, queryFirst ? secondIndex : firstIndex);
        if (collider && Accepts(*collider, mask, triggers)) found.emplace(collider->instanceId(), collider);
        return 0;
    }

    const btCollisionObject& query;
    LayerMask mask;
    QueryTriggers triggers;
    // Keyed by instance id, so a collider with many contact points is found once, and the results
    // come out with the lowest id first.
    std::map<std::uint64_t, Collider*> found;
};

std::vector<Ref<Collider>> Overlap(btCollisionShape& shape, const btTransform& place, LayerMask mask,
                                   QueryTriggers triggers) {
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.Sync();
    // The query object is never added to the world, so it can live on the stack and borrow the
    // caller's shape for the length of the call.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(place);
    OverlapCollector collector(query, mask, triggers);
    world.bullet().contactTest(&query, collector);
    std::vector<Ref<Collider>> found;
    for (auto& [id, collider] : collector.found) found.emplace_back(collider);
    return found;
}

}  // namespace

void PhysicsMaterial::Describe(Type<PhysicsMaterial>& type) {
    type.Field("name", &PhysicsMaterial::name)
        .Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness);
}

void PhysicsSettings::Describe(Type<PhysicsSettings>& type) {
    type.Field("gravity", &PhysicsSettings::gravity).Field("ignored", &PhysicsSettings::ignored);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits = CastRay(ray, maxDistance, mask, triggers);
    if (hits.empty()) return std::nullopt;
    return *std::ranges::min_element(hits, Nearer);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits = CastRay(ray, maxDistance, mask, triggers);
    std::ranges::sort(hits, Nearer);
    std::vector<RaycastHit> nearest;
    // As the hits are sorted, the first one met for a collider is its nearest. Hits on A at 2, B
    // at 3 and A at 5 leave A at 2 and B at 3.
    for (RaycastHit& hit : hits) {
        auto same = [&](const RaycastHit& kept) { return kept.collider == hit.collider; };
        if (std::ranges::none_of(nearest, same)) nearest.push_back(std::move(hit));
    }
    return nearest;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    btSphereShape sphere(std::max(radius, 0.f));
    return Overlap(sphere, detail::ToBullet(center, Quat{}), mask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                               QueryTriggers triggers) {
    // Negative extents are mirrored and flat ones thickened: (-1, 0, 2) becomes (1, 0.001, 2).
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(0.001f));
    btBoxShape box(detail::ToBullet(half));
    // Bullet takes the margin out of the half extents, so it must stay below the thinnest of them.
    // A thinnest half extent of 1 gives 0.01, and one of 0.001 gives 0.0005.
    box.setMargin(std::min({0.01f, half.x / 2, half.y / 2, half.z / 2}));
    return Overlap(box, detail::ToBullet(center, rotation), mask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapCapsule(Vec3 point0, Vec3 point1, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    // The height Bullet wants is the distance between the centres of the end caps, without the
    // caps: points 2 apart with radius 0.5 make a capsule 3 long.
    btCapsuleShape capsule(std::max(radius, 0.f), glm::length(point1 - point0));
    // Bullet's capsule stands along its Y axis and has to be turned onto the line between the
    // points. Equal points give no direction to turn to, and the shape is then a sphere.
    Quat rotation = LengthSquared(point1 - point0) > 0 ? FromToRotation(kUp, point1 - point0) : Quat{};
    return Overlap(capsule, detail::ToBullet((point0 + point1) / 2.f, rotation), mask, triggers);
}

Vec3 Physics::gravity() { return PhysicsWorld::Instance().gravity(); }
void Physics::SetGravity(Vec3 gravity) { PhysicsWorld::Instance().SetGravity(gravity); }

bool Physics::LayersCollide(int layer, int otherLayer) {
    // Collide indexes an array and shifts by these numbers without a check, so layers out of range
    // are answered here with false.
    if (layer < 0 || layer >= kLayerCount || otherLayer < 0 || otherLayer >= kLayerCount) return false;
    return PhysicsWorld::Instance().Collide(layer, otherLayer);
}

void Physics::SetLayersCollide(int layer, int otherLayer, bool collide) {
    PhysicsWorld::Instance().SetLayersCollide(layer, otherLayer, collide);
}

void Physics::Apply(const PhysicsSettings& settings) { PhysicsWorld::Instance().Apply(settings); }

}  // namespace engine
