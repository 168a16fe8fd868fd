#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "game/battle/end_game_stats.h"
#include "game/progression/mission_box.h"

/// The end of a won mission: the battle reports it to the backend, and on its first completion the mission result
/// dialog "mission_end" lists what the mission paid before the player returns to the main menu; a repeat leaves at
/// once.
namespace velk {

class EndMissionDialog : public engine::Component {
public:
    static void Describe(engine::Type<EndMissionDialog>& type);

    /// Reports the won mission of the battle (request 667) and goes on with its answer.
    static void ReportWin(int missionId, const EndGameStats& stats);
    /// The report's answer: a first completion opens the dialog, anything else leaves the battle.
    static void onEndMission(const data::MissionEndAnswer& answer, int missionId, const EndGameStats& stats,
                             int bestBefore);
    /// The score a won mission reports: the battle's experience, and at least the 1 that marks the mission completed,
    /// so that a win that earned nothing, as a hold without a kill, still opens the next mission.
    static int WonScore(const EndGameStats& stats);
    /// What the dialog shows as the mission's silver: the whole for a first win, a tenth after an earlier one.
    static int ShownMoney(const data::MissionDesc& mission, int bestBefore);
    /// The mission's gold, which only a first win pays.
    static int ShownGold(const data::MissionDesc& mission, int bestBefore);

    void Open(int missionId, bool win, const EndGameStats& endGameStats, int bestBefore = 0);
    void Enable() override;
    void postAndExit();
    void exitDialog();

    engine::Ref<engine::Label> money1;
    engine::Ref<engine::Label> gold;           // hidden, with its row, when the win pays none
    engine::Ref<engine::Object> container;     // the rewards' parent, laid out by its grid
    engine::Ref<engine::Object> itemTemplate;  // carries an ItemDescIcon
    int _missionId = 0;
    std::string endGameCapture;
    EndGameStats _endGameStats;
    int MAX_ITEMS_IN_GUIROW = 4;

private:
    int _bestBefore = 0;
};

}  // namespace velk
