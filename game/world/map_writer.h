#pragma once

#include <span>

#include "engine/base/bytes.h"
#include "engine/base/math.h"
#include "game/world/cube_world.h"

namespace velk::map {

/// A map item as the newest file version keeps it: on a cell, turned, with the bytes of its record.
struct PlacedItemRecord {
    int number = 0;  // its template's number
    engine::Vec3Int cell;
    int rotation = 0;      // 0..5
    engine::Bytes record;  // at most 255 bytes
};

inline constexpr int kNewestMapVersion = 0x0A05;

/// The map file of the newest version, which ReadMap reads back: the world's size and sky, its cubes and its items.
/// Callers keep the world within 255 cells a side, the items on cells of the world and each record within 255 bytes.
engine::Bytes WriteMap(const CubeWorld& world, std::span<const PlacedItemRecord> items);

}  // namespace velk::map
