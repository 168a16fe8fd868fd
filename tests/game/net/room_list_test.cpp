/*
 * Checks how a listed room becomes an entry of the room browser and how friends, invitations and
 * the player's own properties follow from the live connection. ReadRoom combines the room's
 * encoded name, its properties and a RoomReader that carries the player's id, rating and friends.
 * The browser then filters by game type and level, and calcMaximumRatingDist sets how far apart
 * ratings may be. The PresenceTest cases run the same reading against a server, where answers
 * arrive over several frames, so they wait with Until before they check.
 */
#include "game/net/matchmaking/room_list.h"

#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/friends_lobby_menu.h"
#include "game/social/friend_record.h"

#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

std::shared_ptr<FriendRecord> Friend(int id) {
    auto record = std::make_shared<FriendRecord>();
    record->id = id;
    record->friendType = static_cast<int>(FriendRecord::FriendType::accepted);
    return record;
}

TEST(RoomListTest, ARoomIsReadFromItsNameAndListedProperties) {
    const std::string name = RoomKey::Encode("Friends", 4, SubGameType::BotBalanceClosed, 3, 9);
    std::vector<std::shared_ptr<FriendRecord>> friends{Friend(42)};
    // Both users are online in the same room, but just 42 has a record among the friends, which is
    // what decides who is listed in friendsIds.
    std::vector<FriendInfo> infos{{.UserId = "42", .IsOnline = true, .Room = name},
                                  {.UserId = "43", .IsOnline = true, .Room = name}};  // no friend record of his
    RoomReader reader{
        .playerId = 7, .playerRating = 1000, .maximumRatingDist = 250, .friendInfos = infos, .friends = friends};
    struct Case {
        std::string what, room;
        Table properties;
        std::int64_t map;
        int rating;
        bool locked;
        bool invited;
    };
    const std::string domination = RoomKey::Encode("Dom", 7, SubGameType::Closed, 0, 1);
    // The player is 7 with rating 1000 and a distance of 250. A pw of true locks the room and
    // invites nobody; a list holding 7 invites him, and true in that list locks as well. In the
    // domination rooms the rating counts too: 1200 is 200 away and invites, 1300 is 300 away and
    // does not, though 7 is named in both. The "invited" room has rating 0, which is 1000 away,
    // and still invites, so the distance does not apply to its game type.
    const std::vector<Case> cases{
        {"bare", name, {}, RoomsInfo::kNoMap, 0, false, false},
        {"mapped", name, Table{{"m", std::int64_t{2}}, {"r", 900}}, 2, 900, false, false},
        {"a password", name, Table{{"pw", true}}, RoomsInfo::kNoMap, 0, true, false},
        {"invited", name, Table{{"pw", Array{5, 7, true}}}, RoomsInfo::kNoMap, 0, true, true},
        {"invited elsewhere", name, Table{{"pw", RoomKey::PackPassword(name, "", {"5"})}}, RoomsInfo::kNoMap, 0, false,
         false},
        {"a near domination room", domination, Table{{"r", 1200}, {"pw", RoomKey::PackPassword(domination, "", {"7"})}},
         RoomsInfo::kNoMap, 1200, false, true},
        {"a far domination room", domination, Table{{"r", 1300}, {"pw", RoomKey::PackPassword(domination, "", {"7"})}},
         RoomsInfo::kNoMap, 1300, false, false},
    };
    for (const Case& c : cases) {
        RoomInfo raw(c.room, Table{});
        raw.customProperties = c.properties;
        raw.playerCount = 3;
        raw.maxPlayers = 10;
        std::optional<RoomsInfo> read = ReadRoom(raw, reader);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->roomMapNumber, c.map) << c.what;
        EXPECT_EQ(read->roomRating, c.rating) << c.what;
        EXPECT_EQ(read->locked, c.locked) << c.what;
        EXPECT_EQ(read->invited, c.invited) << c.what;
        EXPECT_EQ(read->players, 3) << c.what;
    }
    std::optional<RoomsInfo> read = ReadRoom(RoomInfo(name, Table{}), reader);
    // The property table is empty here, so game type, room type and level come from the name
    // alone.
    EXPECT_EQ(read->gameType, 4);
    EXPECT_EQ(read->roomType, 6);
    EXPECT_EQ(read->roomLevel, 3);
    EXPECT_TRUE(read->gameWithFriends);
    EXPECT_EQ(read->friendsIds, std::vector<int>{42});  // 43 plays there too, but is nobody's friend record
    EXPECT_FALSE(ReadRoom(RoomInfo(domination, Table{}), reader)->gameWithFriends);
    EXPECT_FALSE(ReadRoom(RoomInfo("CEAF", Table{}), reader));  // shorter than a room's kind
}

TEST(RoomListTest, AnInvitationNamesItsInviterWithoutMarkupAndBounded) {
    EXPECT_EQ(ShownInviter("Bob"), "Bob");
    EXPECT_EQ(ShownInviter("[ff0000]Admin[-]"), "Admin");
    // The length is cut at 64 characters, which keeps a long name sent by another player from
    // filling the screen.
    EXPECT_EQ(ShownInviter(std::string(500, 'x')), std::string(64, 'x'));
}

TEST(RoomListTest, TheBrowserFiltersByModeAndByTheLevelThatAModeAsksFor) {
    Ref<GameParamsScript> profile = Object::Create("gps")->Add<GameParamsScript>();
    profile->gameTypeConfig = {{.gametype = GameType::teams, .needLevel = 2}, {.gametype = GameType::shooter}};
    Ref<FriendsLobbyMenu> browser = Object::Create("browser")->Add<FriendsLobbyMenu>();
    browser->playlistModes = {2};
    struct Case {
        int filter, levelIndex, gameType;
        bool passes;
    };
    // Filter -1 takes any mode whose level is reached, except 9; filter 0 takes the playlist's
    // modes and also mode 0, which is not in the playlist; another filter takes just its own mode.
    // The level is the index plus one: with needLevel 2, index 0 is level 1 and fails, index 1 is
    // level 2 and passes.
    for (const Case& c : std::vector<Case>{{-1, 0, 4, false},  // level 1 is below the 2 that teams ask for
                                           {-1, 1, 4, true},
                                           {-1, 5, 9, false},  // clan wars never
                                           {0, 5, 2, true},    // the playlist's
                                           {0, 5, 4, false},
                                           {0, 5, 0, true},
                                           {4, 5, 4, true},
                                           {4, 5, 2, false}}) {
        browser->currentGameType = c.filter;
        profile->playerLevelIndex = c.levelIndex;
        EXPECT_EQ(browser->Passes(c.gameType), c.passes) << c.filter << " " << c.levelIndex << " " << c.gameType;
    }
}

TEST(RoomListTest, TheRatingDistanceWidensForHighRatings) {
    Ref<GameParamsScript> profile = Object::Create("gps")->Add<GameParamsScript>();
    profile->maximumRatingDist = 250;
    // Up to 749 the base distance holds. At 750 it is 1.5 times the base, 250 to 375, and at 1000
    // twice the base, 500.
    for (auto [rating, distance] : {std::pair{0, 250}, {749, 250}, {750, 375}, {1000, 500}}) {
        profile->playerRating = rating;
        EXPECT_EQ(OnlineManager::calcMaximumRatingDist(), distance) << rating;
    }
    // The rating is still 1000 from the last round of the loop, so a base of 0 stays 0 even where
    // the distance is widened.
    profile->maximumRatingDist = 0;
    EXPECT_EQ(OnlineManager::calcMaximumRatingDist(), 0);
}

class PresenceTest : public RealtimePeerTest {
protected:
    PresenceTest() {
        holder = Object::Create("holder")->Add<ObjectsHolderScript>();
        profile = Object::Create("gps")->Add<GameParamsScript>();
        // The same id is used as the player's side in Befriend and in the password list of the
        // invitation test; with another id neither would concern this player.
        profile->playerId = 7;
        manager = Object::Create("online")->Add<OnlineManager>();
        Connect();
        EXPECT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
    }
    Ref<ObjectsHolderScript> holder;
    Ref<GameParamsScript> profile;
    Ref<OnlineManager> manager;
};

TEST_F(PresenceTest, FriendsOnlineAndInRoomsAreFollowedWhileInTheLobby) {
    std::shared_ptr<FriendRecord> playing = Friend(8), idle = Friend(9), away = Friend(10);
    for (std::string_view other : {"8", "9", "10"}) Befriend("7", other);
    // User 10 is a friend as well but never joins, which shows that being on the list does not
    // make a friend count as online.
    holder->friendList.friends = {playing, idle, away};
    // Listening first: the first answer about the friends may come while they join.
    int rebuilt = 0;
    OnlineManager::OnFriendRebuildEvent.Add(manager.get(), [&rebuilt] { ++rebuilt; });
    const std::string room = RoomKey::Encode("Fun", 4, SubGameType::Closed, 0, 2);
    Join("8", room);
    Member& lounger = Join("9", "lobby-of-9");
    // Leaving the room while the client stays connected gives the state in between: online, but
    // not playing.
    lounger.client.LeaveRoom(lounger.Room());
    // Asked again every five seconds: 9 has left his room meanwhile.
    ASSERT_TRUE(Until([&] { return playing->online() && idle->online() && !idle->play; }));
    EXPECT_TRUE(playing->play);
    EXPECT_FALSE(away->online());
    EXPECT_FALSE(away->play);
    EXPECT_GE(rebuilt, 1);
    ASSERT_TRUE(Until([&] {
        // The rooms are optional and may be unset until a list has been built, so an empty list
        // takes their place and the wait goes on.
        for (const RoomsInfo& listed : manager->rooms.value_or(std::vector<RoomsInfo>()))
            if (listed.name == room) return listed.friendsIds == std::vector<int>{8};
        return false;
    }));
    // The handler holds a reference to the local counter, so it must be removed before the test
    // returns; a later event would write to a variable that is gone.
    OnlineManager::OnFriendRebuildEvent.Remove(manager.get());
}

TEST_F(PresenceTest, ARoomWhosePasswordListNamesThePlayerInvitesHimOnce) {
    Member& host = Join("8", "lobby-of-8");
    const std::string room = RoomKey::Encode("Bob", 4, SubGameType::Closed, 0, 3);
    // The host moves from his lobby into a game room whose variables name 7 in the packed password
    // list, in the form ToVariables gives a room's properties.
    host.client.QuickJoinOrCreateRoom(
        {.isGame = true, .name = room}, {"games"},
        {.name = room,
         .groupId = "games",
         .variables = RealtimeVariables::ToVariables(Table{{"pw", RoomKey::PackPassword(room, "", {"7"})}})},
        host.Room());
    // The wait is for the key and not for its value, because a new invitation is stored as false.
    ASSERT_TRUE(Until([&] { return manager->_inviteHash.contains(room); }));
    EXPECT_FALSE(manager->_inviteHash[room]);  // waits for an answer
    manager->_inviteHash[room] = true;
    // Building the list again meets the same room with the same invitation; the entry must keep
    // its true, or the player would be asked once more.
    manager->CreateRoomList();
    EXPECT_TRUE(manager->_inviteHash[room]);  // answered once, never offered again
}

TEST_F(PresenceTest, ThePlayerPublishesHisLevelQuickSlotsAndSquad) {
    profile->playerLevelIndex = 4;
    OnlineManager::SetPlayerCustomProps();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::player()->CustomProperties().Has(Value("fi")); }));
    const Table& published = OrdaneNetwork::player()->CustomProperties();
    // What is published is the index as a 16-bit number, 4 here, not the level shown as index plus
    // one.
    EXPECT_EQ(published["l"], Value(std::int16_t{4}));
    EXPECT_EQ(published["fi"], Value(profile->FastInventarToBytes()));
    EXPECT_FALSE(published.Has(Value("sq")));  // in no squad
}

}  // namespace
}  // namespace velk
