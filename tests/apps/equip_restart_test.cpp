// The game started twice over one data folder: the first run puts a bought gun into the main slot of set 2 by clicks
// (tests/scenarios/arsenal_road.lua), the second finds set 2 chosen with the gun in it, every other slot of the three
// sets as it was, and the balance shown that the backend holds. Likewise two bought grenades put into the explosive
// slot of set 1, one of them thrown in a battle (tests/scenarios/equip_items.lua), leave the other in the slot.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(EquipRestartTest, TheChosenSetAndItsSlotsComeBackAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/arsenal_road.lua");
    BackgroundProgram road("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(road.Wait(kRunSeconds), 0) << road.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement profile = database->Prepare("SELECT silver, loadout_set FROM profiles");
    ASSERT_TRUE(profile.Step());
    // The road pays 600 of the start's 1000 for the gun.
    EXPECT_EQ(profile.Int(0), 400);
    EXPECT_EQ(profile.Int(1), 1);
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

TEST(EquipRestartTest, TheItemSlotsComeBackAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/equip_items.lua");
    BackgroundProgram road("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(road.Wait(kRunSeconds), 0) << road.Output();
    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
