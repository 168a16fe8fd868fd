/*
 * Builds the map body in the order the reader takes it, numbers with the low byte first, and
 * deflates the whole.
 */
#include "game/world/map_writer.h"

#include "engine/base/compress.h"

namespace velk::map {

namespace {

// Keeps the low eight bits, so 300 would be stored as 44; the multi-byte writers rely on this.
void Byte(engine::Bytes& out, int value) { out.push_back(static_cast<std::uint8_t>(value)); }

void Short(engine::Bytes& out, int value) {
    Byte(out, value);
    Byte(out, value >> 8);
}

void Int(engine::Bytes& out, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) Byte(out, value >> shift);
}

}  // namespace

engine::Bytes WriteMap(const CubeWorld& world, std::span<const PlacedItemRecord> items) {
    engine::Bytes body;
    Short(body, kNewestMapVersion);
    for (int size : {world.sizeX, world.sizeY, world.sizeZ, world.skybox}) Byte(body, size);
    world.cubes.Save(body);
    Int(body, static_cast<std::int32_t>(items.size()));
    for (const PlacedItemRecord& item : items) {
        Short(body, item.number);
        for (int byte : {item.cell.x, item.cell.y, item.cell.z, item.rotation}) Byte(body, byte);
        // The length has one byte: 256 would be written as 0, and the reader would take the
        // record's bytes for the next entry.
        Byte(body, static_cast<int>(item.record.size()));
        body.insert(body.end(), item.record.begin(), item.record.end());
    }
    // The reader requires this count even when it is 0.
    Int(body, 0);  // free items: no map of ours has any
    return engine::Deflate(body);
}

}  // namespace velk::map
