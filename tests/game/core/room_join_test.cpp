/*
 * Creates offline rooms and checks how the application state holder reacts to joining them. The
 * room's key carries the game type and sub type, and its property "m" carries the map. From these
 * the holder fills tempMap, then opens the lobby, loads the level or leaves the room. Later tests
 * change the room's properties or the map catalogue and follow the same path again. The network's
 * room, offline mode and message queue are static, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/ordane_network.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// The application state holder, and an offline room of a kind, with or without a map.
class RoomJoinTest : public SceneTest {
protected:
    void SetUp() override {
        holder = engine::Object::Create("app")->Add<ObjectsHolderScript>();
        OrdaneNetwork::SetOfflineMode(true);
    }
    // The room is left while the network is still offline. The queue is switched on again because
    // joining can leave it paused.
    void TearDown() override {
        if (OrdaneNetwork::room()) OrdaneNetwork::LeaveRoom(false);
        OrdaneNetwork::SetOfflineMode(false);
        OrdaneNetwork::SetIsMessageQueueRunning(true);
    }
    // Without a map the property is not set at all, which differs from setting it to kNoMap.
    void Join(SubGameType sub, std::optional<engine::Value> map) {
        RoomOptions options;
        if (map) options.CustomRoomProperties.Set(engine::Value("m"), *map);
        OrdaneNetwork::CreateRoom(RoomKey::Encode(std::nullopt, static_cast<int>(GameType::teams), sub, 0), options);
    }

    engine::Ref<ObjectsHolderScript> holder;
};

TEST_F(RoomJoinTest, ARoomWithoutAMapOpensTheLobbyWithTheQueuePaused) {
    // The lobby must open both when the property is absent and when it holds kNoMap.
    for (std::optional<engine::Value> map :
         {std::optional<engine::Value>{}, std::optional{engine::Value(ObjectsHolderScript::TempMap::kNoMap)}}) {
        Join(SubGameType::Closed, map);
        ASSERT_TRUE(holder->tempMap);
        EXPECT_EQ(holder->tempMap->gameType, GameType::teams);
        EXPECT_TRUE(holder->tempMap->privateRoom());
        EXPECT_EQ(holder->tempMap->roomName, OrdaneNetwork::room()->Name());
        EXPECT_EQ(holder->tempMap->Id, ObjectsHolderScript::TempMap::kNoMap) << "a level started without a map";
        EXPECT_FALSE(OrdaneNetwork::isMessageQueueRunning());
        OrdaneNetwork::LeaveRoom(false);
        // The join paused the queue, so it has to run again before the next round can show that
        // its own join pauses it.
        OrdaneNetwork::SetIsMessageQueueRunning(true);
    }
}

TEST_F(RoomJoinTest, ARoomWithAMapLoadsItsLevelOnceWhateverAsksAgain) {
    // The record exists before the join, so the map name it already carries must survive.
    holder->tempMap = std::make_shared<ObjectsHolderScript::TempMap>();
    holder->tempMap->mapName = "dockyard";  // an offline room's record comes made
    Join(SubGameType::BotPve, engine::Value(std::int64_t{0}));
    EXPECT_EQ(holder->tempMap->Id, 0);
    EXPECT_EQ(holder->tempMap->mapName, "dockyard");
    EXPECT_EQ(holder->tempMap->subGameType, SubGameType::BotPve);
    data::VelkTask first = holder->StartGameLevel();
    data::VelkTask second = holder->StartGameLevel();
    EXPECT_TRUE(first.Alive());
    // Equal step times show that the second request got the task already under way rather than a
    // new one.
    EXPECT_EQ(first.LastTime(), second.LastTime());
    holder->OnRealJoinedRoom();  // the same room again changes nothing
    EXPECT_EQ(holder->tempMap->Id, 0);
}

TEST_F(RoomJoinTest, TheJoinedRoomsTableBringsTheCachedPropertiesInLine) {
    RoomOptions options;
    options.CustomRoomProperties = {{engine::Value("r"), engine::Value(5)}, {engine::Value("pw"), engine::Value("x")}};
    OrdaneNetwork::CreateRoom(RoomKey::Encode(std::nullopt, 4, SubGameType::Auto, 0), options);
    // Leaving clears what the holder knows of the room, while the network still has it. The table
    // that follows then meets a room that the holder has not taken in.
    holder->OnLeftRoom();  // as if the join were not processed yet
    // The incoming table is compared with the cached properties: r is in both and goes from 5 to
    // 7, pw is missing from the table and is removed, and new is not cached and is ignored.
    holder->OnKelvorCustomRoomPropertiesChanged(
        engine::Value(engine::Table{{engine::Value("r"), engine::Value(7)}, {engine::Value("new"), engine::Value(1)}}));
    const engine::Table& cached = OrdaneNetwork::room()->CustomProperties();
    EXPECT_EQ(cached[engine::Value("r")].AsInt(), 7);
    EXPECT_FALSE(cached.Has(engine::Value("pw"))) << "a key the room lacks stayed";
    EXPECT_FALSE(cached.Has(engine::Value("new"))) << "a key only the table has was added";
}

TEST_F(RoomJoinTest, TheNextMapThatTheMasterChoseLoads) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    // The game type's number is the position of its bit in gameTypesFlags.
    const int teams = 1 << static_cast<int>(GameType::teams);
    // A map's index in this list is its id. Dockyard has no type bits, so oasis at index 1 is the
    // candidate for teams.
    profile->builtInMaps = {{.sceneName = "dockyard", .gameTypesFlags = 0, .ratingFlags = ~0},
                            {.sceneName = "oasis", .gameTypesFlags = teams, .ratingFlags = ~0}};
    holder->tempMap = std::make_shared<ObjectsHolderScript::TempMap>();
    // The id matches the map that the room is about to name, so the join finds nothing to load.
    holder->tempMap->Id = 0;  // as if map 0 were loaded
    holder->tempMap->mapName = "dockyard";
    holder->tempMap->gameType = GameType::teams;
    Join(SubGameType::BotPve, engine::Value(std::int64_t{0}));
    ASSERT_FALSE(holder->isLoading()) << "the loaded map loaded again";

    holder->AutoNextMap();  // oasis is the only other map for teams
    // The choice is first written to the room's property; the level change follows from that over
    // later frames.
    EXPECT_EQ(OrdaneNetwork::room()->CustomProperties()[engine::Value("m")].AsInt64(), 1);
    // Loading takes an unknown number of frames, so the loop stops at the new name and gives up
    // after 240.
    for (int frame = 0; frame < 240 && holder->tempMap->mapName != "oasis"; ++frame) RunFrames(1);
    EXPECT_EQ(holder->tempMap->mapName, "oasis") << "the chosen map did not load";
    EXPECT_EQ(holder->tempMap->Id, 1);
    EXPECT_TRUE(holder->isLoading());
}

TEST_F(RoomJoinTest, ARoomOnAMapThatIsNotInTheCatalogueIsLeft) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    profile->builtInMaps = {{.sceneName = "dockyard", .gameTypesFlags = 0, .ratingFlags = ~0}};
    // The catalogue has the single index 0, so 7 names no map.
    Join(SubGameType::BotPve, engine::Value(std::int64_t{7}));
    RunFrames(2);
    EXPECT_FALSE(OrdaneNetwork::room()) << "stayed in a room whose level cannot load";
    EXPECT_FALSE(holder->isLoading());
    // Leaving has to set the queue running again, or messages for the next room would wait.
    EXPECT_TRUE(OrdaneNetwork::isMessageQueueRunning());
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("map 7 is not in the map catalogue")));
}

TEST_F(RoomJoinTest, AGameTypeWithoutMapsKeepsTheRoomOnItsMap) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    profile->builtInMaps = {{.sceneName = "dockyard", .gameTypesFlags = 0, .ratingFlags = ~0}};
    // -1 is the answer when no map has the bit of the game type.
    EXPECT_EQ(holder->randomMap(static_cast<int>(GameType::teams)), -1);
    auto noMap = [] { return std::int64_t{-1}; };
    // The picker's -1 must not be used as a map index, so the result stays at the 0 passed in.
    EXPECT_EQ(ObjectsHolderScript::NextMap(0, noMap, [] { return 0.f; }), 0) << "no map became minus the first mission";
}

}  // namespace
}  // namespace velk
