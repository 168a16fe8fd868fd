#include "game/platform/xads.h"

#include <string>

#include "engine/base/log.h"
#include "game/platform/pub_sdk.h"
#include "game/platform/velk_analytics.h"

namespace velk {
namespace {

constexpr std::string_view kHasLoadedVideo = "pubadv_hasLoadedVideo";

}  // namespace

void XADS::CheckReadyAD(const std::function<void(bool)>& onReady, std::string_view placement) {
    if (!placement.empty()) VelkAnalytics::Event(std::string(placement) + "_1");
    if (!PubSDKApi::isSupport(kHasLoadedVideo)) {
        engine::Log("-----not support pubadv_hasLoadedVideo");
        if (onReady) onReady(false);
        return;
    }
    // TODO(videos): ask the SDK through "pubadv_hasLoadedVideo" and send the "_2" event, once it plays videos.
    if (onReady) onReady(false);
}

}  // namespace velk
