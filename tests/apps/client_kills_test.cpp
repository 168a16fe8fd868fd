// The game killed with SIGKILL and started again over the same data folder, as tests/apps/client_kill_role.lua
// leaves it: while its first login is under way, once a nickname is saved and an option stored, and in a battle. Each
// start finds the player's account, name and option as they were, and every file of the folder readable.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kPhaseSeconds = 180;

class ClientKillsTest : public testing::Test {
protected:
    /// The phase under velk-drive until it marks that it waits for the kill, then the kill.
    void KilledAt(const std::string& phase) {
        BackgroundProgram game("velk-drive", Arguments(phase));
        ASSERT_TRUE(game.started());
        bool marked = Until([&] { return marks.Has(phase) || game.Wait(0.01) != -1; }, kPhaseSeconds);
        ASSERT_TRUE(marked && marks.Has(phase)) << "the phase " << phase << " ended before its kill:\n"
                                                << game.Output();
        game.Kill();
    }

    std::vector<std::string> Arguments(const std::string& phase) const {
        return {"--data-dir", data.path().string(), TestScript("apps/client_kill_role.lua"), phase,
                marks.path().string()};
    }

    /// Every file that the game keeps reads as what it is, and the backend holds one account.
    std::int64_t CheckFolder(std::string_view after) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
            EXPECT_NE(entry.path().extension(), ".damaged") << entry.path() << " after " << after;
        }
        for (const char* name : {"preferences.json", "credentials.json"}) {
            std::optional<std::string> text = engine::ReadFile(data.path() / name);
            if (!text) continue;
            std::optional<engine::Value> file = engine::ParseJson(*text);
            EXPECT_TRUE(file && file->isTable()) << name << " after " << after << ": " << *text;
        }
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        if (!database) {
            ADD_FAILURE() << "no backend database after " << after;
            return 0;
        }
        services::Statement accounts = database->Prepare("SELECT count(*), min(id) FROM accounts");
        EXPECT_TRUE(accounts.Step());
        EXPECT_LE(accounts.Int(0), 1) << "a second account after " << after;
        return accounts.Int(1);
    }

    std::string NameOf(std::int64_t account) {
        auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
        services::Statement name = database->Prepare("SELECT name FROM profiles WHERE account_id = ?");
        name.Bind(1, account);
        return name.Step() ? name.Text(0) : "";
    }

    engine::TemporaryFolder data;
    Marks marks;
};

TEST_F(ClientKillsTest, AKilledGameStartsAgainWithItsAccountNameAndOptions) {
    KilledAt("login");
    CheckFolder("the kill in the login");

    KilledAt("changed");
    std::int64_t account = CheckFolder("the kill after the changes");
    ASSERT_NE(account, 0);
    EXPECT_EQ(NameOf(account), "Kill Proof");
    EXPECT_EQ((*engine::ParseJson(engine::ReadFile(data.path() / "preferences.json").value_or("{}")))["int"]["hideChat"]
                  .AsInt(),
              1);

    KilledAt("battle");
    EXPECT_EQ(CheckFolder("the kill in the battle"), account);

    BackgroundProgram check("velk-drive", Arguments("check"));
    EXPECT_EQ(check.Wait(kPhaseSeconds), 0) << check.Output();
    EXPECT_EQ(CheckFolder("the last start"), account);
}

}  // namespace
}  // namespace velk
