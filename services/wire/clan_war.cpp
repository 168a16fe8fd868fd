#include "services/wire/clan_war.h"

#include <cmath>

namespace services::wire {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr double kRatingStep = 30;    // the most that one war moves a clan's rating
constexpr double kRatingScale = 400;  // the lead in rating at which a clan is ten times as likely to win

}  // namespace

ClanWarWindow ClanWarWindowAt(std::int64_t unixSeconds, int loopMinutes, int battleMinutes) {
    std::int64_t loop = static_cast<std::int64_t>(loopMinutes) * 60;
    std::int64_t battle = static_cast<std::int64_t>(battleMinutes) * 60;
    std::int64_t s = ((unixSeconds % kDay) + kDay) % kDay;
    std::int64_t untilMidnight = kDay - s;
    if (loop > 0) s %= loop;
    if (s < battle) return {true, battle - s};
    // Without a loop, or with one past the day's end, the next window is the next midnight's.
    std::int64_t toNext = loop > 0 ? loop - s : untilMidnight;
    if (toNext > untilMidnight) toNext = untilMidnight;
    return {false, toNext};
}

int ClanWarRating(double own, double other, int lead) {
    double result = lead < 0 ? 0.0 : lead == 0 ? 0.5 : 1.0;
    double expected = 1.0 / (1.0 + std::pow(10.0, (other - own) / kRatingScale));
    return static_cast<int>(std::nearbyint(own + kRatingStep * (result - expected)));
}

}  // namespace services::wire
