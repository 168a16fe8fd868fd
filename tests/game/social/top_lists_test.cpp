/*
 * Checks the calculations behind the top lists, the news and the rating cards without building any
 * widgets. An answer is read into records, the records are sorted and cut to rows, and scores are
 * shortened for display. Other tests cover the reset countdown, the scrolling offset of a card
 * row, the news badge and which rating card offers its reward.
 */
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "game/core/text/localize.h"
#include "game/social/top/news_dialog.h"
#include "game/social/top/rating_tab.h"
#include "game/social/top/time_left.h"
#include "game/social/top/top10_tab.h"

namespace velk {
namespace {

TEST(TopListsTest, AnAnswerGivesItsNamedEntriesAndTheOwnPlace) {
    std::optional<engine::Value> answer = engine::ParseJson(R"({"p": "#17", "data": [
        {"name": "A", "id": 4, "exp": 50, "rating": 900, "curchar": "3;2", "level": 5},
        {"name": null, "id": 5, "exp": 70},
        {"name": "B", "id": 6, "exp": 80, "kills": 12}]})");
    ASSERT_TRUE(answer);
    int place = 0;
    // The id 99 is not among the entries, so the place comes from "p", with its leading # dropped.
    std::vector<Top10Tab::Top10Record> records = Top10Tab::ReadAnswer(*answer, 99, place);
    EXPECT_EQ(place, 17);
    // The entry with a null name gives no record.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].exp, 900);  // the rating wins over the experience
    EXPECT_EQ(records[0].profileCustom, "3;2");
    EXPECT_FALSE(records[1].profileCustom);
    EXPECT_EQ(records[0].kills, 0);
    EXPECT_EQ(records[1].kills, 12);
    Top10Tab::ReadAnswer(*answer, 6, place);
    EXPECT_EQ(place, 3);  // the own entry's number, counting the skipped one
}

// Multiples of 7 get 1000 added, so the best is 315 with 1315. It lies beyond the first 300
// records, which shows that sorting must come before the cut.
TEST(TopListsTest, RowsGoHighestScoreFirstAndStopAtThreeHundred) {
    std::vector<Top10Tab::Top10Record> records;
    for (int k = 0; k < 320; ++k) records.push_back({.serverId = k, .exp = k % 7 == 0 ? 1000 + k : k});
    std::vector<Top10Tab::Top10Record> rows = Top10Tab::SortedRows(records);
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows[0].serverId, 315);
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_GE(rows[k - 1].exp, rows[k].exp);
}

// 1500 is 1.5 thousands and 2500 is 2.5, and both round to the even 2. When rounding reaches 1000
// K the next unit takes over, so 999'500 reads 1 M.
TEST(TopListsTest, AShortScoreCountsInThousandsRoundingHalvesToEven) {
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 K"},
        {1500, "2 K"},
        {2500, "2 K"},
        {2501, "3 K"},
        {999'499, "999 K"},
        {999'500, "1 M"},
        {1'500'000, "2 M"},
        {7'000'000'000, "7 G"},
        {4'000'000'000'000, "4 G"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(Top10Tab::megaExpString(score), text) << score;
}

TEST(TopListsTest, AResetTellsDaysHoursAndMinutesLeftAndZeroOncePassed) {
    // The 59 seconds left over are dropped, not rounded up to a fifth minute.
    EXPECT_EQ(TimeLeftText(2 * 86400 + 3 * 3600 + 4 * 60 + 59), Localize::Format("ui_timerformatdays", 2, 3, 4));
    EXPECT_EQ(TimeLeftText(-30), Localize::Format("ui_timerformatdays", 0, 0, 0));
    EXPECT_EQ(ParseResetTime("2027-01-01 00:00:00"), 1798761600.0);  // taken as UTC
    EXPECT_FALSE(ParseResetTime("soon"));
}

TEST(TopListsTest, TheRowSpringsToCentreACardAndOnlyIntoViewAtTheEnds) {
    // A window from 100 to 500 and a card of 100.
    EXPECT_FLOAT_EQ(SpringOffset(100, 400, 700, 100, false), -450);  // centred: 750 goes to 300
    // The card's centre, 20 + 50 = 70, moves right to the window's centre at 300.
    EXPECT_FLOAT_EQ(SpringOffset(100, 400, 20, 100, false), 230);
    // The right edge goes from 800 to 500, which is the least move that shows the whole card.
    EXPECT_FLOAT_EQ(SpringOffset(100, 400, 700, 100, true), -300);  // the last card just inside the right edge
    EXPECT_FLOAT_EQ(SpringOffset(100, 400, -200, 100, true), 300);  // the first just inside the left edge
    EXPECT_FLOAT_EQ(SpringOffset(100, 400, 150, 100, true), 0);     // already inside
}

TEST(TopListsTest, NewsLightTheBadgeOnlyForANewerTimeAndBreakTheirLines) {
    EXPECT_TRUE(NewsDialog::IsNewer("2026-12-20 12:00:00", ""));
    EXPECT_TRUE(NewsDialog::IsNewer("2026-12-20 12:00:00", "2026-12-01 09:00:00"));
    // An equal time is not newer, so news already seen does not light the badge again.
    EXPECT_FALSE(NewsDialog::IsNewer("2026-12-20 12:00:00", "2026-12-20 12:00:00"));
    EXPECT_FALSE(NewsDialog::IsNewer("2026-12-01 09:00:00", "2026-12-20 12:00:00"));
    // The input holds a backslash and the letter n, which become one line feed. Other backslashes
    // stay as they are, even one at the very end.
    EXPECT_EQ(NewsDialog::TitleText("Winter\\nseason"), "Winter\nseason");
    EXPECT_EQ(NewsDialog::TitleText("a\\\\b\\"), "a\\\\b\\");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The flag beside a card's rating selects what it is measured against: the last card opens because
// highest 1800 reaches 1751, though normal is only 1500. In the first case 350 reaches three
// cards, but only the first shows its button; with bonus 101 the button moves on to the second.
TEST(RatingCardsTest, OnlyTheFirstCardThatMayBeTakenShowsItsButton) {
    const std::vector<std::pair<int, bool>> cards = {{101, false}, {201, false}, {301, false}, {1751, true}};
    auto takes = [&](RatingReach reach) {
        std::vector<bool> shown;
        for (const RatingCardState& state : RatingCardStates(cards, reach)) shown.push_back(state.take);
        return shown;
    };
    EXPECT_EQ(takes({.bonus = 0, .normal = 350, .highest = 0}), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(takes({.bonus = 101, .normal = 350, .highest = 0}), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(takes({.bonus = 301, .normal = 1500, .highest = 1800}), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(takes({.bonus = 0, .normal = 50, .highest = 0}), (std::vector<bool>{false, false, false, false}));
    // Cards 101 and 201 are complete, while 301 lies above both the bonus 201 and the normal 250.
    std::vector<RatingCardState> states = RatingCardStates(cards, {.bonus = 201, .normal = 250, .highest = 0});
    EXPECT_TRUE(states[0].complete && states[1].complete && !states[2].complete && !states[3].complete);
    EXPECT_FALSE(states[0].rewardShown);
    EXPECT_TRUE(states[2].rewardShown && states[3].rewardShown);
}

}  // namespace
}  // namespace velk
