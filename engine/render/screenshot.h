#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// The pixels of a finished frame, rows from the top.
struct Picture {
    Vec2Int size{};
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    /// Pixels from the top left; outside the picture it is clear.
    Color At(int x, int y) const;
};

/// The last frame that was drawn, with its interface. Empty when no frame was drawn in this context.
Picture CaptureFrame();

/// Writes the last frame as a PNG. A failure is logged.
bool SaveScreenshot(const std::filesystem::path& file);

}  // namespace engine
