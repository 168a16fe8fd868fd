#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/modes/round_game_type.h"

/// Two teams with spawn places of their own: the choice of a joining player's team, the team result and the place
/// within the team; the team deathmatch, in which players enter one after the other in actor order and every pawn
/// restarts at the same place on every client after the warm-up; and the snipers' variant of it.
namespace velk {

class TeamControllerBase : public RoundGameType {
public:
    static void Describe(engine::Type<TeamControllerBase>& type);

    void EndGame(bool isKnown, EndGameType egt) override;
    void InternalAwake() override;
    void BeginGame() override;
    int RatingPlace() override;
    std::optional<RespawnPlace> respawnPlaceForTeam(int team) override;
    std::optional<RespawnPlace> respawnPlace() override;

    /// Enters the game as a member of the team.
    virtual void EnterGame(int team);
    /// Back in the team that the player's properties kept through the rejoin, else in the one it would join.
    void EnterAfterRejoin() override;
    /// A place of the team, at random among its spawn places.
    virtual std::optional<RespawnPlace> findSpawnPos(int team);

    /// The team that the local player joins.
    int DetectTeam();
    /// The team result by the scores of teams 0 and 1; a tie against an empty team wins.
    EndGameType TeamResult();

    std::vector<engine::Ref<engine::Object>> respawnsRed, respawnsBlue, respawnsGreen, respawnsYellow;
    std::vector<engine::Ref<engine::Object>> respawns;  // the list that the last findSpawnPos chose

protected:
    /// The spawn list of a team: team 1's for 1, team 0's for any other; the "Respawn" places when it is empty.
    std::vector<engine::Ref<engine::Object>>& TeamSpawns(int team);
    std::vector<engine::Ref<engine::Object>> _fallbackSpawns;
};

class TeamShooterController : public TeamControllerBase {
public:
    static void Describe(engine::Type<TeamShooterController>& type);

    void Start() override;
    void EnterGame(int team) override;
    void LegacyUpdate() override;
    void BeginGame() override;
    void TeamKillOther(int team, int delta) override;
    void PostWarmUp() override;

    virtual void UpdateHUD();
    virtual void EndRoundV2(int winnerTeam);
    virtual void EndRoundV3(int et, int winnerTeam);
    /// The round tick: score limit, the empty-team rule, closing the room, the end.
    virtual void UpdateTick();

    /// Every pawn of the table at a spawn place of its team, in an order that every client derives from the code;
    /// held there for the freeze time when `freeze`.
    void RestartPlayers(std::uint32_t code, bool freeze = false);

protected:
    engine::Routine _CBeginGame();
    engine::RoutineHandle _beginning;
};

class TeamSniperController : public TeamShooterController {
public:
    static void Describe(engine::Type<TeamSniperController>& type);

    void InternalAwake() override;
    bool ValidateDamage(Pawn* killer, int weaponType, int damage, engine::Vec3 fromPos, engine::Vec3 hitPos,
                        double sendTime) override;
    std::vector<FastInventar> MakeInventory() override;
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
};

}  // namespace velk
