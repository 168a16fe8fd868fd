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

}  // namespace

int PassAtlas(MeshPass pass) {
    constexpr int kAtlas[] = {0, 2, 1, -2};
    return kAtlas[static_cast<int>(pass)];
}

CubeDrawTypes PassDrawType(MeshPass pass) {
    constexpr CubeDrawTypes kDrawType[] = {CubeDrawTypes::Solid, CubeDrawTypes::Solid, CubeDrawTypes::Transparent,
                                           CubeDrawTypes::Lava};
    return kDrawType[static_cast<int>(pass)];
}

bool SideHidden(const CubeTypes& types, int type, int data, int neighbourType, int neighbourData, int side) {
    const auto& shapes = Shapes();
    int shape = ShapeOf(data), neighbourShape = ShapeOf(neighbourData);
    int own = shapes[shape].neighborHasSide[side];
    int facing = shapes[neighbourShape].neighborHasSide[side];
    CubeDrawTypes neighbourDraw = types.DrawType(neighbourType);
    bool covered = (neighbourDraw != CubeDrawTypes::None && facing == 2 && own == 2) ||
                   (shape == neighbourShape && facing == 1 && own != 0) || (facing == 2 && own == 1);
    if (!covered) return false;
    // A covered side still shows through a neighbour of another type that is not drawn solid.
    return neighbourType == type || neighbourDraw == CubeDrawTypes::Solid;
}

void GeometryGenerator::SetBlock(const CubeWorld& cubeWorld, const CubeTypes& cubeTypes, int blockX, int blockZ) {
    world = &cubeWorld;
    types = &cubeTypes;
    startCube_ = {blockX * kBlockSize, 0, blockZ * kBlockSize};
    endCube_ = {(blockX + 1) * kBlockSize, cubeWorld.sizeY, (blockZ + 1) * kBlockSize};
    transformPosition = Vec3(startCube_);
    numVerts_ = numTriangles_ = 0;
}

int GeometryGenerator::VisibleSides(int x, int y, int z, int type, int shape) const {
    int mask = 0;
    for (int side = 0; side < 6; ++side) {
        auto n = engine::Vec3Int{x, y, z} + kSideOffsets[side];
        if (!world->IsInWorld(n.x, n.y, n.z)) continue;
        auto [neighbourType, neighbourData] = world->cubes.Get(n.x, n.y, n.z);
        if (!SideHidden(*types, type, shape, neighbourType, neighbourData, side)) mask |= 1 << side;
    }
    return mask;
}

void GeometryGenerator::Collect() {
    collected_.clear();
    // Sized for the block at hand: a block is as high as its world.
    collected_.reserve(static_cast<std::size_t>(kBlockSize) * kBlockSize * world->sizeY / 4);
    for (int x = startCube_.x; x < endCube_.x; ++x)
        for (int y = startCube_.y; y < endCube_.y; ++y)
            for (int z = startCube_.z; z < endCube_.z; ++z) {
                auto [type, data] = world->cubes.Get(x, y, z);
                if ((type | kWaterType) == kWaterType) continue;  // air and water
                int shape = ShapeOf(data);
                int mask = VisibleSides(x, y, z, type, shape);
                if (mask != 0) collected_.push_back({x, y, z, type, shape, mask});
            }
}

bool GeometryGenerator::InPass(const Collected& cube, MeshPass pass) const {
    return types->Has(cube.type) && types->Block(cube.type).atlas == PassAtlas(pass) &&
           types->DrawType(cube.type) == PassDrawType(pass);
}

bool GeometryGenerator::Collect(MeshPass pass) {
    const auto& shapes = Shapes();
    numVerts_ = numTriangles_ = 0;
    for (std::size_t i = 0; i < collected_.size(); ++i) {
        if (numVerts_ >= kVertexBudget) {
            collected_.resize(i);
            return true;
        }
        const Collected& cube = collected_[i];
        if (!InPass(cube, pass)) continue;
        const auto& shape = shapes[cube.shape];
        for (int side = 0; side < 6; ++side) {
            if (!(cube.mask & 1 << side)) continue;
            numVerts_ += cube.shape == 0 ? kCountedPlainSide : shape.numVerts[side];
            numTriangles_ += cube.shape == 0 ? kCountedPlainSide : shape.numTris[side];
        }
        numVerts_ += shape.numVerts[kInnerSlot];
        numTriangles_ += shape.numTris[kInnerSlot];
    }
    return false;
}

void GeometryGenerator::AllocBuffers(MeshArrays& mesh) const {
    auto verts = static_cast<std::size_t>(numVerts_), indices = static_cast<std::size_t>(numTriangles_);
    mesh.positions.reserve(verts);
    mesh.normals.reserve(verts);
    mesh.uv.reserve(verts);
    mesh.indices.reserve(indices);
}

void GeometryGenerator::AddPlainSide(MeshArrays& mesh, const Collected& cube, int side, bool fixedUv) const {
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    int tile = types->Tile(cube.type, kSideTileColumn[side]);
    Vec3 center = Vec3(cube.x, cube.y, cube.z) - transformPosition;
    for (int k = 0; k < kPlainSideVerts; ++k) {
        mesh.positions.push_back(center + kPlainCorners[side][k]);
        mesh.normals.push_back(SideNormal(side));
        mesh.uv.push_back(fixedUv ? kFixedUv[k] : types->cubesTexUV[tile][k]);
    }
    for (int k : {0, 1, 2, 2, 3, 0}) mesh.indices.push_back(base + k);
}

void GeometryGenerator::AddShapeFace(MeshArrays& mesh, const Collected& cube, int slot) const {
    const ShapeFace& face = Shapes()[cube.shape].faces[slot];
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    Vec3 flat = slot == kInnerSlot ? SideNormal(0) : SideNormal(slot);
    Vec2 corner = types->cubesTexUV[types->Tile(cube.type, slot == kInnerSlot ? 0 : kSideTileColumn[slot])][1];
    Vec3 center = Vec3(cube.x, cube.y, cube.z) - transformPosition;
    for (std::size_t j = 0; j < face.points.size(); ++j) {
        mesh.positions.push_back(center + face.points[j]);
        mesh.normals.push_back(face.normals.empty() ? flat : face.normals[j]);
        mesh.uv.push_back(corner + face.uv[j]);
    }
    for (int k : face.indexes) mesh.indices.push_back(base + static_cast<std::uint32_t>(k));
}

void GeometryGenerator::AddGeometry(MeshArrays& mesh, const Collected& cube) const {
    for (int side = 0; side < 6; ++side)
        if (cube.mask & 1 << side) AddShapeFace(mesh, cube, side);
    AddShapeFace(mesh, cube, kInnerSlot);
}

void GeometryGenerator::RefreshMesh(MeshArrays& mesh, MeshPass pass) const {
    AllocBuffers(mesh);
    for (const Collected& cube : collected_) {
        if (!InPass(cube, pass)) continue;
        if (cube.shape != 0) {
            AddGeometry(mesh, cube);
            continue;
        }
        for (int side = 0; side < 6; ++side)
            if (cube.mask & 1 << side) AddPlainSide(mesh, cube, side, pass == MeshPass::Lava);
    }
}

BlockMesh GeometryGenerator::MeshBlock(const CubeWorld& cubeWorld, const CubeTypes& cubeTypes, int blockX, int blockZ) {
    SetBlock(cubeWorld, cubeTypes, blockX, blockZ);
    BlockMesh mesh;
    mesh.origin = startCube_;
    Collect();
    for (int i = 0; i < kMeshPasses; ++i) {
        auto pass = static_cast<MeshPass>(i);
        mesh.cutShort |= Collect(pass);
        RefreshMesh(mesh.passes[i], pass);
    }
    mesh.water = MeshWater(cubeWorld, cubeTypes, mesh.origin);
    world = nullptr;
    types = nullptr;
    return mesh;
}

BlockMesh MeshBlock(const CubeWorld& world, const CubeTypes& types, int blockX, int blockZ) {
    GeometryGenerator generator;
    return generator.MeshBlock(world, types, blockX, blockZ);
}

}  // namespace velk::map
