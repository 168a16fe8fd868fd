#pragma once

#include <span>

#include "engine/base/math.h"
#include "game/world/cube_grid.h"
#include "game/world/cube_types.h"
#include "game/world/cube_world.h"

namespace velk::map {

/// A map item that sheds light: its position in the world and its colour.
struct ItemLight {
    engine::Vec3 position;
    engine::Color color;
};

/// The light of a world, computed once after it is read: sun light and the red, green and blue light of items, each
/// a level per cell from 0 to 240.
struct WorldLight {
    WorldLight(int sizeX, int sizeY, int sizeZ)
        : sun(sizeX, sizeY, sizeZ), red(sizeX, sizeY, sizeZ), green(sizeX, sizeY, sizeZ), blue(sizeX, sizeY, sizeZ) {}

    LightData sun, red, green, blue;
};

/// Whether light passes a cell: a shaped cube or any type not drawn solid.
bool LetsLightIn(const CubeGrid& cubes, const CubeTypes& types, int x, int y, int z);

/// Sun falls down every column but those on the world's edges and spreads sideways into shade, losing 16 a cell; item
/// lights spread the same way in their colours. An item outside the world is logged and sheds nothing.
WorldLight CalculateLight(const CubeWorld& world, const CubeTypes& types, std::span<const ItemLight> items);

}  // namespace velk::map
