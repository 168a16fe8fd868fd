#pragma once

#include "game/ai/bots/bot_script.h"

/// The domination bot: while it has nobody to fight it walks to the nearest point that its team does not hold and
/// stands on it until the capture is done; when its team holds them all it guards the nearest.
namespace velk {

class DominatingBotScript : public BotScript {
public:
    static void Describe(engine::Type<DominatingBotScript>& type);

    void NonTargetMovement() override;

private:
    engine::Vec3 _goal{0};
    bool _hasGoal = false;
};

}  // namespace velk
