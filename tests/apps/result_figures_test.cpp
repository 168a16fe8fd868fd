// The result pages of a battle played to its end against what the backend paid for it: the scenario
// tests/scenarios/result_figures.lua reads every page's figures and the home tab's, and the battle's answer in the
// backend's database must hold the same experience and silver, and its weapon experience each weapon's gain.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRunSeconds = 300;

TEST(ResultFiguresTest, EveryResultPageAndTheHomeTabShowWhatTheBackendPaid) {
    engine::TemporaryFolder data, marks;
    BackgroundProgram run("velk-drive", {"--data-dir", data.path().string(), TestScript("scenarios/result_figures.lua"),
                                         marks.path().string()});
    ASSERT_EQ(run.Wait(kRunSeconds), 0) << run.Output();
    int gain = -1, home = -1, silver = -1, silverBefore = -1;
    std::ifstream figures(marks.path() / "figures");
    figures >> gain >> home >> silver >> silverBefore;
    ASSERT_TRUE(figures) << run.Output();

    auto database = services::Database::Open(data.path() / "services" / "backend.sqlite");
    ASSERT_TRUE(database);
    services::Statement battle = database->Prepare("SELECT answer, experience FROM battles WHERE answer IS NOT NULL");
    ASSERT_TRUE(battle.Step()) << "no battle was paid";
    // "0^15^experience^kills^silver^level^...": the totals after the battle.
    std::vector<std::string> answer = engine::Split(battle.Text(0), '^');
    ASSERT_GE(answer.size(), 5u) << battle.Text(0);
    ASSERT_EQ(answer[0], "0") << battle.Text(0);
    EXPECT_EQ(gain, battle.Int(1)) << "the pages' gain against the battle's experience";
    EXPECT_EQ(home, std::stoi(answer[2])) << "the home tab against " << battle.Text(0);
    EXPECT_EQ(silver, std::stoi(answer[4]) - silverBefore) << "the statistics page against " << battle.Text(0);

    // Each weapon's cell against what the answer paid it and what the backend holds of a fresh player's weapons.
    std::map<int, std::int64_t> cells, stored;
    for (int weapon = 0, gained = 0; figures >> weapon >> gained;) cells[weapon] = gained;
    services::Statement held = database->Prepare("SELECT number, amount FROM holdings WHERE kind = 'wexp'");
    while (held.Step()) stored[static_cast<int>(held.Int(0))] = held.Int(1);
    EXPECT_FALSE(cells.empty()) << run.Output();
    EXPECT_EQ(cells, stored) << "the weapons' cells against the stored weapon experience";
    std::vector<std::string> paid = engine::Split(answer.back(), ';');
    std::map<int, std::int64_t> named;
    for (std::size_t at = 0; at + 1 < paid.size(); at += 2) named[std::stoi(paid[at])] = std::stoll(paid[at + 1]);
    EXPECT_EQ(cells, named) << "the weapons' cells against " << battle.Text(0);
}

}  // namespace
}  // namespace velk
