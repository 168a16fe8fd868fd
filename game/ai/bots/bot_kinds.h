#pragma once

#include "game/ai/bots/bot_script.h"

/// The brains of the modes that change how a bot arms itself: the gun game's, which climbs the weapon ladder with its
/// kills, and the random-weapon mode's, which takes the mode's weapon at every life and drops nothing.
namespace velk {

class GunGameBotScript : public BotScript {
public:
    static void Describe(engine::Type<GunGameBotScript>& type);

    std::vector<FastInventar> MakeInventory() override;
    void YouKilledPlayerFull(PlayerScript* other, std::int16_t weaponType, int points, bool isHeadshot) override;

    int _level = 0;
    int _killcnt = 0;
};

class RandomBotScript : public BotScript {
public:
    static void Describe(engine::Type<RandomBotScript>& type);

    std::vector<FastInventar> MakeInventory() override;
    void InternalDie() override {}
};

}  // namespace velk
