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

TEST(DailyGiftTest, TheDaysTurnAtTheDevicesOwnMidnight) {
    DataFolderScope device;
    engine::Clock::Keeper clock;
    ZoneScope zone("UTC+5");                               // five hours west: local midnight is 05:00 UTC
    engine::Clock::MakeVirtual(kMidnightUtc - 4 * kHour);  // 15:00 local on the 13th
    EXPECT_TRUE(RevardedOrFreeStaff::hasFree()) << "nothing was taken yet";

    engine::Preferences::SetText("rof.day", std::to_string(engine::Clock::Unix()));
    const struct {
        double after;  // hours after the take
        bool free;
    } cases[] = {
        {4.5, false},  // 19:30 local, past UTC midnight: still the same day here
        {8.5, false},  // 23:30 local
        {9.5, true},   // 00:30 local on the 14th
    };
    double taken = engine::Clock::Unix();
    for (const auto& [after, free] : cases) {
        engine::Clock::Advance(taken + after * kHour - engine::Clock::Unix());
        EXPECT_EQ(RevardedOrFreeStaff::hasFree(), free) << after << " hours after the take";
    }
}

}  // namespace
}  // namespace velk
