// Battles between real processes: two players, each the whole game under velk-drive, against one velk-server, and
// what becomes of them when a process or a connection is lost. Each player runs tests/net/battle_role.lua; the roles
// and this test tell one another how far they are through marker files in a shared folder.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

/// A stand-in for the network between one player and the server: it passes the backend's TCP and the realtime UDP
/// of its own port on to the server's; while the realtime half is cut, its datagrams are dropped both ways.
class Relay {
public:
    Relay(int listenPort, int serverPort) : serverPort(serverPort) {
        sockaddr_in here = Loopback(listenPort);
        listener = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        bound = bind(listener, reinterpret_cast<sockaddr*>(&here), sizeof(here)) == 0 && listen(listener, 16) == 0;
        datagrams = socket(AF_INET, SOCK_DGRAM, 0);
        bound = bound && bind(datagrams, reinterpret_cast<sockaddr*>(&here), sizeof(here)) == 0;
        upstream = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in there = Loopback(serverPort);
        bound = bound && connect(upstream, reinterpret_cast<sockaddr*>(&there), sizeof(there)) == 0;
        accepting = std::thread([this] { Accept(); });
        passing = std::thread([this] { PassDatagrams(); });
    }
    ~Relay() {
        stopping = true;
        accepting.join();  // first, for it is the one that adds to the streams
        passing.join();
        for (std::thread& stream : streams) stream.join();
        for (int socket : {listener, datagrams, upstream}) close(socket);
    }
    Relay(const Relay&) = delete;

    bool ready() const { return bound; }
    void CutRealtime() { cut = true; }
    void RestoreRealtime() { cut = false; }

private:
    static constexpr int kPollMs = 20;

    void Accept() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            if (poll(&waiting, 1, kPollMs) <= 0) continue;
            int player = accept(listener, nullptr, nullptr);
            if (player < 0) continue;
            int server = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in there = Loopback(serverPort);
            if (connect(server, reinterpret_cast<sockaddr*>(&there), sizeof(there)) != 0) {
                close(server), close(player);
                continue;
            }
            streams.emplace_back([this, player, server] { PassStream(player, server); });
        }
    }

    void PassStream(int player, int server) {
        std::vector<char> buffer(1 << 16);
        pollfd both[2]{{player, POLLIN, 0}, {server, POLLIN, 0}};
        bool open = true;
        while (!stopping && open) {
            if (poll(both, 2, kPollMs) <= 0) continue;
            for (int side = 0; side < 2 && open; ++side) {
                if (!(both[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t got = read(both[side].fd, buffer.data(), buffer.size());
                open = got > 0 && write(both[1 - side].fd, buffer.data(), static_cast<std::size_t>(got)) == got;
            }
        }
        close(player), close(server);
    }

    void PassDatagrams() {
        std::vector<char> buffer(1 << 16);
        sockaddr_in player{};
        socklen_t playerLength = 0;
        pollfd both[2]{{datagrams, POLLIN, 0}, {upstream, POLLIN, 0}};
        while (!stopping) {
            if (poll(both, 2, kPollMs) <= 0) continue;
            if (both[0].revents & POLLIN) {
                playerLength = sizeof(player);
                ssize_t got = recvfrom(datagrams, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&player),
                                       &playerLength);
                if (got > 0 && !cut) send(upstream, buffer.data(), static_cast<std::size_t>(got), 0);
            }
            if (both[1].revents & POLLIN) {
                ssize_t got = recv(upstream, buffer.data(), buffer.size(), 0);
                if (got > 0 && !cut && playerLength > 0)
                    sendto(datagrams, buffer.data(), static_cast<std::size_t>(got), 0,
                           reinterpret_cast<sockaddr*>(&player), playerLength);
            }
        }
    }

    int serverPort;
    int listener = -1, datagrams = -1, upstream = -1;
    bool bound = false;
    std::atomic<bool> stopping = false, cut = false;
    std::thread accepting, passing;
    std::vector<std::thread> streams;
};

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
            "velk-server", std::vector<std::string>{"--port", std::to_string(port), "--data-dir", data.path().string(),
                                                    "--signing-key", kSigningKey});
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(
            Until([&] { return !services::SignInAt("127.0.0.1", port, kSigningKey, "probe").token.empty(); }, 30));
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

TEST_F(BattleProcessesTest, TwoPlayersMeetChatPlayAndAgreeOnTheScoreTable) {
    StartPlayers("play");
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    ASSERT_TRUE(BothMarked("menus")) << Outputs();
    // Each wrote "own other" rows of kills/deaths/score: the one's own row is the other's view of him.
    auto rows = [&](const char* role) {
        std::string line = engine::ReadFile(marks.path() / (std::string(role) + ".table")).value_or("");
        std::size_t blank = line.find(' ');
        return std::pair{line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)};
    };
    auto [aOwn, aOther] = rows("a");
    auto [bOwn, bOther] = rows("b");
    EXPECT_EQ(aOwn, bOther);
    EXPECT_EQ(bOwn, aOther);
    EXPECT_FALSE(aOwn.empty());
    EXPECT_FALSE(bOwn.empty());
}

TEST_F(BattleProcessesTest, WhenTheMasterIsKilledTheBattleGoesOnForTheOther) {
    StartPlayers("master");
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    a->Kill();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(Marked("b.menus")) << b->Output();
}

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

TEST_F(BattleProcessesTest, APlayerWhoseRealtimeConnectionIsCutGetsTheDisconnectDialogAndReachesTheMenus) {
    int relayPort = FreePort();
    Relay relay(relayPort, port);
    ASSERT_TRUE(relay.ready());
    a = Player("a", "realtime", first, port);
    b = Player("b", "cut", second, relayPort);
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    relay.CutRealtime();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(Marked("b.menus"));
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
}

TEST_F(BattleProcessesTest, APlayerWhoseRealtimeConnectionDropsForAWhileRejoinsTheBattleAndIsSeenAgain) {
    int relayPort = FreePort();
    Relay relay(relayPort, port);
    ASSERT_TRUE(relay.ready());
    a = Player("a", "stay", first, port);
    b = Player("b", "rejoin", second, relayPort);
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    relay.CutRealtime();
    // The link comes back while the rejoin tries to connect.
    ASSERT_TRUE(Until([&] { return Marked("b.reconnecting"); }, 120)) << Outputs();
    relay.RestoreRealtime();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_TRUE(Marked("b.back"));
    EXPECT_TRUE(Marked("a.sees"));
}

}  // namespace
}  // namespace velk
