/*
 * Checks when a battle controller makes the player's own pawn again after its room was lost. The
 * fixture starts an offline battle, destroys the pawn that it spawned and writes the kept score
 * into the player's properties. The tests then set the rejoin flag and call OnJoinedRoom by hand,
 * and look at battle->ps for the result.
 */
#include <gtest/gtest.h>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/shooter_controllers.h"
#include "game/battle/modes/team_controllers.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// A practice battle on a floor with one place tagged "Respawn", whose own pawn a lost room has taken with it.
class RejoinTest : public SceneTest {
protected:
    RejoinTest() { MakeBattleGround({4, 0.1f, 2}); }
    ~RejoinTest() override {
        if (OrdaneNetwork::room()) OrdaneNetwork::LeaveRoom(false);
        OrdaneNetwork::SetOfflineMode(false);
    }

    // The object stays inactive while both components are added, so the mode and the controller
    // are there together when the battle starts. The pawn must exist first, or the test would not
    // show a loss.
    template <class Mode>
    engine::Ref<Mode> BeginAndLoseThePawn() {
        auto battleObject = engine::Object::Create("battle");
        battleObject->SetActive(false);
        engine::Ref<Mode> mode = battleObject->Add<Mode>();
        battle = battleObject->Add<BattleControllerScript>();
        battleObject->SetActive(true);
        RunFrames(3);
        EXPECT_TRUE(battle->ps);
        if (battle->ps) engine::Destroy(battle->ps->object());
        RunFrames(1);
        return mode;
    }

    /// What the player had in the lost room, as its properties carry it back.
    static void KeepInProperties(int team) {
        OrdaneNetwork::SetPlayerCustomProperties(
            engine::Value(engine::Table{{"t", team}, {"@p", 120}, {"@f", 4}, {"@k", 5}, {"@d", 2}, {"@h", 1}}));
    }

    engine::Ref<BattleControllerScript> battle;
};

TEST_F(RejoinTest, TheRejoinedRoomGetsTheOwnPawnAgainWithTheTeamAndScoreThatThePropertiesKept) {
    BeginAndLoseThePawn<TeamShooterController>();
    ASSERT_FALSE(battle->ps);
    KeepInProperties(1);
    battle->rejoin = true;
    battle->_reconnectCnt = 3;
    battle->OnJoinedRoom();
    ASSERT_TRUE(battle->ps) << "no pawn was made in the rejoined room";
    RunFrames(3);
    ASSERT_TRUE(battle->ps);
    // Kept as a reference so that its address can show, after the second join, that the pawn was
    // not replaced.
    PlayerScript& pawn = *battle->ps;
    EXPECT_EQ(pawn.team, 1);
    EXPECT_EQ(pawn.points, 120);
    EXPECT_EQ(pawn.frags, 4);
    EXPECT_EQ(pawn.kills, 5);
    EXPECT_EQ(pawn.deadTimes, 2);
    EXPECT_EQ(pawn.fragsHelp, 1);
    EXPECT_FALSE(battle->rejoin) << "the spawn did not complete the rejoin";
    EXPECT_EQ(battle->_reconnectCnt, 0) << "the attempts do not start again";
    battle->OnJoinedRoom();
    RunFrames(1);
    EXPECT_EQ(battle->ps.get(), &pawn) << "a join without a rejoin made another pawn";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(RejoinTest, OnlyARejoinOfABattleThatGoesOnMakesAPawn) {
    BeginAndLoseThePawn<ShooterController>();
    battle->OnJoinedRoom();
    EXPECT_FALSE(battle->ps) << "a join without a rejoin made a pawn";
    // The flag is raised so that only the end of the battle can be what prevents the pawn.
    battle->rejoin = true;
    battle->EndGame(EndGameType::netError);
    battle->OnJoinedRoom();
    EXPECT_FALSE(battle->ps) << "an ended battle made a pawn";
    TakeErrors();
}

}  // namespace
}  // namespace velk
