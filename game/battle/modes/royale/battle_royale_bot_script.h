#pragma once

#include "game/ai/bots/bot_script.h"

/// The battle royale's bot: it lands with a knife, runs for the safe zone whenever it is outside, loots while it has
/// no main weapon, and fights once it has one.
namespace velk {

class BattleroyaleBotScript : public BotScript {
public:
    static void Describe(engine::Type<BattleroyaleBotScript>& type);

    std::vector<FastInventar> MakeInventory() override;
    void InternalUpdate() override;
    void InternalDie() override;
    void NonTargetMovement() override;
    engine::Ref<Pawn> FindTarget() override;

    float _nextResample = 0;
    bool isOnNavMesh = false;
    engine::Ref<engine::Object> _loot;
    float _nextLoot = 0;
};

}  // namespace velk
