/*
 * Works out the light of every cell in a freshly made WorldLight, first the sun and then the
 * items. FallColumns lights each column from the top down to its first blocking cube and notes
 * that height in lightSurface. SpreadSun reads both the sun grid and those heights, so it has to
 * run after it. LightItems uses three grids of its own and does not depend on the sun. Both
 * spreads are breadth-first floods that lose kStep per cell and ask Spread::Enters where light may
 * go.
 */
#include "game/world/world_light.h"

#include "engine/base/log.h"

namespace velk::map {

namespace {

constexpr int kFullLight = 255;  // reads back as 240
constexpr int kStep = 16;
// The budget of an item's wave, spent by kStep a cell, so 256 allows 16 steps. A level of 240
// fades sooner: 14 cells away it is 16, and from there it offers 0.
constexpr int kItemReach = 256;

// Every spread step visits the neighbours in this order.
constexpr engine::Vec3Int lightNeibours[] = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

struct ColumnRange {
    int x0, x1, z0, z1;  // end exclusive
};

// The computed columns leave out the world's edges and the cells beyond the last full render block.
std::pair<int, int> CellRange(int blocks, int size) {
    if (blocks <= 0) return {0, 0};
    int first = 1;
    // Either way the last cell is left out. If kBlockSize were 16, 3 blocks in a size of 50 would
    // end at 48, and in a size of 48 at 47.
    int end = kBlockSize * blocks < size ? kBlockSize * blocks : size - 1;
    return {first, end};
}

struct Cell {
    int x, y, z;
};

struct Spread {
    const CubeWorld& world;
    const CubeTypes& types;

    // The bounds test must come first, because LetsLightIn reads the cube grid at these
    // coordinates.
    bool Enters(engine::Vec3Int n) const {
        return world.IsInWorld(n.x, n.y, n.z) && LetsLightIn(world.cubes, types, n.x, n.y, n.z);
    }
};

void FallColumns(const CubeWorld& world, const CubeTypes& types, ColumnRange range, WorldLight& light,
                 std::vector<int>& lightSurface) {
    for (int x = range.x0; x < range.x1; ++x)
        for (int z = range.z0; z < range.z1; ++z) {
            bool shadowed = false;
            for (int y = world.sizeY - 1; y >= 0; --y) {
                if (!shadowed && LetsLightIn(world.cubes, types, x, y, z)) {
                    light.sun.Set(x, y, z, kFullLight);
                    continue;
                }
                // The lowest sunlit y of the column. A first blocker at y 10 stores 11; one in the
                // topmost cell stores sizeY, and a column without any keeps the 0 it was created
                // with.
                if (!shadowed) lightSurface[x + world.sizeX * z] = y + 1;
                shadowed = true;
                light.sun.Set(x, y, z, 0);
            }
        }
}

// Breadth first from every sky-lit cell that faces the shade of a higher neighbouring column.
void SpreadSun(const CubeWorld& world, const CubeTypes& types, ColumnRange range, WorldLight& light,
               const std::vector<int>& lightSurface) {
    // Neighbours outside the world count as height 0, and so do the columns outside the range,
    // which FallColumns leaves at 0. Neither adds cells to the queue.
    auto height = [&](int x, int z) { return world.IsInWorld(x, 0, z) ? lightSurface[x + world.sizeX * z] : 0; };
    std::vector<Cell> queue;
    for (int x = range.x0; x < range.x1; ++x)
        for (int z = range.z0; z < range.z1; ++z) {
            int top = std::max({height(x - 1, z), height(x, z - 1), height(x + 1, z), height(x, z + 1)});
            // Only sunlit cells beside a taller neighbour can light shade. With a surface of 5 and
            // neighbours of 5, 9, 3 and 5, cells 5 to 8 are queued; with no taller neighbour, none
            // are.
            for (int y = lightSurface[x + world.sizeX * z]; y < top; ++y) queue.push_back({x, y, z});
        }
    Spread spread{world, types};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // A copy, since push_back below may move the queue's storage.
        Cell cell = queue[next];
        int offered = light.sun.Get(cell.x, cell.y, cell.z) - kStep;
        if (offered <= 0) continue;
        for (const auto& step : lightNeibours) {
            engine::Vec3Int n{cell.x + step.x, cell.y + step.y, cell.z + step.z};
            // A cell is queued again only when its level rises, which is what ends the flood.
            // Enters checks the world's bounds and not the column range, so edge columns can still
            // be lit from the side.
            if (!spread.Enters(n) || light.sun.Get(n.x, n.y, n.z) >= offered) continue;
            light.sun.Set(n.x, n.y, n.z, offered);
            queue.push_back({n.x, n.y, n.z});
        }
    }
}

int Level(float channel) { return engine::Clamp(engine::Narrow(channel * 255), 0, 255); }

struct ItemCell {
    Cell cell;
    int reach;
};

// Floods all three colours with one queue, reading each cell's levels from the grid when its turn
// comes. The caller must therefore have set the source cell first.
void LightItemWaveSources(const CubeWorld& world, const CubeTypes& types, Cell source, WorldLight& light) {
    Spread spread{world, types};
    std::vector<ItemCell> queue{{source, kItemReach}};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        auto [cell, reach] = queue[next];
        if (reach < 1) continue;
        int r = std::max(light.lightR.Get(cell.x, cell.y, cell.z) - kStep, 0);
        int g = std::max(light.lightG.Get(cell.x, cell.y, cell.z) - kStep, 0);
        int b = std::max(light.lightB.Get(cell.x, cell.y, cell.z) - kStep, 0);
        for (const auto& step : lightNeibours) {
            engine::Vec3Int n{cell.x + step.x, cell.y + step.y, cell.z + step.z};
            // Needed ahead of Enters here, because the levels are read before it is asked.
            if (!world.IsInWorld(n.x, n.y, n.z)) continue;
            int nr = light.lightR.Get(n.x, n.y, n.z), ng = light.lightG.Get(n.x, n.y, n.z);
            int nb = light.lightB.Get(n.x, n.y, n.z);
            if ((nr >= r && ng >= g && nb >= b) || !spread.Enters(n)) continue;
            // Each channel keeps its brighter value, so lights of different colours mix. Red 64
            // and green 128, offered 160 and 32, become 160 and 128.
            light.lightR.Set(n.x, n.y, n.z, std::max(nr, r));
            light.lightG.Set(n.x, n.y, n.z, std::max(ng, g));
            light.lightB.Set(n.x, n.y, n.z, std::max(nb, b));
            queue.push_back({{n.x, n.y, n.z}, reach - kStep});
        }
    }
}

void LightItems(const CubeWorld& world, const CubeTypes& types, std::span<const ItemLight> items, WorldLight& light) {
    for (const ItemLight& item : items) {
        const engine::Color& c = item.color;
        // Weighted brightness: a black item has nothing to spread and is skipped before its
        // position is looked at.
        if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b <= 0) continue;
        Vector3Int at(item.position);
        Cell cell{at.x, at.y, at.z};
        if (!world.IsInWorld(cell.x, cell.y, cell.z)) {
            engine::LogError("Map item light at ({}, {}, {}) lies outside the world", cell.x, cell.y, cell.z);
            continue;
        }
        light.lightR.Set(cell.x, cell.y, cell.z, Level(c.r));
        light.lightG.Set(cell.x, cell.y, cell.z, Level(c.g));
        light.lightB.Set(cell.x, cell.y, cell.z, Level(c.b));
        LightItemWaveSources(world, types, cell, light);
    }
}

}  // namespace

bool LetsLightIn(const CubeGrid& cubes, const CubeTypes& types, int x, int y, int z) {
    auto [type, data] = cubes.Get(x, y, z);
    // Nonzero data lets light through whatever the type, so a type drawn solid blocks only where
    // its data is 0.
    return data != 0 || types.DrawType(type) != CubeDrawTypes::Solid;
}

WorldLight CalculateLight(const CubeWorld& world, const CubeTypes& types, std::span<const ItemLight> items) {
    WorldLight light(world.sizeX, world.sizeY, world.sizeZ);
    auto [x0, x1] = CellRange(world.nBlocksX(), world.sizeX);
    auto [z0, z1] = CellRange(world.nBlocksZ(), world.sizeZ);
    ColumnRange range{x0, x1, z0, z1};
    std::vector<int> lightSurface(static_cast<std::size_t>(world.sizeX) * world.sizeZ);
    FallColumns(world, types, range, light, lightSurface);
    SpreadSun(world, types, range, light, lightSurface);
    LightItems(world, types, items, light);
    return light;
}

}  // namespace velk::map
