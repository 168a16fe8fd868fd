#pragma once

#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/pawns_in_volume.h"
#include "game/weapons/placed/trap_rules.h"

namespace engine {
class Collider;
class LineRenderer;
}  // namespace engine

/// A land mine that a player places: it arms after a few seconds and blows up under an enemy whose own client sees
/// him step into its box, or when anything damages it. The client that asks for the blast deals its damage; every
/// client shows it and pushes loose bodies. The laser mine is the same mine with a beam across its trigger.
namespace velk {

class Pawn;
class PlayerScript;

class MinaScript : public Kelvor::Behaviour, public IKvnObservable {
public:
    static void Describe(engine::Type<MinaScript>& type);

    void Start() override;
    void SetOwner(engine::Ref<engine::Object> pawn);
    void PhysicsStep() override;
    void ApplyDamage(std::shared_ptr<DamageMessage> message);
    void StartExplosion();
    void _StartExplosion(KelvorMessageInfo info);

    /// Shows which side placed it.
    virtual void DisplayOnwner();
    virtual void Init() {}
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    bool armed() const;
    engine::Ref<PlayerScript> owner() const { return _owner; }
    const DamageMessage* record() const { return dm.get(); }

    engine::Ref<engine::Object> blueMesh;  // the look of a mine of the other side, shown instead of the first child
    float activationTime = 5;              // seconds from placing until the trigger arms
    float activeStartTime = 0;
    float explosionRadius = 4;
    float damage = 60;
    int playerId = -1;  // the owner's online id
    engine::Ref<engine::Object> explosion;
    bool startExp = false;

protected:
    /// The side to show: the owner's team in a team battle, else 1 for someone else's mine and 0 for one's own.
    int Side() const;

private:
    engine::Routine FindOwner();
    void TakeOwner(const engine::Ref<PlayerScript>& pawn);
    std::optional<TrapOwner> KnownOwner() const;
    void Blast(bool dealsDamage);
    void Touched(Pawn& pawn);

    engine::Ref<PlayerScript> _owner;
    std::shared_ptr<DamageMessage> dm;
    PawnsEntering entering;
};

class LaserMine : public MinaScript {
public:
    static void Describe(engine::Type<LaserMine>& type);

    void DisplayOnwner() override;
    void Init() override;
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    engine::Ref<engine::LineRenderer> line;
};

}  // namespace velk
