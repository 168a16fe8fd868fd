#pragma once

#include "game/battle/game_type_controller_base.h"

/// The modes that play against the battle clock: the warnings one minute and thirty seconds before the end, the end
/// of a battle decided by team score or by place, and the restart of a round after a pause.
namespace velk {

class RoundGameType : public GameTypeControllerBase {
public:
    static void Describe(engine::Type<RoundGameType>& type);

    void EndGame(bool isKnown, EndGameType egt) override;
    void InternalUpdate() override;

    virtual void EndRoundAndRestart();
    virtual engine::Routine _EndRoundAndRestart();

    /// The result of the battle for the local player by the battle's mode family, raising the place and winner
    /// bonus counters.
    EndGameType RoundResult();

protected:
    int _roundTimeProcessed = -1;  // the last whole second of the round clock looked at
    engine::RoutineHandle _restarting;
};

/// Whole seconds left on the battle clock.
int RoundSecondsLeft();

}  // namespace velk
