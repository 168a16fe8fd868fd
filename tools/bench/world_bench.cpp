// Reading, lighting and meshing a built-up map of the largest battle size.
#include <benchmark/benchmark.h>

#include <map>

#include "engine/base/compress.h"
#include "engine/base/log.h"
#include "game/world/cube_mesher.h"
#include "game/world/map_reader.h"
#include "game/world/vertex_light.h"
#include "game/world/world_light.h"

namespace {

using namespace velk::map;

// ReadMap needs somewhere to report items; these empty answers keep the timings to the cubes.
class NoItems : public MapItems {
public:
    bool HasTemplate(int) const override { return true; }
    void CreateGameItem(int, int, engine::Vec3Int, int) override {}
    void LoadRecord(int, velk::VelkStream&) override {}
    void CreateFreeItem(int, velk::VelkStream&) override {}
    void CreateNewAA(const ActionAreaRecord&, int) override {}
    void SetTrigger(const TriggerRecord&, int) override {}
    void CreateNewWire(const WireRecord&, int) override {}
};

CubeTypes BenchTypes() {
    std::vector<BlockType> blocks(300);
    for (int type = 0; type < 300; ++type) blocks[type] = {0, type % 64, 0};
    // The windows that BuiltUp sets, type 65, fall in this range; its ground, 1 to 20, and its
    // walls, 30, do not.
    for (int type = 64; type <= 74; ++type) blocks[type].atlas = 1;
    return CubeTypes(std::move(blocks));
}

// Hilly ground with a town of hollow houses, roofs, shaped edges and glass.
CubeWorld BuiltUp(int sizeX, int sizeY, int sizeZ) {
    CubeWorld world(sizeX, sizeY, sizeZ);
    for (int x = 0; x < sizeX; ++x)
        for (int z = 0; z < sizeZ; ++z) {
            // Between 6 and 10, from the position alone, so each run measures the same map.
            int ground = 6 + (x * 7 + z * 3) % 5;
            for (int y = 0; y < ground; ++y) world.cubes.Set(x, y, z, 1 + (x + z) % 20, 0);
            world.cubes.Set(x, ground, z, 2, (x + z) % 9 == 0 ? 4 + (x % 4) : 0);
            // Each 24 by 24 plot holds one house over 4 to 17 on both axes, which leaves streets
            // 10 cubes wide.
            bool house = x % 24 > 3 && x % 24 < 18 && z % 24 > 3 && z % 24 < 18;
            if (!house) continue;
            bool wall = x % 24 == 4 || x % 24 == 17 || z % 24 == 4 || z % 24 == 17;
            // Follows the ground of its own column, so roofs are as uneven as the hills. Plots
            // differ by 0, 4 or 8 cubes in height, and the cap matters just for worlds lower than
            // 64.
            int top = std::min(sizeY - 2, ground + 6 + (x / 24 + z / 24) % 3 * 4);
            for (int y = ground + 1; y <= top; ++y)
                if (wall || y == top) world.cubes.Set(x, y, z, y % 4 == 0 && wall ? 65 : 30, y == top ? 12 : 0);
        }
    return world;
}

// One lamp over each plot's house area, at 10, 34, 58 and so on: 9 lamps for size 80 and 100 for
// size 240. Height 14.5 clears the highest ground, 10.
std::vector<ItemLight> Lamps(const CubeWorld& world) {
    std::vector<ItemLight> lamps;
    for (int x = 10; x < world.sizeX; x += 24)
        for (int z = 10; z < world.sizeZ; z += 24) lamps.push_back({{x + 0.5f, 14.5f, z + 0.5f}, {1, 0.8f, 0.4f, 1}});
    return lamps;
}

struct BuiltMap {
    CubeTypes types = BenchTypes();
    engine::Bytes file;
    std::vector<ItemLight> lamps;
};

// Builds the map of a size at the first request and keeps it, so later benchmarks and repeated
// runs pay nothing. The reference stays valid when other sizes are added, since std::map does not
// move its nodes.
const BuiltMap& Map(int size) {
    static std::map<int, BuiltMap> maps;
    auto [it, added] = maps.try_emplace(size);
    if (added) {
        engine::SetPrintedLogLevel(engine::LogLevel::Error);
        CubeWorld source = BuiltUp(size, 64, size);
        // Each size takes one byte here, so `size` must not exceed 255; 256 would be written as 0.
        engine::Bytes body = {0x05, 0x0A, static_cast<std::uint8_t>(size), 64, static_cast<std::uint8_t>(size), 0};
        source.cubes.Save(body);
        body.insert(body.end(), 8, 0);  // no items
        it->second.file = engine::Deflate(body);
        it->second.lamps = Lamps(source);
    }
    return it->second;
}

// Each mesh is dropped once its vertices are counted. The sum gives the caller a result to keep,
// so that the work is not optimized away.
std::size_t MeshAll(const CubeWorld& world, const CubeTypes& types, const WorldLight& light) {
    std::size_t vertices = 0;
    for (int bx = 0; bx < world.blocksX(); ++bx)
        for (int bz = 0; bz < world.blocksZ(); ++bz) {
            BlockMesh mesh = MeshBlock(world, types, bx, bz);
            ColorBlock(mesh, world, light, {}, 2);
            for (const auto& pass : mesh.passes) vertices += pass.positions.size();
        }
    return vertices;
}

void ReadLightAndMesh(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    const BuiltMap& map = Map(size);
    for (auto _ : state) {
        NoItems items;
        auto world = ReadMap(map.file, map.types, items);
        WorldLight light = CalculateLight(*world, map.types, map.lamps);
        benchmark::DoNotOptimize(MeshAll(*world, map.types, light));
    }
    // The height is fixed at 64, so the work should grow with the ground area: 6400, 25600 and
    // 57600 columns for the three sizes.
    state.SetComplexityN(static_cast<std::int64_t>(size) * size);
}

void ReadMapFile(benchmark::State& state) {
    const BuiltMap& map = Map(240);
    for (auto _ : state) {
        NoItems items;
        benchmark::DoNotOptimize(ReadMap(map.file, map.types, items));
    }
}

void LightWorld(benchmark::State& state) {
    const BuiltMap& map = Map(240);
    NoItems items;
    auto world = ReadMap(map.file, map.types, items);
    for (auto _ : state) benchmark::DoNotOptimize(CalculateLight(*world, map.types, map.lamps));
}

void MeshAndColorWorld(benchmark::State& state) {
    const BuiltMap& map = Map(240);
    NoItems items;
    auto world = ReadMap(map.file, map.types, items);
    // Reading and lighting happen once, ahead of the loop, so that just meshing and coloring are
    // timed.
    WorldLight light = CalculateLight(*world, map.types, map.lamps);
    for (auto _ : state) benchmark::DoNotOptimize(MeshAll(*world, map.types, light));
}

BENCHMARK(ReadLightAndMesh)->Arg(80)->Arg(160)->Arg(240)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ReadMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LightWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(MeshAndColorWorld)->Unit(benchmark::kMillisecond);

}  // namespace
