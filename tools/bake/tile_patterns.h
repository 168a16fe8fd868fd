#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/math.h"

/// Pixel-art tiles of 16x16 with the patterns of the world's surfaces, drawn from a few colours and a seed. Plain
/// functions: the same arguments give the same pixels on every machine. Every pattern but the puff repeats without a
/// seam; the puff is one round cloud for a particle, clear at the tile's edge.
namespace velk::bake {

inline constexpr int kTileSize = 16;  // pixels

enum class TilePattern { Brick, Plank, Plate, Grass, Stone, Sand, Snow, Metal, Field, Grate, Puff };

/// Rows from the top.
using TilePixels = std::array<engine::Color, kTileSize * kTileSize>;

/// `colors` are the pattern's own: a base, a darker and a lighter one, missing ones made from the base.
TilePixels DrawTile(TilePattern pattern, std::span<const engine::Color> colors, std::uint64_t seed);

}  // namespace velk::bake
