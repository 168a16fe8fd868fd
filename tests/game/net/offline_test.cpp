/*
 * Runs the network layer without a server and checks what games rely on: rooms, events, object
 * creation, remote calls, view ids, properties, ownership, streams and level loads. In offline
 * mode the local player is player 1 and master, and calls meant for it run at once. Incoming
 * traffic is imitated by passing events to the peer's HandleEvent with a chosen sender id. The
 * last test swaps in RecordingPeer, which keeps outgoing messages as text and bytes, to show what
 * must wait for a server when online. Objects go away at a frame's end, so checks after a
 * destruction run a frame first.
 */
#include "engine/assets/templates.h"
#include "engine/scene/scene.h"
#include "game/net/value_serializer.h"
#include "tests/game/net/net_test_support.h"

namespace velk {
namespace {

using engine::Array;
using engine::Object;
using engine::Ref;
using engine::Table;
using engine::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using OfflineTest = NetTest;

TEST_F(OfflineTest, TheLocalPlayerCreatesJoinsAndLeavesARoomAsMaster) {
    Object::Create("menu")->Add<NetGunner>();
    Object::Create("bystander");  // a receiver without the callbacks is no error
    // Drops what the setup noted, so that the next check begins with the room callbacks.
    Heard();
    EXPECT_FALSE(OrdaneNetwork::connected());
    // Without offline mode or a connection there is nothing to join: the call returns false and
    // logs one error.
    EXPECT_FALSE(OrdaneNetwork::JoinRoom("early"));
    EXPECT_THAT(TakeErrors(), SizeIs(1));

    OrdaneNetwork::SetOfflineMode(true);
    EXPECT_TRUE(OrdaneNetwork::connected());
    EXPECT_EQ(OrdaneNetwork::connectionStateDetailed(), ClientState::ConnectedToMaster);
    // The local player's id is -1 while it is outside a room and becomes 1 on entering the offline
    // one.
    EXPECT_EQ(OrdaneNetwork::player()->ID(), -1);
    // There is no room to find offline, so joining a random one creates it. That is why the
    // created callback comes before the joined one.
    ASSERT_TRUE(OrdaneNetwork::JoinRandomRoom());
    EXPECT_THAT(Heard(), ElementsAre("menu: created", "menu: joined"));
    ASSERT_TRUE(OrdaneNetwork::room());
    EXPECT_EQ(OrdaneNetwork::room()->Name(), "offline room");
    EXPECT_TRUE(OrdaneNetwork::inRoom());
    EXPECT_EQ(OrdaneNetwork::player()->ID(), 1);
    EXPECT_TRUE(OrdaneNetwork::isMasterClient());
    EXPECT_TRUE(OrdaneNetwork::player()->IsMasterClient());
    EXPECT_EQ(OrdaneNetwork::masterClient(), OrdaneNetwork::player());
    EXPECT_THAT(OrdaneNetwork::playerList(), ElementsAre(OrdaneNetwork::player()));
    EXPECT_THAT(OrdaneNetwork::otherPlayers(), IsEmpty());

    // A second room is refused while the first is still held; after LeaveRoom the same kind of
    // call succeeds.
    EXPECT_FALSE(OrdaneNetwork::JoinRoom("second"));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("you still have to leave a room")));
    EXPECT_TRUE(OrdaneNetwork::LeaveRoom(false));
    EXPECT_THAT(Heard(), ElementsAre("menu: left"));
    EXPECT_FALSE(OrdaneNetwork::inRoom());
    EXPECT_TRUE(OrdaneNetwork::JoinOrCreateRoom("next"));
    EXPECT_EQ(OrdaneNetwork::room()->Name(), "next");

    // The properties are set before the disconnect to show that they outlive the peer, while the
    // id, the room and offline mode itself are reset.
    OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", 2}});
    OrdaneNetwork::Disconnect();
    EXPECT_EQ(OrdaneNetwork::player()->ID(), -1);  // a new peer, which keeps the local player's properties
    EXPECT_EQ(OrdaneNetwork::player()->CustomProperties()["t"], Value(2));
    EXPECT_FALSE(OrdaneNetwork::offlineMode());
    EXPECT_FALSE(OrdaneNetwork::connected());
    EXPECT_FALSE(OrdaneNetwork::room());
}

TEST_F(OfflineTest, CustomEventsNeedARoomAndAGameCode) {
    std::vector<int> heard;
    // Packs code and sender into one number, so code 7 from player 3 is kept as 703 and code 9
    // from player 2 as 902.
    int key = OrdaneNetwork::AddEventListener(
        [&](std::uint8_t code, const Value&, int sender) { heard.push_back(code * 100 + sender); });
    EXPECT_FALSE(OrdaneNetwork::RaiseEvent(5, Value(), true));  // outside a room
    EnterOfflineRoom();
    // Code 200 is the one remote calls travel under, as the last test shows, so a game may not
    // raise it even inside a room.
    EXPECT_FALSE(OrdaneNetwork::RaiseEvent(200, Value(), true));
    EXPECT_TRUE(OrdaneNetwork::CallEvent(7, Value(), 3));
    OrdaneNetwork::networkingPeer()->HandleEvent(9, Value(), 2);
    OrdaneNetwork::networkingPeer()->HandleEvent(9, Value(), 0);  // no sender: dropped
    OrdaneNetwork::RemoveEventListener(key);
    // CallEvent reports whether a listener took the event, so it turns false once the only
    // listener is removed.
    EXPECT_FALSE(OrdaneNetwork::CallEvent(7, Value(), 3));
    EXPECT_THAT(heard, ElementsAre(703, 902));

    Ref<Object> lobby = Object::Create("lobby");
    // This listener is tied to the lobby object and needs no removal by key. It keeps the bare
    // code, hence the plain 8 below.
    OrdaneNetwork::AddEventListener(
        {lobby.get(), [&](std::uint8_t code, const Value&, int) { heard.push_back(code); }});
    EXPECT_TRUE(OrdaneNetwork::CallEvent(8, Value(), 3));
    engine::Destroy(lobby);
    RunFrames(1);
    EXPECT_FALSE(OrdaneNetwork::CallEvent(8, Value(), 3));  // a listener ends with its owner
    EXPECT_THAT(heard, ElementsAre(703, 902, 8));
}

TEST_F(OfflineTest, AnObjectIsInstantiatedFromATemplateWithAViewIdPerViewAndDestroyed) {
    EnterOfflineRoom();
    engine::Vec3 where(1, 2, 3);
    Ref<Object> made = OrdaneNetwork::Instantiate("test/net_gunner", where, engine::Quat(), 0, Array{7, "x"});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->position(), where);
    auto views = GetKelvorViewsInChildren(*made);
    ASSERT_THAT(views, SizeIs(2));
    // A view id is the owner's id times 1000 plus a sub id, so player 1 starts at 1001. Both views
    // of the object share the first id as their instantiationId.
    EXPECT_EQ(views[0]->viewID(), 1001);
    EXPECT_EQ(views[1]->viewID(), 1002);
    for (const auto& view : views) {
        EXPECT_EQ(KelvorView::Find(view->viewID()), view);
        EXPECT_EQ(view->instantiationId, 1001);
        EXPECT_TRUE(view->isRuntimeInstantiated);
        EXPECT_TRUE(view->isMine());
        EXPECT_EQ(Value(view->instantiationData()), Value(Array{7, "x"}));
    }
    EXPECT_THAT(Heard(), ElementsAre("net_gunner: wake", "turret: wake", "net_gunner: instantiated by 1"));
    // Ids are given to the copy only. If they were written into the template, later copies would
    // begin with ids already in use.
    auto templateView = engine::LoadTemplate("test/net_gunner")->Get<KelvorView>();
    EXPECT_EQ(templateView->viewID(), 0);  // the template is as it was

    // Destroying through one view removes the whole object, so the turret's id 1002 is freed along
    // with 1001.
    OrdaneNetwork::Destroy(views[0]);
    RunFrames(1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(KelvorView::Find(1001));
    EXPECT_FALSE(KelvorView::Find(1002));
    EXPECT_TRUE(OrdaneNetwork::Instantiate("test/net_gunner", where, engine::Quat()));

    Ref<Object> shared = OrdaneNetwork::InstantiateSceneObject("test/net_gunner", {}, {});
    ASSERT_TRUE(shared);
    auto sharedView = shared->Get<KelvorView>();
    EXPECT_EQ(sharedView->viewID(), 1);  // a room id, handed out by the master
    EXPECT_TRUE(sharedView->isSceneView());
    EXPECT_TRUE(sharedView->isMine());
}

TEST_F(OfflineTest, InstantiationRefusesWhatItCannotTrust) {
    EXPECT_FALSE(OrdaneNetwork::Instantiate("test/net_gunner", {}, {}));  // not in a room
    EXPECT_THAT(TakeErrors(), SizeIs(1));
    EnterOfflineRoom();
    // The last two names are paths, one climbing out of its folder and one absolute; they are
    // refused like a template that does not exist, with one error each.
    for (const char* name : {"test/net_headless", "test/missing", "../content/templates/test/net_gunner", "/etc/x"}) {
        EXPECT_FALSE(OrdaneNetwork::Instantiate(name, {}, {})) << name;
        EXPECT_THAT(TakeErrors(), SizeIs(1)) << name;
    }
    NetworkingPeerBase& peer = *OrdaneNetwork::networkingPeer();
    // Keys are single bytes, and a byte 7 is kept apart from other key types. Here key 0 carries
    // the template name, 1 the position, 4 the list of view ids and 7 the instantiation id.
    Value key7(std::uint8_t{7});
    // Each table breaks one thing only, so each refusal has one cause. The last one lists its
    // second view id as text instead of a number.
    Table damaged[] = {
        {{std::uint8_t{0}, "test/net_gunner"}},                                         // no instantiation id
        {{std::uint8_t{0}, 5}, {key7, 2001}},                                           // a name that is no text
        {{std::uint8_t{0}, "test/net_gunner"}, {key7, 2001}, {std::uint8_t{1}, "up"}},  // a position that is no vector
        {{std::uint8_t{0}, "test/net_gunner"}, {key7, 2001}},                           // one id for two views
        {{std::uint8_t{0}, "test/net_gunner"}, {key7, 2001}, {std::uint8_t{4}, Array{2001, "2002"}}},
    };
    int sender = 10;  // each another peer's: one peer's damaged events are logged once in a while
    for (const Table& content : damaged) {
        auto peerPlayer = std::make_shared<KelvorPlayer>(false, sender++, "peer");
        EXPECT_FALSE(peer.DoInstantiate(content, peerPlayer, nullptr)) << Value(content).ToString();
        EXPECT_THAT(TakeErrors(), SizeIs(1)) << Value(content).ToString();
    }
    // A refused event must leave nothing half made: a view still registered here would keep its id
    // occupied.
    EXPECT_THAT(peer.Views(), IsEmpty());
}

TEST_F(OfflineTest, RemoteCallsReachTheDescribedRemoteMethodsOfTheViewsObject) {
    EnterOfflineRoom();
    Ref<Object> made = OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    auto view = made->Get<KelvorView>();
    Heard();

    view->RPC("_Fire", KelvorTargets::All, {5, "ann", "ignored"});  // the receiver takes fewer than were sent
    view->RPC("_Fire", KelvorTargets::Others, {6, "bob"});          // nobody else is here
    view->RPC("_Ping", KelvorTargets::MasterClient);
    // Offline there is no server to go through, so the call runs at once. Fire and Hit differ in
    // that Hit also receives the sender and the view, here 1 and 1001.
    view->RPC("_Hit", KelvorTargets::AllViaServer, {9});
    view->RPC("_Burst", KelvorTargets::AllBuffered, {1, 2, 3});
    // The null for the int parameter arrives as 0, which gives "fire 0 cy".
    view->RPC("_Fire", OrdaneNetwork::player(), {Value(), "cy"});  // a null fits any parameter
    EXPECT_THAT(Heard(), ElementsAre("net_gunner: fire 5 ann", "net_gunner: ping", "net_gunner: hit 9 by 1 on 1001",
                                     "net_gunner: burst [1,2,3]", "net_gunner: fire 0 cy"));

    // Three calls that fail for different reasons: a method registered only as a message, an
    // unknown name, and text where a number is needed. Text is not converted, and the error names
    // the argument types that were sent.
    view->RPC("_Local", KelvorTargets::All);  // described, but not for peers
    view->RPC("_Nothing", KelvorTargets::All);
    view->RPC("_Fire", KelvorTargets::All, {"five", "ann"});
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_THAT(TakeErrors(),
                ElementsAre(testing::HasSubstr("no remote method \"_Local\""),
                            testing::HasSubstr("no remote method \"_Nothing\""),
                            testing::HasSubstr("no method \"_Fire\" that takes 2 argument(s): text, text")));
}

TEST_F(OfflineTest, DamagedCallsFromPeersAreDroppedWithALogLine) {
    EnterOfflineRoom();
    OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    Heard();
    NetworkingPeerBase& peer = *OrdaneNetwork::networkingPeer();
    // In a remote call key 0 is the view id, 3 the method name, 4 the arguments and 5 an index
    // into the list of method names, sent in place of the name.
    Value k0(std::uint8_t{0}), k3(std::uint8_t{3}), k4(std::uint8_t{4}), k5(std::uint8_t{5});
    Value damaged[] = {
        Value("not a table"),
        Table{{k3, "_Ping"}},                         // no view id
        Table{{k0, "1001"}, {k3, "_Ping"}},           // a view id that is no integer
        Table{{k0, 1001}},                            // no method
        Table{{k0, 1001}, {k5, std::uint8_t{3}}},     // a shortcut past the list
        Table{{k0, 1001}, {k3, "_Ping"}, {k4, "x"}},  // arguments that are no array
    };
    int sender = 2;  // each another peer's: one peer's damaged events are logged once in a while
    for (const Value& content : damaged) {
        peer.HandleEvent(OrdEvent::RPC, content, sender++);
        EXPECT_THAT(TakeErrors(), SizeIs(1)) << content.ToString();
    }
    // Player 2 already used up its log line on the first entry of the loop, so this event is
    // dropped silently.
    peer.HandleEvent(OrdEvent::RPC, Value("not a table"), 2);
    EXPECT_THAT(TakeErrors(), IsEmpty()) << "the same peer's second within seconds";
    // The next three events are checked together: none of them may run a method, and only one
    // error may come out of them.
    peer.HandleEvent(OrdEvent::RPC, Table{{k0, 4321}, {k3, "_Ping"}}, 2);  // a view that is gone: a warning
    peer.HandleEvent(OrdEvent::RPC, Table{{k0, 1001}, {k3, "_Ping"}}, 0);  // no sender
    peer.HandleEvent(OrdEvent::Destroy, Value(Table{{k0, "1001"}}), 2);
    EXPECT_THAT(TakeErrors(), SizeIs(1));
    EXPECT_THAT(Heard(), IsEmpty());
    // Only the logging is limited, not the peer: a well-formed call from player 2 still runs after
    // its damaged ones.
    peer.HandleEvent(OrdEvent::RPC, Table{{k0, 1001}, {k3, "_Ping"}}, 2);
    EXPECT_THAT(Heard(), ElementsAre("net_gunner: ping"));
    // Player 2 asks to destroy an object that player 1 owns, so nothing happens. The same event
    // from player 1 below does remove it.
    peer.HandleEvent(OrdEvent::Destroy, Value(Table{{k0, 1001}}), 2);
    RunFrames(1);
    EXPECT_TRUE(KelvorView::Find(1001)) << "destroyed by another than its owner";
    peer.HandleEvent(OrdEvent::Destroy, Value(Table{{k0, 1001}}), 1);
    RunFrames(1);
    EXPECT_FALSE(KelvorView::Find(1001));
}

TEST_F(OfflineTest, ViewIdsRotateThroughTheSubIds) {
    EnterOfflineRoom();
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(), 1001);
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(), 1002);
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(), 1003);
    OrdaneNetwork::UnAllocateViewID(1002);
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(), 1004);  // a freed id is not reused at once
    // The sub id goes on from 4 although the owner changes: 3 * 1000 + 5 = 3005.
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(3), 3005);
    // Room ids have no owner part and count by themselves; taking 1, 2 and 3 here does not move
    // the players' rotation.
    EXPECT_EQ(OrdaneNetwork::AllocateSceneViewID(), 1);
    EXPECT_THAT(OrdaneNetwork::AllocateSceneViewIDs(2), ElementsAre(2, 3));

    // Five sub ids are used so far, so 993 more bring the rotation to 998. The next one is 999,
    // and the one after it wraps to 1.
    for (int i = 0; i < 993; ++i) OrdaneNetwork::AllocateViewID(7);  // the rotation is shared by all owners
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(7), 7999);
    EXPECT_EQ(OrdaneNetwork::AllocateViewID(7), 7001);  // past 999 it starts at 1, never at 0

    Ref<Object> made = OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    // The rotation stands at 1, so the search goes on at 2, and 1002 is free because it was given
    // back above.
    EXPECT_EQ(made->Get<KelvorView>()->viewID(), 1002);  // taken ids are passed over
    auto view = made->Get<KelvorView>();
    view->SetViewID(7005);
    // Setting an id also sets the owner: 7005 / 1000 gives 7, while 12 gives 0, which marks a view
    // of the room.
    EXPECT_EQ(view->ownerId, 7);
    EXPECT_FALSE(view->isSceneView());
    view->SetViewID(12);
    EXPECT_TRUE(view->isSceneView());
}

TEST_F(OfflineTest, PropertiesApplyAndAreAnnouncedByName) {
    Object::Create("hud")->Add<NetGunner>();
    EnterOfflineRoom();
    // Only text keys count as custom properties, so the entry under byte 7 is neither stored nor
    // announced.
    OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", 1}, {"sq", "a"}, {std::uint8_t{7}, 2}});
    EXPECT_EQ(Value(OrdaneNetwork::player()->CustomProperties()), Value(Table{{"t", 1}, {"sq", "a"}}));
    // The announcement still lists the deleted keys, each with a null, so that a receiver can tell
    // what went away.
    OrdaneNetwork::SetPlayerCustomProperties(Value());  // deletes every key
    EXPECT_TRUE(OrdaneNetwork::player()->CustomProperties().empty());
    EXPECT_THAT(Heard(), ElementsAre("hud: player 1 {\"t\":1,\"sq\":\"a\"}", "hud: player 1 {\"t\":null,\"sq\":null}"));

    Room& room = *OrdaneNetwork::room();
    room.SetCustomProperties(Table{{"m", 5}, {std::uint8_t{7}, 1}});
    // The room has no "wrmu" yet, so the expected 0 does not match, and the value is stored all
    // the same. The callback carries the changed key alone, not "m" as well.
    room.SetCustomProperties(Table{{"wrmu", 1}}, Table{{"wrmu", 0}});  // offline a compare-and-set applies at once
    EXPECT_EQ(Value(room.CustomProperties()), Value(Table{{"m", 5}, {"wrmu", 1}}));
    EXPECT_THAT(Heard(), ElementsAre("hud: room {\"m\":5}", "hud: room {\"wrmu\":1}"));
    room.SetMaxPlayers(300);
    // The limit is held at what a byte can store. A plain cast would turn 300 into 44.
    EXPECT_EQ(room.MaxPlayers(), 255);
}

TEST_F(OfflineTest, APlayersObjectsGoAndWhatOthersMadeReturnsToItsCreator) {
    EnterOfflineRoom();
    Ref<Object> mine = OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    Ref<Object> lent = OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    auto lentView = lent->Get<KelvorView>();
    // Hands the object to player 5, who is not in the room, while player 1 remains the one who
    // created it.
    lentView->ownerId = 5;
    EXPECT_FALSE(lentView->isOwnerActive());
    EXPECT_TRUE(lentView->isMine());  // the master simulates what a player who is gone owned
    // Player 5 created nothing, so nothing is destroyed; the object it had on loan goes back to
    // owner 1.
    OrdaneNetwork::networkingPeer()->DestroyPlayerObjects(5, true);
    // Player ids in a room start at 1, so 0 is refused with an error and both objects stay.
    OrdaneNetwork::DestroyPlayerObjects(0);
    EXPECT_THAT(TakeErrors(), ElementsAre("Failed to Destroy objects of playerId: 0"));
    RunFrames(1);
    EXPECT_TRUE(lent);
    EXPECT_EQ(lentView->ownerId, 1);
    // Removes both objects, the returned one included, since player 1 created them.
    OrdaneNetwork::DestroyPlayerObjects(OrdaneNetwork::player());
    RunFrames(1);
    EXPECT_FALSE(mine);
    EXPECT_FALSE(lent);
}

TEST_F(OfflineTest, AStreamIsReadInTheOrderItWasWritten) {
    KelvorStream stream(true);
    stream.SendNext(engine::Vec3(1, 2, 3));
    stream.SendNext(4);
    // A stream goes one way only. Reading from a writing stream gives an empty value and an error,
    // and takes nothing out.
    EXPECT_EQ(stream.ReceiveNext(), Value());
    KelvorStream reading(false, stream.ToArray());
    reading.SendNext(5);
    EXPECT_EQ(reading.ReceiveNext(), Value(engine::Vec3(1, 2, 3)));
    // Peeking does not move the read position, so the next read returns the same 4.
    EXPECT_EQ(reading.PeekNext(), Value(4));
    EXPECT_EQ(reading.ReceiveNext(), Value(4));
    // Count() covers all the values, read or not. It also shows that the refused write of 5 added
    // nothing.
    EXPECT_EQ(reading.Count(), 2);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("cannot read this stream"),
                                          testing::HasSubstr("cannot write/send to this stream")));
}

TEST_F(OfflineTest, ALevelLoadPausesIncomingMessagesUntilTheSceneIsThere) {
    EnterOfflineRoom();
    OrdaneNetwork::LoadLevel("test/net_lobby");
    // The queue stops inside LoadLevel itself, before a frame has run, and is running again two
    // frames later.
    EXPECT_FALSE(OrdaneNetwork::isMessageQueueRunning());
    RunFrames(2);
    EXPECT_TRUE(OrdaneNetwork::isMessageQueueRunning());
}

/// A transport that keeps what it is asked to send, to show what the base leaves to it.
class RecordingPeer : public NetworkingPeerBase {
public:
    using NetworkingPeerBase::NetworkingPeerBase;

    // Reports a connection from the start, so tests need no connecting steps.
    PeerStateValue PeerState() const override { return PeerStateValue::Connected; }
    // Accepts the request but changes no property, as with a server whose answer has not come yet.
    bool OpSetPropertiesOfRoom(const Table& properties, const Table& expected) override {
        sent.push_back("room " + Value(properties).ToString() + " if " + Value(expected).ToString());
        return true;
    }
    // Keeps each event twice: as text to compare, with the receivers as a number at the end, and
    // as bytes that can be fed back in. Content that cannot be serialized makes value() throw.
    bool OpRaiseEvent(std::uint8_t code, const Value& content, bool, const RaiseEventOptions& options) override {
        sent.push_back(std::to_string(code) + " " + content.ToString() + " to " +
                       std::to_string(static_cast<int>(options.Receivers)));
        wire.push_back(SimpleValueSerialize::Serialize(content).value());
        return true;
    }
    // Plays the server's answer on the spot: the local player becomes number 4 in a room whose
    // master is player 2. This gives the test a client that is not the master.
    bool OpJoinRoom(const EnterRoomParams& params) override {
        auto room = std::make_shared<Room>(params.RoomName, params.Options);
        room->SetIsLocalClientInside(true);
        room->SetMasterClientId(2);
        SetCurrentRoom(room);
        ChangeLocalID(4, "u4");
        AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "master"));
        State = ClientState::Joined;
        return true;
    }
    // Finds players among the current actors and returns null for an id that is not there.
    std::shared_ptr<KelvorPlayer> GetPlayerWithId(int id) const override {
        auto found = Actors().find(id);
        return found == Actors().end() ? nullptr : found->second;
    }

    static inline std::vector<std::string> sent;
    // Static like sent, but the test clears only sent, so back() is the way to reach the newest
    // message.
    static inline std::vector<engine::Bytes> wire;
};

struct RecordingSettings : Ord::ServerSettings {
    std::unique_ptr<NetworkingPeerBase> CreatePeer(const std::string& name) const override {
        // The list puts _Ping at index 0 and leaves out _Fire, so both ways of naming a method can
        // be seen on the wire.
        return std::make_unique<RecordingPeer>(name, std::vector<std::string>{"_Ping"});
    }
};

TEST_F(OfflineTest, OnlineACompareAndSetWaitsForTheServerAndCallsTravelPacked) {
    RecordingPeer::sent.clear();
    auto settings = std::make_shared<RecordingSettings>();
    settings->priority = 1;
    OrdaneNetwork::AddServerSettings(settings);
    ASSERT_TRUE(OrdaneNetwork::ConnectUsingSettings("7"));
    ASSERT_TRUE(OrdaneNetwork::JoinOrCreateRoom("arena"));
    EXPECT_FALSE(OrdaneNetwork::isMasterClient());
    EXPECT_EQ(OrdaneNetwork::masterClient()->NickName(), "master");
    // Objects and ids that belong to the room are the master's to give, so each of these two calls
    // fails with its own error, the second returning -1.
    EXPECT_FALSE(OrdaneNetwork::InstantiateSceneObject("test/net_gunner", {}, {}));
    EXPECT_EQ(OrdaneNetwork::AllocateSceneViewID(), -1);
    EXPECT_THAT(TakeErrors(), SizeIs(2));

    Object::Create("hud")->Add<NetGunner>();
    Heard();
    Room& room = *OrdaneNetwork::room();
    // The same call as in the offline test, but here the room stays unchanged and no callback runs
    // until the server confirms.
    room.SetCustomProperties(Table{{"wrmu", 1}}, Table{{"wrmu", 0}});
    EXPECT_TRUE(room.CustomProperties().empty());
    EXPECT_THAT(Heard(), IsEmpty());

    Ref<Object> made = OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    ASSERT_TRUE(made);
    // The local player is number 4 here, so its first id is 4001.
    EXPECT_EQ(made->Get<KelvorView>()->viewID(), 4001);
    EXPECT_TRUE(made->Get<KelvorView>()->isMine());
    Ref<Object> other = Object::Create("other");
    auto otherView = other->Add<KelvorView>();
    // The ids give the owners 0, 2 and 9. Offline the local player is the master and simulates
    // views without an active owner; here that falls to player 2.
    for (int id : {12, 2005, 9005}) {  // the room's, the master's, one whose owner is gone
        otherView->SetViewID(id);
        EXPECT_FALSE(otherView->isMine()) << id;  // this client is not the master
    }
    Heard();
    // Instantiating has already sent an event of its own; without this the two calls below would
    // not be the first entries.
    RecordingPeer::sent.clear();
    made->Get<KelvorView>()->RPC("_Ping", KelvorTargets::MasterClient);  // the master is another player
    made->Get<KelvorView>()->RPC("_Fire", KelvorTargets::AllViaServer, {1, "x"});
    EXPECT_THAT(Heard(), IsEmpty());  // online the server sends a call back to its sender
    ASSERT_THAT(RecordingPeer::sent, SizeIs(2));
    EXPECT_EQ(RecordingPeer::sent[0], R"(200 {"0":4001,"2":0,"5":0} to 2)");  // a listed name travels as its index
    EXPECT_EQ(RecordingPeer::sent[1], R"(200 {"0":4001,"2":0,"3":"_Fire","4":[1,"x"]} to 1)");

    // What the server sends back arrives as bytes, and runs as the sender meant it.
    NetworkingPeerBase& peer = *OrdaneNetwork::networkingPeer();
    // The newest bytes are the _Fire call. It comes back with sender 4, this client's own id, and
    // runs only now.
    peer.HandleEvent(OrdEvent::RPC, *SimpleValueSerialize::Deserialize(RecordingPeer::wire.back()), 4);
    EXPECT_THAT(Heard(), ElementsAre("net_gunner: fire 1 x"));

    // The master's object, made and removed by its events.
    NetworkingPeerBase masters("m");
    // A second peer object serves only to build the content the master would send: one id for each
    // of the two views, and "blue" as the instantiation data.
    engine::Table content =
        masters.SendInstantiate("test/net_gunner", engine::Vec3(0, 1, 0), {}, 0, {2001, 2002}, {"blue"}, false);
    // Sends the content through bytes and back, so types lost on the way would show up here.
    peer.HandleEvent(OrdEvent::Instantiation,
                     *SimpleValueSerialize::Deserialize(*SimpleValueSerialize::Serialize(Value(content))), 2);
    // Looks up the second id, which proves that the whole list was applied. The Ref turns empty
    // when the view is destroyed.
    Ref<KelvorView> theirs = KelvorView::Find(2002);
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(theirs->isMine());
    EXPECT_EQ(Value(theirs->instantiationData()), Value(engine::Array{"blue"}));
    EXPECT_THAT(Heard(), ElementsAre("net_gunner: wake", "turret: wake", "net_gunner: instantiated by 2"));
    // Player 2 owns this object, so its event is accepted. It names 2001 only, yet the view 2002
    // goes as well.
    peer.HandleEvent(OrdEvent::Destroy, Value(Table{{std::uint8_t{0}, 2001}}), 2);
    RunFrames(1);
    EXPECT_FALSE(theirs);
    EXPECT_TRUE(made);
}

}  // namespace
}  // namespace velk
