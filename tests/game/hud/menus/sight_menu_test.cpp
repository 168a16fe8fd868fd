/*
 * Checks the calculations behind the sight menu and its colour selector: colours as text, sliders
 * as whole numbers, the part of the wheel under a point, and the conversion between RGB and HSV.
 * All of them are static functions that work on their arguments alone, so the tests need no scene
 * and no fixture.
 */
#include "game/hud/menus/sight_menu.h"

#include "tests/support/scene_test.h"

namespace velk {
namespace {

using Location = ColorSelector::PointerDownLocation;

TEST(SightMenuTest, ColourTextsKeepThreeComponentsAndRefuseTheRest) {
    EXPECT_EQ(SightMenu::ParseColorToString(engine::kWhite), "1;1;1");
    EXPECT_EQ(SightMenu::ParseColorToString({0.25f, 0.5f, 0, 0.3f}), "0.25;0.5;0");
    std::optional<engine::Color> read = SightMenu::ParseColorFromString("0.25;0.5;0");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (engine::Color{0.25f, 0.5f, 0, 0})) << "alpha is not stored and reads as 0";
    // In turn: nothing at all, a missing component, a word, a decimal comma, and a stray character
    // after a number. Each refuses the whole text, not just one component.
    for (const char* bad : {"", "1;1", "1;x;1", "1,5;1;1", "1;1;1e"}) {
        EXPECT_FALSE(SightMenu::ParseColorFromString(bad)) << bad;
    }
}

TEST(SightMenuTest, SlidersMapOntoTheConfiguredRanges) {
    SightSettingsConfig config;
    struct Case {
        float slider;
        SightSettingsConfig::MinMax range;
        int value;
    };
    for (const Case& c : {Case{1, config.MinMaxLinesThickness, 8}, Case{0, config.MinMaxLinesThickness, 2},
                          Case{0, config.MinMaxLinesLength, 5}, Case{0.99f, config.MinMaxLinesLength, 24},
                          Case{0.5f, config.MinMaxPointWidth, 15}}) {
        EXPECT_EQ(SightMenu::SliderToInt(c.slider, c.range), c.value) << c.slider;
    }
    // The thickness runs from 2 to 8, so 4 lies at (4 - 2) / (8 - 2).
    EXPECT_FLOAT_EQ(SightMenu::IntToSlider(4, config.MinMaxLinesThickness), 2.f / 6);
    // The same division would be by zero here, as 3 - 3 leaves no width.
    EXPECT_FLOAT_EQ(SightMenu::IntToSlider(3, {3, 3}), 0) << "an empty range puts the slider at its start";
}

TEST(SightMenuTest, TheWheelTellsRingSquareAndHoleApart) {
    // The ring begins at radius 0.38, and the square reaches 0.25 from the centre on each axis.
    // The point (0.3, 0.2) is about 0.36 from the centre, short of the ring, and its x is past the
    // square, so it hits neither and the previous location is returned.
    constexpr float inner = 0.38f, half = 0.25f;
    struct Case {
        engine::Vec2 at;
        Location before, after;
    };
    for (const Case& c : {Case{{0.45f, 0}, Location::Outside, Location::HueCircle},
                          Case{{0.1f, -0.2f}, Location::Outside, Location::SVSquare},
                          Case{{0.3f, 0.2f}, Location::Outside, Location::Outside},      // the hole, off the square
                          Case{{0.3f, 0.2f}, Location::HueCircle, Location::HueCircle},  // keeps what it was
                          Case{{0.6f, 0}, Location::SVSquare, Location::SVSquare}}) {
        EXPECT_EQ(ColorSelector::Locate(c.at, inner, half, c.before), c.after) << c.at.x << "," << c.at.y;
    }
    // Hue is the angle from the positive x axis as a part of a full turn: 90 degrees give 0.25,
    // and straight down gives 0.75 rather than -0.25.
    EXPECT_NEAR(ColorSelector::HueAt({0, 1}), 0.25f, 1e-6f);
    EXPECT_NEAR(ColorSelector::HueAt({0, -1}), 0.75f, 1e-6f);
}

TEST(SightMenuTest, HueSaturationAndValueGoThereAndBack) {
    // The grey has equal components, so its saturation is 0 and no hue can be derived from it; it
    // must still come back as the same grey.
    for (engine::Color color : {engine::Color{1, 0, 0, 1}, engine::Color{0.2f, 0.6f, 0.4f, 1},
                                engine::Color{0.5f, 0.5f, 0.5f, 1}, engine::Color{0.1f, 0.2f, 0.9f, 1}}) {
        float h = 0, s = 0, v = 0;
        ColorSelector::RGBToHSV(color, h, s, v);
        engine::Color back = ColorSelector::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, color.r, 1e-5f);
        EXPECT_NEAR(back.g, color.g, 1e-5f);
        EXPECT_NEAR(back.b, color.b, 1e-5f);
    }
}

}  // namespace
}  // namespace velk
