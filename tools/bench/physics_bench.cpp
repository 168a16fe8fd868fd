// The cost of physics queries over a floor of block meshes, as the block world gives them, with a crowd of hit boxes.
#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame.h"

namespace {

// Gives 64 blocks of 256 squares, 32768 triangles in all, on a floor of 128 by 128.
constexpr int kBlocks = 8;      // along each side
constexpr int kBlockSize = 16;  // cubes along each side of a block
constexpr int kHitBoxes = 160;  // some 16 figures of 10 boxes
// The rays are made before timing starts, so drawing random numbers is not part of the result.
constexpr int kQueries = 1024;  // prepared rays, used in turn

/// A grid of squares, two triangles each, rising by one cube at every fourth row so that no two blocks are alike.
void FillBlock(engine::MeshCollider& mesh, int seed) {
    std::vector<engine::Vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int x = 0; x < kBlockSize; ++x) {
        for (int z = 0; z < kBlockSize; ++z) {
            // The height is 0 or 1 and changes every four steps along x. With seed 0, x from 0 to
            // 3 lies at 0 and x from 4 to 7 at 1; seed 2 moves the first change to x = 2.
            float y = static_cast<float>((x + seed) / 4 % 2);
            // Taken before the corners are added, so it is the index of this square's first one.
            // Squares share no vertices, even at equal height.
            auto first = static_cast<std::uint32_t>(positions.size());
            for (auto [dx, dz] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
                positions.push_back({static_cast<float>(x + dx), y, static_cast<float>(z + dz)});
            }
            // Both triangles run round the square in the same sense, and the cross product of
            // their first two edges points up. Reordering the corners above would turn them over.
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    mesh.SetMesh(positions, indices);
}

// Makes the floor and then the hit boxes, and runs a frame before returning, so that this work
// stays outside the timed loops. The blocks are returned for RebuildBlock, which fills them anew.
std::vector<engine::Ref<engine::MeshCollider>> BuildWorld() {
    std::vector<engine::Ref<engine::MeshCollider>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        for (int k = 0; k < kBlocks; ++k) {
            engine::Ref<engine::Object> block = engine::Object::Create("block");
            block->SetPosition({i * kBlockSize, 0, k * kBlockSize});
            blocks.push_back(block->Add<engine::MeshCollider>());
            FillBlock(*blocks.back(), i + k);
        }
    }
    // A fixed seed puts the boxes in the same places for each benchmark, so that their times can
    // be compared.
    engine::Random random(7);
    const float extent = kBlocks * kBlockSize;
    for (int index = 0; index < kHitBoxes; ++index) {
        engine::Ref<engine::Object> box = engine::Object::Create("hit box");
        box->SetPosition({random.Range(0.f, extent), random.Range(1.f, 3.f), random.Range(0.f, extent)});
        box->Add<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    }
    engine::RunFrame(1.0 / 60);
    return blocks;
}

// Origins lie at 1.5 or higher, above the upper floor level of 1. Rays that do not go down are
// nearly level, falling by at most 0.05 for up to 1 along x and z.
std::vector<engine::Ray> Rays(bool downward) {
    engine::Random random(3);
    const float extent = kBlocks * kBlockSize;
    std::vector<engine::Ray> rays;
    for (int index = 0; index < kQueries; ++index) {
        engine::Vec3 origin{random.Range(0.f, extent), random.Range(1.5f, 3.f), random.Range(0.f, extent)};
        engine::Vec3 direction =
            downward ? engine::kDown
                     : engine::Vec3(random.Range(-1.f, 1.f), random.Range(-0.05f, 0.f), random.Range(-1.f, 1.f));
        rays.push_back({origin, direction});
    }
    return rays;
}

// Google Benchmark may call the function several times while it looks for an iteration count, so
// each call builds its own world and resets it at the end.
void RayDown(benchmark::State& state) {
    BuildWorld();
    std::vector<engine::Ray> rays = Rays(true);
    std::size_t next = 0;
    // The remainder starts the list again after 1024 rays.
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::Raycast(rays[next++ % rays.size()], 10));
    engine::ResetWorld();
}

// A shot across the map, over many blocks' bounds, as far as the first hit.
void RayAcross(benchmark::State& state) {
    BuildWorld();
    std::vector<engine::Ray> rays = Rays(false);
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::Raycast(rays[next++ % rays.size()], 1000));
    engine::ResetWorld();
}

// Uses the same rays as RayAcross, since the seed is the same, but gathers every hit within 100
// instead of stopping at the first.
void RayAllHits(benchmark::State& state) {
    BuildWorld();
    std::vector<engine::Ray> rays = Rays(false);
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::RaycastAll(rays[next++ % rays.size()], 100));
    engine::ResetWorld();
}

// As after a shot: a new object, so that the colliders' membership of bodies is looked at again before the ray.
void RayAfterNewObject(benchmark::State& state) {
    BuildWorld();
    // Puts 16 figures in a line at z = 10, from x = 10 to x = 85.
    for (int index = 0; index < 16; ++index) {
        engine::Ref<engine::Object> figure = engine::Object::Create("figure");
        figure->SetPosition({10.f + 5 * index, 0, 10});
        figure->Add<engine::CharacterController>();
    }
    std::vector<engine::Ray> rays = Rays(true);
    std::size_t next = 0;
    for (auto _ : state) {
        engine::Ref<engine::Object> bullet = engine::Object::Create("bullet");
        benchmark::DoNotOptimize(engine::Physics::Raycast(rays[next++ % rays.size()], 10));
        engine::Destroy(bullet);
        // The frame runs inside the timed loop, so each iteration carries a sixty-fourth of its
        // cost.
        if (next % 64 == 0) engine::RunFrame(1.0 / 60);
    }
    engine::ResetWorld();
}

void ControllerStep(benchmark::State& state) {
    BuildWorld();
    engine::Ref<engine::Object> walker = engine::Object::Create("walker");
    walker->SetPosition({20, 1.1f, 20});
    engine::Ref<engine::CharacterController> controller = walker->Add<engine::CharacterController>();
    controller->SetStepOffset(0.5f);
    float direction = 1;
    for (auto _ : state) {
        // Turns the walker round outside 10 to 100, well inside the floor's 128 along x. At 0.1
        // per move, the first stretch from 20 to 100 takes at least 800 moves.
        if (walker->position().x > 100 || walker->position().x < 10) direction = -direction;
        benchmark::DoNotOptimize(controller->Move({0.1f * direction, -0.1f, 0.03f}));
    }
    engine::ResetWorld();
}

void RebuildBlock(benchmark::State& state) {
    std::vector<engine::Ref<engine::MeshCollider>> blocks = BuildWorld();
    int seed = 0;
    for (auto _ : state) {
        // The counter both picks the block, in turn, and shapes its steps.
        FillBlock(*blocks[seed % blocks.size()], seed);
        ++seed;
        // This ray falls on the first block whichever one was refilled. It follows each refill so
        // that collider work put off until a query is timed too.
        benchmark::DoNotOptimize(engine::Physics::Raycast({{1, 5, 1}, engine::kDown}, 10));
    }
    engine::ResetWorld();
}

BENCHMARK(RayDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayAcross)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayAllHits)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayAfterNewObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(ControllerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(RebuildBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
