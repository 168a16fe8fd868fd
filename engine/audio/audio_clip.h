#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A sound held in memory, loaded once by name from a WAV file of `sounds/` in the content or the baked folder:
/// "ui/click" is `sounds/ui/click.wav`. PCM of 8 or 16 bits or 32-bit floats, mono or stereo.
class AudioClip {
public:
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    /// Null, with an error logged, when the file is not a WAV file that can be played.
    static std::shared_ptr<AudioClip> FromWav(std::string_view name, std::string_view file);

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return name_; }
    /// In seconds.
    float length() const;
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Interleaved.
    const std::vector<std::int16_t>& samples() const { return samples_; }

    /// The device's copy, made at the first play on a device; 0 while there is none.
    unsigned deviceBuffer = 0;

private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
