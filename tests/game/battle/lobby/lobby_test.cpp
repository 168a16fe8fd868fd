/*
 * Runs the real lobby screen against an offline room and checks what it shows and what it writes
 * into the room. Each test first opens a room of one kind, from which the menu picks the model
 * that runs the lobby, and then lets time pass frame by frame. Other players are put straight into
 * the network peer, and their votes, chat lines and team choices arrive as events or as player
 * properties. The outcome is read mostly from the room's properties, where "_m" holds the map
 * proposed and "m" the map the battle starts on.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/battle/lobby/lobby_menu.h"
#include "game/battle/lobby/lobby_variants.h"
#include "game/battle/lobby/lobby_widgets.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/network_object.h"
#include "game/core/text/localize.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// The lobby screen of an offline room of the given kind, with its master alone in it and others added on demand.
class LobbyTest : public SceneTest {
protected:
    // The order matters: the profile is filled and the room created before the screen is
    // instantiated, because the lobby takes its waiting time and its kind from them. An ASSERT
    // that fails here ends only this method, not the test that called it.
    void Open(GameType type, SubGameType sub, Table properties = {}) {
        engine::Ref<engine::Object> services = engine::Object::Create("services");
        profile = services->Add<GameParamsScript>();
        // These four enabled rows are what a dynamic room has to offer, hence the four modes its
        // test expects.
        for (GameType each : {GameType::teams, GameType::shooter, GameType::gungame, GameType::snipers}) {
            GameTypeConfig row;
            row.gametype = each;
            row.playlistEnabled = true;
            profile->gameTypeConfig.push_back(row);
        }
        profile->matchmakeConfig->waitLobbyTime = 20;
        OrdaneNetwork::SetOfflineMode(true);
        RoomOptions options;
        // With four places, the local player and three added ones fill the room.
        options.MaxPlayers = 4;
        options.CustomRoomProperties = std::move(properties);
        ASSERT_TRUE(
            OrdaneNetwork::CreateRoom(RoomKey::Encode(std::nullopt, static_cast<int>(type), sub, 0, 99), options));
        screen = engine::Instantiate(engine::LoadTemplate("lobby/lobby_screen"));
        ASSERT_TRUE(screen);
        menu = screen->Get<LobbyMenu>();
        // Lets the menu run a frame, since the tests read its _model straight after Open.
        RunFrames(1);
    }
    // Adds a player without any network traffic. The local player already has an actor number, so
    // the tests give 2 and up; the user id follows from it, 102 for actor 2.
    std::shared_ptr<KelvorPlayer> AddPlayer(int actor) {
        Table identity{{Value(ActorProperties::PlayerName), "player" + std::to_string(actor)},
                       {Value(ActorProperties::UserId), std::to_string(100 + actor)}};
        auto player = std::make_shared<KelvorPlayer>(false, actor, identity);
        OrdaneNetwork::networkingPeer()->AddNewPlayer(actor, player);
        return player;
    }
    const Table& RoomProperties() { return OrdaneNetwork::room()->CustomProperties(); }

    engine::Ref<GameParamsScript> profile;
    engine::Ref<engine::Object> screen;
    engine::Ref<LobbyMenu> menu;
};

TEST_F(LobbyTest, TheRoomsKindChoosesTheLobby) {
    Open(GameType::teams, SubGameType::BotBalance);
    EXPECT_STREQ(menu->_model->type().name.c_str(), "NoMapBehaviour");
    EXPECT_EQ(menu->_model->maxWaitTime, 20);
    EXPECT_EQ(menu->_model->_gameMode, GameMode::teams);
    EXPECT_TRUE(menu->_model->_botbalance);
}

TEST_F(LobbyTest, APrivateClanWarWaitsTheClanWarsTime) {
    Open(GameType::clanwar, SubGameType::Closed);
    EXPECT_STREQ(menu->_model->type().name.c_str(), "PrivateBehaviour");
    // The menu's own time and the model's are separate fields, and only the menu's takes the clan
    // war's 60 s.
    EXPECT_EQ(menu->maxWaitTime, 60);
    EXPECT_EQ(menu->_model->maxWaitTime, 0);  // a private room has no countdown
}

TEST_F(LobbyTest, TheMasterCountsDownThenWritesTheMapOnceAndBalancesTheTeams) {
    Open(GameType::teams, SubGameType::Auto, Table{{"_m", Value(std::int64_t{2})}});
    // A lobby started by hand would never count down, and the times below would mean nothing.
    ASSERT_FALSE(menu->_model->_manualStart);
    EXPECT_TRUE(RoomProperties().Has(Value("waitTime")));
    RunSeconds(10);
    EXPECT_EQ(menu->timerLabel->text(), Localize::T("ui_competstartplayers") + " 10");
    EXPECT_FALSE(RoomProperties().Has(Value("m")));
    // 10 + 11 = 21 s, just past the 20 s that Open sets. The proposed map then moves from "_m" to
    // "m", and the countdown's "waitTime" goes with it.
    RunSeconds(11);
    EXPECT_EQ(RoomProperties()["m"], Value(std::int64_t{2}));
    EXPECT_FALSE(RoomProperties().Has(Value("_m")));
    EXPECT_FALSE(RoomProperties().Has(Value("waitTime")));
    EXPECT_EQ(OrdaneNetwork::player()->CustomProperties()["t"], Value(1));  // a lone player balances onto team 1
    // Runs on past the start, to see that the map written stays as it was.
    RunSeconds(2);
    EXPECT_EQ(RoomProperties()["m"], Value(std::int64_t{2}));
    TakeErrors();
}

TEST_F(LobbyTest, TheLeaveButtonStaysWhileOthersAreInTheRoomAndTheCountdownRuns) {
    Open(GameType::teams, SubGameType::Auto, Table{{"_m", Value(std::int64_t{2})}});
    ASSERT_TRUE(menu->exitButton);
    EXPECT_TRUE(menu->exitButton->object()->activeSelf());
    // Three of four places are taken, so the room is not full and the countdown goes on.
    AddPlayer(2);
    AddPlayer(3);
    RunSeconds(2);
    // The label being visible is the premise: the button must stay while the countdown is on
    // screen.
    ASSERT_TRUE(menu->timerLabel->object()->activeSelf());
    EXPECT_TRUE(menu->exitButton->object()->activeSelf()) << "three in the room, and no way out";
    TakeErrors();
}

TEST_F(LobbyTest, WithoutAMapTheMasterSaysSoAndWritesNothing) {
    // No "_m" is given, so when the 20 s are over there is no map to start on.
    Open(GameType::shooter, SubGameType::Auto);
    RunSeconds(21);
    EXPECT_FALSE(RoomProperties().Has(Value("m")));
    std::vector<std::string> errors = TakeErrors();
    // Each() also holds for an empty list, so the list must be shown to have errors first.
    ASSERT_THAT(errors, testing::Not(IsEmpty()));
    EXPECT_THAT(errors, testing::Each(HasSubstr("No Maps!")));
}

TEST_F(LobbyTest, TeamZeroFarAheadStopsTheCountdown) {
    Open(GameType::teams, SubGameType::Auto);
    // The countdown runs before the teams are set, so its stop below comes from them.
    EXPECT_NE(menu->_model->_waitTime, NoMapBehaviour::kNotRunning);
    // The others' teams are put into their cached properties as if received, while the local
    // player sets its own. All four stand in team 0 against none, a lead of 4.
    for (int actor : {2, 3, 4}) AddPlayer(actor)->InternalCacheProperties(Table{{"t", 0}});
    OrdaneNetwork::player()->SetCustomProperties(Table{{"t", 0}});
    RunFrames(2);
    EXPECT_EQ(menu->_model->unbalancedPlayerCount, 4);
    EXPECT_EQ(menu->_model->_waitTime, NoMapBehaviour::kNotRunning);
    EXPECT_FALSE(RoomProperties().Has(Value("waitTime")));
    EXPECT_EQ(menu->timerLabel->text(), Localize::T("ui_competwaitplayers"));
}

TEST_F(LobbyTest, ChatLinesNeedASenderAndATextAndOnlyTheMasterGivesTeams) {
    Open(GameType::teams, SubGameType::Auto);
    AddPlayer(2)->SetNameField("[ff0000]Red[-]");
    NoMapBehaviour& lobby = *menu->_model;
    lobby.OnEvent(NetworkObject::CHATEVENT, Value(Array{"hello", false}), 2);
    // Actor 7 is not in the room, so this line has no sender and is dropped. The next two have a
    // sender but no text to read.
    lobby.OnEvent(NetworkObject::CHATEVENT, Value(Array{"who?", false}), 7);
    lobby.OnEvent(NetworkObject::CHATEVENT, Value("no array"), 2);
    lobby.OnEvent(NetworkObject::CHATEVENT, Value(Array{}), 2);
    lobby.ChatPlayerMessage("hi all", "signature", false);
    // Colour codes are stripped from the sender's name. The local player's name is not set here,
    // so only the end of its line is compared.
    EXPECT_THAT(menu->chat->lines(), ElementsAre("Red: hello", HasSubstr(": hi all")));

    lobby.OnEvent(NetworkObject::TEAMEVENT, Value(1), 2);
    EXPECT_FALSE(OrdaneNetwork::player()->CustomProperties().Has(Value("t")));
    // The local player created the room and is its master, so the same event that was ignored from
    // actor 2 now counts.
    lobby.OnEvent(NetworkObject::TEAMEVENT, Value(1), OrdaneNetwork::player()->ID());
    EXPECT_EQ(OrdaneNetwork::player()->CustomProperties()["t"], Value(1));
}

TEST_F(LobbyTest, ADynamicRoomPlaysTheMostVotedTypeAndAFullRoomStillWaitsForVotes) {
    Open(GameType::dynamic, SubGameType::Auto, Table{{"_m", Value(std::int64_t{1})}});
    auto* lobby = dynamic_cast<DynamicBehabiour*>(menu->_model.get());
    ASSERT_TRUE(lobby);
    ASSERT_THAT(lobby->modes, SizeIs(4));
    for (int actor : {2, 3, 4}) AddPlayer(actor);
    // The second element is the button. Two votes each for buttons 2 and 0 make a tie, which goes
    // to the lower button, so modes[0] wins.
    lobby->InternalEvent(NetworkObject::VOTE, Array{0, 2}, KelvorPlayer::Find(2));
    lobby->InternalEvent(NetworkObject::VOTE, Array{0, 2}, KelvorPlayer::Find(3));
    lobby->InternalEvent(NetworkObject::VOTE, Array{0, 0}, KelvorPlayer::Find(4));
    lobby->InternalEvent(NetworkObject::VOTE, Array{0, 0}, OrdaneNetwork::player());
    EXPECT_EQ(menu->selectModeButton[2]->count->text(), "2");
    EXPECT_EQ(lobby->_bestMode, lobby->modes[0]);

    RunSeconds(5);  // the room is full, but the vote runs for 10 s
    EXPECT_FALSE(RoomProperties().Has(Value("m")));
    // 5 + 6 = 11 s, past the vote but still short of the 20 s in the profile.
    RunSeconds(6);
    EXPECT_EQ(RoomProperties()["m"], Value(std::int64_t{1}));
    EXPECT_EQ(RoomProperties()["!g"], Value(static_cast<int>(lobby->modes[0])));
    TakeErrors();
}

TEST_F(LobbyTest, APrivateRoomWaitsForItsMastersStartButton) {
    Open(GameType::teams, SubGameType::Closed, Table{{"_m", Value(std::int64_t{0})}});
    EXPECT_STREQ(menu->_model->type().name.c_str(), "PrivateBehaviour");
    EXPECT_TRUE(menu->_model->_manualStart);
    // Longer than the 20 s after which a counting lobby would have started.
    RunSeconds(30);
    EXPECT_FALSE(RoomProperties().Has(Value("m")));
    EXPECT_TRUE(menu->startButton->object()->activeSelf());
    EXPECT_EQ(menu->infoLabel->text(), Localize::T("ui_lobbyinfocustom"));
    menu->_model->ManualBeginPlay();
    // Map 0 is a map like the others and must be written, not taken for a missing one.
    EXPECT_EQ(RoomProperties()["m"], Value(std::int64_t{0}));
    EXPECT_FALSE(OrdaneNetwork::player()->CustomProperties().Has(Value("t")));  // a closed room is not balanced
    TakeErrors();
}

TEST_F(LobbyTest, ADuelCountsDownFromTheSecondPlayer) {
    Open(GameType::duel, SubGameType::Auto);
    RunFrames(2);
    EXPECT_EQ(menu->_model->_waitTime, NoMapBehaviour::kNotRunning);
    AddPlayer(2);
    RunFrames(2);
    EXPECT_NE(menu->_model->_waitTime, NoMapBehaviour::kNotRunning);
}

TEST_F(LobbyTest, EveryPlayerHasOneRowAndALeaversRowGoes) {
    Open(GameType::teams, SubGameType::Auto);
    // The pointer is kept because RemovePlayer takes the player itself as well as its number.
    auto second = AddPlayer(2);
    RunFrames(2);
    ASSERT_THAT(menu->_model->_dict, SizeIs(2));
    OrdaneNetwork::networkingPeer()->RemovePlayer(2, *second);
    RunFrames(2);
    EXPECT_THAT(menu->_model->_dict, SizeIs(1));
}

TEST_F(LobbyTest, ARoyaleRoomShowsItsMapAndEachHumansFourBotsAndCountsDownAtOnce) {
    // The drop point is static and outlives a lobby, so it is set before Open to see that opening
    // clears it.
    BattleroyaleController::dropPos = {0.3f, 0, 0.3f};  // the last lobby's choice
    Open(GameType::battleroyale, SubGameType::BotBalance);
    auto* model = dynamic_cast<BattleroyaleBehabiour*>(menu->_model.get());
    ASSERT_TRUE(model);
    EXPECT_EQ(BattleroyaleController::dropPos, engine::Vec3{0}) << "the last lobby's drop point was kept";
    EXPECT_TRUE(menu->royalePanel->activeSelf());
    EXPECT_FALSE(menu->dropMarker->activeSelf());
    RunFrames(2);
    EXPECT_NE(model->_waitTime, NoMapBehaviour::kNotRunning) << "the countdown waits for a second player";
    // One human and four bots make 5 rows, and a second human with four more makes 10.
    EXPECT_THAT(model->_dict, SizeIs(5));
    ASSERT_THAT(model->_teams, SizeIs(2));
    for (const engine::Ref<LobbyTeamList>& team : model->_teams) {
        EXPECT_FALSE(team->join->object()->activeSelf()) << "a royale offers a team to join";
    }
    auto second = AddPlayer(2);
    RunFrames(2);
    EXPECT_THAT(model->_dict, SizeIs(10));
    for (int j = 0; j < BattleroyaleBehabiour::kBotsPerPlayer; ++j) {
        // Bot keys are negative and cannot meet an actor number: player 2 has -8 to -5 and a
        // player 1 would have -4 to -1, so the ranges do not overlap either.
        EXPECT_TRUE(model->_dict.contains(j - 4 * second->ID())) << "the second player's bot " << j;
    }
    TakeErrors();
}

TEST_F(LobbyTest, TheOthersMarkersShowWhereTheyDropAndAPointOffTheMapIsNotRead) {
    Open(GameType::battleroyale, SubGameType::BotBalance);
    auto* model = dynamic_cast<BattleroyaleBehabiour*>(menu->_model.get());
    ASSERT_TRUE(model);
    auto second = AddPlayer(2);
    second->SetCustomProperties(Table{{"#dp", Value(engine::Vec3{0.4f, 0, 0.1f})}});
    // Each refresh walks the players from a place further on: in a room of four, every second one starts at the top.
    RunSeconds(2 * BattleroyaleBehabiour::kMarkerStep + 0.5f);
    ASSERT_THAT(model->others, SizeIs(BattleroyaleBehabiour::kMarkers));
    // The room of four places shows three others; the picture is 200 wide, its centre at its origin, north up.
    EXPECT_EQ(std::ranges::count_if(model->others, [](const auto& marker) { return marker->activeSelf(); }), 3);
    // The picture's 200 units span the whole map: 0.4 * 200 = 80 to the right and 0.1 * 200 = 20
    // up, which is negative because y grows downwards.
    EXPECT_EQ(model->others[1]->localPosition(), (engine::Vec3{80, -20, 0}));
    // Both coordinates lie far beyond the half map of 0.5; taken as given, z = -900 would put the
    // marker 180000 units from the centre.
    second->SetCustomProperties(Table{{"#dp", Value(engine::Vec3{40, 0, -900})}});
    RunSeconds(2 * BattleroyaleBehabiour::kMarkerStep);
    for (const engine::Ref<engine::Object>& marker : model->others) {
        engine::Vec3 at = marker->localPosition();
        // A marker whose player gives no usable point stays within 50 units, a quarter of the
        // picture's width; the 0.01 allows for rounding.
        EXPECT_LE(std::hypot(at.x, at.y), 50.01f) << "a marker went off the map";
    }
    TakeErrors();
}

}  // namespace
}  // namespace velk
