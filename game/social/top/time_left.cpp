/*
 * Turns a backend reset time into Unix seconds, and a span of seconds into localized countdown
 * text.
 */
#include "game/social/top/time_left.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/date.h"
#include "game/core/text/localize.h"

namespace velk {
namespace {

constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400;

}  // namespace

std::string TimeLeftText(double seconds) {
    auto left = static_cast<std::int64_t>(std::max(0.0, seconds));
    // 93784 seconds give 1 day, 2 hours and 3 minutes; the last 4 seconds are dropped.
    return Localize::Format("ui_timerformatdays", left / kDay, left % kDay / kHour, left % kHour / kMinute);
}

std::optional<double> ParseResetTime(std::string_view text) {
    std::optional<engine::Date> date = engine::Date::Parse(text);
    if (!date) return std::nullopt;
    return date->ToUnix();
}

}  // namespace velk
