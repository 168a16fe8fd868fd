/*
 * Checks how rooms are named, locked, made, found and joined, from plain functions over room names
 * up to the room browser and the create dialog. The kind of a room is packed into the first six
 * characters of its name, while map, lock and mission goal travel as room properties, so the tests
 * read both back from the room they end up in. The manager's tests start from a connected client
 * in the lobby, some with a scripted backend beside it. Joining and leaving take frames, so they
 * wait with Until before looking.
 */
#include "game/net/matchmaking/online_manager.h"

#include "engine/base/json.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/menus/friends_lobby_menu.h"
#include "game/net/menus/new_server_dialog.h"
#include "game/net/menus/text_validator.h"
#include "game/progression/mission_box.h"
#include "game/ui/widgets/selectors.h"

#include "game/backend/server_script.h"
#include "tests/game/backend/backend_client_fixture.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

TEST(RoomKeyTest, TheKindOfARoomTravelsInItsName) {
    // The game type and the sub type take one base-64 numeral each, the level and the random
    // number two each: C is 2, E is 4, AF is 0 * 64 + 5, and BG is 1 * 64 + 6 = 70. The room's own
    // name, if it has one, follows these six.
    std::string key = RoomKey::Encode(std::nullopt, 2, SubGameType::BotBalance, 5, 70);
    EXPECT_EQ(key, "CEAFBG");
    EXPECT_EQ(RoomKey::Encode("Bob", 2, SubGameType::Auto, 5, 0), "CAAFAABob");
    std::optional<RoomKey::Decoded> read = RoomKey::Decode("CEAFBGBob");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->gameType, 2);
    EXPECT_EQ(read->subType, 4);
    EXPECT_EQ(read->levelIndex, 5);
    EXPECT_EQ(read->random, 70);
    EXPECT_EQ(read->name, "Bob");
    // Four characters are too few for a key, and % is not a numeral.
    EXPECT_FALSE(RoomKey::Decode("CEAF"));
    EXPECT_FALSE(RoomKey::Decode("C%AFBG"));
    // The sub type works as flags: 4 stands for bots and 2 for closed, so 6 is both and 4 alone is
    // not closed.
    EXPECT_TRUE(RoomKey::HasBots(4));
    EXPECT_TRUE(RoomKey::IsClosed(2));
    EXPECT_TRUE(RoomKey::IsClosed(6));
    EXPECT_FALSE(RoomKey::IsClosed(4));
    // No random number is passed, so the rounds try different ones. 63 is the largest value of one
    // numeral and 4095 = 64 * 64 - 1 that of two, so the length must stay six.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RoomKey::Encode(std::nullopt, 63, SubGameType::Auto, 4095).size(), 6u);
}

TEST(RoomKeyTest, APasswordIsSentOnlyAsADigestAndListedAsALock) {
    std::string digest = RoomKey::PasswordDigest("CCAAAAroom", "secret");
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_NE(digest, RoomKey::PasswordDigest("CCAAABroom", "secret"));  // another room, another digest
    // With nobody invited the digest stands alone, and an empty password gives null instead of a
    // digest.
    EXPECT_EQ(RoomKey::PackPassword("CCAAAAroom", "secret", {}), Value(digest));
    EXPECT_TRUE(RoomKey::PackPassword("CCAAAAroom", "", {}).isNull());
    Value packed = RoomKey::PackPassword("CCAAAAroom", "secret", {"12", "x"});
    // With invited players the value is a list of their ids and the lock comes last; "x" is not a
    // number and is written as 0.
    EXPECT_EQ(packed, Value(Array{Value(12), Value(0), Value(digest)}));
    bool invited = false;
    // The last element is the lock and those before it are the invited ids. 12 is listed and 7 is
    // not, so the room is locked for both but only 12 counts as invited. A null at the end means
    // no lock, a bare true is a lock without a list, and a bare number is no lock.
    EXPECT_TRUE(RoomKey::IsLocked(Value(Array{Value(12), Value(true)}), 7, invited));
    EXPECT_FALSE(invited);
    EXPECT_TRUE(RoomKey::IsLocked(Value(Array{Value(12), Value(true)}), 12, invited));
    EXPECT_TRUE(invited);
    EXPECT_FALSE(RoomKey::IsLocked(Value(Array{Value(12), Value()}), 12, invited));
    EXPECT_TRUE(RoomKey::IsLocked(Value(true), 12, invited));
    EXPECT_FALSE(RoomKey::IsLocked(Value(3), 12, invited));
}

// The master's invitation keeps the lock that the room has, which the server then reads as keeping its password.
TEST(RoomKeyTest, AnInvitationListsItsIdsAndKeepsTheRoomsLock) {
    Value open = Value(Array{Value(12), Value(0), Value()});
    Value locked = Value(Array{Value(12), Value(0), Value(true)});
    // `present` separates a room without the property from one whose property is null; both come
    // out open. From an older list only the lock is kept: id 5 is gone from the result.
    struct Case {
        Value current;
        bool present;
        Value written;
    } cases[] = {
        {Value(), false, open},
        {Value(), true, open},
        {Value(true), true, locked},
        {Value(Array{Value(5), Value(true)}), true, locked},
        {Value(Array{Value(5), Value()}), true, open},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomKey::InvitationPassword(c.present ? &c.current : nullptr, {"12", "x"}), c.written)
            << c.current.ToString();
}

class OnlineManagerTest : public RealtimePeerTest {
protected:
    OnlineManagerTest() {
        Ref<Object> holder = Object::Create("online");
        manager = holder->Add<OnlineManager>();
        // The popup starts hidden, so a test can see the manager raise it.
        manager->popup = Object::Create("popup");
        manager->popup->SetActive(false);
        Connect();
        EXPECT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
    }
    Ref<OnlineManager> manager;
};

TEST_F(OnlineManagerTest, AMadeRoomCarriesItsKindAndOnlyThePasswordsDigest) {
    manager->CreateRoom({.newGameType = 2, .newGameMap = 4, .roomPassword = "secret"});
    // Raised at once, within the call; entering the room takes it down again.
    EXPECT_TRUE(manager->popup->activeSelf());
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_FALSE(manager->popup->activeSelf());
    const std::string& name = OrdaneNetwork::room()->Name();
    // No name was given, so the room's name is the key and nothing more.
    ASSERT_EQ(name.size(), RoomKey::NAME_OFFSET);
    EXPECT_EQ(RoomKey::Decode(name)->gameType, 2);
    EXPECT_EQ(OrdaneNetwork::room()->MaxPlayers(), 10);
    const Table& properties = OrdaneNetwork::room()->CustomProperties();
    EXPECT_EQ(properties["m"], Value(std::int64_t{4}));
    EXPECT_EQ(properties["wrmu"], Value(0.0));
    bool invited = false;
    EXPECT_TRUE(OnlineManager::CurrentRoomLocked(invited));
    EXPECT_EQ(properties["pw"], Value(true));  // the server keeps the digest

    Member& other = Join("8", "lobby-of-8");
    // The other player leaves his own room, so that the first room in his list can be taken for
    // the one made above.
    other.client.LeaveRoom(other.Room());
    ASSERT_TRUE(Until([&] { return !other.client.RoomList().empty(); }));
    std::string listed = other.client.RoomList().front().variables["pw"].ToString();
    // Whatever form the lock has in the list, the password itself must not appear in it.
    EXPECT_EQ(listed.find("secret"), std::string::npos);
}

TEST_F(OnlineManagerTest, CancellingThePopupLeavesTheRoomEvenWhenTheJoinLandsLater) {
    manager->CreateRoom({.newGameType = 2});
    // No frame has run since the request, so the room cannot have been entered yet.
    manager->CancelPopup();
    EXPECT_FALSE(manager->popup->activeSelf());
    std::vector<std::string> heard;
    ASSERT_TRUE(Until([&] {
        // The lines are collected over the rounds, so "joined" from an earlier round is still
        // there when "left" comes.
        for (const std::string& line : Heard()) heard.push_back(line);
        return std::ranges::find(heard, "listener: left") != heard.end();
    }));
    // Both lines are needed: the late join did land and was then undone, rather than never sent.
    EXPECT_THAT(heard, testing::IsSupersetOf({"listener: joined", "listener: left"}));
    EXPECT_FALSE(OrdaneNetwork::room());

    manager->joinRoom("CAAAAAnobody");  // no such room: the popup goes and no process waits on
    ASSERT_TRUE(Until([&] { return !manager->popup->activeSelf(); }));
    RunFrames(2);
    EXPECT_FALSE(manager->processAlive());
}

TEST(MatchAnswerTest, TheBackendsAnswersAreReadByTheirForm) {
    using Kind = OnlineManager::MatchAnswer::Kind;
    constexpr int kNone = services::wire::kNoRegion;
    struct Case {
        std::string answer;
        Kind kind;
        std::string key;
        int region;
    };
    // A room may come as an object with key and region or as an array with the key alone; the
    // other answers are bare words. A region that is no number only falls back to kNoRegion and
    // the room still counts, whereas an unreadable key such as `C%` makes the whole answer
    // unknown.
    const std::vector<Case> cases{
        {R"({"key": "CEAFBGAB", "srv": 3})", Kind::Room, "CEAFBGAB", 3},
        {R"(["CEAFBGAB"])", Kind::Room, "CEAFBGAB", kNone},  // the region the player is in
        {R"({"key": "CEAFBGAB", "srv": "x"})", Kind::Room, "CEAFBGAB", kNone},
        {"retry", Kind::Retry, "", kNone},
        {"fallback", Kind::Fallback, "", kNone},
        {"phr1", Kind::Reconnect, "", kNone},
        {R"({"key": "C%"})", Kind::Unknown, "", kNone},
        {R"([5])", Kind::Unknown, "", kNone},
        {"nonsense", Kind::Unknown, "", kNone},
    };
    for (const Case& c : cases) {
        OnlineManager::MatchAnswer read = OnlineManager::ReadMatchAnswer(c.answer);
        EXPECT_EQ(read.kind, c.kind) << c.answer;
        EXPECT_EQ(read.key, c.key) << c.answer;
        EXPECT_EQ(read.region, c.region) << c.answer;
    }
}

TEST_F(OnlineManagerTest, WithoutABackendQuickPlayJoinsAListedRoomOfItsType) {
    std::string open = RoomKey::Encode(std::nullopt, 2, SubGameType::BotBalance, 0, 5);
    Join("8", RoomKey::Encode(std::nullopt, 3, SubGameType::BotBalance, 0, 6));  // another type
    Join("9", open);
    // Both rooms have to be listed before the search starts; with an empty list there would be
    // nothing to join.
    ASSERT_TRUE(Until([] { return OrdaneNetwork::GetRoomList().size() == 2; }));
    manager->QuickPlay(2);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_EQ(OrdaneNetwork::room()->Name(), open);
    // Player 9, who opened the room, and this client.
    EXPECT_EQ(OrdaneNetwork::playerList().size(), 2u);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(OnlineManagerTest, AMatchOfATypeWithAWarmUpGetsAMapAndTheDynamicTypeGoesToItsLobby) {
    Ref<ObjectsHolderScript> holder = Object::Create("holder")->Add<ObjectsHolderScript>();
    Ref<GameParamsScript> profile = Object::Create("gps")->Add<GameParamsScript>();
    profile->gameTypeConfig = {{.gametype = GameType::dynamic, .disableWarmUp = true}, {.gametype = GameType::teams}};
    // Bit n of `gameTypesFlags` opens the map to game type n, here 0 (dynamic) and 4 (teams). `~0`
    // sets all rating bits, so no rating rules the map out.
    profile->builtInMaps = {{.sceneName = "dockyard", .gameTypesFlags = (1 << 0) | (1 << 4), .ratingFlags = ~0}};
    // The three results have different reasons: teams gets index 0, the only map; dynamic has that
    // map too but its warm-up is switched off; snipers finds no map with its bit set.
    EXPECT_EQ(OnlineManager::WarmupMap(static_cast<int>(GameType::teams)), 0);
    EXPECT_EQ(OnlineManager::WarmupMap(static_cast<int>(GameType::dynamic)), RoomCreateOptions::kNoMap);
    EXPECT_EQ(OnlineManager::WarmupMap(static_cast<int>(GameType::snipers)), RoomCreateOptions::kNoMap);  // no map
    engine::Destroy(holder->object());  // no level loads here
    RunFrames(1);
    for (GameType type : {GameType::teams, GameType::dynamic}) {
        manager->CreateRoom({.newGameType = static_cast<int>(type)});
        ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
        // `wrmu` marks a room that has a warm-up, so it must be missing for the dynamic type.
        EXPECT_EQ(OrdaneNetwork::room()->CustomProperties().Has(Value("wrmu")), type == GameType::teams);
        OrdaneNetwork::LeaveRoom(false);
        // Having left is not enough: the client must also be ready again before the next round
        // asks for a room.
        ASSERT_TRUE(Until([] { return !OrdaneNetwork::room() && OrdaneNetwork::connectedAndReady(); }));
    }
}

class BackendMatchTest : public OnlineManagerTest {
protected:
    BackendMatchTest() {
        client = Object::Create("backend client")->Add<ServerScript>();
        EXPECT_TRUE(client->SetSigningKey(kClientKey));
        // Requests now go to the scripted backend, which hands out its answers in order and
        // records what was posted.
        client->phpServer = backend.address();
    }
    // Members are constructed before the constructor's body runs, so the address can be read
    // there.
    ScriptedBackend backend;
    Ref<ServerScript> client;
};

TEST_F(BackendMatchTest, ARetriedMatchKeepsItsKeyAndTheAnsweredRoomIsJoined) {
    const std::string key = RoomKey::Encode("XY", 0, SubGameType::BotBalance, 0, 3);
    // The first answer sends the manager back to ask again, the second names the room to enter and
    // region 0.
    backend.Script({{200, "retry"}, {200, R"({"key": ")" + key + R"(", "srv": 0})"}});
    manager->QuickPlay();  // the dynamic type, which never becomes a bot match
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_EQ(OrdaneNetwork::room()->Name(), key);
    std::vector<httplib::Params> asked = backend.posts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].find("key")->second, asked[1].find("key")->second);  // the same key asks again
    EXPECT_EQ(asked[0].find("gt")->second, "0");
}

TEST_F(BackendMatchTest, AnAnswerThatComesAfterTheUserGaveUpJoinsNothing) {
    const std::string key = RoomKey::Encode("XY", 0, SubGameType::BotBalance, 0, 4);
    backend.Script({{200, R"({"key": ")" + key + R"(", "srv": 0})"}});
    manager->QuickPlay();
    // The recorded post shows that the request is out, so the cancel falls between question and
    // answer.
    ASSERT_TRUE(Until([&] { return !backend.posts().empty(); }));
    manager->CancelPopup();  // the answer is on its way
    // Time for the late answer to arrive; a join that it started would show by then.
    RunSeconds(3);
    EXPECT_FALSE(OrdaneNetwork::room());
    EXPECT_FALSE(manager->processAlive());
}

TEST_F(BackendMatchTest, TheBanListGrowsByEachAnswerSinceTheLastAndStaysWithinItsBound) {
    // List and time are static, so they are reset here and again at the end to keep the tests
    // apart.
    Velk::banList.clear();
    OnlineManager::banListTime = 0;
    std::string many = "[";
    // Twice as many ids as the list may hold, from 1000 upwards; the comma after the last one is
    // then turned into the closing bracket.
    for (std::size_t i = 0; i < 2 * Velk::kBanListLength; ++i) many += std::to_string(1000 + i) + ",";
    many.back() = ']';
    // The first answer has two whole ids among a string, a fraction and a list. In the second the
    // time is a word, so its id 11 is refused along with it. The third overruns the bound.
    backend.Script({{200, R"({"t": 1700, "ban": [7, 8, "x", 9.5, [1]]})"},
                    {200, R"({"t": "later", "ban": [11]})"},
                    {200, R"({"t": 1760, "ban": )" + many + "}"}});
    OnlineManager::RefreshBanList();
    ASSERT_TRUE(Until([] { return OnlineManager::banListTime == 1700; }));
    EXPECT_EQ(Velk::banList, (std::set<std::string>{"7", "8"})) << "only whole ids are listed";

    OnlineManager::RefreshBanList();  // an answer of another form changes nothing
    ASSERT_TRUE(Until([&] { return backend.posts().size() == 2; }));
    // There is no change to wait for, so a second passes in which a wrong one would show.
    RunSeconds(1);
    EXPECT_EQ(Velk::banList.size(), 2u);
    EXPECT_EQ(OnlineManager::banListTime, 1700);

    OnlineManager::RefreshBanList();
    ASSERT_TRUE(Until([] { return OnlineManager::banListTime == 1760; }));
    EXPECT_EQ(Velk::banList.size(), Velk::kBanListLength);
    // The bound holds back new ids and does not push out those already listed.
    EXPECT_TRUE(Velk::banList.contains("7"));
    std::vector<httplib::Params> asked = backend.posts();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].find("t")->second, "0");
    // The second answer was refused and left the time at 1700, so the third request still asks
    // from there.
    EXPECT_EQ(asked[2].find("t")->second, "1700") << "each refresh asks from the last answer's time";
    Velk::banList.clear();
    OnlineManager::banListTime = 0;
}

TEST_F(OnlineManagerTest, AFailedJoinStartsTheMatchmakingOverAndEndsAnyOtherProcess) {
    manager->QuickPlay(2);
    ASSERT_TRUE(manager->processAlive());
    // The failure is reported by hand while the matchmaking is still running.
    manager->OnKelvorJoinRoomFailed();
    EXPECT_TRUE(manager->processAlive()) << "the matchmaking goes on";
    EXPECT_EQ(manager->currentProcess(), "_NewMatchMake");
    EXPECT_TRUE(manager->popup->activeSelf());
    // No room is listed here, yet the matchmaking that was started over still ends in one.
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));

    OrdaneNetwork::LeaveRoom(false);
    ASSERT_TRUE(Until([] { return !OrdaneNetwork::room() && OrdaneNetwork::connectedAndReady(); }));
    manager->joinRoom("CAAAAAsomeone");
    // The same failure during a plain join has nothing to start over, so the process ends and the
    // popup goes with it.
    manager->OnKelvorJoinRoomFailed();
    EXPECT_FALSE(manager->processAlive());
    EXPECT_FALSE(manager->popup->activeSelf());
}

TEST(BotMatchTest, BeginnersAndLosersPlayBotsButNeverInADuelSurvivalOrTheDynamicType) {
    struct Case {
        int gameType;
        bool belowOnline, losing, bots;
    };
    // Either reason alone is enough for bots, but the type can forbid it: {4, true, false} gives
    // true and {15, true, false} gives false. For types 1 and 0 even both reasons together do not
    // help.
    const Case cases[] = {
        {4, true, false, true},    // a beginner's teams match
        {2, false, true, true},    // a losing player's deathmatch
        {4, false, false, false},  // anyone else plays online
        {15, true, false, false},  // a beginner's duel is played online: an offline one would wait for ever
        {15, false, true, false}, {1, true, true, false},  // survival
        {0, true, true, false},                            // the dynamic type
    };
    for (const Case& test : cases) {
        EXPECT_EQ(OnlineManager::GoesToBotMatch(test.gameType, test.belowOnline, test.losing), test.bots)
            << "type " << test.gameType << ", below online " << test.belowOnline << ", losing " << test.losing;
    }
}

TEST_F(OnlineManagerTest, ABotMatchLeavesTheServerForAnOfflineRoom) {
    // Checked first, so that the offline mode below is a change and not the state the test began
    // in.
    ASSERT_TRUE(OrdaneNetwork::connected());
    manager->CreateRoom({.newGameType = 4, .offline = true, .subGameType = SubGameType::BotPve});
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_TRUE(OrdaneNetwork::offlineMode());
    // Half of the ten places that an online room gets.
    EXPECT_EQ(OrdaneNetwork::room()->MaxPlayers(), 5);
}

// A mission is played in a room whose map number is the negated mission id: a listed one with room is joined, else
// one is made with the mission's kind and goal, offline for an offline mission.
TEST_F(OnlineManagerTest, AMissionJoinsARoomOfItsOwnOrMakesOneWithItsGoal) {
    // Mission 7 is online with the goal 10;5, and mission 8 is offline.
    std::optional<Value> list = engine::ParseJson(
        R"([{"id": 7, "mapname": "", "desc": "", "ico": "", "score": 0, "wave": null, "map_id": "dockyard",
             "maxscore": 10, "type": 3, "params": "10;5", "money": 1, "gold": 0, "online": 1, "bonus": null},
            {"id": 8, "mapname": "", "desc": "", "ico": "", "score": 0, "wave": null, "map_id": "oasis",
             "maxscore": 10, "type": 2, "params": "0;60", "money": 1, "gold": 0, "online": 0, "bonus": null}])");
    ASSERT_TRUE(list && data::MissionBox::parse(*list));

    manager->PlayMission(data::MissionBox::FindMissionById(7));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_FALSE(OrdaneNetwork::offlineMode());
    std::optional<RoomKey::Decoded> kind = RoomKey::Decode(OrdaneNetwork::room()->Name());
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->gameType, 5);
    EXPECT_EQ(kind->subType, 3);                        // the kill mission's kind
    EXPECT_EQ(OrdaneNetwork::room()->MaxPlayers(), 5);  // and half the places
    const Table& properties = OrdaneNetwork::room()->CustomProperties();
    EXPECT_EQ(properties["m"], Value(std::int64_t{-7}));
    // The goal "10;5" fills the first two of six places and the rest are zero.
    EXPECT_EQ(properties["mcfg"], Value(Array{10, 5, 0, 0, 0, 0}));
    // Copied, because the room is gone once it has been left.
    std::string made = OrdaneNetwork::room()->Name();
    OrdaneNetwork::LeaveRoom(false);
    ASSERT_TRUE(Until([] { return !OrdaneNetwork::room(); }));

    manager->PlayMission(data::MissionBox::FindMissionById(8));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_TRUE(OrdaneNetwork::offlineMode());
    // The offline mission gets a room of its own, not the one left before.
    EXPECT_NE(OrdaneNetwork::room()->Name(), made);
}

TEST_F(OnlineManagerTest, AModeOfAFixedSizeHasNoMorePlacesThanThat) {
    Ref<GameParamsScript> profile = Object::Create("gps")->Add<GameParamsScript>();
    // The smaller of the mode's `playersMax` and the usual ten places counts: min(10, 2) = 2 for
    // the duel and min(10, 16) = 10 for teams.
    profile->gameTypeConfig = {{.gametype = GameType::duel, .playersMax = 2},
                               {.gametype = GameType::teams, .playersMax = 16}};
    manager->CreateRoom({.newGameType = static_cast<int>(GameType::duel), .newGameMap = 0});
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_EQ(OrdaneNetwork::room()->MaxPlayers(), 2);
    OrdaneNetwork::LeaveRoom(false);
    ASSERT_TRUE(Until([] { return !OrdaneNetwork::room(); }));
    manager->CreateRoom({.newGameType = static_cast<int>(GameType::teams), .newGameMap = 0});
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_EQ(OrdaneNetwork::room()->MaxPlayers(), 10);  // a larger mode keeps the maker's places
}

TEST_F(OnlineManagerTest, APrivateRoomAdmitsTheRightPasswordOnly) {
    Member& owner = Join("8", "lobby-of-8");
    std::string room = RoomKey::Encode("Friends", 4, SubGameType::Closed, 0, 1);
    // The digest is made from the room's full name and the password, so the variable must be
    // packed with the very name under which the room is opened.
    owner.client.QuickJoinOrCreateRoom(
        {.isGame = true, .name = room}, {"games"},
        {.name = room,
         .groupId = "games",
         .variables = RealtimeVariables::ToVariables(Table{{"pw", RoomKey::PackPassword(room, "open sesame", {})}})},
        owner.Room());
    const RoomsInfo* listed = nullptr;
    ASSERT_TRUE(Until([&] {
        // The list is empty until the first update has come, and `value_or` then gives an empty
        // one to walk.
        for (const RoomsInfo& record : manager->rooms.value_or(std::vector<RoomsInfo>()))
            if (record.name == room) return true;
        return false;
    }));
    // The search runs again over the manager's own list, because the loop above walks a temporary
    // copy into which no pointer may be kept.
    for (const RoomsInfo& record : *manager->rooms)
        if (record.name == room) listed = &record;
    EXPECT_TRUE(listed->locked);
    // Frames run below and may replace the list, which would leave `listed` dangling.
    RoomsInfo copy = *listed;
    for (std::string wrong : {"Open sesame", ""}) {  // letter case counts
        manager->JoinWithPassword(copy, wrong);
        // Frames enough for a join to show, had one been sent.
        RunFrames(30);
        EXPECT_FALSE(OrdaneNetwork::inRoom()) << wrong;
    }
    EXPECT_TRUE(manager->JoinWithPassword(copy, "open sesame"));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_EQ(OrdaneNetwork::room()->Name(), room);
}

TEST_F(OnlineManagerTest, APrivateRoomIsClosedAndWaitsForItsLobbyToChooseTheMap) {
    std::string key = manager->createPrivate("Bob", 4, 7, "pw", true, {}, true);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    // The returned key is the room's name with two more characters in front, so it is not itself a
    // name to compare with.
    EXPECT_EQ(key, "AA" + OrdaneNetwork::room()->Name());
    std::optional<RoomKey::Decoded> kind = RoomKey::Decode(OrdaneNetwork::room()->Name());
    // 6 is closed and with bots, 2 + 4.
    EXPECT_EQ(kind->subType, 6);
    EXPECT_EQ(kind->name, "Bob");
    const Table& properties = OrdaneNetwork::room()->CustomProperties();
    // The wished map 7 is kept under `_m`; without `m` the room counts as one whose map is not
    // chosen yet.
    EXPECT_FALSE(properties.Has(Value("m")));
    EXPECT_EQ(properties["_m"], Value(std::int64_t{7}));
    EXPECT_TRUE(properties.Has(Value("spectator")));
    // One place more than the usual ten, in a room that carries the `spectator` property.
    EXPECT_EQ(OrdaneNetwork::room()->MaxPlayers(), 11);
}

class RoomBrowserTest : public OnlineManagerTest {
protected:
    /// Each room has a member of its own; `map` none leaves the room without a chosen map.
    void Open(const std::string& room, std::optional<std::int64_t> map = 0, std::string_view password = "") {
        // Ids count up from 20 with the members already there, so they stay apart from each other
        // and from player 7.
        Member& owner = Join(std::to_string(20 + members.size()), room);
        Table variables;
        if (map) variables.Set("m", *map);
        if (!password.empty()) variables.Set("pw", RoomKey::PackPassword(room, password, {}));
        // The owner sets the variables once the room exists, so a room can be listed for a while
        // without its map or lock; a test has to wait for them.
        if (!variables.empty()) owner.client.SetRoomVariables(owner.Room(), RealtimeVariables::ToVariables(variables));
    }
    // Has the browser build its rows anew, lets two frames pass and reads them back: the title,
    // with " locked" added where the lock is shown.
    std::vector<std::string> Rows() {
        browser->OnReceivedRoomListUpdate();
        RunFrames(2);
        std::vector<std::string> rows;
        for (const Ref<Object>& row : browser->container->object()->children()) {
            Ref<RoomItem> item = row->Get<RoomItem>();
            rows.push_back(item->title->text() + (item->lockedSprite->activeSelf() ? " locked" : ""));
        }
        return rows;
    }
    Ref<FriendsLobbyMenu> browser;
};

TEST_F(RoomBrowserTest, ListsClosedRoomsBySearchAndModeLocksThoseWithAPasswordAndJoinsOnesWithRoom) {
    std::string publicRoom = RoomKey::Encode("Public", 4, SubGameType::BotBalance, 0, 3);
    Open(RoomKey::Encode("Locked", 4, SubGameType::Closed, 0, 1), 0, "x");
    Open(RoomKey::Encode("Open", 2, SubGameType::BotBalanceClosed, 0, 2));
    Open(publicRoom);                                                                    // matchmaking's
    Open(RoomKey::Encode("Unmapped", 4, SubGameType::Closed, 0, 4), std::nullopt);       // its lobby chooses the map
    Open(RoomKey::Encode("Gathering", 4, SubGameType::BotBalance, 0, 7), std::nullopt);  // matchmaking's lobby
    Open(RoomKey::Encode("Clans", 9, SubGameType::Closed, 0, 5));
    Open(RoomKey::Encode(std::nullopt, 4, SubGameType::Closed, 0, 6));  // no name of its own
    // Seven rooms were opened, two of them without a map, which leaves five with `m`. Counting
    // only the rooms would let the test go on before their variables have arrived.
    ASSERT_TRUE(Until([] {
        int mapped = 0;
        for (const RoomInfo& room : OrdaneNetwork::GetRoomList()) mapped += room.customProperties.Has(Value("m"));
        return mapped == 5 && OrdaneNetwork::GetRoomList().size() == 7;
    }));
    Ref<Object> page = Object::Create("LOBBY_MENU_QD");
    // Kept inactive until the container is set, so the menu does not start up without one.
    page->SetActive(false);
    browser = page->Add<FriendsLobbyMenu>();
    browser->container = Object::Create("rows", page)->Add<engine::Grid>();
    page->SetActive(true);
    // Missing are Public and Gathering, which are not closed, and Clans, whose type 9 is not
    // shown. The closed room without a name is listed under the text for an unknown map.
    EXPECT_THAT(Rows(),
                testing::UnorderedElementsAre("Locked locked", "Open", "Unmapped", Localize::T("onl_unknown_map")));

    browser->currentGameType = 2;
    EXPECT_THAT(Rows(), testing::ElementsAre("Open"));
    // -1 lifts the filter by type again.
    browser->currentGameType = -1;

    struct Case {
        std::string search;
        std::vector<std::string> rows;
    };
    // A search also reaches Public, which the plain listing leaves out, but neither Clans nor
    // Gathering. Public's name begins with the key EEAAAD, and a search for its first four
    // characters, EEAA, finds nothing.
    for (const Case& c : std::vector<Case>{{"PUB", {"Public"}},  // any sub type, any letter case
                                           {"lic", {"Public"}},
                                           {publicRoom.substr(0, 4), {}},  // never inside the key's numerals
                                           {"clans", {}},
                                           {"unmapped", {"Unmapped"}},
                                           {"gathering", {}}}) {
        Ref<engine::TextInput> find = Object::Create("find", page)->Add<engine::TextInput>();
        browser->findLabel = find;
        find->SetValue(c.search);
        browser->onFind();
        EXPECT_THAT(Rows(), testing::UnorderedElementsAreArray(c.rows)) << c.search;
        engine::Destroy(find->object());
    }

    // A name starts with its key, so the title is looked for at the end. The record is returned as
    // a copy, or empty when no room fits.
    auto record = [&](std::string_view title) {
        for (const RoomsInfo& room : *manager->rooms)
            if (room.name.ends_with(title)) return room;
        return RoomsInfo{};
    };
    RoomsInfo full = record("Open");
    // Only the copy is filled up; the real room still has places, so it is the browser that has to
    // refuse.
    full.players = full.maxPlayers;
    browser->Join(full);
    RunFrames(10);
    EXPECT_FALSE(OrdaneNetwork::inRoom());  // a full room is not joined
    browser->Join(record("Open"));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    EXPECT_TRUE(OrdaneNetwork::room()->Name().ends_with("Open"));
}

TEST_F(OnlineManagerTest, TheCreateDialogMakesAClosedRoomUnderThePlayersName) {
    Ref<Object> holder = Object::Create("gps");
    Ref<GameParamsScript> profile = holder->Add<GameParamsScript>();
    profile->playerName = "Bob";
    // The dynamic type has no `userAvailFlags` set here, which keeps it out of the dialog's
    // choice.
    profile->gameTypeConfig = {{.gametype = GameType::dynamic},
                               {.gametype = static_cast<GameType>(2), .userAvailFlags = 1},
                               {.gametype = static_cast<GameType>(4), .userAvailFlags = 1}};
    Ref<Object> page = Object::Create("new_server_dialog");
    page->SetActive(false);
    Ref<NewServerDialog> dialog = page->Add<NewServerDialog>();
    // Bit n opens a map to type n: map 0 is for type 2 alone, map 1 for types 2 and 4.
    profile->builtInMaps = {{.sceneName = "deathmatch only", .gameTypesFlags = 1 << 2},
                            {.sceneName = "both", .gameTypesFlags = (1 << 2) | (1 << 4)}};
    dialog->gametype = Object::Create("gametype", page)->Add<LRButton>();
    dialog->map = Object::Create("map", page)->Add<LRButton>();
    dialog->nameInput = Object::Create("name", page)->Add<engine::TextInput>();
    // The password field gets a row of its own as parent, because it is the row that the dialog
    // hides and shows.
    dialog->password = Object::Create("password", Object::Create("row", page))->Add<engine::TextInput>();
    dialog->privateToggle = Object::Create("private", page)->Add<engine::Toggle>();
    dialog->botsToggle = Object::Create("bots", page)->Add<engine::Toggle>();
    page->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(dialog->_itemsIndex, (std::vector<int>{2, 4}));  // only the types open to custom rooms
    EXPECT_FALSE(dialog->nameInput->object()->activeSelf());
    EXPECT_FALSE(dialog->password->object()->parent()->activeSelf());  // until the room is private
    EXPECT_EQ(dialog->_mapsIndex, (std::vector<int>{0, 1}));
    dialog->StartingMode(4);
    EXPECT_EQ(dialog->_mapsIndex, (std::vector<int>{1}));  // the maps of the chosen type
    dialog->privateToggle->SetValue(true);
    // Setting the value is followed by the handler's call, which is what brings the password row
    // up.
    dialog->onToggle();
    EXPECT_TRUE(dialog->password->object()->parent()->activeSelf());
    dialog->password->SetValue("Sesame");
    dialog->botsToggle->SetValue(true);
    dialog->onCreateClick();  // no name to check: at once
    EXPECT_FALSE(page->activeSelf());
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom(); }));
    std::string name = OrdaneNetwork::room()->Name();
    std::optional<RoomKey::Decoded> kind = RoomKey::Decode(name);
    EXPECT_EQ(kind->gameType, 4);
    // Closed and with bots, 2 + 4, as the bots toggle was on.
    EXPECT_EQ(kind->subType, 6);
    EXPECT_EQ(kind->name, "Bob");
    const Table& properties = OrdaneNetwork::room()->CustomProperties();
    // 1 is the map's number in the profile's list; in the dialog's filtered list it stands at
    // position 0.
    EXPECT_EQ(properties["m"], Value(std::int64_t{1}));  // listed in the browser
    EXPECT_EQ(properties["pw"], Value(true));            // locked; the server keeps the digest of name and password
}

TEST_F(OnlineManagerTest, ACheckedNameEnablesCreatingOnlyWhenItsSignatureHolds) {
    // A key made for this test, and its signature of "room name".
    const std::string key =
        "<RSAKeyValue><Modulus>u9HP04CxLTF5sr2z4qYgQYPky+ETI2ixTMwAZeCFnPft2Kwn+qJaLYZNu+h/ckJXR4uznfEYptCBmcmtc3XTdDp"
        "XSHKU+RfdX69wLEh0eabfh7RGM2gKbYbpfhfm9i4DlDhFABJREhKvhgXtui/xSTj0nMDoKzTmyxifFPboQkU=</Modulus><Exponent>AQAB"
        "</Exponent></RSAKeyValue>";
    const std::string signature =
        "qN73OKIXUIjzhRM7pRmBWslWIgShab0SR35Qqg//a5P6X8QYpgx+tEcRZwW3oSRk1gzStlZPmwNewB7lxp9+yOL0o1YPsHXeC7myXPG2Yl/"
        "AbPQ+lbyjA/Jf+8Ip2hQ6zkkumy9KOY4+6N5XyQzJZVxtHl7mnjkYCzNGXDpNF40=";
    Ref<GameParamsScript> profile = Object::Create("gps")->Add<GameParamsScript>();
    profile->PublicKey = key;
    Ref<NewServerDialog> dialog = Object::Create("dialog")->Add<NewServerDialog>();
    dialog->createButton = Object::Create("create", dialog->object())->Add<engine::Button>();
    struct Case {
        std::string answer;
        bool enabled;
    };
    // An answer is the signature, a "." and the name. One character more in the name or another
    // first letter in the signature breaks the match, and a missing part leaves nothing to check.
    for (const Case& c : std::vector<Case>{{signature + ".room name", true},
                                           {signature + ".room name!", false},
                                           {"A" + signature.substr(1) + ".room name", false},
                                           {signature, false},  // no "."
                                           {".", false}}) {
        // Switched off before each case, so an enabled button comes from this answer and not from
        // the one before.
        dialog->createButton->SetIsEnabled(false);
        dialog->CheckedTextDone(c.answer);
        EXPECT_EQ(dialog->createButton->isEnabled(), c.enabled) << c.answer;
    }
    // The signature goes first, in the order the dialog reads. An answer without the fields gives
    // a bare ".", which the last case above shows to be refused.
    EXPECT_EQ(TextValidator::Joined(Value(Table{{"checkText", "room"}, {"checkText_ssl", "sig"}})), "sig.room");
    EXPECT_EQ(TextValidator::Joined(Value()), ".");
}

}  // namespace
}  // namespace velk
