/*
 * Decodes WAV files into interleaved 16-bit samples. Load fetches the bytes by name and hands them
 * to FromWav, which walks the chunks, remembers the format and the data, and converts only after
 * the walk, so the order of the chunks does not matter. CheckFormat has to pass first: ToSample
 * and the divisions by sample width and channel count rely on what it lets through.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>

#include "engine/assets/content.h"
#include "engine/audio/audio_device.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// Encoding codes as they stand in the first field of a "fmt " chunk.
constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;
constexpr int kHighestRate = 384000;
// ReadFormat reads up to byte 15 without a check of its own, so FromWav refuses any shorter chunk.
constexpr std::size_t kFormatSize = 16;

struct Format {
    int encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Goes from the highest byte down, as WAV stores the lowest first: 44 AC 00 00 in hex gives
    // 44100 on any machine. The cast to unsigned keeps bytes above 127 from spreading their sign.
    // The caller makes sure that four bytes are there.
    for (int byte = 3; byte >= 0; --byte) value = value << 8 | static_cast<std::uint8_t>(bytes[at + byte]);
    return value;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1])
                                                                                 << 8);
}

Format ReadFormat(std::string_view chunk) {
    // Bytes 8 to 13 are skipped, as nothing here needs them. A rate too large for an int turns
    // negative and is then refused by CheckFormat.
    Format format{Read16(chunk, 0), Read16(chunk, 2), static_cast<int>(Read32(chunk, 4)), Read16(chunk, 14)};
    // The extensible form names its encoding in the first two bytes of its sub-format.
    constexpr std::size_t kSubFormat = 24;
    // An extensible chunk too short to hold a sub-format keeps its code and is refused as an
    // unsupported encoding.
    if (format.encoding == kExtensible && chunk.size() >= kSubFormat + 2) format.encoding = Read16(chunk, kSubFormat);
    return format;
}

std::int16_t ToSample(std::string_view data, std::size_t at, const Format& format) {
    // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    if (format.bits == 8) return static_cast<std::int16_t>((static_cast<std::uint8_t>(data[at]) - 128) << 8);
    if (format.bits == 16) return static_cast<std::int16_t>(Read16(data, at));
    float value = 0;
    // Copied bytewise, because a sample may lie at an address not aligned for a float.
    std::memcpy(&value, data.data() + at, sizeof value);
    // Clamping lets NaN through, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<std::int16_t>(std::clamp(value, -1.f, 1.f) * 32767);
}

// Gives the reason for a refusal, or an empty text when the format can be played. Passing it means
// a width of 1, 2 or 4 bytes and one or two channels, so FromWav never divides by zero.
std::string_view CheckFormat(const Format& format) {
    bool pcm = format.encoding == kPcm && (format.bits == 8 || format.bits == 16);
    bool floats = format.encoding == kFloat && format.bits == 32;
    if (!pcm && !floats) return "only 8 or 16-bit PCM and 32-bit floats are played";
    if (format.channels != 1 && format.channels != 2) return "only mono and stereo are played";
    if (format.sampleRate <= 0 || format.sampleRate > kHighestRate) return "its sample rate is out of range";
    return {};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    std::string file = fmt::format("sounds/{}.wav", name);
    std::optional<std::string> contents = ReadContentFile(file);
    return contents ? FromWav(name, *contents) : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view name, std::string_view file) {
    auto fail = [&](std::string_view why) {
        LogError("The sound {} cannot be played: {}", name, why);
        return nullptr;
    };
    // The size in bytes 4 to 7 is ignored; the chunks are measured against the real length of the
    // file.
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") return fail("not a WAV file");
    std::optional<Format> format;
    std::string_view data;
    bool found = false;
    // A chunk header takes 8 bytes, so a shorter remainder at the end is ignored.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        std::string_view id = file.substr(at, 4);
        std::size_t size = Read32(file, at + 4);
        // The loop condition ensures that the subtraction cannot wrap, whereas adding a huge size
        // to the position could where size_t has 32 bits.
        if (size > file.size() - at - 8) return fail("it is cut short");
        std::string_view chunk = file.substr(at + 8, size);
        if (id == "fmt ") {
            if (size < kFormatSize) return fail("its format is cut short");
            format = ReadFormat(chunk);
        } else if (id == "data") {
            // Only a view into the file, converted before FromWav returns. If there are several
            // data chunks, the last one counts.
            data = chunk;
            found = true;
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format || !found) return fail("it has no format or no data");
    if (std::string_view problem = CheckFormat(*format); !problem.empty()) return fail(problem);

    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->channels_ = format->channels;
    clip->sampleRate_ = format->sampleRate;
    std::size_t width = format->bits / 8;
    // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
    std::size_t count = data.size() / width / format->channels * format->channels;
    clip->samples_.reserve(count);
    for (std::size_t sample = 0; sample < count; ++sample) {
        clip->samples_.push_back(ToSample(data, sample * width, *format));
    }
    return clip;
}

AudioClip::~AudioClip() { detail::ReleaseDeviceBuffer(deviceBuffer); }

float AudioClip::length() const {
    // A clip made by the default constructor has a rate of 0 and so a length of 0, not a division
    // by zero.
    if (sampleRate_ <= 0) return 0;
    std::size_t frames = samples_.size() / channels_;  // a frame holds a sample of each channel
    return static_cast<float>(frames) / static_cast<float>(sampleRate_);
}

}  // namespace engine
