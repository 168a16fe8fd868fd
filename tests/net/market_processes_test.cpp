// The player market between real processes: three players, each the whole game under velk-drive, against one
// velk-server. One sells a skin, another buys it, and a third, who had the same offer open, is refused after him.
// Each runs tests/net/market_role.lua; the roles tell one another how far they are through marker files.
#include <filesystem>
#include <memory>

#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;

class MarketProcessesTest : public ServerProcessesTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(shots);
        ServerProcessesTest::SetUp();
    }

    engine::TemporaryFolder first, second, third;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-market-shots";
};

TEST_F(MarketProcessesTest, ASkinSoldMovesToItsBuyerWithTheGoldLessTheCommissionAndASecondBuyerIsRefused) {
    std::string script = TestScript("net/market_role.lua");
    auto a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    auto b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    auto c = Drive(script, {"c", marks.path().string(), shots.string()}, third);
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_EQ(c->Wait(kRoleSeconds), 0) << c->Output();
    EXPECT_TRUE(marks.Has("a.done") && marks.Has("b.done") && marks.Has("c.done"))
        << "a:\n" << a->Output() << "\nb:\n" << b->Output() << "\nc:\n" << c->Output();
}

}  // namespace
}  // namespace velk
