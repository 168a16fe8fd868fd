// The game started twice over one data folder: the first run buys the pistol's holographic sight and puts it on by
// clicks (tests/scenarios/weapon_mods.lua), the second finds it on the pistol and the gold shown that the backend holds.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(WeaponModsRestartTest, ABoughtSightStaysOnThePistolAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/weapon_mods.lua");
    BackgroundProgram buy("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(buy.Wait(kRunSeconds), 0) << buy.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    // The start's 20 gold less the sight's 15.
    services::Statement profile = database->Prepare("SELECT gold FROM profiles");
    ASSERT_TRUE(profile.Step());
    EXPECT_EQ(profile.Int(0), 5);
    services::Statement held = database->Prepare("SELECT amount FROM holdings WHERE kind = 'wskin' AND number = 12");
    ASSERT_TRUE(held.Step());
    EXPECT_EQ(held.Int(0), 1);
    services::Statement setup = database->Prepare("SELECT setup FROM weapon_setups WHERE weapon = 0");
    ASSERT_TRUE(setup.Step());
    EXPECT_EQ(setup.Text(0).substr(0, 6), "-1;12;");
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
