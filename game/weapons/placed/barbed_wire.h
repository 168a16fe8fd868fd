#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/damage_message.h"

/// A roll of barbed wire that a player lays across a way: its gas-damage volume hurts the enemies who walk through
/// it, and only grenades, mines and melee blows cut it down.
namespace velk {

class PlayerScript;

class Barbedwire : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<Barbedwire>& type);

    void Start() override;
    void SetOwner(engine::Ref<engine::Object> pawn);
    void ApplyDamage(std::shared_ptr<DamageMessage> message);
    void _Die(KelvorMessageInfo info);
    virtual void DisplayOwner();

    float remaining() const { return _health; }
    bool dead() const { return _dead; }

    engine::Ref<engine::Object> blueMesh;  // the look of someone else's wire, shown instead of the child "model"
    float health = 100;

private:
    engine::Routine FindOwner();

    engine::Ref<PlayerScript> _owner;
    float _health = 0;
    bool _dead = false;
};

}  // namespace velk
