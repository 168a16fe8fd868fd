#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/type.h"

namespace velk::bake {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

struct SoundFilter {
    static void Describe(engine::Type<SoundFilter>& type);

    FilterKind kind = FilterKind::None;
    engine::Vec2 cutoff{1000};  // Hz at the start and at the end, glided between
    float q = 0.707f;           // resonance: 0.5 is soft, 5 rings
};

/// One oscillator or noise source with its envelope and filter.
struct SoundLayer {
    static void Describe(engine::Type<SoundLayer>& type);

    Wave wave = Wave::Sine;
    engine::Vec2 pitch{440};  // Hz at the start and at the end; for noise, how often a new value is drawn (0: always)
    float volume = 1;
    // The envelope, in seconds: a rise to full volume, a fall to `sustain` (0 to 1), and a fade at the end.
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0;
    float release = 0.05f;
    SoundFilter filter;
};

/// A sound made of layers, sounds/<name>.yaml, baked to sounds/<name>.wav.
struct SynthSound {
    static void Describe(engine::Type<SynthSound>& type);

    float length = 0.5f;  // seconds
    float volume = 0.8f;
    int seed = 1;
    std::vector<SoundLayer> layers;
};

inline constexpr int kSampleRate = 44100;  // per second

/// Samples from -1 to 1. Null, with the fault logged under `name`, for a length outside 0 to 10 s or no layer.
std::optional<std::vector<float>> Synthesize(const SynthSound& sound, const std::string& name);

}  // namespace velk::bake
