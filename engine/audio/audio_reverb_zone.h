#pragma once

#include "engine/scene/component.h"

namespace engine {

/// A place that echoes, such as a hall or a tunnel: while it is enabled and the listener stands within `maxDistance`
/// of it, every sound is heard with its reverb, fully within `minDistance` and fading out between the two. Of
/// several zones the strongest is heard. Without a sound device, or one without effects, nothing echoes, but the
/// mix is worked out the same.
class AudioReverbZone : public Component {
public:
    static void Describe(Type<AudioReverbZone>& type);

    void Enable() override;
    void Disable() override;

    /// 0 to 1: how much of the zone a listener at that point hears.
    float MixAt(Vec3 listener) const;

    float minDistance = 10;  // units
    float maxDistance = 15;  // units
    float decayTime = 1.5f;  // seconds for the echo to fall by 60 dB
    float gain = 0.32f;      // of the whole reverb, 0 to 1
    float reflectionsGain = 0.05f;
    float lateReverbGain = 1.26f;
    float diffusion = 1;  // 0 to 1: how smooth the echo is
};

namespace Audio {

/// The zone the listener hears now and how much of it: none and 0 outside every zone. As of the last frame.
struct HeardReverb {
    const AudioReverbZone* zone = nullptr;
    float mix = 0;
};
HeardReverb heardReverb();

}  // namespace Audio
}  // namespace engine
