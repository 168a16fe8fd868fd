/*
 * Checks the pure functions that turn a player's record into panel figures and split a look string
 * into avatar and title. No scene is needed.
 */
#include <gtest/gtest.h>

#include "game/social/profile/profile_menu.h"

namespace velk {
namespace {

TEST(ProfileFiguresTest, TheStatisticsPanelReadsTheRecordAsItShowsIt) {
    const struct {
        int kills, deaths, battles, wins;
        std::string_view ratio;
        float ratioFill;
        std::string_view share;
        float winFill;
        int losses;
    } cases[] = {
        {30, 0, 0, 0, "1.00", 1, "0%", 0, 0},  // no battles: the bar is empty, whoever was shown before
        {0, 0, 0, 0, "1.00", 0, "0%", 0, 0},
        {5, 10, 10, 7, "0.50", 0.25f, "70%", 0.7f, 3},
        {20, 10, 3, 1, "2.00", 0.75f, "33%", 1.0f / 3, 2},
        {100, 10, 8, 8, "10.00", 1, "100%", 1, 0},
    };
    for (const auto& c : cases) {
        UserStatistic record;
        record.playerFrags = c.kills;
        record.playerDead = c.deaths;
        record.battles = c.battles;
        record.wins = c.wins;
        ProfileFigures figures = FigureProfile(record);
        SCOPED_TRACE(testing::Message() << c.kills << "/" << c.deaths << " " << c.wins << "/" << c.battles);
        EXPECT_EQ(figures.killRatio, c.ratio);
        EXPECT_FLOAT_EQ(figures.killRatioFill, c.ratioFill);
        EXPECT_EQ(figures.winShare, c.share);
        EXPECT_FLOAT_EQ(figures.winFill, c.winFill);
        EXPECT_EQ(figures.losses, c.losses);
    }
}

// The default title 24 applies only when there is no semicolon; a title that is no number, as in
// "12;x", becomes 0.
TEST(ProfileFiguresTest, ALookNamesTheAvatarAndTheTitleOrTheDefaultTitle) {
    EXPECT_EQ(SplitLook("12", 24), std::make_pair(std::string("12"), 24));
    EXPECT_EQ(SplitLook("12;3", 24), std::make_pair(std::string("12"), 3));
    EXPECT_EQ(SplitLook("12;x", 24), std::make_pair(std::string("12"), 0));
    EXPECT_EQ(SplitLook("", 24), std::make_pair(std::string(""), 24));
}

}  // namespace
}  // namespace velk
