/*
 * Pins the lenient conversions from text and engine values to numbers, which return a fallback
 * instead of throwing. The rest covers the helpers for lists, digits, medians, maps and expiry
 * times. Most cases are pure calls; the expiry test needs the scene fixture because an empty
 * expiry is counted from the game clock.
 */
#include "game/core/try_convert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

using engine::Value;

TEST(TryConvertTest, TextsToIntegersTruncateAndFallBack) {
    struct Case {
        const char* text;
        int expected;
    };
    // Text is trimmed, read with a point as the decimal mark and cut toward zero, so -3.7 gives
    // -3. The fallback 5 stands for text that is not wholly a number or does not fit an int. A
    // result of 0 for .5 is therefore a real conversion.
    for (Case c : {Case{"12", 12},
                   {" 12 ", 12},
                   {"12.9", 12},
                   {"-3.7", -3},
                   {"-0.5", 0},
                   {"abc", 5},
                   {"", 5},
                   {"1,5", 5},
                   {"12abc", 5},
                   {"3000000000", 5},
                   {"3000000000.5", 5},
                   {".5", 0},
                   {"+7", 7}}) {
        EXPECT_EQ(TryConvert::ToInt32(c.text, 5), c.expected) << c.text;
    }
}

TEST(TryConvertTest, ValuesToNumbersByTheirKind) {
    EXPECT_EQ(TryConvert::ToInt32(Value(42)), 42);
    EXPECT_EQ(TryConvert::ToInt32(Value(std::int64_t{7})), 7);
    EXPECT_EQ(TryConvert::ToInt32(Value(2.9)), 2);
    EXPECT_EQ(TryConvert::ToInt32(Value(-2.9f)), -2);
    // Values that are out of range or of a kind without a number, such as a bool or a table, give
    // 0.
    EXPECT_EQ(TryConvert::ToInt32(Value(1e30)), 0);
    EXPECT_EQ(TryConvert::ToInt32(Value("42")), 42);
    EXPECT_EQ(TryConvert::ToInt32(Value("4.8")), 4);
    EXPECT_EQ(TryConvert::ToInt32(Value(true)), 0);
    EXPECT_EQ(TryConvert::ToInt32(Value(engine::Table{{"a", 1}})), 0);
    EXPECT_EQ(TryConvert::ToInt32(Value()), 0);

    EXPECT_FLOAT_EQ(TryConvert::ToFloat(Value(3)), 3);
    EXPECT_FLOAT_EQ(TryConvert::ToFloat(Value(1.25)), 1.25f);
    EXPECT_FLOAT_EQ(TryConvert::ToFloat(Value("1.5")), 1.5f);
    EXPECT_FLOAT_EQ(TryConvert::ToFloat(Value("fast")), 0);
    EXPECT_FLOAT_EQ(TryConvert::ToFloat(Value()), 0);
    EXPECT_FLOAT_EQ(TryConvert::ToFloat("1,5", 7), 7);
    EXPECT_FLOAT_EQ(TryConvert::ToFloat("1.5", 7), 1.5f);
    // 1e60 fits a double but not a float, whose largest value is about 3.4e38, so the fallback is
    // returned.
    EXPECT_FLOAT_EQ(TryConvert::ToFloat("1e60", 7), 7);
    EXPECT_DOUBLE_EQ(TryConvert::ToDouble("0.125"), 0.125);
    EXPECT_DOUBLE_EQ(TryConvert::ToDouble("x"), 0);
    EXPECT_EQ(TryConvert::ToLong("9000000000", 1), 9000000000);
    // Unlike ToInt32, ToLong does not accept a fraction.
    EXPECT_EQ(TryConvert::ToLong("9.5", 1), 1);
}

TEST(TryConvertTest, HexAndTexts) {
    EXPECT_EQ(TryConvert::ToInt32FromHex("ff", 1), 255);
    // Eight digits fill the 32 bits, and the pattern is read as signed, which gives -1. A ninth
    // digit does not fit and falls back.
    EXPECT_EQ(TryConvert::ToInt32FromHex("FFFFFFFF", 1), -1);
    EXPECT_EQ(TryConvert::ToInt32FromHex("100000000", 1), 1);
    EXPECT_EQ(TryConvert::ToInt32FromHex("-1", 1), 1);
    EXPECT_EQ(TryConvert::ToInt32FromHex("0xff", 1), 1);
    EXPECT_EQ(TryConvert::ToInt32FromHex("zz", 1), 1);

    EXPECT_EQ(TryConvert::ToString(2.5), "2.50");
    // -0.125 is exact in binary and lies halfway between two results; the tie goes to the even
    // digit.
    EXPECT_EQ(TryConvert::ToString(-0.125), "-0.12");
    EXPECT_EQ(TryConvert::ToStringMarketPrice(3.0f), "3");
    EXPECT_EQ(TryConvert::ToStringMarketPrice(0.25f), "0.25");
    EXPECT_EQ(TryConvert::ToStringMarketPrice(2.5f), "2.50");
    // The low 16 bits are kept and read as signed, so 0x12345 becomes 0x2345 and 0xFFFF becomes
    // -1.
    EXPECT_EQ(TryConvert::ToInt16(0x12345), 0x2345);
    EXPECT_EQ(TryConvert::ToInt16(0xFFFF), -1);
    EXPECT_EQ(TryConvert::ToInt16(-1), -1);
}

TEST(DataUtilsTest, ListsDigitsAndMedians) {
    using Pairs = std::vector<std::pair<int, int>>;
    // The flat list is read in pairs, and a last number without a partner is dropped.
    EXPECT_EQ(DataUtils::StringToKwp("3;10;5;20"), (Pairs{{3, 10}, {5, 20}}));
    EXPECT_EQ(DataUtils::StringToKwp("3;10;5"), (Pairs{{3, 10}}));
    EXPECT_EQ(DataUtils::StringToKwp(""), Pairs{});

    // The digits are joined and everything between them is skipped, so 1:30 reads as 130 and a
    // minus sign has no effect.
    EXPECT_EQ(DataUtils::IntParseFast("id[12]"), 12);
    EXPECT_EQ(DataUtils::IntParseFast("a1b2"), 12);
    EXPECT_EQ(DataUtils::IntParseFast("[7]"), 7);
    EXPECT_EQ(DataUtils::IntParseFast("1:30"), 130);
    EXPECT_EQ(DataUtils::IntParseFast("-4"), 4);
    EXPECT_EQ(DataUtils::IntParseFast(""), 0);

    std::vector<int> odd{5, 1, 3}, even{4, 1, 3, 2}, none, one{9}, negative{-3, -2};
    EXPECT_EQ(DataUtils::Median(odd), 3);
    // The two middle values are averaged and cut toward zero: (2 + 3) / 2 gives 2, and (-3 + -2) /
    // 2 gives -2.
    EXPECT_EQ(DataUtils::Median(even), 2);
    EXPECT_EQ(DataUtils::Median(none), 0);
    EXPECT_EQ(DataUtils::Median(one), 9);
    EXPECT_EQ(DataUtils::Median(negative), -2);
    // Median sorts the caller's vector in place.
    EXPECT_EQ(odd, (std::vector<int>{1, 3, 5}));

    std::vector<int> values{1, 2, 3};
    EXPECT_EQ(DataUtils::Join(values, ','), "1,2,3");
    EXPECT_EQ(Implode(std::span<const int>(values), ", "), "1, 2, 3");
    EXPECT_EQ(Implode(std::map<int, int>{{1, 10}, {2, 20}}, ","), "1,10,2,20");
    // The limit counts characters, not bytes: ñ takes two bytes in UTF-8 and is kept whole.
    EXPECT_EQ(LimitLength("añb", 2), "añ");
    EXPECT_EQ(LimitLength("ab", 5), "ab");
    EXPECT_FLOAT_EQ(Remap(5, 0, 10, 100, 200), 150);
    // The result is not clamped to the target range: 20 on a scale of 0 to 10 lands at 2.
    EXPECT_FLOAT_EQ(Remap(20, 0, 10, 0, 1), 2);

    std::map<int, int> target{{1, 1}, {2, 2}};
    // Key 2 exists and keeps its value; key 3 is new and is added.
    MergeNew(target, std::map<int, int>{{2, 20}, {3, 30}});
    EXPECT_EQ(target, (std::map<int, int>{{1, 1}, {2, 2}, {3, 30}}));
    MergeNew(target, target);
    EXPECT_EQ(target.size(), 3u);
}

using TimeAddTest = SceneTest;

TEST_F(TimeAddTest, ForeverStaysAndAnEmptyExpiryStartsFromTheGameClock) {
    // The game clock then reads 10, which gives the 10 + 50 = 60 below.
    RunSeconds(10);
    // An expiry of 1 means forever, so adding a day must not turn it into a date.
    EXPECT_EQ(DataUtils::TimeAdd(1, 86400), 1);
    EXPECT_EQ(DataUtils::TimeAdd(1000, 50), 1050);
    EXPECT_EQ(DataUtils::TimeAdd(0, 50), 60);
    EXPECT_EQ(DataUtils::TimeAdd(-5, 50), 60);
    // The sum 2147484600 exceeds the int range and is held at its maximum.
    EXPECT_EQ(DataUtils::TimeAdd(2147483600, 1000), 2147483647);
}

}  // namespace
}  // namespace velk::data
