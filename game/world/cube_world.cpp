/*
 * Tells whether a render block's column holds a cube, going up chunk by chunk, skipping chunks the
 * grid lacks and stopping at the first cube.
 */
#include "game/world/cube_world.h"

namespace velk::map {

bool CubeWorld::BlockHasCubes(int blockX, int blockZ) const {
    for (int cy = 0; cy * kChunkSize < sizeY; ++cy) {
        if (!cubes.ChunkAt(blockX, cy, blockZ)) continue;
        // The top chunk may reach past the world, so sizeY cuts it.
        for (int y = cy * kChunkSize; y < std::min(sizeY, (cy + 1) * kChunkSize); ++y)
            for (int x = blockX * kBlockSize; x < (blockX + 1) * kBlockSize; ++x)
                for (int z = blockZ * kBlockSize; z < (blockZ + 1) * kBlockSize; ++z)
                    if (cubes.Type(x, y, z) != 0) return true;
    }
    return false;
}

}  // namespace velk::map
