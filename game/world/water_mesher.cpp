/*
 * Builds the water mesh of one block: MeshWater walks the block's column of cells and hands each
 * water-drawn cube to AddWaterCube, which emits the sides that ShowsSide lets through.
 * CornerDepths first works out how far the four top corners sink, from the water levels around the
 * cube, so the surface slopes between cells. Positions are relative to the block's origin, with a
 * cell's centre at its whole coordinates.
 */
#include "game/world/cube_mesher.h"
#include "game/world/shapes/shape_tables.h"

namespace velk::map {

namespace {

using engine::Vec3;

constexpr float h = 0.5f;
// The first index is the side and must follow the order of kSideOffsets, since AddWaterCube uses
// one counter for both: top, bottom, +z, -z, +x, -x.
constexpr Vec3 kCorners[6][4] = {
    {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {{h, -h, -h}, {h, -h, h}, {-h, -h, h}, {-h, -h, -h}},
    {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
    {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}};
constexpr int kFaceCorners[6] = {0, 1, 2, 2, 3, 0};
constexpr engine::Vec2 kFaceUv[6] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
// The second six indices repeat both triangles with the order turned round, so a face is there
// from above and from under the water.
constexpr std::uint32_t kBothWindings[12] = {0, 1, 2, 3, 4, 5, 0, 2, 1, 3, 5, 4};

// The top corner a point of a side lies on: 0 at (+x, +z), 1 at (-x, +z), 2 at (-x, -z), 3 at (+x, -z); -1 below.
int TopCorner(Vec3 p) {
    if (p.y <= 0) return -1;
    if (p.z > 0) return p.x > 0 ? 0 : 1;
    return p.x < 0 ? 2 : 3;
}

bool IsWater(const CubeWorld& world, int x, int y, int z) {
    return world.IsInWorld(x, y, z) && world.cubeTypes()(x, y, z) == kWaterType;
}

// The bounds test must come first, as the neighbour is read next. A solid neighbour hides the side
// only when its cube data is 0; with other data the side stays.
bool ShowsSide(const CubeWorld& world, const CubeTypes& types, int type, engine::Vec3Int n) {
    if (!world.IsInWorld(n.x, n.y, n.z)) return false;
    int neighbour = world.cubeTypes()(n.x, n.y, n.z);
    if (world.cubeData()(n.x, n.y, n.z) == 0 && types.DrawType(neighbour) == CubeDrawTypes::Solid) return false;
    return neighbour != type;
}

struct Corner {
    float sum;
    int count;

    // Keeps a running mean, except that one full level makes the corner full for good. From level
    // 3, adding 5 gives sum 8 over count 2, a mean of 4; adding kMaxWaterLevel then sets sum to 3
    // * kMaxWaterLevel over 3.
    void Add(int level) {
        if (sum / static_cast<float>(count) == kMaxWaterLevel) return;
        ++count;
        sum = level == kMaxWaterLevel ? static_cast<float>(count * level) : sum + static_cast<float>(level);
    }
};

// How far each top corner lies below the top of the cube, from the levels of the water around it.
std::array<float, 4> CornerDepths(const CubeWorld& world, int x, int y, int z) {
    float level = world.waterLevel()(x, y, z);
    std::array<Corner, 4> corners;
    corners.fill({level, 1});
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            if ((dx == 0 && dz == 0) || !IsWater(world, x + dx, y, z + dz)) continue;
            int other = world.waterLevel()(x + dx, y, z + dz);
            // A straight neighbour touches two corners and a diagonal one touches one: (1, 0)
            // feeds corners 0 and 3, (1, 1) only corner 0.
            if (dx >= 0 && dz >= 0) corners[0].Add(other);
            if (dx <= 0 && dz >= 0) corners[1].Add(other);
            if (dx <= 0 && dz <= 0) corners[2].Add(other);
            if (dx >= 0 && dz <= 0) corners[3].Add(other);
        }
    // With water above and below, a corner that no neighbour touched (count still 1) stays at full
    // height, which leaves no gap under the cube above.
    bool column = IsWater(world, x, y - 1, z) && IsWater(world, x, y + 1, z);
    std::array<float, 4> depths;
    for (int i = 0; i < 4; ++i)
        depths[i] = column && corners[i].count == 1
                        ? 0
                        : 1 - corners[i].sum / static_cast<float>(corners[i].count * kMaxWaterLevel);
    return depths;
}

void AddWaterCube(MeshArrays& mesh, const CubeWorld& world, const CubeTypes& types, engine::Vec3Int cell, Vec3 origin) {
    int type = world.cubeTypes()(cell.x, cell.y, cell.z);
    auto depths = CornerDepths(world, cell.x, cell.y, cell.z);
    for (int side = 0; side < 6; ++side) {
        if (!ShowsSide(world, types, type, cell + kSideOffsets[side])) continue;
        // Taken before the six vertices are pushed, so the indices below point at this face's own
        // vertices.
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (int k = 0; k < 6; ++k) {
            Vec3 corner = kCorners[side][kFaceCorners[k]];
            Vec3 p = Vec3(cell) - origin + corner;
            if (int top = TopCorner(corner); top >= 0) p.y -= depths[top];
            mesh.positions.push_back(p);
            mesh.normals.push_back({});
            mesh.uv.push_back(kFaceUv[k]);
        }
        for (auto k : kBothWindings) mesh.indices.push_back(base + k);
    }
}

}  // namespace

MeshArrays MeshWater(const CubeWorld& world, const CubeTypes& types, engine::Vec3Int origin) {
    MeshArrays mesh;
    for (int x = origin.x; x < origin.x + kBlockSize; ++x)
        for (int y = 0; y < world.sizeY; ++y)
            for (int z = origin.z; z < origin.z + kBlockSize; ++z)
                if (types.DrawType(world.cubeTypes()(x, y, z)) == CubeDrawTypes::Water)
                    AddWaterCube(mesh, world, types, {x, y, z}, Vec3(origin));
    return mesh;
}

}  // namespace velk::map
