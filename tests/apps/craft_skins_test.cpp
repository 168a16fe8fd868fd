// Crafting by clicks (tests/scenarios/craft_skins.lua): a first run signs a fresh account in, the backend is given
// ten standard skins of the first collection for it, and the second run crafts them into the collection's uncommon
// skin; the backend then holds that skin and none of the ten, and 100 silver less.

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 180;
constexpr int kSlate = 81, kMoss = 82;  // the first collection's standard and uncommon skins

TEST(CraftSkinsTest, TenHeldSkinsCraftIntoOneOfTheNextRarityByClicks) {
    engine::TemporaryFolder data;
    std::string script = TestScript("scenarios/craft_skins.lua");
    BackgroundProgram first("velk-drive", {"--data-dir", data.path().string(), script});
    ASSERT_EQ(first.Wait(kRunSeconds), 0) << first.Output();

    std::filesystem::path file = data.path() / "services" / "backend.sqlite";
    auto database = services::Database::Open(file);
    ASSERT_TRUE(database);
    services::Statement account = database->Prepare("SELECT id FROM accounts");
    ASSERT_TRUE(account.Step());
    std::int64_t player = account.Int(0);
    services::SetHolding(*database, player, "wskin", kSlate, 10);
    database.reset();

    BackgroundProgram craft("velk-drive", {"--data-dir", data.path().string(), script, "craft"});
    ASSERT_EQ(craft.Wait(kRunSeconds), 0) << craft.Output();
    database = services::Database::Open(file);
    ASSERT_TRUE(database);
    EXPECT_EQ(services::Holding(*database, player, "wskin", kSlate), 0);
    EXPECT_EQ(services::Holding(*database, player, "wskin", kMoss), 1);
    EXPECT_EQ(services::ReadBalances(*database, player).silver, 1000 - 100);
}

}  // namespace
}  // namespace velk
