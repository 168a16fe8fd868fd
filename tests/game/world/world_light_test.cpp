/*
 * Checks CalculateLight, which fills a world with sunlight from above and with the red, green and
 * blue of its lamps. Light is kept in steps of 16, so a full 255 reads back as 240, and it loses
 * one step for each cell it travels, along the axes and around whatever blocks it. Small worlds
 * built by hand pin down single rules with exact numbers. At the end, random worlds are lit twice,
 * by CalculateLight and by a simple recursive walk, and the two must agree in every cell.
 */
#include "game/world/world_light.h"

#include "engine/base/random.h"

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

// Both corners are included, and earlier cubes are overwritten. Type 0 empties cells, which is how
// the tests below carve a shaft and a tunnel out of solid stone.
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
        // The stone's top layer is y = 9, so the open cells start at 10. Column (5, 5) must read
        // the same, although glass and a shaped cube hang in it.
        EXPECT_EQ(light.sun.Get(7, y, 9), y >= 10 ? 240 : 0) << y;
        EXPECT_EQ(light.sun.Get(5, y, 5), y >= 10 ? 240 : 0) << y;
        // The outermost columns get no sun at any height, not even above the ground.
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
    // Step 1 reads 224, step 14 reads 240 - 224 = 16, and from step 15 on it is dark; max keeps
    // the expected value from going below 0.
    for (int step = 1; step <= 20; ++step)
        EXPECT_EQ(light.sun.Get(20 + step, 10, 20), std::max(240 - 16 * step, 0)) << step;
    EXPECT_EQ(light.sun.Get(21, 11, 20), 0);  // rock
}

TEST_F(WorldLightTest, ShadeUnderAnOverhangDarkensOneStepAtATime) {
    CubeWorld world(48, 32, 48);
    Fill(world, {0, 0, 0}, {47, 9, 47}, kStone);
    Fill(world, {0, 20, 0}, {30, 20, 47}, kStone);  // a roof over x up to 30
    auto light = CalculateLight(world, types, {});
    // x = 31 is the first column outside the roof and has full sun. Counting inwards, x = 30 reads
    // 224, x = 17 reads 16 and x = 16 reads 0.
    for (int step = 1; step <= 16; ++step)
        EXPECT_EQ(light.sun.Get(31 - step, 15, 24), std::max(240 - 16 * step, 0)) << step;
    EXPECT_EQ(light.sun.Get(31, 15, 24), 240);
}

TEST_F(WorldLightTest, ALampSpreadsItsColourAroundWalls) {
    CubeWorld world(32, 16, 32);
    world.cubes.Set(12, 3, 4, kStone, 0);
    // The lamp's cell is (10, 3, 4), its position with the fractions cut off. Green 0.5 * 255
    // gives 127, which is kept as 112, the next lower multiple of 16.
    ItemLight lamp{{10.7f, 3.2f, 4.9f}, {1, 0.5f, 0, 1}};
    ItemLight dark{{5, 5, 5}, {0, 0, 0, 1}};  // sheds nothing, not even black over the lamp's light
    auto light = CalculateLight(world, types, std::vector{lamp, dark});
    EXPECT_EQ(light.lightR.Get(10, 3, 4), 240);
    EXPECT_EQ(light.lightG.Get(10, 3, 4), 112);
    EXPECT_EQ(light.lightB.Get(10, 3, 4), 0);
    EXPECT_EQ(light.lightR.Get(11, 3, 4), 224);
    EXPECT_EQ(light.lightG.Get(10, 4, 4), 96);
    EXPECT_EQ(light.lightR.Get(12, 3, 4), 0);
    // The stone at x = 12 blocks the straight way of three cells, so the light needs five: along
    // to 11, aside, two on, and back.
    EXPECT_EQ(light.lightR.Get(13, 3, 4), 240 - 16 * 5);  // around the stone
    EXPECT_EQ(light.lightR.Get(10, 3, 18), 16);
    EXPECT_EQ(light.lightR.Get(10, 3, 19), 0);
    EXPECT_EQ(light.lightR.Get(24, 3, 4), 0);  // fourteen cells off, but sixteen around the stone
    // Eight cells from the lamp, 5 + 2 + 1 along the axes: 240 - 16 * 8 = 112. This is the dark
    // lamp's own cell, which keeps the light that reaches it.
    EXPECT_EQ(light.lightR.Get(5, 5, 5), 112);
}

TEST_F(WorldLightTest, ALampOutsideTheWorldIsLoggedAndSkipped) {
    CubeWorld world(16, 16, 16);
    // -1.2 is cut to -1 and wraps to 255 in a byte, so the message names 255, far beyond a world
    // of 16 cells.
    auto light = CalculateLight(world, types, std::vector{ItemLight{{-1.2f, 3, 3}, {1, 1, 1, 1}}});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("(255, 3, 3) lies outside")));
    EXPECT_EQ(light.lightR.Get(0, 3, 3), 0);
}

TEST(VectorThreeIntTest, ALightsCellTruncatesAndWrapsToABytePerAxis) {
    struct Case {
        engine::Vec3 position;
        int x, y, z;
    };
    // 300.7 becomes 300 and then 300 - 256 = 44; 256 wraps to 0; -0.5 is cut towards zero and so
    // gives 0, not 255.
    for (const Case& c : {Case{{300.7f, -1.2f, 5.9f}, 44, 255, 5}, Case{{0.99f, 255.5f, 256}, 0, 255, 0},
                          Case{{-0.5f, 12, -256.5f}, 0, 12, 0}}) {
        Vector3Int cell(c.position);
        EXPECT_EQ(cell.x, c.x);
        EXPECT_EQ(cell.y, c.y);
        EXPECT_EQ(cell.z, c.z);
    }
}

TEST_F(WorldLightTest, AWorldNarrowerThanABlockGetsNoSun) {
    // Ten cells hold no whole block of 16 along x, so no column is lit, although the world is
    // empty and 40 cells deep.
    CubeWorld world(10, 8, 40);
    auto light = CalculateLight(world, types, {});
    for (int x = 0; x < 10; ++x) EXPECT_EQ(light.sun.Get(x, 4, 20), 0);
}

// The spread as a depth-first walk from each source in turn, which the breadth-first one must match.
struct DepthFirst {
    const CubeWorld& world;
    const CubeTypes& types;
    // Sized from world, which therefore has to be declared before it: members are initialised in
    // the order of their declaration.
    WorldLight light{world.sizeX, world.sizeY, world.sizeZ};
    static constexpr engine::Vec3Int kOrder[] = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

    bool Open(engine::Vec3Int n) const {
        // The bounds test comes first, so that no cube outside the world is ever read.
        return world.IsInWorld(n.x, n.y, n.z) && LetsLightIn(world.cubes, types, n.x, n.y, n.z);
    }
    // Hands the cell's light, less one step, to each open neighbour that has less, and goes on
    // from there. A cell is entered again only when its light rises, so the recursion ends; from
    // 240 it gets fourteen cells far.
    void Sun(engine::Vec3Int c) {
        int s = std::max(light.sun.Get(c.x, c.y, c.z) - 16, 0);
        if (s == 0) return;
        for (auto step : kOrder) {
            auto n = c + step;
            if (!Open(n) || light.sun.Get(n.x, n.y, n.z) >= s) continue;
            light.sun.Set(n.x, n.y, n.z, s);
            Sun(n);
        }
    }
    void Item(engine::Vec3Int c, int reach) {
        int r = std::max(light.lightR.Get(c.x, c.y, c.z) - 16, 0),
            g = std::max(light.lightG.Get(c.x, c.y, c.z) - 16, 0);
        int b = std::max(light.lightB.Get(c.x, c.y, c.z) - 16, 0);
        if (reach < 1) return;
        for (auto step : kOrder) {
            auto n = c + step;
            if (!world.IsInWorld(n.x, n.y, n.z)) continue;
            int nr = light.lightR.Get(n.x, n.y, n.z), ng = light.lightG.Get(n.x, n.y, n.z),
                nb = light.lightB.Get(n.x, n.y, n.z);
            // One channel that gains is enough to go on. The max below then keeps the channels in
            // which the neighbour is already brighter, so lamps of different colours blend.
            if (!(nr < r || ng < g || nb < b) || !Open(n)) continue;
            light.lightR.Set(n.x, n.y, n.z, std::max(nr, r));
            light.lightG.Set(n.x, n.y, n.z, std::max(ng, g));
            light.lightB.Set(n.x, n.y, n.z, std::max(nb, b));
            Item(n, reach - 16);
        }
    }
    void Run(std::span<const ItemLight> items) {
        // The bounds leave out the border columns. With 32 cells and two blocks, min(32, 31) = 31,
        // so x runs from 1 to 30.
        int x1 = std::min(16 * world.blocksX(), world.sizeX - 1), z1 = std::min(16 * world.blocksZ(), world.sizeZ - 1);
        // The lowest sunlit y of each column; columns the loop leaves out stay at 0.
        std::vector<int> surface(world.sizeX * world.sizeZ);
        for (int x = 1; x < x1; ++x)
            for (int z = 1; z < z1; ++z) {
                bool shadowed = false;
                for (int y = world.sizeY - 1; y >= 0; --y) {
                    if (!shadowed && LetsLightIn(world.cubes, types, x, y, z)) {
                        light.sun.Set(x, y, z, 255);
                        continue;
                    }
                    // Written once, at the first cube from the top that stops light: with ground
                    // up to y = 9 the surface is 10.
                    if (!shadowed) surface[x + world.sizeX * z] = y + 1;
                    shadowed = true;
                }
            }
        auto height = [&](int x, int z) { return world.IsInWorld(x, 0, z) ? surface[x + world.sizeX * z] : 0; };
        for (int x = 1; x < x1; ++x)
            for (int z = 1; z < z1; ++z) {
                // Sun can only leak sideways below the surface of a taller neighbour. For a shaft
                // open down to y = 10 in rock up to y = 20, the cells 10 to 20 are sources; higher
                // up, the neighbours already have the sun.
                int top = std::max({height(x - 1, z), height(x, z - 1), height(x + 1, z), height(x, z + 1)});
                for (int y = height(x, z); y < top; ++y) Sun({x, y, z});
            }
        for (const auto& item : items) {
            engine::Vec3Int c{static_cast<int>(item.position.x), static_cast<int>(item.position.y),
                              static_cast<int>(item.position.z)};
            light.lightR.Set(c.x, c.y, c.z, static_cast<int>(item.color.r * 255));
            light.lightG.Set(c.x, c.y, c.z, static_cast<int>(item.color.g * 255));
            light.lightB.Set(c.x, c.y, c.z, static_cast<int>(item.color.b * 255));
            // A reach of 256 allows sixteen steps, more than the fourteen after which the
            // brightest light is gone, so the light sets the limit and not the reach.
            Item(c, 256);
        }
    }
};

TEST_F(WorldLightTest, BreadthFirstGivesTheLightOfTheDepthFirstWalk) {
    // The fixed seed repeats the same worlds on each run; the rounds differ because they draw on
    // from one generator.
    engine::Random random(7);
    for (int round = 0; round < 4; ++round) {
        // Neither 34 nor 33 is a multiple of 16, so the cells beyond the last whole block are
        // compared too.
        CubeWorld world(34, 20, 33);
        for (int x = 0; x < world.sizeX; ++x)
            for (int z = 0; z < world.sizeZ; ++z)
                for (int y = 0; y < world.sizeY; ++y) {
                    int roll = random.Range(0, 100);
                    // The lowest four layers are solid, and above them about three cells in ten
                    // are filled. Rolls 0 to 4 give glass, 7 a shaped stone and the others plain
                    // stone, so each way of passing or stopping light occurs.
                    if (y < 4 || roll < 30) world.cubes.Set(x, y, z, roll < 5 ? kGlass : kStone, roll == 7 ? 4 : 0);
                }
        std::vector<ItemLight> lamps;
        // The ranges keep the lamps inside the world, which Run relies on when it writes their
        // cells.
        for (int i = 0; i < 6; ++i)
            lamps.push_back({{random.Range(0.f, 33.f), random.Range(0.f, 19.f), random.Range(0.f, 32.f)},
                             {random.Range(0.f, 1.f), random.Range(0.f, 1.f), random.Range(0.f, 1.f), 1}});
        DepthFirst reference{world, types};
        reference.Run(lamps);
        WorldLight light = CalculateLight(world, types, lamps);
        // Counting the cells that differ gives one message a round instead of one for each cell.
        int differences = 0;
        for (int x = 0; x < world.sizeX; ++x)
            for (int y = 0; y < world.sizeY; ++y)
                for (int z = 0; z < world.sizeZ; ++z)
                    differences += light.sun.Get(x, y, z) != reference.light.sun.Get(x, y, z) ||
                                   light.lightR.Get(x, y, z) != reference.light.lightR.Get(x, y, z) ||
                                   light.lightG.Get(x, y, z) != reference.light.lightG.Get(x, y, z) ||
                                   light.lightB.Get(x, y, z) != reference.light.lightB.Get(x, y, z);
        EXPECT_EQ(differences, 0) << "round " << round;
    }
}

}  // namespace
}  // namespace velk::map
