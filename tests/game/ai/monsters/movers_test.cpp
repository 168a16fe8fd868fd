/*
 * Tests the scripts that move monsters: when a way is asked for, how its corners are passed, and
 * how the controller swims, climbs, falls, jumps and wanders. The basic yard has a wall in the
 * middle, and its navigation mesh is built from the colliders, so a straight way across is
 * blocked. Some tests follow a walker frame by frame; others set stamps, move types or paths by
 * hand to isolate one rule. The ghost and zombie tests add a battle with a pawn and check monster
 * and mover together.
 */
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/assets/templates.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/ai/monsters/controller_move_script.h"
#include "game/ai/monsters/monster_kinds.h"
#include "game/ai/monsters/path_finder_move_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/player/player_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;
using MoveType = PathFinderMoveScript::MoveType;

// The size is the full extent, centred on the position, so a floor whose top is to lie at height 0
// needs its centre half its thickness below.
engine::Ref<engine::Object> Box(Vec3 center, Vec3 size) {
    engine::Ref<engine::Object> box = engine::Object::Create("box");
    box->SetPosition(center);
    box->Add<engine::BoxCollider>()->SetSize(size);
    return box;
}

/// A yard of 30 by 30 with a wall of cover across its middle, 8 wide, and its navigation mesh.
class MoverTest : public SceneTest {
protected:
    MoverTest() {
        // The floor's top is at y = 0. The wall spans x from -4 to 4 and z from -0.5 to 0.5, and
        // at 2 high it is far above the climb of 0.55, so the mesh leads round its ends and not
        // over it.
        Box({0, -0.5f, 0}, {30, 1, 30});
        Box({0, 1, 0}, {8, 2, 1});
        RunFrames(1);
        engine::NavGeometry geometry;
        geometry.AddColliders();
        engine::SetActiveNavMesh(engine::NavMesh::Build(geometry, {.agentRadius = 0.4f, .maxClimb = 0.55f}));
    }
    ~MoverTest() override {
        engine::SetActiveNavMesh(nullptr);
        RunFrames(1);
    }

    template <class Mover>
    static engine::Ref<Mover> Walker(Vec3 at) {
        // No frame runs here, so the caller can still change the mover before it starts. Values
        // that have to hold after the start, such as actorSize, are set by the tests after their
        // first frame.
        engine::Ref<engine::Object> body = engine::Object::Create("walker");
        body->SetPosition(at);
        return body->Add<Mover>();
    }
};

TEST_F(MoverTest, TheWayRoundCoverIsAskedForSeldomAndRenewedOnlyWhenItNoLongerServes) {
    ASSERT_TRUE(engine::ActiveNavMesh());
    RunSeconds(4);  // past the first pause, which counts from the clock's start
    engine::Ref<PathFinderMoveScript> mover = Walker<PathFinderMoveScript>({0, 0, -6});
    mover->SetPathFinderParams(0, 5, 2);  // it stands, so that only the rule moves
    RunFrames(1);
    mover->actorSize = 0.3f;  // as a body's collider makes it; without one a corner 2 m off counts as reached
    mover->WalkingFollowTarget({0, 0, 6});
    // The stamp lies in the future: a request sets it 1 to 3 s past the current time, and the
    // refind period comes on top before the next one is due.
    float asked = mover->lastRefindPath, now = engine::Time::now();
    EXPECT_GE(asked, now + 1);
    EXPECT_LE(asked, now + 3);
    ASSERT_GE(mover->pathLength, 3) << "a straight way would go through the wall";
    bool round = false;
    // The wall ends at x = 4 and x = -4, so a way round it needs a corner farther out than that.
    for (int i = 0; i < mover->pathLength; ++i) round = round || std::abs(mover->path[i].x) > 4;
    EXPECT_TRUE(round) << "no corner lies beyond an end of the wall";
    EXPECT_FLOAT_EQ(mover->path[0].z, 6) << "the corners run backwards: the goal comes first";

    struct Step {
        const char* what;
        float wait;  // seconds beyond the stamp of the last request plus the period; negative is before it
        Vec3 target;
        bool asks;
    };
    // The steps build on each other. The third asks and so moves the way's goal to x = 2.5, which
    // the fourth repeats too early. The fifth is some 12 m from that goal and asks. The sixth has
    // the goal unchanged, yet asks because the body stands only 1.5 m from the target.
    const Step steps[] = {
        {"a target 5 m away, within the pause", -0.2f, {5, 0, 6}, false},
        {"a target 1.5 m from the way's own, far off", 0.1f, {1.5f, 0, 6}, false},
        {"a target 2.5 m from the way's own", 0.1f, {2.5f, 0, 6}, true},
        {"the same target, too soon again", -0.5f, {2.5f, 0, 6}, false},
        {"a target that stands, near the body", 0.1f, {1.5f, 0, -6}, true},
        {"that target again, the body still near", 0.1f, {1.5f, 0, -6}, true},
    };
    for (const Step& step : steps) {
        // Each wait is measured from the stamp as it is now, since each request moves it by a
        // random amount. A step already due runs without waiting.
        float due = mover->lastRefindPath + mover->refindPathPeriod - engine::Time::now();
        if (due + step.wait > 0) RunSeconds(due + step.wait);
        float before = mover->lastRefindPath;
        mover->WalkingFollowTarget(step.target);
        // Each request writes a new stamp, so a changed stamp shows that a way was asked for.
        EXPECT_EQ(mover->lastRefindPath != before, step.asks) << step.what;
    }

    // A stop, or a move type other than None, decides at once.
    mover->Stop();
    EXPECT_EQ(mover->pathLength, 0);
    // The stop has reset the stamp to 0, so no pause is left and only the move type can hold the
    // request back.
    mover->_moveType = MoveType::Fall;
    mover->WalkingFollowTarget({0, 0, 6});
    EXPECT_EQ(mover->lastRefindPath, 0) << "nothing is asked while falling";
    mover->_moveType = MoveType::None;
    mover->WalkingFollowTarget({0, 0, 6});
    EXPECT_GT(mover->lastRefindPath, engine::Time::now()) << "a stop lets the next follow ask at once";
}

TEST_F(MoverTest, AWalkerGoesRoundTheCoverToItsTargetAtItsSpeed) {
    RunSeconds(4);
    engine::Ref<PathFinderMoveScript> mover = Walker<PathFinderMoveScript>({0, 0, -6});
    RunFrames(1);
    mover->actorSize = 0.3f;
    Vec3 target{0, 0, 6};
    float nearest = 1e9f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        mover->WalkingFollowTarget(target);
        // The margin allows for rounding when a direction is scaled to the speed.
        EXPECT_LE(glm::length(mover->moveDirection()), mover->speed + 1e-3f);
        RunFrames(1);
        Vec3 at = mover->object()->position();
        // The forbidden strip stops half a unit short of each end of the wall, so a walker that
        // cuts the corner closely does not fail, while one that goes through the middle does.
        ASSERT_FALSE(std::abs(at.x) < 3.5f && std::abs(at.z) < 0.5f) << "it walked through the wall";
        // The closest approach is kept, since where the walker stands in the last frame is not
        // what matters.
        nearest = std::min(nearest, glm::distance(at, target));
    }
    EXPECT_LT(nearest, 0.5f);
}

TEST_F(MoverTest, ACornerIsPassedOnlyWithinReachAndLessThanAUnitAboveOrBelow) {
    struct Case {
        Vec3 offset;  // of the corner from the body
        float reach;  // actorSize
        bool finderPasses, controllerPasses;
    };
    // The path finder measures the whole distance; the controller, whose body stands on the ground, the level one.
    const Case cases[] = {
        {{0.2f, 0, 0}, 0.5f, true, true},
        {{0.1f, 1, 0}, 0.5f, false, false},
        {{0.1f, -1, 0}, 0.5f, false, false},
        {{0, 0.99f, 0}, 0.5f, false, true},
        {{0.1f, 0.3f, 0}, 0.5f, true, true},
        {{0.6f, 0, 0}, 0.5f, false, false},
        {{0.3f, -0.6f, 0.2f}, 0.5f, false, true},
        {{0, 1, 0}, 2, false, false},
        {{0, -1, 0}, 2, false, false},
        {{0, 0.9f, 0.5f}, 2, true, true},
    };
    engine::SetActiveNavMesh(nullptr);
    for (const Case& c : cases) {
        engine::Ref<PathFinderMoveScript> finder = Walker<PathFinderMoveScript>({0, 5, 0});
        engine::Ref<ControllerMoveScript> controller = Walker<ControllerMoveScript>({0, 5, 0});
        // The controller is cast to its base because the elements of a braced list in a range loop
        // must share one type.
        for (PathFinderMoveScript* mover : {finder.get(), static_cast<PathFinderMoveScript*>(controller.get())}) {
            mover->actorSize = c.reach;
            mover->lastRefindPath = engine::Time::now() + 100;  // no new way meanwhile
            // The near corner comes first and the goal 9 units off second, so a path length of 1
            // afterwards means that the near corner was passed and just the goal is left.
            mover->SetPath({Vec3{0, 5, 0} + c.offset, Vec3{0, 5, 9}});
            mover->WalkingFollowTarget({0, 5, 9});
        }
        EXPECT_EQ(finder->pathLength == 1, c.finderPasses) << c.offset.x << " " << c.offset.y;
        EXPECT_EQ(controller->pathLength == 1, c.controllerPasses) << c.offset.x << " " << c.offset.y;
    }
}

TEST_F(MoverTest, TheControllerBobsInWaterClimbsLaddersAndFallsWithTheBattlesGravity) {
    engine::Ref<ControllerMoveScript> mover = Walker<ControllerMoveScript>({0, 5, 0});
    // In water the vertical speed is the bob's, a cycle of 2 s, whatever the move type.
    for (MoveType type : {MoveType::None, MoveType::Fall, MoveType::JumpUp}) {
        // The bob follows sin(pi x time): 0 at 10 s, 0.71 at 10.25, 1 at 10.5, -1 at 11.5 and 1
        // again at 12.5.
        for (float now : {10.f, 10.25f, 10.5f, 11.5f, 12.5f}) {
            mover->_moveType = type;
            // A leftover falling speed must be cleared by the water, or a body leaving it would
            // start its next fall at that speed.
            mover->gravityVel = 4;
            float v = mover->VerticalStep(false, CubePhys::water, now, 0.02f, -15);
            EXPECT_NEAR(v, mover->waterBoobleSpeed * std::sin(now * engine::kPi), 1e-3f) << now;
            EXPECT_FLOAT_EQ(mover->moveDirection().y, v);
            EXPECT_EQ(mover->gravityVel, 0);
        }
    }
    mover->SetMoveDirection({0, 0.8f, 0});
    EXPECT_FLOAT_EQ(mover->VerticalStep(false, CubePhys::ledder, 10, 0.02f, -15), 0.8f)
        << "a ladder is climbed as asked";
    // Off the ground in the air it falls from rest, faster each step; on the ground it stands.
    mover->SetMoveDirection({0, 0, 0});
    mover->_moveType = MoveType::None;
    // Gravity is handed in with each step: 20 x 0.02 = 0.4 is added each time, which makes 0.8 on
    // the second. Touching the ground ends the fall and sets the move type back to None.
    EXPECT_NEAR(mover->VerticalStep(false, CubePhys::air, 10, 0.02f, -20), -0.4f, 1e-4f);
    EXPECT_EQ(mover->_moveType, MoveType::Fall);
    EXPECT_NEAR(mover->VerticalStep(false, CubePhys::air, 10.02f, 0.02f, -20), -0.8f, 1e-4f);
    EXPECT_EQ(mover->VerticalStep(true, CubePhys::air, 10.04f, 0.02f, -20), 0);
    EXPECT_EQ(mover->_moveType, MoveType::None);
}

TEST_F(MoverTest, AControllerAskedToGoUpJumpsAtMostOncePerSecond) {
    engine::SetActiveNavMesh(nullptr);
    engine::Ref<engine::Object> body = engine::Object::Create("dog");
    body->SetPosition({0, 0.05f, -8});
    engine::Ref<engine::CharacterController> capsule = body->Add<engine::CharacterController>();
    // A capsule 1 high with its centre at 0.5 has its foot at the body's origin, so the body's
    // height is its height above the floor. It starts 0.05 up and needs the half second to settle.
    capsule->SetCenter({0, 0.5f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1);
    engine::Ref<ControllerMoveScript> mover = body->Add<ControllerMoveScript>();
    RunSeconds(0.5);
    ASSERT_TRUE(capsule->isGrounded());

    std::set<float> jumps;
    float highest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        mover->SetMoveDirection({0, 3, 0});  // as a monster asks each frame
        RunFrames(1);
        // One jump lasts several frames with the same stamp, and the set keeps that stamp once, so
        // its size is the number of jumps.
        if (mover->_moveType == MoveType::JumpUp) jumps.insert(mover->_jumpTime);
        highest = std::max(highest, body->position().y);
    }
    ASSERT_GE(jumps.size(), 4u);
    EXPECT_LE(jumps.size(), 5u);
    for (auto it = std::next(jumps.begin()); it != jumps.end(); ++it) EXPECT_GE(*it - *std::prev(it), 1.f);
    // The rise is 5 x 5 / (2 x 15) = 0.83, and 0.6 leaves room for the steps of the simulation.
    EXPECT_GT(highest, 0.6f) << "a jump at 5 units a second under -15 rises some 0.8";

    // A wish of 1 unit a second or less never jumps.
    RunSeconds(1.5);
    float last = mover->_jumpTime;
    for (int frame = 0; frame < 2 * 60; ++frame) {
        mover->SetMoveDirection({0, 1, 0});
        RunFrames(1);
    }
    EXPECT_EQ(mover->_jumpTime, last);
}

TEST_F(MoverTest, TheWanderGoesTowardANearTargetOnOneLegInFourAndAnywhereForAFarOne) {
    engine::Ref<ControllerMoveScript> mover = Walker<ControllerMoveScript>({0, 0, -8});
    mover->speed = 2;
    // A new leg is chosen only when the current one has run out, so the test waits 0.1 s past its
    // end before asking again.
    auto nextLeg = [&] {
        float left = mover->_nextRandom - engine::Time::now() + 0.1f;
        if (left > 0) RunSeconds(left);
    };
    int toward = 0, still = 0;
    for (int leg = 0; leg < 8; ++leg) {
        nextLeg();
        mover->_CalcRandomMovement({0, 0, -3}, false);
        Vec3 d = mover->moveDirection();
        EXPECT_EQ(d.y, 0);
        if (glm::length(d) == 0) {
            ++still;
        } else {
            EXPECT_NEAR(glm::length(d), 2, 1e-4f);
            // At a speed of 2, a z part above 1.99 means a heading within about 6 degrees of
            // straight ahead. A leg in a random direction may fall in there by chance, which is
            // why the count is checked only from below.
            if (d.z > 1.99f) ++toward;
        }
        float length = mover->_nextRandom - engine::Time::now();
        EXPECT_GE(length, mover->randomMoveMinDelta);
        EXPECT_LE(length, mover->randomMoveMinDelta + mover->randomMoveChangeDelta);
    }
    // Two rounds of four legs give two standing legs each, hence 4.
    EXPECT_EQ(still, 4) << "legs 0 and 3 of each four stand";
    EXPECT_GE(toward, 2);
    // Four legs in a row cover a whole round, including the two on which a near target would let
    // it stand.
    for (int leg = 0; leg < 4; ++leg) {
        nextLeg();
        mover->_CalcRandomMovement({0, 0, 12}, false);
        EXPECT_NEAR(glm::length(mover->moveDirection()), 2, 1e-4f) << "a far target never lets it stand";
    }
}

/// A battle on the yard with the own pawn in it, for the ghost to find.
class GhostMoverTest : public MoverTest {
protected:
    // The tagged spawn point and the inventory are in the scene before the battle is added, and
    // two frames pass before a test looks for the pawn in battle->ps.
    GhostMoverTest() {
        auto spawn = engine::Object::Create("spawn");
        spawn->SetTag("Respawn");
        spawn->SetPosition({0, 0.1f, -8});
        engine::Instantiate(engine::LoadTemplate("services/inventory"));
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        RunFrames(2);
    }

    engine::Ref<BattleControllerScript> battle;
};

TEST_F(GhostMoverTest, AGhostTeleportsBesideAPlayerThroughAMoverThatPlacesAndNotThroughThePathFinder) {
    ASSERT_TRUE(battle->ps);
    battle->RebuildPlayersTable(true);
    Vec3 player = battle->ps->object()->position();
    for (bool placing : {true, false}) {
        engine::Ref<engine::Object> body = engine::Object::Create("ghost");
        body->SetPosition({12, 0, 12});
        if (placing) {
            body->Add<NavAgentMoveScript>();
        } else {
            body->Add<PathFinderMoveScript>();
        }
        engine::Ref<GhostScript> ghost = body->Add<GhostScript>();
        ghost->maxHealth = 100;
        RunFrames(1);
        // Health of 50 is below the first threshold, 100 - 40 = 60, so the next Think has to try a
        // teleport. The new threshold is 50 - 40 = 10.
        ghost->health = 50;
        if (placing) {
            ghost->Think();
            Vec3 at = body->position();
            // An offset of up to 5 along both x and z puts the ghost at most 5 x sqrt(2) = 7.07
            // away, and 0.5 is slack. From its corner it starts more than 20 units from the spawn
            // point, so it cannot pass by standing still.
            EXPECT_LT(glm::distance(Vec3{at.x, 0, at.z}, Vec3{player.x, 0, player.z}), 5 * std::sqrt(2.f) + 0.5f);
        } else {
            // The threshold goes down even though the placement throws, so the same loss of health
            // does not set off another attempt on the next Think.
            EXPECT_THROW(ghost->Think(), std::logic_error);
            EXPECT_NEAR(body->position().x, 12, 0.5f) << "the path finder cannot put it there";
        }
        EXPECT_FLOAT_EQ(ghost->nextDamageTeleport, 10) << "the threshold walks down either way";
        engine::Destroy(body);
    }
}

TEST_F(GhostMoverTest, AZombieWalksRoundTheCoverToThePlayerAndItsWalkFollowsItsBody) {
    ASSERT_TRUE(battle->ps);
    RunSeconds(4);
    engine::Ref<engine::Object> body = engine::Object::Create("zombie");
    body->SetPosition({0, 0, 8});
    body->Add<engine::BoxCollider>()->SetSize({0.6f, 1.6f, 0.5f});
    engine::Ref<PathFinderMoveScript> mover = body->Add<PathFinderMoveScript>();
    engine::Ref<ZombieScript> zombie = body->Add<ZombieScript>();
    zombie->runSpeed = 3;
    RunFrames(1);
    int moving = 0, sliding = 0;
    Vec3 was = body->position();
    // The way round the wall is some 18 units, about 6 s at a speed of 3, so ten seconds of frames
    // leave time to spare. The loop ends early once the zombie attacks.
    for (int frame = 0; frame < 10 * 60 && zombie->monsterBhv != MonsterScript::MonsterBhv::attackHit; ++frame) {
        RunFrames(1);
        Vec3 at = body->position();
        ASSERT_FALSE(std::abs(at.x) < 3.5f && std::abs(at.z) < 0.5f) << "it walked through the wall";
        // What the monster reads for its walk, after its update, is the speed at which its body went; only the frame
        // in which it reaches the end of a way reads none.
        if (glm::distance(at, was) > 0.03f) {
            ++moving;
            if (std::abs(glm::length(mover->moveDirection()) - 3) > 0.01f) ++sliding;
        }
        was = at;
    }
    EXPECT_EQ(zombie->monsterBhv, MonsterScript::MonsterBhv::attackHit) << "it never reached the player";
    EXPECT_GT(moving, 60);
    // A walking animation driven by a speed other than the body's would make the feet slide, so
    // nearly all moving frames have to agree.
    EXPECT_LE(sliding, 2);
}

}  // namespace
}  // namespace velk
