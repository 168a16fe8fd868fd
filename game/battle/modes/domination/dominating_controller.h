#pragma once

#include <memory>
#include <vector>

#include "game/battle/modes/game_type_config_obj.h"
#include "game/battle/modes/team_controllers.h"

/// Domination: two teams fight over the points of the map. A point is captured by standing on it for a while; each
/// point held scores one for its team at every tick of the master client, and the battle ends at the score limit, at
/// the end of the clock, or when a team is empty after the first minute, decided by the team scores. Kills score
/// nothing. The points are scene objects that stay inactive in the other game types of the same place.
namespace velk {

class DominatingPointScript;

struct DominatingConfigObj : GameTypeConfigObj {
    static void Describe(engine::Type<DominatingConfigObj>& type);

    float timeToCapture = 5;  // seconds on the point
};

class DominatingController : public TeamShooterController {
public:
    static void Describe(engine::Type<DominatingController>& type);

    void InternalAwake() override;
    void BeginGame() override;
    void EnterGame(int team) override;
    void LegacyUpdate() override;
    void PlayerSpawned(PlayerScript& pawn) override;
    void TeamKillOther(int, int) override {}
    /// The warm-up's captures were practice: every point is neutral again on every client.
    void PostWarmUp() override;
    void UpdateHUD() override;

    /// Builds the list of points once, sorted by their `index`, and wakes them; true when it exists.
    bool CheckDominatingPointsLoaded();
    /// The HUD after a point changed its holder.
    void ChangeDominatingPointState(const DominatingPointScript& point, int newTeam);
    /// Ends the battle now, the team scores deciding, when the own player is in it.
    void StopRound();
    void EndRoundV2(int) override { StopRound(); }
    /// The HUD order of two points: negative when the first goes first.
    static int sortDPSS(const DominatingPointScript& a, const DominatingPointScript& b);
    /// The master's scoring tick: one for the holder of each point, while both teams have players.
    void ScoreTick();

    const std::vector<engine::Ref<DominatingPointScript>>& points() const { return dpss; }

    static inline std::shared_ptr<DominatingConfigObj> config;
    float dominatingScoreDeltaTime = 5;  // seconds between scoring ticks
    float dominatingScoreLastTime = 0;

private:
    std::vector<engine::Ref<DominatingPointScript>> dpss;
    bool _pointsLoaded = false;
};

}  // namespace velk
