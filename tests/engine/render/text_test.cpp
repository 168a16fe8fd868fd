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

}  // namespace
}  // namespace engine
