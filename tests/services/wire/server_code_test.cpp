/*
 * Checks the base-64 numerals that stand for integers, in both directions: single codes padded to
 * a width, then lists of fixed-width codes in which a missing value survives the round trip.
 */
#include "services/wire/server_code.h"

#include <gtest/gtest.h>

namespace services::wire {
namespace {

TEST(ServerCodeTest, NumeralsOfValuesAndWidths) {
    const struct {
        int value, width;
        std::string_view code;
    } cases[] = {
        {0, 0, "A"},   {0, 2, "AA"},  {25, 1, "Z"},   {26, 1, "a"},    {52, 1, "0"},     {62, 1, "-"},
        {63, 1, "_"},  {64, 1, "BA"}, {65, 3, "ABB"}, {4095, 2, "__"}, {4096, 2, "BAA"}, {2147483646, 0, "B____-"},
        {-1, 2, "%%"}, {-1, 0, "%"},
    };
    // The width is a minimum. With 0, 2147483646 takes just the six digits it needs: 1, four times
    // 63, then 62.
    for (const auto& [value, width, code] : cases) {
        EXPECT_EQ(ServerCode(value, width), code) << value << " in " << width;
        if (value >= 0) EXPECT_EQ(DecodeServerCode(code), value) << code;
    }
    EXPECT_EQ(ServerCodeSymbol(0), 'A');
    EXPECT_EQ(ServerCodeSymbol(63), '_');
    // CAAAAA would be 2 * 64^5 = 2^31, one more than an int holds.
    for (std::string_view broken : {"", "A%", "a b", "CAAAAA"}) EXPECT_FALSE(DecodeServerCode(broken)) << broken;
}

TEST(ServerCodeTest, ListsKeepMissingPlaces) {
    const int values[] = {5, -1, 70};
    std::string codes = ServerCodes(values, 2);
    EXPECT_EQ(codes, "AF%%BG");
    EXPECT_EQ(DecodeServerCodes(codes, 2), (std::vector<int>{5, -1, 70}));
    EXPECT_EQ(DecodeServerCodes("%Z", 2), std::vector<int>{-1});
    // The text is cut by width alone, into AB, ?A and C; the short last piece still counts as 2.
    EXPECT_EQ(DecodeServerCodes("AB?AC", 2), (std::vector<int>{1, -1, 2}));
    EXPECT_TRUE(DecodeServerCodes("ABC", 0).empty());
    EXPECT_TRUE(DecodeServerCodes("", 2).empty());
}

}  // namespace
}  // namespace services::wire
