// The game started twice over one data folder: the first run signs a fresh player in (tests/scenarios/
// stattrack_kills.lua); the player is then given the stattrack copy of the rifle's desert skin, worn on the rifle, and
// the second run's battle counts his kills with it on its counter, which the backend adds to the piece's count.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 300;
constexpr int kDesertStattrack = 1 | 1 << 10;  // skin 1, the rifle's, with the stattrack flag
constexpr int kRifle = 5;

TEST(StattrackKillsTest, KillsWithAWornStattrackSkinRaiseItsCountAtTheBackend) {
    engine::TemporaryFolder data, marks;
    std::string script = TestScript("scenarios/stattrack_kills.lua");
    BackgroundProgram first("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(first.Wait(kRunSeconds), 0) << first.Output();
    {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        ASSERT_TRUE(database);
        services::Statement account = database->Prepare("SELECT account_id FROM profiles");
        ASSERT_TRUE(account.Step());
        std::int64_t id = account.Int(0);
        database->Prepare("INSERT INTO holdings (account_id, kind, number, amount) VALUES (?, 'wskin', ?, 1)")
            .Bind(1, id)
            .Bind(2, kDesertStattrack)
            .Run();
        database->Prepare("INSERT OR REPLACE INTO weapon_setups (account_id, weapon, setup) VALUES (?, ?, ?)")
            .Bind(1, id)
            .Bind(2, kRifle)
            .Bind(3, "AQB;-1;-1;-1;-1;-1;-1")
            .Run();
    }

    BackgroundProgram hunt("velk-drive", {"--data-dir", data.path().string(), script, marks.path().string()});
    ASSERT_EQ(hunt.Wait(kRunSeconds), 0) << hunt.Output();
    int counted = -1, frags = -1;
    std::ifstream kills(marks.path() / "kills");
    kills >> counted >> frags;
    ASSERT_TRUE(kills) << hunt.Output();
    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement stored = database->Prepare("SELECT skin, kills FROM stattrack_kills");
    ASSERT_TRUE(stored.Step()) << "the backend counted no kills";
    EXPECT_EQ(stored.Int(0), kDesertStattrack);
    EXPECT_EQ(stored.Int(1), counted) << "the counter against the backend's count";
    EXPECT_FALSE(stored.Step());
}

}  // namespace
}  // namespace velk
