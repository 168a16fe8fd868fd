// The cost of drawing on the software renderer: a frame of N visible lit boxes, and the full-screen layers.
#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/host/window.h"
#include "engine/render/camera.h"
#include "engine/render/frame_target.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/scene/frame.h"

namespace {

using namespace engine;

constexpr Vec2Int kScreen{1280, 720};
constexpr int kTrianglesPerBox = 12;

// Each face gets its own four vertices, 24 in all, because a corner shared by three faces could
// hold just one normal and the flat sides would be lost.
std::shared_ptr<Mesh> Box() {
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.f, 1.f}) {
            Vec3 normal{0}, u{0}, v{0};
            normal[axis] = side;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // For side 1 the cross product of u and v is the normal, but for side -1 it would
            // point inward. The swap turns it round, so that all six faces wind the same way seen
            // from outside.
            if (side < 0) std::swap(u, v);
            auto base = static_cast<std::uint32_t>(positions.size());
            for (const Vec2& corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                // Halving makes the edge one unit long: axis 0, side 1 and corner (-1, -1) give
                // (0.5, -0.5, -0.5).
                positions.push_back((normal + u * corner.x + v * corner.y) * 0.5f);
                normals.push_back(normal);
            }
            for (std::uint32_t corner : {0, 1, 2, 0, 2, 3}) indices.push_back(base + corner);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetNormals(normals);
    mesh->SetIndices(indices);
    return mesh;
}

bool OpenScreen(benchmark::State& state) {
    // The window stays open for the benchmarks that follow. On false the caller must return before
    // its loop, as the run is already marked as skipped.
    if (Window::Instance().isOpen() || Window::Instance().Open("bench", kScreen, Window::Mode::OffScreen)) return true;
    state.SkipWithError("no GL context");
    return false;
}

Ref<Camera> SceneCamera(Camera::Clear clear) {
    Ref<Camera> camera = Object::Create("camera")->Add<Camera>();
    camera->clear = clear;
    camera->object()->SetPosition({0, 0, -40});
    return camera;
}

void DrawFrames(benchmark::State& state) {
    // One frame ahead of the timing, so that work done just once, at the first draw, stays out of
    // the result.
    DrawFrame();
    for (auto _ : state) {
        DrawFrame();
        // GL may queue commands and return early, so the wait charges the drawing to the iteration
        // that asked for it.
        render::WaitForGpu();
    }
}

// Boxes of one unit in a grid of small, spread ones that the camera sees whole.
void VisibleBoxes(benchmark::State& state) {
    if (!OpenScreen(state)) return;
    auto count = static_cast<int>(state.range(0));
    RenderSettings::fog = true;
    RenderSettings::fogEnd = 100;
    Ref<Light> sun = Object::Create("sun")->Add<Light>();
    sun->kind = Light::Kind::Directional;
    sun->object()->SetRotation(Euler(50, 30, 0));
    auto material = std::make_shared<Material>(LoadAsset<Shader>("lit"));
    auto mesh = Box();
    // Rounded up so that the square grid has a cell for each box: 1000 boxes give side 32, spacing
    // 1.25 and a last row of 8.
    int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int index = 0; index < count; ++index) {
        Ref<Object> box = Object::Create("box");
        float spacing = 40.f / static_cast<float>(side);
        int column = index % side - side / 2, row = index / side - side / 2;
        // Rows stand closer than columns, near the screen's 720 to 1280. A box's diagonal is about
        // 0.52 of the spacing, so turned boxes still do not touch.
        box->SetPosition({static_cast<float>(column) * spacing, static_cast<float>(row) * spacing * 0.55f, 0});
        box->SetLocalScale(Vec3{spacing * 0.3f});
        box->SetRotation(Euler(20, 30, 0));
        Ref<MeshRenderer> renderer = box->Add<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetSharedMaterial(material);
    }
    SceneCamera(Camera::Clear::Color);
    DrawFrames(state);
    state.counters["triangles"] = count * kTrianglesPerBox;
    ResetWorld();
}

// What clearing and one full-screen pass cost: the sky over an empty scene.
void SkyLayer(benchmark::State& state) {
    if (!OpenScreen(state)) return;
    auto sky = std::make_shared<Material>(LoadAsset<Shader>("sky"));
    RenderSettings::skybox = sky;
    // Both runs load the sky material, so their difference is the cost of drawing the sky.
    SceneCamera(state.range(0) ? Camera::Clear::Sky : Camera::Clear::Color);
    DrawFrames(state);
    ResetWorld();
}

BENCHMARK(VisibleBoxes)->ArgName("boxes")->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(SkyLayer)->ArgName("sky")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
