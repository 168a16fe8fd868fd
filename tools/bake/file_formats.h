#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/math.h"

/// The file formats that the baker writes, byte for byte the same for the same input.
namespace velk::bake {

/// `rgba`: rows from the top, 4 bytes a pixel.
std::string EncodePng(engine::Vec2Int size, std::span<const std::uint8_t> rgba);

/// 16-bit mono PCM; samples from -1 to 1, clipped beyond.
std::string EncodeWav(std::span<const float> samples, int sampleRate);

}  // namespace velk::bake
