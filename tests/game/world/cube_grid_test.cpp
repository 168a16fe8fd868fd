/*
 * Pins down how cube types, data and light are stored in chunks of 16 x 16 x 16 cells, and the
 * byte order in which a grid is saved. Values go in through the setters and are read back through
 * the getters, the views, the raw chunk arrays or the stream, without a scene or content.
 */
#include "game/world/cube_grid.h"

#include <gtest/gtest.h>

#include "game/world/cube_world.h"

namespace velk::map {
namespace {

TEST(CubeGridTest, CellsIndexXFirstThenZThenY) {
    EXPECT_EQ(CellIndex(1, 0, 0), 1);
    EXPECT_EQ(CellIndex(0, 0, 1), 16);
    EXPECT_EQ(CellIndex(0, 1, 0), 256);
    // Only the low four bits of each coordinate count: x 31 gives 15, y 17 gives 1 and z 18 gives
    // 2, so the index is 15 + 32 + 256 = 303.
    EXPECT_EQ(CellIndex(31, 17, 18), 15 | 2 << 4 | 1 << 8);
}

TEST(CubeGridTest, ArraysExistOnlyWhereSomethingWasWritten) {
    CubeGrid grid(32, 16, 16);
    EXPECT_EQ(grid.chunksX(), 2);
    grid.SetType(3, 3, 3, 0);
    grid.Set(3, 3, 3, 0, 0);
    grid.SetData(3, 3, 3, 0);
    EXPECT_EQ(grid.ChunkAt(0, 0, 0), nullptr);
    EXPECT_EQ(grid.Type(20, 3, 3), 0);

    grid.Set(4, 1, 1, 5, 0);
    const Chunk* chunk = grid.ChunkAt(0, 0, 0);
    ASSERT_NE(chunk, nullptr);
    // Type 5 fits in one byte and the data is 0, so only the type array is made.
    EXPECT_TRUE(chunk->type);
    EXPECT_FALSE(chunk->data);
    EXPECT_FALSE(chunk->xtype);
    EXPECT_EQ(grid.Data(4, 1, 1), 0);
    grid.SetData(4, 1, 1, 9);
    EXPECT_EQ(grid.Data(4, 1, 1), 9);
    EXPECT_EQ(grid.Type(4, 1, 1), 5);
}

TEST(CubeGridTest, HighTypeBitsShareAByteWithTheNeighbourCell) {
    CubeGrid grid(16, 16, 16);
    grid.SetType(2, 0, 0, 300);
    grid.SetType(3, 0, 0, 0x2ff);
    const Chunk* chunk = grid.ChunkAt(0, 0, 0);
    ASSERT_TRUE(chunk->xtype);
    // 300 is 0x12c, so its high part is 1, and that of 0x2ff is 2. The even cell 2 takes the low
    // nibble and the odd cell 3 the high one.
    EXPECT_EQ((*chunk->xtype)[CellIndex(2, 0, 0) >> 1], 0x21);
    EXPECT_EQ(grid.Type(2, 0, 0), 300);
    EXPECT_EQ(grid.Type(3, 0, 0), 0x2ff);
    grid.SetType(2, 0, 0, 5);
    // The old high nibble has to be cleared by the write, or this would read 256 + 5 = 261.
    EXPECT_EQ(grid.Type(2, 0, 0), 5);
    EXPECT_EQ(grid.Type(3, 0, 0), 0x2ff);
}

TEST(CubeGridTest, CellsOutsideTheChunksThrow) {
    CubeGrid grid(17, 16, 16);
    EXPECT_EQ(grid.Type(31, 0, 0), 0);  // inside the last chunk, beyond the world
    EXPECT_THROW(grid.Type(32, 0, 0), std::out_of_range);
    EXPECT_THROW(grid.Type(-1, 0, 0), std::out_of_range);
    EXPECT_THROW(grid.SetType(0, 16, 0, 1), std::out_of_range);
    LightData light(16, 16, 16);
    EXPECT_EQ(light.Get(31, 31, 31), 0);  // one chunk more than the world needs
    EXPECT_THROW(light.Set(32, 0, 0, 200), std::out_of_range);
}

TEST(CubeGridTest, WaterLevelIsTheDataByteOfWaterAndAirOnly) {
    CubeGrid grid(16, 16, 16);
    grid.Set(0, 0, 0, kWaterType, 5);
    grid.Set(1, 0, 0, 1, 5);
    grid.SetData(2, 0, 0, 3);
    EXPECT_EQ(grid.WaterLevel(0, 0, 0), 5);
    EXPECT_EQ(grid.WaterLevel(1, 0, 0), 0);
    EXPECT_EQ(grid.WaterLevel(2, 0, 0), 3);
}

TEST(CubeGridTest, TheViewsReadTheGridTheyStandOn) {
    CubeWorld world(16, 16, 16);
    world.cubes.Set(0, 0, 0, kWaterType, 5);
    world.cubes.Set(1, 0, 0, 300, 5);
    CubeTypesGrid types = world.cubeTypes();
    CubeDataGrid data = world.cubeData();
    CubeWaterGrid water = world.waterLevel();
    EXPECT_EQ(types(1, 0, 0), 300);
    EXPECT_EQ(data(1, 0, 0), 5);
    EXPECT_EQ(water(0, 0, 0), 5);
    EXPECT_EQ(water(1, 0, 0), 0);
    world.cubes.SetData(0, 0, 0, 7);  // they keep nothing of their own
    EXPECT_EQ(water(0, 0, 0), 7);
    EXPECT_THROW(types(0, 16, 0), std::out_of_range);
}

TEST(CubeGridTest, TheChunkStreamCarriesTypesHighBitsAndDataInThatOrder) {
    CubeGrid grid(17, 1, 1);
    grid.Set(0, 0, 0, 7, 0);
    grid.Set(16, 0, 0, 300, 9);
    engine::Bytes stream;
    grid.Save(stream);
    // Each chunk starts with two bytes, the first telling which arrays follow: 1 for types alone,
    // 7 for all three. A row of 17 cells needs two chunks of 4096 cells, and the high bits take
    // half a byte per cell, 2048 in all.
    ASSERT_EQ(stream.size(), 2 + 4096 + 2 + 4096 + 2048 + 4096);
    EXPECT_EQ(stream[0], 1);
    EXPECT_EQ(stream[2], 7);
    std::size_t second = 2 + 4096;
    EXPECT_EQ(stream[second], 7);
    EXPECT_EQ(stream[second + 2 + CellIndex(16, 0, 0)], 300 & 255);
    EXPECT_EQ(stream[second + 2 + 4096], 1);  // the high nibble comes before the data bytes
    EXPECT_EQ(stream[second + 2 + 4096 + 2048], 9);

    CubeGrid read(17, 1, 1);
    std::size_t pos = 0;
    ASSERT_TRUE(read.Load(stream, pos));
    EXPECT_EQ(pos, stream.size());
    EXPECT_EQ(read.Type(16, 0, 0), 300);
    EXPECT_EQ(read.Data(16, 0, 0), 9);
    EXPECT_EQ(read.Type(0, 0, 0), 7);

    // The cuts fall before the first header, inside it, within the first type array and one byte
    // short of the end.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{100}, stream.size() - 1}) {
        CubeGrid shorter(17, 1, 1);
        pos = 0;
        EXPECT_FALSE(shorter.Load(engine::ByteView(stream).first(cut), pos)) << cut;
    }
}

TEST(CubeGridTest, LightKeepsFourBitsPerCell) {
    LightData light(16, 16, 16);
    light.Set(3, 3, 3, 10);
    EXPECT_EQ(light.Get(3, 3, 3), 0);
    light.Set(3, 3, 3, 200);
    light.Set(2, 3, 3, 255);
    // The low four bits are dropped: 200 is 0xc8 and reads back as 0xc0 = 192. Cells 2 and 3 share
    // a byte, so writing one must leave the other alone.
    EXPECT_EQ(light.Get(3, 3, 3), 192);
    EXPECT_EQ(light.Get(2, 3, 3), 240);
    light.Set(2, 3, 3, 15);
    EXPECT_EQ(light.Get(2, 3, 3), 0);
    EXPECT_EQ(light.Get(3, 3, 3), 192);
}

}  // namespace
}  // namespace velk::map
