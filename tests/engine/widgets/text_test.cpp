#include <gtest/gtest.h>

#include "engine/widgets/markup.h"
#include "engine/widgets/text_layout.h"

namespace engine {
namespace {

const Color kRed = *Color::Parse("ff5252");
const Color kBlue = *Color::Parse("3d9bff");

TEST(MarkupTest, TagsGiveColourRunsAndStripToPlainText) {
    struct Case {
        std::string text;
        std::vector<ColorRun> runs;
        std::string plain;
    };
    const Case cases[] = {
        {"plain", {{"plain", kWhite}}, "plain"},
        {"[ff5252]red[-] back", {{"red", kRed}, {" back", kWhite}}, "red back"},
        {"a[ff5252]b[3d9bff]c[-]d[-]e",
         {{"a", kWhite}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kWhite}},
         "abcde"},
        {"[-][-]x", {{"x", kWhite}}, "x"},
        {"[ff525280]half", {{"half", kRed.WithAlpha(128 / 255.f)}}, "half"},
        {"[zz5252]not a tag [ff52]", {{"[zz5252]not a tag [ff52]", kWhite}}, "[zz5252]not a tag [ff52]"},
        {"[ff5252]", {{"", kRed}}, ""},
        {"ß[ff5252]日本[-]", {{"ß", kWhite}, {"日本", kRed}}, "ß日本"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ParseMarkup(test.text, kWhite), test.runs) << test.text;
        EXPECT_EQ(StripMarkup(test.text), test.plain) << test.text;
    }
    // What no tag may hide in: a name like this one would otherwise colour what follows it.
    EXPECT_EQ(WithoutBrackets("[ff5252]Ann[zz] [-]"), "ff5252Annzz -");
}

TEST(MarkupTest, ATagKeepsTheBaseAlpha) {
    std::vector<ColorRun> runs = ParseMarkup("[ff5252]x", kWhite.WithAlpha(0.5f));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
}

class TextLayoutTest : public testing::Test {
protected:
    TextLayout Lay(std::string_view text, TextStyle style) { return LayoutText(*font, text, style); }

    std::shared_ptr<Font> font = Font::Get(FontFace::Regular);
};

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesAndInsideLongWordsAndCjk) {
    ASSERT_TRUE(font);
    TextStyle style{.fontSize = 16, .box = {1000, 0}, .overflow = Overflow::ResizeHeight};
    float oneLine = Lay("alpha", style).size.y;
    float spaceWidth = Lay("alpha beta", style).size.x - Lay("alphabeta", style).size.x;
    EXPECT_GT(spaceWidth, 0);

    float word = Lay("alpha", style).size.x;
    style.box.x = word + 1;
    TextLayout wrapped = Lay("alpha alpha alpha", style);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_NEAR(wrapped.size.x, word, 0.01f);  // the breaking spaces take no room
    EXPECT_NEAR(wrapped.box.y, wrapped.size.y, 0.01f);
    EXPECT_GT(wrapped.size.y, 2.5f * oneLine);

    style.box.x = word / 2;
    EXPECT_GE(Lay("alpha", style).lineCount, 2);  // a word wider than the box breaks inside
    EXPECT_EQ(Lay("日本語のテキスト", TextStyle{.fontSize = 16, .box = {40, 0}, .overflow = Overflow::ResizeHeight})
                  .lineCount,
              4);
    EXPECT_EQ(Lay("one\ntwo", TextStyle{.box = {1000, 0}, .overflow = Overflow::ResizeHeight}).lineCount, 2);
}

TEST_F(TextLayoutTest, ShrinkingFitsTheBoxAndClampingCutsLines) {
    TextStyle style{.fontSize = 32, .box = {120, 40}, .wrap = false, .overflow = Overflow::Shrink};
    TextLayout shrunk = Lay("a long caption here", style);
    EXPECT_LT(shrunk.fontSize, 32);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_LE(shrunk.size.x, 120.5f);
    EXPECT_EQ(Lay("short", style).fontSize, 32);

    style.wrap = true;
    style.fontSize = 16;
    style.overflow = Overflow::Clamp;
    TextLayout clamped = Lay("one two three four five six seven eight nine ten", style);
    EXPECT_FALSE(clamped.fits);
    EXPECT_LE(clamped.size.y, 40.5f);
    EXPECT_EQ(clamped.fontSize, 16);
}

TEST_F(TextLayoutTest, AlignmentAndPixelScaleMoveAndSharpenTheGlyphs) {
    TextStyle style{.fontSize = 16, .box = {300, 40}, .align = TextAlign::Right};
    TextLayout right = Lay("[ff5252]x", style);
    ASSERT_EQ(right.glyphs.size(), 1u);
    EXPECT_NEAR(right.glyphs[0].rect.max().x, 300, 3);
    EXPECT_EQ(right.glyphs[0].color, kRed);

    style.align = TextAlign::Center;
    style.verticalAlign = VerticalAlign::Middle;
    TextLayout centred = Lay("x", style);
    EXPECT_NEAR(centred.glyphs[0].rect.center().x, 150, 2);
    EXPECT_NEAR(centred.glyphs[0].rect.center().y, 20, 4);

    style.pixelScale = 2;  // measured at 32 pixels, placed in the same units
    TextLayout sharp = Lay("x", style);
    EXPECT_NEAR(sharp.glyphs[0].rect.width, centred.glyphs[0].rect.width, 1);
    EXPECT_GT(sharp.glyphs[0].atlas.width, 1.5f * centred.glyphs[0].atlas.width);
}

}  // namespace
}  // namespace engine
