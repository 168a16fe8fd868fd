// Battles between real processes: two players, each the whole game under velk-drive, against one velk-server, and
// what becomes of them when a process or a connection is lost. Each player runs tests/net/battle_role.lua; the roles
// and this test tell one another how far they are through marker files in a shared folder.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/math.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 420;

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
                // A side that has gone must not raise SIGPIPE, which would end the test program itself.
                open = got > 0 &&
                       send(both[1 - side].fd, buffer.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL) == got;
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

/// The two players and their marks, on the fixture's server.
class BattleProcessesTest : public ServerProcessesTest {
protected:
    std::unique_ptr<BackgroundProgram> Player(const char* role, const char* ending,
                                              const engine::TemporaryFolder& folder, int at = 0) {
        return Drive(TestScript("net/battle_role.lua"), {role, ending, marks.path().string(), shots.string()}, folder,
                     at);
    }

    void StartPlayers(const char* ending) {
        a = Player("a", ending, first);
        b = Player("b", ending, second);
    }

    bool BothMarked(std::string_view what) const {
        return marks.Has(std::string("a.") + std::string(what)) && marks.Has(std::string("b.") + std::string(what));
    }
    std::string Outputs() const { return "a:\n" + a->Output() + "\nb:\n" + b->Output(); }

    engine::TemporaryFolder first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-battle-shots";
    std::unique_ptr<BackgroundProgram> a, b;

    void SetUp() override {
        std::filesystem::create_directories(shots);
        ServerProcessesTest::SetUp();
    }
};

TEST_F(BattleProcessesTest, TwoPlayersMeetChatPlayAndAgreeOnTheScoreTable) {
    StartPlayers("play");
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    ASSERT_TRUE(BothMarked("menus")) << Outputs();
    // Each wrote "own other" rows of kills/deaths/score: the one's own row is the other's view of him.
    auto rows = [&](const char* role) {
        std::string line = marks.Read(std::string(role) + ".table");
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

// What a duellist saw after a step: the shooter's and the target's health, deaths and frags, and the team scores.
struct Seen {
    int shooterHealth = -1, shooterDeaths = -1, shooterFrags = -1, shooterWeapon = -2;
    int targetHealth = -1, targetDeaths = -1, targetFrags = -1, targetWeapon = -2;
    std::string scores;
};

Seen ReadSeen(const std::string& line) {
    Seen seen;
    char scores[32] = {};
    std::sscanf(line.c_str(), "%d/%d/%d/%d %d/%d/%d/%d %31s", &seen.shooterHealth, &seen.shooterDeaths,
                &seen.shooterFrags, &seen.shooterWeapon, &seen.targetHealth, &seen.targetDeaths, &seen.targetFrags,
                &seen.targetWeapon, scores);
    seen.scores = scores;
    return seen;
}

engine::Vec3 ReadPlace(const std::string& line) {
    engine::Vec3 place{-1000};
    std::sscanf(line.c_str(), "%f %f %f", &place.x, &place.y, &place.z);
    return place;
}

TEST_F(BattleProcessesTest, TwoPlayersFightADuelAndAgreeOnHealthDeathAndFrags) {
    std::string script = TestScript("net/duel_role.lua");
    a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    ASSERT_TRUE(BothMarked("menus")) << Outputs();
    for (const char* step : {"ready", "near", "second", "first", "protected", "body", "head", "dead"}) {
        EXPECT_EQ(marks.Read(std::string("a.") + step), marks.Read(std::string("b.") + step)) << step;
    }
    Seen ready = ReadSeen(marks.Read("b.ready")), protectedShots = ReadSeen(marks.Read("b.protected"));
    Seen body = ReadSeen(marks.Read("b.body")), head = ReadSeen(marks.Read("b.head"));
    Seen dead = ReadSeen(marks.Read("b.dead"));
    EXPECT_EQ(ready.targetHealth, 100);
    // Each sees the other where he is and with the weapon in his hands.
    EXPECT_LT(glm::distance(ReadPlace(marks.Read("a.where")), ReadPlace(marks.Read("b.where"))), 0.5f);
    Seen second = ReadSeen(marks.Read("b.second")), firstAgain = ReadSeen(marks.Read("b.first"));
    EXPECT_NE(second.shooterWeapon, ready.shooterWeapon);
    EXPECT_EQ(firstAgain.shooterWeapon, ready.shooterWeapon);
    EXPECT_GE(ready.targetWeapon, 0);
    EXPECT_EQ(protectedShots.targetHealth, 100) << "a shot went through the spawn protection";
    int bodyHit = protectedShots.targetHealth - body.targetHealth;
    int headHit = body.targetHealth - head.targetHealth;
    EXPECT_GT(bodyHit, 0);
    EXPECT_GT(headHit, bodyHit) << "a head hit does no more than a body hit";
    EXPECT_EQ(dead.targetHealth, 0);
    EXPECT_EQ(dead.targetDeaths, 1);
    EXPECT_EQ(dead.shooterFrags, 1);
    EXPECT_EQ(dead.shooterDeaths, 0);
    EXPECT_EQ(dead.shooterHealth, 100);
    EXPECT_NE(dead.scores, ready.scores) << "the kill did not score";
    EXPECT_EQ(marks.Read("a.board"), marks.Read("b.board")) << "the score tables differ";
    EXPECT_EQ(std::ranges::count(marks.Read("a.board"), '\n'), 1) << "not a row for each duellist:\n"
                                                                  << marks.Read("a.board");
}

TEST_F(BattleProcessesTest, ALateJoinerSeesTheBotsAndTheBattleGoesOnWhenTheirHostIsKilled) {
    std::string script = TestScript("net/bots_role.lua");
    a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    EXPECT_EQ(marks.Read("a.count"), marks.Read("b.count")) << "the late joiner sees other bots than their host";
    EXPECT_NE(marks.Read("a.count"), "0");
    a->Kill();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    ASSERT_TRUE(marks.Has("b.menus")) << b->Output();
    EXPECT_GT(std::stoi(marks.Read("b.after")), 0) << "nobody hosts bots once their host is gone";
}

TEST_F(BattleProcessesTest, WhenTheMasterIsKilledTheBattleGoesOnForTheOther) {
    StartPlayers("master");
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    a->Kill();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(marks.Has("b.menus")) << b->Output();
}

TEST_F(BattleProcessesTest, AKilledServerEndsOnTheLinkErrorScreenWhoseRestartReachesTheMenusOnceItIsBack) {
    StartPlayers("server");
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    server->Kill();
    ASSERT_TRUE(Until([&] { return BothMarked("error"); }, 240)) << Outputs();
    StartServer();
    marks.Set("server.back");
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(BothMarked("menus"));
}

TEST_F(BattleProcessesTest, APlayerWhoseRealtimeConnectionIsCutGetsTheDisconnectDialogAndReachesTheMenus) {
    int relayPort = FreePort();
    Relay relay(relayPort, port);
    ASSERT_TRUE(relay.ready());
    a = Player("a", "realtime", first);
    b = Player("b", "cut", second, relayPort);
    ASSERT_TRUE(Until([&] { return BothMarked("battle"); }, 240)) << Outputs();
    relay.CutRealtime();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(marks.Has("b.menus"));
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
    ASSERT_TRUE(Until([&] { return marks.Has("b.reconnecting"); }, 120)) << Outputs();
    relay.RestoreRealtime();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_TRUE(marks.Has("b.back"));
    EXPECT_TRUE(marks.Has("a.sees"));
}

}  // namespace
}  // namespace velk
