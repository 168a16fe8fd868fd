#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The publisher SDK's own rewarded video: a placeholder clip that says it is a simulation, with a bar of the time
/// it runs. It shows over everything while the SDK plays it; run to its end it counts as watched, and its close
/// button ends it early, without a reward.
namespace velk {

class VideoClipMenu : public engine::Component {
public:
    static void Describe(engine::Type<VideoClipMenu>& type);

    void Update() override;

    void onCloseClick();

    /// Shown while the clip plays.
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Sprite> progress;  // filled as the clip runs
    engine::Ref<engine::Label> timeLabel;  // the seconds left
    /// Moved to and fro as the clip runs, so that the clip is seen to play.
    engine::Ref<engine::Object> runner;
    float runnerTravel = 240;  // interface units from one end to the other

private:
    float elapsed = 0;
};

}  // namespace velk
