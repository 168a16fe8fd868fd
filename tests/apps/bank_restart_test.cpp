// The game started twice over one data folder: the first run buys the bank's second row through the simulated
// payment and cancels another (tests/scenarios/bank_road.lua), the second finds the gold that the backend holds.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(BankRestartTest, BoughtGoldIsAddedOnceAndKeptAcrossARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/bank_road.lua");
    BackgroundProgram road("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(road.Wait(kRunSeconds), 0) << road.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    // The start's 20 and the row's 300 with its 20 more, once; the cancelled orders stay unpaid.
    services::Statement gold = database->Prepare("SELECT gold FROM profiles");
    ASSERT_TRUE(gold.Step());
    EXPECT_EQ(gold.Int(0), 340);
    services::Statement orders = database->Prepare("SELECT state, COUNT(*) FROM orders GROUP BY state ORDER BY state");
    ASSERT_TRUE(orders.Step());
    EXPECT_EQ(orders.Text(0), "granted");
    EXPECT_EQ(orders.Int(1), 1);
    ASSERT_TRUE(orders.Step());
    EXPECT_EQ(orders.Text(0), "open");
    EXPECT_EQ(orders.Int(1), 2);
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
