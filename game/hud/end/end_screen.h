#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/label.h"
#include "engine/widgets/tween.h"
#include "game/battle/end_game_stats.h"

/// The result banner "EndScreen" of a complete battle: the win, lose or draw panel plays its animation, and then the
/// same record goes on to the paged end-of-battle menu.
namespace velk {

class EndScreen : public engine::Component {
public:
    static void Describe(engine::Type<EndScreen>& type);

    void Open(const EndGameStats& endGameStats, int endGameTime, std::string endGameCapture);

    engine::Ref<engine::Object> winScreen, loseScreen, drawScreen;
    engine::Ref<engine::Label> loseTitle;
    engine::Ref<engine::Label> losePointsLabel, winPointsLabel, tyePointsLabel;

private:
    engine::Routine WaitAnimation();

    engine::Ref<engine::Tween> _current;
    EndGameStats _endGameStats;
    int _endGameTime = 0;  // seconds since the battle scene loaded
    std::string _endGameCapture;
};

}  // namespace velk
