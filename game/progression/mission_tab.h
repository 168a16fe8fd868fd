#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/net/matchmaking/room_list.h"
#include "game/progression/mission_box.h"

namespace engine {
class Label;
class Sprite;
class UiTexture;
}  // namespace engine

/// The mission tab "MISSIONS_QD", reached from the play menu: one mission at a time with arrows through the list, its
/// goal, preview, stars and rewards, a lock over a mission that is not open with the button that opens it for silver,
/// and the players in rooms of an online mission.
namespace velk {

class HUDValue;

class MissionTab : public engine::Component {
public:
    static void Describe(engine::Type<MissionTab>& type);

    void Start() override;
    /// Refreshes the list and opens on the mission of the first listed mission room, else on the first one not
    /// completed.
    void Enable() override;

    void onLeft() { display(index - 1); }
    void onRight() { display(index + 1); }
    void onPlay();
    /// Opens "dialog_unlock_mission" for the mission shown.
    void onUnlock();
    void UnlockEvent();
    /// The players in rooms of the mission shown; left alone without a room list.
    void UpdateCounter();
    /// The index wraps round the list both ways.
    void display(int at);

    /// Where the tab opens: the mission of the first mission room listed, else the first mission without a score.
    static int OpeningIndex(const std::optional<std::vector<RoomsInfo>>& rooms);
    static int PlayersIn(const std::vector<RoomsInfo>& rooms, int missionId);

    engine::Ref<engine::Label> title, desc, mission, money, gold;
    engine::Ref<engine::Sprite> missionType;
    engine::Ref<engine::UiTexture> preview;
    engine::Ref<engine::Object> play, mlock;
    engine::Ref<HUDValue> players;
    std::vector<engine::Ref<engine::Label>> stars;
    /// A reward item (with an `ItemDescIcon`), and the parent of the items made from it, laid out by its grid.
    engine::Ref<engine::Object> rewardTemplate, rewards;
    data::MissionDesc mi;
    int index = 0;

private:
    void ShowRewards();
};

}  // namespace velk
