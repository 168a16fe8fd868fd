#pragma once

#include <string>

#include "engine/base/math.h"

/// What the game may know of the device it runs on. The host presents itself as a phone of the platform that
/// platformName names.
namespace engine::Device {

std::string modelName();
/// 32 lower-case hexadecimal digits, made once for each data folder and kept in it.
const std::string& uniqueId();
/// The system's language and region, such as "en_US" or "zh_TW"; "en_US" when the system names none.
std::string language();
std::string platformName();

/// Of the display, in pixels; while no display is open, those of a common desktop screen.
Vec2Int screenSize();
float dpi();

}  // namespace engine::Device
