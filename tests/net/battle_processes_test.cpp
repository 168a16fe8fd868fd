// Battles between real processes: two players, each the whole game under velk-drive, against one velk-server, and
// what becomes of them when a process or a connection is lost, or their network is slow and loses datagrams. Each
// player runs tests/net/battle_role.lua; the roles and this test tell one another how far they are through marker files
// in a shared folder.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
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

/// What a relay does to what passes it, each way: every stream byte and every datagram waits `delay` before it goes
/// on, and a datagram is lost with the chance `loss`, drawn from `seed`, so that one run loses as the next.
struct Link {
    std::chrono::milliseconds delay{0};
    double loss = 0;
    std::uint32_t seed = 1;
};

/// A stand-in for the network between one player and the server: it passes the backend's TCP and the realtime UDP
/// of its own port on to the server's, through its link; while the realtime half is cut, its datagrams are dropped
/// both ways.
class Relay {
public:
    Relay(int listenPort, int serverPort, Link link = {}) : serverPort(serverPort), link(link), losing(link.seed) {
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
    /// The datagrams that came to the relay, and those of them that the link lost; a cut loses none of these.
    int datagramsSeen() const { return seen; }
    int datagramsLost() const { return lost; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kPollMs = 20;

    /// What has come from one side and waits for its time to go on to the other, oldest first: the delay is the
    /// same for all, so the order is kept.
    class DelayLine {
    public:
        void Push(Clock::time_point due, const char* bytes, std::size_t size) {
            waiting.push_back({due, std::vector<char>(bytes, bytes + size)});
        }
        bool empty() const { return waiting.empty(); }
        bool Due(Clock::time_point now) const { return !waiting.empty() && waiting.front().due <= now; }
        const std::vector<char>& front() const { return waiting.front().bytes; }
        void Pop() { waiting.pop_front(); }
        void Clear() { waiting.clear(); }
        /// How long a poll may sleep before the oldest is due, at most `longest`.
        int PollMs(Clock::time_point now, int longest) const {
            if (waiting.empty()) return longest;
            auto left = std::chrono::ceil<std::chrono::milliseconds>(waiting.front().due - now).count();
            return static_cast<int>(std::clamp<long long>(left, 0, longest));
        }

    private:
        struct Waiting {
            Clock::time_point due;
            std::vector<char> bytes;
        };
        std::deque<Waiting> waiting;
    };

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

    // Once either side has ended, nothing more is read; what waits still goes on, and then both are closed.
    void PassStream(int player, int server) {
        std::vector<char> buffer(1 << 16);
        const int sides[2]{player, server};
        DelayLine toward[2];  // toward[side]: what is to be written to that side
        bool reading = true;
        while (!stopping && (reading || !toward[0].empty() || !toward[1].empty())) {
            Clock::time_point now = Clock::now();
            int sleep = std::min(toward[0].PollMs(now, kPollMs), toward[1].PollMs(now, kPollMs));
            // A socket that is not read any more is left out of the poll, which would report its hang-up forever.
            pollfd both[2]{{reading ? player : -1, POLLIN, 0}, {reading ? server : -1, POLLIN, 0}};
            poll(both, 2, sleep);
            now = Clock::now();
            for (int side = 0; side < 2 && reading; ++side) {
                if (!(both[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t got = read(sides[side], buffer.data(), buffer.size());
                if (got > 0)
                    toward[1 - side].Push(now + link.delay, buffer.data(), static_cast<std::size_t>(got));
                else
                    reading = false;
            }
            for (int side = 0; side < 2; ++side) {
                for (; toward[side].Due(now); toward[side].Pop()) {
                    const std::vector<char>& bytes = toward[side].front();
                    // A side that has gone must not raise SIGPIPE, which would end the test program itself.
                    if (send(sides[side], bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(bytes.size()))
                        continue;
                    reading = false;
                    toward[0].Clear(), toward[1].Clear();
                    break;
                }
            }
        }
        close(player), close(server);
    }

    // Whether the link loses the datagram that has just come; counted, so that a test can tell that some were.
    bool Lose() {
        ++seen;
        bool gone = std::bernoulli_distribution(link.loss)(losing);
        if (gone) ++lost;
        return gone;
    }

    void PassDatagrams() {
        std::vector<char> buffer(1 << 16);
        sockaddr_in player{};
        socklen_t playerLength = 0;
        DelayLine up, down;
        while (!stopping) {
            Clock::time_point now = Clock::now();
            pollfd both[2]{{datagrams, POLLIN, 0}, {upstream, POLLIN, 0}};
            poll(both, 2, std::min(up.PollMs(now, kPollMs), down.PollMs(now, kPollMs)));
            now = Clock::now();
            if (both[0].revents & POLLIN) {
                playerLength = sizeof(player);
                ssize_t got = recvfrom(datagrams, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&player),
                                       &playerLength);
                if (got > 0 && !cut && !Lose()) up.Push(now + link.delay, buffer.data(), static_cast<std::size_t>(got));
            }
            if (both[1].revents & POLLIN) {
                ssize_t got = recv(upstream, buffer.data(), buffer.size(), 0);
                if (got > 0 && !cut && !Lose())
                    down.Push(now + link.delay, buffer.data(), static_cast<std::size_t>(got));
            }
            if (cut) up.Clear(), down.Clear();
            for (; up.Due(now); up.Pop()) send(upstream, up.front().data(), up.front().size(), 0);
            for (; down.Due(now); down.Pop())
                if (playerLength > 0)
                    sendto(datagrams, down.front().data(), down.front().size(), 0, reinterpret_cast<sockaddr*>(&player),
                           playerLength);
        }
    }

    int serverPort;
    Link link;
    std::mt19937 losing;
    std::atomic<int> seen = 0, lost = 0;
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

    /// Runs both roles of a script, each given the marks and the screenshot folders and then `extra`, to their end,
    /// through the servers at the two ports when given; true once both have come back to the menus.
    bool PlayBoth(const char* script, std::vector<std::string> extra = {}, double seconds = kRoleSeconds,
                  int firstPort = 0, int secondPort = 0) {
        auto arguments = [&](const char* role) {
            std::vector<std::string> all{role, marks.path().string(), shots.string()};
            all.insert(all.end(), extra.begin(), extra.end());
            return all;
        };
        a = Drive(TestScript(script), arguments("a"), first, firstPort);
        b = Drive(TestScript(script), arguments("b"), second, secondPort);
        EXPECT_EQ(a->Wait(seconds), 0) << a->Output();
        EXPECT_EQ(b->Wait(seconds), 0) << b->Output();
        return BothMarked("menus");
    }

    /// After a duel of one kill, "a" the shooter: both score tables alike, with a row for each duellist, and each
    /// one's result pages the other's side of the same kill.
    void ExpectTheSameEndOfTheDuel() const {
        EXPECT_EQ(marks.Read("a.board"), marks.Read("b.board")) << "the score tables differ";
        EXPECT_EQ(std::ranges::count(marks.Read("a.board"), '\n'), 1) << "not a row for each duellist:\n"
                                                                      << marks.Read("a.board");
        EXPECT_EQ(marks.Read("a.result"), "Victory 1 0");
        EXPECT_EQ(marks.Read("b.result"), "Defeat 0 1");
    }

    /// What a duellist was shown agrees with what the backend paid him: the experience on his home tab is the total
    /// of the backend's answer to his battle report, above nothing, and the silver on his statistics page is what that
    /// answer added to the balance he had before. The answer is "0^15^experience^kills^silver^...", found by his name.
    void ExpectPaidAsShown(const std::string& role) const {
        std::string answer;
        {
            std::unique_ptr<services::Database> database = services::Database::Open(data.path() / "backend.sqlite");
            ASSERT_TRUE(database);
            services::Statement battle = database->Prepare(
                "SELECT b.answer FROM battles b JOIN profiles p ON p.account_id = b.account_id WHERE p.name = ? "
                "AND b.answer IS NOT NULL ORDER BY b.id DESC LIMIT 1");
            battle.Bind(1, marks.Read(role + ".name"));
            ASSERT_TRUE(battle.Step()) << role << " has no paid battle";
            answer = battle.Text(0);
        }
        std::vector<std::string> fields = engine::Split(answer, '^');
        ASSERT_GE(fields.size(), 5u) << answer;
        ASSERT_EQ(fields[0], "0") << role << "'s report was refused: " << answer;
        int experience = std::stoi(fields[2]), silver = std::stoi(fields[4]);
        int shown = -1;
        std::sscanf(marks.Read(role + ".exp").c_str(), "%d", &shown);
        EXPECT_GT(experience, 0) << role << " earned no experience";
        EXPECT_EQ(shown, experience) << role << "'s home tab against the backend's " << answer;
        EXPECT_EQ(std::stoi(marks.Read(role + ".silver")), silver - std::stoi(marks.Read(role + ".silver_before")))
            << role << "'s statistics page against the backend's " << answer;
    }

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
    ASSERT_TRUE(PlayBoth("net/duel_role.lua")) << Outputs();
    for (const char* step : {"ready", "near", "second", "first", "protected", "body", "head", "dead"}) {
        EXPECT_EQ(marks.Read(std::string("a.") + step), marks.Read(std::string("b.") + step)) << step;
    }
    Seen ready = ReadSeen(marks.Read("b.ready")), protectedShots = ReadSeen(marks.Read("b.protected"));
    Seen body = ReadSeen(marks.Read("b.body")), head = ReadSeen(marks.Read("b.head"));
    Seen dead = ReadSeen(marks.Read("b.dead"));
    EXPECT_EQ(ready.targetHealth, 100);
    // The skin and the cap that the shooter bought and wore in the menu dress his body, on his client and on the
    // other's.
    EXPECT_EQ(marks.Read("a.skin"), "1 0;-1;-1;-1;-1;-1;-1;-1");
    EXPECT_EQ(marks.Read("b.skin"), marks.Read("a.skin"));
    // So does the skin he put on his rifle, in his hands and in the other's sight of him.
    EXPECT_EQ(marks.Read("a.weapon_skin"), "5 58");
    EXPECT_EQ(marks.Read("b.weapon_skin"), marks.Read("a.weapon_skin"));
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
    ExpectTheSameEndOfTheDuel();
}

// Each player on a link of his own that holds everything back 150 ms each way and loses one datagram in twenty: the
// realtime transport sends again what must arrive, and the short duel ends on both with the same scores.
TEST_F(BattleProcessesTest, TwoPlayersOnADelayedAndLossyNetworkFightADuelToItsEndAndAgreeOnTheScores) {
    constexpr std::chrono::milliseconds kDelay{150};
    constexpr double kLoss = 0.05;
    int firstPort = FreePort(), secondPort = FreePort();
    Relay toFirst(firstPort, port, {kDelay, kLoss, 1}), toSecond(secondPort, port, {kDelay, kLoss, 2});
    ASSERT_TRUE(toFirst.ready() && toSecond.ready());
    ASSERT_TRUE(PlayBoth("net/duel_role.lua", {"kill"}, kRoleSeconds, firstPort, secondPort)) << Outputs();
    for (const char* step : {"ready", "near", "dead"}) {
        EXPECT_EQ(marks.Read(std::string("a.") + step), marks.Read(std::string("b.") + step)) << step;
    }
    Seen dead = ReadSeen(marks.Read("b.dead"));
    EXPECT_EQ(dead.targetDeaths, 1);
    EXPECT_EQ(dead.shooterFrags, 1);
    EXPECT_EQ(dead.shooterDeaths, 0);
    ExpectTheSameEndOfTheDuel();
    // Both links lost datagrams, and the battle still came out whole.
    EXPECT_GT(toFirst.datagramsLost(), 0) << "of " << toFirst.datagramsSeen();
    EXPECT_GT(toSecond.datagramsLost(), 0) << "of " << toSecond.datagramsSeen();
}

// A deathmatch of two, where the one kills the other once: the winner is the one on top of the table alone, each
// result page shows his own side of the kill, and the backend pays both the battle's experience.
TEST_F(BattleProcessesTest, TwoPlayersInADeathmatchOfOneKillGetOneVictoryAndTheirOwnKillsAndDeaths) {
    ASSERT_TRUE(PlayBoth("net/duel_role.lua", {"kill", "shooter"})) << Outputs();
    EXPECT_GT(std::stof(marks.Read("a.gap")), 1) << "both started the battle on the same spot";
    EXPECT_EQ(marks.Read("a.result"), "Victory 1 0");
    EXPECT_EQ(marks.Read("b.result"), "Defeat 0 1");
    // The home tab's "gathered/needed" of each.
    int aExp = -1, bExp = -1;
    std::sscanf(marks.Read("a.exp").c_str(), "%d", &aExp);
    std::sscanf(marks.Read("b.exp").c_str(), "%d", &bExp);
    EXPECT_GT(aExp, 0) << "the winner's experience did not move: " << marks.Read("a.exp");
    EXPECT_GT(bExp, 0) << "the loser's experience did not move: " << marks.Read("b.exp");
    ExpectPaidAsShown("a");
    ExpectPaidAsShown("b");
}

// The same deathmatch of two without a kill: neither is ahead of the other, so both see a draw and are paid alike, and
// each is paid what his pages showed.
TEST_F(BattleProcessesTest, TwoPlayersInADeathmatchOfNoKillBothDrawAndArePaidAlike) {
    ASSERT_TRUE(PlayBoth("net/duel_role.lua", {"draw", "shooter"})) << Outputs();
    EXPECT_EQ(marks.Read("a.result"), "Draw 0 0");
    EXPECT_EQ(marks.Read("b.result"), "Draw 0 0");
    EXPECT_EQ(marks.Read("a.silver"), marks.Read("b.silver")) << "a draw paid the two differently";
    ExpectPaidAsShown("a");
    ExpectPaidAsShown("b");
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

// Capture the flag between two processes on opposite teams, the bots that fill the teams carrying the flags: both
// see the same captures in the same order, and their end screens the same score from either side.
TEST_F(BattleProcessesTest, TwoPlayersOnOppositeTeamsOfAFlagBattleAgreeOnEveryCaptureAndTheResult) {
    ASSERT_TRUE(PlayBoth("net/flags_role.lua")) << Outputs();
    EXPECT_EQ(marks.Read("a.captures"), marks.Read("b.captures"));
    EXPECT_FALSE(marks.Read("a.captures").empty()) << "no flag was captured";
    // Both end screens show the red score, then the blue, as the last capture left them; "a" plays red.
    char aTitle[16] = {}, bTitle[16] = {};
    int red = -1, blue = -1, bRed = -1, bBlue = -1;
    ASSERT_EQ(std::sscanf(marks.Read("a.result").c_str(), "%15s %d %d", aTitle, &red, &blue), 3);
    ASSERT_EQ(std::sscanf(marks.Read("b.result").c_str(), "%15s %d %d", bTitle, &bRed, &bBlue), 3);
    EXPECT_EQ(bRed, red);
    EXPECT_EQ(bBlue, blue);
    std::string lines = marks.Read("a.captures");
    std::size_t lastLine = lines.rfind('\n');
    EXPECT_EQ(lines.substr(lastLine == std::string::npos ? 0 : lastLine + 1),
              std::to_string(red) + ":" + std::to_string(blue));
    const std::string expected = red > blue ? "Victory Defeat" : red < blue ? "Defeat Victory" : "Draw Draw";
    EXPECT_EQ(std::string(aTitle) + " " + bTitle, expected);
}

// A bomb battle between two processes, the bots carrying, planting and defusing the bomb: both see the same carrier
// of each round, the bomb planted at the same place, each round end alike, and the same result on their end screens.
TEST_F(BattleProcessesTest, TwoPlayersOfABombBattleAgreeOnTheCarrierThePlantAndTheResultOfEveryRound) {
    // Six rounds on the wall clock, each up to the round's clock and a planted bomb's countdown after it.
    constexpr double kBombRoleSeconds = 780;
    ASSERT_TRUE(PlayBoth("net/bomb_role.lua", {}, kBombRoleSeconds)) << Outputs();
    std::string rounds = marks.Read("a.rounds");
    EXPECT_EQ(rounds, marks.Read("b.rounds"));
    EXPECT_FALSE(rounds.empty()) << "no round was played";
    // Each line: the round, its first carrier and whether a bot or a player, where the bomb was planted ("-" for
    // nowhere), how it ended, the scores. An idle player who stands where the bomb lies takes it and keeps it to the
    // round's end; a bot plants it.
    int carried = 0, plants = 0, botRounds = 0, botPlants = 0;
    std::istringstream lines(rounds);
    for (std::string line; std::getline(lines, line);) {
        char carrier[16] = {}, kind[16] = {}, place[64] = {};
        int round = 0, end = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %15s %15s %63s %d", &round, carrier, kind, place, &end), 5) << line;
        bool planted = std::string(place) != "-";
        carried += std::string(carrier) != "-";
        plants += planted;
        if (std::string(kind) == "bot") {
            ++botRounds;
            botPlants += planted;
        }
    }
    EXPECT_GT(carried, 0) << "nobody carried the bomb";
    EXPECT_GT(plants, 0) << "the bomb was never planted:\n" << rounds;
    EXPECT_TRUE(botRounds == 0 || botPlants > 0) << "no bot that carried the bomb planted it:\n" << rounds;
    char aTitle[16] = {}, bTitle[16] = {};
    int red = -1, blue = -1, bRed = -1, bBlue = -1;
    ASSERT_EQ(std::sscanf(marks.Read("a.result").c_str(), "%15s %d %d", aTitle, &red, &blue), 3);
    ASSERT_EQ(std::sscanf(marks.Read("b.result").c_str(), "%15s %d %d", bTitle, &bRed, &bBlue), 3);
    EXPECT_EQ(bRed, red);
    EXPECT_EQ(bBlue, blue);
}

// A land mine that one player sets down lies where he set it for the other too; it goes off when the other steps onto
// it, his own client deciding, and kills him; the kill is the first's.
TEST_F(BattleProcessesTest, AMineThatOnePlayerSetsDownIsSeenByTheOtherAndKillsHimWhenHeStepsOnIt) {
    ASSERT_TRUE(PlayBoth("net/placed_role.lua")) << Outputs();
    EXPECT_LT(glm::distance(ReadPlace(marks.Read("a.placed")), ReadPlace(marks.Read("b.sees"))), 0.2f);
    EXPECT_EQ(marks.Read("a.gone"), "1") << "the owner's frags";
    EXPECT_EQ(marks.Read("b.gone"), "1") << "the victim's deaths";
}

// Survival for two: each client spawns its share of the wave and shows the other's monsters as copies that walk;
// both shoot whatever monster is nearest, the owners count the health, and both agree on the kills and the end. The
// two scripted players win most battles, but the wave may also bring the car down on the wall clock: either way both
// must see the same end.
TEST_F(BattleProcessesTest, TwoPlayersHoldOutAgainstOneWaveOfMonstersAndAgreeOnItsKillsAndTheEnd) {
    ASSERT_TRUE(PlayBoth("net/survival_role.lua")) << Outputs();
    EXPECT_EQ(marks.Read("a.copy"), "walks");
    EXPECT_EQ(marks.Read("b.copy"), "walks");
    EXPECT_EQ(marks.Read("a.kills"), marks.Read("b.kills"));
    EXPECT_FALSE(marks.Read("a.kills").starts_with("0/")) << "nobody killed a monster";
    std::string result = marks.Read("a.result");
    EXPECT_TRUE(result == "Victory" || result == "Defeat") << result;
    EXPECT_EQ(marks.Read("b.result"), result);
}

// A fallen player is revived by the other in survival: both see the token where he fell, the other walks into it, and
// the fallen one comes back there on his own client and on the other's, who earns the rescue. The car's slot that
// the other then takes goes for both.
TEST_F(BattleProcessesTest, AFallenPlayerIsRevivedAtHisTokenByTheOtherAndBothSeeHimBackThere) {
    ASSERT_TRUE(PlayBoth("net/revive_role.lua")) << Outputs();
    engine::Vec3 token = ReadPlace(marks.Read("a.token"));
    EXPECT_LT(glm::distance(token, ReadPlace(marks.Read("b.token"))), 0.2f);
    // He comes back on his token, where the mate who touched it stands: the two bodies push each other a little apart.
    EXPECT_LT(glm::distance(token, ReadPlace(marks.Read("a.back"))), 1.5f)
        << marks.Read("a.token") << " and " << marks.Read("a.back");
    EXPECT_LT(glm::distance(ReadPlace(marks.Read("a.back")), ReadPlace(marks.Read("b.sees"))), 0.5f)
        << marks.Read("a.back") << " and " << marks.Read("b.sees");
    EXPECT_EQ(marks.Read("b.saves"), "1");
    EXPECT_EQ(marks.Read("b.slots"), "3") << "the slot taken is gone";
    EXPECT_EQ(marks.Read("a.slots"), "3") << "and gone for the other too";
}

}  // namespace
}  // namespace velk
