#include "game/world/cube_mesher.h"

#include "game/world/shapes/shape_tables.h"

namespace velk::map {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float h = 0.5f;
constexpr int kPlainSideVerts = 4;
constexpr int kCountedPlainSide = 6;  // the counting pass counts a plain side as 6, an upper bound

constexpr Vec3 kPlainCorners[6][4] = {
    {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {{h, -h, -h}, {h, -h, h}, {-h, -h, h}, {-h, -h, -h}},
    {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
    {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}};
constexpr int kSideTileColumn[6] = {0, 2, 1, 1, 1, 1};
constexpr Vec2 kFixedUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

Vec3 SideNormal(int side) { return Vec3(kSideOffsets[side]); }

struct Collected {
    int x, y, z;  // in the world
    int type, shape, mask;
};

struct BlockCubes {
    const CubeWorld& world;
    const CubeTypes& types;
    Vec3 origin;
    std::vector<Collected> cubes;
};

int VisibleSides(const BlockCubes& block, int x, int y, int z, int type, int shape) {
    int mask = 0;
    for (int side = 0; side < 6; ++side) {
        auto n = engine::Vec3Int{x, y, z} + kSideOffsets[side];
        if (!block.world.IsInWorld(n.x, n.y, n.z)) continue;
        auto [neighbourType, neighbourData] = block.world.cubes.Get(n.x, n.y, n.z);
        if (!SideHidden(block.types, type, shape, neighbourType, neighbourData, side)) mask |= 1 << side;
    }
    return mask;
}

void Collect(BlockCubes& block, int blockX, int blockZ) {
    const CubeWorld& world = block.world;
    // A block is as high as its world, so the list is sized for the block at hand.
    block.cubes.reserve(static_cast<std::size_t>(kBlockSize) * kBlockSize * world.sizeY / 4);
    for (int x = blockX * kBlockSize; x < (blockX + 1) * kBlockSize; ++x)
        for (int y = 0; y < world.sizeY; ++y)
            for (int z = blockZ * kBlockSize; z < (blockZ + 1) * kBlockSize; ++z) {
                auto [type, data] = world.cubes.Get(x, y, z);
                if ((type | kWaterType) == kWaterType) continue;  // air and water
                int shape = ShapeOf(data);
                int mask = VisibleSides(block, x, y, z, type, shape);
                if (mask != 0) block.cubes.push_back({x, y, z, type, shape, mask});
            }
}

bool InPass(const CubeTypes& types, const Collected& cube, MeshPass pass) {
    return types.Has(cube.type) && types.Block(cube.type).atlas == PassAtlas(pass) &&
           types.DrawType(cube.type) == PassDrawType(pass);
}

// Leaves out the cubes from the one at which the count reaches the budget, for this pass and the later ones. True
// when it did.
bool CountWithinBudget(BlockCubes& block, MeshPass pass) {
    const auto& shapes = Shapes();
    int verts = 0;
    for (std::size_t i = 0; i < block.cubes.size(); ++i) {
        if (verts >= kVertexBudget) {
            block.cubes.resize(i);
            return true;
        }
        const Collected& cube = block.cubes[i];
        if (!InPass(block.types, cube, pass)) continue;
        for (int side = 0; side < 6; ++side)
            if (cube.mask & 1 << side) verts += cube.shape == 0 ? kCountedPlainSide : shapes[cube.shape].numVerts[side];
        verts += shapes[cube.shape].numVerts[kInnerSlot];
    }
    return false;
}

void AddPlainSide(MeshArrays& mesh, const BlockCubes& block, const Collected& cube, int side, bool fixedUv) {
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    int tile = block.types.Tile(cube.type, kSideTileColumn[side]);
    Vec3 center = Vec3(cube.x, cube.y, cube.z) - block.origin;
    for (int k = 0; k < kPlainSideVerts; ++k) {
        mesh.positions.push_back(center + kPlainCorners[side][k]);
        mesh.normals.push_back(SideNormal(side));
        mesh.uv.push_back(fixedUv ? kFixedUv[k] : block.types.texUV[tile][k]);
    }
    for (int k : {0, 1, 2, 2, 3, 0}) mesh.indices.push_back(base + k);
}

void AddShapeFace(MeshArrays& mesh, const BlockCubes& block, const Collected& cube, int slot) {
    const ShapeFace& face = Shapes()[cube.shape].faces[slot];
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    Vec3 flat = slot == kInnerSlot ? SideNormal(0) : SideNormal(slot);
    Vec2 corner = block.types.texUV[block.types.Tile(cube.type, slot == kInnerSlot ? 0 : kSideTileColumn[slot])][1];
    Vec3 center = Vec3(cube.x, cube.y, cube.z) - block.origin;
    for (std::size_t j = 0; j < face.points.size(); ++j) {
        mesh.positions.push_back(center + face.points[j]);
        mesh.normals.push_back(face.normals.empty() ? flat : face.normals[j]);
        mesh.uv.push_back(corner + face.uv[j]);
    }
    for (int k : face.indexes) mesh.indices.push_back(base + static_cast<std::uint32_t>(k));
}

void Fill(MeshArrays& mesh, const BlockCubes& block, MeshPass pass) {
    for (const Collected& cube : block.cubes) {
        if (!InPass(block.types, cube, pass)) continue;
        for (int side = 0; side < 6; ++side) {
            if (!(cube.mask & 1 << side)) continue;
            if (cube.shape == 0)
                AddPlainSide(mesh, block, cube, side, pass == MeshPass::Lava);
            else
                AddShapeFace(mesh, block, cube, side);
        }
        if (cube.shape != 0) AddShapeFace(mesh, block, cube, kInnerSlot);
    }
}

}  // namespace

int PassAtlas(MeshPass pass) {
    constexpr int kAtlas[] = {0, 2, 1, -2};
    return kAtlas[static_cast<int>(pass)];
}

CubeDrawType PassDrawType(MeshPass pass) {
    constexpr CubeDrawType kDrawType[] = {CubeDrawType::Solid, CubeDrawType::Solid, CubeDrawType::Transparent,
                                          CubeDrawType::Lava};
    return kDrawType[static_cast<int>(pass)];
}

bool SideHidden(const CubeTypes& types, int type, int data, int neighbourType, int neighbourData, int side) {
    const auto& shapes = Shapes();
    int shape = ShapeOf(data), neighbourShape = ShapeOf(neighbourData);
    int own = shapes[shape].neighborHasSide[side];
    int facing = shapes[neighbourShape].neighborHasSide[side];
    CubeDrawType neighbourDraw = types.DrawType(neighbourType);
    bool covered = (neighbourDraw != CubeDrawType::None && facing == 2 && own == 2) ||
                   (shape == neighbourShape && facing == 1 && own != 0) || (facing == 2 && own == 1);
    if (!covered) return false;
    // A covered side still shows through a neighbour of another type that is not drawn solid.
    return neighbourType == type || neighbourDraw == CubeDrawType::Solid;
}

BlockMesh MeshBlock(const CubeWorld& world, const CubeTypes& types, int blockX, int blockZ) {
    BlockMesh mesh;
    mesh.origin = {blockX * kBlockSize, 0, blockZ * kBlockSize};
    BlockCubes block{world, types, Vec3(mesh.origin), {}};
    Collect(block, blockX, blockZ);
    for (int i = 0; i < kMeshPasses; ++i) {
        auto pass = static_cast<MeshPass>(i);
        mesh.cutShort |= CountWithinBudget(block, pass);
        Fill(mesh.passes[i], block, pass);
    }
    mesh.water = MeshWater(world, types, mesh.origin);
    return mesh;
}

}  // namespace velk::map
