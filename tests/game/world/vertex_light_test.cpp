/*
 * Checks the vertex colours that ColorBlock writes into a block's mesh from the world's light, at
 * qualities 0 to 2 and for solid and transparent passes. Each test places one cube, sets the light
 * and only then calls Colored, which meshes block 0, 0 and colours it. Expected values follow from
 * a sun level of 255 coming out as 240 before any lean or tint.
 */
#include "game/world/vertex_light.h"

#include <gtest/gtest.h>

#include "tests/game/world/world_fixtures.h"

namespace velk::map {
namespace {

using namespace testing;

class VertexLightTest : public ::testing::Test {
protected:
    // Sets every cell, solid ones included, so single sun cells must be set after it or they are
    // overwritten.
    void FillSun(int level) {
        for (int x = 0; x < world.sizeX; ++x)
            for (int y = 0; y < world.sizeY; ++y)
                for (int z = 0; z < world.sizeZ; ++z) light.sun.Set(x, y, z, level);
    }
    BlockMesh Colored(int quality, SkyTint tint = {}) {
        BlockMesh mesh = MeshBlock(world, types, 0, 0);
        ColorBlock(mesh, world, light, tint, quality);
        return mesh;
    }

    CubeTypes types = TestCubeTypes();
    CubeWorld world{16, 16, 16};
    // Must have the world's size, because FillSun walks the world's bounds while writing here.
    WorldLight light{16, 16, 16};
};

// Levels must lie within 0 to 255; the cast would wrap 256 to 0.
constexpr engine::Color32 Grey(int level, int alpha = 255) {
    auto l = static_cast<std::uint8_t>(level);
    return {l, l, l, static_cast<std::uint8_t>(alpha)};
}

TEST_F(VertexLightTest, AtTheLowestQualityAFaceHasOneColourWithoutTheSun) {
    world.cubes.Set(5, 5, 5, kStone, 0);
    FillSun(255);
    // The cell right above the cube, so only the top sees it: red is 240 + 100, clamped to 255,
    // and the other channels stay at 240.
    light.lightR.Set(5, 6, 5, 100);
    BlockMesh mesh = Colored(0);
    const MeshArrays& solid = mesh.pass(MeshPass::SolidAtlas0);
    ASSERT_EQ(solid.colors.size(), 24u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(solid.colors[k], (engine::Color32{255, 240, 240, 255}));  // the top
    for (int k = 4; k < 8; ++k) EXPECT_EQ(solid.colors[k], Grey(240));                              // the bottom
}

TEST_F(VertexLightTest, SmoothedCornersLeanTowardTheSun) {
    world.cubes.Set(5, 5, 5, kStone, 0);
    FillSun(255);
    BlockMesh mesh = Colored(1);
    const MeshArrays& solid = mesh.pass(MeshPass::SolidAtlas0);
    // Alpha takes the 0.99 too: 255 * 0.99 = 252.45, hence 252.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(solid.colors[k], Grey(252, 252));  // 240 * 1.087 clamped, then 0.99
    for (int k = 4; k < 8; ++k) EXPECT_EQ(solid.colors[k], Grey(217, 252));  // 240 * 0.913 = 219, then 0.99
}

TEST_F(VertexLightTest, SamplesOutsideTheWorldAreBlack) {
    world.cubes.Set(0, 0, 0, kStone, 0);
    FillSun(255);
    BlockMesh mesh = Colored(2);
    const MeshArrays& solid = mesh.pass(MeshPass::SolidAtlas0);
    // Makes sure that vertex 0 is the corner over the world's edge before its colour is judged.
    EXPECT_EQ(solid.positions[0], engine::Vec3(-0.5f, 0.5f, -0.5f));
    // The cell above the cube is fully lit, yet none of it is blended into this corner.
    EXPECT_EQ(solid.colors[0], Grey(0, 252));
    EXPECT_EQ(solid.colors[2], Grey(252, 252));
}

TEST_F(VertexLightTest, TransparentVerticesReadTheCellTheyFaceAndOnlyTheMoonAtNight) {
    world.cubes.Set(5, 5, 5, kGlass, 0);
    light.lightR.Set(7, 5, 5, 160);  // two cells beyond the +x face, by the cell rule
    light.lightG.Set(4, 5, 5, 80);   // next to the -x face
    FillSun(0);
    light.sun.Set(5, 7, 5, 255);
    SkyTint night;
    night.sunInt = 0;
    BlockMesh mesh = Colored(1, night);
    const MeshArrays& glass = mesh.pass(MeshPass::Transparent);
    ASSERT_EQ(glass.colors.size(), 24u);
    // A vertex reads the cell at its position plus half a cell and its normal, the height rounded up.
    auto at = [&](engine::Vec3 position, engine::Vec3 normal) {
        // Three faces meet at each corner of the cube, so a position alone is ambiguous and the
        // normal decides.
        for (std::size_t k = 0; k < glass.positions.size(); ++k)
            if (glass.positions[k] == position && glass.normals[k] == normal) return glass.colors[k];
        ADD_FAILURE() << "no such vertex";
        return engine::Color32{};
    };
    // 5.5 + 0.5 + 1 = 7 across and 4.5 + 0.5 = 5 in height, the cell with red 160. The vertex one
    // higher reads height 6, which is dark.
    EXPECT_EQ(at({5.5f, 4.5f, 4.5f}, {1, 0, 0}), (engine::Color32{160, 0, 0, 255}));
    EXPECT_EQ(at({5.5f, 5.5f, 4.5f}, {1, 0, 0}), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(at({4.5f, 4.5f, 4.5f}, {-1, 0, 0}), (engine::Color32{0, 80, 0, 255}));
    // 5.5 + 0.5 + 1 = 7 in height, the one cell with sun. The result is 240 times 0.05, 0.05 and
    // 0.15.
    EXPECT_EQ(at({4.5f, 5.5f, 4.5f}, {0, 1, 0}), (engine::Color32{12, 12, 36, 255}));  // 240 by the moon's colour
}

}  // namespace
}  // namespace velk::map
