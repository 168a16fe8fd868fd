/*
 * Checks number patterns, the filling of places in a text, and the strict reading of numbers back
 * from text. FormatNumber is tested by itself first; Format then applies the same kind of patterns
 * inside its places and adds widths and argument indices. The parsers answer with an empty
 * optional instead of a partial or clamped number.
 */
#include "engine/base/format.h"

#include <gtest/gtest.h>

#include "engine/base/text.h"

namespace engine {
namespace {

TEST(FormatTest, NumbersFollowTheirPatterns) {
    // Halves round away from zero: 0.125 gives 0.13 and 12.5 gives 13, where rounding to even
    // would give 0.12 and 12. A result that rounds to zero loses its minus. With "0.#" the digit
    // is optional, so 7.04 rounds to 7.0 and is written without its point.
    const struct {
        double number;
        std::string_view pattern;
        std::string_view expected;
    } cases[] = {
        {2.5, "F2", "2.50"},
        {0.125, "F2", "0.13"},
        {-0.001, "F2", "0.00"},
        {12.5, "F0", "13"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N2", "-1,234.50"},
        {7, "00", "07"},
        {-7, "00", "-07"},
        {123, "00", "123"},
        {0, "00", "00"},
        {5, "000", "005"},
        {12.5, "0.#", "12.5"},
        {7.04, "0.#", "7"},
        {12, "0.#", "12"},
        {0.25, "0.##", "0.25"},
        {3.14159, "0.00", "3.14"},
        {0.5, "0", "1"},
        {1234567, "#,0", "1,234,567"},
        {42, "D5", "00042"},
        {-42, "D3", "-042"},
        {255, "X2", "FF"},
        {255, "x4", "00ff"},
        {0.1, "", "0.1"},
    };
    for (const auto& [number, pattern, expected] : cases) {
        EXPECT_EQ(FormatNumber(number, pattern), expected) << number << " with " << pattern;
    }
}

TEST(FormatTest, PlacesTakeTheirArgumentsWidthsAndPatterns) {
    EXPECT_EQ(Format("{0:00}:{1:00}", 3, 7), "03:07");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 49, 5, 0), "49:05:00");
    EXPECT_EQ(Format("{1} of {0}", "ten", 3), "3 of ten");
    EXPECT_EQ(Format("{0:F2} {0}", 2.5), "2.50 2.5");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Format("[{0,5}][{0,-5}]", "ab"), "[   ab][ab   ]");
    EXPECT_EQ(Format("{0,6:F1}", 3.25), "   3.3");
    // Doubled braces come out single while the inner place is filled, so the result is itself a
    // pattern, the one used in the next check.
    EXPECT_EQ(Format("{{0:D{0}}}", 3), "{0:D3}");
    EXPECT_EQ(Format("{0:D3}", 7), "007");
    // Places without an argument, without a number or without an end stay in the text as they are.
    EXPECT_EQ(Format("{2} {x} {", 1), "{2} {x} {");
    // A number pattern has no effect on a text argument.
    EXPECT_EQ(Format("{0:00}", "text"), "text");
    EXPECT_EQ(Format("{0}", std::int64_t{9'000'000'000}), "9000000000");
    // A float is written with its own shortest digits; widened to double first it would read
    // 0.10000000149011612.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
}

TEST(FormatTest, NumbersAreReadWithAPointWhateverTheLanguage) {
    const struct {
        std::string_view text;
        std::optional<double> expected;
    } cases[] = {
        {"1.5", 1.5},          {" -2.25 ", -2.25},    {"+3", 3},
        {"1,5", std::nullopt}, {"1e3", 1000},         {"", std::nullopt},
        {"abc", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDouble(text), expected) << text;

    EXPECT_EQ(ParseInt("12"), 12);
    EXPECT_EQ(ParseInt(" -3 "), -3);
    // A fraction or a number too large for the type is refused, neither cut nor clamped; the
    // 64-bit reader takes the same digits.
    EXPECT_EQ(ParseInt("12.9"), std::nullopt);
    EXPECT_EQ(ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(ParseInt64("99999999999"), 99'999'999'999);
    EXPECT_EQ(ParseInt("ff", 16), 255);
    EXPECT_EQ(ParseInt("+-1"), std::nullopt);
}

}  // namespace
}  // namespace engine
