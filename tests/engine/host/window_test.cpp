/*
 * Checks where a window is placed on a screen and that the full-screen choice outlives the window.
 * The placement is plain arithmetic on rectangles and needs no display. The other test opens the
 * one shared window twice on SDL's off-screen driver and follows the remembered choice through
 * closing and opening.
 */
#include "engine/host/window.h"

#include <cstdlib>
#include <optional>

#include "engine/host/preferences.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

TEST(WindowPlacementTest, TheWindowWithItsFrameFitsTheUsableAreaInItsOwnProportions) {
    struct Case {
        const char* what;
        Vec2Int wanted;
        ScreenArea usable;
        WindowFrame frame;
        ScreenArea placed;
    };
    // In the second case the title bar leaves 693 - 37 = 656 of height, so the width becomes 656 *
    // 1280 / 720 = 1166. The window then stands at x = (1280 - 1166) / 2 = 57 and y = 27 + 37 =
    // 64.
    const Case cases[] = {
        {"room to spare: centred, as asked", {1280, 720}, {0, 0, 1920, 1050}, {30, 1, 1, 1}, {320, 179, 1280, 720}},
        {"a screen of the window's size with a panel and a title bar",
         {1280, 720},
         {0, 27, 1280, 693},
         {37, 0, 0, 0},
         {57, 64, 1166, 656}},
        {"a narrow screen shrinks it by its width", {1280, 720}, {0, 0, 1024, 768}, {0, 0, 0, 0}, {0, 96, 1024, 576}},
        {"a second display to the right", {800, 600}, {1920, 0, 1280, 1024}, {20, 2, 2, 2}, {2160, 221, 800, 600}},
        {"a frame larger than the screen still leaves a window",
         {1280, 720},
         {0, 0, 40, 40},
         {60, 30, 30, 30},
         {20, 35, 1, 1}},
    };
    for (const Case& c : cases) {
        ScreenArea placed = PlaceWindow(c.wanted, c.usable, c.frame);
        EXPECT_EQ(placed.x, c.placed.x) << c.what;
        EXPECT_EQ(placed.y, c.placed.y) << c.what;
        EXPECT_EQ(placed.width, c.placed.width) << c.what;
        EXPECT_EQ(placed.height, c.placed.height) << c.what;
        // The last case is left out: its frame alone takes 30 + 30 = 60 of a width of 40, so it
        // cannot fit.
        if (c.placed.width > 1) {
            EXPECT_GE(placed.x - c.frame.left, c.usable.x) << c.what;
            EXPECT_LE(placed.y + placed.height + c.frame.bottom, c.usable.y + c.usable.height) << c.what;
        }
    }
}

// SDL's own invisible display stands for a desktop, so that a shown window opens here too.
using WindowTest = SceneTest;

TEST_F(WindowTest, TheFullScreenChoiceIsRememberedForTheNextRun) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The GL driver that SDL's off-screen display loads, and unloads again, keeps two small blocks for good, which the
    // leak check at exit cannot name; the ordinary build runs this test.
    GTEST_SKIP() << "the off-screen display's GL driver leaks under the leak check";
#endif
#endif
    const char* kept = std::getenv("SDL_VIDEODRIVER");
    std::optional<std::string> driver = kept ? std::optional<std::string>(kept) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Clears any choice stored earlier, so that the first check sees the default.
    Preferences::DeleteAll();
    EXPECT_FALSE(Window::RememberedFullscreen());
    Window& window = Window::Instance();
    ASSERT_TRUE(window.Open("full screen", {640, 360}, Window::Mode::Shown));
    window.SetFullscreen(true);
    EXPECT_TRUE(window.fullscreen());
    EXPECT_TRUE(Window::RememberedFullscreen());
    // Closing must not count as leaving full screen, or the choice would be lost at every exit.
    window.Close();
    EXPECT_TRUE(Window::RememberedFullscreen()) << "the next run takes it up";
    ASSERT_TRUE(window.Open("full screen", {640, 360}, Window::Mode::Shown));
    window.SetFullscreen(true);
    window.SetFullscreen(false);
    EXPECT_FALSE(Window::RememberedFullscreen());
    window.Close();
    // The environment is shared by the whole process, so later tests get the driver setting they
    // would have had.
    if (driver) {
        setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
}  // namespace engine
