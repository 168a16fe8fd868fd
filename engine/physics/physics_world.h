#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btStridingMeshInterface;

/// The simulation behind the physics components. Internal to engine/physics.
namespace engine::detail {

/// How a collider or body moves, which decides what it may meet: two static things never meet, and only triggers and
/// dynamic bodies report what they meet.
enum class Motion { Static, Kinematic, Dynamic };

struct ColliderState {
    ColliderState();
    ~ColliderState();

    std::unique_ptr<btCollisionShape> shape;  // for `scale`
    std::vector<float> vertices;              // a mesh's, scaled, for `triangles`
    std::vector<int> triangleCorners;
    std::unique_ptr<btStridingMeshInterface> triangles;
    std::unique_ptr<btCollisionObject> standalone;  // unless it is part of a body's compound
    RigidBody* body = nullptr;                      // nearest live body at or above, even for a trigger
    bool inCompound = false;
    bool inWorld = false;
    bool shapeStale = true;
    std::uint32_t placeVersion = 0;
    std::uint32_t partVersion = 0;  // the place version for which its place in a body's compound was last found
    Vec3 scale{0};
    int layer = -1;
    std::uint64_t group = 0;  // colliders of one group never meet: those of a body, or of a controller's tree
    Motion motion = Motion::Static;
    bool controller = false;  // it is a CharacterController
};

struct BodyState {
    BodyState();
    ~BodyState();

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider*> parts;  // in the order of the compound's children
    bool partsStale = true;
    bool inWorld = false;
    int layer = -1;
    std::uint32_t writtenVersion = 0;  // the object's place version after the body last wrote it
    Vec3 builtCenter{0};               // the centre of mass, in the object's axes, that the parts hang from
    Vec3 velocityBefore;               // at the start of the last step, which is what a collision hit with
};

/// The pair of colliders that touch, the lower instance id first.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct Touch {
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as seen by `first`
};

/// Components in the order of their creation, with their ids: quick to walk in every query.
template <class T>
class Roster : public std::vector<std::pair<std::uint64_t, T*>> {
public:
    void Add(T& member) {
        auto at = std::ranges::lower_bound(*this, member.instanceId(), {}, &std::pair<std::uint64_t, T*>::first);
        if (at == this->end() || at->first != member.instanceId()) this->insert(at, {member.instanceId(), &member});
    }
    void Remove(const T& member) {
        auto at = std::ranges::lower_bound(*this, member.instanceId(), {}, &std::pair<std::uint64_t, T*>::first);
        if (at != this->end() && at->first == member.instanceId()) this->erase(at);
    }
};

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();

    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Reshape(Collider& collider);
    void Join(RigidBody& body);
    void Leave(RigidBody& body);
    /// After a change of mass, gravity, kinematic state or rotation lock.
    void Reconfigure(RigidBody& body);

    /// Brings the simulation in line with the objects.
    void Sync();
    /// Brings only the colliders' membership of bodies and groups up to date.
    void RefreshMembershipIfStale();
    void Step();
    void Reset();

    btDiscreteDynamicsWorld& bullet() { return *dynamics; }
    /// The collider behind a Bullet object; `part` is the child of a body's compound.
    Collider* Resolve(const btCollisionObject* object, int part) const;
    bool Collide(int layer, int otherLayer) const { return (collisionMasks[layer] >> otherLayer & 1) != 0; }
    bool MayMeet(const Collider& collider, const Collider& other) const;
    static Motion MotionOf(const Collider& collider);

    void Apply(const PhysicsSettings& settings);
    void SetLayersCollide(int layer, int otherLayer, bool collide);
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

private:
    PhysicsWorld();

    void RefreshMembership();
    void Relocate(Collider& collider, RigidBody* body, std::uint64_t group);
    void SyncCollider(Collider& collider);
    void DetachParts(RigidBody& body);
    void Configure(RigidBody& body);
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void RebuildBody(RigidBody& body);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void SyncBody(RigidBody& body);
    void WriteBack(std::vector<RigidBody*>& moving);
    void ApplyDrag(RigidBody& body);
    void RefreshAllPairs();
    std::map<PairKey, Touch> GatherTouches();
    void Report(const std::map<PairKey, Touch>& now);
    /// Where the simulation holds the collider now: its own Bullet object's bounds, or its body's for a part of one.
    /// Empty when it is in the simulation in neither way.
    Bounds SimulatedBounds(const Collider& collider) const;
    Bounds SimulatedBounds(const RigidBody& body) const;
    /// Wakes the bodies whose bounds meet `bounds` and whose layer meets `layer` (any, when it is none), which takes in
    /// those that rest on whatever lies there.
    void WakeBodiesWithin(const Bounds& bounds, int layer);

    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    Roster<Collider> colliders;  // the live ones
    Roster<RigidBody> bodies;
    std::uint64_t seenTreeVersion = 0;
    bool membershipStale = true;
    std::map<PairKey, Touch> touching;

    Vec3 gravity_;
    std::array<std::uint32_t, kLayerCount> collisionMasks;
};

}  // namespace engine::detail
