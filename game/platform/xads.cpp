/*
 * Runs rewarded video ads through the publisher SDK and reports their progress as numbered events.
 * CheckReadyAD asks the SDK whether a video is loaded, Show plays one, and ShowWithCb and Play
 * wrap them with the start event, which Show itself does not send. The SDK answers through
 * callbacks, where code 1 means success. The class is used through static calls, so the readiness
 * flag and the map and game type are shared by all callers.
 */
#include "game/platform/xads.h"

#include <memory>
#include <optional>

#include "engine/base/log.h"
#include "game/backend/game_params_script.h"
#include "game/core/velk.h"
#include "game/economy/epic_shop_menu.h"
#include "game/platform/pub_records.h"
#include "game/platform/pub_sdk.h"

namespace velk {
namespace {

constexpr std::string_view kHasLoadedVideo = "pubadv_hasLoadedVideo";
constexpr std::string_view kShowVideo = "pubadv_showVideoAD";
constexpr std::string_view kRewardedType = "rewardedVideo";

// The event's name is the placement with the step's suffix: "shop" at step 3 gives "shop_3". A
// blank placement sends nothing, which lets a caller ask without being counted.
void Funnel(std::string_view placement, std::string_view suffix) {
    if (!placement.empty()) XADS::SendAnalytics(std::string(placement) + std::string(suffix));
}

std::string DataText(const std::optional<std::string>& data) { return data.value_or(""); }

// Whatever its code, an answer whose data says so reports the click.
bool Clicked(const std::optional<std::string>& data) {
    // An answer without data counts as no click, as does data without the field.
    if (!data) return false;
    PubParam param(*data);
    return param.get<std::string>("isAdClicked", "") == "true";
}

}  // namespace

void XADS::CheckReadyAD(engine::Callback<void(bool)> onReady, std::string_view placement) {
    // Sent before the support test, so a request is counted even where the SDK has no such video.
    SendAnalyticsAdsAvaliableStart(placement);
    if (!PubSDKApi::isSupport(kHasLoadedVideo)) {
        engine::Log("-----not support pubadv_hasLoadedVideo");
        onReady(false);
        return;
    }
    // The placement is copied into a string, because the caller's view need not outlive this call
    // while the answer may come later.
    PubSDK::invoke(kHasLoadedVideo, std::make_shared<PubParam>(),
                   PubBack([onReady, where = std::string(placement)](int code, const std::string& msg,
                                                                     const std::optional<std::string>& p) {
                       if (code == 1) {
                           onReady(true);
                           SendAnaliticsAdsAvailable(kRewardedType, where, "");
                           engine::Log("AD ready to play. | code: {}| msg: {}| p: {}", code, msg, DataText(p));
                       } else {
                           onReady(false);
                           engine::Log("NOT AD ready to play. | code:{}| msg:{}", code, msg);
                       }
                   }));
}

bool XADS::AdIsReady() {
    // Read before the query below, so an answer is seen by a later call, not by this one. The
    // first call therefore returns false even when a video is loaded, and callers have to poll.
    bool ready = _adIsReady;
    if (!ready) CheckReadyAD(engine::Callback<void(bool)>([](bool answer) { _adIsReady = answer; }), "");
    return ready;
}

void XADS::ShowWithCb(std::string_view name, float deltaVideoTime, engine::Callback<void(bool)> showResult,
                      std::string_view placement) {
    SendAnaliticsStarted(name, placement, "");
    // Narrows the result to a bool: true for a finished video, false for any other result.
    ShowOptions options{[showResult](ShowResult result) { showResult(result == ShowResult::Finished); }};
    Show(name, deltaVideoTime, std::move(options), placement);
}

void XADS::Show(std::string_view name, float, ShowOptions showOptions, std::string_view placement) {
    if (!PubSDKApi::isSupport(kShowVideo)) return;
    PubSDK::invoke(kShowVideo, std::make_shared<PubParam>(),
                   PubBack([options = std::move(showOptions), type = std::string(name), where = std::string(placement)](
                               int code, const std::string& msg, const std::optional<std::string>& p) {
                       if (code == 1) {
                           // Counted before the result callback, so that the receiver sees the new
                           // count.
                           EpicShopMenu::IncreaseAdCounter();
                           options.resultCallback(ShowResult::Finished);
                           engine::Log("-----showRewardAd SUCCESS. | code: {}| msg: {}| p: {}", code, msg, DataText(p));
                           SendAnaliticsWatch(type, where, "");
                           SetUpGameInfo("menu", "none");
                       } else {
                           engine::Log("-----showRewardAd FAIL. | code : {}| msg: {}| p: {}", code, msg, DataText(p));
                       }
                       // Outside the branches, because a click can come with a failed answer too.
                       // For a video watched and clicked, "_5" is therefore sent before "_4".
                       if (Clicked(p)) SendAnalyticsAdClick(type, where, "");
                   }));
}

void XADS::Play(std::string_view name, float deltaVideoTime, std::string_view placement) {
    CheckReadyAD(engine::Callback<void(bool)>(
                     [type = std::string(name), deltaVideoTime, where = std::string(placement)](bool ready) {
                         // The video is shown when one is loaded, the profile exists and its
                         // playerVoices is below 1. This is tested when the SDK answers, not when
                         // Play is called, so a change in between counts.
                         if (!ready || !Velk::GPS || Velk::GPS->playerVoices >= 1) return;
                         // Show sends no start event, so it is sent here, once the tests have
                         // passed.
                         SendAnaliticsStarted(type, where, "");
                         Show(type, deltaVideoTime, {}, where);
                     }),
                 placement);
}

void XADS::SetUpGameInfo(std::string mapName, std::string gameType) {
    _mapName = std::move(mapName);
    _gameType = std::move(gameType);
}

// The suffixes number the steps: "_1" asked for a video, "_2" one is ready, "_3" started, "_4"
// clicked, "_5" watched. The senders' other arguments do not reach the event.
void XADS::SendAnalyticsAdsAvaliableStart(std::string_view placement) { Funnel(placement, "_1"); }

void XADS::SendAnaliticsAdsAvailable(std::string_view, std::string_view placement, std::string_view) {
    Funnel(placement, "_2");
}

void XADS::SendAnaliticsStarted(std::string_view, std::string_view placement, std::string_view) {
    Funnel(placement, "_3");
}

void XADS::SendAnalyticsAdClick(std::string_view, std::string_view placement, std::string_view) {
    Funnel(placement, "_4");
}

void XADS::SendAnaliticsWatch(std::string_view, std::string_view placement, std::string_view) {
    Funnel(placement, "_5");
}

// The one way out for the events above; they go without extra data, as the placement and step are
// already in the name.
void XADS::SendAnalytics(std::string_view message) { GameParamsScript::SendAnalyticsMobile(message, {}); }

}  // namespace velk
