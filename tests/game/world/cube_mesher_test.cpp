/*
 * Builds small cube worlds by hand and checks the vertex arrays that meshing gives for one block,
 * a column of 16 by 16 cubes over the full height. The tests place cubes by type and data byte,
 * mesh a block, and count vertices and indices per pass, so a wrongly shown or hidden side changes
 * a total. Sides are numbered 0 up, 1 down, 2 +z and 3 -z, with 4 and 5 along x. Water lies in an
 * array of its own with six vertices a face, while the other passes share four. The last tests
 * drive a generator by hand, which needs its block set before it collects, and its cubes collected
 * before it fills a mesh.
 */
#include "game/world/cube_mesher.h"

#include <gtest/gtest.h>

#include "game/world/shapes/shape_tables.h"
#include "tests/game/world/world_fixtures.h"

namespace velk::map {
namespace {

using namespace testing;

class CubeMesherTest : public ::testing::Test {
protected:
    CubeTypes types = TestCubeTypes();
    // Two blocks along x and two along z; the height plays no part in the division into blocks.
    CubeWorld world{32, 24, 32};

    BlockMesh Mesh(int bx = 0, int bz = 0) { return MeshBlock(world, types, bx, bz); }
    // Holds for plain cubes in the indexed passes, where a square side is two triangles of three
    // indices. A shape's inner triangles need not come in pairs, so the shape test adds up indices
    // instead.
    static int Faces(const MeshArrays& mesh) { return static_cast<int>(mesh.indices.size() / 6); }
};

TEST_F(CubeMesherTest, ALoneCubeHasSixQuadsWithItsTile) {
    world.cubes.Set(5, 5, 5, kStone, 0);
    BlockMesh mesh = Mesh();
    const MeshArrays& solid = mesh.pass(MeshPass::SolidAtlas0);
    EXPECT_EQ(solid.positions.size(), 24u);
    // Quad k starts at vertex 4k and is cut along its first and third corners: k = 1 gives 4, 5, 6
    // and 6, 7, 4.
    EXPECT_EQ(solid.indices,
              (std::vector<std::uint32_t>{0,  1,  2,  2,  3,  0,  4,  5,  6,  6,  7,  4,  8,  9,  10, 10, 11, 8,
                                          12, 13, 14, 14, 15, 12, 16, 17, 18, 18, 19, 16, 20, 21, 22, 22, 23, 20}));
    // A cube's centre lies on its whole coordinates and its corners half a unit away, so the cube
    // at 5, 5, 5 spans 4.5 to 5.5. The first quad written is the top.
    EXPECT_EQ(solid.positions[0], engine::Vec3(4.5f, 5.5f, 4.5f));
    EXPECT_EQ(solid.normals[0], engine::Vec3(0, 1, 0));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(solid.uv[k], types.cubesTexUV[5][k]);
    for (MeshPass other : {MeshPass::SolidAtlas2, MeshPass::Transparent, MeshPass::Lava})
        EXPECT_TRUE(mesh.pass(other).empty());

    // Relative to the block's first cube.
    world.cubes.Set(21, 5, 5, kStone, 0);
    EXPECT_EQ(Mesh(1, 0).pass(MeshPass::SolidAtlas0).positions[0], engine::Vec3(4.5f, 5.5f, 4.5f));
}

TEST_F(CubeMesherTest, OnlyColumnsWithCubesAreBlocks) {
    CubeWorld tall(48, 20, 32);
    tall.cubes.SetType(20, 19, 3, 256);  // a type whose low byte is 0
    tall.cubes.SetData(5, 5, 5, 3);      // air with a data byte
    EXPECT_FALSE(tall.BlockHasCubes(0, 0));
    EXPECT_TRUE(tall.BlockHasCubes(1, 0));
    EXPECT_FALSE(tall.BlockHasCubes(2, 1));
    // 200 / 16 is 12.5, rounded down: cubes in an incomplete last column belong to no block.
    EXPECT_EQ(CubeWorld(200, 50, 200).blocksX(), 12);
}

TEST_F(CubeMesherTest, SidesBetweenNeighboursAndTowardTheOutsideAreHidden) {
    world.cubes.Set(5, 5, 5, kStone, 0);
    world.cubes.Set(6, 5, 5, kStone, 0);
    world.cubes.Set(0, 0, 9, kStone, 0);  // on two edges of the world
    // The touching pair loses one side each, 12 - 2 = 10. The cube at x 0 and y 0 loses the two
    // sides that face out of the world, 6 - 2 = 4.
    EXPECT_EQ(Faces(Mesh().pass(MeshPass::SolidAtlas0)), 10 + 4);
}

TEST_F(CubeMesherTest, TransparentCubesShowWhatOtherTypesDoNotHide) {
    struct Case {
        int first, second;
        int firstFaces, secondFaces;
    };
    // Stone keeps its side behind glass, but glass drops its side against stone. Glass drops the
    // side between two cubes of the same type and keeps it against another type of glass.
    for (Case c : {Case{kStone, kGlass, 6, 5}, Case{kGlass, kGlass, 5, 5}, Case{kGlass, kGlass2, 6, 6}}) {
        CubeWorld pair(16, 16, 16);
        pair.cubes.Set(5, 5, 5, c.first, 0);
        pair.cubes.Set(6, 5, 5, c.second, 0);
        BlockMesh mesh = MeshBlock(pair, types, 0, 0);
        int glassFaces = Faces(mesh.pass(MeshPass::Transparent));
        int stoneFaces = Faces(mesh.pass(MeshPass::SolidAtlas0));
        EXPECT_EQ(stoneFaces + glassFaces, c.firstFaces + c.secondFaces) << c.first << " beside " << c.second;
        // The sum alone would also accept 5 stone and 6 glass faces, so the stone's share is
        // pinned separately.
        if (c.first == kStone) EXPECT_EQ(stoneFaces, 6);
    }
}

TEST_F(CubeMesherTest, ShapesHideTheSidesTheirFlagsClose) {
    world.cubes.Set(5, 5, 5, kStone, 0);
    world.cubes.Set(5, 6, 5, kStone, 2);  // a lower slab closes its bottom
    world.cubes.Set(9, 5, 5, kStone, 0);
    world.cubes.Set(9, 5, 6, kStone, 12);  // a half wall against its -z side
    world.cubes.Set(13, 5, 5, kStone, 0);
    world.cubes.Set(13, 5, 4, kStone, 12);  // the same wall's open +z side
    const auto& shapes = Shapes();
    // Sums one shape's index count: the part that belongs to no side, then the six sides without
    // hiddenSide. With -1 no side is left out. The numTris entries go straight into a total of
    // indices, where a full square counts 6.
    auto shapeFaces = [&](int d, int hiddenSide) {
        int count = shapes[d].numTris[kInnerSlot];
        for (int side = 0; side < 6; ++side)
            if (side != hiddenSide) count += shapes[d].numTris[side];
        return count;
    };
    // The shapes' own sides toward the stones claim nothing, so they all show.
    std::size_t expected = 6 * (5 + 5 + 6) + shapeFaces(2, -1) + shapeFaces(12, -1) + shapeFaces(12, 2);
    // The first stone loses its top to the slab and the second its +z side to the wall's closed
    // back; the third keeps all six beside the wall's open side.
    EXPECT_EQ(Mesh().pass(MeshPass::SolidAtlas0).indices.size(), expected);
    EXPECT_TRUE(SideHidden(types, kStone, 0, kStone, 2, 0));
    EXPECT_TRUE(SideHidden(types, kStone, 0, kStone, 12, 2));
    EXPECT_FALSE(SideHidden(types, kStone, 0, kStone, 12, 3));
    EXPECT_TRUE(SideHidden(types, kStone, 12, kStone, 12, 0));  // half walls stacked
    EXPECT_FALSE(SideHidden(types, kStone, 16, kStone, 16, 4));
}

TEST_F(CubeMesherTest, DataBytesBeyondTheShapesAreThePlainCube) {
    world.cubes.Set(5, 5, 5, kStone, 200);
    world.cubes.Set(6, 5, 5, kStone, 92);
    BlockMesh mesh = Mesh();
    const MeshArrays& solid = mesh.pass(MeshPass::SolidAtlas0);
    // Ten quads of four corners: both cubes are drawn whole, and each hides the other's touching
    // side, which a partial shape need not do.
    EXPECT_EQ(solid.positions.size(), 40u);
    EXPECT_TRUE(SideHidden(types, kStone, 255, kStone, 92, 4));
}

TEST_F(CubeMesherTest, EachPassTakesItsAtlasAndTiles) {
    world.cubes.Set(5, 5, 5, kBrick, 0);
    world.cubes.Set(9, 5, 5, kLavaType, 0);
    world.cubes.Set(12, 5, 5, kWaterType, 7);
    BlockMesh mesh = Mesh();
    const MeshArrays& brick = mesh.pass(MeshPass::SolidAtlas2);
    ASSERT_EQ(brick.uv.size(), 24u);
    EXPECT_EQ(brick.uv[0], types.cubesTexUV[1][0]);  // the top
    EXPECT_EQ(brick.uv[4], types.cubesTexUV[3][0]);  // the bottom
    // The quads follow the side numbers, so vertex 8 begins side 2, the first upright one.
    EXPECT_EQ(brick.uv[8], types.cubesTexUV[2][0]);  // a side
    const MeshArrays& lava = mesh.pass(MeshPass::Lava);
    ASSERT_EQ(lava.uv.size(), 24u);
    // Lava's texture coordinates run over the whole 0 to 1 range, not over a tile of an atlas.
    EXPECT_EQ(lava.uv[1], engine::Vec2(0, 1));
    EXPECT_EQ(lava.uv[2], engine::Vec2(1, 1));
    EXPECT_TRUE(mesh.pass(MeshPass::SolidAtlas0).empty());
    EXPECT_EQ(mesh.water.positions.size(), 36u);
}

TEST_F(CubeMesherTest, WaterCornersSinkToTheLevelAroundThem) {
    world.cubes.Set(5, 5, 5, kWaterType, 0);
    world.cubes.Set(10, 5, 5, kWaterType, 3);
    world.cubes.Set(11, 5, 5, kWaterType, 7);
    MeshArrays water = Mesh().water;
    float lowest = 10, highest = 0;
    for (std::size_t k = 0; k < 6; ++k) lowest = std::min(lowest, water.positions[k].y);
    EXPECT_FLOAT_EQ(lowest, 4.5f);  // level 0 lowers the top by one whole cube
    EXPECT_EQ(water.indices.size() % 12, 0u);
    for (std::size_t k = 0; k < water.positions.size(); ++k) {
        engine::Vec3 p = water.positions[k];
        if (p.x > 9 && p.x < 10.6f && std::abs(p.z - 5) < 0.6f && p.y > 5) {
            bool towardFull = p.x > 10.4f;
            EXPECT_NEAR(p.y, towardFull ? 5.5f : 5.5f - (1 - 3.f / 7), 1e-5f) << p.x << " " << p.z;
            highest = std::max(highest, p.y);
        }
        EXPECT_EQ(water.normals[k], engine::Vec3(0, 0, 0));
    }
    EXPECT_FLOAT_EQ(highest, 5.5f);

    CubeWorld pool(16, 16, 16);
    for (int x = 4; x <= 6; ++x)
        for (int y = 4; y <= 6; ++y)
            for (int z = 4; z <= 6; ++z) pool.cubes.Set(x, y, z, kWaterType, 7);
    // The 27 cubes show just their outer skin: 6 sides of 9 squares with 6 vertices each, 324 in
    // all. The pool stays off the world's edges, where outward sides would be hidden.
    EXPECT_EQ(MeshWater(pool, types, {0, 0, 0}).positions.size(), 6u * 6 * 9);
}

TEST_F(CubeMesherTest, CubesPastTheVertexBudgetAreLeftOutOfEveryPass) {
    // With stones at y 1 to 16 in a world 18 high, no stone touches the bottom or the top, so only
    // the x and z edges take faces away.
    CubeWorld dense(16, 18, 16);
    // In a checkerboard no two stones share a side. The 1920 stones have 11520 faces, less 368 on
    // the world's edges, and count 6 * 11152 = 66912 vertices toward the budget.
    for (int x = 0; x < 15; ++x)
        for (int y = 1; y <= 16; ++y)
            for (int z = 0; z < 16; ++z)
                if ((x + y + z) % 2 == 0) dense.cubes.Set(x, y, z, kStone, 0);
    // Cubes are taken with x outermost, so this one at x 15 comes after every stone and finds the
    // budget already spent.
    dense.cubes.Set(15, 8, 8, kGlass, 0);
    // Cubes on the world's sides show fewer faces; count what the budget admits the same way.
    int counted = 0, written = 0;
    // The budget is tested before a cube, not after it: the cube that crosses it is still written
    // whole, and the next one is not.
    for (int x = 0; x < 15 && counted < kVertexBudget; ++x)
        for (int y = 1; y <= 16 && counted < kVertexBudget; ++y)
            for (int z = 0; z < 16 && counted < kVertexBudget; ++z) {
                if ((x + y + z) % 2) continue;
                int faces = 6 - (x == 0) - (z == 0) - (z == 15);
                // A face counts six vertices against the budget but writes four, so the count is
                // an upper bound on the arrays' size.
                counted += 6 * faces;
                written += 4 * faces;
            }
    BlockMesh mesh = MeshBlock(dense, types, 0, 0);
    EXPECT_EQ(mesh.pass(MeshPass::SolidAtlas0).positions.size(), static_cast<std::size_t>(written));
    EXPECT_TRUE(mesh.pass(MeshPass::Transparent).empty());
    EXPECT_TRUE(mesh.cutShort);
    EXPECT_FALSE(MeshBlock(world, types, 0, 0).cutShort);
}

TEST_F(CubeMesherTest, CountingBoundsWhatTheFillWrites) {
    world.cubes.Set(5, 5, 5, kStone, 0);
    world.cubes.Set(5, 6, 5, kStone, 0);
    world.cubes.Set(5, 4, 5, kStone, 0);  // the middle cube shows its four upright sides
    GeometryGenerator generator;
    generator.SetBlock(world, types, 0, 0);
    generator.Collect();
    ASSERT_EQ(generator.collected().size(), 3u);
    // Bit n stands for side n, and a set bit means the side shows. Bits 0 and 1 are clear because
    // the middle cube is covered above and below; cubes are collected from low y to high, which
    // makes it entry 1.
    EXPECT_EQ(generator.collected()[1].mask, 0b111100);
    EXPECT_FALSE(generator.Collect(MeshPass::SolidAtlas0));
    EXPECT_EQ(generator.numVerts(), 6 * (5 + 4 + 5));
    // Despite its name this is a count of indices: 14 faces of two triangles give 84, not 28.
    EXPECT_EQ(generator.numTriangles(), 6 * (5 + 4 + 5));
    MeshArrays solid;
    generator.RefreshMesh(solid, MeshPass::SolidAtlas0);
    EXPECT_EQ(solid.positions.size(), 4u * (5 + 4 + 5));
    EXPECT_EQ(solid.indices.size(), 6u * (5 + 4 + 5));
}

TEST_F(CubeMesherTest, OneGeneratorServesATallerMapAfterAShortOne) {
    GeometryGenerator generator;
    world.cubes.Set(3, 3, 3, kStone, 0);
    EXPECT_EQ(generator.MeshBlock(world, types, 0, 0).pass(MeshPass::SolidAtlas0).positions.size(), 24u);
    CubeWorld tall(16, 200, 16);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                if ((x + y + z) % 2 == 0) tall.cubes.Set(x, y, z, kGlass, 0);
    // The generator still holds what it collected and sized for a world 24 high. Comparing with a
    // fresh generator shows that none of it reaches the taller world's mesh.
    BlockMesh again = generator.MeshBlock(tall, types, 0, 0);
    BlockMesh fresh = MeshBlock(tall, types, 0, 0);
    EXPECT_EQ(again.pass(MeshPass::Transparent).positions, fresh.pass(MeshPass::Transparent).positions);
    EXPECT_EQ(again.cutShort, fresh.cutShort);
    // The end is one past the last cube on each axis, and its y follows the new world's height.
    EXPECT_EQ(generator.endCube(), engine::Vec3Int(16, 200, 16));
}

}  // namespace
}  // namespace velk::map
