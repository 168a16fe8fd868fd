// The game started twice over one data folder: the first run buys a rifle skin with the gold of a fresh account and
// uses it by clicks (tests/scenarios/weapon_skins.lua), the second finds it used and the gold shown that the backend
// holds.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(WeaponSkinRestartTest, AUsedWeaponSkinIsStillUsedAndTheGoldKeptAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/weapon_skins.lua");
    BackgroundProgram buy("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(buy.Wait(kRunSeconds), 0) << buy.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    {
        // The scenario reads 5 gold on the screen after paying 15 of the start's 20.
        services::Statement gold = database->Prepare("SELECT gold FROM profiles");
        ASSERT_TRUE(gold.Step());
        EXPECT_EQ(gold.Int(0), 5);
        services::Statement setup = database->Prepare("SELECT setup FROM weapon_setups WHERE weapon = 5");
        ASSERT_TRUE(setup.Step());
        EXPECT_EQ(setup.Text(0), "58;-1;-1;-1;-1;-1;-1");
    }
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
