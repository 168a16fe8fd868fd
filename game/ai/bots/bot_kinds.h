#pragma once

#include "game/ai/bots/bot_script.h"

/// The brains of the modes that change how a bot arms itself: the gun game's, which climbs the weapon ladder with its
/// kills, and the random-weapon mode's, which takes the mode's weapon at every life and drops nothing.
namespace velk {

class FlagScript;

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

/// The capture-the-flag brain: it makes for the enemy flag, runs it home, and goes after its own flag when that is
/// away. Every bot fights the enemy it meets: it fires at him on its way, and a bot that is shot at turns on its
/// attacker and fights him where he stands, except the carrier, who runs on home. A bot with a weapon of short reach
/// also closes in on an enemy just out of it by the flag or carrier it makes for. Chasing every enemy in sight would
/// leave the flags standing.
class FlagBotScript : public BotScript {
public:
    static void Describe(engine::Type<FlagBotScript>& type);

    void Update() override;
    void NonTargetMovement() override;

protected:
    bool KeepsCourse() const override;

private:
    /// Where the flags send the bot now, if anywhere.
    std::optional<engine::Vec3> Objective() const;
    void TouchFlags();
    /// The map's two flags, found once.
    const std::vector<engine::Ref<FlagScript>>& Flags() const;

    mutable std::vector<engine::Ref<FlagScript>> _flags;
};

}  // namespace velk

namespace velk {

class BombScript;

/// The bomb mode's brain: it buys its weapons with the round money. In team 0 the carrier takes the bomb to the round's
/// bomb site and plants it, the others take up a dropped bomb and cover the site; once team 1 knows where the planted
/// bomb is, its nearest bot makes for it and defuses it without stopping to fight while the others cover him.
class BombBotScript : public BotScript {
public:
    static void Describe(engine::Type<BombBotScript>& type);

    void InternalAwake() override;
    std::vector<FastInventar> MakeInventory() override;
    void InternalRespawn() override;
    void InternalUpdate() override;
    void NonTargetMovement() override;
    engine::Ref<Pawn> FindTarget() override;
    void YouKilledPlayerFull(PlayerScript* other, std::int16_t weaponType, int points, bool isHeadshot) override;

    int ShopMoney() const { return _shopMoney; }
    /// Kept within 0 and the mode's most money.
    void SetShopMoney(int value);
    /// The bot's team has learnt where the bomb is.
    void BombDetected(BombScript& bomb);
    bool CheckDistanceToBomb() const;
    std::vector<int> WeaponsForPurchase() const;
    std::vector<int> GetMainWeapons() const;
    std::vector<int> GetSecondaryWeapons() const;

private:
    int Price(int weaponId) const;
    /// The round's bomb while it is in play, known or not.
    BombScript* ModeBomb() const;
    bool Carrying() const;
    /// At the round's bomb site, where the carrier stops and begins to plant.
    bool AtTargetPlant() const;
    /// Near enough to the round's bomb site to plant there.
    bool InPlantReach() const;
    /// The bomb lies on the ground and this is the nearest living bot of team 0 to it.
    bool Fetching() const;
    /// Team 0 without a target: the carrier to the site, the others to a bomb on the ground or round the site.
    void AttackerMovement();

    static constexpr float kAtPlant = 1;  // units from the site's centre where the carrier stops

    int _shopMoney = 0;
    engine::Ref<BombScript> _bomb;
    engine::Ref<engine::Object> _bombTr;
};

}  // namespace velk
