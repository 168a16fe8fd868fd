#pragma once

#include "engine/base/math.h"
#include "game/world/cube_grid.h"

namespace velk::map {

inline constexpr int kBlockSize = 16;  // cells of a render block along x and z

/// A cell of the world by its three coordinates, as a wire names its target.
using Int3 = engine::Vec3Int;

/// The cubes of a battle world with its size in cells, as a map file gives them.
struct CubeWorld {
    CubeWorld(int sizeX, int sizeY, int sizeZ) : sizeX(sizeX), sizeY(sizeY), sizeZ(sizeZ), cubes(sizeX, sizeY, sizeZ) {}

    bool IsInWorld(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < sizeX && y < sizeY && z < sizeZ;
    }
    /// Render blocks along x and z; cells beyond the last full block belong to none.
    int blocksX() const { return sizeX / kBlockSize; }
    int blocksZ() const { return sizeZ / kBlockSize; }
    /// Whether the render block's column holds a cube other than air, and so is drawn.
    bool BlockHasCubes(int blockX, int blockZ) const;

    /// Views over `cubes`, valid while the world is neither moved nor destroyed.
    CubeTypesGrid cubeTypes() const { return CubeTypesGrid(cubes); }
    CubeDataGrid cubeData() const { return CubeDataGrid(cubes); }
    CubeWaterGrid waterLevel() const { return CubeWaterGrid(cubes); }

    int sizeX, sizeY, sizeZ;
    CubeGrid cubes;
    int skybox = 0;  // the map's sky, from the newer file versions
};

}  // namespace velk::map
