#include <gtest/gtest.h>

#include "engine/base/clock.h"
#include "engine/host/preferences.h"
#include "game/economy/revarded_or_free_staff.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/zone_scope.h"

namespace velk {
namespace {

// 2027-01-14 00:00:00 UTC.
constexpr double kMidnightUtc = 1'799'884'800;
constexpr double kHour = 3600;

// The backend pays one turn of the gifts a UTC day, so the device's calendar does not turn them: five hours west of
// UTC they come again in the evening, and not again at the device's midnight.
TEST(DailyGiftTest, TheDaysTurnAtTheServersMidnight) {
    DataFolderScope device;
    engine::Clock::Keeper clock;
    ZoneScope zone("UTC+5");                               // five hours west: UTC midnight is 19:00 local
    engine::Clock::MakeVirtual(kMidnightUtc - 4 * kHour);  // 15:00 local on the 13th
    EXPECT_TRUE(RevardedOrFreeStaff::hasFree()) << "nothing was taken yet";

    engine::Preferences::SetText("rof.day", std::to_string(engine::Clock::Unix()));
    const struct {
        double after;  // hours after the first take
        bool free;
        bool take;
    } cases[] = {
        {3.5, false, false},  // 18:30 local, 23:30 UTC on the 13th
        {4.5, true, true},    // 19:30 local, past UTC midnight: the server's 14th, taken again
        {9.5, false, false},  // 00:30 local on the 14th, the device's new day
    };
    double taken = engine::Clock::Unix();
    for (const auto& [after, free, take] : cases) {
        engine::Clock::Advance(taken + after * kHour - engine::Clock::Unix());
        EXPECT_EQ(RevardedOrFreeStaff::hasFree(), free) << after << " hours after the take";
        if (take) engine::Preferences::SetText("rof.day", std::to_string(engine::Clock::Unix()));
    }
}

}  // namespace
}  // namespace velk
