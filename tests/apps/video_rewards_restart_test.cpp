// The game started twice over one data folder: the first run watches the store's rewarded videos and takes their
// rewards by clicks (tests/scenarios/video_rewards.lua), the second finds the cards' steps kept and the taken card
// still resting, without a step that would pay it without videos.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(VideoRewardsRestartTest, TheCardsKeepTheirStepsAndTheBackendPaidEachRewardOnce) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/video_rewards.lua");
    BackgroundProgram watch("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(watch.Wait(kRunSeconds), 0) << watch.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    // The start's 20 gold and 1000 silver, with the gold card's 2, the day's gifts (100 silver, a first-aid kit and
    // 3 gold), the silver card's 100 and the weapon pack's 25 gold and grenades.
    services::Statement profile = database->Prepare("SELECT gold, silver FROM profiles");
    ASSERT_TRUE(profile.Step());
    EXPECT_EQ(profile.Int(0), 50);
    EXPECT_EQ(profile.Int(1), 1200);
    services::Statement kits = database->Prepare("SELECT amount FROM holdings WHERE kind = 'item' AND number = 0");
    ASSERT_TRUE(kits.Step());
    EXPECT_EQ(kits.Int(0), 1);
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
