#pragma once

#include <memory>

#include "game/player/pawn.h"

/// A corpse left by a death template: it stands on the ground, bleeds or sparks when shot, and bursts into gibs under a
/// hit of more than 100 points.
namespace velk {

class DeadPawn : public Pawn {
public:
    static void Describe(engine::Type<DeadPawn>& type);

    bool isOnGround() const override { return true; }
    void Start() override { dead = true; }
    void ApplyDamage(std::shared_ptr<DamageMessage> dm);

    engine::Ref<engine::Object> bloodGibs;
    float fatalAngle = 60;

private:
    bool _gibs = false;
};

}  // namespace velk
