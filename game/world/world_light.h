#pragma once

#include <cstdint>
#include <span>

#include "engine/base/math.h"
#include "game/world/cube_grid.h"
#include "game/world/cube_types.h"
#include "game/world/cube_world.h"

namespace velk::map {

/// The cell of an item's light: each coordinate of its position truncated toward zero and kept to its low 8 bits, as
/// the file's cell bytes are, so a coordinate below 0 or above 255 wraps.
struct Vector3Int {
    explicit Vector3Int(engine::Vec3 position)
        : x(static_cast<std::uint8_t>(engine::Narrow(position.x))),
          y(static_cast<std::uint8_t>(engine::Narrow(position.y))),
          z(static_cast<std::uint8_t>(engine::Narrow(position.z))) {}

    std::uint8_t x, y, z;
};

/// A map item that sheds light: its position in the world and its colour.
struct ItemLight {
    engine::Vec3 position;
    engine::Color color;
};

/// The light of a world, computed once after it is read: sun light and the red, green and blue light of items, each
/// a level per cell from 0 to 240.
struct WorldLight {
    WorldLight(int sizeX, int sizeY, int sizeZ)
        : sun(sizeX, sizeY, sizeZ),
          lightR(sizeX, sizeY, sizeZ),
          lightG(sizeX, sizeY, sizeZ),
          lightB(sizeX, sizeY, sizeZ) {}

    LightData sun, lightR, lightG, lightB;
};

/// Whether light passes a cell: a shaped cube or any type not drawn solid.
bool LetsLightIn(const CubeGrid& cubes, const CubeTypes& types, int x, int y, int z);

/// Sun falls down every column but those on the world's edges and spreads sideways into shade, losing 16 a cell; item
/// lights spread the same way in their colours. An item outside the world is logged and sheds nothing.
WorldLight CalculateLight(const CubeWorld& world, const CubeTypes& types, std::span<const ItemLight> items);

}  // namespace velk::map
