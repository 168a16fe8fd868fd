/*
 * Pins down two battle report calculations: the check value, taken from a keyed digest, and the
 * battle pass gain with its rounding and limits.
 */
#include "services/wire/battle_report.h"

#include <gtest/gtest.h>

#include "services/wire/signature.h"

namespace services::wire {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

TEST(BattleReportCheckTest, IsTheUpperCaseStartOfTheKeyedDigestOfTheSum) {
    std::string digest = KeyedDigest("7", kKey);
    std::string expected;
    // The cast keeps toupper defined for a char that may be negative.
    for (char c : digest.substr(0, 8)) expected += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(BattleReportCheck(7, kKey), expected);
    EXPECT_NE(BattleReportCheck(8, kKey), expected);
    EXPECT_NE(BattleReportCheck(7, "ffeeddccbbaa99887766554433221100"), expected);
}

TEST(BattlePassGainTest, DividesInDoublesRoundsUpAndGivesAtMostTwenty) {
    struct Case {
        std::int64_t experience;
        double divider;
        int gain;
    };
    // 430 / 37.5 is 11.47 and gives 12, while 75 / 37.5 is exactly 2 and stays 2. 5000 / 50 would
    // be 100 but stops at 20, and a divider of 0 gives 0.
    const Case cases[] = {{430, 50, 9},   {430, 37.5, 12}, {38, 37.5, 2}, {75, 37.5, 2}, {101, 50, 3},
                          {5000, 50, 20}, {0, 50, 0},      {-5, 50, 0},   {100, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BattlePassGain(c.experience, c.divider), c.gain) << c.experience << "/" << c.divider;
}

}  // namespace
}  // namespace services::wire
