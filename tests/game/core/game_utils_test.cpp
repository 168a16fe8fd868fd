/*
 * Checks the geometry, blast, ray and tree helpers on a few objects placed by hand. The plain
 * geometry runs without a scene, while the rest builds colliders or object trees in one. Walls are
 * the delicate part: their angle, distance and layer decide what is left of a blast.
 */
#include "game/core/game_utils.h"

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "tests/support/scene_test.h"

namespace velk::game {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;

class GameUtilsTest : public SceneTest {
protected:
    /// A thin wall across the x axis at `x`, turned by `degrees` about y, on the block world's layer.
    static Ref<Object> Wall(float x, float degrees, float length = 4) {
        Ref<Object> wall = Object::Create("wall");
        wall->SetPosition({x, 0, 0});
        wall->SetRotation(engine::Euler(0, degrees, 0));
        wall->SetLayer(*engine::LayerNamed("Cubes"));
        // The box is thin along x and long along z, so at 0 degrees it faces a ray along x
        // squarely.
        wall->Add<engine::BoxCollider>()->SetSize({0.2f, 4, length});
        return wall;
    }
};

// Points beyond an end are held to that end, and a segment of no length answers its one point.
// DistanceToLine treats the ray as endless both ways: (3, 4, -20) lies behind the origin and is
// still 5 away.
TEST(GameUtilsGeometryTest, ClosestPointsAndDistances) {
    Vec3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(GameUtils::GetClosestPointOnLineSegment(a, b, {4, 3, 0}), Vec3(4, 0, 0));
    EXPECT_EQ(GameUtils::GetClosestPointOnLineSegment(a, b, {14, 3, 0}), b);
    EXPECT_EQ(GameUtils::GetClosestPointOnLineSegment(a, b, {-2, 1, 0}), a);
    EXPECT_EQ(GameUtils::GetClosestPointOnLineSegment(b, b, {4, 3, 0}), b);
    EXPECT_FLOAT_EQ(GameUtils::DistanceToLine({{0, 0, 0}, {0, 0, 1}}, {3, 4, -20}), 5);
    EXPECT_EQ(GameUtils::HexColor(engine::Color{1, 0, 0, 0.5f}), "FF0000");
    // Channels are clamped to 0 and 1 first, and 0.5 * 255 = 127.5 rounds up to 128, which is 80
    // in hex.
    EXPECT_EQ(GameUtils::HexColor(engine::Color{2, -1, 0.5f, 1}), "FF0080");
}

TEST_F(GameUtilsTest, BlastsAreStoppedHalvedOrLeftByTheWallsBetween) {
    struct Case {
        std::vector<std::pair<float, float>> walls;  // place and turn
        float damage;
    };
    // Each wall met at 60 degrees halves the damage, 100 to 50 to 25. A wall met almost squarely
    // stops it, and so does a slanted one only half a unit from the blast.
    for (const Case& c : {Case{{}, 100}, Case{{{3, 60}}, 50}, Case{{{3, 60}, {6, -60}}, 25}, Case{{{3, 10}}, 0},
                          Case{{{0.5f, 60}}, 0}, Case{{{3, 60}, {6, 0}}, 0}}) {
        std::vector<Ref<Object>> walls;
        for (auto [x, degrees] : c.walls) walls.push_back(Wall(x, degrees));
        EXPECT_FLOAT_EQ(GameUtils::ExplosionRaycast({0, 0, 0}, {10, 0, 0}, 100), c.damage) << c.walls.size();
        // The walls must be gone before the next case, or its ray would meet them too.
        for (const Ref<Object>& wall : walls) engine::Destroy(wall);
        RunFrames();
    }
    Wall(5, 10)->SetLayer(0);  // no block
    EXPECT_FLOAT_EQ(GameUtils::ExplosionRaycast({0, 0, 0}, {10, 0, 0}, 100), 100);
    // A wall that the ray merely grazes takes nothing away.
    Wall(3, 85, 100);
    EXPECT_FLOAT_EQ(GameUtils::ExplosionRaycast({0, 0, 0}, {10, 0, 0}, 100), 100);
    // Start and target coincide, so there is no direction to cast in and the damage stays whole.
    EXPECT_FLOAT_EQ(GameUtils::ExplosionRaycast({1, 1, 1}, {1, 1, 1}, 100), 100);
}

TEST_F(GameUtilsTest, RaysPassOverTheirOwnTree) {
    Ref<Object> pawn = Object::Create("pawn");
    Ref<Object> arm = Object::Create("arm", pawn);
    arm->SetPosition({0, 0, 2});
    arm->Add<engine::BoxCollider>();
    Ref<Object> crate = Object::Create("crate");
    crate->SetPosition({0, 0, 5});
    crate->Add<engine::BoxCollider>();

    // The arm's box at z 2 comes before the crate at z 5, yet it is passed over because the search
    // starts from the arm.
    std::optional<engine::RaycastHit> hit =
        GameUtils::RaycastOther(*arm, {{0, 0, -5}, {0, 0, 1}}, 20, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object(), crate.get());
    EXPECT_FALSE(GameUtils::RaycastOther(*crate, {{0, 0, 4}, {0, 0, 1}}, 20, engine::kAllLayers));
}

TEST_F(GameUtilsTest, TreeSearchesGoDepthFirstAndLayerSearchesAnswerTheChild) {
    Ref<Object> root = Object::Create("root");
    Ref<Object> left = Object::Create("left", root);
    Ref<Object> deep = Object::Create("gun", left);
    Ref<Object> right = Object::Create("right", root);
    Ref<Object> shallow = Object::Create("gun", right);
    // Inactive objects are still found, and the left branch is searched to its end before the
    // right one.
    deep->SetActive(false);

    EXPECT_EQ(GameUtils::FindChildRecursively(*root, "gun"), deep);
    EXPECT_EQ(GameUtils::FindChildRecursively(*root, "root"), root);
    EXPECT_FALSE(GameUtils::FindChildRecursively(*root, "none"));

    shallow->SetLayer(5);
    // The answer is the direct child whose branch holds the layer, so the same object gives
    // "right" from the root and itself from "right".
    EXPECT_EQ(GameUtils::FindLayerRecursively(*root, 5), right);
    EXPECT_EQ(GameUtils::FindLayerRecursively(*right, 5), shallow);
    EXPECT_FALSE(GameUtils::FindLayerRecursively(*root, 6));

    GameUtils::SetLayersRecursively(*left, 3);
    EXPECT_EQ(left->layer(), 3);
    EXPECT_EQ(deep->layer(), 3);
}

}  // namespace
}  // namespace velk::game
