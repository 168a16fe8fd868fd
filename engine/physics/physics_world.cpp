/*
 * Keeps a Bullet world in line with the scene's colliders and bodies, steps it, and writes the
 * results back to the objects. Changes mostly just set stale flags; Sync settles them in a fixed
 * order: membership, then collider shapes and places, then bodies. A collider is either a part of
 * its body's compound shape or has a Bullet object of its own, never both, and its ColliderState
 * records which. Bullet holds plain pointers to shapes and objects, so whatever is changed or
 * freed must leave the world first. Step ends with the reports, whose receivers may alter
 * anything.
 */
#include "engine/physics/physics_world.h"

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/physics/bullet.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/solid.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace engine::detail {
namespace {

constexpr int kColliderTag = 0;  // the user index of a standalone collider's Bullet object
constexpr int kBodyTag = 1;
constexpr float kTouchingDistance = 0.01f;  // contact points this close keep a collision going
// Bullet rounds the edges of boxes by their margin. A body's boxes keep Bullet's own, which steadies their contacts;
// others keep a trace, so that rays meet their edges where they are.
constexpr float kBodyBoxMargin = 0.04f;
constexpr float kBoxMargin = 0.001f;
constexpr std::string_view kSettingsFile = "config/physics";
// A body at rest lies within Bullet's contact margins of what carries it, so the bounds of the two meet; this much
// more is slack for a change of shape that lands just beside a body.
constexpr float kWakeReach = 0.05f;

struct Member {
    int layer = 0;
    Motion motion = Motion::Static;
    bool trigger = false;
    // Members of one group never meet. A body and its colliders share the body's instance id, so a
    // trigger or mesh that follows a body does not collide with it.
    std::uint64_t group = 0;
};

// Layer, motion and group are the values cached at the last refresh, so a change in the scene
// counts only once it has been synchronised. The user index must be checked first, since it alone
// tells which type the user pointer has.
Member MemberOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyTag) {
        const auto& body = *static_cast<const RigidBody*>(object.getUserPointer());
        return {body.state().layer, body.isKinematic() ? Motion::Kinematic : Motion::Dynamic, false, body.instanceId()};
    }
    const auto& collider = *static_cast<const Collider*>(object.getUserPointer());
    const ColliderState& state = collider.state();
    return {state.layer, state.motion, collider.isTrigger(), state.group};
}

// Which pairs the broadphase keeps: two static things never meet, and only triggers and dynamic bodies report.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        // Bullet gives untagged objects a user index of -1, and their user pointer must not be
        // cast.
        if (!a || !b || a->getUserIndex() < 0 || b->getUserIndex() < 0) return false;
        Member first = MemberOf(*a), second = MemberOf(*b);
        if (first.group == second.group || !PhysicsWorld::Instance().Collide(first.layer, second.layer)) return false;
        if (first.trigger || second.trigger) return first.motion != Motion::Static || second.motion != Motion::Static;
        // A kinematic body pushed into a static wall therefore makes no pair and no report, while
        // the same body against a dynamic one does.
        return first.motion == Motion::Dynamic || second.motion == Motion::Dynamic;
    }
};

// The scale is built into the shape, so the transform holds only position and rotation.
btTransform PlaceOf(const Collider& collider) {
    Solid solid = SolidOf(collider);
    return ToBullet(solid.position, solid.rotation);
}

// Where the simulation holds a body: at its centre of mass, turned as its object.
btTransform BodyPlace(const RigidBody& body) {
    // The offset is applied in the object's space, hence on the right. An unturned object at (0,
    // 1, 0) with its centre of mass at (0, 0.5, 0) is held at (0, 1.5, 0); WriteBack undoes this
    // with the negated offset.
    const Object& object = *body.object();
    return ToBullet(object.position(), object.rotation()) *
           btTransform(btQuaternion::getIdentity(), ToBullet(body.centerOfMass()));
}

std::unique_ptr<btCollisionShape> BuildMesh(const MeshCollider& mesh, ColliderState& state, Vec3 scale) {
    // The caller must already have freed the old mesh shape, which points into these triangles.
    state.triangles.reset();
    // No shape means that AddStandalone leaves the collider out of the world.
    if (mesh.indices().empty()) return nullptr;
    state.vertices.clear();
    for (const Vec3& position : mesh.positions()) {
        Vec3 scaled = position * scale;
        state.vertices.insert(state.vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    state.triangleCorners.assign(mesh.indices().begin(), mesh.indices().end());
    // Bullet keeps these pointers and copies nothing, so the two vectors in the state must neither
    // grow nor be freed while the shape lives. The strides say that each triangle is three ints
    // and each vertex three floats, packed.
    state.triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(state.triangleCorners.size() / 3), state.triangleCorners.data(), 3 * sizeof(int),
        static_cast<int>(mesh.positions().size()), state.vertices.data(), 3 * sizeof(float));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(state.triangles.get(), true);
    shape->setMargin(0);
    return shape;
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, ColliderState& state) {
    Solid solid = SolidOf(collider);
    switch (solid.kind) {
        case ColliderShape::Kind::Box: {
            // A flat box still needs some thickness. The margin is kept to half of the thinnest
            // half extent, or it would swallow the box: in a body, half extents (0.5, 0.02, 0.5)
            // get a margin of 0.01 instead of 0.04.
            Vec3 half = glm::max(solid.halfExtents, Vec3(0.001f));
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            float margin = state.inCompound ? kBodyBoxMargin : kBoxMargin;
            box->setMargin(std::min(margin, std::min({half.x, half.y, half.z}) / 2));
            return box;
        }
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(solid.radius, 0.001f));
        case ColliderShape::Kind::Capsule:
            // Bullet's capsule height runs between the centres of the end spheres, not from end to
            // end.
            return std::make_unique<btCapsuleShape>(std::max(solid.radius, 0.001f), 2 * solid.halfSegment);
        case ColliderShape::Kind::Mesh:
            return BuildMesh(static_cast<const MeshCollider&>(collider), state, solid.scale);
    }
    return nullptr;
}

// A trigger keeps a Bullet object of its own, since Bullet knows triggers only by object; a mesh does too, since Bullet
// moves no mesh in a body. Both then follow the body's object.
bool JoinsCompound(const Collider& collider) {
    return !collider.isTrigger() && collider.shape().kind != ColliderShape::Kind::Mesh;
}

// Adds its flag to those already set, so it must run after any call that replaces the collision
// flags. Without the flag on at least one of two objects, Bullet does not call AverageMaterials
// for their contacts.
void Feel(btCollisionObject& object, const Collider* collider) {
    static const PhysicsMaterial kDefault;
    const PhysicsMaterial& material = collider && collider->material() ? *collider->material() : kDefault;
    object.setFriction(std::max(material.friction, 0.f));
    object.setRestitution(Clamp01(material.bounciness));
    object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

// Bullet would multiply the two sides' values, so that one surface without bounce would stop every bounce.
bool AverageMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                      const btCollisionObjectWrapper* second, int, int) {
    const btCollisionObject& a = *first->getCollisionObject();
    const btCollisionObject& b = *second->getCollisionObject();
    // Friction 0.6 against 0 gives 0.3, where a product would give 0.
    point.m_combinedFriction = (a.getFriction() + b.getFriction()) / 2;
    point.m_combinedRestitution = (a.getRestitution() + b.getRestitution()) / 2;
    return true;
}

bool SamePlace(const btTransform& a, const btTransform& b) {
    constexpr float kTolerance = 1e-5f;
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    return (a.getOrigin() - b.getOrigin()).length2() < kTolerance * kTolerance &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1 - kTolerance;
}

// A place that is no number would spoil Bullet's tree of bounds for every other object.
bool Placeable(const Object& object) {
    // Callers note the object's new place version before asking, so a bad place is logged once for
    // each move and not in every step.
    Quat rotation = object.rotation();
    if (IsFinite(object.position()) && IsFinite(Vec3(rotation.x, rotation.y, rotation.z)) &&
        std::isfinite(rotation.w)) {
        return true;
    }
    LogError("{} has a place that is no number; its physics stays where it was", object.path());
    return false;
}

void RunStep() { PhysicsWorld::Instance().Step(); }
void ResetSimulation() { PhysicsWorld::Instance().Reset(); }

const FrameHook stepping(FramePhase::Physics, &RunStep);
const FrameHook resetting(FramePhase::Reset, &ResetSimulation);

}  // namespace

ColliderState::ColliderState() = default;
ColliderState::~ColliderState() = default;
BodyState::BodyState() = default;
BodyState::~BodyState() = default;

// Never freed, like the scene's world, so that no Bullet object outlives its world among the statics at exit.
PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* const world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter(std::make_unique<PairFilter>()),
      dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get())) {
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    // Bullet then skips the bounds of sleeping objects, so whoever moves a static collider must
    // update its bounds by hand, as SyncCollider does.
    dynamics->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &AverageMaterials;
    // This runs inside Instance()'s static initialisation, so nothing reached from here may call
    // Instance(). The pair filter does, but is not asked while the world holds no objects.
    Reset();
}

// A trigger or mesh that follows a body counts as kinematic, since the body may carry it about
// even though the collider never moves by itself.
Motion PhysicsWorld::MotionOf(const Collider& collider) {
    if (collider.state().controller) return Motion::Kinematic;
    return collider.state().body ? Motion::Kinematic : Motion::Static;
}

bool PhysicsWorld::MayMeet(const Collider& collider, const Collider& other) const {
    return collider.state().group != other.state().group && Collide(collider.state().layer, other.state().layer);
}

Collider* PhysicsWorld::Resolve(const btCollisionObject* object, int part) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const std::vector<Collider*>& parts = static_cast<RigidBody*>(object->getUserPointer())->state().parts;
    // For a body the part is the child's index in the compound, which matches the order of
    // `parts`. A contact may come without a usable index; with a single part the answer is still
    // clear, with several it is null and the caller drops the contact.
    if (IsIndexOf(parts, part)) return parts[part];
    return parts.size() == 1 ? parts.front() : nullptr;
}

// Membership.

void PhysicsWorld::Join(Collider& collider) {
    colliders.Add(collider);
    ColliderState& state = collider.state();
    state.shapeStale = true;
    // No object is on layer -1, so the next refresh finds a difference and calls Relocate even for
    // a collider without a body. The shape itself waits for Sync.
    state.layer = -1;
    state.controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    membershipStale = true;
}

// The Bullet objects go at once: the component may be freed before the next step.
void PhysicsWorld::Leave(Collider& collider) {
    ColliderState& state = collider.state();
    // Read before the removal, which takes the bounds away, and used after it, so that bodies
    // resting on the collider wake and fall.
    Bounds place = SimulatedBounds(collider);
    if (state.inCompound && state.body) {
        DetachParts(*state.body);
    } else {
        RemoveStandalone(collider);
    }
    state.body = nullptr;
    state.inCompound = false;
    state.shapeStale = true;
    colliders.Remove(collider);
    membershipStale = true;
    WakeBodiesWithin(place, state.layer);
}

void PhysicsWorld::Reshape(Collider& collider) {
    collider.state().shapeStale = true;
    // Membership is marked as well because a changed trigger flag can move the collider into or
    // out of the compound.
    membershipStale = true;
}

void PhysicsWorld::Join(RigidBody& body) {
    bodies.Add(body);
    body.state().partsStale = true;
    membershipStale = true;
}

void PhysicsWorld::Leave(RigidBody& body) {
    Bounds place = SimulatedBounds(body);
    // The parts must leave the compound before their colliders lose their link to the body, since
    // their shapes belong to the colliders and outlive it here.
    DetachParts(body);
    for (auto& [id, collider] : colliders) {
        ColliderState& state = collider->state();
        if (state.body != &body) continue;
        RemoveStandalone(*collider);
        state.shapeStale = state.shapeStale || state.inCompound;  // a part's box has a body's margin
        state.body = nullptr;
        state.inCompound = false;
        state.layer = -1;  // so that the next refresh places it anew
    }
    bodies.Remove(body);
    membershipStale = true;
    WakeBodiesWithin(place, body.state().layer);
}

void PhysicsWorld::Reconfigure(RigidBody& body) {
    // A body outside the world is waiting for RebuildBody, which configures it anyway. One inside
    // is taken out and put back so that Bullet sorts it again as moving or not and asks the pair
    // filter afresh.
    if (!body.state().inWorld) return;
    RemoveBody(body);
    Configure(body);
    AddBody(body);
}

// Each collider belongs to the nearest live body at or above its object, and to the group of the nearest controller.
void PhysicsWorld::RefreshMembership() {
    membershipStale = false;
    seenTreeVersion = Object::treeVersion();
    // Few objects hold bodies or controllers, so sorted lists serve better than tables.
    std::vector<std::pair<const Object*, RigidBody*>> bodyOn;
    std::vector<std::pair<const Object*, std::uint64_t>> controllerOn;
    for (auto& [id, body] : bodies) bodyOn.emplace_back(body->object(), body);
    for (auto& [id, collider] : colliders) {
        if (collider->state().controller) controllerOn.emplace_back(collider->object(), id);
    }
    std::ranges::sort(bodyOn);
    std::ranges::sort(controllerOn);
    // An object missing from the list gives a null body or a group of 0, which the walk below
    // reads as not found yet.
    auto find = [](const auto& list, const Object* object) {
        auto found = std::ranges::lower_bound(list, object, {}, &std::decay_t<decltype(list[0])>::first);
        return found != list.end() && found->first == object ? found->second : decltype(found->second){};
    };
    for (auto& [id, collider] : colliders) {
        ColliderState& state = collider->state();
        RigidBody* body = nullptr;
        std::uint64_t group = state.controller ? id : 0;
        if (!bodyOn.empty() || !controllerOn.empty()) {
            // Climbs from the collider's own object until both are found or the root is passed. A
            // controller never looks for a body, and is its own group.
            for (Ref<Object> above = collider->object(); above && !(body && group); above = above->parent()) {
                if (!state.controller && !body) body = find(bodyOn, above.get());
                if (!group) group = find(controllerOn, above.get());
            }
        }
        // A body's id wins over a controller's, and a collider with neither stands alone. With
        // body 7 on a parent, box 12 on its child gets group 7; box 20 elsewhere gets group 20 and
        // may meet both.
        if (body) group = body->instanceId();
        if (!group) group = id;
        bool inCompound = body && JoinsCompound(*collider);
        if (body != state.body || inCompound != state.inCompound || group != state.group ||
            collider->object()->layer() != state.layer) {
            Relocate(*collider, body, group);
        }
    }
}

void PhysicsWorld::Relocate(Collider& collider, RigidBody* body, std::uint64_t group) {
    ColliderState& state = collider.state();
    // The old home is left first, while state.body still names it. Were the new body stored before
    // this, the old compound would keep a pointer to the shape.
    if (state.inCompound && state.body) {
        DetachParts(*state.body);
    } else {
        RemoveStandalone(collider);
    }
    bool wasInCompound = state.inCompound;
    state.body = body;
    state.inCompound = body && JoinsCompound(collider);
    if (state.inCompound != wasInCompound) state.shapeStale = true;  // its margin differs
    state.group = group;
    state.layer = collider.object()->layer();
    state.motion = MotionOf(collider);
    if (state.inCompound) {
        // Nothing is added here: this only marks the new body's parts stale, and SyncBody rebuilds
        // it with the collider among them. Likewise a standalone collider with a stale shape is
        // added by SyncCollider once the shape is built.
        DetachParts(*body);
    } else if (!state.shapeStale) {
        AddStandalone(collider);
    }
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    ColliderState& state = collider.state();
    // Calling this twice is harmless, and a collider whose shape is empty or not built yet is
    // passed over.
    if (state.inWorld || !state.shape) return;
    auto* controller = dynamic_cast<CharacterController*>(&collider);
    if (controller && !controller->detectCollisions()) return;
    // The Bullet object is kept when it leaves the world, so everything about it is set anew on
    // each return.
    if (!state.standalone) state.standalone = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.standalone;
    object.setCollisionShape(state.shape.get());
    object.setWorldTransform(PlaceOf(collider));
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderTag);
    int flags =
        state.motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    Feel(object, &collider);
    // A sleeping static object is neither refreshed nor tested against other sleepers in each step.
    object.forceActivationState(state.motion == Motion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    dynamics->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    state.inWorld = true;
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    ColliderState& state = collider.state();
    if (!std::exchange(state.inWorld, false)) return;
    dynamics->removeCollisionObject(state.standalone.get());
}

// Keeps the body and its velocity, but takes every part out, so that no part's shape is held while it changes.
void PhysicsWorld::DetachParts(RigidBody& body) {
    BodyState& state = body.state();
    RemoveBody(body);
    // The body stays out until RebuildBody clears this flag, so several changed parts between two
    // syncs cost one rebuild.
    state.partsStale = true;
    state.parts.clear();
    if (state.compound) {
        while (state.compound->getNumChildShapes() > 0) state.compound->removeChildShapeByIndex(0);
    }
}

void PhysicsWorld::RebuildBody(RigidBody& body) {
    BodyState& state = body.state();
    DetachParts(body);
    const Object& object = *body.object();
    btTransform inverse = BodyPlace(body).inverse();
    auto compound = std::make_unique<btCompoundShape>(true);
    // The child index in the compound must equal the index in `parts`, since Resolve and SyncBody
    // rely on it; both are filled in the same pass, and a collider without a shape enters neither.
    for (auto& [id, collider] : colliders) {
        ColliderState& part = collider->state();
        if (part.body != &body || !part.inCompound || !part.shape) continue;
        compound->addChildShape(inverse * PlaceOf(*collider), part.shape.get());
        state.parts.push_back(collider);
    }
    // The rigid body sits at the centre of mass, so a shifted centre means a new place even when
    // the object stood still. Otherwise the simulated place is left alone here.
    bool moved = state.builtCenter != body.centerOfMass();
    if (!state.rigid) {
        // The mass of 1 is only a start and Configure replaces it. There is no motion state, so
        // places are read from and written to the rigid body directly.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
        state.rigid = std::make_unique<btRigidBody>(info);
        state.rigid->setUserPointer(&body);
        state.rigid->setUserIndex(kBodyTag);
        moved = true;
    }
    if (moved) {
        btTransform place = inverse.inverse();
        state.rigid->setWorldTransform(place);
        state.rigid->setInterpolationWorldTransform(place);
        state.builtCenter = body.centerOfMass();
    }
    // The rigid body gets the new compound before the next line frees the old one it points to.
    state.rigid->setCollisionShape(compound.get());
    state.compound = std::move(compound);
    state.partsStale = false;
    state.layer = object.layer();
    Configure(body);
    AddBody(body);
}

// Called only while the body is out of the world and has its rigid body and compound, both of
// which it reads.
void PhysicsWorld::Configure(RigidBody& body) {
    BodyState& state = body.state();
    btRigidBody& rigid = *state.rigid;
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isKinematic()) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setCollisionFlags(flags);
        // Bullet takes a mass of 0 as immovable, so a dynamic body keeps a tiny one at least.
        // Without parts the inertia stays 0, which Bullet treats as a body that no torque can
        // turn.
        float mass = std::max(body.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (state.compound->getNumChildShapes() > 0) state.compound->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0);
    }
    int bodyFlags = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // The flag is needed besides the zero gravity below, because addRigidBody gives the world's
    // gravity to each dynamic body without it.
    rigid.setFlags(body.useGravity() ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(body.useGravity() ? ToBullet(gravity_) : btVector3(0, 0, 0));
    rigid.setAngularFactor(body.freezeRotation() ? 0 : 1);
    if (body.freezeRotation()) rigid.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet's own damping is off because ApplyDrag slows the body before each step.
    rigid.setDamping(0, 0);
    Feel(rigid, state.parts.empty() ? nullptr : state.parts.front());
    rigid.updateInertiaTensor();
    // Continuous collision keeps a fast small body from passing through a thin wall between two steps.
    float smallest = 0;
    if (state.compound->getNumChildShapes() > 0) {
        btVector3 low, high;
        state.compound->getAabb(btTransform::getIdentity(), low, high);
        smallest = std::max(0.f, std::min({high.x() - low.x(), high.y() - low.y(), high.z() - low.z()}));
    }
    // Bounds that are 0.2 at their thinnest give a threshold of 0.1 and a swept sphere of radius
    // 0.08, which fits inside the shape's bounds. Without parts both are 0, and Bullet leaves the
    // continuous test out.
    rigid.setCcdMotionThreshold(smallest / 2);
    rigid.setCcdSweptSphereRadius(smallest * 0.4f);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    BodyState& state = body.state();
    if (state.inWorld || !state.rigid) return;
    dynamics->addRigidBody(state.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    state.inWorld = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    BodyState& state = body.state();
    if (!std::exchange(state.inWorld, false)) return;
    dynamics->removeRigidBody(state.rigid.get());
}

Bounds PhysicsWorld::SimulatedBounds(const Collider& collider) const {
    const ColliderState& state = collider.state();
    // A part has no bounds of its own in Bullet, so the whole body's stand in for it. Whatever is
    // out of the world gives empty bounds, with which WakeBodiesWithin does nothing.
    if (state.inCompound) return state.body ? SimulatedBounds(*state.body) : Bounds{};
    const btBroadphaseProxy* proxy = state.inWorld ? state.standalone->getBroadphaseHandle() : nullptr;
    return proxy ? Bounds{FromBullet(proxy->m_aabbMin), FromBullet(proxy->m_aabbMax)} : Bounds{};
}

Bounds PhysicsWorld::SimulatedBounds(const RigidBody& body) const {
    const BodyState& state = body.state();
    const btBroadphaseProxy* proxy = state.inWorld ? state.rigid->getBroadphaseHandle() : nullptr;
    return proxy ? Bounds{FromBullet(proxy->m_aabbMin), FromBullet(proxy->m_aabbMax)} : Bounds{};
}

// A sleeping body is tested against nothing that does not move on its own, so a change that takes away what carries
// it, or puts something where it lies, must wake it. Bullet wakes the rest of a stack or pile from there, since
// touching bodies share an island.
void PhysicsWorld::WakeBodiesWithin(const Bounds& bounds, int layer) {
    if (bounds.empty()) return;
    btVector3 low = ToBullet(bounds.min - Vec3(kWakeReach)), high = ToBullet(bounds.max + Vec3(kWakeReach));
    // A layer outside the table, such as the -1 of a collider not yet placed, is taken to meet
    // everything: waking a body too many costs little, while missing one leaves it hanging in the
    // air.
    bool anyLayer = !IsIndexOf(collisionMasks, layer);
    for (auto& [id, body] : bodies) {
        const BodyState& state = body->state();
        const btBroadphaseProxy* proxy = state.inWorld ? state.rigid->getBroadphaseHandle() : nullptr;
        bool meets = anyLayer || !IsIndexOf(collisionMasks, state.layer) || Collide(layer, state.layer);
        if (proxy && meets && TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) {
            state.rigid->activate(true);
        }
    }
}

// Synchronising.

void PhysicsWorld::RefreshMembershipIfStale() {
    // The tree version catches changes of the object tree, which mark nothing stale here.
    if (membershipStale || Object::treeVersion() != seenTreeVersion) RefreshMembership();
}

void PhysicsWorld::Sync() {
    // The order matters. Membership decides whether a shape belongs in a compound and so its
    // margin, and SyncCollider builds the shapes that RebuildBody then collects.
    RefreshMembershipIfStale();
    for (auto& [id, collider] : colliders) {
        const ColliderState& state = collider->state();
        if (state.shapeStale || collider->object()->placeVersion() != state.placeVersion) SyncCollider(*collider);
    }
    for (auto& [id, body] : bodies) SyncBody(*body);
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    ColliderState& state = collider.state();
    const Object& object = *collider.object();
    std::uint32_t version = object.placeVersion();
    bool moved = std::exchange(state.placeVersion, version) != version;
    if (moved && !state.inCompound && !Placeable(object)) return;  // a body looks after its parts
    // Scale is part of the built shape, so a new scale needs a rebuild where a new position or
    // rotation needs only a new transform.
    if (moved && object.scale() != state.scale) state.shapeStale = true;
    if (state.shapeStale) {
        Bounds before = SimulatedBounds(collider);
        if (state.inCompound) {
            // Either way the old shape is out of Bullet before it is freed below. For a part, the
            // body comes back in SyncBody, which Sync runs after all colliders.
            DetachParts(*state.body);
        } else {
            RemoveStandalone(collider);
        }
        state.scale = object.scale();
        state.shape.reset();  // before the triangles it may hold
        state.shape = BuildShape(collider, state);
        state.shapeStale = false;
        if (!state.inCompound) AddStandalone(collider);
        WakeBodiesWithin(before, state.layer);
        WakeBodiesWithin(SimulatedBounds(collider), state.layer);
    } else if (moved && state.inWorld) {
        // Bullet wakes what a kinematic collider touches, but a static one is as asleep as what it moves into.
        bool wakes = state.motion == Motion::Static && !collider.isTrigger();
        // Bodies are woken both at the old place, where they may have lost their support, and at
        // the new one, where they may now be overlapped.
        if (wakes) WakeBodiesWithin(SimulatedBounds(collider), state.layer);
        state.standalone->setWorldTransform(PlaceOf(collider));
        dynamics->updateSingleAabb(state.standalone.get());
        if (wakes) WakeBodiesWithin(SimulatedBounds(collider), state.layer);
    }
}

void PhysicsWorld::SyncBody(RigidBody& body) {
    BodyState& state = body.state();
    if (state.partsStale) RebuildBody(body);
    if (!state.inWorld) return;
    Object& object = *body.object();
    btRigidBody& rigid = *state.rigid;
    // The filter judges a pair only when it begins, so the body goes out and in again to be paired
    // by its new layer.
    if (object.layer() != state.layer) {
        state.layer = object.layer();
        RemoveBody(body);
        AddBody(body);
    }
    if (std::uint32_t version = object.placeVersion();
        std::exchange(state.writtenVersion, version) != version && Placeable(object)) {
        btTransform place = BodyPlace(body);
        rigid.setWorldTransform(place);
        // For a kinematic body the interpolation place is left behind on purpose: Bullet takes its
        // velocity from the way between the two, and with it pushes what it touches. A dynamic
        // body is simply put there and keeps its velocity.
        if (!body.isKinematic()) {
            rigid.setInterpolationWorldTransform(place);
            rigid.activate(true);
        }
        dynamics->updateSingleAabb(&rigid);
    }
    btTransform inverse = rigid.getWorldTransform().inverse();
    for (int child = 0; child < std::ssize(state.parts); ++child) {
        Collider& part = *state.parts[child];
        std::uint32_t version = part.object()->placeVersion();
        if (std::exchange(part.state().partVersion, version) == version) continue;
        btTransform local = inverse * PlaceOf(part);
        // Moving the body raises the versions of its parts too, though their places within it stay
        // the same. The comparison spares the compound an update in that case.
        if (IsFinite(FromBullet(local.getOrigin())) && !SamePlace(local, state.compound->getChildTransform(child))) {
            state.compound->updateChildTransform(child, local, true);
        }
    }
}

void PhysicsWorld::ApplyDrag(RigidBody& body) {
    btRigidBody& rigid = *body.state().rigid;
    // A step of 0.02 seconds and a drag of 2 keep 0.96 of the speed. The floor at 0 keeps a very
    // large drag from turning the body around.
    rigid.setLinearVelocity(rigid.getLinearVelocity() * std::max(0.f, 1 - Time::kPhysicsStep * body.drag()));
    rigid.setAngularVelocity(rigid.getAngularVelocity() * std::max(0.f, 1 - Time::kPhysicsStep * body.angularDrag()));
}

// Outer bodies first, so that a body below another, as in a ragdoll, is placed after the one that carries it.
void PhysicsWorld::WriteBack(std::vector<RigidBody*>& moving) {
    auto depth = [](const RigidBody* body) {
        int levels = 0;
        for (Ref<Object> above = body->object()->parent(); above; above = above->parent()) ++levels;
        return levels;
    };
    // The instance id settles bodies of equal depth, so the order does not hang on where they lie
    // in memory.
    std::ranges::sort(moving, {}, [&](const RigidBody* body) { return std::pair{depth(body), body->instanceId()}; });
    for (RigidBody* body : moving) {
        // The simulation moves the centre of mass; the object's origin lies back from it.
        btTransform place = body->state().rigid->getWorldTransform() *
                            btTransform(btQuaternion::getIdentity(), ToBullet(-body->centerOfMass()));
        body->object()->SetPosition(FromBullet(place.getOrigin()));
        body->object()->SetRotation(FromBullet(place.getRotation()));
    }
    // Marks the new places as the simulation's own. Otherwise the next SyncBody would take each
    // for a move by code, put the body there again and wake it, so that it could hardly come to
    // rest.
    for (RigidBody* body : moving) body->state().writtenVersion = body->object()->placeVersion();
}

void PhysicsWorld::Step() {
    Sync();
    std::vector<RigidBody*> moving;
    for (auto& [id, body] : bodies) {
        if (body->state().inWorld && !body->isKinematic()) moving.push_back(body);
    }
    for (auto& [id, body] : bodies) {
        BodyState& state = body->state();
        // Kept for the reports, which run after the solver has changed the velocities. It is read
        // before drag is applied, and for kinematic bodies as well.
        if (state.inWorld) state.velocityBefore = FromBullet(state.rigid->getLinearVelocity());
    }
    for (RigidBody* body : moving) ApplyDrag(*body);
    // With 0 substeps Bullet takes exactly one step of the given length, with no time carried over
    // and no interpolated places.
    dynamics->stepSimulation(Time::kPhysicsStep, 0, Time::kPhysicsStep);
    // A sleeping body has not moved, and leaving its object alone keeps the place version still,
    // so the next Sync has nothing to do for it.
    std::erase_if(moving, [](const RigidBody* body) { return !body->state().rigid->isActive(); });
    WriteBack(moving);
    // The reports come last because their receivers may destroy bodies, after which the plain
    // pointers in `moving` could no longer be used.
    Report(GatherTouches());
}

void PhysicsWorld::Reset() {
    // Forgotten without exit messages. A pair that still touches after the reset is reported as
    // entering again.
    touching.clear();
    auto settings = LoadAsset<PhysicsSettings>(kSettingsFile);
    Apply(settings ? *settings : PhysicsSettings{});
}

// Settings.

void PhysicsWorld::Apply(const PhysicsSettings& settings) {
    collisionMasks.fill(~std::uint32_t{0});
    for (const auto& [first, second] : settings.ignored) {
        std::optional<int> a = LayerNamed(first), b = LayerNamed(second);
        if (!a || !b) continue;
        // Both directions are cleared so that Collide gives the same answer whichever layer comes
        // first. Ignoring layers 3 and 5 clears bit 5 in the mask of 3 and bit 3 in the mask of 5.
        collisionMasks[*a] &= ~(1u << *b);
        collisionMasks[*b] &= ~(1u << *a);
    }
    SetGravity(settings.gravity);
    RefreshAllPairs();
}

void PhysicsWorld::SetLayersCollide(int layer, int otherLayer, bool collide) {
    if (!IsIndexOf(collisionMasks, layer) || !IsIndexOf(collisionMasks, otherLayer)) {
        return LogError("There are no layers {} and {}", layer, otherLayer);
    }
    for (auto [a, b] : {std::pair{layer, otherLayer}, std::pair{otherLayer, layer}}) {
        collisionMasks[a] = collide ? collisionMasks[a] | 1u << b : collisionMasks[a] & ~(1u << b);
    }
    RefreshAllPairs();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    dynamics->setGravity(ToBullet(gravity));
    for (auto& [id, body] : bodies) {
        if (!body->state().rigid || !body->useGravity()) continue;
        // Bullet's world passes a new gravity only to active bodies that are in it, so sleeping or
        // detached ones are given it here, and woken to feel it.
        body->state().rigid->setGravity(ToBullet(gravity));
        body->state().rigid->activate(true);
    }
}

// The broadphase asks its filter only when a pair begins, so a changed table takes everything out and back in.
void PhysicsWorld::RefreshAllPairs() {
    for (auto& [id, collider] : colliders) {
        // What is outside the world needs nothing, since the filter is asked when it is added.
        // Calling the add functions for it here could also bring in something meant to stay out.
        if (!collider->state().inWorld) continue;
        RemoveStandalone(*collider);
        AddStandalone(*collider);
    }
    for (auto& [id, body] : bodies) {
        if (!body->state().inWorld) continue;
        RemoveBody(*body);
        AddBody(*body);
    }
}

// Reports.

std::map<PairKey, Touch> PhysicsWorld::GatherTouches() {
    std::map<PairKey, Touch> found;
    for (int index = 0; index < dispatcher->getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(index);
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        bool trigger = MemberOf(*a).trigger || MemberOf(*b).trigger;
        for (int point = 0; point < manifold.getNumContacts(); ++point) {
            const btManifoldPoint& contact = manifold.getContactPoint(point);
            // A trigger needs a real overlap, while solid surfaces count as touching across a
            // small gap, so that a resting contact does not flicker. A distance of 0.005 continues
            // a collision but does not set off a trigger.
            if (trigger ? contact.getDistance() >= 0 : contact.getDistance() > kTouchingDistance) continue;
            Collider* first = Resolve(a, contact.m_index0);
            Collider* second = Resolve(b, contact.m_index1);
            if (!first || !second || first == second) continue;
            Vec3 normal = FromBullet(contact.m_normalWorldOnB);  // toward `first`
            // Pairs are stored with the smaller id first, so that a pair has the same key in each
            // step whichever way round Bullet holds it. The normal is turned along with the swap
            // and still points toward `first`.
            if (first->instanceId() > second->instanceId()) {
                std::swap(first, second);
                normal = -normal;
            }
            // Contacts are gathered by collider and not by body, so a body with two parts on one
            // floor gives two touches, while several contacts of the same two colliders share one.
            Touch& touch = found[{first->instanceId(), second->instanceId()}];
            touch.first = first;
            touch.second = second;
            touch.trigger = trigger;
            if (trigger) continue;
            Vec3 where = (FromBullet(contact.getPositionWorldOnA()) + FromBullet(contact.getPositionWorldOnB())) / 2.f;
            touch.contacts.push_back({where, normal, contact.getDistance(), first, second});
        }
    }
    return found;
}

}  // namespace engine::detail
