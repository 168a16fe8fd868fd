/*
 * Checks the navigation mesh and what walks on it: nearest points, paths, saving and loading,
 * refusal of unusable input, and agents and obstacles in a crowd. One mesh of the yard is built
 * for the whole suite and shared. Agents walk only once it has been made active with
 * SetActiveNavMesh, which each test does for itself. SetDestination merely asks for a path, which
 * is found in later frames, so tests run frames before they judge where an agent went.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The corners must go round the edge in order, since the two triangles share the diagonal from a
// to c.
void AddQuad(NavGeometry& geometry, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 corners[] = {a, b, c, d};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    geometry.Add(corners, triangles);
}

// The twelve triangles of a box, wound one way on some faces and the other way on others.
void AddBox(NavGeometry& geometry, Vec3 low, Vec3 high) {
    Vec3 size = high - low;
    const Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    const int triangles[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                             1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    // The unit cube is scaled by the size and moved to low, so its corner (1,1,1) lands on high.
    geometry.Add(corners, triangles, Compose(low, Quat(), size));
}

// A 20 by 20 floor with a wall across most of it at x = 0 from z = -2 on, a platform 1 high in the corner that a ramp
// leads up to, and an island of floor that nothing reaches.
NavGeometry Yard() {
    // The floor's triangles are wound to face up, the ramp's and the island's to face down. All of
    // them must be walkable, so the build may not depend on the winding.
    NavGeometry yard;
    AddQuad(yard, {-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10});
    AddBox(yard, {-0.25f, 0, -2}, {0.25f, 2, 10});
    AddBox(yard, {-9, 0, -10}, {-5, 1, -8});
    // Falls by 1 over 3 units of z, a slope of about 18 degrees, from the platform's edge at z =
    // -8 to the floor at z = -5.
    AddQuad(yard, {-9, 1, -8}, {-5, 1, -8}, {-5, 0, -5}, {-9, 0, -5});
    AddQuad(yard, {20, 0, 0}, {24, 0, 0}, {24, 0, 4}, {20, 0, 4});
    return yard;
}

class NavMeshTest : public SceneTest {
protected:
    static void SetUpTestSuite() { yard = NavMesh::Build(Yard(), {.agentRadius = 0.5f}); }
    // Lets go of the mesh after the last test instead of leaving it to the destruction of statics
    // at exit.
    static void TearDownTestSuite() { yard.reset(); }

    static inline std::shared_ptr<NavMesh> yard;
};

TEST_F(NavMeshTest, TheNearestPointLiesOnTheWalkableSurface) {
    ASSERT_TRUE(yard);
    auto above = yard->SamplePosition({3, 1.5f, 3}, 2);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->position.x, 3, 0.01);
    EXPECT_NEAR(above->position.y, 0, 0.1);
    EXPECT_NEAR(above->distance, 1.5, 0.1);

    auto onPlatform = yard->SamplePosition({-7, 1.2f, -9}, 1);
    ASSERT_TRUE(onPlatform);
    EXPECT_NEAR(onPlatform->position.y, 1, 0.1);

    auto besideWall = yard->SamplePosition({0, 0, 5}, 2);
    ASSERT_TRUE(besideWall);
    // The half width 0.25 and the radius 0.5 make 0.75; the limit of 0.7 leaves room for the
    // grid's rounding.
    EXPECT_GE(std::abs(besideWall->position.x), 0.7);  // the wall's half width and the agent's radius

    // The point lies 5 from the floor's edge at x = 10 and at least 5 from the island, beyond the
    // reach of 2.
    EXPECT_FALSE(yard->SamplePosition({15, 0, -5}, 2));
    // Here the floor is right below but 3 away, so the reach counts in height too.
    EXPECT_FALSE(yard->SamplePosition({3, 3, 3}, 2));
}

TEST_F(NavMeshTest, APathGoesRoundTheWallAndUpTheRamp) {
    NavPath round = yard->FindPath({-5, 0, 5}, {5, 0, 5});
    ASSERT_EQ(round.status, NavPathStatus::Complete);
    // At least the start, two corners round the wall's end and the goal.
    ASSERT_GE(round.corners.size(), 4u);
    EXPECT_NEAR(glm::distance(round.corners.front(), Vec3(-5, 0, 5)), 0, 0.2);
    EXPECT_NEAR(glm::distance(round.corners.back(), Vec3(5, 0, 5)), 0, 0.2);
    for (const Vec3& corner : round.corners) EXPECT_LT(corner.z, 5.2) << "no corner lies beyond the goal's row";
    auto roundTheEnd = [](Vec3 corner) { return corner.z < -2 && std::abs(corner.x) < 1.5f; };
    EXPECT_GE(std::ranges::count_if(round.corners, roundTheEnd), 2);
    // Each half of the way goes 5 across and 7 along, about 8.6, so any path round the wall is
    // longer than 17.2.
    EXPECT_GT(round.Length(), 2 * std::hypot(5.f, 7.f));

    NavPath up = yard->FindPath({0, 0, -4}, {-7, 1, -9});
    ASSERT_EQ(up.status, NavPathStatus::Complete);
    EXPECT_NEAR(up.corners.back().y, 1, 0.1);
    auto atTheRampsFoot = [](Vec3 corner) { return corner.z > -6 && corner.x < -4 && corner.x > -9; };
    EXPECT_TRUE(std::ranges::any_of(up.corners, atTheRampsFoot)) << "a one-unit step is too high to climb";
}

TEST_F(NavMeshTest, APathToTheIslandEndsAtTheNearestReachablePoint) {
    NavPath partial = yard->FindPath({5, 0, 2}, {22, 0, 2});
    ASSERT_EQ(partial.status, NavPathStatus::Partial);
    // The floor ends at x = 10, and the agent's radius of 0.5 keeps its centre at 9.5.
    EXPECT_NEAR(partial.corners.back().x, 9.5, 0.3);
    EXPECT_NEAR(partial.corners.back().z, 2, 0.3);

    // Unlike the island, this goal is near no surface at all, so there is not even a partial path.
    EXPECT_EQ(yard->FindPath({5, 0, 2}, {50, 0, 2}).status, NavPathStatus::Invalid);
    EXPECT_TRUE(yard->FindPath({5, 0, 2}, {50, 0, 2}).corners.empty());
}

TEST_F(NavMeshTest, ItSurvivesARoundTripThroughBytesAndRefusesBrokenOnes) {
    Bytes bytes = yard->Save();
    auto loaded = NavMesh::FromBytes(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->settings().agentRadius, 0.5f);
    // The corners are compared exactly: a loaded mesh must give the very same path, not a similar
    // one.
    EXPECT_EQ(loaded->FindPath({-5, 0, 5}, {5, 0, 5}).corners, yard->FindPath({-5, 0, 5}, {5, 0, 5}).corners);
    EXPECT_EQ(loaded->Save(), bytes);

    Bytes truncated(bytes.begin(), bytes.end() - 16);
    Bytes wrongMagic = bytes;
    wrongMagic[0] ^= 1;
    Bytes shortTile = bytes;
    shortTile.resize(80);
    // Each broken input, the empty one included, has to give null and exactly one error.
    for (const Bytes& broken : {truncated, wrongMagic, shortTile, Bytes()}) {
        EXPECT_FALSE(NavMesh::FromBytes(broken));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no navigation mesh")));
    }
}

TEST_F(NavMeshTest, NothingWalkableOrBrokenTrianglesGiveNoMesh) {
    NavGeometry walls;
    // The quad stands upright in the plane x = 0, so it has area but nothing to stand on.
    AddQuad(walls, {0, 0, 0}, {0, 2, 0}, {0, 2, 4}, {0, 0, 4});
    EXPECT_FALSE(NavMesh::Build(walls, {}));
    NavGeometry broken = Yard();
    // The yard has 28 corners, so index 1000 points past the end of them.
    broken.indices.back() = 1000;
    EXPECT_FALSE(NavMesh::Build(broken, {}));
    EXPECT_FALSE(NavMesh::Build({}, {}));
    NavGeometry vast;
    AddQuad(vast, {0, 0, 0}, {0, 0, 2000}, {2000, 0, 2000}, {2000, 0, 0});
    EXPECT_FALSE(NavMesh::Build(vast, {.agentRadius = 0.1f}));
    // The errors come in the order of the builds. Empty geometry is refused with the same message
    // as the bad index.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no walkable surface"), HasSubstr("whole triangles"),
                                          HasSubstr("whole triangles"), HasSubstr("too large")));
}

Ref<NavMeshAgent> MakeAgent(const std::string& name, Vec3 position) {
    Ref<Object> body = Object::Create(name);
    body->SetPosition(position);
    Ref<NavMeshAgent> agent = body->Add<NavMeshAgent>();
    agent->speed = 3;
    return agent;
}

TEST_F(NavMeshTest, TwoAgentsPassEachOtherAndArrive) {
    SetActiveNavMesh(yard);
    Ref<NavMeshAgent> west = MakeAgent("west", {-4, 0, -4});
    Ref<NavMeshAgent> east = MakeAgent("east", {4, 0, -4});
    // The two swap ends along nearly the same line, so they must meet on the way.
    ASSERT_TRUE(west->SetDestination({4, 0, -4.1f}));
    ASSERT_TRUE(east->SetDestination({-4, 0, -3.9f}));
    EXPECT_TRUE(west->pathPending());
    // Until the path has been found the distance reads as infinity, so a check for arrival does
    // not succeed too early.
    EXPECT_EQ(west->remainingDistance(), kInfinity);

    float closest = kInfinity;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        RunFrames();
        // Taken in every frame, because the two are close to each other only for a moment.
        closest = std::min(closest, glm::distance(west->object()->position(), east->object()->position()));
        if (frame == 60) EXPECT_GT(west->object()->forward().x, 0.9f) << "it turns toward where it walks";
    }
    // Two radii of 0.5 touch at a distance of 1, so 1.2 asks for some air between them.
    EXPECT_GT(closest, 1.2f) << "they steer round each other well before their radii of 0.5 touch";
    for (const auto& [agent, goal] : {std::pair{west, Vec3(4, 0, -4.1f)}, std::pair{east, Vec3(-4, 0, -3.9f)}}) {
        EXPECT_LT(glm::distance(agent->object()->position(), goal), 0.2f);
        // An agent that has arrived keeps its path; arrival shows in the remaining distance.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_LT(agent->remainingDistance(), 0.2f);
        EXPECT_LT(glm::length(agent->velocity()), 0.1f);
    }
}

TEST_F(NavMeshTest, AgentsWalkTheSameWayEveryTime) {
    auto walk = [] {
        SetActiveNavMesh(yard);
        std::vector<Ref<NavMeshAgent>> agents;
        for (int index = 0; index < 4; ++index) {
            // The four start at x = -3, -1, 1 and 3 and head for the opposite x, so their ways
            // cross and they have to avoid each other.
            float x = index * 2.f - 3;
            agents.push_back(MakeAgent(fmt::format("agent{}", index), {x, 0, -3}));
            agents.back()->SetDestination({-x, 0, -7});
        }
        std::vector<Vec3> track;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames();
            for (const auto& agent : agents) track.push_back(agent->object()->position());
        }
        // Agents and mesh are taken away and a frame is run, so that the second walk starts from
        // the same state; anyone left over would be steered round and change the track.
        for (const auto& agent : agents) Destroy(agent->object());
        SetActiveNavMesh(nullptr);
        RunFrames();
        return track;
    };
    std::vector<Vec3> first = walk();
    // The track holds four positions for each frame, so index 3 is the last agent after the first
    // frame and the final entry the same agent at the end.
    EXPECT_GT(glm::distance(first[3], first.back()), 2) << "the last agent has walked";
    // Exact equality without any tolerance: each position in each frame has to repeat.
    EXPECT_EQ(walk(), first);
}

TEST_F(NavMeshTest, AnAgentStopsShortOfAnUnreachableGoalAndWarps) {
    SetActiveNavMesh(yard);
    Ref<NavMeshAgent> agent = MakeAgent("walker", {5, 0, 2});
    agent->stoppingDistance = 1;
    ASSERT_TRUE(agent->SetDestination({21, 0, 2}));
    RunSeconds(6);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    // The destination is no longer the one asked for but the nearest reachable point, 9.5. With a
    // stopping distance of 1 the agent comes to rest at 8.5.
    EXPECT_NEAR(agent->destination().x, 9.5, 0.3);
    EXPECT_NEAR(agent->object()->position().x, 8.5, 0.3);
    EXPECT_LE(agent->remainingDistance(), 1);

    agent->SetStopped(true);
    // There is no mesh at x = 15, between floor and island, so the warp is refused.
    EXPECT_FALSE(agent->Warp({15, 0, 2}));
    // Warping works while the agent is stopped, and it drops the path, as the check below shows.
    ASSERT_TRUE(agent->Warp({-5, 0, 5}));
    RunFrames();
    EXPECT_NEAR(glm::distance(agent->object()->position(), Vec3(-5, 0, 5)), 0, 0.1);
    EXPECT_FALSE(agent->hasPath());

    agent->SetStopped(false);
    agent->stoppingDistance = 0;
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    // The object is moved directly, behind the agent's back. The agent has to take up the new
    // place rather than jump back to its own idea of where it was.
    agent->object()->SetPosition({-8, 0, 8});
    RunSeconds(2);
    EXPECT_NEAR(agent->object()->position().x, -5, 0.3) << "moved by hand, it walks on from where it was put";
}

TEST_F(NavMeshTest, AStoppedAgentKeepsItsPathAndWalksOnAtOnceWhenResumed) {
    SetActiveNavMesh(yard);
    Ref<NavMeshAgent> agent = MakeAgent("walker", {-4, 0, 5});
    ASSERT_TRUE(agent->SetDestination({-4, 0, -5}));
    RunSeconds(1);
    ASSERT_TRUE(agent->hasPath());
    agent->SetStopped(true);
    // Gives the agent time to lose its speed before the place where it halted is noted.
    RunSeconds(1);
    Vec3 halted = agent->object()->position();
    RunSeconds(1);
    EXPECT_LT(glm::distance(agent->object()->position(), halted), 0.01f) << "it stands";
    EXPECT_TRUE(agent->hasPath());
    agent->SetStopped(false);
    // Resuming asks for no new path, so whoever resumes it every frame does not keep it waiting for one.
    EXPECT_FALSE(agent->pathPending());
    for (int frame = 0; frame < 30; ++frame) {
        // Stopping and resuming in the same frame must neither drop the path nor ask for a new
        // one, or the agent would never get going.
        agent->SetStopped(true);
        agent->SetStopped(false);
        EXPECT_FALSE(agent->pathPending());
        RunFrames();
    }
    EXPECT_LT(agent->object()->position().z, halted.z - 0.5f) << "it walked on";
}

TEST_F(NavMeshTest, AnAgentPushedOffWhereItArrivedWalksBackWhenItMayWalk) {
    SetActiveNavMesh(yard);
    Ref<NavMeshAgent> agent = MakeAgent("guard", {-5, 0, 5});
    ASSERT_TRUE(agent->SetDestination({-3, 0, 5}));
    RunSeconds(3);
    ASSERT_LT(glm::distance(agent->object()->position(), Vec3(-3, 0, 5)), 0.2f);
    agent->SetStopped(true);
    // Another walks straight through where it stands, steering round nobody, and shoves it aside.
    Ref<NavMeshAgent> passer = MakeAgent("passer", {-3, 0, 1});
    // Takes the passer out of the steering, so that it keeps to its line x = -3 and runs into the
    // guard at z = 5.
    passer->avoidance = 0;
    passer->radius = 0.8f;
    ASSERT_TRUE(passer->SetDestination({-3, 0, 9}));
    RunSeconds(4);
    Destroy(passer->object());
    RunSeconds(1);
    Vec3 shoved = agent->object()->position();
    ASSERT_GT(glm::distance(shoved, Vec3(-3, 0, 5)), 0.8f) << "the passer pushed it away";
    EXPECT_LT(glm::distance(agent->object()->position(), shoved), 0.01f) << "stopped, it stays where it was pushed";
    agent->SetStopped(false);
    RunSeconds(3);
    // The destination is still remembered after arriving, stopping and being pushed, so resuming
    // is enough and no new SetDestination is needed.
    EXPECT_LT(glm::distance(agent->object()->position(), Vec3(-3, 0, 5)), 0.2f) << "resumed, it walks back";
}

// A player's capsule on the ground, standing as an obstacle in the crowd.
Ref<NavMeshObstacle> MakePlayer(Vec3 feet) {
    Ref<Object> body = Object::Create("player");
    body->SetPosition(feet);
    Ref<CharacterController> capsule = body->Add<CharacterController>();
    // Half of the height 1.8, so the capsule's bottom is at the object's position and the position
    // means the feet.
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    Ref<NavMeshObstacle> obstacle = body->Add<NavMeshObstacle>();
    // Wider than the capsule's 0.3, so agents keep away well before the bodies could touch.
    obstacle->radius = 0.6f;
    obstacle->height = 1.8f;
    return obstacle;
}

TEST_F(NavMeshTest, AStandingPlayerStaysWhereHeStoodWhileAgentsWalkThroughHisPlace) {
    SetActiveNavMesh(yard);
    Ref<BoxCollider> ground = Object::Create("ground")->Add<BoxCollider>();
    // Agents walk on the mesh, but the player's capsule needs a collider under it. The centre at
    // -0.5 and the height of 1 put the top at y = 0.
    ground->object()->SetPosition({0, -0.5f, 0});
    ground->SetSize({20, 1, 20});
    const Vec3 stand{5, 0, -5};
    Ref<NavMeshObstacle> player = MakePlayer(stand);
    Ref<CharacterController> capsule = player->object()->Get<CharacterController>();
    struct Walk {
        float drift = 0;            // of the player from where he stood
        float closest = kInfinity;  // of an agent to where he stood
        int arrived = 0;
    };
    // Bodies of a bot's breadth walk across his place from both sides, one after another, while he stands pressed
    // to the ground as a pawn is.
    auto walkAcross = [&] {
        player->object()->SetPosition(stand);
        RunFrames();
        std::vector<std::pair<Ref<NavMeshAgent>, Vec3>> walkers;
        Walk walk;
        for (int frame = 0; frame < 9 * 60; ++frame) {
            // A new walker sets out every 60 frames until there are four. The sides alternate, and
            // the offsets run -1.2, -0.4, 0.4 and 1.2.
            if (frame % 60 == 0 && walkers.size() < 4) {
                float side = walkers.size() % 2 ? 1.f : -1.f;
                float offset = (static_cast<float>(walkers.size()) - 1.5f) * 0.8f;
                Ref<NavMeshAgent> walker = MakeAgent("bot", stand + Vec3(offset, 0, 3.5f * side));
                walker->radius = 0.35f;
                Ref<BoxCollider> torso = walker->object()->Add<BoxCollider>();
                torso->SetCenter({0, 0.9f, 0});
                torso->SetSize({0.5f, 1.6f, 0.3f});
                // The goal is mirrored through his place: the first walker starts 1.2 to the left
                // and 3.5 in front and heads for 1.44 to the right and 4.2 behind.
                Vec3 goal = stand - Vec3(1.2f * offset, 0, 4.2f * side);  // straight across his place
                EXPECT_TRUE(walker->SetDestination(goal));
                walkers.emplace_back(walker, goal);
            }
            capsule->Move({0, -0.1f, 0});
            RunFrames();
            Vec3 at = player->object()->position();
            // Only the drift over the ground counts, since the downward move may settle his height
            // a little.
            walk.drift = std::max(walk.drift, std::hypot(at.x - stand.x, at.z - stand.z));
            for (const auto& [walker, goal] : walkers) {
                walk.closest = std::min(walk.closest, glm::distance(walker->object()->position(), stand));
            }
        }
        for (const auto& [walker, goal] : walkers) {
            // The comparison adds 1 for each walker within 0.5 of its goal.
            walk.arrived += glm::distance(walker->object()->position(), goal) < 0.5f;
            // Walkers are removed so that the next walk begins with an empty field.
            Destroy(walker->object());
        }
        RunFrames();
        return walk;
    };

    Walk round = walkAcross();
    EXPECT_TRUE(player->inCrowd());
    EXPECT_LT(round.drift, 0.02f) << "nobody pushed him";
    // The obstacle's 0.6 and the walker's 0.35 make 0.95; the limit allows for a little squeezing.
    EXPECT_GT(round.closest, 0.8f) << "they kept his radius and their own apart";
    EXPECT_EQ(round.arrived, 4) << "and got where they were going";

    // Without it they walk through his place and push him along: that is what the obstacle is for.
    player->SetEnabled(false);
    Walk through = walkAcross();
    EXPECT_GT(through.drift, 0.3f);
    // Closer than the radii would allow if he were still an obstacle, so they really did go
    // through his place.
    EXPECT_LT(through.closest, 0.5f);
    player->SetEnabled(true);

    // A capsule switched off, as a dead or seated player's, or one that meets nobody, stands in nobody's way; nor does
    // one that stands off the mesh.
    capsule->SetEnabled(false);
    EXPECT_LT(walkAcross().closest, 0.5f);
    EXPECT_FALSE(player->inCrowd());
    capsule->SetEnabled(true);
    capsule->SetDetectCollisions(false);
    // Whether he is in the crowd is settled during a frame, so one is run after each change before
    // asking.
    RunFrames();
    EXPECT_FALSE(player->inCrowd());
    capsule->SetDetectCollisions(true);
    RunFrames();
    EXPECT_TRUE(player->inCrowd());
    player->object()->SetPosition({15, 0, -5});
    RunFrames();
    EXPECT_FALSE(player->inCrowd()) << "off the mesh";
    // The right spot seen from above, but 2.5 over the platform's top, so the height has to be
    // checked as well.
    player->object()->SetPosition({-7, 3.5f, -9});
    RunFrames();
    EXPECT_FALSE(player->inCrowd()) << "high over the platform";
    player->object()->SetPosition({-7, 1, -9});
    RunFrames();
    EXPECT_TRUE(player->inCrowd()) << "on the platform";
}

TEST_F(NavMeshTest, AnAgentWithoutAMeshStaysWhereItIs) {
    // Relies on no mesh being active when a test starts.
    Ref<NavMeshAgent> agent = MakeAgent("lost", {1, 0, 1});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({2, 0, 2}));
    RunFrames(10);
    EXPECT_EQ(agent->object()->position(), Vec3(1, 0, 1));
    SetActiveNavMesh(yard);
    // The agent was made before there was a mesh and has to find its place on it by itself, within
    // this frame.
    RunFrames();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({2, 0, 2}));
}

}  // namespace
}  // namespace engine
