// Two players in processes of their own, each the whole game under velk-drive, against one velk-server: they meet in
// the lobby of a dynamic room, vote, chat and start the battle of the voted type together.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/files.h"
#include "tests/services/service_login.h"
#include "tests/support/program_run.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::HasSubstr;

constexpr const char* kSigningKey = "00112233445566778899aabbccddeeff";
constexpr double kRoleSeconds = 300;

int FreePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

/// The role script, found through the build's link to the tests' content.
std::string RoleScript() {
    std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path();
    return (std::filesystem::canonical(build / "test-content").parent_path() / "game/battle/lobby/lobby_role.lua")
        .string();
}

std::vector<std::string> Marks(const std::filesystem::path& folder, std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) found.push_back(name.substr(prefix.size()));
    }
    return found;
}

TEST(LobbyPlayersTest, TwoPlayersMeetInTheLobbyVoteChatAndStartTheVotedBattle) {
    engine::TemporaryFolder data, marks, first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-lobby-shots";
    std::filesystem::create_directories(shots);
    int port = FreePort();
    BackgroundProgram server("velk-server", {"--port", std::to_string(port), "--data-dir", data.path().string(),
                                             "--signing-key", kSigningKey});
    ASSERT_TRUE(server.started());
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         services::SignInAt("127.0.0.1", port, kSigningKey, "probe").token.empty();) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto player = [&](const char* role, const engine::TemporaryFolder& folder) {
        return std::make_unique<BackgroundProgram>(
            "velk-drive", std::vector<std::string>{"--server", "127.0.0.1:" + std::to_string(port), "--signing-key",
                                                   kSigningKey, "--data-dir", folder.path().string(), RoleScript(),
                                                   role, marks.path().string(), shots.string()});
    };
    auto a = player("a", first);
    auto b = player("b", second);
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    std::vector<std::string> battleA = Marks(marks.path(), "a.battle.");
    std::vector<std::string> battleB = Marks(marks.path(), "b.battle.");
    ASSERT_EQ(battleA.size(), 1u);
    EXPECT_EQ(battleA, battleB);  // the same game type, voted for by the same button
}

}  // namespace
}  // namespace velk
