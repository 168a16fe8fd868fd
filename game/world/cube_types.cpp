#include "game/world/cube_types.h"

namespace velk::map {

namespace {

constexpr float kTile = 0.125f;

struct DrawRange {
    int first, last;
    CubeDrawType drawType;
};

// Types outside these ranges are not drawn.
constexpr DrawRange kDefaultDrawTypes[] = {
    {1, 63, CubeDrawType::Solid},    {64, 74, CubeDrawType::Transparent}, {75, 95, CubeDrawType::Solid},
    {128, 128, CubeDrawType::Water}, {129, 129, CubeDrawType::Lava},      {130, 153, CubeDrawType::Solid},
    {256, 256, CubeDrawType::Solid},
};

}  // namespace

CubeTypes::CubeTypes(std::vector<BlockType> blocks)
    : blocks(std::move(blocks)), drawTypes(this->blocks.size(), CubeDrawType::None) {
    for (auto range : kDefaultDrawTypes)
        for (int type = range.first; type <= range.last && type < std::ssize(drawTypes); ++type)
            drawTypes[type] = range.drawType;

    sidesTex[1] = {1, 2, 3};
    sidesTex[2] = {15, 16, 15};
    sidesTex[3] = {36, 37, 21};
    sidesTex[4] = {36, 38, 3};

    for (int tile = 0; tile < kAtlasTiles; ++tile) {
        float u = static_cast<float>(tile % 8) * kTile;
        float v = static_cast<float>(tile / 8) * kTile;
        texUV[tile] = {engine::Vec2{u, 1 - (v + kTile)}, engine::Vec2{u, 1 - v}, engine::Vec2{u + kTile, 1 - v},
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
    int itemId = blocks[type].itemId;
    int tile = itemId >= 0 ? itemId : -itemId < kSideRows ? sidesTex[-itemId][column] : 0;
    return tile < kAtlasTiles ? tile : 0;
}

}  // namespace velk::map
