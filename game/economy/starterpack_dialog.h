#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Label;
}  // namespace engine

/// The starter pack: a new player earns it by watching rewarded videos within a day of registering, and the backend
/// pays its list once. "dialog_starterpack" counts the videos and takes the reward; its tile on the home tab counts
/// the window down and opens it.
namespace velk {

class StarterpackDialog : public engine::Component {
public:
    static void Describe(engine::Type<StarterpackDialog>& type);

    static constexpr std::string_view kName = "dialog_starterpack";

    /// The end of the offer in Unix seconds: a day from the registration, or from the offer's first day for an
    /// account older than that.
    static std::int64_t WindowEnd();

    void Wake() override;
    void Enable() override;
    void Update() override;

    void onWatchVideo();
    void onRewardClick();
    void AdWatched();
    void GiveReward();
    static void ShowSucc();
    void CheckAdReady();
    void Redraw();

    engine::Ref<engine::Label> videoCountLabel;
    int _viewsNumber = 3;
    engine::Ref<engine::Object> _watchButton;
    engine::Ref<engine::Object> _rewardButton;
    engine::Ref<engine::Object> _notReadyButton;

private:
    void Store();

    std::string _stepkey;
    int _bonusStep = 0;
    bool _needShowAdBtn = false;
    float _nextCheckAdReady = std::numeric_limits<float>::lowest();
};

class UIStarterPack : public engine::Component {
public:
    static void Describe(engine::Type<UIStarterPack>& type);

    void Start() override;
    void Update() override;

    void UpdateMinutes();
    void OnTimerExpired();
    void OnClick();

    engine::Ref<engine::Label> labelTime;
    std::int64_t expire = 0;

private:
    float nextSecond = 0;
};

}  // namespace velk
