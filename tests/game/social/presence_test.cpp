/*
 * Checks the text and colour made from a last-seen time, and how two kill ratios treat zero
 * deaths. Expected texts pass through the same Localize calls as the code under test, so the
 * comparison does not depend on a loaded locale.
 */
#include <gtest/gtest.h>

#include "game/core/text/localize.h"
#include "game/social/presence.h"
#include "game/social/profile/profile_menu.h"

namespace velk {
namespace {

// Units round up: one second past 10 minutes reads 11, 25 hours read 2 days, and 61 days, at 30 to
// a month, read 3 months. Exactly 10 minutes already shows minutes but keeps the "success" colour.
TEST(LastPresenceTest, ALastPresenceTellsHowLongAgoRoundedUp) {
    constexpr double kNow = 2'000'000'000;
    constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
    const struct {
        double ago;
        std::string text;
        std::string_view color;
    } cases[] = {
        {0, Localize::T("ui_onlinenow"), "success"},
        {9 * kMinute, Localize::T("ui_onlinenow"), "success"},
        {10 * kMinute, Localize::Format("ui_onlineminutes", 10), "success"},
        {10 * kMinute + 1, Localize::Format("ui_onlineminutes", 11), "quiet"},
        {kHour, Localize::Format("ui_onlinehours", 1), "quiet"},
        {kHour + 1, Localize::Format("ui_onlinehours", 2), "quiet"},
        {kDay + kHour, Localize::Format("ui_onlinedays", 2), "quiet"},
        {30 * kDay, Localize::Format("ui_onlinemonth", 1), "quiet"},
        {61 * kDay, Localize::Format("ui_onlinemonth", 3), "quiet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatImhere(kNow - c.ago, kNow), c.text) << c.ago;
        EXPECT_EQ(colorImhere(kNow - c.ago, kNow), c.color) << c.ago;
    }
}

// For 30 kills and no deaths the summary gives 0.00 and the profile 1.00; the two must not be
// merged into one helper.
TEST(LastPresenceTest, TheSummaryCountsNoDeathsAsNoRatioUnlikeTheProfile) {
    EXPECT_EQ(StatsDialog::KillRatio(30, 0), "0.00");
    EXPECT_EQ(StatsDialog::KillRatio(30, 8), "3.75");
    UserStatistic record;
    record.playerFrags = 30;
    EXPECT_EQ(FigureProfile(record).killRatio, "1.00");
}

}  // namespace
}  // namespace velk
