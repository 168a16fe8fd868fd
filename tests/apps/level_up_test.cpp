// The game started twice over one data folder: the first run plays a fresh account's battle, which raises no level
// (tests/scenarios/level_up.lua); the player is then put a battle short of level 2, and the second run's battle
// opens the level-up dialog with the gold of the new level, which the backend has paid.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 300;
constexpr int kShortOfLevel2 = 690;  // level 2 begins at 700, and a finished battle gives at least 50

TEST(LevelUpTest, ABattleThatRaisesTheLevelOpensTheLevelUpDialogWithItsGift) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/level_up.lua");
    BackgroundProgram first("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(first.Wait(kRunSeconds), 0) << first.Output();

    std::int64_t gold = 0;
    {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        ASSERT_TRUE(database);
        services::Statement profile = database->Prepare("SELECT level_index, gold FROM profiles");
        ASSERT_TRUE(profile.Step());
        EXPECT_EQ(profile.Int(0), 0);
        gold = profile.Int(1);
        database->Prepare("UPDATE profiles SET experience = ?").Bind(1, kShortOfLevel2).Run();
    }

    BackgroundProgram rise("velk-drive", {"--data-dir", data.path().string(), script, "rise"});
    ASSERT_EQ(rise.Wait(kRunSeconds), 0) << rise.Output();
    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement profile = database->Prepare("SELECT level_index, gold FROM profiles");
    ASSERT_TRUE(profile.Step());
    EXPECT_EQ(profile.Int(0), 1);
    // The new level's 10 gold, and perhaps the 2 of a reward card.
    EXPECT_GE(profile.Int(1), gold + 10);
    EXPECT_LE(profile.Int(1), gold + 12);
}

}  // namespace
}  // namespace velk
