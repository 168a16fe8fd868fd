#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/magic_items.h"

/// A shield that a player sets down as cover: it stops the shots that hit it until it has taken its health in
/// damage, then breaks into debris. A player has one standing shield at a time.
namespace velk {

class PlayerScript;

class ShieldScript : public Kelvor::Behaviour, public IMagicThis {
public:
    static void Describe(engine::Type<ShieldScript>& type);

    /// The shields standing that this client placed.
    static int localCount() { return _localRc; }
    static void ResetRC() { _localRc = 0; }

    void Start() override;
    void Destroy() override;
    bool canUse(PlayerScript& player) override;
    void SetOwner(engine::Ref<engine::Object> pawn);
    void ApplyDamage(std::shared_ptr<DamageMessage> message);
    void _Die(KelvorMessageInfo info);
    virtual void DisplayOnwner();

    engine::Ref<engine::Object> blueMesh;  // the other side's look, shown instead of the child "model"
    float health = 100;
    engine::Ref<engine::Object> ragdollPrefab;  // the debris of a broken shield
    int type = 1;                               // 0 when this client placed it

private:
    engine::Routine _WaitOwner();

    static int _localRc;
    engine::Ref<PlayerScript> _owner;
    bool _dead = false;
    bool counted = false;
};

}  // namespace velk
