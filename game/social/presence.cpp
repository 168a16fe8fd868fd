/*
 * Turns the seconds between a last presence and now into a localized text and a colour name,
 * without keeping any state.
 */
#include "game/social/presence.h"

#include <cmath>

#include "game/core/text/localize.h"

namespace velk {
namespace {

constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
constexpr double kPresent = 10 * kMinute;
constexpr double kMonthDays = 30;

int Up(double value) { return static_cast<int>(std::ceil(value)); }

}  // namespace

std::string formatImhere(double imhere, double now) {
    double away = now - imhere;
    // A presence later than `now` makes `away` negative and so counts as online too.
    if (away < kPresent) return Localize::T("ui_onlinenow");
    if (away >= kMonthDays * kDay) return Localize::Format("ui_onlinemonth", Up(away / kDay / kMonthDays));
    if (away >= kDay) return Localize::Format("ui_onlinedays", Up(away / kDay));
    // The largest unit that fits is tried first: 5400 seconds are 1.5 hours and become 2.
    if (away >= kHour) return Localize::Format("ui_onlinehours", Up(away / kHour));
    return Localize::Format("ui_onlineminutes", Up(away / kMinute));
}

std::string_view colorImhere(double imhere, double now) { return now - imhere > kPresent ? "quiet" : "success"; }

}  // namespace velk
