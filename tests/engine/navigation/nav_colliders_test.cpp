/*
 * Checks that colliders standing in a scene turn into the right walkable ground. It sets up boxes
 * and a triangle mesh, gathers them into a NavGeometry, builds a mesh and judges the result by the
 * paths it gives. A trigger and a box on a masked layer stand where they would show if they were
 * wrongly taken in.
 */
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

class NavCollidersTest : public SceneTest {
protected:
    static Ref<Object> Box(std::string name, Vec3 center, Vec3 size, int layer = 0) {
        Ref<Object> object = Object::Create(std::move(name));
        object->SetPosition(center);
        object->SetLayer(layer);
        object->Add<BoxCollider>()->SetSize(size);
        return object;
    }
};

// A floor cut in two by a wall with a gap at one end; a ramp of mesh triangles leads onto a block.
TEST_F(NavCollidersTest, TheSceneCollidersOnTheMaskMakeTheGround) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    // Reaches from z = -10 to 6, so the only way past it is the gap from 6 to 10.
    Box("wall", {0, 1, -2}, {0.5f, 2, 16});
    Box("block", {7, 0.5f, 7}, {4, 1, 4});
    Box("ghost", {5, 1, -5}, {4, 2, 4}, 5);
    Ref<Object> sensor = Box("sensor", {-5, 1, -5}, {4, 2, 4});
    sensor->Get<BoxCollider>()->SetTrigger(true);
    // Climbs from 0 at z = 3 to 1 at z = 5, where the block's top begins.
    const Vec3 ramp[] = {{5, 0, 3}, {9, 0, 3}, {9, 1, 5}, {5, 1, 5}};
    const std::uint32_t ramps[] = {0, 3, 2, 0, 2, 1};
    Object::Create("ramp")->Add<MeshCollider>()->SetMesh(ramp, ramps);
    RunFrames();

    NavGeometry geometry;
    // Takes in every layer except 5, the one the ghost stands on.
    geometry.AddColliders(~(1u << 5));
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(geometry, {.agentRadius = 0.4f});
    ASSERT_TRUE(mesh);

    NavPath around = mesh->FindPath({-5, 0, -5}, {5, 0, -5});
    EXPECT_EQ(around.status, NavPathStatus::Complete) << "a trigger, or a layer outside the mask, blocked the way";
    // The straight line is 10 long; round the wall's end at z = 6 it is about 24.
    EXPECT_GT(around.Length(), 20) << "the path went through the wall";
    NavPath up = mesh->FindPath({7, 0, 0}, {7, 1, 7});
    EXPECT_EQ(up.status, NavPathStatus::Complete) << "the ramp's mesh is not ground";
    auto top = mesh->SamplePosition({7, 1.5f, 7}, 1);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->position.y, 1, 0.15);
}

}  // namespace
}  // namespace engine
