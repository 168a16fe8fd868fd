/*
 * Checks raycasts, overlaps, closest points, bounds, layer settings and the refusal of bad input
 * against one small scene. The QueriesTest constructor builds that scene, and nearly every
 * expected number follows from its sizes and positions, so a change there shifts the tables below.
 * Tables run in a loop with the name of the case in the trace. Tests that provoke errors collect
 * them with TakeErrors and compare them with what they expect.
 */
#include "engine/assets/assets.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;

constexpr float kClose = 1e-3f;
constexpr int kMist = 3;
constexpr int kGround = 8;

// A wall, a trigger before it, a far wall behind it, a ball, an upright capsule and a floor of one mesh below.
class QueriesTest : public PhysicsTest {
protected:
    QueriesTest() {
        // Sizes are full widths: the wall covers z 4 to 6, the mist 1.5 to 2.5 and the far wall 19
        // to 21, all on the +z axis through the origin. The order of creation counts too, because
        // the overlap test expects its results in that order.
        Box("wall", {0, 0, 5}, Vec3(2));
        Box("mist", {0, 0, 2}, Vec3(1), kMist)->SetTrigger(true);
        Box("far", {0, 0, 20}, Vec3(2));
        Ball("ball", {5, 0, 5}, 1);
        // The height includes the round ends, so a pill of height 3 ends at y 1.5 and not at 2.
        // Its sides lie at x -5.5 and -4.5.
        Ref<CapsuleCollider> pill = Place("pill", {-5, 0, 5})->Add<CapsuleCollider>();
        pill->SetRadius(0.5f);
        pill->SetHeight(3);
        // The floor spans -10 to 10 in x and z at y -2, which leaves a gap under the wall, whose
        // bottom is at y -1.
        Tile("floor", {-10, -2, -10}, 20, kGround);
    }

    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
        std::vector<std::string> names;
        for (const Ref<Collider>& collider : colliders) names.push_back(collider->object()->name());
        return names;
    }
};

TEST_F(QueriesTest, RaysFindTheNearestColliderThatTheirMaskAndTriggerChoiceAllow) {
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        LayerMask mask;
        QueryTriggers triggers;
        const char* hit;  // empty for none
        float distance;
        Vec3 normal;
    };
    const LayerMask all = kAllLayers;
    const auto hitTriggers = QueryTriggers::Hit;
    // Distances run from the origin to the first surface: 1.5 to the mist, 4 to the wall, and 19 -
    // 5 = 14 to the far wall from inside the near one. The direction of length 3 still gives 2,
    // from z 2 to 4, so distance is in world units and not in multiples of the direction. The ray
    // from behind the floor is limited to the ground layer, so no other collider can answer it. A
    // zero direction or an infinite origin gives no hit.
    const Case cases[] = {
        {"a trigger is hit", {}, kForward, kInfinity, all, hitTriggers, "mist", 1.5f, -kForward},
        {"or passed by", {}, kForward, kInfinity, all, QueryTriggers::Ignore, "wall", 4, -kForward},
        {"a masked layer is passed by", {}, kForward, kInfinity, ~(1u << kMist), hitTriggers, "wall", 4, -kForward},
        {"nothing within reach", {}, kForward, 1, all, hitTriggers, "", 0, {}},
        {"an empty mask", {}, kForward, kInfinity, 0, hitTriggers, "", 0, {}},
        {"the collider it starts in is passed by",
         {0, 0, 5},
         kForward,
         kInfinity,
         all,
         hitTriggers,
         "far",
         14,
         -kForward},
        {"so is a trigger", {0, 0, 2}, kForward * 3.f, kInfinity, all, hitTriggers, "wall", 2, -kForward},
        {"a sphere", {5, 0, 0}, kForward, kInfinity, all, hitTriggers, "ball", 4, -kForward},
        {"a capsule's round top", {-5, 5, 5}, kDown, kInfinity, all, hitTriggers, "pill", 3.5f, kUp},
        {"a capsule's side", {-8, 0, 5}, kRight, kInfinity, all, hitTriggers, "pill", 2.5f, -kRight},
        {"a mesh from the front", {3, 0, -3}, kDown, kInfinity, all, hitTriggers, "floor", 2, kUp},
        {"not from behind", {3, -5, -3}, kUp, kInfinity, 1u << kGround, hitTriggers, "", 0, {}},
        {"a ray without a direction", {0, 0, 3}, {}, kInfinity, all, hitTriggers, "", 0, {}},
        {"a ray from nowhere", Vec3(kInfinity), kForward, kInfinity, all, hitTriggers, "", 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::optional<RaycastHit> hit =
            Physics::Raycast({test.origin, test.direction}, test.maxDistance, test.mask, test.triggers);
        // The first character of an empty name is 0, so an empty `hit` means that no hit is
        // expected.
        ASSERT_EQ(hit.has_value(), *test.hit != 0);
        // A case without a hit has nothing further to compare, and reading the empty optional
        // would be undefined.
        if (!hit) continue;
        EXPECT_EQ(hit->collider->object()->name(), test.hit);
        EXPECT_NEAR(hit->distance, test.distance, kClose);
        EXPECT_NEAR(glm::distance(hit->normal, test.normal), 0, kClose);
        // The direction has to be normalized here as well: for the case of length 3 the point is 2
        // + 1 * 2 = 4, while the raw direction would give 8.
        EXPECT_NEAR(glm::distance(hit->point, test.origin + Normalized(test.direction) * test.distance), 0, kClose);
    }
}

TEST_F(QueriesTest, AllHitsComeNearestFirstWithOnePerColliderAndTheMeshTriangle) {
    std::vector<RaycastHit> hits = Physics::RaycastAll({{0, 0, 0}, kForward});
    // Distances are kept as whole hundredths, 1.5 as 150, so that the pairs can be compared
    // exactly despite rounding in the floats.
    std::vector<std::pair<std::string, float>> seen;
    for (const RaycastHit& hit : hits)
        seen.emplace_back(hit.collider->object()->name(), RoundToInt(hit.distance * 100));
    EXPECT_THAT(seen, ElementsAre(std::pair{"mist", 150.f}, std::pair{"wall", 400.f}, std::pair{"far", 1900.f}));

    // Straight down from y 5 the ray meets the top of the wall at y 1 and then the floor at y -2.
    // The floor's triangles meet along x = z, and (0.5, 5) lies clearly on the side of triangle 0.
    // A collider that is no mesh reports -1.
    hits = Physics::RaycastAll({{0.5f, 5, 5}, kDown}, kInfinity, kAllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->object()->name(), "wall");
    EXPECT_EQ(hits[0].triangleIndex, -1);
    EXPECT_EQ(hits[1].collider->object()->name(), "floor");
    EXPECT_EQ(hits[1].triangleIndex, 0);  // the one nearer the corner at -x, +z
    // At (3, -3) x is greater than z, which is the other side of the diagonal.
    EXPECT_EQ(Physics::Raycast({{3, 0, -3}, kDown})->triangleIndex, 1);
}

TEST_F(QueriesTest, OverlapsFindTouchingCollidersInTheOrderOfTheirCreation) {
    struct Case {
        const char* what;
        std::function<std::vector<Ref<Collider>>()> query;
        std::vector<std::string> found;
    };
    // The sphere at z 3.5 with radius 0.6 reaches 4.1, just past the wall's face at 4, and the one
    // at z 3 ends at 3.4. Box sizes are half extents, so the box over two covers z 1.8 to 4.2. The
    // long box covers z 2.6 to 4.6, but turned by 90 degrees only 3.5 to 3.7, which lies between
    // mist and wall. Over the pill's top at 1.5, a capsule from y 3 with radius 0.4 ends at 2.6
    // and with radius 2 at 1.
    const Case cases[] = {
        {"a sphere that reaches a face", [] { return Physics::OverlapSphere({0, 0, 3.5f}, 0.6f); }, {"wall"}},
        {"one that falls short", [] { return Physics::OverlapSphere({0, 0, 3}, 0.4f); }, {}},
        {"one deep inside", [] { return Physics::OverlapSphere({0, 0, 5}, 0.2f); }, {"wall"}},
        {"a trigger", [] { return Physics::OverlapSphere({0, 0, 2.9f}, 0.5f); }, {"mist"}},
        {"a trigger left out",
         [] { return Physics::OverlapSphere({0, 0, 2.9f}, 0.5f, kAllLayers, QueryTriggers::Ignore); },
         {}},
        {"a masked layer", [] { return Physics::OverlapSphere({0, 0, 3.5f}, 0.6f, 1u << kMist); }, {}},
        {"a box over two", [] { return Physics::OverlapBox({0, 0, 3}, {0.5f, 0.5f, 1.2f}); }, {"wall", "mist"}},
        {"a long box", [] { return Physics::OverlapBox({0.5f, 0, 3.6f}, {0.1f, 0.1f, 1}); }, {"wall"}},
        {"the same box turned away",
         [] { return Physics::OverlapBox({0.5f, 0, 3.6f}, {0.1f, 0.1f, 1}, Euler(0, 90, 0)); },
         {}},
        {"a capsule through the mesh", [] { return Physics::OverlapCapsule({3, -5, 3}, {3, -1, 3}, 0.5f); }, {"floor"}},
        {"a capsule above another", [] { return Physics::OverlapCapsule({-5, 3, 5}, {-5, 4, 5}, 0.4f); }, {}},
        {"and touching it", [] { return Physics::OverlapCapsule({-5, 3, 5}, {-5, 4, 5}, 2); }, {"pill"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Names(test.query()), test.found);
    }
}

TEST_F(QueriesTest, ClosestPointsAndBoundsFollowShapeTurnAndScale) {
    // Asks for the base type, so one lookup serves boxes, spheres, capsules and meshes.
    auto collider = [](const char* name) { return FindObject(name)->Get<Collider>(); };
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 closest;
    };
    // A point inside a collider is its own closest point, as in the second case for the wall. From
    // beyond the floor the answer is on its edge: (20, 0, 0) gives x 10.
    const Case cases[] = {
        {"wall", {0, 0, 0}, {0, 0, 4}},      {"wall", {0.5f, 0.5f, 5}, {0.5f, 0.5f, 5}},
        {"ball", {5, 0, 0}, {5, 0, 4}},      {"pill", {-5, 10, 5}, {-5, 1.5f, 5}},
        {"pill", {-3, 0, 5}, {-4.5f, 0, 5}}, {"floor", {3, 5, -3}, {3, -2, -3}},
        {"floor", {20, 0, 0}, {10, -2, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_NEAR(glm::distance(collider(test.name)->ClosestPoint(test.from), test.closest), 0, kClose);
    }

    Ref<Object> wall = FindObject("wall");
    // Turned by 45 degrees, a square with half width 1 points a corner along x and z, at a
    // distance of √2, about 1.414. The scale doubles the half height from 1 to 2.
    wall->SetRotation(Euler(0, 45, 0));
    wall->SetLocalScale({1, 2, 1});
    EXPECT_NEAR(collider("wall")->ClosestPoint({5, 0, 5}).x, std::sqrt(2.f), kClose);
    Bounds bounds = collider("wall")->bounds();
    EXPECT_NEAR(bounds.max.x, std::sqrt(2.f), kClose);
    EXPECT_NEAR(bounds.max.y, 2, kClose);
    // At y 1.9 the ray passes over the mist and meets the wall only because of its doubled height.
    // It hits the corner that now points toward it, at 5 - 1.414 = 3.586.
    EXPECT_NEAR(Physics::Raycast({{0, 1.9f, 0}, kForward})->distance, 5 - std::sqrt(2.f), kClose);
    EXPECT_NEAR(collider("floor")->bounds().min.x, -10, kClose);
}

TEST_F(QueriesTest, QueriesSeeWhatCodeAndAnimationMovedSinceTheLastStep) {
    // No frame runs between the move and the ray, so the query itself has to take in the new
    // place: the face is now at 10 - 1 = 9.
    FindObject("wall")->SetPosition({0, 0, 10});
    EXPECT_NEAR(Physics::Raycast({{}, kForward}, kInfinity, kAllLayers, QueryTriggers::Ignore)->distance, 9, kClose);

    Ref<Object> figure = Place("figure", {0, 0, -10});
    Ref<Object> bone = Object::Create("bone", figure);
    // With false the hitbox keeps its local position of zero under its new parent, so it sits
    // exactly on the bone.
    Box("hitbox", {}, Vec3(0.5f))->object()->SetParent(bone, false);
    bone->SetLocalPosition({0, 1, 0});
    // Frames run first, so that the next move of the bone changes a hitbox that the physics
    // already knows.
    RunFrames(2);
    EXPECT_EQ(Physics::Raycast({{0, 1, -20}, kForward})->collider->object()->name(), "hitbox");
    bone->SetLocalPosition({0, 3, 0});
    // A reach of 15 from z -20 ends at z -5, before the wall and its neighbours, so only the
    // hitbox could be found. Its near face is 10 - 0.25 = 9.75 away.
    EXPECT_FALSE(Physics::Raycast({{0, 1, -20}, kForward}, 15));
    EXPECT_NEAR(Physics::Raycast({{0, 3, -20}, kForward}, 15)->distance, 9.75f, kClose);
    // Switching off the figure takes out the collider two levels below it, again without a frame
    // in between.
    figure->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({{0, 3, -20}, kForward}, 15));
}

TEST_F(QueriesTest, SettingsGiveGravityAndTheLayersThatIgnoreEachOther) {
    Physics::Apply(*LoadAsset<PhysicsSettings>("config/test_physics"));
    EXPECT_EQ(Physics::gravity(), Vec3(0, -20, 0));
    EXPECT_FALSE(Physics::LayersCollide(10, 8));
    // An ignored pair holds in both orders.
    EXPECT_FALSE(Physics::LayersCollide(8, 10));
    EXPECT_TRUE(Physics::LayersCollide(10, 9));
    // Asking about a layer that does not exist gives false and reports nothing, while setting one
    // below is an error. The exact error list there would show a report from here too.
    EXPECT_FALSE(Physics::LayersCollide(10, 40));

    Physics::SetLayersCollide(10, 8, true);
    EXPECT_TRUE(Physics::LayersCollide(8, 10));
    Physics::SetLayersCollide(3, 33, false);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("no layers 3 and 33")));
    // A pair with an unknown name is reported and skipped, so layers 10 and 8 still collide
    // afterwards.
    Physics::Apply({.ignored = {{"Default", "Nowhere"}}});
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("no layer called \"Nowhere\"")));
    EXPECT_TRUE(Physics::LayersCollide(10, 8));
}

TEST_F(QueriesTest, AMeshWhoseIndicesLeaveItsPointsIsRefusedAndLeftEmpty) {
    Ref<MeshCollider> floor = FindObject("floor")->Get<MeshCollider>();
    const Vec3 corners[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three points allow indices 0 to 2, so 3 is one too many.
    const std::uint32_t beyond[] = {0, 1, 3};
    floor->SetMesh(corners, beyond);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("3 indices that do not make triangles of its 3 points")));
    // The refused mesh does not leave the old one standing: this ray hit the floor before.
    EXPECT_FALSE(Physics::Raycast({{3, 0, -3}, kDown}));
    const std::uint32_t unfinished[] = {0, 1};
    floor->SetMesh(corners, unfinished);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(floor->indices().empty());
}

TEST_F(QueriesTest, APlaceThatIsNoNumberIsRefusedAndSpoilsNothingElse) {
    Ref<Object> crate = Box("crate", {0, 0, 30}, Vec3(1))->object();
    // Without gravity the crate stays at z 30, where the last distance expects it.
    crate->Add<RigidBody>()->SetUseGravity(false);
    // These frames give the physics a valid place for both objects, which it can fall back on.
    RunFrames(2);
    FindObject("wall")->SetPosition(Vec3(std::nanf("")));
    crate->SetPosition({0, std::nanf(""), 30});
    RunFrames(2);
    // Two frames have run, yet each object is reported once.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("wall has a place that is no number"),
                                          testing::HasSubstr("crate has a place that is no number")));
    // The wall still answers at 4 and the crate at 30 - 0.5 = 29.5, and the far wall between them
    // is untouched.
    std::vector<RaycastHit> hits = Physics::RaycastAll({{}, kForward}, kInfinity, kAllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 4, kClose);  // where the wall was last
    EXPECT_NEAR(hits[1].distance, 19, kClose);
    EXPECT_NEAR(hits[2].distance, 29.5f, kClose);  // and the crate
}

}  // namespace
}  // namespace engine
