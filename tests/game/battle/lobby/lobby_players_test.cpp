// Two players in processes of their own, each the whole game under velk-drive, against one velk-server: they meet in
// the lobby of a dynamic room, vote, chat and start the battle of the voted type together.
#include <filesystem>

#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;

class LobbyPlayersTest : public ServerProcessesTest {};

TEST_F(LobbyPlayersTest, TwoPlayersMeetInTheLobbyVoteChatAndStartTheVotedBattle) {
    engine::TemporaryFolder first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-lobby-shots";
    std::filesystem::create_directories(shots);
    std::string script = TestScript("game/battle/lobby/lobby_role.lua");
    auto a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    auto b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    std::vector<std::string> battleA = marks.Named("a.battle.");
    std::vector<std::string> battleB = marks.Named("b.battle.");
    ASSERT_EQ(battleA.size(), 1u);
    EXPECT_EQ(battleA, battleB);  // the same game type, voted for by the same button
}

}  // namespace
}  // namespace velk
