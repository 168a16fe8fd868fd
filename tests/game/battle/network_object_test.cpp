/*
 * Drives a battle controller's network channel from both ends and compares what comes out as plain
 * text. Incoming calls are fed in through Receive, ExecuteRpc or OnEvent with a chosen sender, and
 * what they set off on the battle's object lands in CallWitness::heard. Outgoing calls end in a
 * transport without a network, which writes them to RecordingPeer::sent. Both logs are static, and
 * reading them through Heard() or Sent() empties them, so an expectation covers just what happened
 * since the last read. MakeBattle has to run first in a test, since it sets up the room, the
 * controller and the witness.
 */
#include "game/battle/network_object.h"

#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/lobby/no_map_behaviour.h"
#include "game/core/text/localize.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/net/value_serializer.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Writes down what the channel delivers to the battle controller's object.
struct CallWitness : engine::Component {
    // Remotes are reached by a numbered call from the channel, messages by name on the object.
    // "Boom" is registered as a message so that a net message naming it would leave a trace here
    // if it were passed on.
    static void Describe(engine::Type<CallWitness>& type) {
        type.Base<engine::Component>()
            .Remote("_RemoveBot", &CallWitness::RemoveBot)
            .Remote("pickupLoot", &CallWitness::PickupLoot)
            .Message("EndRoundAndRestart", &CallWitness::EndRoundAndRestart)
            .Message("Boom", &CallWitness::Boom);
    }
    void RemoveBot(const std::string& id, const KelvorMessageInfo& info) {
        // A call without a sender is written as actor 0, so it can't be mistaken for the local
        // client, 1, or the peer, 2.
        heard.push_back("remove " + id + " by " + std::to_string(info.sender ? info.sender->ID() : 0));
    }
    void PickupLoot(int index) { heard.push_back("loot " + std::to_string(index)); }
    void EndRoundAndRestart() { heard.push_back("restart"); }
    void Boom() { heard.push_back("boom"); }

    static inline std::vector<std::string> heard;
};

/// A mode with one call of its own, as the battle royale has.
struct LootMode : GameTypeControllerBase {
    static void Describe(engine::Type<LootMode>& type) { type.Base<GameTypeControllerBase>(); }
    // Binding this mode puts the call behind the fixed ones in the channel's list. The number it
    // gets there is what travels, so the name matters only for looking that number up.
    std::vector<BattleCall> BattleCalls() const override {
        return {{"pickupLoot", CallOwner::Mode, {CallArg::Int}, {}}};
    }
};

/// A transport that keeps what it is asked to raise. The local client is actor 1 and the master; actor 2 is a peer.
class RecordingPeer : public NetworkingPeerBase {
public:
    using NetworkingPeerBase::NetworkingPeerBase;

    PeerStateValue PeerState() const override { return PeerStateValue::Connected; }
    bool OpSetPropertiesOfRoom(const Table& properties, const Table& expected) override {
        // The second table is the condition of the write: the properties the room must still have
        // for it to count. An entry reads like: room {"@rnd":3,"!sqn":1} if {"!sqn":0}.
        sent.push_back("room " + Value(properties).ToString() + " if " + Value(expected).ToString());
        return true;
    }
    // Flattens an event to one line: code, content, receiver group, addressed actors, caching
    // option. Content 1 under code 0 for actor 2 becomes "0 1 to 0 @2 cache 0". The unnamed flag
    // is not recorded, so no expectation can depend on it.
    bool OpRaiseEvent(std::uint8_t code, const Value& content, bool, const RaiseEventOptions& options) override {
        std::string targets;
        for (int actor : options.TargetActors) targets += " @" + std::to_string(actor);
        sent.push_back(std::to_string(code) + " " + content.ToString() + " to " +
                       std::to_string(static_cast<int>(options.Receivers)) + targets + " cache " +
                       std::to_string(static_cast<int>(options.CachingOption)));
        return true;
    }
    // Joining is finished before this returns: the room is current, actor 1 is both local client
    // and master, and actor 2 is present. Tests can therefore use the room right after
    // JoinOrCreateRoom, without running frames.
    bool OpJoinRoom(const EnterRoomParams& params) override {
        auto room = std::make_shared<Room>(params.RoomName, params.Options);
        room->SetIsLocalClientInside(true);
        room->SetMasterClientId(1);
        SetCurrentRoom(room);
        ChangeLocalID(1, "u1");
        AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "peer"));
        State = ClientState::Joined;
        return true;
    }
    std::shared_ptr<KelvorPlayer> GetPlayerWithId(int id) const override {
        auto found = Actors().find(id);
        // An id that nobody in the room has gives null, not an error.
        return found == Actors().end() ? nullptr : found->second;
    }

    static inline std::vector<std::string> sent;
};

// Puts the recording transport in place of a real one: connecting with these settings builds its
// peer here.
struct RecordingSettings : Ord::ServerSettings {
    std::unique_ptr<NetworkingPeerBase> CreatePeer(const std::string& name) const override {
        return std::make_unique<RecordingPeer>(name, std::vector<std::string>{});
    }
};

class NetworkObjectTest : public SceneTest {
protected:
    NetworkObjectTest() {
        engine::TypeOf<CallWitness>();
        // The logs outlive a test because they are static. Lines that one test left unread would
        // otherwise turn up in the next one's first expectation.
        CallWitness::heard.clear();
        RecordingPeer::sent.clear();
    }

    /// A battle controller that has woken but not begun, in a room of the given kind.
    void MakeBattle(bool online) {
        // Both branches end with the same cast, local master 1 and peer 2, so tests can use the
        // same actor numbers. Online, OpJoinRoom adds the peer; offline, it has to be added by
        // hand once the room exists. Outgoing events can be checked just in the online kind, as
        // RecordingPeer is set up there alone.
        if (online) {
            auto settings = std::make_shared<RecordingSettings>();
            settings->priority = 1;
            OrdaneNetwork::AddServerSettings(settings);
            ASSERT_TRUE(OrdaneNetwork::ConnectUsingSettings("7"));
            ASSERT_TRUE(OrdaneNetwork::JoinOrCreateRoom("arena"));
        } else {
            OrdaneNetwork::SetOfflineMode(true);
            ASSERT_TRUE(OrdaneNetwork::CreateRoom("practice"));
            OrdaneNetwork::networkingPeer()->AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "peer"));
        }
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        // The witness sits on the controller's own object because that is where the channel
        // delivers its calls.
        battle->object()->Add<CallWitness>();
        // Drops whatever joining and waking raised, so that a test's first Sent() starts with its
        // own calls.
        RecordingPeer::sent.clear();
    }
    NetworkObject& channel() { return *battle->NO; }
    // Builds the content of a call as it arrives, a number and an argument list, and hands it to
    // the channel. Receive("_RemoveBot", {"b"}, 2) becomes [22, ["b"]] from actor 2. A mode's call
    // has a number only after Bind, so bind the mode before receiving one.
    void Receive(std::string_view name, Array arguments, int sender) {
        channel().ExecuteRpc(Array{channel().IndexOf(name), Value(std::move(arguments))}, sender);
    }
    static std::vector<std::string> Heard() { return std::exchange(CallWitness::heard, {}); }
    static std::vector<std::string> Sent() { return std::exchange(RecordingPeer::sent, {}); }

    engine::Ref<BattleControllerScript> battle;
};

// A call's number is its position in the list, and clients exchange numbers instead of names. A
// call inserted in the middle would shift those behind it, and the same number would then mean
// different calls on two clients. The pairs below pin positions across the fixed part.
TEST_F(NetworkObjectTest, EveryClientNumbersTheCallsAlikeAndTheModesFollowOnce) {
    MakeBattle(false);
    const std::vector<BattleCall>& calls = channel().currentRpcs();
    ASSERT_THAT(calls, SizeIs(NetworkObject::kFixedCalls));
    std::vector<std::pair<int, std::string>> expected{
        {0, "_TryChangeState"},    {2, "_SpawnMonster"},     {9, "_MonsterDead"},
        {13, "_SendMeGameParams"}, {16, "_ChangeTeamScore"}, {20, "_RoundRestart"},
        {21, "_SendNetMessage"},   {22, "_RemoveBot"},       {24, "_SpawnBotName"}};
    for (const auto& [index, name] : expected) {
        EXPECT_EQ(calls[static_cast<std::size_t>(index)].name, name);
        EXPECT_EQ(channel().IndexOf(name), index);
    }
    auto mode = battle->object()->Add<LootMode>();
    channel().Bind(mode.get());
    // Binding the same mode again must add nothing. The list grows by three in total: the mode's
    // own call at 25, then the two shared ones at 26 and 27.
    channel().Bind(mode.get());
    ASSERT_THAT(channel().currentRpcs(), SizeIs(NetworkObject::kFixedCalls + 3));
    EXPECT_EQ(channel().IndexOf("pickupLoot"), 25);
    EXPECT_EQ(channel().IndexOf("_ChangeItemState"), 26);
    EXPECT_EQ(channel().IndexOf("_SetAAParameters"), 27);
    Receive("pickupLoot", {3}, 2);
    EXPECT_THAT(Heard(), ElementsAre("loot 3"));
}

// Both calls belong to the part of the list that Bind adds, hence the mode. Neither may raise an
// event, which is why the room is online: there the transport would record one.
TEST_F(NetworkObjectTest, DoorsAndActionAreasChangeOnThePressingClientOnly) {
    MakeBattle(true);
    channel().Bind(battle->object()->Add<LootMode>().get());
    channel().ChangeItemState(3, 1);
    channel().SetAAParameters(0, 0, 0, 1, 1, 1, 0, 0, 1, 255, 0, 0, 0, 0, 4, 0);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(NetworkObjectTest, AReceivedCallRunsOnlyWhenItsNumberAndArgumentsFit) {
    MakeBattle(false);
    int index = channel().IndexOf("_RemoveBot");
    channel().ExecuteRpc(Array{index, Value(Array{"bot@7"})}, 2);
    // The same call in its keyed form, with the number under 0 and the arguments under 1.
    // ViaServerRPC raises this form, so the channel has to read both.
    channel().ExecuteRpc(Table{{Value(0), index}, {Value(1), Value(Array{"bot@8"})}}, 1);
    EXPECT_THAT(Heard(), ElementsAre("remove bot@7 by 2", "remove bot@8 by 1"));
    channel().ExecuteRpc(Array{99, Value(Array{})}, 2);                      // beyond the list
    channel().ExecuteRpc(Array{-1, Value(Array{})}, 2);                      // before it
    channel().ExecuteRpc(Array{index, Value(Array{7})}, 2);                  // a number where a text belongs
    channel().ExecuteRpc(Array{index, Value(Array{"a", "b"})}, 2);           // one too many
    channel().ExecuteRpc(Array{index, Value(Array{"bot@9"})}, 9);            // from nobody in the room
    channel().ExecuteRpc(Array{Value("_RemoveBot"), Value(Array{"x"})}, 2);  // a name instead of a number
    EXPECT_THAT(Heard(), IsEmpty());
    // Malformed input from others is dropped without counting as an error of this client.
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(NetworkObjectTest, CallsThatNeedTheMastersAuthorityAndNumbersThatIndexAreChecked) {
    MakeBattle(false);
    std::array<int, 4>& score = battle->teamScore;
    // The cases build on each other: "after" is the whole score once the calls so far have run,
    // not the effect of one call.
    struct Case {
        int delta, team, sender;
        std::array<int, 4> after;
    };
    // An accepted 5 leaves team 0 at 2, and -3 leaves team 1 at 0, so changes are bounded. Teams 4
    // and -1 lie outside the four-element array and change nothing. The last case would be valid
    // from the master, but comes from actor 2 and is ignored.
    for (const Case& c : std::vector<Case>{{5, 0, 1, {2, 0, 0, 0}},
                                           {-3, 1, 1, {2, 0, 0, 0}},
                                           {1, 3, 1, {2, 0, 0, 1}},
                                           {1, 4, 1, {2, 0, 0, 1}},
                                           {1, -1, 1, {2, 0, 0, 1}},
                                           {1, 0, 2, {2, 0, 0, 1}}}) {
        Receive("_ChangeTeamScore", {c.delta, c.team}, c.sender);
        EXPECT_EQ(score, c.after) << c.delta << " to " << c.team << " by " << c.sender;
    }
    // The peer's attempts come before the master's, while the times are still 0 and the log is
    // empty, so an accepted one would show.
    Receive("_RoundRestart", {4}, 2);
    Receive("_SendMissionParams", {30.0f}, 2);
    Receive("_SendGameParams", {100.0f}, 2);
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_EQ(battle->gameEndTime, 0);
    Receive("_RoundRestart", {4}, 1);
    EXPECT_THAT(Heard(), ElementsAre("restart"));
    EXPECT_EQ(battle->gameStartTime, 0);
    Receive("_SendMissionParams", {30.0f}, 1);
    // The argument is the time already elapsed, so the start lies that far in the past: a value of
    // 30 gives now minus 30. The tolerance covers the moment between the call and this check.
    EXPECT_NEAR(battle->gameStartTime, engine::Time::unscaledNow() - 30, 0.01);
    channel().RoundRestart(4);  // a direct call of this client's own
    EXPECT_THAT(Heard(), ElementsAre("restart"));
    // Created after the earlier restarts, so the profile holds only the messages of the two that
    // follow. Argument 2 adds the blue win, argument 4 adds nothing.
    auto profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    Receive("_RoundRestart", {2}, 1);
    Receive("_RoundRestart", {4}, 1);  // a restart without a word
    ASSERT_THAT(profile->SystemMessagesStrs.all(), SizeIs(1));
    EXPECT_EQ(profile->SystemMessagesStrs.all()[0].message, Localize::T("BCS_blue_win"));

    // The loop has no expectation of its own. It runs the calls that look something up by id with
    // one id below zero and one far up, and they have to return.
    for (int id : {-1, 5000}) {
        Receive("_TransportDead", {id}, 2);
        Receive("_MonsterDead", {id}, 2);
        Receive("_FlagCaptured", {1, id, 0}, 1);
    }
}

TEST_F(NetworkObjectTest, PeersCanNeitherNameAMessageNorSpawnAnything) {
    MakeBattle(false);
    Receive("_SendNetMessage", {"Boom"}, 1);
    Receive("_SpawnMonster", {"player/player", Value(engine::Vec3(0, 1, 0))}, 2);
    // The path starts with the monsters folder but climbs out of it again, so a check of the
    // prefix alone would let it through.
    Receive("_SpawnMonster", {"monsters/../player/player", Value(engine::Vec3(0, 1, 0))}, 2);
    // Nothing honest sends it, so not even a monster comes of it, from a peer or from the master.
    Receive("_SpawnMonster", {"monsters/zombie", Value(engine::Vec3(0, 1, 0))}, 2);
    Receive("_SpawnMonster", {"monsters/zombie", Value(engine::Vec3(0, 1, 0))}, 1);
    EXPECT_THAT(Heard(), IsEmpty());
    // A spawned object would be a second root beside the battle.
    EXPECT_EQ(engine::RootObjects().size(), 1u);  // the battle alone
}

TEST_F(NetworkObjectTest, AFloodOfIgnoredAndMalformedCallsFromAPeerGivesALineOfEachKindInAWhile) {
    MakeBattle(false);
    channel().Bind(battle->object()->Add<LootMode>().get());
    std::vector<std::string> lines;
    // Takes in lines of all levels, so an unrelated log line during the flood would also break the
    // counts below.
    engine::Subscription listening =
        engine::ListenToLog([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (int i = 0; i < 500; ++i) {
        Receive("_SendNetMessage", {"Boom"}, 2);
        Receive("_ChangeItemState", {3, 1}, 2);
        channel().ExecuteRpc(Array{99, Value(Array{})}, 2);
        channel().ExecuteRpc(Array{channel().IndexOf("_RemoveBot"), Value(Array{7})}, 2);
    }
    // Four kinds of ignored call, 500 times each, leave four lines: the first of a kind is written
    // and the other 499 are counted.
    EXPECT_THAT(lines, SizeIs(4));
    Receive("_SendNetMessage", {"Boom"}, 1);  // another sender has a line of his own
    EXPECT_THAT(lines, SizeIs(5));
    engine::Clock::Advance(engine::kPeerLogQuiet);  // the clock alone: frames would begin the battle
    Receive("_SendNetMessage", {"Boom"}, 2);
    ASSERT_THAT(lines, SizeIs(6));
    // The count belongs to sender and kind: 500 calls less the one written at first make 499. The
    // master's line in between did not reset it.
    EXPECT_EQ(lines.back(), "Ignored the net message \"Boom\" of actor 2, and 499 more since the last");
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(NetworkObjectTest, OnlyTheMastersTeamChoiceIsTaken) {
    MakeBattle(false);
    battle->OnEvent(NetworkObject::TEAMEVENT, Value(1), 2);
    // The property is still absent, so the peer's choice was dropped and not merely overwritten
    // later.
    EXPECT_FALSE(OrdaneNetwork::player()->CustomProperties().Has(Value("t")));
    battle->OnEvent(NetworkObject::TEAMEVENT, Value(1), 1);
    EXPECT_EQ(OrdaneNetwork::player()->CustomProperties()["t"], Value(1));
    // A call event takes the same way as ExecuteRpc, and removing a bot is open to peers, unlike
    // the team choice above.
    battle->OnEvent(NetworkObject::RPCEVENT, Value(Array{channel().IndexOf("_RemoveBot"), Value(Array{"b"})}), 2);
    EXPECT_THAT(Heard(), ElementsAre("remove b by 2"));
}

TEST_F(NetworkObjectTest, EachTargetRunsACallHereAtMostOnce) {
    MakeBattle(true);
    int removeBot = channel().IndexOf("_RemoveBot");
    // The three targets raise the same kind of event and differ in what happens here: Others does
    // not run the call locally, All and AllBuffered run it at once. AllBuffered leaves the caching
    // option at 0, so it is raised just like All.
    channel().RPC("_RemoveBot", KelvorTargets::Others, {"a"});
    channel().RPC("_RemoveBot", KelvorTargets::All, {"b"});
    channel().RPC("_RemoveBot", KelvorTargets::AllBuffered, {"c"});
    EXPECT_THAT(Heard(), ElementsAre("remove b by 1", "remove c by 1"));
    std::string index = std::to_string(removeBot);
    EXPECT_THAT(Sent(), ElementsAre("2 [" + index + ",[\"a\"]] to 0 cache 0", "2 [" + index + ",[\"b\"]] to 0 cache 0",
                                    "2 [" + index + ",[\"c\"]] to 0 cache 0"));

    // A call addressed to oneself runs directly and raises no event, so the record below has no
    // entry for it.
    channel().RPC("_RemoveBot", OrdaneNetwork::player(), {"self"});
    channel().RPC("_RemoveBot", KelvorPlayer::Find(2), {"peer"});
    EXPECT_THAT(Heard(), ElementsAre("remove self by 1", "remove peer by 1"));
    EXPECT_THAT(Sent(), ElementsAre("2 [" + index + ",[\"peer\"]] to 0 @2 cache 0"));

    // Through the server the call comes back to its sender, so it does not run here before.
    channel().ViaServerRPC("_RemoveBot", EventCaching::AddToRoomCache, {"d"});
    // The removal carries the number and the text under key 2, but no arguments. Those two fields
    // are the ones it shares with the call added before, which repeats its argument "d" there.
    channel().ViaServerRPC("_RemoveBot", EventCaching::RemoveFromRoomCache, {"d"});
    EXPECT_THAT(Heard(), IsEmpty());
    std::vector<std::string> sent = Sent();
    ASSERT_THAT(sent, SizeIs(2));
    EXPECT_EQ(sent[0], "2 {\"0\":" + index + ",\"1\":[\"d\"],\"2\":\"d\"} to 1 cache 4");
    EXPECT_EQ(sent[1], "2 {\"0\":" + index + ",\"2\":\"d\"} to 1 cache 6");
    // So does a call to all through the server, which the server's order decides between two clients.
    channel().RPC("_RemoveBot", KelvorTargets::AllViaServer, {"e"});
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_THAT(Sent(), ElementsAre("2 [" + index + ",[\"e\"]] to 1 cache 0"));
}

TEST_F(NetworkObjectTest, TheLobbysTeamChoiceReachesOnlyTheAddressedPlayer) {
    MakeBattle(true);
    auto lobby = engine::Object::Create("lobby")->Add<NoMapBehaviour>();
    // The team travels as the bare content 1 and is addressed to actor 2 by number, so the others
    // in the room don't get it.
    lobby->SendSetTeam(KelvorPlayer::Find(2), 1);
    EXPECT_THAT(Sent(), ElementsAre("0 1 to 0 @2 cache 0"));
    // The master's own would not come back to it from the server, so it is set at once.
    lobby->SendSetTeam(OrdaneNetwork::player(), 0);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(OrdaneNetwork::player()->CustomProperties()["t"], Value(0));
}

TEST_F(NetworkObjectTest, AStateStepIsWrittenOnceByTheMasterFromItsFirstProposal) {
    MakeBattle(true);
    channel().TryChangeState(Table{{Value("@rnd"), 1}});
    std::vector<std::string> sent = Sent();
    // A single entry shows that proposing is all this does: the event is raised with the step
    // number added, and no room write goes with it yet.
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_THAT(sent[0], testing::HasSubstr("\"!sqn\":0"));

    // The master looks at proposals at once. The peer's for step 0 arrives first: the master writes it, and the own
    // one is then stale.
    Receive("_TryChangeState", {Value(Table{{Value("@rnd"), 2}, {Value("!sqn"), 0}})}, 2);
    Receive("_TryChangeState", {Value(Table{{Value("@rnd"), 1}, {Value("!sqn"), 0}})}, 1);
    // The condition is empty because no step has been written so far. From the next step on it
    // names the previous number, so a write based on an outdated state fails to match.
    EXPECT_THAT(Sent(), ElementsAre(R"(room {"@rnd":2,"!sqn":0} if {})"));
    // The transport merely records the write, so this value comes from the client's own copy of
    // the room. The master needs it there to see at once that step 0 is taken.
    EXPECT_EQ(OrdaneNetwork::room()->CustomProperties()["!sqn"], Value(0));

    // The next step expects the last one, and the own proposal wins it.
    Receive("_TryChangeState", {Value(Table{{Value("@rnd"), 3}, {Value("!sqn"), 1}})}, 1);
    Receive("_TryChangeState", {Value(Table{{Value("@rnd"), 4}, {Value("!sqn"), 1}})}, 2);
    EXPECT_THAT(Sent(), ElementsAre(R"(room {"@rnd":3,"!sqn":1} if {"!sqn":0})"));
}

TEST_F(NetworkObjectTest, TheMasterWritesNoStepBeyondTheModesStateNorOneFromBeyondTheProposers) {
    MakeBattle(true);
    // Fills the room up to actor 6, so that the last refused proposal comes from somebody who is
    // really present.
    for (int actor = 3; actor <= 6; ++actor)
        OrdaneNetwork::networkingPeer()->AddNewPlayer(actor, std::make_shared<KelvorPlayer>(false, actor, "peer"));
    Receive("_TryChangeState", {Value(Table{{Value("m"), 9}, {Value("!sqn"), 0}})}, 2);     // the map
    Receive("_TryChangeState", {Value(Table{{Value("!et"), 1}, {Value("!sqn"), 0}})}, 2);   // the battle's end
    Receive("_TryChangeState", {Value(Table{{Value("@rnd"), 9}, {Value("!sqn"), 0}})}, 6);  // the sixth player
    EXPECT_THAT(Sent(), IsEmpty());
    // A refused proposal must not use up its step. Number 0 is still free, and actor 5 can take it
    // below with the same kind of property that was refused from actor 6.
    EXPECT_FALSE(OrdaneNetwork::room()->CustomProperties().Has(Value("!sqn")));
    Receive("_TryChangeState", {Value(Table{{Value("@rnd"), 1}, {Value("!sqn"), 0}})}, 5);
    EXPECT_THAT(Sent(), ElementsAre(R"(room {"@rnd":1,"!sqn":0} if {})"));
}

}  // namespace
}  // namespace velk
