#pragma once

#include <memory>
#include <vector>

#include "game/battle/modes/shooter_controllers.h"
#include "game/battle/modes/team_controllers.h"

/// Thin modes over the free-for-all and team controllers: knives, where the first to the score limit in kills ends
/// the battle for everybody; the duel of two teams, which respawns a player as far as possible from the opponent;
/// and random weapons, one drawn at every spawn, under the mode's own gravity.
namespace velk {

struct WeaponParamsObj;

class KnivesController : public ShooterController {
public:
    static void Describe(engine::Type<KnivesController>& type);

    void InternalAwake() override;
    std::vector<FastInventar> MakeInventory() override;
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
    void PlayerDeadByMe(PlayerScript& victim) override;
    void OnEvent(std::uint8_t code, const engine::Value& content, int senderId) override;

    int killCnt() const { return _killCnt; }

private:
    int _killCnt = 0;  // kills by the local player in this battle
};

class DuelController : public TeamShooterController {
public:
    static void Describe(engine::Type<DuelController>& type);

    void TeamKillOther(int team, int delta) override;
    void PlayerKilled(PlayerScript& victim, PlayerScript* killer, int weaponType, int points, bool headshot) override;
    std::optional<RespawnPlace> findSpawnPos(int team) override;
};

class RandomController : public ShooterController {
public:
    static void Describe(engine::Type<RandomController>& type);

    using ShooterController::MakeInventory;
    void InternalAwake() override;
    void BeginGame() override;
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
    /// A bot draws only among the weapons that it can fire.
    std::vector<FastInventar> MakeBotInventory(std::vector<FastInventar> slots) override;

private:
    std::vector<FastInventar> DrawInventory(std::vector<FastInventar> fi,
                                            const std::vector<std::shared_ptr<WeaponParamsObj>>& rows);
};

/// The mode winner event: the first to reach the end of a mode's race ends the battle for everybody.
inline constexpr std::uint8_t kModeWinnerEvent = 1;
/// Raises it reliably to the others, kept in the room's cache for those who join later.
void RaiseModeWinner();

}  // namespace velk
