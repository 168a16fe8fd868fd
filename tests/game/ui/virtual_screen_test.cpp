/*
 * Checks the size of the virtual screen for several window shapes and the conversion of pixels to
 * its units.
 */
#include <gtest/gtest.h>

#include "engine/widgets/ui_root.h"
#include "game/ui/framework/virtual_screen.h"

namespace velk {
namespace {

TEST(VirtualScreenTest, TheShorterSideIsAtLeast600AndTheAspectStays) {
    struct Case {
        engine::Vec2Int window;
        int width, height;
    };
    // The height is 600 unless the width would then drop under 1000: 1024 x 768 would give 800 x
    // 600, so it becomes 1000 x 750.
    for (const Case& c : {Case{{1920, 1080}, 1067, 600}, Case{{1024, 768}, 1000, 750}, Case{{800, 1280}, 1000, 1600},
                          Case{{2400, 1080}, 1333, 600}, Case{{1280, 720}, 1067, 600}}) {
        ui::VirtualSize size = ui::ComputeVirtualSize(c.window);
        EXPECT_EQ(size.width, c.width) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(size.height, c.height) << c.window.x << "x" << c.window.y;
    }
}

TEST(VirtualScreenTest, PixelsBecomeUnitsAboutTheMiddle) {
    engine::UiRoot::SetWindowSize({1280, 720});
    EXPECT_FLOAT_EQ(ui::VUI::DownScale(), 1280.f / 1067);
    ui::VUI::Recompute();
    EXPECT_EQ(ui::VUI::ScreenPoint({640, 360, 3}), engine::Vec3(0, 0, 3));
    EXPECT_EQ(ui::VUI::FromScreenPoint({1280, 0, 0}), engine::Vec3(1067.f / 2, 300, 0));
    // Sizes are not shifted to the middle, and each axis has its own scale: 128 * 1067 / 1280 =
    // 106.7 and 72 * 600 / 720 = 60.
    engine::Vec2 size = ui::VUI::FromScreenSize({128, 72});
    EXPECT_FLOAT_EQ(size.x, 106.7f);
    EXPECT_FLOAT_EQ(size.y, 60);
}

}  // namespace
}  // namespace velk
