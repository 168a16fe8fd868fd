/*
 * Turns pixels and samples into the bytes of PNG and WAV files, held in memory; nothing is written
 * to disk here.
 */
#include "tools/bake/file_formats.h"

#include <stb_image_write.h>

#include <bit>

namespace velk::bake {
namespace {

// Shifting gives the same byte order on any processor: 36 in 4 bytes becomes 24 00 00 00 in hex.
void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int byte = 0; byte < bytes; ++byte) out += static_cast<char>(value >> (8 * byte) & 0xff);
}

}  // namespace

std::string EncodePng(engine::Vec2Int size, std::span<const std::uint8_t> rgba) {
    std::string png;
    // The encoder hands its output to this callback, which adds each piece to the string passed as
    // context.
    auto append = [](void* context, void* data, int length) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), length);
    };
    stbi_write_png_to_func(append, &png, size.x, size.y, 4, rgba.data(), size.x * 4);
    return png;
}

std::string EncodeWav(std::span<const float> samples, int sampleRate) {
    constexpr int kBytesPerSample = 2, kHeader = 36;
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::string wav = "RIFF";
    // Counts what follows this field: 36 more header bytes and the samples.
    AppendLittleEndian(wav, kHeader + dataBytes, 4);
    wav += "WAVEfmt ";
    AppendLittleEndian(wav, 16, 4);  // the size of the format chunk
    AppendLittleEndian(wav, 1, 2);   // PCM
    AppendLittleEndian(wav, 1, 2);   // channels
    AppendLittleEndian(wav, sampleRate, 4);
    AppendLittleEndian(wav, sampleRate * kBytesPerSample, 4);
    AppendLittleEndian(wav, kBytesPerSample, 2);
    AppendLittleEndian(wav, 8 * kBytesPerSample, 2);
    wav += "data";
    AppendLittleEndian(wav, dataBytes, 4);
    for (float sample : samples) {
        // Clamped before scaling, as a sample of 2 would give 65534, which does not fit 16 bits.
        auto level = static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.f, 1.f) * 32767));
        AppendLittleEndian(wav, std::bit_cast<std::uint16_t>(level), 2);
    }
    return wav;
}

}  // namespace velk::bake
