#pragma once

#include "game/battle/modes/team_controllers.h"

/// Capture the flag: two teams, a flag on each base. A player takes the enemy flag, carries it home and scores by
/// touching his own flag while it stands on its base. The battle runs until its clock is over and is decided by the
/// team scores; the players choose their team in the team menu.
namespace velk {

class CaptureTheFlagController : public TeamControllerBase {
public:
    static void Describe(engine::Type<CaptureTheFlagController>& type);

    void Start() override;
    void LegacyUpdate() override;
    void BeginGame() override;
    void EnterGame(int team) override;

    /// Every client: a point for `team` when the flag at `loseIndex` among the flags went home by `playerId`'s score.
    void FlagCaptured(int playerId, int team, int loseIndex);
    void UpdateHUD();

    float lastCheckTransportTime = 0;
    float lastCheckTransportDeltaTime = 2;  // seconds
};

}  // namespace velk
