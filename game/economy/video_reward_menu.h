#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/items/fast_inventar.h"

namespace engine {
class Label;
}  // namespace engine

/// The store's rewarded-video pages: a row of cards on the gold page and one on the silver page, where the player
/// watches videos and, after a card's number of them, takes its reward, after which the card rests for a day. The gold
/// page also holds a card that counts every video watched anywhere. Progress lives in per-player preferences, times are
/// the server's, and the backend grants each reward after its own check.
namespace velk {

class VideoRewardMenu;

class EverydayVideoReward : public engine::Component {
public:
    static void Describe(engine::Type<EverydayVideoReward>& type);

    static constexpr double kTimeSpan = 24 * 3600;  // seconds a card rests after its reward was taken

    void Update() override;

    virtual void Redraw();
    virtual void UpdateTimer();
    virtual void OnClick();

    void Bind(std::string stepkey, std::string daykey, FastInventarCnt reward, VideoRewardMenu* menu,
              std::string analitica);
    void PublicRedraw() { Redraw(); }
    /// One more video of another card of the page; a resting card counts none, so that its saved step stays 0.
    void AdWatched();
    /// The rest is over: now is not earlier than the last take and a day.
    bool RewardAvaliable() const;
    void onMenuEnable();
    bool bound() const { return !_stepkey.empty(); }
    int step() const { return _bonusStep; }

    // Set in the layout.
    int viewsNumber = 1;
    int cs = 0;  // the reward kind code sent with the grant
    engine::Ref<engine::Label> rewardLabel;
    engine::Ref<engine::Object> watchButton;
    engine::Ref<engine::Label> resetLabel;  // the countdown
    engine::Ref<engine::Object> rewardButton;
    engine::Ref<engine::Label> videoCountLabel;
    engine::Ref<engine::Object> videoNotReadyButton;
    engine::Ref<engine::Object> _collider;

protected:
    void SaveStep();
    void SetWatchWanted(bool wanted);
    void TakeReward(FastInventarCnt reward);
    static double Now();

    std::string _stepkey, _daykey;
    FastInventarCnt _reward;
    std::string _analyticsStr;
    engine::Ref<VideoRewardMenu> _parentMenu;
    int _bonusStep = 0;
    bool _taking = false;  // while the backend answers a take
    double _bonusDay = std::numeric_limits<double>::lowest();
    bool _needShowAdBtn = false;
    float _lstTick = 0;
};

/// The gold page's card that counts the videos of the whole game, which the shop root menu collects.
class NoClickAdVideoReward : public EverydayVideoReward {
public:
    static void Describe(engine::Type<NoClickAdVideoReward>& type);

    void Enable() override;
    void Redraw() override;
    void OnClick() override;
    void CheckAdCounter();
};

class VideoRewardMenu : public engine::Component {
public:
    static void Describe(engine::Type<VideoRewardMenu>& type);

    static constexpr float AD_READY_DELAY = 3;  // seconds between readiness checks

    void Start() override;
    void Enable() override;
    void Update() override;

    bool AdReady() const { return _adReady; }
    /// A card started a video, so the checks resume.
    void AdClicked() { _adReady = false; }
    void AdIncStep(EverydayVideoReward& card);
    bool CheckPrevLvls(const EverydayVideoReward& card) const;
    void RedrawAll();

    std::vector<engine::Ref<EverydayVideoReward>> buttons;
    engine::Ref<NoClickAdVideoReward> onlyRewardGoldBtn;
    bool isGoldPage = true;
    bool stepByStep = false;

private:
    std::string Placement() const { return isGoldPage ? "gold_Ad" : "silver_Ad"; }

    std::string uid;
    bool _adReady = false;
    float _nextCheckAdReady = std::numeric_limits<float>::lowest();
    bool started = false;
};

}  // namespace velk
