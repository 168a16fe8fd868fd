/*
 * Gives each test the same start and moves it by hand. The constructor makes the clock virtual,
 * seeds the random numbers and begins to gather logged errors; RunFrames advances clock and world
 * together; the destructor fails the test over errors left in the list.
 */
#include "tests/support/scene_test.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/frame.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr double kStartDate = 1'800'000'000;

}  // namespace

SceneTest::SceneTest() {
    engine::Clock::MakeVirtual(kStartDate);
    engine::Rng() = engine::Random(1);
    listening = engine::ListenToLog([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
}

SceneTest::~SceneTest() {
    // The world goes first, so that errors logged while it is taken down are still counted.
    engine::ResetWorld();
    EXPECT_THAT(errors, testing::IsEmpty());
}

void SceneTest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        engine::Clock::WaitUntilIdle();
        engine::Clock::Advance(1.0 / kFramesPerSecond);
        engine::RunFrame(1.0 / kFramesPerSecond);
    }
}

void SceneTest::RunSeconds(double seconds) { RunFrames(engine::RoundToInt(seconds * kFramesPerSecond)); }

std::vector<std::string> SceneTest::TakeErrors() { return std::exchange(errors, {}); }
