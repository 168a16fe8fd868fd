/*
 * Checks that a console line goes to the latest registered receiver and that a line without a
 * receiver fails with an error.
 */
#include "engine/base/console.h"

#include "tests/support/scene_test.h"

namespace engine {
namespace {

using ConsoleTest = SceneTest;

TEST_F(ConsoleTest, LinesReachTheLatestConsoleAndWithoutOneAreAnError) {
    std::vector<std::string> lines;
    EXPECT_FALSE(Console::Execute("clr"));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("clr")));
    {
        Subscription first =
            Console::Register([&](std::string_view line) { lines.emplace_back("first " + std::string(line)); });
        Subscription second =
            Console::Register([&](std::string_view line) { lines.emplace_back("second " + std::string(line)); });
        EXPECT_TRUE(Console::Execute("set a 3"));
        // Ending the older registration must not disturb the newer one.
        first = {};
        EXPECT_TRUE(Console::Execute("fps"));
    }
    // Leaving the block ended the second registration too, so nobody is left to listen.
    EXPECT_FALSE(Console::Execute("fps"));
    EXPECT_THAT(lines, testing::ElementsAre("second set a 3", "second fps"));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace engine
