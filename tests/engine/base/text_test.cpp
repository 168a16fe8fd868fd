/*
 * Checks text handling by character rather than by byte: counting, cutting, case, and conversion
 * between UTF-8, UTF-32 and UTF-16, then splitting, joining and URL coding. Malformed input never
 * fails; broken units become U+FFFD and broken escapes stay as they are.
 */
#include "engine/base/text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextTest, Utf8IsCountedAndCutByCharacter) {
    // These four characters take 1, 2, 3 and 4 bytes, so a byte count would give 10.
    EXPECT_EQ(CharacterCount("añ€😀"), 4u);
    EXPECT_EQ(FirstCharacters("añ€😀", 3), "añ€");
    // The literal is split because "\xffb" would be read as one longer hex escape.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              U"a\uFFFDb");
    // A cut-off sequence gives one replacement for each of its bytes.
    EXPECT_EQ(DecodeUtf8("\xe2\x82"), U"\uFFFD\uFFFD");
    EXPECT_EQ(EncodeUtf8(U"ñ😀"), "ñ😀");
    EXPECT_EQ(ToUpper("ñandú"), "ÑANDÚ");
    EXPECT_EQ(ToLower("ÀB"), "àb");
    EXPECT_EQ(CharacterCategory(U'a'), "Ll");
    EXPECT_EQ(CharacterCategory(U'\U0001F600'), "So");
    EXPECT_EQ(CharacterCategory(U'\u0301'), "Mn");
}

TEST(TextTest, Utf16CountsCodeUnitsAndPairsSurrogates) {
    EXPECT_EQ(ToUtf16("ab"), u"ab");
    EXPECT_EQ(ToUtf16("€😀"), u"\u20AC\xD83D\xDE00");
    EXPECT_EQ(FromUtf16(u"\u20AC\xD83D\xDE00"), "€😀");
    // A high surrogate followed by an ordinary letter is replaced alone, and the letter survives.
    EXPECT_EQ(FromUtf16(std::u16string_view(u"a\xD83D"
                                            "b",
                                            3)),
              "a\uFFFDb");
    EXPECT_EQ(FromUtf16(std::u16string(1, 0xDE00)), "\uFFFD");
    EXPECT_EQ(FromUtf16(ToUtf16("tëxt 😀")), "tëxt 😀");
}

TEST(TextTest, PiecesAndAddresses) {
    EXPECT_EQ(Split("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
    // An empty text still has one piece, the empty one.
    EXPECT_EQ(Split("", ';'), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitSkippingEmpty(";a;;b;", ';'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Join(std::vector<std::string>{"1", "2", "3"}, ","), "1,2,3");
    EXPECT_EQ(Trim(" \t x y \n"), "x y");
    EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
    // An empty search text would match everywhere, so it changes nothing.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(UrlEncode("a b&ñ~"), "a%20b%26%C3%B1~");
    EXPECT_EQ(UrlDecode("a+b%26%C3%B1%2"), "a b&ñ%2");
}

}  // namespace
}  // namespace engine
