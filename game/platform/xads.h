#pragma once

#include <string>
#include <string_view>

#include "engine/scene/callback.h"

/// The rewarded-video facade through which every screen asks whether a video can be shown and shows one. It turns the
/// publisher SDK's coded answers into yes or no, and reports each step of the video funnel under the caller's
/// placement; it decides nothing about rewards, which the asking screen grants once it hears the video was finished.
namespace velk {

enum class ShowResult { Failed = -1, Skipped = -2, Finished = 1 };

struct ShowOptions {
    engine::Callback<void(ShowResult)> resultCallback;
};

class XADS {
public:
    /// Sends "_1"; answers whether a video is loaded, then sends "_2" when one is. An empty placement sends no funnel
    /// events.
    static void CheckReadyAD(engine::Callback<void(bool)> onReady, std::string_view placement);
    /// The last readiness answer; a false one starts a new check, whose answer a later read sees.
    static bool AdIsReady();
    static void SetAdIsReady(bool ready) { _adIsReady = ready; }
    /// Shows at once, for rewarded screens; `showResult` hears true when the video was watched to the end and nothing
    /// otherwise. Checks neither readiness nor payments.
    static void ShowWithCb(std::string_view name, float deltaVideoTime, engine::Callback<void(bool)> showResult,
                           std::string_view placement);
    /// Without the SDK's show operation nothing happens.
    static void Show(std::string_view name, float deltaVideoTime, ShowOptions showOptions, std::string_view placement);
    /// An unrewarded video, shown only when one is ready and the player has never paid.
    static void Play(std::string_view name, float deltaVideoTime, std::string_view placement);
    static void PlaySkip(float deltaVideoTime, std::string_view placement) { Play("video", deltaVideoTime, placement); }
    /// The battle under way, set as each one begins and put back to the menu after each watched video.
    static void SetUpGameInfo(std::string mapName, std::string gameType);
    static bool isInitialized() { return true; }

    static const std::string& mapName() { return _mapName; }
    static const std::string& gameType() { return _gameType; }

    // The funnel, each step the placement followed by its suffix; an empty placement sends nothing.

    static void SendAnalyticsAdsAvaliableStart(std::string_view placement);
    static void SendAnaliticsAdsAvailable(std::string_view type, std::string_view placement, std::string_view result);
    static void SendAnaliticsStarted(std::string_view type, std::string_view placement, std::string_view result);
    static void SendAnalyticsAdClick(std::string_view type, std::string_view placement, std::string_view result);
    static void SendAnaliticsWatch(std::string_view type, std::string_view placement, std::string_view result);
    static void SendAnalytics(std::string_view message);

private:
    static inline bool _adIsReady = false;
    static inline std::string _mapName = "menu";
    static inline std::string _gameType = "none";
};

}  // namespace velk
