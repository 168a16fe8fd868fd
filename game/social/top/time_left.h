#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The time left until a reset of the career's lists, as their timers show it.
namespace velk {

/// Days, hours and minutes in "ui_timerformatdays"; zero once the time has passed.
std::string TimeLeftText(double seconds);
/// A reset time as the backend writes it, taken as UTC; none for anything else.
std::optional<double> ParseResetTime(std::string_view text);

}  // namespace velk
