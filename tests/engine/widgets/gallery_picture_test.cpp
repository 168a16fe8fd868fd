#include "engine/host/window.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

/// The gallery drawn off screen, and looked at.
class GalleryPictureTest : public SceneTest {
protected:
    static constexpr Vec2Int kSize{1280, 720};

    void SetUp() override {
        Window& window = Window::Instance();
        if (!window.isOpen() && !window.Open("gallery", kSize, Window::Mode::OffScreen)) {
            TakeErrors();
            FAIL() << "No off-screen GL ES 3 context could be made here; drawing tests need Mesa's EGL";
        }
        window.SetSize(kSize);
        UiRoot::SetWindowSize(kSize);
        LoadScene("widget_gallery");
        RunFrames(2);
        Object::Create("camera")->Add<Camera>()->background = kBlack;
    }

    /// The middle of an object's widget, in window pixels.
    static Vec2Int Centre(std::string_view path) {
        Ref<Object> object = FindObject(path);
        Vec2 units = object ? object->Get<Widget>()->screenRect().center() : Vec2{};
        return Vec2Int(units * UiRoot::roots().back()->pixelScale());
    }
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    }
};

TEST_F(GalleryPictureTest, TheGalleryIsDrawnInItsColoursAndClipped) {
    RunFrame(1.0 / 60, true);
    Picture picture = CaptureFrame();
    ASSERT_EQ(picture.size, kSize);
    Color accent = *Color::Parse("ffb81c"), backdrop = *Color::Parse("0e1420"), raised = *Color::Parse("24304a");

    Vec2Int play = Centre("ui/buttons/play");
    EXPECT_TRUE(Near(picture.At(play.x + 60, play.y), accent));
    EXPECT_TRUE(Near(picture.At(4, 4), backdrop));
    // Row 6 lies below the list's window and is not drawn; row 1 is.
    Vec2Int first = Centre("ui/lists/list/window/rows/row1"), sixth = Centre("ui/lists/list/window/rows/row6");
    EXPECT_TRUE(Near(picture.At(first.x + 100, first.y), raised));
    EXPECT_FALSE(Near(picture.At(sixth.x + 100, sixth.y), raised));

    // Text is drawn at the window's pixels: the title has bright pixels among dark ones.
    int bright = 0;
    for (int x = 30; x < 290; ++x) bright += picture.At(x, 48).r > 0.9f;
    EXPECT_GT(bright, 20);

    // Hovering the button lights it.
    UiEvents::MouseMove(Vec2(play));
    RunFrames(30);
    RunFrame(1.0 / 60, true);
    EXPECT_TRUE(Near(CaptureFrame().At(play.x + 60, play.y), *Color::Parse("ffc94d")));
}

}  // namespace
}  // namespace engine
