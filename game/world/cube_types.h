#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/math.h"

namespace velk::map {

enum class CubeDrawTypes : std::uint8_t { Solid, Transparent, Water, Lava, None };

/// What the cube assets say of one cube type.
struct BlockType {
    int kind = 0;  // 0 a cube drawn with atlas tiles, 1 a cube that stands for a map item
    int itemId =
        0;  // kind 0: the tile of all sides, or minus a row of CubeTypes::cubesSidesTex; kind 1: the item number
    int atlas = 0;  // the material slot: 0 and 2 solid, 1 transparent, -2 lava
};

inline constexpr int kItemKind = 1;
inline constexpr int kNoItem = -1;
inline constexpr int kItemNumbers = 512;
inline constexpr int kAtlasTiles = 64;
inline constexpr int kSideRows = 128;
inline constexpr int kLavaType = 129;

/// The tables by cube type that reading, lighting and meshing look up, made from the block types of the cube assets.
struct CubeTypes {
    explicit CubeTypes(std::vector<BlockType> blocks);

    CubeDrawTypes DrawType(int type) const {
        return type >= 0 && type < std::ssize(cubesDrawTypes) ? cubesDrawTypes[type] : CubeDrawTypes::None;
    }
    const BlockType& Block(int type) const { return blocks[type]; }
    bool Has(int type) const { return type >= 0 && type < std::ssize(blocks); }
    /// The atlas tile of a type for a column of cubesSidesTex (0 top, 1 sides, 2 bottom); 0 for a tile it does not
    /// have.
    int Tile(int type, int column) const;

    std::vector<BlockType> blocks;
    std::vector<CubeDrawTypes> cubesDrawTypes;
    std::array<std::array<int, 3>, kSideRows> cubesSidesTex{};  // tiles of the top, the four sides and the bottom
    std::array<std::array<engine::Vec2, 4>, kAtlasTiles>
        cubesTexUV{};                            // left-bottom, left-top, right-top, right-bottom
    std::array<int, kItemNumbers> itemToCube{};  // the cube type that stands for an item number
    std::vector<int> cubeToItem;                 // the item number of a type, kNoItem for none
};

}  // namespace velk::map
