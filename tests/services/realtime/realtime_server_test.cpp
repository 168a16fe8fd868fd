/*
 * Puts a server through logins, rooms, relayed calls, variables, chat and timeouts, and compares
 * what the clients of the fixture recorded. A test usually logs players in, joins them to a room,
 * sends requests and pumps until a known event arrives before it compares the rest. To show that
 * something did not happen, it sends a later request and waits for that answer first. User ids are
 * read from the clients, while actor numbers follow from the order of the joins and are written
 * out as plain numbers.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/clock.h"
#include "services/wire/realtime_frame.h"

#include "tests/services/realtime/realtime_fixture.h"

namespace services::realtime {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;

// Every relayed event a client heard, as "sender:content", in order.
std::vector<std::string> Relayed(const HeardClient& heard) {
    // Flattens the batches, so how the server grouped the events makes no difference to a
    // comparison. A batch without events, such as the answer to "tck", adds nothing. An event with
    // "u" 5 and the bytes "hello" becomes "5:hello".
    std::vector<std::string> seen;
    for (const Value& batch : heard.Responses("rpcs"))
        for (const Value& event : batch["params"]["a"].AsArray())
            seen.push_back(fmt::format("{}:{}", event["u"].AsInt(), engine::AsText(event["o"].AsBytes())));
    return seen;
}

// Needs a client that is logged in: MySelf gives null once the connection is closed.
int UserId(const HeardClient& heard) { return heard.client.MySelf()->id; }

TEST_F(RealtimeTest, LoginNamesTheUserByTheVerifiedIdAndRefusesOthers) {
    HeardClient& player = LoggedIn("4711");
    ASSERT_TRUE(player.client.MySelf());
    EXPECT_EQ(player.client.MySelf()->name, "4711");
    EXPECT_TRUE(player.client.MySelf()->isItMe);

    // Two ways to be refused: the right zone with a token the check rejects gives error 3, and a
    // good token for a zone the server does not have gives error 2.
    HeardClient& stranger = Connected();
    stranger.client.Login("4711", "velk", Table{{"t", std::uint8_t{1}}, {"get", "id=4711&token=bad"}});
    HeardClient& lost = Connected();
    lost.client.Login("1", "elsewhere", Table{{"t", std::uint8_t{1}}, {"get", "id=1&token=good"}});
    ASSERT_TRUE(PumpUntil([&] { return stranger.Count("loginError") == 1 && lost.Count("loginError") == 1; }));
    EXPECT_EQ(stranger.Of("loginError")[0]["errorCode"].AsInt(), 3);
    EXPECT_EQ(lost.Of("loginError")[0]["errorCode"].AsInt(), 2);
    EXPECT_EQ(stranger.Count("login"), 0);

    // A refused client is no member of anything: its join goes nowhere, while the player's own join is answered.
    stranger.client.QuickJoinOrCreateRoom({.name = "arena"}, {"games"}, {.name = "arena", .groupId = "games"}, {});
    JoinGame(player, "arena");
    EXPECT_EQ(stranger.Count("roomJoin"), 0);
    EXPECT_EQ(player.client.GetRoomByName("arena")->members.size(), 1u);

    // The same player logging in again takes the place of his older connection, which leaves the room.
    HeardClient& watcher = LoggedIn("5");
    JoinGame(watcher, "arena");
    HeardClient& again = LoggedIn("4711");
    // The older connection has to be told as well, so the wait covers both the watcher's view of
    // the exit and the loss on the replaced client.
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count("userExitRoom") == 1 && player.Count("connectionLost") == 1; }));
    EXPECT_EQ(watcher.Of("userExitRoom")[0]["name"], Value("4711"));
    EXPECT_EQ(again.client.MySelf()->name, "4711");
}

TEST_F(RealtimeTest, JoinOrCreateGathersPlayersWithGrowingActorNumbers) {
    HeardClient& first = LoggedIn("1");
    HeardClient& second = LoggedIn("2");
    HeardClient& third = LoggedIn("3");
    // Only this join creates the room, so its variables are the ones that count. The later joins
    // pass none and must still find mode at 2.
    int room = JoinGame(first, "arena", Table{{"mode", 2}});
    EXPECT_EQ(JoinGame(second, "arena"), room);
    EXPECT_EQ(JoinGame(third, "arena"), room);
    // Each member hears of those who come after him: the first of two, the second of one.
    ASSERT_TRUE(PumpUntil([&] { return first.Count("userEnterRoom") == 2 && second.Count("userEnterRoom") == 1; }));

    const RealtimeClient::Room* seen = third.client.GetRoomById(room);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->variables[Value("mode")], Value(2));
    std::vector<int> actors;
    // MemberOf looks a member up by user id, and playerId is his actor number in this room. The
    // third client must know the numbers of those who were there before him.
    for (auto* heard : {&first, &second, &third}) actors.push_back(seen->MemberOf(UserId(*heard))->playerId);
    EXPECT_EQ(actors, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(third.client.GetUserById(UserId(first))->name, "1");

    // The clock comes first after the join, small and above 0.
    for (auto* heard : {&first, &second, &third}) {
        // Finds the roomJoin event by its type, so that join[1] below is whatever the client heard
        // directly after it. JoinGame has already waited for that response.
        auto join =
            std::ranges::find(heard->events, Value("roomJoin"), [](const Value& event) { return event["type"]; });
        ASSERT_NE(join + 1, heard->events.end());
        EXPECT_EQ(join[1]["cmd"].AsText(), "rpcs");
        std::int64_t clock = join[1]["params"]["t"].AsInt64();
        EXPECT_GT(clock, 0);
        EXPECT_LT(clock, 60'000);
    }

    // "tck" is answered with a batch of no events, for the clock.
    std::size_t batches = second.Responses("rpcs").size();
    second.client.ExtensionRequest("tck", Table{{"lag", 1.5f}}, room);
    ASSERT_TRUE(PumpUntil([&] { return second.Responses("rpcs").size() == batches + 1; }));
    EXPECT_TRUE(second.Responses("rpcs").back()["params"]["a"].AsArray().empty());
    EXPECT_GE(second.Responses("rpcs").back()["params"]["t"].AsInt64(),
              second.Responses("rpcs")[0]["params"]["t"].AsInt64());

    // The one who leaves is told too, with isItMe set. In the others' event "player" is the actor
    // number he had, here 1, and not his user id.
    first.client.LeaveRoom(room);
    ASSERT_TRUE(PumpUntil([&] { return first.Count("userExitRoom") == 1 && third.Count("userExitRoom") == 1; }));
    EXPECT_TRUE(first.Of("userExitRoom")[0]["isItMe"].AsBool());
    EXPECT_TRUE(first.client.JoinedRooms().empty());
    EXPECT_EQ(third.Of("userExitRoom")[0]["player"], Value(1));
    EXPECT_EQ(third.client.GetRoomById(room)->members.size(), 2u);

    // The one who comes back is newest: he never takes the place of the master.
    JoinGame(first, "arena");
    // Numbers are not handed out again: 1 became free, yet the returning player gets 4, the next
    // after 3.
    EXPECT_EQ(first.client.GetRoomById(room)->MemberOf(UserId(first))->playerId, 4);
}

TEST_F(RealtimeTest, RemoteCallsReachTheirReceivers) {
    HeardClient& master = LoggedIn("1");
    HeardClient& sender = LoggedIn("2");
    HeardClient& other = LoggedIn("3");
    int room = JoinGame(master, "arena");
    JoinGame(sender, "arena");
    JoinGame(other, "arena");
    // What goes out with the call, and then which of the three clients should hear it.
    struct Case {
        std::uint8_t receivers;
        Table extra;
        bool master, sender, other;
    };
    // Receivers 0 reaches everyone but the sender, 1 includes him, and 2 reaches the master alone.
    // A list under "r" decides instead of the receivers and holds actor numbers, which follow the
    // joins: master 1, sender 2, other 3. So {3} reaches only the other, and {1, 2} reaches the
    // sender himself although receivers is 0.
    const Case cases[] = {
        {0, {}, true, false, true},
        {1, {}, true, true, true},
        {2, {}, true, false, false},
        {0, {{"r", Array{Value(3)}}}, false, false, true},
        {0, {{"r", Array{Value(1), Value(2)}}}, true, true, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        Rpc(sender, room, 200, fmt::format("call{}", index), cases[index].receivers, cases[index].extra);
        std::string expected = fmt::format("{}:call{}", UserId(sender), index);
        // Exactly one, so a call delivered twice fails as surely as one that got lost.
        auto heardIt = [&](const HeardClient& heard) { return std::ranges::count(Relayed(heard), expected) == 1; };
        // A probe to all after each call: once all have it, the call has come wherever it goes.
        Rpc(sender, room, 1, fmt::format("probe{}", index), 1);
        // Receivers 1 brings the probe to the sender as well, so the same wait serves all three
        // clients. The index in the text keeps it apart from the probes of earlier rows.
        std::string probe = fmt::format("{}:probe{}", UserId(sender), index);
        ASSERT_TRUE(PumpUntil([&] {
            return std::ranges::count(Relayed(master), probe) && std::ranges::count(Relayed(sender), probe) &&
                   std::ranges::count(Relayed(other), probe);
        }));
        EXPECT_EQ(heardIt(master), cases[index].master) << index;
        EXPECT_EQ(heardIt(sender), cases[index].sender) << index;
        EXPECT_EQ(heardIt(other), cases[index].other) << index;
    }
}

TEST_F(RealtimeTest, AllMembersHearOneOrderOfEvents) {
    std::vector<HeardClient*> members;
    int room = 0;
    for (std::string id : {"1", "2", "3"}) {
        members.push_back(&LoggedIn(id));
        room = JoinGame(*members.back(), "arena");
    }
    // The members' requests are interleaved without waiting for answers, so that calls and
    // variable changes from three connections meet at the server.
    for (int round = 0; round < 20; ++round) {
        for (HeardClient* member : members) {
            Rpc(*member, room, 1, fmt::format("r{}", round), 1);
            if (round % 5 == 0)
                member->client.SetRoomVariables(room, Table{{"turn", fmt::format("{}-{}", UserId(*member), round)}});
        }
    }
    // Puts calls and variable changes into one list, so that their order relative to each other is
    // compared too. The variable is read from "now", which the fixture stored when the event was
    // heard; the room itself would show only the last value.
    auto story = [&](const HeardClient& heard) {
        std::vector<std::string> lines;
        for (const Value& event : heard.events) {
            if (event["cmd"].AsText() == "rpcs")
                for (const Value& relayed : event["params"]["a"].AsArray())
                    lines.push_back(fmt::format("{}:{}", relayed["u"].AsInt(), engine::AsText(relayed["o"].AsBytes())));
            if (event["type"].AsText() == "roomVariablesUpdate")
                lines.push_back(fmt::format("variables {}", event["now"]["turn"].AsText()));
        }
        return lines;
    };
    ASSERT_TRUE(PumpUntil([&] {
        // 20 rounds of 3 calls make 60 lines. The variable is set in rounds 0, 5, 10 and 15 by
        // each of the 3 members, which makes 12 more.
        return std::ranges::all_of(members, [&](HeardClient* member) { return story(*member).size() == 60 + 12; });
    }));
    EXPECT_EQ(story(*members[0]), story(*members[1]));
    EXPECT_EQ(story(*members[0]), story(*members[2]));
    // And it is the order in which each sender sent: his call, then his variable, then his next call.
    std::vector<std::string> lines = story(*members[0]);
    for (HeardClient* member : members) {
        for (int round = 0; round < 20; round += 5) {
            // The position of a line in the story. A line that is not there gives the size of the
            // list, so a missing variable would fail the second comparison below. The last round
            // checked is 15, and its following call r16 exists.
            auto at = [&](const std::string& line) { return std::ranges::find(lines, line) - lines.begin(); };
            std::string variable = fmt::format("variables {}-{}", UserId(*member), round);
            EXPECT_LT(at(fmt::format("{}:r{}", UserId(*member), round)), at(variable));
            EXPECT_LT(at(variable), at(fmt::format("{}:r{}", UserId(*member), round + 1)));
        }
    }
}

TEST_F(RealtimeTest, TheCacheIsReplayedAfterTheJoinAndRemovalsNameWhatGoes) {
    HeardClient& creator = LoggedIn("1");
    HeardClient& keeper = LoggedIn("2");
    int room = JoinGame(creator, "arena");
    JoinGame(keeper, "arena");
    // Under "c", 4 keeps the event for as long as its sender stays, 5 keeps it for the room, and 6
    // removes what was kept. "i" is the key that a removal can name.
    Rpc(creator, room, 202, "crate", 0, {{"c", std::uint8_t{4}}, {"i", 7}});
    Rpc(creator, room, 202, "door", 0, {{"c", std::uint8_t{5}}, {"i", 8}});
    // Shares key 8 with the door and is kept beside it instead of replacing it, as the replay to
    // the late player shows.
    Rpc(creator, room, 200, "open", 0, {{"c", std::uint8_t{4}}, {"i", 8}});
    Rpc(creator, room, 150, "score", 0, {{"c", std::uint8_t{4}}});
    // The removals carry other content than what they remove: the key names it, or without a key the content.
    Rpc(creator, room, 202, "gone 7", 0, {{"c", std::uint8_t{6}}, {"i", 7}});
    Rpc(creator, room, 150, "score", 0, {{"c", std::uint8_t{6}}});
    // Once this is answered the server has handled all that came before it.
    creator.client.ExtensionRequest("buds", Table{}, std::nullopt);
    // The four are crate, door, open and score: the events were relayed as they were cached, while
    // the two removals are not passed on to the keeper.
    ASSERT_TRUE(PumpUntil([&] { return Relayed(keeper).size() == 4 && creator.Responses("buds").size() == 1; }));

    HeardClient& late = LoggedIn("3");
    JoinGame(late, "arena");
    // Compared without pumping again, so the replay must have come by the time JoinGame saw its
    // first batch. Crate and score were removed, and what remains keeps the order in which it was
    // sent.
    EXPECT_EQ(Relayed(late), (std::vector<std::string>{fmt::format("{}:door", UserId(creator)),
                                                       fmt::format("{}:open", UserId(creator))}));

    // The creator leaves: his entries of option 4 go, the global one stays.
    creator.client.LeaveRoom(room);
    ASSERT_TRUE(PumpUntil([&] { return keeper.Count("userExitRoom") == 1; }));
    HeardClient& later = LoggedIn("4");
    JoinGame(later, "arena");
    EXPECT_EQ(Relayed(later), (std::vector<std::string>{fmt::format("{}:door", UserId(creator))}));
}

TEST_F(RealtimeTest, CompareAndSetTreatsNullAsAbsentAndEchoesToTheSetter) {
    HeardClient& setter = LoggedIn("1");
    HeardClient& watcher = LoggedIn("2");
    int room = JoinGame(setter, "arena");
    JoinGame(watcher, "arena");
    // "e" holds the values the room must have now and "p" those to set if it does.
    auto cas = [&](Table expected, Table values) {
        setter.client.ExtensionRequest("cas", Table{{"p", std::move(values)}, {"e", std::move(expected)}}, room);
    };
    // The room has no "round" yet, and expecting null matches that.
    cas({{"round", nullptr}}, {{"round", 1}});
    ASSERT_TRUE(PumpUntil(
        [&] { return setter.Count("roomVariablesUpdate") == 1 && watcher.Count("roomVariablesUpdate") == 1; }));
    EXPECT_EQ(watcher.client.GetRoomById(room)->variables[Value("round")], Value(1));

    cas({{"round", nullptr}}, {{"round", 2}});  // fails: the key is there
    cas({{"round", 5}}, {{"round", 3}});        // fails: another value
    // The expectation holds, as round is still 1. Setting null takes the key away, while winner is
    // added in the same step.
    cas({{"round", 1}}, {{"round", nullptr}, {"winner", "2"}});
    // The two attempts that fail send no update, so the second update is the one from the last
    // request.
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count("roomVariablesUpdate") == 2; }));
    const engine::Table& variables = watcher.client.GetRoomById(room)->variables;
    EXPECT_FALSE(variables.Has(Value("round")));
    EXPECT_EQ(variables[Value("winner")], Value("2"));
    EXPECT_EQ(setter.client.GetRoomById(room)->variables, variables);
    // One update for each of the two attempts that succeeded: a setter whose attempt fails hears
    // no roomVariablesUpdate.
    EXPECT_EQ(setter.Count("roomVariablesUpdate"), 2);
}

TEST_F(RealtimeTest, VariablesPastTheirBoundsAreRefusedWhole) {
    HeardClient& setter = LoggedIn("1");
    int room = JoinGame(setter, "arena");
    Table many;
    // Each of these is small; it is the number of them in one request that gets the set refused.
    for (int index = 0; index < 33; ++index) many.Set(fmt::format("v{}", index), index);
    setter.client.SetRoomVariables(room, many);
    // "kept" would be acceptable alone. It goes along with a value that is too big, so finding it
    // afterwards would mean that the request was applied in part.
    setter.client.SetRoomVariables(room, Table{{"kept", 1}, {"big", std::string(70'000, 'x')}});
    setter.client.SetUserVariables(Table{{"kept", 1}, {"big", std::string(5'000, 'x')}});
    setter.client.SetRoomVariables(room, Table{{"fits", 1}});
    setter.client.SetUserVariables(Table{{"fits", 2}});
    // This client sent its user variable last, so once the update for it is heard, the requests
    // before it have been dealt with.
    ASSERT_TRUE(PumpUntil([&] { return setter.Count("userVariablesUpdate") == 1; }));
    EXPECT_EQ(setter.Count("roomVariablesUpdate"), 1);
    // Compares the whole table, so a leftover "kept" or any of the 33 would show up here.
    EXPECT_EQ(setter.client.GetRoomById(room)->variables, (Table{{"fits", 1}}));
    EXPECT_EQ(setter.client.MySelf()->variables, (Table{{"fits", 2}}));
}

TEST_F(RealtimeTest, TheRoomListHoldsEveryGameRoomAndNoChatRoom) {
    HeardClient& host = LoggedIn("1");
    HeardClient& browser = LoggedIn("2");
    JoinGame(host, "open-room");
    // The host is still in open-room: a client can be in several rooms at once. The variable "\n1"
    // set to false does not keep this room off the list.
    host.client.QuickJoinOrCreateRoom(
        {.name = "hidden-room"}, {"games"},
        {.name = "hidden-room", .groupId = "games", .maxUsers = 8, .variables = {{"\n1", false}}}, {});
    JoinChat(host, "global");
    // Sorted, so that the comparison does not depend on the order in which the list holds the
    // rooms.
    auto names = [&] {
        std::vector<std::string> listed;
        for (const auto& room : browser.client.RoomList()) listed.push_back(room.name);
        std::ranges::sort(listed);
        return listed;
    };
    ASSERT_TRUE(PumpUntil([&] { return names().size() == 2; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"hidden-room", "open-room"}));
    // The browser has joined nothing. What it knows of this room, its variables included, came
    // with the room list.
    const RealtimeClient::Room* hidden = browser.client.GetRoomByName("hidden-room");
    EXPECT_EQ(hidden->maxUsers, 8);
    EXPECT_EQ(hidden->userCount, 1);
    EXPECT_EQ(hidden->variables[Value("\n1")], Value(false));
}

TEST_F(RealtimeTest, ChatRoomsEchoToTheSenderAndReplayTheirHistory) {
    HeardClient& talker = LoggedIn("1");
    int room = JoinChat(talker, "global");
    // The table travels beside the text and must come back unchanged to the sender, who hears his
    // own line like any other member. The next message has none.
    talker.client.PublicMessage(room, "hello", Table{{"s0", Array{Value("Ann"), Value("hello")}}});
    talker.client.PublicMessage(room, "plain");
    ASSERT_TRUE(PumpUntil([&] { return talker.Count("publicMessage") == 2; }));
    EXPECT_EQ(talker.Of("publicMessage")[0]["data"]["s0"], (Value(Array{Value("Ann"), Value("hello")})));
    EXPECT_EQ(talker.Of("publicMessage")[1]["message"], Value("plain"));

    HeardClient& listener = LoggedIn("2");
    EXPECT_EQ(JoinChat(listener, "global"), room);
    const Array& history = listener.Responses("plog").back()["params"]["o"].AsArray();
    ASSERT_EQ(history.size(), 2u);
    // An entry of the history is an array: the sender's user id at 0, the table sent along at 2,
    // and at 3 a number that goes up by one from each message to the next.
    EXPECT_EQ(history[0][0], Value(UserId(talker)));
    EXPECT_EQ(history[0][2]["s0"][1], Value("hello"));
    EXPECT_EQ(history[1][3].AsInt(), history[0][3].AsInt() + 1);
    EXPECT_EQ(listener.Responses("plog").back()["room"], Value(room));
}

// A squad's channel holds five, whatever its creator asked for; the members hear one another's joins, leaves and
// lines, and nobody outside hears them or speaks in it.
TEST_F(RealtimeTest, ASquadChannelHoldsFiveAndOnlyItsMembersHearIt) {
    HeardClient& master = LoggedIn("1");
    master.client.QuickJoinOrCreateRoom({.isGame = false, .name = "sqABCDEFG"}, {"chats"},
                                        {.name = "sqABCDEFG", .groupId = "chats", .isGame = false, .maxUsers = 32},
                                        std::nullopt);
    // Waits for the "plog" that follows a chat join. The request above is written out because
    // JoinChat has no way to ask for a size.
    ASSERT_TRUE(PumpUntil([&] { return master.Responses("plog").size() == 1; }));
    int squad = master.client.GetRoomByName("sqABCDEFG")->id;
    // The creator asked for 32 and gets 5.
    EXPECT_EQ(master.client.GetRoomById(squad)->maxUsers, 5);
    std::vector<HeardClient*> members{&master};
    // Players 2 to 5 join the master, which fills the channel's five places.
    for (int id = 2; id <= 5; ++id) {
        members.push_back(&LoggedIn(std::to_string(id)));
        ASSERT_EQ(JoinChat(*members.back(), "sqABCDEFG"), squad);
    }
    EXPECT_EQ(master.Count("userEnterRoom"), 4);
    HeardClient& outsider = LoggedIn("6");
    // Sent directly, because JoinChat would wait for a "plog" that a refused join does not bring.
    outsider.client.QuickJoinOrCreateRoom({.isGame = false, .name = "sqABCDEFG"}, {"chats"},
                                          {.name = "sqABCDEFG", .groupId = "chats", .isGame = false}, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return outsider.Count("roomJoinError") == 1; }));
    // The outsider knows the room's id, so membership is all that can stop this line.
    outsider.client.PublicMessage(squad, "kick", Table{{"s0", Array{Value("X"), Value("kick"), Value("kick"), "1"}}});
    members[1]->client.PublicMessage(squad, "ready", Table{{"s0", Array{Value("B"), Value("ready")}}});
    ASSERT_TRUE(PumpUntil([&] { return master.Count("publicMessage") == 1; }));
    members[4]->client.LeaveRoom(squad);
    ASSERT_TRUE(PumpUntil([&] { return master.Count("userExitRoom") == 1; }));
    // The line and the exit came before this request. Had the server sent them to the outsider, he
    // would have heard them by the time the answer is in.
    outsider.client.ExtensionRequest("buds", Table{}, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return outsider.Responses("buds").size() == 1; }));
    EXPECT_EQ(outsider.Count("publicMessage"), 0);
    EXPECT_EQ(outsider.Count("userExitRoom"), 0);
    // The first line the master heard is the member's, though the outsider sent his before it.
    EXPECT_EQ(master.Of("publicMessage")[0]["message"], Value("ready"));
    // With a place free the outsider may come in: the code is the squad's only key.
    EXPECT_EQ(JoinChat(outsider, "sqABCDEFG"), squad);
}

TEST_F(RealtimeTest, PrivateMessagesAndBuddiesAreAnswered) {
    // The names that the login check gives out are what friendships are stored under, so these are
    // the ids used in the logins below.
    Befriend("101", "202");
    HeardClient& ann = LoggedIn("101");
    HeardClient& bob = LoggedIn("202");
    // "priv" addresses the receiver by his player id "202", while PrivateMessage below takes the
    // user id of the session.
    ann.client.ExtensionRequest(
        "priv", Table{{"l", "202"}, {"m", "hi"}, {"d", Table{{"s0", Array{Value("Ann"), Value("hi")}}}}}, std::nullopt);
    bob.client.PrivateMessage(UserId(ann), "back");
    ann.client.ExtensionRequest("buds", Table{{"buds", Array{Value("202"), Value("999")}}}, std::nullopt);
    // A number where a list belongs is still answered, with an empty list. That is why two
    // responses are awaited.
    ann.client.ExtensionRequest("buds", Table{{"buds", 17}}, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] {
        return bob.Count("privateMessage") == 1 && ann.Count("privateMessage") == 1 &&
               ann.Responses("buds").size() == 2;
    }));
    EXPECT_EQ(bob.Of("privateMessage")[0]["senderName"], Value("101"));
    EXPECT_EQ(bob.Of("privateMessage")[0]["data"]["s0"][1], Value("hi"));
    EXPECT_EQ(ann.Of("privateMessage")[0]["message"], Value("back"));
    // Each name asked for gets an entry in the order asked: 202 is a friend and online, while 999,
    // with no such friend or login, is reported as not online.
    EXPECT_EQ(ann.Responses("buds")[0]["params"]["buds"],
              (Value(Array{Table{{"n", "202"}, {"o", true}}, Table{{"n", "999"}, {"o", false}}})));
    EXPECT_EQ(ann.Responses("buds")[1]["params"]["buds"], Value(Array{}));

    bob.client.GoOnline(false);
    // Sent on the same connection after GoOnline, so its answer shows that the server has taken in
    // the change before Ann asks again. Bob stays connected throughout.
    bob.client.ExtensionRequest("buds", Table{}, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return bob.Responses("buds").size() == 1; }));
    ann.client.ExtensionRequest("buds", Table{{"buds", Array{Value("202")}}}, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return ann.Responses("buds").size() == 3; }));
    EXPECT_EQ(ann.Responses("buds")[2]["params"]["buds"][0]["o"], Value(false));
}

TEST_F(RealtimeTest, ARoomThatUsedUpItsActorNumbersAdmitsNobodyMore) {
    HeardClient& stayer = LoggedIn("1");
    HeardClient& visitor = LoggedIn("2");
    int room = JoinGame(stayer, "arena");
    // The stayer holds number 1, so the visitor's 30 joins use up 2 to 31. Leaving gives no number
    // back, and the next join is refused although only one player is in the room.
    for (int actor = 2; actor <= 31; ++actor) {
        JoinGame(visitor, "arena");
        ASSERT_EQ(visitor.client.GetRoomById(room)->MemberOf(UserId(visitor))->playerId, actor);
        visitor.client.LeaveRoom(room);
        ASSERT_TRUE(PumpUntil([&] { return visitor.client.JoinedRooms().empty(); }));
    }
    // Written out rather than sent through JoinGame, which would wait for the batch that follows a
    // successful join.
    visitor.client.QuickJoinOrCreateRoom({.name = "arena"}, {"games"}, {.name = "arena", .groupId = "games"}, {});
    ASSERT_TRUE(PumpUntil([&] { return visitor.Count("roomJoinError") == 1; }));
    EXPECT_TRUE(visitor.client.JoinedRooms().empty());

    // Chat rooms give out no actor numbers for killers, and stay open.
    JoinChat(stayer, "global");
    // 32 visits are more than the numbers a game room has to give.
    for (int visit = 0; visit < 32; ++visit) {
        int chat = JoinChat(visitor, "global");
        ASSERT_NE(chat, 0) << visit;
        visitor.client.LeaveRoom(chat);
        ASSERT_TRUE(PumpUntil([&] { return visitor.client.JoinedRooms().empty(); }));
    }
    // Still the one refusal from the arena.
    EXPECT_EQ(visitor.Count("roomJoinError"), 1);
}

TEST_F(RealtimeTest, DisconnectReportsDisconnectedAtOnce) {
    HeardClient& leaver = LoggedIn("1");
    HeardClient& stayer = LoggedIn("2");
    int room = JoinGame(leaver, "arena");
    JoinGame(stayer, "arena");
    leaver.client.StartLagMonitor(0.01);
    ASSERT_TRUE(PumpUntil([&] { return leaver.Count("pingPong") >= 1; }));
    EXPECT_EQ(leaver.Of("pingPong")[0]["lagValue"].kind(), Value::Kind::Int32);
    leaver.client.Disconnect();
    // Checked without pumping: Disconnect itself reports the loss and clears the user before it
    // returns.
    EXPECT_FALSE(leaver.client.IsConnected());
    EXPECT_FALSE(leaver.client.IsConnecting());
    EXPECT_EQ(leaver.Count("connectionLost"), 1);
    EXPECT_FALSE(leaver.client.MySelf());
    ASSERT_TRUE(PumpUntil([&] { return stayer.Count("userExitRoom") == 1; }));
    EXPECT_EQ(stayer.client.GetRoomById(room)->members.size(), 1u);
    // The wait above pumped the leaver as well, and that must not report the loss a second time.
    EXPECT_EQ(leaver.Count("connectionLost"), 1);
}

TEST_F(RealtimeTest, AClientThatOnlyKeepsAliveIsNotGivenUpAndASilentOneIs) {
    // Comes before any login, since it stops the server that the clients would be connected to.
    Restart({.peerTimeout = 0.3});
    HeardClient& silent = LoggedIn("1");
    HeardClient& paused = LoggedIn("2");
    HeardClient& witness = LoggedIn("3");
    int room = JoinGame(silent, "arena");
    JoinGame(paused, "arena");
    JoinGame(witness, "arena");
    double until = engine::Clock::Wall() + 2.5;
    // PumpUntil cannot be used here, because it calls ProcessEvents on every client and would keep
    // the silent one alive. The loop lasts 2.5 seconds against a timeout of 0.3, which leaves
    // ample time to notice the silence.
    while (engine::Clock::Wall() < until) {
        paused.client.KeepAlive();
        witness.client.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One exit, the silent client's; paused and witness are the two who remain.
    ASSERT_EQ(witness.Count("userExitRoom"), 1);
    EXPECT_EQ(witness.client.GetRoomById(room)->members.size(), 2u);
    EXPECT_EQ(paused.Count("userExitRoom"), 0);  // what came waits for ProcessEvents
    paused.client.ProcessEvents();
    EXPECT_EQ(paused.Count("userExitRoom"), 1);
}

TEST_F(RealtimeTest, ATakenPortIsRefusedAndStopEndsEveryConnection) {
    // The port belongs to the fixture's running server, which goes on serving: the login below
    // still works.
    EXPECT_FALSE(RealtimeServer::Start({.port = server->port()}));
    HeardClient& player = LoggedIn("1");
    // TearDown calls Stop again on the same server, so a second call has to be harmless.
    server->Stop();
    ASSERT_TRUE(PumpUntil([&] { return player.Count("connectionLost") == 1; }));
    EXPECT_FALSE(player.client.IsConnected());
}

TEST_F(RealtimeTest, StrangersAndMalformedFramesChangeNothing) {
    HeardClient& member = LoggedIn("1");
    HeardClient& stranger = LoggedIn("2");
    int room = JoinGame(member, "arena", Table{{"score", 1}});
    // The stranger is logged in but has not joined this room, which he addresses by its right id.
    Rpc(stranger, room, 1, "intrusion", 1);
    stranger.client.SetRoomVariables(room, Table{{"score", 99}});
    // The expectation is empty, so no value in it can make the attempt fail; not being a member
    // has to.
    stranger.client.ExtensionRequest("cas", Table{{"p", Table{{"score", 99}}}, {"e", Table{}}}, room);
    stranger.client.LeaveRoom(room);
    // Once this is answered the server has handled all that came before it.
    stranger.client.ExtensionRequest("buds", Table{}, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return stranger.Responses("buds").size() == 1; }));

    // A raw connection sends garbage, a cut frame and a malformed call; then it logs in all the same.
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{.host = 0, .port = static_cast<enet_uint16>(server->port())};
    enet_address_set_host_ip(&address, "127.0.0.1");
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    ENetEvent event;
    // Services the raw connection without blocking while PumpUntil keeps the other clients going.
    // It stops at the first event of the wanted type, so event still holds that one afterwards.
    auto serviceUntil = [&](ENetEventType type) {
        return PumpUntil([&] { return enet_host_service(host, &event, 0) > 0 && event.type == type; });
    };
    ASSERT_TRUE(serviceUntil(ENET_EVENT_TYPE_CONNECT));
    auto send = [&](const engine::Bytes& frame) {
        // Reliable packets on one channel arrive in the order sent, so the server meets the bad
        // frames before the login. ENet copies the bytes here, so the frame may be a temporary.
        enet_peer_send(peer, 0, enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE));
    };
    engine::Bytes login = wire::WriteRealtimeFrame(
        wire::RealtimeCode::Login, Table{{"zone", "velk"}, {"params", Table{{"get", "id=3&token=good"}}}});
    send({0xFF, 1, 2});
    // The same login short of its last 3 bytes.
    send(engine::Bytes(login.begin(), login.end() - 3));
    send(login);
    ASSERT_TRUE(serviceUntil(ENET_EVENT_TYPE_RECEIVE));
    std::optional<wire::RealtimeFrame> answer = wire::ReadRealtimeFrame({event.packet->data, event.packet->dataLength});
    // With ENet the receiver of a packet has to destroy it.
    enet_packet_destroy(event.packet);
    ASSERT_TRUE(answer);
    // The first thing received is the answer to the whole login, so the bad frames before it
    // neither got a reply nor cost the connection.
    EXPECT_EQ(answer->code, wire::RealtimeCode::LoginDone);
    send(wire::WriteRealtimeFrame(wire::RealtimeCode::Extension,
                                  Table{{"cmd", "rpc"}, {"room", room}, {"params", Table{{"e", "not a byte"}}}}));
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(host);

    Rpc(member, room, 1, "probe", 1);
    ASSERT_TRUE(PumpUntil([&] { return !Relayed(member).empty(); }));
    // The whole list is compared, so the stranger's "intrusion" would show up ahead of the probe.
    EXPECT_EQ(Relayed(member), std::vector<std::string>{fmt::format("{}:probe", UserId(member))});
    EXPECT_EQ(member.client.GetRoomById(room)->variables[Value("score")], Value(1));
    EXPECT_EQ(member.Count("roomVariablesUpdate"), 0);
    EXPECT_EQ(member.Count("userExitRoom"), 0);
}

}  // namespace
}  // namespace services::realtime
