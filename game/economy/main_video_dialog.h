#pragma once

#include <limits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// Two rewarded-video screens that pay from the video rewards through the backend: "dialog_video", whose tiles each
/// offer one of two rewards of the pool, drawn as it opens, for one video; and the weapon pack card, which pays the
/// weapon pack after a number of videos and shows itself open once every weapon is the player's to use.
namespace velk {

class BonusItem;

class MainVideoDialog : public engine::Component {
public:
    static void Describe(engine::Type<MainVideoDialog>& type);

    static constexpr std::string_view kPlacement = "mainpage_bottomAD";

    void Enable() override;
    void Update() override;

    /// A tile's pool entry; -1 before any choice.
    void onTileClick(int tile);
    int rewardIndex = -1;

    // Index-aligned, one per tile.
    std::vector<engine::Ref<BonusItem>> items;
    std::vector<engine::Ref<engine::Button>> btns;
    std::vector<engine::Ref<engine::Object>> adInfo;          // shown while a video is ready
    std::vector<engine::Ref<engine::Object>> adNotReadyInfo;  // shown while none is

private:
    void FillTiles();
    void SetReady(bool ready);
    void Watched(int entry);

    bool _needShowAdBtn = false;
    float _nextAdCheckTime = std::numeric_limits<float>::lowest();
};

class WeaponPackVideo : public engine::Component {
public:
    static void Describe(engine::Type<WeaponPackVideo>& type);

    void Wake() override;
    void Enable() override;
    void Update() override;

    /// The player holds special item 0, or has the level of every weapon outside the special group.
    static bool CheckWeaponsUnlock();
    void Redraw();
    void onWatchClick();
    void onRewardClick();

    int viewsNumber = 3;
    engine::Ref<engine::Object> _watchBtn;
    engine::Ref<engine::Label> _watchLabel;
    engine::Ref<engine::Object> _rewardBtn;
    engine::Ref<engine::Object> _alreadyOpenField;
    engine::Ref<engine::Object> _notReadyButton;

private:
    void SaveStep();

    std::string _stepkey;
    int _step = 0;
    bool _needShowAdBtn = false;
    float _nextAdCheckTime = std::numeric_limits<float>::lowest();
};

}  // namespace velk
