// Battles between real processes: two players, each the whole game under velk-drive, against one velk-server, and
// what becomes of them when a process or a connection is lost. Each player runs tests/net/battle_role.lua; the roles
// and this test tell one another how far they are through marker files in a shared folder.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/base/files.h"
#include "tests/services/service_login.h"
#include "tests/support/program_run.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

constexpr const char* kSigningKey = "00112233445566778899aabbccddeeff";
constexpr double kRoleSeconds = 420;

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

std::string RoleScript() {
    std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path();
    return (std::filesystem::canonical(build / "test-content").parent_path() / "net/battle_role.lua").string();
}

bool Until(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

/// The server, the two players and their marks.
class BattleProcessesTest : public ::testing::Test {
protected:
    void StartServer() {
        server = std::make_unique<BackgroundProgram>(
            "velk-server", std::vector<std::string>{"--port", std::to_string(port), "--data-dir",
                                                    data.path().string(), "--signing-key", kSigningKey});
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(Until([&] { return !services::SignInAt("127.0.0.1", port, kSigningKey, "probe").token.empty(); },
                          30));
    }

    std::unique_ptr<BackgroundProgram> Player(const char* role, const char* ending,
                                              const engine::TemporaryFolder& folder, int serverPort) {
        return std::make_unique<BackgroundProgram>(
            "velk-drive", std::vector<std::string>{"--server", "127.0.0.1:" + std::to_string(serverPort),
                                                   "--signing-key", kSigningKey, "--data-dir", folder.path().string(),
                                                   RoleScript(), role, ending, marks.path().string(), shots.string()});
    }

    void StartPlayers(const char* ending) {
        a = Player("a", ending, first, port);
        b = Player("b", ending, second, port);
    }

    bool Marked(std::string_view name) const { return std::filesystem::exists(marks.path() / name); }
    void Mark(std::string_view name) const { engine::WriteFile(marks.path() / name, "1"); }
    bool BothMarked(std::string_view what) const {
        return Marked(std::string("a.") + std::string(what)) && Marked(std::string("b.") + std::string(what));
    }
    std::string Outputs() const { return "a:\n" + a->Output() + "\nb:\n" + b->Output(); }

    engine::TemporaryFolder data, marks, first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-battle-shots";
    int port = FreePort();
    std::unique_ptr<BackgroundProgram> server, a, b;

    void SetUp() override {
        std::filesystem::create_directories(shots);
        StartServer();
    }
};

TEST_F(BattleProcessesTest, AKilledServerEndsOnTheLinkErrorScreenWhoseRestartReachesTheMenusOnceItIsBack) {
    StartPlayers("server");
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    server->Kill();
    ASSERT_TRUE(Until([&] { return BothMarked("error"); }, 240)) << Outputs();
    StartServer();
    Mark("server.back");
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(BothMarked("menus"));
}

}  // namespace
}  // namespace velk
