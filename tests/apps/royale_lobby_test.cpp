// The game started twice over one data folder: a fresh account finds the royale tile locked
// (tests/scenarios/royale_lobby.lua); raised to level 6, it goes through the royale's lobby, picks its drop point on
// the map and lands there.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 300;
constexpr int kLevel6 = 5;          // the level's index
constexpr int kLevel6Start = 6200;  // the experience at which level 6 begins

TEST(RoyaleLobbyTest, APlayerOfTheRoyalesLevelPicksHisDropPointInItsLobbyAndLandsThere) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/royale_lobby.lua");
    BackgroundProgram fresh("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(fresh.Wait(kRunSeconds), 0) << fresh.Output();
    {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        ASSERT_TRUE(database);
        database->Prepare("UPDATE profiles SET level_index = ?, experience = ?")
            .Bind(1, kLevel6)
            .Bind(2, kLevel6Start)
            .Run();
    }
    BackgroundProgram online("velk-drive", {"--data-dir", data.path().string(), script, "online"});
    EXPECT_EQ(online.Wait(kRunSeconds), 0) << online.Output();
}

}  // namespace
}  // namespace velk
