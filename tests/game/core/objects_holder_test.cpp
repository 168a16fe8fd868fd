/*
 * Drives the application state holder frame by frame and checks the services it offers: frame rate
 * measurement, the frame rate lock, the loading overlay, play time statistics and stored options.
 * The console sits on the same object, so its commands can reach the holder's display switches.
 * Time comes from the simulated frames, which makes the averages and the statistics exact.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/frame.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/console/gui_console.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class ObjectsHolderTest : public SceneTest {
protected:
    ObjectsHolderTest() {
        engine::Ref<engine::Object> app = engine::Object::Create("app");
        holder = app->Add<ObjectsHolderScript>();
        console = app->Add<GUIConsole>();
    }
    // The target frame rate is static engine state and would otherwise carry over into the next
    // test.
    ~ObjectsHolderTest() override { engine::Time::SetTargetFrameRate(0); }

    engine::Ref<ObjectsHolderScript> holder;
    engine::Ref<GUIConsole> console;
};

TEST_F(ObjectsHolderTest, TheFrameRateIsAveragedOverHalfASecondAndReportedOnceASecond) {
    // Thirty frames of 0.02 seconds make 0.6, enough to complete one half-second average of 1 /
    // 0.02 = 50.
    for (int frame = 0; frame < 30; ++frame) engine::RunFrame(0.02);
    EXPECT_EQ(holder->GetFPS(), 50);
    EXPECT_EQ(holder->CurrentFPS, 50);
    holder->ResetFPS();
    EXPECT_EQ(holder->GetFPS(), 0);
    for (int frame = 0; frame < 60; ++frame) engine::RunFrame(0.01);
    EXPECT_EQ(holder->GetFPS(), 100);
    // With the scale at zero the game clock stands still, so the average has to be taken from
    // unscaled time to reach 50 again.
    engine::Time::SetScale(0);  // a paused game still draws
    for (int frame = 0; frame < 60; ++frame) engine::RunFrame(0.02);
    engine::Time::SetScale(1);
    EXPECT_EQ(holder->GetFPS(), 50);
}

TEST_F(ObjectsHolderTest, TheHolderSendsCommandsTenTimesAndObservedObjectsFourTimesASecond) {
    RunFrames(1);
    EXPECT_EQ(OrdaneNetwork::sendRate(), 10);
    EXPECT_EQ(OrdaneNetwork::sendRateOnSerialize(), 4);
}

TEST_F(ObjectsHolderTest, TheLoadingOverlayEndsAFrameAfterTheDownloads) {
    holder->BeginLoading();
    // The routine waits before it clears the flag, so loading still holds right after the start.
    engine::RoutineHandle ending = holder->StartRoutine(holder->EndLoadingAfterWait());
    EXPECT_TRUE(holder->isLoading());
    RunFrames(2);
    EXPECT_FALSE(holder->isLoading());
    EXPECT_FALSE(ending.running());
}

TEST_F(ObjectsHolderTest, TheFrameRateLockAimsAt30AndItsReleaseAt60) {
    holder->SetFpslock(true);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    // 45 is neither the locked nor the released rate, so it shows whether the second call wrote
    // the target again.
    engine::Time::SetTargetFrameRate(45);  // a repeated lock is no change
    holder->SetFpslock(true);
    EXPECT_EQ(engine::Time::targetFrameRate(), 45);
    holder->SetFpslock(false);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(ObjectsHolderTest, EachLengthOfPlaySendsItsStatisticOnce) {
    std::vector<std::string> stats;
    // The listener writes into stats by reference. The subscription is declared after the vector
    // and so ends before it.
    engine::Subscription listening = engine::ListenToLog([&](engine::LogLevel, std::string_view line) {
        // The prefix "analytics: " is 11 characters long, which leaves just the name of the
        // statistic.
        if (line.starts_with("analytics: play")) stats.emplace_back(line.substr(11));
    });
    RunSeconds(61);
    EXPECT_EQ(stats, (std::vector<std::string>{"play30sec", "play1min"}));
    // The clock now stands at 7261 seconds, just past the 120 minute mark. The two early names
    // must not appear a second time.
    RunSeconds(7200);
    EXPECT_EQ(stats, (std::vector<std::string>{"play30sec", "play1min", "play2min", "play5min", "play10min",
                                               "play20min", "play60min", "play120min"}));
}

TEST_F(ObjectsHolderTest, TheConsoleTogglesTheFrameRateAndPingDisplays) {
    RunFrames(1);
    console->Execute("fps");
    console->Execute("ping");
    EXPECT_TRUE(holder->showFPS);
    EXPECT_TRUE(holder->showPing);
    RunFrames(2);  // they draw without a window
    console->Execute("fps");
    EXPECT_FALSE(holder->showFPS);
    console->Execute("anr 3");
    // The command logs both lines as errors before Execute returns, so they are taken here.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"anr begin:", "anr end!"}));
}

TEST_F(ObjectsHolderTest, TheFrameRateLockAndVoiceVolumesAreStoredWithTheOptions) {
    engine::Ref<GameParamsScript> profile = holder->object()->Add<GameParamsScript>();
    holder->SetFpslock(true);
    holder->microVol = 0.25f;
    holder->voiceChatVol = 0.75f;
    profile->SaveConfig();
    EXPECT_EQ(engine::Preferences::GetInt("fpslock", 0), 1);
    // The values are moved away from the saved ones, so that LoadConfig has something to restore.
    holder->SetFpslock(false);
    holder->microVol = holder->voiceChatVol = 0.5f;
    profile->LoadConfig();
    EXPECT_TRUE(holder->fpslock());
    EXPECT_FLOAT_EQ(holder->microVol, 0.25f);
    EXPECT_FLOAT_EQ(holder->voiceChatVol, 0.75f);
}

}  // namespace
}  // namespace velk
