#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/progression/mission_box.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The missions list "MISSIONS_LIST_QD", opened from the mission tab: ten tiles (`MissionItem`) with each mission's
/// kind, name, stars and lock, and the play dialog "dialog_mission_play" (`MissionPlayDialog`) that a tile opens, with
/// the goal, the silver and the items that a win pays.
namespace velk {

class MissionItem : public engine::Component {
public:
    static void Describe(engine::Type<MissionItem>& type);

    /// Draws the slot: empty without a mission.
    void Show();

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Sprite> kind;
    engine::Ref<engine::Object> ts;  // the lock
    engine::Ref<engine::Object> button;
    std::vector<engine::Ref<engine::Label>> stars;
    std::optional<data::MissionDesc> missionDesc;
    int index = 0;
};

class MissionsMenu : public engine::Component {
public:
    static void Describe(engine::Type<MissionsMenu>& type);

    static constexpr int kSlots = 10;

    /// The list is drawn afresh each time the menu opens.
    void Enable() override;
    void onMissionsLoaded();
    void Redraw();
    /// The tile whose button was pressed opens the play dialog on its mission.
    void onItemClick();

    engine::Ref<engine::Object> slotTemplate;  // carries a MissionItem
    engine::Ref<engine::Object> container;     // the tiles' parent, laid out by its grid
    engine::Ref<engine::Object> dialog;        // carries the MissionPlayDialog
    int episode = 1;
    bool loaded = false;
};

class MissionPlayDialog : public engine::Component {
public:
    static void Describe(engine::Type<MissionPlayDialog>& type);

    void Enable() override;
    /// Copies the mission; the dialog shows it when it opens.
    void Open(const data::MissionDesc& mission, int at);
    void onClick();

    engine::Ref<engine::Label> title, desc, money1;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Object> rewardTemplate;  // carries an ItemDescIcon
    engine::Ref<engine::Object> container;       // the rewards' parent, laid out by its grid
    engine::Ref<engine::Object> play;
    data::MissionDesc missionDesc;
    int index = 0;
};

/// Replaces the children of `container` by one item per reward, made from `rewardTemplate`: always cleared first, so
/// that a mission without items shows none.
void ShowMissionRewards(const data::MissionDesc& mission, const engine::Ref<engine::Object>& rewardTemplate,
                        const engine::Ref<engine::Object>& container);
/// Lights as many of the stars as the mission's score earns.
void ShowMissionStars(const data::MissionDesc& mission, const std::vector<engine::Ref<engine::Label>>& stars);
/// The kind's picture "5_mis_" and the kind's number, where the sprite's atlas has it; else the sprite stays.
void ShowMissionKind(const data::MissionDesc& mission, const engine::Ref<engine::Sprite>& sprite);

}  // namespace velk
