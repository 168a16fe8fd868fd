/*
 * Tests the cooperative missions on two levels. The plain functions for respawns, clocks and
 * monster names get direct inputs, and the modes are then played offline in a scene. There a mode
 * is added and configured ahead of its battle, the battle brings in the player, and messages sent
 * to the battle's object report kills, a death or the exit. The closing tests cover monster
 * respawns through the network channel and a mode that wakes with no battle around it.
 */
#include <string>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/monsters/monster_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/missions/missions.h"
#include "game/battle/network_object.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/world/items/spawn_points.h"
#include "game/world/world_holder.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using missions::MonsterPoint;
using missions::Outcome;

TEST(MissionRulesTest, TheRespawnTickAsksForEachPointPastItsDelayAndTheBudgetBoundsOnlyTheRequests) {
    // Now is 100; each point waits 10 s after a death.
    auto points = [] {
        // Each row holds the time of the last death, the delay and whether the monster exists. A
        // point is due once death time plus delay has passed: 80 + 10 lies before 100, 95 + 10
        // does not. A time far in the future, such as 100999, marks a living monster.
        return std::vector<MonsterPoint>{
            {0, 10, false},       // never died: due
            {95, 10, false},      // died 5 s ago: not yet
            {100999, 10, true},   // alive, its monster walks
            {100999, 10, false},  // marked alive, but its monster is gone: reset and due
            {80, 10, false},      // died 20 s ago: due
        };
    };
    std::vector<MonsterPoint> free = points();
    // A null budget sets no limit. The result lists positions in the vector, in its order.
    EXPECT_EQ(missions::RespawnRequests(free, 100, nullptr), (std::vector<int>{0, 3, 4}));
    // The call also edits the list: the mark of the vanished monster goes back to 0, while that of
    // the walking one stays.
    EXPECT_EQ(free[3].lastDieTime, 0);
    EXPECT_EQ(free[2].lastDieTime, 100999);

    struct Case {
        int budget;
        std::vector<int> asked;
        int left;
    };
    // Three points are due. A budget of 5 pays for all and keeps 2, one of 2 stops after points 0
    // and 3, and -1 asks for nothing and is left as it is, so a negative budget does not mean
    // unlimited.
    for (const Case& c : {Case{5, {0, 3, 4}, 2}, Case{2, {0, 3}, 0}, Case{0, {}, 0}, Case{-1, {}, -1}}) {
        std::vector<MonsterPoint> list = points();
        int budget = c.budget;
        EXPECT_EQ(missions::RespawnRequests(list, 100, &budget), c.asked) << c.budget;
        EXPECT_EQ(budget, c.left) << c.budget;
    }
}

TEST(MissionRulesTest, TheClockDecidesTheTimedMissionsAndLosesTheFrameOfTheLastKill) {
    struct Case {
        const char* what;
        Outcome outcome;
        Outcome expected;
    };
    // The clock is looked at before the kills: 5 of 5 at 60.1 against a limit of 60 still loses.
    // In Hold a death decides nothing until the time is up, so dead at 59 gives none and dead at
    // 61 gives lose.
    for (const Case& c : {
             Case{"kills short, time left", missions::KillsInTime(4, 5, 60, 30), Outcome::none},
             Case{"the last kill in time", missions::KillsInTime(5, 5, 60, 30), Outcome::win},
             Case{"the last kill as the clock runs out", missions::KillsInTime(5, 5, 60, 60.1f), Outcome::lose},
             Case{"out of time", missions::KillsInTime(0, 5, 60, 61), Outcome::lose},
             Case{"holding", missions::Hold(false, 60, 59), Outcome::none},
             Case{"dead while holding", missions::Hold(true, 60, 59), Outcome::none},
             Case{"alive at the end", missions::Hold(false, 60, 61), Outcome::win},
             Case{"dead at the end", missions::Hold(true, 60, 61), Outcome::lose},
         }) {
        EXPECT_EQ(c.outcome, c.expected) << c.what;
    }
}

TEST(MissionRulesTest, AKindNamesItsMonsterAndAnyOtherKindTakesOneOfTheFive) {
    EXPECT_EQ(missions::MonsterTemplate(0, 3), "monsters/zombie");
    EXPECT_EQ(missions::MonsterTemplate(4, 0), "monsters/shooter");
    // When the kind names no monster, the second number picks one. Picks outside 0 to 4, such as 7
    // and -2, must also give a name, so the pick has to be folded into the five and not used as a
    // bare index.
    EXPECT_EQ(missions::MonsterTemplate(-1, 1), "monsters/dog");
    EXPECT_EQ(missions::MonsterTemplate(9, 7), "monsters/ghost");
    EXPECT_EQ(missions::MonsterTemplate(-1, -2), "monsters/kamikaze");
}

/// A mission battle offline on a floor: the mode sits on the battle's object before the battle begins, so the battle
/// takes it for its own.
template <class Mode>
class MissionScene : public SceneTest {
protected:
    // What the numbers of config mean depends on the mode. The kill mission reads its goal, the
    // limit of living monsters and the monster type from the first three, while the hold and exit
    // missions take the seconds of their clock from the second.
    void Begin(const std::vector<int>& config, int missionId = 0) {
        MakeBattleGround();
        engine::Ref<engine::Object> object = engine::Object::Create("battle");
        mode = object->Add<Mode>();
        mode->configure(config);
        battle = object->Add<BattleControllerScript>();
        battle->gameMode = GameMode::cooperative;
        battle->_missionId = missionId;
        RunFrames(2);
    }

    // Tells that the mission is over, not whether it was won or lost.
    bool Ended() const { return battle->gameProcess == GameProcess::end; }

    engine::Ref<Mode> mode;
    engine::Ref<BattleControllerScript> battle;
};

using KillScene = MissionScene<MissionKillNMonsters>;

TEST_F(KillScene, OnlyTheOwnPlayersKillsCountAndTheGoalEndsTheMission) {
    Begin({3, 2, 1, -1});
    ASSERT_TRUE(battle->ps);
    EXPECT_TRUE(mode->initialized);
    EXPECT_EQ(mode->frags, 3);
    EXPECT_EQ(mode->aliveLimit, 2);
    EXPECT_EQ(mode->monsterType, 1);
    engine::Ref<engine::Object> other = engine::Object::Create("someone else");
    // Three foreign kills equal the goal of 3, so counting them would end the mission at once. The
    // message carries the killer's object, which is compared with the own player's.
    for (int i = 0; i < 3; ++i) battle->object()->Send("KilledMonster", other);
    battle->object()->Send("KilledMonster", battle->ps->object());
    battle->object()->Send("KilledMonster", battle->ps->object());
    RunFrames(2);
    EXPECT_EQ(mode->monsterKilled, 2);
    EXPECT_FALSE(Ended());
    battle->object()->Send("KilledMonster", battle->ps->object());
    RunFrames(2);
    EXPECT_TRUE(Ended());
    TakeErrors();
}

using HoldScene = MissionScene<MissionHoldNSecond>;

TEST_F(HoldScene, APlayerDeadWhenTheClockRunsOutLosesThoughHeHeldMostOfIt) {
    Begin({0, 20});
    ASSERT_TRUE(battle->ps);
    RunSeconds(15);
    EXPECT_FALSE(Ended());
    // The death comes at about 15 s of a 20 s clock, and the further 6 s carry the battle past its
    // end.
    battle->object()->Send("PlayerDie");
    RunSeconds(6);
    EXPECT_TRUE(Ended());
    TakeErrors();
}

using ExitScene = MissionScene<MissionExitInTime>;

TEST_F(ExitScene, TheRoomWaitsTenSecondsThenTheClockRunsAfterTheBudgetIsSpentAndReachingTheExitDeadDoesNothing) {
    Begin({0, 30});
    // The player enters only after the wait.
    EXPECT_FALSE(battle->ps);
    EXPECT_FALSE(mode->waitText.empty());
    RunSeconds(9);
    EXPECT_FALSE(battle->ps);
    // Together with the 9 s above this makes 10.5 s, just past the wait of ten.
    RunSeconds(1.5);
    ASSERT_TRUE(battle->ps);
    EXPECT_TRUE(mode->waitText.empty());
    // The budget is none, yet the clock still runs out: the mission is lost.
    battle->ps->dead = true;
    battle->object()->Send("TriggerExitReached");
    RunFrames(1);
    EXPECT_FALSE(Ended());
    // The 30 s clock outlives the message from the dead player, and 31 s more are sure to exhaust
    // it.
    RunSeconds(31);
    EXPECT_TRUE(Ended());
    TakeErrors();
}

using ReachScene = MissionScene<MissionReachTheExit>;

TEST_F(ReachScene, TheMissionSwitchesOnlyItsOwnObjectsAndTheLivingPlayerAtTheExitWins) {
    engine::Ref<engine::Object> mine = engine::Object::Create("exit of 4");
    engine::Ref<engine::Object> wall = engine::Object::Create("wall of 4");
    engine::Ref<engine::Object> theirs = engine::Object::Create("exit of 6");
    // Both exits start switched off and the wall switched on, so that each change, and the lack of
    // one for mission 6, can be seen after Begin.
    mine->SetActive(false);
    theirs->SetActive(false);
    engine::Ref<MissionActivator> own = engine::Object::Create("activator 4")->Add<MissionActivator>();
    own->mission = 4;
    own->enableObjects = {mine};
    own->disableObjects = {wall};
    engine::Ref<MissionActivator> other = engine::Object::Create("activator 6")->Add<MissionActivator>();
    other->mission = 6;
    other->enableObjects = {theirs};
    // The 4 is the mission id that the activators are matched against. They must exist before this
    // call, as their objects are checked right after it.
    Begin({2}, 4);
    EXPECT_TRUE(mine->activeSelf());
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_FALSE(theirs->activeSelf());
    ASSERT_TRUE(battle->ps);
    EXPECT_EQ(mode->frags, 2);
    // No kill is reported in this test although frags is 2: for a living player the exit alone
    // ends the mission.
    battle->object()->Send("TriggerExitReached");
    RunFrames(1);
    EXPECT_TRUE(Ended());
    TakeErrors();
}

using MissionRespawnTest = SceneTest;

// In a room with another player (actor 2), who can neither mark the point dead while its monster lives, which would
// bring a second, nor mark the other point alive, which would keep it empty: only the client that runs a point's
// monster tells of its life and death.
TEST_F(MissionRespawnTest, ARespawnRequestMakesTheMonsterAtItsPointWhichCountsAsAliveUntilItDies) {
    OrdaneNetwork::SetOfflineMode(true);
    ASSERT_TRUE(OrdaneNetwork::CreateRoom("practice"));
    OrdaneNetwork::networkingPeer()->AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "peer"));
    // The points stand at x 4 and x 8. The check of the made monster's position relies on index 1
    // being the one at 8.
    for (float x : {4.f, 8.f}) {
        auto point = engine::Object::Create("monster point");
        point->SetPosition({x, 0, 0});
        point->Add<MonsterRespawnScript>();
    }
    auto object = engine::Object::Create("world");
    object->SetActive(false);
    engine::Ref<WorldHolderScript> world = object->Add<WorldHolderScript>();
    object->SetActive(true);
    RunFrames(1);
    TakeErrors();  // the world has no map to build
    ASSERT_EQ(world->monsterRespawnS.size(), 2u);
    // A last death at 0 means that no monster has died at the point yet, as in the rows of the
    // respawn rule.
    world->monsterLastDieTime.assign(2, 0);
    engine::Ref<BattleControllerScript> battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
    RunFrames(1);
    NetworkObject& channel = *battle->NO;

    // Neither another template nor a point that the map lacks makes anything.
    channel.RequestToRespawnMonster(1, "player/player");
    // With two points the valid numbers are 0 and 1, so 2 is just past the end and -1 just before
    // the start.
    channel.RequestToRespawnMonster(2, "monsters/zombie");
    channel.RequestToRespawnMonster(-1, "monsters/zombie");
    EXPECT_TRUE(engine::FindAll<MonsterScript>().empty());
    channel.RequestToRespawnMonster(1, "monsters/zombie");
    std::vector<engine::Ref<MonsterScript>> made = engine::FindAll<MonsterScript>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->createdFromRespawnNum, 1);
    EXPECT_NEAR(made[0]->object()->position().x, 8, 0.01f);
    // The new monster's point gets a time far ahead of now, which the respawn rule reads as alive.
    // The other point keeps its 0.
    EXPECT_GT(world->monsterLastDieTime[1], engine::Time::now() + 1000);
    EXPECT_EQ(world->monsterLastDieTime[0], 0);
    float alive = world->monsterLastDieTime[1];
    // The last argument of ExecuteRpc is the sender, here actor 2. Point 1 must keep its alive
    // mark and point 0 its 0.
    for (auto [call, id] : {std::pair{"_MonsterDead", 1}, std::pair{"_MonsterAlifeYet", 0}})
        channel.ExecuteRpc(engine::Array{channel.IndexOf(call), engine::Value(engine::Array{id})}, 2);
    EXPECT_EQ(world->monsterLastDieTime[1], alive);
    EXPECT_EQ(world->monsterLastDieTime[0], 0);
    // The report from this client is accepted: the alive mark gives way to the present time, from
    // which the respawn delay is then counted.
    channel.MonsterDead(1);
    EXPECT_NEAR(world->monsterLastDieTime[1], engine::Time::now(), 0.01f);
    TakeErrors();
}

using MissionWakeTest = SceneTest;

TEST_F(MissionWakeTest, AMissionWokenBeforeItsMapStartsNoClock) {
    engine::Ref<MissionKillMonstersInTime> mode = engine::Object::Create("mode")->Add<MissionKillMonstersInTime>();
    // The mode has its goal and its clock but no battle, so seconds of frames must leave it
    // uninitialised and its end time at 0. A clock started here would run before there is anyone
    // to play.
    mode->configure({5, 60});
    RunSeconds(3);
    EXPECT_FALSE(mode->initialized);
    EXPECT_FALSE(mode->begun());
    EXPECT_EQ(mode->endTime, 0);
}

}  // namespace
}  // namespace velk
