#include <fmt/format.h>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "tests/services/realtime/realtime_fixture.h"

namespace services::realtime {
namespace {

using engine::Table;
using engine::Value;
namespace Clock = engine::Clock;

constexpr double kFrame = 1.0 / 60;
constexpr int kMostFrames = 3;

// The server and its clients on a virtual clock, driven frame by frame as velk-drive drives the game.
class VirtualRealtimeTest : public RealtimeTest {
protected:
    void SetUp() override {
        Clock::MakeVirtual(1.8e9);
        listening = engine::ListenToLog([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        RealtimeTest::SetUp();
    }

    HeardClient& Add() {
        HeardClient& heard = *clients.emplace_back(std::make_unique<HeardClient>());
        heard.client.Connect({.port = server->port(), .zone = "velk"});
        return heard;
    }

    // Waits for what is under way without moving the clock, then lets every client hear what came.
    void Settle() {
        Clock::WaitUntilIdle();
        for (auto& heard : clients) heard->client.ProcessEvents();
    }

    void Frame() {
        Settle();
        Clock::Advance(kFrame);
    }

    // The frames it took, or kMostFrames + 1 when it did not come about.
    int FramesUntil(const std::function<bool()>& done) {
        int frames = 0;
        for (; frames <= kMostFrames && !done(); ++frames) Frame();
        return frames;
    }

    void LogIn(HeardClient& heard, std::string_view playerId) {
        heard.client.Login("guest", "velk",
                           Table{{"t", std::uint8_t{1}}, {"get", fmt::format("id={}&token=good", playerId)}});
    }

    void JoinArena(HeardClient& heard) {
        heard.client.QuickJoinOrCreateRoom({.isGame = true, .name = "arena"}, {"games"},
                                           {.name = "arena", .groupId = "games"}, std::nullopt);
    }

    static std::vector<std::string> Relayed(const HeardClient& heard) {
        std::vector<std::string> lines;
        for (const Value& event : heard.Responses("rpcs"))
            for (const Value& relayed : event["params"]["a"].AsArray())
                lines.emplace_back(engine::AsText(relayed["o"].AsBytes()));
        return lines;
    }

    Clock::Keeper keeper;  // the next test finds the clock as this one found it
    std::vector<std::string> errors;
    engine::Subscription listening;
};

TEST_F(VirtualRealtimeTest, AnAnswerArrivesBeforeTheClockMovesOnAndABatchWithTheNextFrame) {
    HeardClient& heard = Add();
    double start = Clock::Monotonic();
    Settle();
    EXPECT_TRUE(heard.client.IsConnected());
    LogIn(heard, "7");
    Settle();
    EXPECT_EQ(heard.Count("login"), 1);
    JoinArena(heard);
    Settle();
    ASSERT_EQ(heard.Count("roomJoin"), 1);
    EXPECT_EQ(Clock::Monotonic(), start);

    int room = heard.client.GetRoomByName("arena")->id;
    Rpc(heard, room, 1, "hello", 1);
    // One frame's step makes the batch due, and the next frame's wait takes it in.
    EXPECT_EQ(FramesUntil([&] { return Relayed(heard) == std::vector<std::string>{"hello"}; }), 2);
    // The server's clock is the virtual one: the batch went out in the last frame's wait, before its step.
    double stamp = static_cast<double>(heard.Responses("rpcs").back()["params"]["t"].AsInt());
    EXPECT_NEAR(stamp, (Clock::Monotonic() - kFrame) * 1000 + 1, 1.0);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(VirtualRealtimeTest, TwoClientsHearTheOrderInWhichTheyCalled) {
    HeardClient& first = Add();
    HeardClient& second = Add();
    Settle();
    LogIn(first, "1");
    LogIn(second, "2");
    Settle();
    JoinArena(first);
    Settle();
    JoinArena(second);
    Settle();
    int room = first.client.GetRoomByName("arena")->id;
    ASSERT_EQ(second.Count("roomJoin"), 1);

    std::vector<std::string> sent;
    for (int round = 0; round < 10; ++round) {
        for (auto [heard, name] : {std::pair{&first, "a"}, {&second, "b"}}) {
            sent.push_back(fmt::format("{}{}", name, round));
            Rpc(*heard, room, 1, sent.back(), 1);
        }
        if (round % 3 == 0) Frame();
    }
    EXPECT_LE(FramesUntil([&] { return Relayed(first).size() == sent.size() && Relayed(second) == Relayed(first); }),
              2);
    EXPECT_EQ(Relayed(first), sent);
    EXPECT_EQ(Relayed(second), sent);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(VirtualRealtimeTest, AServerThatStopsMidRequestEndsTheHoldWithAnError) {
    HeardClient& heard = Add();
    Settle();
    LogIn(heard, "7");
    Settle();
    ASSERT_EQ(heard.Count("login"), 1);
    server->Stop();
    heard.client.SetUserVariables(Table{{"score", 1}});
    Clock::WaitUntilIdle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("went away"), std::string::npos) << errors[0];
    heard.client.ProcessEvents();
    EXPECT_EQ(heard.Count("connectionLost"), 1);
    EXPECT_FALSE(heard.client.IsConnected());
}

}  // namespace
}  // namespace services::realtime
