/*
 * Plays the SDK's placeholder video as a timer: Update follows the SDK's playing state, advances
 * the elapsed time, shows it as a bar, a countdown and a moving runner, and reports the end to the
 * SDK. The close button just tells the SDK; the panel goes at the next Update that finds no video
 * playing.
 */
#include "game/platform/video_clip_menu.h"

#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/text/localize.h"
#include "game/platform/pub_sdk.h"
#include "services/publisher/simulated_sdk.h"

namespace velk {
namespace {

using services::publisher::SimulatedSdk;

SimulatedSdk* Sdk() {
    PubSDKClient* client = PubSDKApi::client();
    return client ? &client->sdk() : nullptr;
}

}  // namespace

void VideoClipMenu::Describe(engine::Type<VideoClipMenu>& type) {
    type.Field("panel", &VideoClipMenu::panel)
        .Field("progress", &VideoClipMenu::progress)
        .Field("timeLabel", &VideoClipMenu::timeLabel)
        .Field("runner", &VideoClipMenu::runner)
        .Field("runnerTravel", &VideoClipMenu::runnerTravel)
        .Message("onCloseClick", &VideoClipMenu::onCloseClick);
}

void VideoClipMenu::Update() {
    SimulatedSdk* sdk = Sdk();
    bool playing = sdk && sdk->playingVideo();
    if (panel && panel->activeSelf() != playing) {
        panel->SetActive(playing);
        // Reset on showing and on hiding, so the next clip starts from zero.
        elapsed = 0;
    }
    if (!playing) return;
    // Unscaled, so the clip runs on while the game's time is slowed or stopped.
    elapsed += engine::Time::unscaledDelta();
    float share = std::min(elapsed / SimulatedSdk::kVideoSeconds, 1.0f);
    if (progress) progress->fillAmount = share;
    if (timeLabel) {
        // Rounded up, so 0.2 seconds left still read as 1.
        int left = static_cast<int>(std::ceil(SimulatedSdk::kVideoSeconds - elapsed));
        timeLabel->SetText(Localize::Format("ui_video_clip_left", std::max(left, 0)));
    }
    if (runner) {
        // Once to the right and back in each second.
        float phase = std::fmod(elapsed, 1.0f);
        // A triangle wave about the centre: with a travel of 240, phase 0 gives -120, 0.25 gives
        // 0, 0.5 gives 120 and 0.75 gives 0 again.
        float x = (phase < 0.5f ? phase * 2 : 2 - phase * 2) * runnerTravel - runnerTravel / 2;
        engine::Vec3 position = runner->localPosition();
        runner->SetLocalPosition({x, position.y, position.z});
    }
    if (elapsed >= SimulatedSdk::kVideoSeconds) sdk->FinishVideo();
}

void VideoClipMenu::onCloseClick() {
    if (SimulatedSdk* sdk = Sdk()) sdk->CloseVideo();
}

}  // namespace velk
