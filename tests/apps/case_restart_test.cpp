// Two cases opened by clicks from a fresh account (tests/scenarios/case_opening.lua): the backend holds two skins of the
// case's collection and the silver less two prices, and the game started again over the same data folder shows
// that silver.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;

TEST(CaseRestartTest, TheSkinsOfOpenedCasesAreHeldAfterARestart) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/case_opening.lua");
    BackgroundProgram road("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(road.Wait(kRunSeconds), 0) << road.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement profile = database->Prepare("SELECT silver FROM profiles");
    ASSERT_TRUE(profile.Step());
    EXPECT_EQ(profile.Int(0), 1000 - 2 * 350);
    // The first collection's skins, standard to legendary, are 81 to 85.
    services::Statement skins =
        database->Prepare("SELECT SUM(amount) FROM holdings WHERE kind = 'wskin' AND number BETWEEN 81 AND 85");
    ASSERT_TRUE(skins.Step());
    EXPECT_EQ(skins.Int(0), 2);
    database.reset();

    BackgroundProgram check("velk-drive", {"--data-dir", data.path().string(), script, "check"});
    EXPECT_EQ(check.Wait(kRunSeconds), 0) << check.Output();
}

}  // namespace
}  // namespace velk
