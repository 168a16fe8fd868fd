/*
 * Checks how a rating is turned into a rank number and a rank group by a table of limits, and how
 * texts from the server overwrite the limits in that table.
 */
#include "game/backend/rating_config.h"

#include "tests/support/scene_test.h"

namespace velk {
namespace {

RatingConfigObj Table(std::initializer_list<std::pair<int, RatingType>> ranks) {
    RatingConfigObj config;
    for (auto [limit, type] : ranks) config.reward.push_back({.ratingRankLimits = limit, .ratingType = type});
    return config;
}

TEST(RatingConfigTest, RanksAndGroupsByLimit) {
    RatingConfigObj config = Table({{100, RatingType::silver}, {200, RatingType::gold}, {300, RatingType::diamond}});
    // The rank number counts the limits reached: 50 gives 0, 150 gives 1 and 1000 gives 3. The
    // group is that of the last limit reached, with the first entry as the floor.
    EXPECT_EQ(config.rankIntForRating(150), 1);
    EXPECT_EQ(config.rankGroupForRating(150), RatingType::silver);
    EXPECT_EQ(config.rankIntForRating(50), 0);
    EXPECT_EQ(config.rankGroupForRating(50), RatingType::silver);
    EXPECT_EQ(config.rankIntForRating(1000), 3);
    EXPECT_EQ(config.rankGroupForRating(1000), RatingType::diamond);
    // An index below the table is held to the first entry.
    EXPECT_EQ(config.ratingRankLimits(-3), 100);
    EXPECT_EQ(config.ratingRankMax(), 2);
    config.reward[2].hofRankLimits = 2000;
    EXPECT_EQ(config.rankIntForRatingHOF(1500), 3);
    EXPECT_EQ(config.rankIntForRatingHOF(1501), 2);
}

TEST(RatingConfigTest, TheServerReplacesTheTopLimits) {
    RatingConfigObj config = Table({{100, RatingType::silver}, {200, RatingType::gold}, {300, RatingType::diamond}});
    // Two values land on the last two of three entries: 200 becomes 250, and "x", being no number,
    // becomes 0. An empty text then changes nothing.
    config.ParseRatingConfig("250;x");
    EXPECT_EQ(config.ratingRankLimits(0), 100);
    EXPECT_EQ(config.ratingRankLimits(1), 250);
    EXPECT_EQ(config.ratingRankLimits(2), 0);
    config.ParseRatingConfig("");
    EXPECT_EQ(config.ratingRankLimits(2), 0);
    config.ParseHallOfFameConfig("1750;2000;2500");
    EXPECT_EQ(config.reward[0].hofRankLimits, 1750);
}

}  // namespace
}  // namespace velk
