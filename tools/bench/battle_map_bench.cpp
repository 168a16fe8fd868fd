// A battle map made ready as a battle starts it: read, items made, lit, meshed, drawn and given its colliders.
#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/frame.h"
#include "game/world/world_cubes.h"

namespace {

void BattleMapReady(benchmark::State& state) {
    engine::SetPrintedLogLevel(engine::LogLevel::Error);
    auto file = engine::ReadFile(engine::BakedFolder() / "maps/dockyard.bytes");
    auto assets = engine::LoadAsset<velk::CubeAssets>("world/cube_assets");
    if (!file || !assets) return state.SkipWithError("the dockyard is not baked");
    engine::ByteView bytes(reinterpret_cast<const std::uint8_t*>(file->data()), file->size());
    for (auto _ : state) {
        auto holder = engine::Object::Create("WorldCubes");
        holder->SetActive(false);
        auto cubes = holder->Add<velk::WorldCubes>();
        cubes->assets = assets;
        holder->SetActive(true);
        cubes->LoadWorld(bytes);
        // The first query brings the colliders in.
        benchmark::DoNotOptimize(engine::Physics::Raycast({{31.5f, 20, 30.5f}, {0, -1, 0}}, 30));
        state.PauseTiming();
        engine::Destroy(holder);
        engine::RunFrame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BattleMapReady)->Unit(benchmark::kMillisecond);

}  // namespace
