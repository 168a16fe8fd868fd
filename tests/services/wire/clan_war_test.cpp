#include "services/wire/clan_war.h"

#include <gtest/gtest.h>

namespace services::wire {
namespace {

constexpr std::int64_t kSomeMidnight = 1798675200;  // 2027-01-01 00:00:00 UTC

std::int64_t At(int hours, int minutes, int seconds) { return kSomeMidnight + hours * 3600 + minutes * 60 + seconds; }

TEST(ClanWarWindowTest, OpensEverySixHoursForHalfAnHour) {
    struct Case {
        std::int64_t time;
        int loop, battle;
        bool open;
        std::int64_t toChange;
    };
    for (const Case& c : {
             Case{At(5, 59, 59), 360, 30, false, 1},
             Case{At(6, 0, 0), 360, 30, true, 30 * 60},
             Case{At(6, 29, 59), 360, 30, true, 1},
             Case{At(6, 30, 0), 360, 30, false, 5 * 3600 + 30 * 60},
             Case{At(0, 0, 0), 360, 30, true, 30 * 60},
             Case{At(23, 59, 59), 360, 30, false, 1},
             // Without a loop, only the first minutes after midnight; the next window is the next midnight's.
             Case{At(0, 10, 0), 0, 30, true, 20 * 60},
             Case{At(12, 0, 0), 0, 30, false, 12 * 3600},
             // A loop that does not divide the day restarts at midnight.
             Case{At(23, 0, 0), 420, 30, false, 3600},
             Case{At(21, 10, 0), 420, 30, true, 20 * 60},
         }) {
        ClanWarWindow window = ClanWarWindowAt(c.time, c.loop, c.battle);
        EXPECT_EQ(window.open, c.open) << c.time - kSomeMidnight << " " << c.loop;
        EXPECT_EQ(window.secondsToChange, c.toChange) << c.time - kSomeMidnight << " " << c.loop;
    }
}

}  // namespace
}  // namespace services::wire
