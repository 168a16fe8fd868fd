/*
 * Plays out room sessions between the local client and other members of a running server, and
 * checks both what the networking layer reports and what the others receive. A typical test brings
 * the players into a room, lets one of them act, waits with Until for the effect and then
 * compares. Actor numbers follow the order of joining, and the thousands of a view id name its
 * owner, so 1001 belongs to actor 1 and 5 to the room. To show that something is refused, several
 * tests send an acceptable event after it: once the later one has taken effect, the earlier one
 * has been dealt with too.
 */
#include "tests/game/net/realtime_peer_fixture.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace velk {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(RealtimePeerTest, TheFirstInARoomCreatesItAndIsMasterUntilHeLeaves) {
    ConnectAndJoin();
    EXPECT_THAT(Heard(), testing::IsSupersetOf({"listener: created", "listener: joined"}));
    // The actor number is the place in the order of joining, from 1 on, while the user id is the
    // one the login check returned.
    EXPECT_EQ(OrdaneNetwork::player()->ID(), 1);
    EXPECT_EQ(OrdaneNetwork::player()->UserId(), "7");
    EXPECT_TRUE(OrdaneNetwork::isMasterClient());

    Member& second = Join("8");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    std::shared_ptr<KelvorPlayer> other = OrdaneNetwork::otherPlayers().front();
    EXPECT_EQ(other->ID(), 2);
    EXPECT_EQ(other->UserId(), "8");
    EXPECT_TRUE(OrdaneNetwork::isMasterClient());

    // Leaving is a request: the state, the empty room and the reset player are there only once the
    // answer has been worked through.
    OrdaneNetwork::LeaveRoom();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
    EXPECT_THAT(Heard(), Contains("listener: left"));
    EXPECT_FALSE(OrdaneNetwork::room());
    // An actor number belongs to a room, so outside of one it is -1.
    EXPECT_EQ(OrdaneNetwork::player()->ID(), -1);
    // The member who stays must hear of the departure as well, which shows that the server has
    // carried it out.
    EXPECT_TRUE(Until([&] { return second.client.JoinedRooms().front()->members.size() == 1; }));
}

TEST_F(RealtimePeerTest, RemoteCallsAndEventsArriveWithTheirTypesAndOnlyFromMembers) {
    ConnectAndJoin();
    Ref<Object> gunner = Object::Create("gunner");
    // View 2001 belongs to actor 2, the member who is about to call it.
    gunner->Add<KelvorView>()->SetViewID(2001);
    gunner->Add<NetGunner>();
    Member& second = Join("8");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    std::vector<std::string> events;
    OrdaneNetwork::AddEventListener([&](std::uint8_t code, const Value& content, int sender) {
        events.push_back(fmt::format("{} {} {} by {}", code, content.kindName(), content.ToString(), sender));
    });
    Heard();

    // Key 0 carries the view's id, key 3 the method's name and key 4 its arguments, which come out
    // below as "fire 7 x".
    second.Send(OrdEvent::RPC, Value(Table{{Key(0), 2001}, {Key(3), "_Fire"}, {Key(4), Array{Value(7), Value("x")}}}));
    second.client.ExtensionRequest(
        "rpc", Table{{"e", std::uint8_t{5}}, {"o", Value(engine::Bytes{99})}, {"p", std::uint8_t{0}}},
        second.Room());  // damaged content
    // Sent last on purpose: when this event arrives, the call and the damaged event before it have
    // been handled, so one wait covers all three.
    second.Send(5, Value(Table{{"hp", Value(std::int16_t{40})}, {"at", Value(engine::Vec3(1, 2, 3))}}));
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_THAT(HeardWith("gunner"), ElementsAre("gunner: fire 7 x"));
    // The damaged event must not reach the listener in any form; it leaves one logged error and
    // does not hold up the event behind it.
    EXPECT_THAT(events, ElementsAre(HasSubstr("5 table")));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("damaged value")));

    // The local client's events go to exactly their targets, reliable or not.
    Member& third = Join("9");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 3; }));
    RaiseEventOptions toSecond;
    // Only actor 2 is named here, while event 8 goes out without options to all the others. The
    // second member therefore ends with two events and the third with one.
    toSecond.TargetActors = {2};
    ASSERT_TRUE(OrdaneNetwork::RaiseEvent(6, Value(std::int64_t{5}), true, toSecond));
    ASSERT_TRUE(OrdaneNetwork::RaiseEvent(8, Value(2.5f), true));
    ASSERT_TRUE(Until([&] { return second.batches.size() == 2 && third.batches.size() == 1; }));
    EXPECT_THAT(second.Codes(), ElementsAre(6, 8));
    EXPECT_THAT(third.Codes(), ElementsAre(8));
    // The 64-bit integer must come back as one, not narrowed to a plain int.
    EXPECT_EQ(SimpleValueSerialize::Deserialize(second.batches[0]["o"].AsBytes()), Value(std::int64_t{5}));
}

TEST_F(RealtimePeerTest, ARemovalWithACacheKeyTakesExactlyTheCachedEventsOfThatKey) {
    ConnectAndJoin();
    // Builds options that differ in the caching operation and the key, so that the three events
    // below share the code 4 and only the key can tell them apart.
    auto cached = [](EventCaching caching, int key) {
        RaiseEventOptions options;
        options.CachingOption = caching;
        options.CacheKey = key;
        return options;
    };
    ASSERT_TRUE(OrdaneNetwork::RaiseEvent(4, Value(Array{0, 1}), true, cached(EventCaching::AddToRoomCache, 1)));
    ASSERT_TRUE(OrdaneNetwork::RaiseEvent(4, Value(Array{0, 2}), true, cached(EventCaching::AddToRoomCache, 2)));
    // The removal names key 1 and carries no content of its own to match, so it takes [0, 1] and
    // has to leave [0, 2] in place.
    ASSERT_TRUE(OrdaneNetwork::RaiseEvent(4, Value(), true, cached(EventCaching::RemoveFromRoomCache, 1)));
    RunFrames(2);
    // Whoever joins now hears only what the room kept, which makes his list a picture of the
    // cache.
    Member& late = Join("8");
    ASSERT_TRUE(Until([&] { return !late.batches.empty(); }));
    ASSERT_EQ(late.batches.size(), 1u);
    EXPECT_EQ(SimpleValueSerialize::Deserialize(late.batches[0]["o"].AsBytes()), Value(Array{0, 2}));
}

TEST_F(RealtimePeerTest, PropertiesReachTheOthersAsTheKindTheyWere) {
    ConnectAndJoin();
    Member& second = Join("8");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    Heard();
    // An int64 and a double are chosen because they are easily confused with int and float on the
    // way through room variables.
    OrdaneNetwork::room()->SetCustomProperties(Table{{"m", Value(std::int64_t{12})}, {"wrmu", Value(2.5)}});
    ASSERT_TRUE(Until([&] { return second.client.JoinedRooms().front()->variables.size() == 2; }));
    EXPECT_EQ(second.client.JoinedRooms().front()->variables["wrmu"], Value(2.5));

    // Now the other way round: the member sets variables on the server, and the local client has
    // to read them as custom properties of the same kinds.
    second.client.SetUserVariables(RealtimeVariables::ToVariables(Table{{"t", Value(std::int16_t{2})}}));
    second.client.SetRoomVariables(second.Room(), RealtimeVariables::ToVariables(Table{{"r", Value(3.5f)}}));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::room()->CustomProperties().Has(Value("r")); }));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::otherPlayers().front()->CustomProperties().Has(Value("t")); }));
    EXPECT_EQ(OrdaneNetwork::room()->CustomProperties()["r"].kind(), Value::Kind::Float);
    EXPECT_EQ(OrdaneNetwork::room()->CustomProperties()["m"], Value(std::int64_t{12}));
    EXPECT_EQ(OrdaneNetwork::otherPlayers().front()->CustomProperties()["t"], Value(std::int16_t{2}));

    // A compare-and-set that expects the wrong value changes nothing.
    OrdaneNetwork::room()->SetCustomProperties(Table{{"m", Value(std::int64_t{13})}},
                                               Table{{"m", Value(std::int64_t{1})}});
    // This one expects 12, the value really held, and so goes through. Its "k" arrives after the
    // refused change was handled, so an "m" that is still 12 was refused and is not merely late.
    OrdaneNetwork::room()->SetCustomProperties(Table{{"k", Value(1)}}, Table{{"m", Value(std::int64_t{12})}});
    ASSERT_TRUE(Until([] { return OrdaneNetwork::room()->CustomProperties().Has(Value("k")); }));
    EXPECT_EQ(OrdaneNetwork::room()->CustomProperties()["m"], Value(std::int64_t{12}));
}

TEST_F(RealtimePeerTest, ALateJoinerSeesTheObjectsAndTheMasterLeavingTakesHisOnesAlong) {
    // The other member enters first here, so he is actor 1 and master, and the local client
    // becomes actor 2.
    Member& first = Join("8");
    // The object brings two views, 1001 and 1002, both in the number range of actor 1; key 7
    // repeats the first id as the id of the instantiation.
    Table instantiation{{Key(0), "test/net_gunner"},
                        {Key(4), Value::TypedArray(Value::Kind::Int32, {Value(1001), Value(1002)})},
                        {Key(6), 5},
                        {Key(7), 1001}};
    // This goes out before the local client is in the room, so the views found later can only come
    // from what the server kept for late joiners.
    first.Send(OrdEvent::Instantiation, Value(instantiation), {{"c", std::uint8_t{4}}, {"i", 1001}});
    ConnectAndJoin();
    EXPECT_EQ(OrdaneNetwork::player()->ID(), 2);
    EXPECT_FALSE(OrdaneNetwork::isMasterClient());
    ASSERT_TRUE(Until([] { return static_cast<bool>(KelvorView::Find(1002)); }));
    EXPECT_EQ(KelvorView::Find(1001)->OwnerActorNr(), 1);
    // With a third player present, the master's leaving has a real choice of successor: the role
    // must pass to actor 2, not to actor 3.
    Member& third = Join("9");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 3; }));

    first.client.Disconnect();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    // One more frame lets the removal of the departed player's objects take effect before the
    // lookup.
    RunFrames(1);
    EXPECT_FALSE(KelvorView::Find(1001));
    EXPECT_TRUE(OrdaneNetwork::isMasterClient());
    EXPECT_EQ(OrdaneNetwork::masterClient()->ID(), 2);
    (void)third;
}

TEST_F(RealtimePeerTest, ObservedObjectsStreamFromTheirOwnerOnly) {
    ConnectAndJoin();
    // Delta compression needs a full first update to build on, and the checks below see both the
    // full one and the shortened one.
    Ref<NetCrate> mine = MakeCrate(1001, ViewSynchronization::ReliableDeltaCompressed);
    Ref<NetCrate> theirs = MakeCrate(2001, ViewSynchronization::Unreliable);
    Member& second = Join("8");
    ASSERT_TRUE(Until([&] { return !second.batches.empty(); }));
    const Value& update = second.batches.front();
    EXPECT_EQ(update["e"], Value(OrdEvent::SendSerializeReliable));
    Value table = *SimpleValueSerialize::Deserialize(update["o"].AsBytes());
    // The first update is complete: view id, a false for not compressed, an empty place, then
    // health 100 and the position in the order in which NetCrate sent them.
    EXPECT_EQ(*table.AsTable().Find(Key(10)),
              Value(Array{Value(1001), Value(false), Value(), Value(100), Value(engine::Vec3(0))}));
    RunSeconds(1);
    EXPECT_EQ(second.batches.size(), 1u);  // nothing changed, nothing more is sent
    mine->health = 50;
    ASSERT_TRUE(Until([&] { return second.batches.size() == 2; }));
    Value compressed = *SimpleValueSerialize::Deserialize(second.batches[1]["o"].AsBytes())->AsTable().Find(Key(10));
    // Only the health changed, so the flag turns true and the unchanged position is sent as an
    // empty value.
    EXPECT_EQ(compressed, Value(Array{Value(1001), Value(true), Value(), Value(50), Value()}));

    // Builds an uncompressed update as the owner of a crate would send it, with the values in the
    // same places as in the update checked above.
    auto stream = [&](int viewId, int health) {
        Array content{Value(viewId), Value(false), Value(), Value(health), Value(engine::Vec3(4, 0, 0))};
        second.Send(OrdEvent::SendSerialize, Value(Table{{Key(0), 10}, {Key(10), content}}));
    };
    stream(1001, 1);  // not his
    // Sent after the refused update, so once this health of 30 arrives, the health of 1 has
    // already been passed over and the final check of 50 means something.
    stream(2001, 30);
    ASSERT_TRUE(Until([&] { return theirs->health == 30; }));
    EXPECT_EQ(theirs->object()->position(), engine::Vec3(4, 0, 0));
    EXPECT_EQ(mine->health, 50);
}

TEST_F(RealtimePeerTest, NobodyInstantiatesViewsOfAnother) {
    ConnectAndJoin();
    Ref<NetCrate> mine = MakeCrate(1001, ViewSynchronization::Off);
    Member& second = Join("8");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    // Asks for an object with two views under consecutive ids, so 1001 also claims 1002, and 5
    // also claims 6.
    auto instantiate = [&](int id) {
        Value ids = Value::TypedArray(Value::Kind::Int32, {Value(id), Value(id + 1)});
        second.Send(OrdEvent::Instantiation, Value(Table{{Key(0), "test/net_gunner"}, {Key(4), ids}, {Key(7), id}}));
    };
    instantiate(1001);  // the local player's id: it would replace his crate
    instantiate(5);     // the room's, but he is not the master
    // The one request within the sender's own range comes last; its view appearing shows that the
    // two before it were dealt with.
    instantiate(2001);
    ASSERT_TRUE(Until([] { return static_cast<bool>(KelvorView::Find(2001)); }));
    EXPECT_TRUE(mine);
    // Comparing the objects, not just the id, would reveal a replacement that had taken over the
    // number 1001.
    EXPECT_EQ(KelvorView::Find(1001)->object(), mine->object());
    EXPECT_FALSE(KelvorView::Find(5));
}

TEST_F(RealtimePeerTest, APlayersObjectsAreDestroyedOnlyByHimWhileHeIsInTheRoom) {
    ConnectAndJoin();
    Ref<NetCrate> mine = MakeCrate(1001, ViewSynchronization::Off);
    Intruder& second = Intrude(8);
    Ref<NetCrate> his = MakeCrate(2001, ViewSynchronization::Off);
    Ref<NetCrate> gone = MakeCrate(3001, ViewSynchronization::Off);  // of a player who has left
    // The crates were made by hand, so they are given an instantiation id here, as objects created
    // over the network have.
    for (auto crate : {mine, his, gone}) crate->object()->Get<KelvorView>()->instantiationId = 1;
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    // The sender's own crate comes last in the list, so its disappearance shows that the other two
    // requests have been handled.
    for (int id : {1001, 3001, 2001}) second.Send(OrdEvent::Destroy, Value(Table{{Key(0), id}}));
    ASSERT_TRUE(Until([&] { return !his; }));
    // Actor 3 is not in the room, so nobody's ownership stands in the way and another member may
    // clear away what is left.
    EXPECT_FALSE(gone);
    EXPECT_TRUE(mine) << "another player destroyed the own object";
}

TEST_F(RealtimePeerTest, MalformedCallsAreLoggedByKindAndSizeOnceInAWhile) {
    ConnectAndJoin();
    Intruder& second = Intrude(8);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    std::vector<std::string> lines;
    // The listener is removed when the subscription ends. It is declared after the lines that it
    // writes to, so it goes before they do.
    engine::Subscription listening = engine::ListenToLog([&](engine::LogLevel, std::string_view line) {
        if (line.find("malformed") != std::string_view::npos) lines.emplace_back(line);
    });
    // 60 * 1024 gives 61440 characters; the table, the key and the string around them add the 10
    // bytes that make the 61450 in the log line.
    std::string bulk(60 * 1024, 'x');
    // Key 0 holds a text where a view id belongs. Of these 20 calls only the first is logged; the
    // other 19 are counted.
    for (int i = 0; i < 20; ++i) second.Send(OrdEvent::RPC, Value(Table{{Key(0), bulk}}));
    // A different kind of event has its own limit, so it is logged at once although remote calls
    // are being held back.
    second.Send(OrdEvent::Destroy, Value(bulk));
    ASSERT_TRUE(Until([&] { return lines.size() == 2; }));
    RunFrames(30);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], testing::HasSubstr("remote call of 61450 bytes from actor 2"));
    EXPECT_THAT(lines[1], testing::HasSubstr("destroy event"));
    // The line gives the size but must not carry the sender's text, or a message of 60 KB would
    // end up in the log.
    for (const std::string& line : lines) EXPECT_LT(line.size(), 200u);
    // Eleven seconds outlast the holding time, so the next malformed call is logged again and
    // reports the 20 - 1 = 19 that were held back.
    RunSeconds(11);
    second.Send(OrdEvent::RPC, Value(Table{{Key(0), bulk}}));
    ASSERT_TRUE(Until([&] { return lines.size() == 3; }));
    EXPECT_THAT(lines[2], testing::HasSubstr("and 19 more since the last"));
    TakeErrors();
}

TEST_F(RealtimePeerTest, GoingOfflineEndsTheConnectionQuietlyAndOnlyALossWarns) {
    std::vector<std::string> warnings;
    engine::Subscription listening = engine::ListenToLog([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    auto inLobby = [] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; };
    Connect();
    ASSERT_TRUE(Until(inLobby));
    OrdaneNetwork::Disconnect();  // as the offline battle against bots leaves the server
    RunFrames(1);
    OrdaneNetwork::SetOfflineMode(true);
    RunFrames(2);
    EXPECT_TRUE(OrdaneNetwork::offlineMode());
    EXPECT_THAT(warnings, IsEmpty());

    // Offline mode has to be off again before the second connection is made.
    OrdaneNetwork::SetOfflineMode(false);
    Connect();
    ASSERT_TRUE(Until(inLobby));
    Heard();
    // Closes the connection underneath the layer. The layer did not ask for it itself and so has
    // to treat it as a loss.
    static_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer())->RTS()->Disconnect();  // unasked, as a loss comes
    ASSERT_TRUE(Until([] { return std::ranges::count(NetGunner::heard, "listener: disconnected") == 1; }));
    // The list is never emptied, so exactly one entry also confirms that the first, wanted
    // disconnect stayed silent.
    EXPECT_THAT(warnings, ElementsAre("realtime: the connection is lost"));
}

TEST_F(RealtimePeerTest, AWrongTokenCannotLogIn) {
    // The token does not end in "good", so TokenCheck returns nullopt and the server turns the
    // login down.
    Connect("7", "stolen");
    EXPECT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::Disconnected; }));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("login was refused")));
    EXPECT_FALSE(OrdaneNetwork::connected());
}

TEST_F(RealtimePeerTest, FriendsAreAskedForAndAnswered) {
    Befriend("7", "8");
    Connect();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
    // The friend sits in another room, since being online does not depend on sharing one with the
    // player who asks.
    Join("8", "elsewhere");
    // The repeated "8" is asked for once: three names give two entries, in the order in which they
    // were first named.
    ASSERT_TRUE(OrdaneNetwork::FindFriends({"8", "9", "8"}));
    EXPECT_FALSE(OrdaneNetwork::FindFriends({"8"}));  // one search at a time
    ASSERT_TRUE(Until([] { return OrdaneNetwork::FriendsListAge() > 0 || !OrdaneNetwork::Friends().empty(); }));
    ASSERT_EQ(OrdaneNetwork::Friends().size(), 2u);
    EXPECT_EQ(OrdaneNetwork::Friends()[0].UserId, "8");
    EXPECT_TRUE(OrdaneNetwork::Friends()[0].IsOnline);
    // Player 9 never connected, yet he has an entry that says he is offline, so no name is dropped
    // from the answer.
    EXPECT_FALSE(OrdaneNetwork::Friends()[1].IsOnline);
    EXPECT_THAT(Heard(), Contains("listener: friends"));
}

TEST_F(RealtimePeerTest, BufferedCallsLeaveTheCacheWithTheirViewOrTheirPlayer) {
    ConnectAndJoin();
    Ref<Object> kept = Object::Create("kept");
    kept->Add<KelvorView>()->SetViewID(1001);
    kept->Add<NetGunner>();
    Ref<Object> dropped = Object::Create("dropped");
    dropped->Add<KelvorView>()->SetViewID(1002);
    dropped->Add<NetGunner>();
    Ref<Object> other = Object::Create("other");
    other->Add<KelvorView>()->SetViewID(1003);
    other->Add<NetGunner>();
    // Each call is buffered for those who join later, one for every view, so each can be followed
    // by its view id.
    for (const Ref<Object>& object : {kept, dropped, other})
        OrdaneNetwork::RPC(*object->Get<KelvorView>(), "_Ping", KelvorTargets::OthersBuffered, false, {});
    // Removes by view: the calls of 1001 and 1003 come from the same player and have to stay.
    OrdaneNetwork::RemoveRPCs(*dropped->Get<KelvorView>());
    RunFrames(2);
    Member& late = Join("8");
    ASSERT_TRUE(Until([&] { return late.batches.size() >= 2; }));
    RunFrames(5);
    std::vector<int> views;
    // Key 0 of each kept call is the id of the view it was made on, which shows whose calls
    // survived and in what order.
    for (const Value& event : late.batches)
        views.push_back(SimpleValueSerialize::Deserialize(event["o"].AsBytes())->AsTable().Find(Key(0))->AsInt());
    EXPECT_THAT(views, ElementsAre(1001, 1003));

    // Removes by player this time, which takes the two remaining calls at once.
    OrdaneNetwork::RemoveRPCs(OrdaneNetwork::player());
    RunFrames(2);
    Member& later = Join("9");
    ASSERT_TRUE(Until([&] { return OrdaneNetwork::playerList().size() == 3; }));
    RunFrames(5);
    EXPECT_THAT(later.batches, IsEmpty());  // only the clock's empty batch came
}

TEST_F(RealtimePeerTest, ExpectedUsersAreSetAndClearedByTheServersAnswer) {
    ConnectAndJoin();
    OrdaneNetwork::room()->SetExpectedUsers({"8", "9"});
    // Setting does not touch the local copy. The list is still empty here and changes only when
    // the server has answered, so callers must not read it back at once.
    EXPECT_THAT(OrdaneNetwork::room()->ExpectedUsers(), IsEmpty());
    ASSERT_TRUE(Until([] { return OrdaneNetwork::room()->ExpectedUsers().size() == 2; }));
    EXPECT_THAT(OrdaneNetwork::room()->ExpectedUsers(), ElementsAre("8", "9"));
    // An empty list clears the earlier names instead of being passed over as nothing to do.
    OrdaneNetwork::room()->SetExpectedUsers({});
    ASSERT_TRUE(Until([] { return OrdaneNetwork::room()->ExpectedUsers().empty(); }));
}

TEST_F(RealtimePeerTest, OnlyGameRoomsAreListedAndAFailedJoinIsAnnounced) {
    Join("8", "room-two");
    Connect();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
    EXPECT_FALSE(OrdaneNetwork::JoinRoom("no-such-room"));  // a plain join is answered later
    ASSERT_TRUE(Until([] { return std::ranges::count(NetGunner::heard, "listener: join failed") == 1; }));
    EXPECT_FALSE(OrdaneNetwork::inRoom());
    // The call returns true because the request was sent; the refusal arrives later as an
    // announced failure, and the player stays outside.
    ASSERT_TRUE(OrdaneNetwork::JoinOrCreateRoom(std::string(100, 'x')));  // too long a name to be made
    ASSERT_TRUE(Until([] { return std::ranges::count(NetGunner::heard, "listener: create failed") == 1; }));
    EXPECT_FALSE(OrdaneNetwork::inRoom());

    // A chat room and a game room with a name too short for a room key stay out of the list.
    Member& chat = *members.emplace_back(std::make_unique<Member>());
    // This member is set up by hand because Join makes game rooms in the group "games" only, and a
    // chat room is needed.
    chat.client.Connect({.port = server->port(), .zone = "velk"});
    ASSERT_TRUE(Until([&] { return chat.client.IsConnected(); }));
    chat.client.Login("x", "velk", Table{{"t", std::uint8_t{0}}, {"get", "id=10&token=good"}});
    ASSERT_TRUE(Until([&] { return chat.client.MySelf() != nullptr; }));
    chat.client.QuickJoinOrCreateRoom({.isGame = false, .name = "lobby-chat"}, {"chats"},
                                      {.name = "lobby-chat", .groupId = "chats", .isGame = false}, std::nullopt);
    Join("11", "tiny");
    ASSERT_TRUE(OrdaneNetwork::JoinOrCreateRoom("room-one"));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    // The local client was alone in this room, so after he leaves it is not listed and "room-two"
    // is the one entry that may remain.
    OrdaneNetwork::LeaveRoom(false);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::GetRoomList().size() == 1; }));
    EXPECT_EQ(OrdaneNetwork::GetRoomList().front().name, "room-two");
}

TEST_F(RealtimePeerTest, AnotherGameRoomsVariablesAreNotMergedIntoTheJoinedOne) {
    ConnectAndJoin("room-one");
    Member& first = Join("8", "room-one");
    // The connection stays in the first room while the layer takes the second as its own.
    static_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer())
        ->RTS()
        ->QuickJoinOrCreateRoom({.isGame = true, .name = "room-two"}, {"games"},
                                {.name = "room-two", .groupId = "games"}, std::nullopt);
    // From here on the connection is a member of both rooms, while the layer counts only the
    // second as joined.
    ASSERT_TRUE(Until([] { return OrdaneNetwork::room() && OrdaneNetwork::room()->Name() == "room-two"; }));
    // The first room's change still reaches this connection, so the layer has to compare the room
    // before it merges the variables.
    first.client.SetRoomVariables(first.Room(), RealtimeVariables::ToVariables(Table{{"x", Value(3)}}));
    OrdaneNetwork::room()->SetCustomProperties(Table{{"k", Value(1)}});
    ASSERT_TRUE(Until([&] { return first.client.JoinedRooms().front()->variables.Has(Value("x")); }));
    RunFrames(10);
    // The change to the joined room must come through; otherwise the missing "x" could just mean
    // that no updates were being merged.
    EXPECT_TRUE(OrdaneNetwork::room()->CustomProperties().Has(Value("k")));
    EXPECT_FALSE(OrdaneNetwork::room()->CustomProperties().Has(Value("x")));
}

TEST_F(RealtimePeerTest, ALostRoomIsRejoinedWithWhatThePlayerHadThere) {
    EXPECT_FALSE(OrdaneNetwork::ReconnectAndRejoin());  // never connected
    ConnectAndJoin();
    EXPECT_FALSE(OrdaneNetwork::ReconnectAndRejoin());  // still connected
    // Set before the loss, to be found again on the server after the rejoin without being set a
    // second time.
    OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", 2}});
    Ref<Object> mine = Object::Create("mine");
    Ref<KelvorView> view = mine->Add<KelvorView>();
    // These fields mark the object as one that this player instantiated in the room, which decides
    // that it goes when the room is lost.
    view->isRuntimeInstantiated = true;
    view->instantiationId = 1001;
    view->SetViewID(1001);
    Member& second = Join("8");
    Table instantiation{{Key(0), "test/net_gunner"},
                        {Key(4), Value::TypedArray(Value::Kind::Int32, {Value(2001), Value(2002)})},
                        {Key(6), 5},
                        {Key(7), 2001}};
    second.Send(OrdEvent::Instantiation, Value(instantiation), {{"c", std::uint8_t{4}}, {"i", 2001}});
    ASSERT_TRUE(Until([] { return KelvorView::Find(2001) && OrdaneNetwork::playerList().size() == 2; }));
    Heard();

    static_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer())->RTS()->Disconnect();
    ASSERT_TRUE(Until([] { return std::ranges::count(NetGunner::heard, "listener: disconnected") == 1; }));
    ASSERT_TRUE(OrdaneNetwork::ReconnectAndRejoin());
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom() && KelvorView::Find(2001); }));
    RunFrames(2);
    EXPECT_FALSE(mine);  // its own objects went with the lost room, as they did for the others
    // A rejoin is a new entry: the local client was actor 1 and the other is actor 2, so he
    // returns as 3 and the role of master stays with the other.
    EXPECT_EQ(OrdaneNetwork::player()->ID(), 3);
    EXPECT_FALSE(OrdaneNetwork::isMasterClient());
    EXPECT_EQ(OrdaneNetwork::otherPlayers().front()->UserId(), "8");
    // Looks through the eyes of the other member: the newest entry in the room leads to its user,
    // whose variables must hold "t" again. Until two members are listed there is no newcomer to
    // look at, and the condition stays false.
    ASSERT_TRUE(Until([&] {
        const RealtimeClient::Room* room = second.client.JoinedRooms().front();
        const RealtimeClient::Member* back = room->members.size() == 2 ? &room->members.back() : nullptr;
        const RealtimeClient::User* user = back ? second.client.GetUserById(back->userId) : nullptr;
        return user && user->variables.Has(Value("t"));
    }));
    EXPECT_THAT(Heard(), Contains("listener: joined"));
    EXPECT_THAT(TakeErrors(), IsEmpty());

    // Once the room is gone, the rejoin fails and says so.
    static_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer())->RTS()->Disconnect();
    // With both players out, nobody is left in the room and there is nothing to return to.
    second.client.Disconnect();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::Disconnected; }));
    RunFrames(5);
    // True only means that the attempt has begun; that the room no longer exists comes out later
    // as a failed join.
    ASSERT_TRUE(OrdaneNetwork::ReconnectAndRejoin());
    ASSERT_TRUE(Until([] { return std::ranges::count(NetGunner::heard, "listener: join failed") == 1; }));
    EXPECT_FALSE(OrdaneNetwork::inRoom());
}

TEST_F(RealtimePeerTest, ARejoinKeepsTheScenesObjectsAndTheRoomsCacheDoesNotMakeThemTwice) {
    Member& master = Join("8");
    // Views 1 and 2 lie below the players' ranges and belong to the room, so losing the connection
    // must not take them away.
    Table vehicle{{Key(0), "test/net_gunner"},
                  {Key(4), Value::TypedArray(Value::Kind::Int32, {Value(1), Value(2)})},
                  {Key(6), 5},
                  {Key(7), 1}};
    master.Send(OrdEvent::Instantiation, Value(vehicle), {{"c", std::uint8_t{5}}, {"i", 1}});
    ConnectAndJoin();
    ASSERT_TRUE(Until([] { return static_cast<bool>(KelvorView::Find(2)); }));
    // Keeps hold of this very object, so that the checks at the end can tell it from a new one
    // under the same id.
    Ref<Object> held = KelvorView::Find(1)->object();
    Heard();

    static_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer())->RTS()->Disconnect();
    ASSERT_TRUE(Until([] { return std::ranges::count(NetGunner::heard, "listener: disconnected") == 1; }));
    ASSERT_TRUE(OrdaneNetwork::ReconnectAndRejoin());
    // The local client was actor 2 before, so waiting for 3 makes sure that the new entry is meant
    // and not the old one.
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom() && OrdaneNetwork::player()->ID() == 3; }));
    RunFrames(5);
    EXPECT_TRUE(held);
    for (int id : {1, 2}) {
        // Counts over all views because Find returns a single one and would hide a second view
        // with the same id. The kept instantiation is replayed on rejoining and must not produce
        // one.
        EXPECT_EQ(std::ranges::count_if(engine::FindAll<KelvorView>(),
                                        [&](const Ref<KelvorView>& view) { return view->viewID() == id; }),
                  1);
    }
    EXPECT_EQ(KelvorView::Find(1)->object(), held.get());
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace velk
