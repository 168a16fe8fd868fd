#include "services/wire/battle_report.h"

#include <gtest/gtest.h>

#include "services/wire/signature.h"

namespace services::wire {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

TEST(BattleReportCheckTest, IsTheUpperCaseStartOfTheKeyedDigestOfTheSum) {
    std::string digest = KeyedDigest("7", kKey);
    std::string expected;
    for (char c : digest.substr(0, 8)) expected += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(BattleReportCheck(7, kKey), expected);
    EXPECT_NE(BattleReportCheck(8, kKey), expected);
    EXPECT_NE(BattleReportCheck(7, "ffeeddccbbaa99887766554433221100"), expected);
}

}  // namespace
}  // namespace services::wire
