#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/subscription.h"

/// A fixture with an empty world, a virtual clock and a fixed seed. A logged error that the test did not take fails it.
class SceneTest : public testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    /// At 60 frames a second.
    static void RunFrames(int count = 1);
    static void RunSeconds(double seconds);
    /// The errors logged since the last call.
    std::vector<std::string> TakeErrors();

private:
    engine::Clock::Keeper clock;  // the next test finds the clock as this one found it
    std::vector<std::string> errors;
    engine::Subscription listening;
};
