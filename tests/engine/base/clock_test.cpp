/*
 * Checks that virtual time moves by the amount advanced and that waiting for idle asks held work
 * until it is done.
 */
#include "engine/base/clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ClockTest, AVirtualClockMovesOnlyWhenAdvancedAndWaitsForHeldWork) {
    Clock::Keeper keeper;
    Clock::MakeVirtual(1'000);
    EXPECT_TRUE(Clock::IsVirtual());
    EXPECT_EQ(Clock::Unix(), 1'000);
    EXPECT_EQ(Clock::Monotonic(), 0);
    Clock::Advance(2.5);
    EXPECT_EQ(Clock::Unix(), 1'002.5);
    EXPECT_EQ(Clock::Monotonic(), 2.5);
    EXPECT_GE(Clock::Wall(), 0);

    int pending = 3;
    {
        Subscription holding = Clock::HoldWhile([&] { return pending-- > 0; });
        Clock::WaitUntilIdle();
        // The condition is asked four times: 3, 2 and 1 hold, 0 releases, and the last decrement
        // leaves -1.
        EXPECT_EQ(pending, -1);
    }
    pending = 5;
    Clock::WaitUntilIdle();  // the hold has ended
    EXPECT_EQ(pending, 5);
}

}  // namespace
}  // namespace engine
