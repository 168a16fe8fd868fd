/*
 * Fills the tables by cube type once, in the constructor, and answers tile questions from them
 * afterwards. Draw types come from fixed ranges, texture coordinates from each tile's place in the
 * atlas grid, and the item tables from the block list. A lookup turns a type into a tile number,
 * which then indexes the coordinate table.
 */
#include "game/world/cube_types.h"

namespace velk::map {

namespace {

constexpr int kAtlasColumns = 8;
constexpr float kTile = 1.0f / kAtlasColumns;

struct DrawRange {
    int first, last;
    CubeDrawTypes drawType;
};

// Types outside these ranges are not drawn.
constexpr DrawRange kDefaultDrawTypes[] = {
    {1, 63, CubeDrawTypes::Solid},    {64, 74, CubeDrawTypes::Transparent}, {75, 95, CubeDrawTypes::Solid},
    {128, 128, CubeDrawTypes::Water}, {129, 129, CubeDrawTypes::Lava},      {130, 153, CubeDrawTypes::Solid},
    {256, 256, CubeDrawTypes::Solid},
};

}  // namespace

// The parameter hides the member of the same name and is moved from, so the body must read
// this->blocks.
CubeTypes::CubeTypes(std::vector<BlockType> blocks)
    : blocks(std::move(blocks)), cubesDrawTypes(this->blocks.size(), CubeDrawTypes::None) {
    for (auto range : kDefaultDrawTypes)
        for (int type = range.first; type <= range.last && type < std::ssize(cubesDrawTypes); ++type)
            cubesDrawTypes[type] = range.drawType;

    cubesSidesTex[1] = {1, 2, 3};
    cubesSidesTex[2] = {15, 16, 15};
    cubesSidesTex[3] = {36, 37, 21};
    cubesSidesTex[4] = {36, 38, 3};

    for (int tile = 0; tile < kAtlasTiles; ++tile) {
        int column = tile % kAtlasColumns;
        int row = tile / kAtlasColumns;
        float u = static_cast<float>(column) * kTile;
        float v = static_cast<float>(row) * kTile;
        // Rows count down from v = 1, hence the flip: tile 10 is column 2, row 1 and spans u 0.25
        // to 0.375 and v 0.75 to 0.875.
        cubesTexUV[tile] = {engine::Vec2{u, 1 - (v + kTile)}, engine::Vec2{u, 1 - v}, engine::Vec2{u + kTile, 1 - v},
                            engine::Vec2{u + kTile, 1 - (v + kTile)}};
    }

    cubeToItem.assign(this->blocks.size(), kNoItem);
    for (int type = 0; type < std::ssize(this->blocks); ++type) {
        const BlockType& block = this->blocks[type];
        if (block.kind != 0) cubeToItem[type] = block.itemId;
        // An item cube without an item (-1) or beyond the table has no entry to write.
        if (block.kind == kItemKind && block.itemId >= 0 && block.itemId < kItemNumbers)
            itemToCube[block.itemId] = type;
    }
}

int CubeTypes::Tile(int type, int column) const {
    // The type is not checked here, so callers need Has first. An itemId of -3 with column 1 reads
    // row 3 and gives tile 37.
    int itemId = blocks[type].itemId;
    int tile = itemId >= 0 ? itemId : -itemId < kSideRows ? cubesSidesTex[-itemId][column] : 0;
    return tile < kAtlasTiles ? tile : 0;
}

}  // namespace velk::map
