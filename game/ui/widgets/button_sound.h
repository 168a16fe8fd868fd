#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/widgets/widget.h"

namespace velk {

/// Plays a short interface sound when its control is clicked.
class ButtonSound : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<ButtonSound>& type);

    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1;

    void OnClick() override;

private:
    engine::Ref<engine::AudioSource> source;
};

}  // namespace velk
