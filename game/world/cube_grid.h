#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/bytes.h"

namespace velk::map {

inline constexpr int kChunkSize = 16;
inline constexpr int kChunkCells = kChunkSize * kChunkSize * kChunkSize;
inline constexpr int kWaterType = 128;

/// x varies fastest, then z, then y.
constexpr int CellIndex(int x, int y, int z) { return (x & 15) | (z & 15) << 4 | (y & 15) << 8; }

/// One 16x16x16 block of cells. An array exists only once something other than zero was written into it.
struct Chunk {
    std::unique_ptr<std::array<std::uint8_t, kChunkCells>> type;       // low 8 bits of the type
    std::unique_ptr<std::array<std::uint8_t, kChunkCells / 2>> xtype;  // bits 8..11, even x in the low nibble
    std::unique_ptr<std::array<std::uint8_t, kChunkCells>> data;
    int y = 0;  // the chunk's row, as the stream carries it
};

/// The cubes of a world: a 12-bit type and a data byte per cell, kept in chunks that exist only where cubes are. Its
/// stream form, the chunk stream, is the cube section of a map file. A cell outside the chunk array throws
/// std::out_of_range; callers keep to the world.
class CubeGrid {
public:
    CubeGrid() = default;
    /// The world's size in cells.
    CubeGrid(int sizeX, int sizeY, int sizeZ);

    int Type(int x, int y, int z) const;
    std::uint8_t Data(int x, int y, int z) const;
    /// The type and the data byte with one lookup.
    std::pair<int, int> Get(int x, int y, int z) const;
    void SetType(int x, int y, int z, int type);
    void Set(int x, int y, int z, int type, int data);
    void SetData(int x, int y, int z, int data);
    /// The data byte of water and air cells, 0 for any other type.
    std::uint8_t WaterLevel(int x, int y, int z) const;

    /// Reads the chunk stream from `bytes` at `pos` and moves `pos` past it. False when the stream is cut short.
    bool Load(engine::ByteView bytes, std::size_t& pos);
    void Save(engine::Bytes& out) const;

    /// In chunks.
    int chunksX() const { return sizeX; }
    int chunksY() const { return sizeY; }
    int chunksZ() const { return sizeZ; }
    const Chunk* ChunkAt(int cx, int cy, int cz) const { return chunks[ChunkIndex(cx, cy, cz)].get(); }

private:
    int ChunkIndex(int cx, int cy, int cz) const;
    const Chunk* Find(int x, int y, int z) const { return chunks[ChunkIndex(x >> 4, y >> 4, z >> 4)].get(); }
    std::unique_ptr<Chunk>& Slot(int x, int y, int z) { return chunks[ChunkIndex(x >> 4, y >> 4, z >> 4)]; }

    int sizeX = 0, sizeY = 0, sizeZ = 0;
    std::vector<std::unique_ptr<Chunk>> chunks;  // x fastest, then y, then z
};

/// The cube types of a grid, read as `types(x, y, z)`. The views keep no data of their own; a map fills its grid
/// directly and nothing writes through them, since a battle's cubes do not change.
class CubeTypesGrid {
public:
    explicit CubeTypesGrid(const CubeGrid& grid) : grid(&grid) {}
    int operator()(int x, int y, int z) const { return grid->Type(x, y, z); }

private:
    const CubeGrid* grid;
};

/// The data bytes of a grid: the shape of a cube, the rotation of an item's cube, the level of water.
class CubeDataGrid {
public:
    explicit CubeDataGrid(const CubeGrid& grid) : grid(&grid) {}
    std::uint8_t operator()(int x, int y, int z) const { return grid->Data(x, y, z); }

private:
    const CubeGrid* grid;
};

/// The water levels of a grid: the data byte of water and air cells, 0 for any other type.
class CubeWaterGrid {
public:
    explicit CubeWaterGrid(const CubeGrid& grid) : grid(&grid) {}
    std::uint8_t operator()(int x, int y, int z) const { return grid->WaterLevel(x, y, z); }

private:
    const CubeGrid* grid;
};

/// A light level per cell, 0 to 240 in steps of 16, kept as 4 bits in chunk arrays that exist only where a level of 16
/// or more was written.
class LightData {
public:
    LightData() = default;
    /// The world's size in cells.
    LightData(int sizeX, int sizeY, int sizeZ);

    std::uint8_t Get(int x, int y, int z) const;
    /// Keeps the high 4 bits: 255 reads back as 240, 15 as 0.
    void Set(int x, int y, int z, int level);

private:
    int ChunkIndex(int x, int y, int z) const;

    int sx = 0, sy = 0, sz = 0;
    std::vector<std::unique_ptr<std::array<std::uint8_t, kChunkCells / 2>>> chunks;
};

}  // namespace velk::map
