#include "game/world/world_light.h"

#include "tests/game/world/world_fixtures.h"
#include "tests/support/scene_test.h"

namespace velk::map {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class WorldLightTest : public SceneTest {
protected:
    CubeTypes types = TestCubeTypes();
};

void Fill(CubeWorld& world, engine::Vec3Int from, engine::Vec3Int to, int type, int data = 0) {
    for (int x = from.x; x <= to.x; ++x)
        for (int y = from.y; y <= to.y; ++y)
            for (int z = from.z; z <= to.z; ++z) world.cubes.Set(x, y, z, type, data);
}

TEST_F(WorldLightTest, SunFallsToTheGroundInEveryColumnButTheEdges) {
    CubeWorld world(32, 20, 32);
    Fill(world, {0, 0, 0}, {31, 9, 31}, kStone);
    world.cubes.Set(5, 12, 5, kGlass, 0);
    world.cubes.Set(5, 11, 5, kStone, 4);  // a shaped cube lets light pass
    auto light = CalculateLight(world, types, {});
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(light.sun.Get(7, y, 9), y >= 10 ? 240 : 0) << y;
        EXPECT_EQ(light.sun.Get(5, y, 5), y >= 10 ? 240 : 0) << y;
        EXPECT_EQ(light.sun.Get(0, y, 9), 0) << y;
        EXPECT_EQ(light.sun.Get(31, y, 9), 0) << y;
    }
}

TEST_F(WorldLightTest, SunDownAShaftDiesFourteenCellsAlongATunnel) {
    CubeWorld world(48, 24, 48);
    Fill(world, {0, 0, 0}, {47, 20, 47}, kStone);
    Fill(world, {20, 10, 20}, {20, 20, 20}, 0);  // the shaft, open to the sky
    Fill(world, {21, 10, 20}, {44, 10, 20}, 0);  // the tunnel from its foot
    auto light = CalculateLight(world, types, {});
    EXPECT_EQ(light.sun.Get(20, 10, 20), 240);
    EXPECT_EQ(light.sun.Get(20, 9, 20), 0);
    for (int step = 1; step <= 20; ++step)
        EXPECT_EQ(light.sun.Get(20 + step, 10, 20), std::max(240 - 16 * step, 0)) << step;
    EXPECT_EQ(light.sun.Get(21, 11, 20), 0);  // rock
}

TEST_F(WorldLightTest, ShadeUnderAnOverhangDarkensOneStepAtATime) {
    CubeWorld world(48, 32, 48);
    Fill(world, {0, 0, 0}, {47, 9, 47}, kStone);
    Fill(world, {0, 20, 0}, {30, 20, 47}, kStone);  // a roof over x up to 30
    auto light = CalculateLight(world, types, {});
    for (int step = 1; step <= 16; ++step)
        EXPECT_EQ(light.sun.Get(31 - step, 15, 24), std::max(240 - 16 * step, 0)) << step;
    EXPECT_EQ(light.sun.Get(31, 15, 24), 240);
}

TEST_F(WorldLightTest, ALampSpreadsItsColourAroundWalls) {
    CubeWorld world(32, 16, 32);
    world.cubes.Set(12, 3, 4, kStone, 0);
    ItemLight lamp{{10.7f, 3.2f, 4.9f}, {1, 0.5f, 0, 1}};
    ItemLight dark{{5, 5, 5}, {0, 0, 0, 1}};  // sheds nothing, not even black over the lamp's light
    auto light = CalculateLight(world, types, std::vector{lamp, dark});
    EXPECT_EQ(light.red.Get(10, 3, 4), 240);
    EXPECT_EQ(light.green.Get(10, 3, 4), 112);
    EXPECT_EQ(light.blue.Get(10, 3, 4), 0);
    EXPECT_EQ(light.red.Get(11, 3, 4), 224);
    EXPECT_EQ(light.green.Get(10, 4, 4), 96);
    EXPECT_EQ(light.red.Get(12, 3, 4), 0);
    EXPECT_EQ(light.red.Get(13, 3, 4), 240 - 16 * 5);  // around the stone
    EXPECT_EQ(light.red.Get(10, 3, 18), 16);
    EXPECT_EQ(light.red.Get(10, 3, 19), 0);
    EXPECT_EQ(light.red.Get(24, 3, 4), 0);  // fourteen cells off, but sixteen around the stone
    EXPECT_EQ(light.red.Get(5, 5, 5), 112);
}

TEST_F(WorldLightTest, ALampOutsideTheWorldIsLoggedAndSkipped) {
    CubeWorld world(16, 16, 16);
    auto light = CalculateLight(world, types, std::vector{ItemLight{{-1.2f, 3, 3}, {1, 1, 1, 1}}});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("(255, 3, 3) lies outside")));
    EXPECT_EQ(light.red.Get(0, 3, 3), 0);
}

TEST_F(WorldLightTest, AWorldNarrowerThanABlockGetsNoSun) {
    CubeWorld world(10, 8, 40);
    auto light = CalculateLight(world, types, {});
    for (int x = 0; x < 10; ++x) EXPECT_EQ(light.sun.Get(x, 4, 20), 0);
}

}  // namespace
}  // namespace velk::map
