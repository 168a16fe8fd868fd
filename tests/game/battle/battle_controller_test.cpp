/*
 * Checks the battle controller from its pure rules up to a running battle. The plain tests call
 * static functions for time, names, results and map choice with fixed inputs. The fixture's tests
 * work on a controller in an offline room: they set its state, call the event or method directly
 * and look at gameProcess, the room and the cameras. Room and offline mode are static state of
 * OrdaneNetwork, so the fixture gives both back after each test.
 */
#include "game/battle/battle_controller_script.h"

#include <gtest/gtest.h>

#include "engine/base/bytes.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/game_types.h"
#include "game/battle/modes/game_type_config_obj.h"
#include "game/battle/spectator.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// Times are unsigned 32-bit milliseconds. In the second case the clock wraps: 255 up to the top of
// the range plus 256 after it gives 511. A now slightly before the start, 4990 against 5000, is no
// wrap and counts as 0.
TEST(BattleClock, ElapsedTimeFromTheStartSurvivesTheClocksWrap) {
    struct Case {
        std::uint32_t start, now;
        std::int64_t elapsed;
    };
    for (Case c :
         {Case{1000, 4500, 3500}, Case{0xFFFFFF00u, 0x100u, 0xFFu + 0x100u}, Case{5000, 4990, 0}, Case{7, 7, 0}}) {
        EXPECT_EQ(BattleControllerScript::ElapsedSinceStart(c.start, c.now), c.elapsed) << c.start << " " << c.now;
    }
}

// A difference of more than half the range is taken as a wrap. 10 - 4294967290 is -4294967280, and
// adding 4294967295 gives 15; with the arguments swapped the result is -15.
TEST(BattleClock, ServerTimesDifferTheShortWayRound) {
    EXPECT_EQ(BattleControllerScript::SafeServerTimeDiff(10, 4294967295.0 - 5), 15);
    EXPECT_EQ(BattleControllerScript::SafeServerTimeDiff(4294967295.0 - 5, 10), -15);
    EXPECT_EQ(BattleControllerScript::SafeServerTimeDiff(7, 5), 2);
}

TEST(BattleEnd, WhichEndsCompleteABattle) {
    using T = EndGameType;
    using M = data::MissionType;
    struct Case {
        T type;
        GameType game;
        M mission;
        bool complete;
    };
    // Outside missions a win, a loss and a draw complete a battle, and the mission argument is
    // only a filler. In a survival mission leaving or losing completes it but a draw does not,
    // while reaching the exit counts only when won.
    for (Case c :
         {Case{T::win, GameType::teams, M{}, true}, Case{T::lose, GameType::teams, M{}, true},
          Case{T::draw, GameType::shooter, M{}, true}, Case{T::exit, GameType::teams, M{}, false},
          Case{T::netError, GameType::teams, M{}, false}, Case{T::exit, GameType::mission, M::survival, true},
          Case{T::lose, GameType::mission, M::survival, true}, Case{T::draw, GameType::mission, M::survival, false},
          Case{T::win, GameType::mission, M::reachTheExit, true},
          Case{T::lose, GameType::mission, M::reachTheExit, false}}) {
        EXPECT_EQ(BattleControllerScript::IsComplete(c.type, c.game, c.mission), c.complete)
            << static_cast<int>(c.type) << " in " << static_cast<int>(c.game);
    }
}

TEST(BattleEnd, TheWorstFrameRateNamesItsEvent) {
    // The lower bound belongs to its band: 4.9 is still in the first, and exactly 5 is in the
    // second. From 20 upwards there is a single name.
    EXPECT_EQ(BattleControllerScript::FPSEventName(4.9f), "FPS_0_5");
    EXPECT_EQ(BattleControllerScript::FPSEventName(5), "FPS_5_10");
    EXPECT_EQ(BattleControllerScript::FPSEventName(19.9f), "FPS_10_20");
    EXPECT_EQ(BattleControllerScript::FPSEventName(60), "FPS_20");
}

TEST(PlayersTable, ARowIsNamedByTheNameElseTheFriendIdElseAsAPlayerWithoutAName) {
    // The last fallback is a localized text, so the table has to be loaded before the names are
    // asked for.
    Localize::table().Load(engine::AsBytes("en_US\nplayer_unnamed;Player\n"));
    KelvorPlayer named(true, 1, "[Ann]");
    // The square brackets around the name are dropped for display.
    EXPECT_EQ(BattleControllerScript::DisplayName(named), "Ann");
    KelvorPlayer known(false, 2, engine::Table{{engine::Value(ActorProperties::UserId), "6699"}});
    // The friend id is the user id in upper-case hex: 6699 = 1*4096 + 10*256 + 2*16 + 11, which is
    // 1A2B.
    EXPECT_EQ(BattleControllerScript::DisplayName(known), "1A2B");
    KelvorPlayer practising(true, 1, "");  // offline before any sign-in: no name and no backend id
    EXPECT_EQ(BattleControllerScript::DisplayName(practising), "Player");
}

TEST(BattleVoice, TheChannelNameEncodesTheTeamsDashToo) {
    // Team 1 is appended with a dash before encoding. The space, code 20 in hex, becomes _20 and
    // the dash _2D. Without a team neither dash nor number is added.
    EXPECT_EQ(BattleControllerScript::VoiceChannelName("ab c", 1), "ab_20c_2D1");
    EXPECT_EQ(BattleControllerScript::VoiceChannelName("room7", std::nullopt), "room7");
}

TEST(Spectator, FliesBySignsAndHoldsItsHeightWithJumpAndDownTogether) {
    engine::Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    // Only the sign of an input counts, so 0.2 flies forward at the full 1. Jump and down cancel
    // each other out.
    EXPECT_EQ(Spectator::FlyDirection(0.2f, 0, true, true, forward, right, up), (engine::Vec3{0, 0, 1}));
    // Back and right together give (1, 0, -1), which is not scaled to length one.
    EXPECT_EQ(Spectator::FlyDirection(-0.5f, 0.1f, false, false, forward, right, up), (engine::Vec3{1, 0, -1}));
    EXPECT_EQ(Spectator::FlyDirection(0, 0, false, true, forward, right, up), (engine::Vec3{0, -1, 0}));
}

TEST(MapCatalogue, MapsAreFoundByTypeAndRatingGroupAndNeverInTheEditor) {
    auto map = [](std::string name, int types, int ratings, bool editor, int id) {
        BuiltInMap entry;
        entry.sceneName = std::move(name);
        entry.gameTypesFlags = types;
        entry.ratingFlags = ratings;
        entry.editor = editor;
        entry.id = id;
        return entry;
    };
    // Both flag fields are bit masks. The search takes the game type as a bit number, so 4 tests 1
    // << 4, but takes the rating group as a ready mask.
    std::vector<BuiltInMap> maps{map("a", 1 << 4, 0b0010, false, 0), map("b", 1 << 4 | 1 << 2, 0b0110, false, 1),
                                 map("c", 1 << 4, 0b1110, true, 2)};
    std::vector<BuiltInMap> teams = ObjectsHolderScript::FindMapsIn(maps, 4, 1 << 1);
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].sceneName, "a");
    EXPECT_EQ(teams[1].sceneName, "b");
    EXPECT_EQ(ObjectsHolderScript::FindMapsIn(maps, 2, 1 << 1).size(), 1u);
    // Only the third map has rating bit 3, and it is an editor map, so the result is empty.
    EXPECT_TRUE(ObjectsHolderScript::FindMapsIn(maps, 4, 1 << 3).empty()) << "the editor's map was offered";
    EXPECT_TRUE(ObjectsHolderScript::FindMapsIn(maps, 15, 0b1110).empty());
}

TEST(MapCatalogue, TheNextMapKeepsTheCurrentOneUnlessADrawDiffersAndTheCoinAllows) {
    int draws = 0;
    auto same = [&] {
        ++draws;
        return std::int64_t{3};
    };
    // The coin at 0 would allow a change, but the draw keeps giving the current map. After four
    // draws the search stops and the map stays, so it cannot loop for ever.
    EXPECT_EQ(ObjectsHolderScript::NextMap(3, same, [] { return 0.f; }), 3);
    EXPECT_EQ(draws, 4);
    // Here the draw differs each time and the coin at 0.9 refuses each time.
    EXPECT_EQ(ObjectsHolderScript::NextMap(3, [] { return std::int64_t{5}; }, [] { return 0.9f; }), 3);
    // The first coin refuses and the second allows, so the change comes on the second try. The
    // vector has just these two, so a third toss would read past its end.
    std::vector<float> coins{0.9f, 0.2f};
    std::size_t coin = 0;
    EXPECT_EQ(ObjectsHolderScript::NextMap(3, [] { return std::int64_t{5}; }, [&] { return coins[coin++]; }), 5);
}

TEST(TempMap, ClosedRoomsArePrivate) {
    ObjectsHolderScript::TempMap record;
    for (auto [sub, closed] : {std::pair{SubGameType::Auto, false}, std::pair{SubGameType::Closed, true},
                               std::pair{SubGameType::BotPve, false}, std::pair{SubGameType::BotBalance, false},
                               std::pair{SubGameType::BotBalanceClosed, true}}) {
        record.subGameType = sub;
        EXPECT_EQ(record.privateRoom(), closed) << static_cast<int>(sub);
    }
    // A mission's room carries the mission's kind there: a hold (2) or a kill in time (6) is no closed room, and a
    // won one earns its experience, its score and its stars.
    record.gameType = GameType::mission;
    for (int kind = 1; kind <= 7; ++kind) {
        record.subGameType = static_cast<SubGameType>(kind);
        EXPECT_FALSE(record.privateRoom()) << kind;
    }
}

/// A practice battle: the controller in an offline room of its own, with its battle camera.
class BattleControllerTest : public SceneTest {
protected:
    // The object is inactive until the camera is assigned, so the controller does not start
    // without it. The two frames let it open its offline room.
    void SetUp() override {
        auto battleObject = engine::Object::Create("battle");
        battleObject->SetActive(false);
        camera = engine::Object::Create("battle camera", battleObject);
        camera->Add<engine::Camera>();
        battle = battleObject->Add<BattleControllerScript>();
        battle->battleCamera = camera;
        battleObject->SetActive(true);
        RunFrames(2);
    }
    void TearDown() override {
        // The room is left while offline mode is still on. Both are static and would otherwise
        // reach into the next test.
        if (OrdaneNetwork::room()) OrdaneNetwork::LeaveRoom(false);
        OrdaneNetwork::SetOfflineMode(false);
    }

    engine::Ref<engine::Object> camera;
    engine::Ref<BattleControllerScript> battle;
};

TEST_F(BattleControllerTest, ACopyBesideARunningBattleStaysDormant) {
    auto copy = engine::Object::Create("practice");
    copy->Add<BattleControllerScript>();
    RunFrames(1);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(Velk::BCS.get(), battle.get());
}

TEST_F(BattleControllerTest, TheBattleCameraFliesToAPointWithoutPassingIt) {
    camera->SetPosition({0, 0, 0});
    // One frame's way at 5 units per second. The first move must end exactly there and report that
    // the target is not reached.
    float step = 5 * engine::Time::delta();  // the default speed without a player configuration
    EXPECT_FALSE(battle->MoveCameraTowardsTarget({0, 0, 1}));
    EXPECT_NEAR(camera->position().z, step, 1e-5f);
    // Half a step before the target, where a full step would end at 1 + step / 2. The camera must
    // stop on the point itself and return true.
    camera->SetPosition({0, 0, 1 - step / 2});
    EXPECT_TRUE(battle->MoveCameraTowardsTarget({0, 0, 1}));
    EXPECT_EQ(camera->position(), (engine::Vec3{0, 0, 1}));
}

TEST_F(BattleControllerTest, AskingForTheSpectatorMakesItAndBecomesTheViewer) {
    EXPECT_FALSE(battle->isSpectator());
    EXPECT_FALSE(battle->isSpectator()) << "asking made one";
    engine::Ref<Spectator> watcher = battle->spectator();
    ASSERT_TRUE(watcher);
    EXPECT_EQ(battle->spectator().get(), watcher.get());
    RunFrames(1);
    // viewer() gives the interface, so the spectator is cast to it for both pointers to have the
    // same type.
    EXPECT_EQ(battle->viewer(), static_cast<IBattleViewer*>(watcher.get()));
    EXPECT_FALSE(camera->activeSelf()) << "the battle camera still shows";
    battle->SetViewer(watcher.get());
    EXPECT_TRUE(watcher->GetCamera()->object()->activeSelf()) << "the same viewer was switched off and on";
}

TEST_F(BattleControllerTest, ALostMissionWaitsForTheReviveScreenWhoseExitLeavesTheBattle) {
    // The mission type makes the difference: its first loss ends the battle but keeps the room, a
    // repeated loss changes nothing, and only the exit after it leaves.
    battle->gameType = GameType::mission;
    battle->EndGame(EndGameType::lose);
    EXPECT_EQ(static_cast<GameProcess>(battle->gameProcess), GameProcess::end);
    ASSERT_TRUE(OrdaneNetwork::room()) << "a lost mission left the room before its revive screen";
    battle->EndGame(EndGameType::lose);
    ASSERT_TRUE(OrdaneNetwork::room());
    battle->EndGame(EndGameType::exit);
    EXPECT_FALSE(OrdaneNetwork::room()) << "closing the revive screen did not leave the battle";
    TakeErrors();
}

TEST_F(BattleControllerTest, ALostConnectionBetweenRoundsEndsTheBattleAsANetworkError) {
    // The state is set by hand, since only the state at the moment of the disconnect decides:
    // start ignores it, restart ends the battle.
    battle->gameProcess = GameProcess::start;
    battle->OnDisconnectedFromKelvor();
    EXPECT_EQ(static_cast<GameProcess>(battle->gameProcess), GameProcess::start) << "the warm-up ended the battle";
    battle->gameProcess = GameProcess::restart;
    battle->OnDisconnectedFromKelvor();
    EXPECT_EQ(static_cast<GameProcess>(battle->gameProcess), GameProcess::end) << "the client would wait for ever";
    TakeErrors();
}

TEST_F(BattleControllerTest, TheClockFollowsTheRoomsStartAndLengthOnlyWhenTheStartChanges) {
    Room* room = OrdaneNetwork::room();
    ASSERT_TRUE(room);
    // Some time has to pass so that a start three seconds ago does not lie before the clock's
    // zero.
    RunSeconds(5);
    std::int32_t now = OrdaneNetwork::ServerTimestamp();
    // "!t" is the start in server milliseconds and "!et" the length in milliseconds. 3000 ms ago
    // becomes the local clock minus 3 s, and the end is that start cut to whole seconds plus 60.
    room->SetCustomProperties(
        {{engine::Value("!t"), engine::Value(now - 3000)}, {engine::Value("!et"), engine::Value(60000)}});
    auto clock = static_cast<float>(engine::Time::unscaledNow());
    EXPECT_NEAR(battle->gameStartTime, clock - 3, 0.01f);
    EXPECT_EQ(battle->gameEndTime, static_cast<int>(battle->gameStartTime) + 60);
    int end = battle->gameEndTime;
    room->SetCustomProperties({{engine::Value("!et"), engine::Value(1000)}});
    EXPECT_EQ(battle->gameEndTime, end) << "a length without a start moved the end";
}

TEST_F(BattleControllerTest, AWorldLoadedAgainBeginsTheBattleInTheNextFrame) {
    battle->LoadMap();
    EXPECT_TRUE(battle->isLoadingWorldChanges);
    RunFrames(1);
    EXPECT_FALSE(battle->isLoadingWorldChanges) << "the battle did not begin again";
    // A second frame shows that the flag stays down and the battle does not start loading again.
    RunFrames(1);
    EXPECT_FALSE(battle->isLoadingWorldChanges);
    TakeErrors();
}

TEST_F(BattleControllerTest, ATypesOwnRewardsPayInPlaceOfTheProfiles) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    profile->rewardBattleConfig->baseBucksReward = 10;
    battle->gameType = GameType::knives;
    auto own = std::make_shared<GameTypeConfigObj>();
    // The row shares the configuration with own, so the rewards added below take effect without
    // assigning the list again.
    profile->gameTypeConfig = {{.gametype = GameType::knives, .config = own}};
    EXPECT_EQ(battle->rewardBattleConfig().baseBucksReward, 10) << "a row without rewards pays the profile's";
    own->rewardConfig = std::make_shared<RewardBattleConfigObj>();
    own->rewardConfig->baseBucksReward = 77;
    EXPECT_EQ(battle->rewardBattleConfig().baseBucksReward, 77);
}

TEST_F(BattleControllerTest, TheBattleEndsOnce) {
    battle->EndGame(EndGameType::win);
    EXPECT_EQ(static_cast<GameProcess>(battle->gameProcess), GameProcess::end);
    // The state is put back by hand so that a second end would show. EndGame must remember by
    // something other than gameProcess that it already ran.
    battle->gameProcess = GameProcess::game;
    battle->EndGame(EndGameType::exit);
    EXPECT_EQ(static_cast<GameProcess>(battle->gameProcess), GameProcess::game) << "a second end ran";
    EXPECT_TRUE(OrdaneNetwork::room()) << "a second end left the room";
    TakeErrors();
}

// Each mission's monsters walk its own map's mesh, whatever the mission's kind and whatever battle went before: on
// the snow base after the dockyard, the way from the yard's tanks to the exit goes round the row of ice bricks.
TEST_F(BattleControllerTest, AMissionWalksItsOwnMapsMeshAfterABattleOnAnother) {
    auto holder = engine::Object::Create("app")->Add<ObjectsHolderScript>();
    holder->tempMap = std::make_shared<ObjectsHolderScript::TempMap>();
    battle->gameType = GameType::mission;
    holder->tempMap->mapName = "dockyard";
    battle->BeginGame();
    // Holding the first mesh keeps its address in use, so the comparison after the second battle
    // cannot match by chance.
    std::shared_ptr<engine::NavMesh> dockyard = engine::ActiveNavMesh();
    ASSERT_TRUE(dockyard) << "a mission walks no mesh";
    holder->tempMap->mapName = "snowbase";
    battle->BeginGame();
    ASSERT_NE(engine::ActiveNavMesh(), dockyard) << "the snow base's mission walks the dockyard's mesh";
    // The straight line would cross z 33 at about x 27.8, in the middle of the bricks, so a
    // correct path has to bend.
    engine::NavPath way = engine::ActiveNavMesh()->FindPath({30, 2.5f, 20}, {25, 3.5f, 50});
    ASSERT_EQ(way.status, engine::NavPathStatus::Complete);
    // Start, end and at least one bend between them; corners[1] is the first bend, and it must lie
    // beyond the low end of the row.
    ASSERT_GE(way.corners.size(), 3u);
    EXPECT_LT(way.corners[1].x, 25.5f) << "the way crosses the bricks, which stand from x 25.5 to 30.5 at z 33";
    TakeErrors();
}

}  // namespace
}  // namespace velk
