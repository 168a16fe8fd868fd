#include "engine/widgets/immediate.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using ImmediateTest = SceneTest;

TEST_F(ImmediateTest, ButtonsClickAndFieldsTakeTypingInTheFrameAfterTheInput) {
    const Rect send{100, 10, 60, 30}, field{10, 10, 80, 30};
    std::string line = "ab";
    auto frame = [&](float scale) {
        Immediate::Begin(scale);
        Immediate::Box({0, 0, 200, 50}, kBlack);
        bool submitted = Immediate::TextField(field, line);
        bool clicked = Immediate::Button(send, ">>");
        Immediate::End();
        return std::pair(submitted, clicked);
    };

    EXPECT_EQ(frame(2), std::pair(false, false));
    Immediate::PointerDown({240, 40});  // the button, at two pixels a unit
    EXPECT_EQ(frame(2), std::pair(false, false));
    Immediate::PointerUp({240, 40});
    EXPECT_EQ(frame(2), std::pair(false, true));
    EXPECT_EQ(frame(2), std::pair(false, false));

    Immediate::PointerDown({40, 40});
    Immediate::PointerUp({40, 40});
    Immediate::TypeText("c");
    frame(2);
    Immediate::PressKey("backspace");
    frame(2);
    EXPECT_EQ(line, "ab");
    Immediate::TypeText("de");
    Immediate::PressKey("return");
    EXPECT_EQ(frame(2), std::pair(true, false));
    EXPECT_EQ(line, "abde");
    Immediate::TypeText("lost");
    Immediate::Wheel(-2);
    frame(2);
    EXPECT_EQ(line, "abde");
    EXPECT_EQ(Immediate::wheel(), -2);
    frame(2);
    EXPECT_EQ(Immediate::wheel(), 0);

    // A press outside the clip of an area misses what the area cut off.
    Immediate::PointerDown({240, 40});
    Immediate::PointerUp({240, 40});
    Immediate::Begin(2);
    Immediate::BeginArea({0, 0, 100, 50}, {});
    EXPECT_FALSE(Immediate::Button(send, "hidden"));
    Immediate::EndArea();
    Immediate::End();
    EXPECT_GT(Immediate::drawList().quadCount(), 0u);

    // A frame that asks for nothing draws nothing, and what came in meanwhile is not kept for later.
    Immediate::TypeText("stale");
    RunFrames();
    EXPECT_EQ(Immediate::drawList().quadCount(), 0u);
    Immediate::PointerDown({40, 40});
    Immediate::PointerUp({40, 40});
    frame(2);
    EXPECT_EQ(line, "abde");
}

}  // namespace
}  // namespace engine
