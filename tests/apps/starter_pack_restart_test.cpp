// The game started twice over one data folder: the first run takes the starter pack after three videos
// (tests/scenarios/starter_pack.lua), the second watches three more and is paid nothing.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

int GoldOf(const engine::TemporaryFolder& data) {
    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    if (!database) return -1;
    services::Statement gold = database->Prepare("SELECT gold FROM profiles");
    return gold.Step() ? gold.Int(0) : -1;
}

TEST(StarterPackRestartTest, TheStarterPackIsPaidOnceAcrossARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/starter_pack.lua");
    BackgroundProgram road("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(road.Wait(kRunSeconds), 0) << road.Output();
    int paid = GoldOf(data);
    EXPECT_EQ(paid, 20 + 50);  // the start's gold and the pack's

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
    EXPECT_EQ(GoldOf(data), paid);
}

}  // namespace
}  // namespace velk
