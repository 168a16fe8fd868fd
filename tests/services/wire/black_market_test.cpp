#include "services/wire/black_market.h"

#include <gtest/gtest.h>

namespace services::wire {
namespace {

using enum MarketGroup;

TEST(BlackMarketTest, TheDaysSixComeGroupByGroupFromTheDate) {
    // On the 10th of March: the three plain weapons are shuffled with the code (10 + 3) / 3 and picked from position
    // 10 mod 3, the four others with (10 + 3) / 4 from position 20 mod 4; the single stattrack pack fills both its
    // slots. Without a special or a stattrack pack their slots stay empty, at the end.
    const struct {
        std::vector<MarketGroup> groups;
        std::array<int, kMarketSlots> day;
    } cases[] = {
        {{Special, PlainWeapons, PlainWeapons, PlainWeapons, Stattrack, Other, Other, Other, Other}, {0, 1, 4, 4, 7, 6}},
        {{PlainWeapons, Other, Other}, {0, 2, 1, -1, -1, -1}},
        {{Other, Special}, {1, 0, 0, -1, -1, -1}},
        {{}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const auto& [groups, day] : cases) EXPECT_EQ(SelectMarketDay(groups, 3, 10), day) << groups.size();
}

TEST(BlackMarketTest, TheDayIsTheUtcDate) {
    EXPECT_EQ(UtcMonthAndDay(1'800'000'000), std::pair(1, 15));  // 2027-01-15 08:00 UTC
    EXPECT_EQ(UtcMonthAndDay(1'800'000'000 + 57'599), std::pair(1, 15));
    EXPECT_EQ(UtcMonthAndDay(1'800'000'000 + 57'600), std::pair(1, 16));
}

}  // namespace
}  // namespace services::wire
