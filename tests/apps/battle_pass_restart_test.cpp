// The game started three times over one data folder (tests/scenarios/battle_pass.lua): the first run plays a battle
// and collects the free card that it reaches; then the player is given the gold that a purchase in the bank would
// bring, and the second run buys the pass and two levels and collects a VIP card and the next free one; the third
// finds every reward collected and the pass bought.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(BattlePassRestartTest, TheBoughtPassAndTheCollectedRewardsAreKeptAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/battle_pass.lua");
    BackgroundProgram road("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(road.Wait(kRunSeconds), 0) << road.Output();

    std::int64_t silver = 0, gold = 0;
    {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        ASSERT_TRUE(database);
        services::Statement profile = database->Prepare("SELECT silver, gold, battlepass_exp FROM profiles");
        ASSERT_TRUE(profile.Step());
        silver = profile.Int(0);
        gold = profile.Int(1);
        EXPECT_LT(gold, 100) << "the road ends short of the gold for a level";
        EXPECT_GE(profile.Int(2), 2);
        database->Prepare("UPDATE profiles SET gold = gold + 1000").Run();
    }

    BackgroundProgram buy("velk-drive", {"--data-dir", data.path().string(), script, "buy"});
    ASSERT_EQ(buy.Wait(kRunSeconds), 0) << buy.Output();
    {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        ASSERT_TRUE(database);
        services::Statement profile = database->Prepare("SELECT silver, gold FROM profiles");
        ASSERT_TRUE(profile.Step());
        EXPECT_EQ(profile.Int(0), silver);  // card 2's free reward is three first-aid kits
        EXPECT_EQ(profile.Int(1), gold + 1000 - 300 + 5 - 200);
        services::Statement kits = database->Prepare("SELECT amount FROM holdings WHERE kind = 'item' AND number = 0");
        ASSERT_TRUE(kits.Step());
        EXPECT_GE(kits.Int(0), 3);
    }

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
