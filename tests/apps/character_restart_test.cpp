// The game started twice over one data folder: the first run buys and wears a character skin and a cap by clicks
// (tests/scenarios/character_skins.lua), the second finds it worn and the balance shown that the backend holds.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(CharacterRestartTest, ABoughtSkinIsWornAndTheBalanceKeptAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/character_skins.lua");
    BackgroundProgram buy("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(buy.Wait(kRunSeconds), 0) << buy.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement profile = database->Prepare("SELECT silver, skin, clothes_worn FROM profiles");
    ASSERT_TRUE(profile.Step());
    // The scenario reads 50 silver on the screen after paying 800 and 150 of the start's 1000.
    EXPECT_EQ(profile.Int(0), 50);
    EXPECT_EQ(profile.Int(1), 1);
    EXPECT_EQ(profile.Text(2).substr(0, 2), "0;");
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
