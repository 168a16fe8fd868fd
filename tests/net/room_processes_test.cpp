// A private room between real processes: two players, each the whole game under velk-drive, against one velk-server.
// The first makes a room with a password in the room browser; the second gives up a quick match under its wait popup,
// then finds the room in his browser, is refused with a wrong password and let in with the right one. Each runs
// tests/net/room_role.lua, and the roles tell one another how far they are through marker files in a shared
// folder.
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

std::string RoleScript() {
    std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path();
    return (std::filesystem::canonical(build / "test-content").parent_path() / "net/room_role.lua").string();
}

bool Until(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class RoomProcessesTest : public ::testing::Test {
protected:
    std::unique_ptr<BackgroundProgram> Player(const char* role, const char* flow,
                                              const engine::TemporaryFolder& folder) {
        return std::make_unique<BackgroundProgram>(
            "velk-drive", std::vector<std::string>{"--server", "127.0.0.1:" + std::to_string(port), "--signing-key",
                                                   kSigningKey, "--data-dir", folder.path().string(), RoleScript(),
                                                   role, flow, marks.path().string(), shots.string()});
    }
    /// Both players through the flow, to its end.
    void Play(const char* flow) {
        std::filesystem::create_directories(shots);
        server = std::make_unique<BackgroundProgram>(
            "velk-server", std::vector<std::string>{"--port", std::to_string(port), "--data-dir", data.path().string(),
                                                    "--signing-key", kSigningKey});
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(
            Until([&] { return !services::SignInAt("127.0.0.1", port, kSigningKey, "probe").token.empty(); }, 30));
        a = Player("a", flow, first);
        b = Player("b", flow, second);
        EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
        EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
        EXPECT_TRUE(Marked("a.done") && Marked("b.done")) << "a:\n" << a->Output() << "\nb:\n" << b->Output();
        EXPECT_EQ(server->Stop(30), 0) << server->Output();
    }
    bool Marked(std::string_view name) const { return std::filesystem::exists(marks.path() / name); }

    engine::TemporaryFolder data, marks, first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-room-shots";
    int port = FreePort();
    std::unique_ptr<BackgroundProgram> server, a, b;
};

TEST_F(RoomProcessesTest, AMatchGivenUpEndsInNoRoomAndAPrivateRoomAdmitsTheRightPasswordOnly) { Play("private"); }

TEST_F(RoomProcessesTest, TwoPlayersWhoPressTheSameTileMeetInItsBattle) { Play("tile"); }

}  // namespace
}  // namespace velk
