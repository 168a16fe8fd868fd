#include "services/wire/clan_war_window.h"

namespace services::wire {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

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

}  // namespace services::wire
