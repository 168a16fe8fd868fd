#include "engine/render/effects/text_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using WorldTextTest = RenderTest;

int CountNear(const Picture& picture, Color color) {
    int count = 0;
    for (int y = 0; y < picture.size.y; ++y) {
        for (int x = 0; x < picture.size.x; ++x) {
            Color seen = picture.At(x, y);
            count += std::abs(seen.r - color.r) + std::abs(seen.g - color.g) + std::abs(seen.b - color.b) < 0.1f;
        }
    }
    return count;
}

TEST_F(WorldTextTest, ALabelFacesTheCameraOrLiesFlat) {
    Ref<TextRenderer> label = Object::Create("label")->Add<TextRenderer>();
    label->text = "HH";
    label->lineHeight = 1;
    label->color = Color::FromBytes(255, 255, 0);
    Ref<Camera> camera = AddCamera({0, 0, -3});

    int facing = CountNear(Draw(), label->color);
    EXPECT_GT(facing, 60);
    EXPECT_FALSE(label->worldBounds().empty());

    // Seen from the side, a billboard still shows its whole face, and a flat label almost nothing.
    camera->object()->SetPosition({-3, 0, 0});
    camera->object()->LookAt({0, 0, 0});
    EXPECT_NEAR(CountNear(Draw(), label->color), facing, facing / 5.0);
    label->billboard = false;
    EXPECT_LT(CountNear(Draw(), label->color), 10);

    label->billboard = true;
    label->text = "H\nH";
    Picture stacked = Draw();
    EXPECT_GT(CountNear(stacked, label->color), 40);
    label->text.clear();
    EXPECT_TRUE(label->worldBounds().empty());
    EXPECT_EQ(CountNear(Draw(), label->color), 0);
}

// The rows of the picture on black that show some of the text, its blended edges too.
int RowsLit(const Picture& picture) {
    int rows = 0;
    for (int y = 0; y < picture.size.y; ++y) {
        bool seen = false;
        for (int x = 0; x < picture.size.x && !seen; ++x) seen = picture.At(x, y).g > 0.25f;
        rows += seen;
    }
    return rows;
}

TEST_F(WorldTextTest, ALabelHeldWithinAShareOfTheViewNeverFillsItNearByAndStaysReadableFarOff) {
    Ref<TextRenderer> label = Object::Create("label")->Add<TextRenderer>();
    label->text = "HH";
    label->lineHeight = 0.5f;
    label->color = Color::FromBytes(255, 255, 0);
    Ref<Camera> camera = AddCamera();
    auto rowsAt = [&](float distance) {
        camera->object()->SetPosition({0, 0, -distance});
        return RowsLit(Draw());
    };
    // Of the 60 degrees of the view, a line of 0.5 fills a quarter at 1.73 and an eighth at 3.46.
    float quarter = 0.5f / (2 * std::tan(30 * kDegToRad) * 0.25f);
    int atQuarter = rowsAt(quarter), atEighth = rowsAt(2 * quarter), between = rowsAt(1.5f * quarter);
    int nearBy = rowsAt(0.6f), farOff = rowsAt(30);
    ASSERT_GT(nearBy, atQuarter + 4);
    ASSERT_LT(farOff, atEighth - 2);

    label->minViewHeight = 0.125f;
    label->maxViewHeight = 0.25f;
    EXPECT_NEAR(rowsAt(0.6f), atQuarter, 1);
    EXPECT_NEAR(rowsAt(30), atEighth, 1);
    EXPECT_GE(label->worldBounds().size().y, 0.5f * 30 / (2 * quarter));  // culled as drawn, not as laid out
    EXPECT_NEAR(rowsAt(1.5f * quarter), between, 1);
}

}  // namespace
}  // namespace engine
