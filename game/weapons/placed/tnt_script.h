#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/pawns_in_volume.h"

namespace engine {
class Collider;
}

/// Placed charges and snares that their owner's client sets off: TNT blows up on a timer; a trap snaps shut on an
/// enemy who steps into its box after it has armed, and hurts what is near a moment later.
namespace velk {

class PlayerScript;

class TNTScript : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<TNTScript>& type);

    void Start() override;
    void Update() override;
    void SetOwner(engine::Ref<engine::Object> pawn);
    void _DoExplosion(KelvorMessageInfo info);

    float explosionTime = 5;  // seconds from placing to the blast
    float explosionRadius = 4;
    float damage = 60;
    float timeToExplosion = 0;
    int playerId = -1;
    engine::Ref<engine::Object> explosion;

private:
    bool Mine() const;

    engine::Ref<PlayerScript> _owner;
    std::shared_ptr<DamageMessage> dm;
    bool sent = false;
};

class TrapScript : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<TrapScript>& type);

    void Wake() override;
    void Start() override;
    void SetOwner(engine::Ref<engine::Object> pawn);
    void PhysicsStep() override;
    void _StartExplosion(KelvorMessageInfo info);
    void DoExplosion();
    void _DoExplosion(KelvorMessageInfo info);

    float activationTime = 5;  // seconds from placing until it can spring
    float activeStartTime = 0;
    float pickpickTime = 1.5f;  // seconds from springing to the bite
    float damage = 60;
    float damageRadius = 2;
    bool animateOnStart = false;
    int playerId = -1;
    bool startExp = false;

private:
    bool Mine() const;

    engine::Ref<PlayerScript> _owner;
    std::shared_ptr<DamageMessage> dm;
    PawnsEntering entering;
    bool sprung = false;
};

}  // namespace velk
