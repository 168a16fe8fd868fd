// Attacks on the realtime server from a client that speaks the wire itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "tests/services/realtime/realtime_fixture.h"
#include "tests/services/realtime/wire_peer.h"

namespace services::realtime {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;
using testing::WireFrame;
using testing::WirePeer;

constexpr std::uint8_t kSetRoomVariables = 5, kExtension = 7, kPrivateMessage = 9, kGoOnline = 10, kRoomVariables = 70,
                       kExtensionResponse = 72, kPrivateMessageIn = 74;
constexpr int kWrongPassword = 23, kTooManyRooms = 24;

class RealtimeAttackTest : public RealtimeTest {
protected:
    WirePeer& Peer(int id) {
        WirePeer& peer = *peers.emplace_back(std::make_unique<WirePeer>());
        EXPECT_TRUE(peer.Connect(server->port()));
        if (id > 0) EXPECT_TRUE(peer.LogIn(id));
        return peer;
    }
    // Once the server answers "buds" it has handled everything the peer sent before.
    static void Settle(WirePeer& peer) {
        std::size_t seen = peer.frames.size();
        peer.Send(kExtension, Table{{"cmd", "buds"}, {"params", Table{{"buds", Array{}}}}});
        EXPECT_TRUE(peer.PumpUntil(
            [&] { return peer.frames.size() > seen && peer.LastResponse("buds") == &peer.frames.back(); }));
    }
    static const Value* Listed(const WirePeer& peer, std::string_view room) {
        const WireFrame* list = peer.LastResponse("rlr");
        if (!list) return nullptr;
        for (const Value& entry : list->parameters["params"]["a"].AsArray())
            if (entry["name"].AsText() == room) return &entry;
        return nullptr;
    }
    void TearDown() override {
        peers.clear();
        RealtimeTest::TearDown();
    }
    std::vector<std::unique_ptr<WirePeer>> peers;
};

TEST_F(RealtimeAttackTest, APasswordStaysOnTheServerAndIsCheckedAtTheJoin) {
    WirePeer& creator = Peer(1);
    WirePeer& other = Peer(2);
    WirePeer& invited = Peer(7);
    std::optional<int> locked = creator.JoinOrCreate("42AA11locked", Table{{"pw", "d1g3st"}, {"r", 5}});
    ASSERT_TRUE(locked);
    ASSERT_TRUE(creator.JoinOrCreate("42AA12invite", Table{{"pw", Array{7, "other"}}}));
    ASSERT_TRUE(other.PumpUntil([&] { return Listed(other, "42AA11locked") && Listed(other, "42AA12invite"); }));
    // Listed with its lock, and the secret in no frame that anybody else heard.
    EXPECT_EQ((*Listed(other, "42AA11locked"))["vars"]["pw"], Value(true));
    EXPECT_EQ((*Listed(other, "42AA12invite"))["vars"]["pw"], Value(Array{7, true}));
    for (const WirePeer* peer : {&other, &creator})
        for (const WireFrame& frame : peer->frames)
            EXPECT_EQ(frame.parameters.ToString().find("d1g3st"), std::string::npos) << frame.parameters.ToString();

    struct Case {
        std::string room;
        WirePeer* joiner;
        Value password;
        bool enters;
    } cases[] = {
        {"42AA11locked", &other, Value(), false},  {"42AA11locked", &other, Value("D1G3ST"), false},
        {"42AA11locked", &other, Value(7), false}, {"42AA12invite", &other, Value(), false},
        {"42AA12invite", &invited, Value(), true}, {"42AA11locked", &other, Value("d1g3st"), true},
    };
    for (const Case& attempt : cases) {
        std::optional<int> joined = attempt.joiner->Join(attempt.room, attempt.password);
        EXPECT_EQ(joined.has_value(), attempt.enters) << attempt.room << " " << attempt.password.ToString();
        if (!attempt.enters) EXPECT_EQ(attempt.joiner->lastError, kWrongPassword);
    }
    // The master writing back the variables as he read them keeps the password.
    creator.Send(kSetRoomVariables, Table{{"room", *locked}, {"vars", Table{{"pw", true}, {"r", 6}}}});
    Settle(creator);
    ASSERT_TRUE(creator.Last(kRoomVariables));
    EXPECT_EQ(creator.Last(kRoomVariables)->parameters["vars"]["r"], Value(6));
    // A join-or-create that finds the room is a join, and asks the same.
    WirePeer& third = Peer(3);
    EXPECT_FALSE(third.JoinOrCreate("42AA11locked"));
    EXPECT_EQ(third.lastError, kWrongPassword);
}

// The invitation list goes to everybody in the lobby: it names players by number, and no more than the room holds.
TEST_F(RealtimeAttackTest, AnInvitationListNamesNoMorePlayersThanTheRoomHoldsAndOnlyByNumber) {
    WirePeer& master = Peer(1);
    WirePeer& invited = Peer(7);
    Array crowd(40, Value(7));
    crowd.push_back(Value());
    EXPECT_FALSE(master.JoinOrCreate("42AA11crowd", Table{{"pw", crowd}}));
    EXPECT_FALSE(master.JoinOrCreate("42AA11named", Table{{"pw", Array{"7", Value()}}}));
    std::optional<int> room = master.JoinOrCreate("42AA11fair", Table{{"pw", Array{2, "d1g3st"}}});
    ASSERT_TRUE(room);
    master.Send(kSetRoomVariables, Table{{"room", *room}, {"vars", Table{{"pw", crowd}}}});
    master.Send(kSetRoomVariables, Table{{"room", *room}, {"vars", Table{{"pw", Array{Value(7.0), true}}}}});
    Settle(master);
    EXPECT_EQ(master.Count(kRoomVariables), 0);
    EXPECT_FALSE(invited.Join("42AA11fair"));
    master.Send(kSetRoomVariables, Table{{"room", *room}, {"vars", Table{{"pw", Array{7, true}}}}});
    ASSERT_TRUE(master.PumpUntil([&] { return master.Count(kRoomVariables) == 1; }));
    EXPECT_TRUE(invited.Join("42AA11fair"));
}

TEST_F(RealtimeAttackTest, OnlyTheMasterWritesTheMastersVariables) {
    engine::Clock::Keeper keeper;
    engine::Clock::MakeVirtual(1'000);  // the refusals' lines keep quiet for as long as the test runs
    int refusals = 0;
    engine::Subscription listening = engine::ListenToLog([&](engine::LogLevel, std::string_view line) {
        if (line.find("may not set") != std::string_view::npos) ++refusals;
    });
    WirePeer& master = Peer(1);
    WirePeer& member = Peer(2);
    std::optional<int> room = master.JoinOrCreate("42AA11duel", Table{{"m", std::int64_t{3}}, {"pw", "d1g3st"}});
    ASSERT_TRUE(room);
    ASSERT_TRUE(member.JoinOrCreate("42AA11duel", {}, "d1g3st"));
    // The lobby's choices and the mode's shared state too: the asked map, the voted game type, a bomb round's number
    // and winner, a survival battle's state and wave, a clan war's id and its clans' ratings.
    for (std::string_view name : {"m", "_m", "!g", "cids", "!t", "!et", "wrmu", "!sqn", "pw", "@rnd", "@rndw", "@endt",
                                  "state", "wave", "nextwave", "time", "warid", "rc17"}) {
        member.Send(kSetRoomVariables, Table{{"room", *room}, {"vars", Table{{Value(name), Value()}}}});
        member.Send(
            kExtension,
            Table{{"cmd", "cas"}, {"room", *room}, {"params", Table{{"p", Table{{Value(name), 1}}}, {"e", Table{}}}}});
    }
    Settle(member);
    Settle(master);
    EXPECT_EQ(master.Count(kRoomVariables), 0);
    EXPECT_EQ(refusals, 1) << "a flood of refused writes gives one line";

    // Other variables are anybody's, and the master's own writes are heard by all.
    member.Send(kSetRoomVariables, Table{{"room", *room}, {"vars", Table{{"waitTime", 2.5}}}});
    master.Send(kSetRoomVariables, Table{{"room", *room}, {"vars", Table{{"m", std::int64_t{4}}}}});
    ASSERT_TRUE(member.PumpUntil([&] { return member.Count(kRoomVariables) == 2; }));
    EXPECT_EQ(member.Last(kRoomVariables)->parameters["vars"]["m"], Value(std::int64_t{4}));
}

TEST_F(RealtimeAttackTest, SilentConnectionsAreDroppedAndOneAddressHoldsABoundedNumber) {
    RealtimeServerOptions options;
    options.zone.loginWindow = 0.3;
    options.connectionsPerAddress = 3;
    Restart(std::move(options));
    WirePeer& silent = Peer(0);
    WirePeer& honest = Peer(1);
    WirePeer& second = Peer(0);
    WirePeer& refused = *peers.emplace_back(std::make_unique<WirePeer>());
    refused.Connect(server->port());
    EXPECT_TRUE(refused.PumpUntil([&] { return refused.dropped(); }));
    ASSERT_TRUE(silent.PumpUntil([&] {
        second.Pump();
        honest.Pump();
        return silent.dropped() && second.dropped();
    }));
    // The honest one, logged in, stays; and the places are free again.
    Settle(honest);
    EXPECT_TRUE(honest.connected());
    EXPECT_TRUE(Peer(2).connected());
}

TEST_F(RealtimeAttackTest, ThePlayersRoomsAndTheListAreBounded) {
    WirePeer& hoarder = Peer(1);
    WirePeer& lobby = Peer(2);
    std::string big(60 * 1024, 'x');
    ASSERT_TRUE(hoarder.JoinOrCreate("42AA11one", Table{{"junk", big}, {"r", 1}}));
    ASSERT_TRUE(hoarder.JoinOrCreate("42AA11two", Table{{"junk", big}}));
    EXPECT_FALSE(hoarder.JoinOrCreate("42AA11three", Table{{"junk", big}}));
    EXPECT_EQ(hoarder.lastError, kTooManyRooms);
    ASSERT_TRUE(lobby.PumpUntil([&] { return Listed(lobby, "42AA11two") != nullptr; }));
    EXPECT_FALSE(Listed(lobby, "42AA11three"));
    // The list keeps what a lobby reads and leaves the bulk to the members.
    const Value& one = (*Listed(lobby, "42AA11one"))["vars"];
    EXPECT_EQ(one["r"], Value(1));
    EXPECT_FALSE(one.Has("junk"));
}

TEST_F(RealtimeAttackTest, NestedArraysOfAWholeFrameAreRefusedAndTheConnectionGoesOn) {
    WirePeer& attacker = Peer(1);
    std::vector<std::uint8_t> frame{kSetRoomVariables, 12, 1, 0, 0, 0, 4, 0, 'v', 'a', 'r', 's'};
    while (frame.size() < 256 * 1024 - 5) {
        frame.push_back(11);
        auto left = static_cast<std::uint32_t>(256 * 1024 - frame.size());
        for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<std::uint8_t>(left >> shift));
    }
    attacker.SendRaw(frame);
    Settle(attacker);
    EXPECT_TRUE(attacker.connected());
}

// Whatever a sender writes into his private message, the receiver hears the sender that the server knows; a message
// past its bound or of the wrong kinds goes nowhere, and a flood is cut to the allowance while others write on.
TEST_F(RealtimeAttackTest, PrivateMessagesNameTheirRealSenderAndAFloodIsCut) {
    WirePeer& ann = Peer(1);
    WirePeer& bob = Peer(2);
    WirePeer& eve = Peer(3);
    auto to = [&](const WirePeer& peer, Value text, Value params = {}) {
        return Table{{"to", peer.userId},
                     {"text", std::move(text)},
                     {"params", std::move(params)},
                     {"user", ann.userId},
                     {"name", "1"}};
    };
    eve.Send(kPrivateMessage, to(bob, "hi", Table{{"s0", Array{Value("Ann"), Value("hi")}}, {"user", ann.userId}}));
    ASSERT_TRUE(bob.PumpUntil([&] { return bob.Count(kPrivateMessageIn) == 1; }));
    EXPECT_EQ(bob.Last(kPrivateMessageIn)->parameters["user"], Value(eve.userId));
    EXPECT_EQ(bob.Last(kPrivateMessageIn)->parameters["name"], Value("3"));

    eve.Send(kPrivateMessage, to(bob, std::string(5000, 'x')));
    eve.Send(kPrivateMessage, to(bob, 17));
    eve.Send(kPrivateMessage, to(bob, "x", Value(Array{})));
    for (int i = 0; i < 100; ++i) eve.Send(kPrivateMessage, to(bob, "flood"));
    Settle(eve);
    ann.Send(kPrivateMessage, to(bob, "still here"));
    ASSERT_TRUE(bob.PumpUntil([&] { return bob.Last(kPrivateMessageIn)->parameters["text"] == Value("still here"); }));
    int flooded = bob.Count(kPrivateMessageIn) - 2;
    EXPECT_GE(flooded, static_cast<int>(Zone::kChatBurst) - 1);
    EXPECT_LE(flooded, static_cast<int>(Zone::kChatBurst) + 4);  // and what the allowance regains meanwhile
    for (const WireFrame& frame : bob.frames)
        if (frame.code == kPrivateMessageIn) EXPECT_NE(frame.parameters["text"].AsText().size(), 5000u);
}

TEST_F(RealtimeAttackTest, PresenceIsToldToItsFollowersAndWhatOneFollowsIsBounded) {
    Befriend("1", "2");
    Befriend("1", "9");
    WirePeer& ann = Peer(1);
    WirePeer& bob = Peer(2);
    auto told = [&] {
        std::vector<Value> all;
        for (const WireFrame& frame : ann.frames)
            if (frame.code == kExtensionResponse && frame.parameters["cmd"] == Value("presence"))
                for (const Value& user : frame.parameters["params"]["users"].AsArray()) all.push_back(user);
        return all;
    };
    ann.Send(kExtension, Table{{"cmd", "presence"}, {"params", Table{{"users", Array{Value("2"), Value("9"), 5}}}}});
    ASSERT_TRUE(ann.PumpUntil([&] { return told().size() == 2; }));
    EXPECT_EQ(told()[0], Value(Table{{"n", "2"}, {"s", 2}}));
    EXPECT_EQ(told()[1], Value(Table{{"n", "9"}, {"s", 0}}));

    bob.Send(kGoOnline, Table{{"online", false}});
    ASSERT_TRUE(ann.PumpUntil([&] { return told().size() == 3; }));
    EXPECT_EQ(told()[2], Value(Table{{"n", "2"}, {"s", 0}}));
    Peer(9);
    ASSERT_TRUE(ann.PumpUntil([&] { return told().size() == 4; }));
    EXPECT_EQ(told()[3], Value(Table{{"n", "9"}, {"s", 2}}));

    WirePeer& hoarder = Peer(4);
    Array many;
    for (int i = 0; i < 300; ++i) many.push_back(std::to_string(1000 + i));
    hoarder.Send(kExtension, Table{{"cmd", "presence"}, {"params", Table{{"users", many}}}});
    ASSERT_TRUE(hoarder.PumpUntil([&] { return hoarder.LastResponse("presence") != nullptr; }));
    EXPECT_EQ(hoarder.LastResponse("presence")->parameters["params"]["users"].size(), Zone::kMaxWatched);
}

// A stranger who names a player hears of him what he would of one offline with no room, now and at each change;
// his friend hears the truth. A friendship counts from the next request or change.
TEST_F(RealtimeAttackTest, OnlyFriendsHearAPlayersPresenceAndRoom) {
    Befriend("1", "2");
    WirePeer& bob = Peer(2);
    WirePeer& ann = Peer(1);
    WirePeer& eve = Peer(3);
    ASSERT_TRUE(bob.JoinOrCreate("arena"));
    auto buds = [&](WirePeer& asker) {
        auto answers = [&] {
            return std::ranges::count_if(asker.frames, [](const WireFrame& frame) {
                return frame.code == kExtensionResponse && frame.parameters["cmd"] == Value("buds");
            });
        };
        auto before = answers();
        asker.Send(kExtension, Table{{"cmd", "buds"}, {"params", Table{{"buds", Array{Value("2")}}}}});
        EXPECT_TRUE(asker.PumpUntil([&] { return answers() > before; }));
        return asker.LastResponse("buds")->parameters["params"]["buds"];
    };
    auto presence = [](const WirePeer& follower) {
        std::vector<Value> told;
        for (const WireFrame& frame : follower.frames)
            if (frame.code == kExtensionResponse && frame.parameters["cmd"] == Value("presence"))
                for (const Value& user : frame.parameters["params"]["users"].AsArray()) told.push_back(user["s"]);
        return told;
    };
    EXPECT_EQ(buds(ann), Value(Array{Table{{"n", "2"}, {"o", true}, {"r", "arena"}}}));
    EXPECT_EQ(buds(eve), Value(Array{Table{{"n", "2"}, {"o", false}}}));
    for (WirePeer* follower : {&ann, &eve})
        follower->Send(kExtension, Table{{"cmd", "presence"}, {"params", Table{{"users", Array{Value("2")}}}}});
    ASSERT_TRUE(ann.PumpUntil([&] { return presence(ann).size() == 1; }));
    bob.Send(kGoOnline, Table{{"online", false}});
    bob.Send(kGoOnline, Table{{"online", true}});
    ASSERT_TRUE(ann.PumpUntil([&] { return presence(ann).size() == 3; }));
    Settle(eve);
    EXPECT_EQ(presence(ann), (std::vector<Value>{Value(2), Value(0), Value(2)}));
    EXPECT_EQ(presence(eve), std::vector<Value>{Value(0)});

    Befriend("3", "2");
    EXPECT_EQ(buds(eve), Value(Array{Table{{"n", "2"}, {"o", true}, {"r", "arena"}}}));
    bob.Send(kGoOnline, Table{{"online", false}});
    bob.Send(kGoOnline, Table{{"online", true}});
    ASSERT_TRUE(eve.PumpUntil([&] { return presence(eve).size() == 3; }));
    EXPECT_EQ(presence(eve), (std::vector<Value>{Value(0), Value(0), Value(2)}));
}

}  // namespace
}  // namespace services::realtime
