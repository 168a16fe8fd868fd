/*
 * Checks the wait that fills a frame up to its target length: at 30 a second, 0.01 s of work
 * leaves about 0.0233 s.
 */
#include <gtest/gtest.h>

#include "engine/scene/frame.h"

namespace engine {
namespace {

TEST(FramePacingTest, TheGamesLoopWaitsOutTheRestOfItsFrameAndAResetFreesItToSixty) {
    SetTargetFrameRate(30);
    EXPECT_NEAR(FramePacingWait(10, 10.01), 1.0 / 30 - 0.01, 1e-9);
    EXPECT_EQ(FramePacingWait(10, 10.05), 0) << "a slow frame waits for nothing";
    SetTargetFrameRate(0);
    EXPECT_EQ(FramePacingWait(10, 10), 0) << "unpaced";
    ResetWorld();
    EXPECT_EQ(targetFrameRate(), 60);
}

}  // namespace
}  // namespace engine
