/*
 * Steers a bot's driver across a flat floor and checks when it accepts a new destination, which
 * points it calls reachable and where it lets its body be placed. One mesh is built for the whole
 * suite and shared. Each test makes it the active mesh, starts a new driver at the centre and
 * takes the active mesh away at the end. Requests alternate with simulated frames, because the
 * rules depend on elapsed time as well as on distance.
 */
#include "game/ai/bots/nav_agent_move_script.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

/// A 60 by 60 floor with a bot's driver standing on it.
class NavAgentMoveScriptTest : public SceneTest {
protected:
    static void SetUpTestSuite() {
        engine::NavGeometry floor;
        const Vec3 corners[] = {{-30, 0, -30}, {-30, 0, 30}, {30, 0, 30}, {30, 0, -30}};
        const int triangles[] = {0, 1, 2, 0, 2, 3};
        floor.Add(corners, triangles);
        mesh = engine::NavMesh::Build(floor, {.agentRadius = 0.3f});
    }
    static void TearDownTestSuite() { mesh.reset(); }

    NavAgentMoveScriptTest() {
        engine::SetActiveNavMesh(mesh);
        auto body = engine::Object::Create("bot");
        body->SetPosition({0, 0, 0});
        driver = body->Add<NavAgentMoveScript>();
        driver->SetPathFinderParams(5, 6, 2);
        RunFrames(1);
    }
    ~NavAgentMoveScriptTest() override {
        engine::SetActiveNavMesh(nullptr);
        RunFrames(1);
    }

    static inline std::shared_ptr<engine::NavMesh> mesh;
    engine::Ref<NavAgentMoveScript> driver;
};

TEST_F(NavAgentMoveScriptTest, AFarTargetThatHardlyMovesKeepsThePath) {
    ASSERT_TRUE(mesh);
    Vec3 target{0, 0, 30 - 0.5f};
    driver->WalkingFollowTarget(target);
    RunFrames(1);
    Vec3 first = driver->targetPos();
    int changedAt = -1;
    for (int frame = 1; frame <= 60 && changedAt < 0; ++frame) {
        // The shift grows by 0.1 m a frame: frame 29 makes 2.9 m, the earliest change accepted,
        // and frame 60 makes 6 m, the latest.
        target.x += 0.1f;
        driver->WalkingFollowTarget(target);
        RunFrames(1);
        if (driver->targetPos() != first) changedAt = frame;
    }
    // About 29 m away the destination is renewed only once the target has moved 2.9 m or more.
    EXPECT_GE(changedAt, 29);
    EXPECT_LE(changedAt, 60);
    EXPECT_GT(glm::length(driver->globalVelocity()), 1) << "it walks toward it meanwhile";
}

TEST_F(NavAgentMoveScriptTest, AfterChangePathTheNextTargetIsTakenAtOnce) {
    driver->WalkingFollowTarget({10, 0, 0});
    RunFrames(3);
    driver->WalkingFollowTarget({-10, 0, 0});
    // Only three frames have passed since the first request, so the second is turned down although
    // its target is 20 m from the first.
    EXPECT_NEAR(driver->targetPos().x, 10, 0.01) << "a destination lasts at least half a second";
    EXPECT_FALSE(driver->IsNeededToChangePath());
    driver->ChangePath();
    EXPECT_TRUE(driver->IsNeededToChangePath());
    RunFrames(3);  // while the agent still works out its path, nothing changes
    driver->WalkingFollowTarget({0, 0, -10});
    EXPECT_NEAR(driver->targetPos().z, -10, 0.01);
}

TEST_F(NavAgentMoveScriptTest, ATargetThatStopsWithinThePauseIsStillReached) {
    driver->WalkingFollowTarget({10, 0, 0});
    RunFrames(3);
    // The target steps aside at once and stands there: the bot asks for it every frame, as a fighting bot does.
    Vec3 target{-10, 0, 5};
    // Asking on each frame matters: requests made during the pause are dropped, so one made after
    // it has to bring the driver round.
    for (int frame = 0; frame < 300; ++frame) {
        driver->WalkingFollowTarget(target);
        RunFrames(1);
    }
    EXPECT_NEAR(glm::distance(driver->targetPos(), target), 0, 0.01f) << "the destination is still the old place";
    EXPECT_LT(driver->object()->position().x, 0) << "it walks toward the target";
}

TEST_F(NavAgentMoveScriptTest, ADestinationOffTheMeshLeadsToItsEdgeAndCountsAsUnreachable) {
    Vec3 beyond{0, 0, 36};  // 6 m past the edge, farther than a destination is moved onto the mesh
    driver->WalkingFollowTarget(beyond);
    EXPECT_FALSE(driver->IsReachable(beyond));
    // A mark covers the ground around it too: 2 m beside it is unreachable as well, while a point
    // 16 m off is not.
    EXPECT_FALSE(driver->IsReachable(beyond + Vec3{2, 0, 0}));
    EXPECT_TRUE(driver->IsReachable({0, 0, 20}));
    RunSeconds(8);
    EXPECT_GT(driver->object()->position().z, 28) << "it walked to the edge instead of standing";
    EXPECT_FALSE(driver->IsReachable(beyond)) << "arriving short of it marks it again";
    // The mark set on arrival dates from before the eighth second, so it has run out by the
    // eighteenth.
    RunSeconds(10);
    EXPECT_TRUE(driver->IsReachable(beyond)) << "a mark lasts 10 s";
}

TEST_F(NavAgentMoveScriptTest, SetPositionFindsTheMeshNearbyOrLeavesTheBodyAlone) {
    driver->SetPosition({5, 3, 5});
    EXPECT_NEAR(glm::distance(driver->object()->position(), Vec3(5, 0, 5)), 0, 0.2f);
    // No mesh lies within reach of this height, so the body keeps the place on the floor that the
    // first call gave it.
    driver->SetPosition({5, 30, 5});
    EXPECT_NEAR(driver->object()->position().y, 0, 0.2f) << "more than 10 m from the mesh";
}

}  // namespace
}  // namespace velk
