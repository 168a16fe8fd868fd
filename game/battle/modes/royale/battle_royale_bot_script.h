#pragma once

#include <optional>

#include "game/ai/bots/bot_script.h"

/// The battle royale's bot: it drops from high over the map as a player does, its brain idle on the way down, lands
/// with a knife, runs for the safe zone whenever it is outside and stops once well inside, loots anywhere while it has
/// no main weapon and then the rest of the loot around its landing, and, armed and done, holds its ground and fights
/// whoever comes in sight.
namespace velk {

class BattleroyaleBotScript : public BotScript {
public:
    static void Describe(engine::Type<BattleroyaleBotScript>& type);

    void InternalAwake() override;
    std::vector<FastInventar> MakeInventory() override;
    void InternalUpdate() override;
    void InternalDie() override;
    void NonTargetMovement() override;
    engine::Ref<Pawn> FindTarget() override;

    /// One frame of the drop: the body falls no faster than a safe fall and lands on the ground below, where its
    /// agent takes it over. False once it has landed.
    bool Fall(float dt);

    bool dropping = false;
    float _fallSpeed = 0;  // m/s, downward
    float _nextResample = 0;
    bool isOnNavMesh = false;
    engine::Ref<engine::Object> _loot;
    float _nextLoot = 0;
    engine::Vec3 _landing{0};                // where it landed
    bool lootedHome = false;                 // armed, it has taken the loot around its landing
    bool _runningIn = false;                 // outside the zone, it heads for the safe point
    std::optional<engine::Vec3> _safePoint;  // the ground at the zone's centre, when no loot there is safe
};

}  // namespace velk
