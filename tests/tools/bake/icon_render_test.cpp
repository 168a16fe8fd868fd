/*
 * Renders small models written as YAML into icons and checks where their pixels lie. Coverage
 * counts the drawn pixels in a strip, so the tests hold for framing, direction and cut-off without
 * fixing exact shading. The last test checks only which model path belongs to a part's group and
 * kind.
 */
#include "tools/bake/icons/icon_render.h"

#include <gtest/gtest.h>

#include "engine/base/yaml.h"
#include "tests/support/scene_test.h"
#include "tools/bake/icons/item_icons.h"

namespace velk::bake {
namespace {

using IconRenderTest = SceneTest;

// A long, flat bar along z with a red block on its +z end.
constexpr std::string_view kBar = R"(bones:
  - name: weapon
    boxes:
      - {size: [2, 2, 20], offset: [0, 0, 0], color: "#808080"}
      - {size: [2.2, 4, 2], offset: [0, 0, 9], color: "#ff0000"}
)";

// Right and bottom are exclusive. Faint pixels at soft edges, with an alpha of 128 or less, do not
// count.
int Coverage(const IconPixels& icon, int left, int top, int right, int bottom) {
    int drawn = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) drawn += icon.Alpha(x, y) > 128;
    return drawn;
}

TEST_F(IconRenderTest, ASideViewFillsItsFrameWithTheModelsLengthAcrossAndItsFrontToTheRight) {
    std::optional<engine::Value> model = engine::ParseYaml(kBar, "bar.yaml");
    ASSERT_TRUE(model);
    std::optional<IconPixels> icon = RenderModelIcon(*model, {.size = {128, 64}, .margin = 6}, "bar");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->size, engine::Vec2Int(128, 64));
    EXPECT_EQ(icon->Alpha(0, 0), 0);
    EXPECT_EQ(icon->Alpha(127, 63), 0);
    EXPECT_GT(icon->Alpha(64, 32), 128);
    // The margins stay free, and the bar reaches across to them.
    EXPECT_EQ(Coverage(*icon, 0, 0, 3, 64), 0);
    EXPECT_EQ(Coverage(*icon, 125, 0, 128, 64), 0);
    // With a margin of 6 the model may use columns 6 to 121; this strip and the next are the first
    // and last eight of them.
    EXPECT_GT(Coverage(*icon, 6, 0, 14, 64), 0);
    EXPECT_GT(Coverage(*icon, 114, 0, 122, 64), 0);
    // The red front lies at the right.
    auto red = [&](int x, int y) {
        // Four bytes a pixel, in rows of 128: pixel (1, 2) begins at (2 * 128 + 1) * 4 = 1028. The
        // 128 is the icon's width and must follow the size asked for above.
        const std::uint8_t* p = &icon->rgba[(static_cast<std::size_t>(y) * 128 + x) * 4];
        return p[0] > 150 && p[1] < 80 && p[3] > 200;
    };
    int rightRed = 0, leftRed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            leftRed += red(x, y);
            // Mirrored, so one loop covers columns 0 to 31 on the left and 127 down to 96 on the
            // right.
            rightRed += red(127 - x, y);
        }
    EXPECT_GT(rightRed, 20);
    EXPECT_EQ(leftRed, 0);
}

TEST_F(IconRenderTest, ABustLeavesOutWhatLiesBelowAndNothingToDrawIsAFault) {
    std::optional<engine::Value> figure = engine::ParseYaml(R"(bones:
  - name: legs
    boxes: [{size: [4, 12, 4], offset: [0, 6, 0]}]
  - name: head
    boxes: [{size: [8, 8, 8], offset: [0, 28, 0]}]
)",
                                                            "figure.yaml");
    ASSERT_TRUE(figure);
    // The legs reach from y 0 to 12 and the head from 24 to 32, so a lowest of 17 falls between
    // them. With the legs kept, 32 units would share 56 pixels and the head would be only 14 wide,
    // far from the strip checked below.
    IconStyle bust{.view = IconView::Front, .size = {64, 64}, .margin = 4, .lowest = 17};
    std::optional<IconPixels> icon = RenderModelIcon(*figure, bust, "figure");
    ASSERT_TRUE(icon);
    // Only the square head is left, so it fills the frame's width as well as its height.
    EXPECT_GT(Coverage(*icon, 4, 28, 12, 36), 0);
    // Above the head's top at 32, so nothing is left to draw. The one error is taken below, or the
    // fixture would fail the test.
    bust.lowest = 100;
    EXPECT_FALSE(RenderModelIcon(*figure, bust, "figure"));
    ASSERT_EQ(TakeErrors().size(), 1u);
}

TEST(ModuleModelTest, APartIsDrawnFromTheModelOfItsGroupAndKind) {
    // Within pricel the kind decides the model; a group without one, such as stat, gives an empty
    // path.
    EXPECT_EQ(ModuleModel("pricel", "x5"), "models/weapons/mods/scope");
    EXPECT_EQ(ModuleModel("pricel", "holo"), "models/weapons/mods/holo");
    EXPECT_EQ(ModuleModel("dec", "breloque"), "models/weapons/mods/charm");
    EXPECT_EQ(ModuleModel("stat", ""), "");
}

}  // namespace
}  // namespace velk::bake
