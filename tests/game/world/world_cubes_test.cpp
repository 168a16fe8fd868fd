/*
 * Loads whole map files into a WorldCubes container and checks what it builds: item objects, free
 * items, light, and one object per block with its mesh and collider. The fixture makes the
 * container from a template, and each test describes a world and its items, turns them into bytes
 * with MapFile and hands those to LoadWorld. Faults are read back through TakeErrors, which shows
 * whether loading stopped or went on.
 */
#include "game/world/world_cubes.h"

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/core/velk_stream.h"
#include "game/world/block_script.h"
#include "game/world/map_item.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/support/scene_test.h"

namespace velk {

/// Keeps the first two bytes of its record.
class RecordProbe : public GameMapItem {
public:
    static void Describe(engine::Type<RecordProbe>& type) { type.Base<GameMapItem>(); }
    // Takes exactly two bytes whatever the record's length, so a longer record shows that unread
    // bytes do not disturb what follows.
    void LoadMap(VelkStream& record) override {
        bytes.push_back(record.ReadByte());
        bytes.push_back(record.ReadByte());
    }
    std::vector<int> bytes;
};

namespace {

using namespace map::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kCrate = 3;
// Recent enough for MapBody to write the skybox and to give each item by number, cell and
// rotation.
constexpr int kMapVersion = 0x0A05;

class WorldCubesTest : public SceneTest {
protected:
    // A new container for each test, since one takes a single world.
    WorldCubesTest() { cubes = engine::Instantiate(engine::LoadTemplate("test/world/world_cubes"))->Get<WorldCubes>(); }

    // A stone floor at y 0 over a world of 32 x 8 x 32, so every column is a block.
    static map::CubeWorld Floor() {
        map::CubeWorld world(32, 8, 32);
        for (int x = 0; x < 32; ++x)
            for (int z = 0; z < 32; ++z) world.cubes.Set(x, 0, z, kStone, 0);
        return world;
    }

    engine::Ref<WorldCubes> cubes;
};

TEST_F(WorldCubesTest, AMapBuildsItsItemsLightAndBlocks) {
    map::CubeWorld world = Floor();
    world.cubes.Set(20, 1, 4, kGlass, 0);
    // The lamp's probe leaves the 7 unread, and the crate after it must still arrive intact.
    std::vector<PlacedItem> items{{kLampItem, 3, 1, 3, 0, {9, 8, 7}}, {kCrate, 5, 1, 6, 2, {}}};
    ASSERT_TRUE(cubes->LoadWorld(MapFile(kMapVersion, world, items, {{kLampItem, {4, 5}}})));

    ASSERT_EQ(cubes->gameItems().size(), 2u);
    auto lamp = cubes->gameItems()[0];
    EXPECT_EQ(lamp->id, map::ItemId(3, 1, 3));
    EXPECT_EQ(lamp->type, kLampItem);
    EXPECT_TRUE(lamp->object()->IsUnder(cubes->object()));
    EXPECT_THAT(lamp->object()->Get<RecordProbe>()->bytes, ElementsAre(9, 8));
    auto crate = cubes->gameItems()[1]->object();
    EXPECT_EQ(crate->position(), engine::Vec3(5, 1, 6));
    EXPECT_NEAR(crate->forward().x, -1, 1e-5f);  // rotation 2 faces -x

    // The free item is made outside the list and the container's tree, and reads its own record.
    std::vector<std::vector<int>> outside;
    // The search covers the lamp's probe too, so those under the container are filtered out.
    for (auto& probe : engine::FindAll<RecordProbe>())
        if (!probe->object()->IsUnder(cubes->object())) outside.push_back(probe->bytes);
    EXPECT_THAT(outside, ElementsAre(ElementsAre(4, 5)));

    // The lamp's own cell has 240 and each step away costs 16, so two cells along z leave 240 - 2
    // * 16 = 208.
    EXPECT_EQ(cubes->light()->lightR.Get(3, 1, 3), 240);
    EXPECT_EQ(cubes->light()->lightR.Get(3, 1, 5), 208);
    EXPECT_EQ(cubes->light()->sun.Get(8, 1, 8), 240);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) EXPECT_TRUE(cubes->Block(i, k)) << i << " " << k;
    // The glass stands at x 20, z 4, and with blocks 16 cells wide that is block 1, 0.
    EXPECT_TRUE(cubes->Block(1, 0)->PassObject(map::MeshPass::Transparent));
    EXPECT_FALSE(cubes->Block(0, 0)->PassObject(map::MeshPass::Transparent));
    // A floor of 32 cells makes blocks 0 and 1 along x, and asking past them gives an empty
    // result.
    EXPECT_FALSE(cubes->Block(2, 0));
}

// An item without a template costs one error and that item alone, and the load still succeeds. A
// second world is refused outright.
TEST_F(WorldCubesTest, MissingTemplatesAndFaultyFilesBuildNothingOfThemselves) {
    map::CubeWorld world = Floor();
    std::vector<PlacedItem> items{{kCrate + 1, 2, 1, 2, 0, {}}, {kCrate, 3, 1, 3, 0, {}}};
    ASSERT_TRUE(cubes->LoadWorld(MapFile(kMapVersion, world, items)));
    // Reading the errors here also clears them, or the check after the second load would find two.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No item 4 prefab")));
    EXPECT_EQ(cubes->gameItems().size(), 1u);

    // One world to a container.
    EXPECT_FALSE(cubes->LoadWorld(MapFile(kMapVersion, world)));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("already holds a world")));
}

TEST_F(WorldCubesTest, AFileWithoutASizeBuildsNoWorld) {
    EXPECT_FALSE(cubes->LoadWorld(engine::Bytes{0x78, 0x9c}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("holds no map")));
    // After a failed load there is no world, no light and no child object.
    EXPECT_EQ(cubes->world(), nullptr);
    EXPECT_EQ(cubes->light(), nullptr);
    EXPECT_EQ(cubes->object()->childCount(), 0);
}

TEST_F(WorldCubesTest, AnItemOutsideTheWorldIsSkippedAndTheRestIsLitAndDrawn) {
    map::CubeWorld world = Floor();
    // The item at x 200 comes first on purpose of order: the lamp after it is reached only if the
    // reader steps over the skipped item's record correctly.
    std::vector<PlacedItem> items{{kLampItem, 200, 1, 3, 0, {1, 2}}, {kLampItem, 3, 1, 3, 0, {1, 2}}};
    ASSERT_TRUE(cubes->LoadWorld(MapFile(kMapVersion, world, items)));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("outside the world")));
    EXPECT_EQ(cubes->light()->lightR.Get(3, 1, 3), 240);
    EXPECT_EQ(cubes->light()->sun.Get(8, 1, 8), 240);
    EXPECT_TRUE(cubes->Block(1, 1));
}

TEST_F(WorldCubesTest, ABlockDrawsAndCollidesOnTheCubeLayer) {
    ASSERT_TRUE(cubes->LoadWorld(MapFile(kMapVersion, Floor())));
    auto block = cubes->Block(1, 1);
    ASSERT_TRUE(block);
    // A block's object sits at its index times 16, at height 0.
    EXPECT_EQ(block->object()->position(), engine::Vec3(16, 0, 16));
    auto solid = block->PassObject(map::MeshPass::SolidAtlas0);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->layer(), 8);
    auto mesh = solid->Get<engine::MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh);
    // 1024 vertices: 256 tops with four each, none shared between neighbouring cubes.
    EXPECT_EQ(mesh->vertexCount(), 16 * 16 * 4);  // only the tops: the world's edges and the floor's sides hide
    EXPECT_EQ(mesh->colors().size(), mesh->positions().size());
    EXPECT_FALSE(block->WaterObject());

    // The mask selects layer 8 alone, the layer checked above. The ray goes down from y 10 and is
    // 20 long, enough to reach the floor inside block 1, 1.
    auto hit = engine::Physics::Raycast({{20.2f, 10, 23.7f}, {0, -1, 0}}, 20, 1u << 8);
    ASSERT_TRUE(hit);
    // Cubes are centred on whole coordinates, so the top of one at y 0 is at 0.5.
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
    EXPECT_EQ(hit->collider->object(), solid.get());
}

}  // namespace
}  // namespace velk
