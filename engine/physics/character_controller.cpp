#include "engine/physics/character_controller.h"

#include "engine/physics/bullet.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/solid.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

using detail::FromBullet;
using detail::PhysicsWorld;
using detail::ToBullet;

constexpr float kShortest = 1e-5f;        // shorter moves are none
constexpr float kFaceAlignment = 0.999f;  // a contact normal this close to a face's lies on that face
constexpr float kSlopeTolerance = 1e-4f;
// An edge holds the capsule up when the contact lies this far round its foot (the cosine from straight below), so
// that it can stand half on a step that it climbs, and slides off an edge that only grazes its side.
constexpr float kEdgeHold = 0.25f;
constexpr int kSlides = 4;

// The nearest surface that a capsule sweep runs into, ignoring what it moves away from.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const CharacterController& self, Vec3 direction) : self(self), direction(ToBullet(direction)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserIndex() >= 0 && object != self.state().standalone.get();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = PhysicsWorld::Instance().Resolve(result.m_hitCollisionObject, part);
        if (!collider || collider == &self || collider->isTrigger() ||
            !PhysicsWorld::Instance().MayMeet(self, *collider)) {
            return m_closestHitFraction;
        }
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.fuzzyZero() || normal.normalized().dot(direction) > -kShortest) return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            hit = collider;
            this->normal = normal.normalized();
            point = result.m_hitPointLocal;
            triangle = part;
        }
        return m_closestHitFraction;
    }

    const CharacterController& self;
    btVector3 direction;
    Collider* hit = nullptr;
    btVector3 normal;
    btVector3 point;
    int triangle = -1;
};

// Whether a contact lies on a face, and that face's normal, which is truer than the contact's at a seam.
bool OnFace(const Collider& collider, int triangle, Vec3& normal) {
    detail::Solid solid = detail::SolidOf(collider);
    if (solid.kind == detail::ColliderShape::Kind::Box) {
        Vec3 local = glm::abs(glm::conjugate(solid.rotation) * normal);
        return std::max({local.x, local.y, local.z}) > kFaceAlignment;
    }
    if (solid.kind != detail::ColliderShape::Kind::Mesh) return true;
    const auto& mesh = static_cast<const MeshCollider&>(collider);
    if (triangle < 0 || std::size_t(triangle) * 3 + 2 >= mesh.indices().size()) return true;
    auto corner = [&](int index) { return mesh.positions()[mesh.indices()[triangle * 3 + index]] * solid.scale; };
    Vec3 face = Normalized(solid.rotation * glm::cross(corner(1) - corner(0), corner(2) - corner(0)));
    float alignment = glm::dot(face, normal);
    if (std::abs(alignment) < kFaceAlignment) return false;
    normal = alignment > 0 ? face : -face;
    return true;
}

}  // namespace

void CharacterController::Describe(Type<CharacterController>& type) {
    type.Base<Collider>()
        .Property("center", &CharacterController::center, &CharacterController::SetCenter)
        .Property("radius", &CharacterController::radius, &CharacterController::SetRadius)
        .Property("height", &CharacterController::height, &CharacterController::SetHeight)
        .Property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::SetSlopeLimit)
        .Property("stepOffset", &CharacterController::stepOffset, &CharacterController::SetStepOffset)
        .Property("skinWidth", &CharacterController::skinWidth, &CharacterController::SetSkinWidth)
        .Property("detectCollisions", &CharacterController::detectCollisions,
                  &CharacterController::SetDetectCollisions);
}

void CharacterController::SetCenter(Vec3 center) {
    if (std::exchange(center_, center) != center) Reshape();
}

void CharacterController::SetRadius(float radius) {
    if (std::exchange(radius_, std::max(radius, 0.001f)) != radius_) Reshape();
}

void CharacterController::SetHeight(float height) {
    if (std::exchange(height_, std::max(height, 0.f)) != height_) Reshape();
}

void CharacterController::SetDetectCollisions(bool detect) {
    if (std::exchange(detectCollisions_, detect) != detect) Reshape();
}

detail::ColliderShape CharacterController::shape() const {
    return {.kind = detail::ColliderShape::Kind::Capsule,
            .center = center_,
            .radius = radius_,
            .height = height_,
            .upright = true};
}

bool CharacterController::Walkable(Vec3 normal) const {
    return normal.y >= std::cos(slopeLimit_ * kDegToRad) - kSlopeTolerance;
}

// Sweeps the capsule from `from` by `motion` and a skin beyond, and gives how far it may go to keep its skin.
std::optional<CharacterController::Contact> CharacterController::Cast(Vec3 from, Vec3 motion, float beyond,
                                                                      float& travel) {
    float length = glm::length(motion);
    travel = length;
    if (length < kShortest) return std::nullopt;
    Vec3 direction = motion / length;
    detail::Solid solid = detail::SolidOf(*this);
    btCapsuleShape capsule(solid.radius, 2 * solid.halfSegment);
    SweepCollector collector(*this, direction);
    float reach = length + beyond;
    PhysicsWorld::Instance().bullet().convexSweepTest(&capsule, ToBullet(from, Quat{}),
                                                      ToBullet(from + direction * reach, Quat{}), collector);
    if (!collector.hit) return std::nullopt;
    Contact contact{collector.hit, FromBullet(collector.point), FromBullet(collector.normal)};
    contact.onFace = OnFace(*collector.hit, collector.triangle, contact.normal);
    float approach = std::max(-glm::dot(direction, contact.normal), 0.05f);
    travel = Clamp(collector.m_closestHitFraction * reach - skinWidth_ / approach, 0, length);
    contacts.push_back(contact);
    return contact;
}

// Pushes the capsule out of whatever it was left inside, by code or by a collider that code moves.
Vec3 CharacterController::Depenetrate(Vec3 position) const {
    struct Deepest final : btCollisionWorld::ContactResultCallback {
        Deepest(const CharacterController& self, const btCollisionObject& query) : self(self), query(query) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return object->getUserIndex() >= 0 && object != self.state().standalone.get();
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                                 const btCollisionObjectWrapper* second, int, int secondIndex) override {
            bool queryFirst = first->getCollisionObject() == &query;
            const btCollisionObject* other = (queryFirst ? second : first)->getCollisionObject();
            Collider* collider = PhysicsWorld::Instance().Resolve(other, queryFirst ? secondIndex : firstIndex);
            if (!collider || collider->isTrigger() || !PhysicsWorld::Instance().MayMeet(self, *collider)) return 0;
            // The simulation puts a body that it moves out of the capsule; the capsule making way as well would let
            // a light body that appears inside it, a case thrown from a gun, shove it along.
            if (const RigidBody* body = collider->state().body; body && !body->isKinematic()) return 0;
            if (point.getDistance() < depth) {
                depth = point.getDistance();
                normal = queryFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            }
            return 0;
        }
        const CharacterController& self;
        const btCollisionObject& query;
        float depth = -kShortest;
        btVector3 normal;
    };
    detail::Solid solid = detail::SolidOf(*this);
    btCapsuleShape capsule(solid.radius, 2 * solid.halfSegment);
    btCollisionObject query;
    query.setCollisionShape(&capsule);
    for (int round = 0; round < kSlides; ++round) {
        query.setWorldTransform(ToBullet(position, Quat{}));
        Deepest deepest(*this, query);
        PhysicsWorld::Instance().bullet().contactTest(&query, deepest);
        if (deepest.depth >= -kShortest) break;
        position += FromBullet(deepest.normal) * (skinWidth_ - deepest.depth);
    }
    return position;
}

float CharacterController::MoveUp(Vec3& position, float distance, bool& blocked) {
    float travel = 0;
    blocked = Cast(position, kUp * distance, skinWidth_, travel).has_value() && travel < distance;
    position += kUp * travel;
    return travel;
}

// Along the ground. A surface is slid along as it lies only when it could be walked on and is low enough to be a
// step; anything else stands as an upright wall, so that the round foot of the capsule climbs no higher step.
bool CharacterController::MoveSideways(Vec3& position, Vec3 motion, float feet) {
    bool sides = false;
    Vec3 remaining = motion;
    std::optional<Vec3> lastPlane;
    for (int slide = 0; slide < kSlides && glm::length(remaining) > kShortest; ++slide) {
        float travel = 0;
        std::optional<Contact> contact = Cast(position, remaining, skinWidth_, travel);
        Vec3 direction = Normalized(remaining);
        position += direction * travel;
        if (!contact) break;
        Vec3 plane = contact->normal;
        bool ground = Walkable(plane) && contact->point.y - feet <= stepOffset_ + kSlopeTolerance;
        if (!ground) {
            sides = true;
            if (Vec3 upright{plane.x, 0, plane.z}; glm::length(upright) > 1e-3f) plane = Normalized(upright);
        }
        remaining = (remaining - direction * travel);
        remaining -= plane * glm::dot(remaining, plane);
        if (lastPlane && glm::dot(remaining, *lastPlane) < 0) {
            Vec3 crease = glm::cross(*lastPlane, plane);
            remaining =
                LengthSquared(crease) > 1e-8f ? crease * (glm::dot(crease, remaining) / LengthSquared(crease)) : Vec3();
        }
        lastPlane = plane;
        if (glm::dot(remaining, motion) <= 0) break;
    }
    return sides;
}

// Down by `distance`: it stops on ground that can be walked on, or on an edge beneath it, and slides down anything
// steeper.
std::optional<CharacterController::Contact> CharacterController::MoveDown(Vec3& position, float distance,
                                                                          float beyond) {
    std::optional<Contact> landing;
    Vec3 remaining = kDown * distance;
    for (int slide = 0; slide < kSlides && glm::length(remaining) > kShortest; ++slide) {
        float travel = 0;
        std::optional<Contact> contact = Cast(position, remaining, beyond, travel);
        Vec3 direction = Normalized(remaining);
        position += direction * travel;
        if (!contact) break;
        landing = contact;
        if (Walkable(contact->normal) || (!contact->onFace && contact->normal.y >= kEdgeHold)) break;
        remaining = remaining - direction * travel;
        remaining -= contact->normal * glm::dot(remaining, contact->normal);
    }
    return landing;
}

// Up by the rise and the step, along, then down by the step and the fall. A rise cut short by a ceiling stays short.
CollisionFlags CharacterController::Attempt(Vec3 start, Vec3 motion, float lift, Vec3& end, bool& landedBadly) {
    detail::Solid solid = detail::SolidOf(*this);
    float feet = start.y - solid.halfSegment - solid.radius;
    float rise = motion.y;
    CollisionFlags result = CollisionFlags::None;
    Vec3 position = start;
    bool blocked = false;
    float up = MoveUp(position, std::max(rise, 0.f) + lift, blocked);
    if (rise > 0 && blocked && up < rise) result = result | CollisionFlags::Above;
    if (MoveSideways(position, {motion.x, 0, motion.z}, feet)) result = result | CollisionFlags::Sides;
    float down = up - std::min(rise, up);
    // Only a move that goes down looks a skin further for the ground, so that any rise leaves it.
    std::optional<Contact> landing = MoveDown(position, down, rise > 0 ? 0 : skinWidth_);
    if (landing) result = result | CollisionFlags::Below;
    // A step is taken only onto ground that could be walked on, and no higher than the step's own height: the
    // round foot would otherwise come down on the edge of a higher one.
    landedBadly = lift > 0 && landing &&
                  ((landing->onFace && !Walkable(landing->normal)) || landing->point.y > feet + lift + kSlopeTolerance);
    end = position;
    return result;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    if (!live() || !IsFinite(motion)) return CollisionFlags::None;
    PhysicsWorld::Instance().Sync();
    contacts.clear();
    Vec3 before = detail::SolidOf(*this).position;
    if (!IsFinite(before)) return CollisionFlags::None;
    Vec3 start = Depenetrate(before);
    bool walking = glm::length(Vec3(motion.x, 0, motion.z)) > kShortest;
    float lift = walking && isGrounded() ? stepOffset_ : 0;
    Vec3 end;
    bool landedBadly = false;
    CollisionFlags result = Attempt(start, motion, lift, end, landedBadly);
    if (landedBadly) {
        contacts.clear();
        result = Attempt(start, motion, 0, end, landedBadly);
    }
    Vec3 moved = end - before;
    object()->SetPosition(object()->position() + moved);
    flags = result;
    velocity_ = Time::delta() > 0 ? moved / Time::delta() : Vec3();
    Report(motion);
    return result;
}

void CharacterController::Report(Vec3 motion) {
    std::vector<Contact> touched = std::exchange(contacts, {});
    for (const Contact& contact : touched) {
        ControllerColliderHit hit{this,           contact.collider,   contact.point,
                                  contact.normal, Normalized(motion), glm::length(motion)};
        if (!object()->active()) break;
        object()->Deliver("OnControllerColliderHit", Array{ToValue(hit)});
    }
}

}  // namespace engine
