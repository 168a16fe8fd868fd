#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/collider.h"
#include "game/net/kelvor_view.h"

/// The base of every actor that can be hit and damaged on the network: player pawns and their corpses, monsters,
/// turrets, practice targets and the supply car. It gives them one identity, the queries that bullets, blasts and bots
/// ask of any target, the blood of a hit, the recent hit forces that push a fresh ragdoll, and the burning state.
namespace velk {

struct DamageMessage;

/// One hit force of the ring that pushes a ragdoll.
struct DamageForce {
    engine::Vec3 force;  // world units
    engine::Vec3 pos;    // the hit point
    float time = 0;      // engine time of the hit; 0 marks an entry never written
};

class Pawn : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<Pawn>& type);

    static constexpr int DF_CNT = 8;
    static constexpr int DF_MASK = 7;

    /// 99: no team.
    virtual int getTeam() const { return 99; }
    virtual bool isOnGround() const { return false; }
    /// Above the origin, where bots aim.
    virtual float getAimHeight() const { return 1.3f; }
    /// This pawn has damaged another one.
    virtual void DamageOther(Pawn& other) { static_cast<void>(other); }
    /// Looked up once.
    virtual engine::Ref<engine::Collider> getCollider();
    engine::Vec3 ClosestPoint(engine::Vec3 position);

    /// Gives a ragdoll or wreck the pose of the living model: place, rotation and active state, recursively through
    /// children of the same name.
    static void CopyTransformsRecurse(engine::Object& src, engine::Object& dst);
    /// The child of `other` named like `go` takes the active state of `go`.
    static void CopyGOState(engine::Object& other, engine::Object& go);

    /// The splash (and sound) of a hit at a point; an `Ignition` hit shows nothing.
    void PlayerBlood(engine::Vec3 pos, engine::Vec3 normal, int weaponType);
    /// Sends "ApplyDamage" to this pawn's object and records the push of the hit.
    void ApplyDamageAndForce(const std::shared_ptr<DamageMessage>& dm, float force, engine::Vec3 direction);
    void ApplyForce(engine::Vec3 force, engine::Vec3 hitPos);
    /// Pushes the ragdoll that replaces this dead pawn with the recent hit forces.
    void PopRigidDamageForce(engine::Object& ragdoll);
    const std::array<DamageForce, DF_CNT>& damageForces() const { return _damageForce; }
    int damageForceNum() const { return _damageForceNum; }

    /// Only on the owner, and only while not burning; the owner alone decides that his pawn burns.
    void SetFire(int igniterId);
    void _SetFire(int id, KelvorMessageInfo info);
    /// Whether a remote call comes from the client that runs this pawn; a call made here counts as his.
    bool IsOwnerSender(const KelvorMessageInfo& info);
    bool burning() const { return static_cast<bool>(fireObj); }

    /// How a fresh ragdoll is pushed by the hits that killed it.
    struct RigidForce {
        static void Describe(engine::Type<RigidForce>& type);
        bool enableRForce = true;
        float maximumRigidForceTime = 1;   // seconds from the last hit after which nothing pushes
        float applyRigidForceTime = 0.3f;  // seconds before the last hit that still count
        float RigidForceMul = 1;
        float RigidForceMax = 30;
        float maximumRigidForceDist = 1.5f;  // units from the hit to the body that takes it
    };

    int type = -1;      // kind of pawn for its subclass; -1 until known
    int onlineId = 0;   // network view id once spawned
    bool dead = false;  // hidden, or shown as a corpse
    int bloodType = 0;  // 0 blood, else the world's bullet sparks
    engine::Ref<engine::Object> fireObj;
    RigidForce rigidForce;
    std::vector<engine::Ref<engine::Object>> bloodSplashes;  // pooled, one chosen at random per hit
    engine::Ref<engine::Object> bloodSplash;                 // the second splash of a chest or head hit
    engine::Ref<engine::Object> fireTemplate;                // the burning effect with its damage volume

protected:
    /// Network-destroys this pawn's object.
    void DestroyKelvorView();

private:
    std::array<DamageForce, DF_CNT> _damageForce{};
    int _damageForceNum = 0;
    engine::Ref<engine::Collider> _col;
};

}  // namespace velk
