#pragma once

#include <string>
#include <string_view>

/// When a player was last seen, as the profile and the clan's member rows tell it: "online now" within ten minutes,
/// else how long ago in whole minutes, hours, days or months, rounded up.
namespace velk {

/// The text for a last presence at `imhere` (Unix seconds), seen at `now`.
std::string formatImhere(double imhere, double now);
/// The interface colour's name for it: present within ten minutes, away after.
std::string_view colorImhere(double imhere, double now);

}  // namespace velk
