#include "engine/render/texture.h"
#include "engine/widgets/sprite.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

using PictureFitTest = WidgetTest;

TEST_F(PictureFitTest, AFittedPictureKeepsItsShapeCentredInItsWidget) {
    struct Case {
        Vec2 widget;
        Vec2Int picture;
        bool fit;
        Vec2 drawn;  // in screen points
    };
    const Case cases[] = {
        {{100, 40}, {256, 128}, true, {80, 40}},    // wide widget: the height decides
        {{40, 100}, {256, 128}, true, {40, 20}},    // tall widget: the width decides
        {{100, 40}, {256, 128}, false, {100, 40}},  // stretched over the whole widget
        {{64, 64}, {128, 128}, true, {64, 64}},
    };
    for (const Case& test : cases) {
        Ref<UiTexture> widget = Make<UiTexture>("picture", test.widget);
        widget->anchor = AnchorPoint::Center;
        widget->preserveAspect = test.fit;
        widget->texture =
            Texture::FromPixels(test.picture, std::vector<std::uint8_t>(test.picture.x * test.picture.y * 4));
        Layout();
        Rect area = widget->screenRect(), drawn = widget->pictureRect();
        Vec2 scale = area.size() / test.widget;
        EXPECT_NEAR(drawn.width / scale.x, test.drawn.x, 0.01f) << test.widget.x << "x" << test.widget.y;
        EXPECT_NEAR(drawn.height / scale.y, test.drawn.y, 0.01f);
        EXPECT_NEAR(drawn.center().x, area.center().x, 0.01f);
        EXPECT_NEAR(drawn.center().y, area.center().y, 0.01f);
        Destroy(widget->object());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace engine
