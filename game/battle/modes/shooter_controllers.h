#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/modes/round_game_type.h"

/// Every player for himself: the deathmatch, which ends on time with the result by place and is the base of the other
/// free-for-all modes; the bunny-hop course, melee only and ended at the map's exit; the shooting range without a
/// clock, where items are not used up; and the controller without rules of its own.
namespace velk {

class ShooterController : public RoundGameType {
public:
    static void Describe(engine::Type<ShooterController>& type);

    void InternalAwake() override;
    void BeginGame() override;
    void LegacyUpdate() override;
    void PostWarmUp() override;

    /// Creates the local pawn at a free-for-all place and starts the game for this client.
    void EnterGame();
    void EnterAfterRejoin() override { EnterGame(); }
    void UpdateHUD();
    /// Every pawn of the table at a place, in an order that every client derives from the code.
    void RestartPlayers(std::uint32_t code);

protected:
    engine::Routine _CBeginGame();
    engine::RoutineHandle _beginning;
};

class BunnyHopController : public ShooterController {
public:
    static void Describe(engine::Type<BunnyHopController>& type);

    using ShooterController::MakeInventory;
    void InternalAwake() override;
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
    void PlayerSpawned(PlayerScript& pawn) override;
    /// The map's exit trigger was reached by a living pawn: the course is won.
    void TriggerExitReached();
};

class ShootingRangeController : public GameTypeControllerBase {
public:
    static void Describe(engine::Type<ShootingRangeController>& type);

    void InternalAwake() override;
    void BeginGame() override;
};

/// The practice battle of a map opened on its own, without a room or a game type: the local pawn enters at once and
/// respawns when the player asks, with no clock and no end.
class PracticeController : public GameTypeControllerBase {
public:
    static void Describe(engine::Type<PracticeController>& type);

    void PostWarmUp() override;
};

class HordeController : public GameTypeControllerBase {
public:
    static void Describe(engine::Type<HordeController>& type);
};

}  // namespace velk
