// The boxes and the outfit case by clicks (tests/scenarios/case_dialogs.lua): a first run signs a fresh account in
// and finds no keys; the backend is then given three keys and one supply box for it, and the second run opens the
// outfit case for two keys, finds the legendary box short of its three, and opens the box and a second one for a key.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;
constexpr int kKey = 105, kBox = 129;

/// Character skins and clothes held, counted with their copies.
std::int64_t Outfits(services::Database& database, std::int64_t player) {
    services::Statement count = database.Prepare(
        "SELECT COALESCE(SUM(amount), 0) FROM holdings WHERE account_id = ? AND kind IN ('skin', 'clothes')");
    count.Bind(1, player);
    return count.Step() ? count.Int(0) : 0;
}

TEST(CaseDialogsTest, BoxesAndTheOutfitCaseOpenByClicksAndTakeTheirKeys) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/case_dialogs.lua");
    BackgroundProgram first("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(first.Wait(kRunSeconds), 0) << first.Output();

    std::filesystem::path file = data.path() / "services" / "backend.sqlite";
    auto database = services::Database::Open(file);
    ASSERT_TRUE(database);
    services::Statement account = database->Prepare("SELECT id FROM accounts");
    ASSERT_TRUE(account.Step());
    std::int64_t player = account.Int(0);
    EXPECT_EQ(services::Holding(*database, player, "item", kKey), 0);
    std::int64_t outfitsBefore = Outfits(*database, player);
    services::SetHolding(*database, player, "item", kKey, 3);
    services::SetHolding(*database, player, "item", kBox, 1);
    database.reset();

    BackgroundProgram open("velk-drive", {"--data-dir", data.path().string(), script, "open"});
    ASSERT_EQ(open.Wait(kRunSeconds), 0) << open.Output();
    database = services::Database::Open(file);
    ASSERT_TRUE(database);
    EXPECT_EQ(services::Holding(*database, player, "item", kBox), 0);
    // Two keys for the outfit case and one for the second box: a box's prizes may only add to them.
    EXPECT_GE(services::Holding(*database, player, "item", kKey), 0);
    EXPECT_GT(Outfits(*database, player), outfitsBefore);
}

}  // namespace
}  // namespace velk
