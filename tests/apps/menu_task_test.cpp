// The game started twice over one data folder: the first run signs a fresh player in (tests/scenarios/menu_task.lua);
// the story tasks before the one that asks for the submachine gun are then marked claimed, and in the second run the
// player buys the gun, whose task the done dialog claims once with the backend.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 300;
constexpr int kBuyTheGun = 204;
constexpr int kGunPrice = 600, kTaskSilver = 200;

TEST(MenuTaskTest, BuyingTheWeaponThatATaskNamesClaimsItOnce) {
    engine::TemporaryFolder data, marks;
    std::string script = TestScript("scenarios/menu_task.lua");
    BackgroundProgram first("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(first.Wait(kRunSeconds), 0) << first.Output();
    std::int64_t silver = 0;
    {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        ASSERT_TRUE(database);
        services::Statement account = database->Prepare("SELECT account_id, silver FROM profiles");
        ASSERT_TRUE(account.Step());
        std::int64_t id = account.Int(0);
        silver = account.Int(1);
        for (int claimed : {101, 102, 103, 201}) {
            database
                ->Prepare(
                    "INSERT INTO task_states (account_id, task, period, score, progress, changed) "
                    "VALUES (?, ?, 0, 1, '', 0)")
                .Bind(1, id)
                .Bind(2, claimed)
                .Run();
        }
    }

    BackgroundProgram bought("velk-drive", {"--data-dir", data.path().string(), script, marks.path().string()});
    ASSERT_EQ(bought.Wait(kRunSeconds), 0) << bought.Output();
    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement task = database->Prepare("SELECT score FROM task_states WHERE task = ?");
    task.Bind(1, kBuyTheGun);
    ASSERT_TRUE(task.Step()) << "the backend holds no claim of the task";
    EXPECT_GT(task.Int(0), 0);
    services::Statement profile = database->Prepare("SELECT silver FROM profiles");
    ASSERT_TRUE(profile.Step());
    EXPECT_EQ(profile.Int(0), silver - kGunPrice + kTaskSilver);
}

}  // namespace
}  // namespace velk
