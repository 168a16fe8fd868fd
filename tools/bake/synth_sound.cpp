/*
 * Renders sound descriptions to samples and writes them as WAV files. Synthesize checks the sound,
 * then AddLayer adds each layer to one shared buffer, running oscillator, filter, envelope and
 * volume for every sample. The overall volume and the limit to -1..1 come after the last layer.
 * All layers draw from one random generator started from the sound's seed, so their order affects
 * the noise.
 */
#include "tools/bake/synth_sound.h"

#include <cmath>
#include <numbers>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "tools/bake/bake_step.h"
#include "tools/bake/file_formats.h"

namespace velk::bake {
namespace {

constexpr float kLongestSound = 10;  // seconds
constexpr double kTwoPi = 2 * std::numbers::pi;

/// An exponential glide, as the ear hears pitch: halfway through, the geometric mean.
double Glide(engine::Vec2 range, double t) {
    // From 200 to 800 the middle is 400, not 500. Ends below 1 are raised to 1, because the ratio
    // and its power need positive numbers.
    double from = std::max(range.x, 1.f), to = std::max(range.y, 1.f);
    return from * std::pow(to / from, t);
}

double Envelope(const SoundLayer& layer, double time, double length) {
    // The release takes up the end of the sound rather than extending it: with length 1 and
    // release 0.2 the fade starts at 0.8 and has halved the level at 0.9.
    double fade = std::max<double>(layer.release, 0), gate = length - fade;
    double level = 1;
    // An attack or decay of 0 never enters its branch, so neither division can be by zero.
    if (time < layer.attack) {
        level = time / layer.attack;
    } else if (time < layer.attack + layer.decay) {
        level = 1 - (1 - layer.sustain) * (time - layer.attack) / layer.decay;
    } else {
        level = layer.sustain;
    }
    // Multiplies whatever level was reached, so a release that overlaps the attack or decay still
    // ends at silence.
    if (time > gate && fade > 0) level *= std::max(0.0, (length - time) / fade);
    return level;
}

/// A state-variable filter in its trapezoidal form, which stays stable at any cutoff.
class Filter {
public:
    explicit Filter(const SoundFilter& settings) : settings(settings) {}

    // To be called once for each sample in order, since ic1 and ic2 carry the filter's state from
    // one to the next. Each layer therefore needs its own Filter.
    double Step(double input, double t) {
        if (settings.kind == FilterKind::None) return input;
        // The tangent below grows without bound towards half the sample rate, so the cutoff is
        // kept under it.
        double cutoff = std::min(Glide(settings.cutoff, t), 0.45 * kSampleRate);
        // k is the damping: a higher q means less of it and a sharper resonance. The floor of 0.1
        // avoids a division by zero.
        double g = std::tan(std::numbers::pi * cutoff / kSampleRate), k = 1 / std::max(settings.q, 0.1f);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = input - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (settings.kind) {
            case FilterKind::LowPass: return v2;
            case FilterKind::HighPass: return input - k * v1 - v2;
            default: return v1;
        }
    }

private:
    SoundFilter settings;
    double ic1 = 0, ic2 = 0;
};

// Expects a phase from 0 up to but not including 1, and gives values within -1..1. The triangle
// runs from -1 at 0 through 1 at 0.5 and back.
double Oscillate(Wave wave, double phase, engine::Random& random) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5 ? 1 : -1;
        case Wave::Saw: return 2 * phase - 1;
        case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Noise: return random.Range(-1.f, 1.f);
    }
    return 0;
}

void AddLayer(const SoundLayer& layer, engine::Random& random, std::vector<float>& samples) {
    Filter filter(layer.filter);
    double length = static_cast<double>(samples.size()) / kSampleRate, phase = 0, held = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        double time = static_cast<double>(index) / kSampleRate, t = time / length;
        double frequency = Glide(layer.pitch, t), step = frequency / kSampleRate;
        // Noise with a pitch holds each random value until the phase wraps, so a pitch of a tenth
        // of the sample rate draws about every tenth sample. A starting pitch of 0 draws for every
        // sample. The test needs the phase from before the step is added.
        bool draw = layer.wave != Wave::Noise || layer.pitch.x <= 0 || phase + step >= 1 || index == 0;
        phase += step;
        // Taking off the floor keeps the phase in range even when one step covers more than a full
        // turn.
        phase -= std::floor(phase);
        if (draw) held = Oscillate(layer.wave, phase, random);
        samples[index] += static_cast<float>(filter.Step(held, t) * Envelope(layer, time, length) * layer.volume);
    }
}

void BakeSoundFile(const std::string& name) {
    if (!NamesType(name, "SynthSound")) return;  // the folder also holds files for others
    std::shared_ptr<SynthSound> sound = engine::LoadAsset<SynthSound>(name);
    if (!sound) return;
    if (std::optional<std::vector<float>> samples = Synthesize(*sound, name)) {
        WriteBaked(name + ".wav", EncodeWav(*samples, kSampleRate));
    }
}

const BakeStep kSounds(Stage::Sounds, "sounds", &BakeSoundFile);

}  // namespace

void SoundFilter::Describe(engine::Type<SoundFilter>& type) {
    type.Field("kind", &SoundFilter::kind).Field("cutoff", &SoundFilter::cutoff).Field("q", &SoundFilter::q);
}

void SoundLayer::Describe(engine::Type<SoundLayer>& type) {
    type.Field("wave", &SoundLayer::wave)
        .Field("pitch", &SoundLayer::pitch)
        .Field("volume", &SoundLayer::volume)
        .Field("attack", &SoundLayer::attack)
        .Field("decay", &SoundLayer::decay)
        .Field("sustain", &SoundLayer::sustain)
        .Field("release", &SoundLayer::release)
        .Field("filter", &SoundLayer::filter);
}

void SynthSound::Describe(engine::Type<SynthSound>& type) {
    type.Field("length", &SynthSound::length)
        .Field("volume", &SynthSound::volume)
        .Field("seed", &SynthSound::seed)
        .Field("layers", &SynthSound::layers);
}

std::optional<std::vector<float>> Synthesize(const SynthSound& sound, const std::string& name) {
    // Written as a negated range so that a length that is not a number fails as well.
    if (!(sound.length > 0 && sound.length <= kLongestSound) || sound.layers.empty()) {
        engine::LogError("{}: a sound lasts more than 0 and at most {} s and has layers, not {} s and {}", name,
                         kLongestSound, sound.length, sound.layers.size());
        return std::nullopt;
    }
    std::vector<float> samples(static_cast<std::size_t>(std::lround(sound.length * kSampleRate)));
    engine::Random random(static_cast<std::uint64_t>(sound.seed));
    for (const SoundLayer& layer : sound.layers) AddLayer(layer, random, samples);
    // Limited only once the layers are summed and scaled: two peaks of 0.8 at volume 0.5 give 0.8
    // and pass unflattened.
    for (float& sample : samples) sample = std::clamp(sample * sound.volume, -1.f, 1.f);
    return samples;
}

}  // namespace velk::bake
