#include "game/world/cube_grid.h"

#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

#include "engine/base/log.h"

namespace velk::map {

namespace {

constexpr int kHasType = 1;
constexpr int kHasData = 2;
constexpr int kHasXType = 4;

int ChunkCount(int cells) { return (cells + kChunkSize - 1) / kChunkSize; }

int Nibble(std::uint8_t byte, int x) { return x & 1 ? byte >> 4 : byte & 15; }

void SetNibble(std::uint8_t& byte, int x, int value) {
    byte = x & 1 ? static_cast<std::uint8_t>((byte & 0x0f) | (value & 15) << 4)
                 : static_cast<std::uint8_t>((byte & 0xf0) | (value & 15));
}

template <class Array>
void Allocate(std::unique_ptr<Array>& array) {
    if (!array) array = std::make_unique<Array>();
}

[[noreturn]] void OutOfRange(int x, int y, int z) {
    throw std::out_of_range(fmt::format("chunk ({}, {}, {}) lies outside the grid", x, y, z));
}

template <class Array>
bool ReadArray(engine::ByteView bytes, std::size_t& pos, std::unique_ptr<Array>& array) {
    array = std::make_unique<Array>();
    if (bytes.size() - pos < array->size()) return false;
    std::memcpy(array->data(), bytes.data() + pos, array->size());
    pos += array->size();
    return true;
}

template <class Array>
void WriteArray(engine::Bytes& out, const std::unique_ptr<Array>& array) {
    if (array) out.insert(out.end(), array->begin(), array->end());
}

}  // namespace

CubeGrid::CubeGrid(int sizeX, int sizeY, int sizeZ)
    : sizeX(ChunkCount(sizeX)), sizeY(ChunkCount(sizeY)), sizeZ(ChunkCount(sizeZ)) {
    chunks.resize(static_cast<std::size_t>(this->sizeX) * this->sizeY * this->sizeZ);
}

int CubeGrid::ChunkIndex(int cx, int cy, int cz) const {
    if (cx < 0 || cy < 0 || cz < 0 || cx >= sizeX || cy >= sizeY || cz >= sizeZ) OutOfRange(cx, cy, cz);
    return cx + sizeX * (cy + sizeY * cz);
}

int CubeGrid::Type(int x, int y, int z) const {
    const Chunk* chunk = Find(x, y, z);
    if (!chunk || !chunk->type) return 0;
    int cell = CellIndex(x, y, z);
    int type = (*chunk->type)[cell];
    if (chunk->xtype) type |= Nibble((*chunk->xtype)[cell >> 1], x) << 8;
    return type;
}

std::pair<int, int> CubeGrid::Get(int x, int y, int z) const {
    const Chunk* chunk = Find(x, y, z);
    if (!chunk) return {0, 0};
    int cell = CellIndex(x, y, z);
    int type = chunk->type ? (*chunk->type)[cell] : 0;
    if (chunk->type && chunk->xtype) type |= Nibble((*chunk->xtype)[cell >> 1], x) << 8;
    return {type, chunk->data ? (*chunk->data)[cell] : 0};
}

std::uint8_t CubeGrid::Data(int x, int y, int z) const {
    const Chunk* chunk = Find(x, y, z);
    return chunk && chunk->data ? (*chunk->data)[CellIndex(x, y, z)] : 0;
}

std::uint8_t CubeGrid::WaterLevel(int x, int y, int z) const {
    int type = Type(x, y, z);
    return type == 0 || type == kWaterType ? Data(x, y, z) : 0;
}

void CubeGrid::SetType(int x, int y, int z, int type) {
    auto& chunk = Slot(x, y, z);
    if (!chunk) {
        if (type == 0) return;
        chunk = std::make_unique<Chunk>();
        chunk->y = y >> 4;
    }
    if (type != 0) {
        Allocate(chunk->type);
        if (type >= 256) Allocate(chunk->xtype);
    }
    int cell = CellIndex(x, y, z);
    if (chunk->type) (*chunk->type)[cell] = static_cast<std::uint8_t>(type);
    if (chunk->xtype) SetNibble((*chunk->xtype)[cell >> 1], x, type >> 8);
}

void CubeGrid::Set(int x, int y, int z, int type, int data) {
    auto& chunk = Slot(x, y, z);
    if (!chunk) {
        if (type == 0 && data == 0) return;
        chunk = std::make_unique<Chunk>();
        chunk->y = y >> 4;
    }
    if (type != 0) Allocate(chunk->type);
    if (type > 255) Allocate(chunk->xtype);
    if (data != 0) Allocate(chunk->data);
    int cell = CellIndex(x, y, z);
    if (chunk->type) (*chunk->type)[cell] = static_cast<std::uint8_t>(type);
    if (chunk->xtype) SetNibble((*chunk->xtype)[cell >> 1], x, type >> 8);
    if (chunk->data) (*chunk->data)[cell] = static_cast<std::uint8_t>(data);
}

void CubeGrid::SetData(int x, int y, int z, int data) {
    auto& chunk = Slot(x, y, z);
    if (!chunk) {
        if (data == 0) return;
        chunk = std::make_unique<Chunk>();
        chunk->y = y >> 4;
    }
    if (data != 0) Allocate(chunk->data);
    if (chunk->data) (*chunk->data)[CellIndex(x, y, z)] = static_cast<std::uint8_t>(data);
}

bool CubeGrid::Load(engine::ByteView bytes, std::size_t& pos) {
    for (int cz = 0; cz < sizeZ; ++cz)
        for (int cx = 0; cx < sizeX; ++cx)
            for (int cy = 0; cy < sizeY; ++cy) {
                if (pos >= bytes.size()) return false;
                int flags = bytes[pos++];
                if (flags == 0) continue;
                if (pos >= bytes.size()) return false;
                auto& chunk = chunks[ChunkIndex(cx, cy, cz)];
                chunk = std::make_unique<Chunk>();
                chunk->y = bytes[pos++];
                // The arrays follow in the order type, xtype, data, which is not the order of the bits.
                if ((flags & kHasType) && !ReadArray(bytes, pos, chunk->type)) return false;
                if ((flags & kHasXType) && !ReadArray(bytes, pos, chunk->xtype)) return false;
                if ((flags & kHasData) && !ReadArray(bytes, pos, chunk->data)) return false;
            }
    return true;
}

void CubeGrid::Save(engine::Bytes& out) const {
    int empty = 0, withoutData = 0;
    for (int cz = 0; cz < sizeZ; ++cz)
        for (int cx = 0; cx < sizeX; ++cx)
            for (int cy = 0; cy < sizeY; ++cy) {
                const Chunk* chunk = ChunkAt(cx, cy, cz);
                if (!chunk) {
                    out.push_back(0);
                    ++empty;
                    continue;
                }
                withoutData += !chunk->data;
                int flags =
                    (chunk->type ? kHasType : 0) | (chunk->data ? kHasData : 0) | (chunk->xtype ? kHasXType : 0);
                out.push_back(static_cast<std::uint8_t>(flags));
                out.push_back(static_cast<std::uint8_t>(chunk->y));
                WriteArray(out, chunk->type);
                WriteArray(out, chunk->xtype);
                WriteArray(out, chunk->data);
            }
    engine::Log("empty {}", empty);
    engine::Log("empty data{}", withoutData);
}

LightData::LightData(int sizeX, int sizeY, int sizeZ)
    : sx(sizeX / kChunkSize + 1), sy(sizeY / kChunkSize + 1), sz(sizeZ / kChunkSize + 1) {
    chunks.resize(static_cast<std::size_t>(sx) * sy * sz);
}

int LightData::ChunkIndex(int x, int y, int z) const {
    int cx = x >> 4, cy = y >> 4, cz = z >> 4;
    if (cx < 0 || cy < 0 || cz < 0 || cx >= sx || cy >= sy || cz >= sz) OutOfRange(cx, cy, cz);
    return cx + sx * (cy + sy * cz);
}

std::uint8_t LightData::Get(int x, int y, int z) const {
    const auto& chunk = chunks[ChunkIndex(x, y, z)];
    if (!chunk) return 0;
    return static_cast<std::uint8_t>(Nibble((*chunk)[CellIndex(x, y, z) >> 1], x) << 4);
}

void LightData::Set(int x, int y, int z, int level) {
    auto& chunk = chunks[ChunkIndex(x, y, z)];
    if (!chunk) {
        if (level < 16) return;
        chunk = std::make_unique<std::array<std::uint8_t, kChunkCells / 2>>();
    }
    SetNibble((*chunk)[CellIndex(x, y, z) >> 1], x, level >> 4);
}

}  // namespace velk::map
