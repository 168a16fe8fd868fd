/*
 * Gives drawing tests one off-screen window and short ways to fill a scene with meshes, materials
 * and a camera. A test builds its objects, adds a camera, then calls Draw, which runs a frame and
 * returns its pixels. The window is a shared instance that stays open from test to test, while the
 * scene objects are made anew by the calls.
 */
#include "tests/engine/render/render_fixture.h"

#include "engine/assets/assets.h"
#include "engine/host/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/frame.h"

namespace engine {

void RenderTest::SetUp() {
    Window& window = Window::Instance();
    // Opened by the first test that gets here and reused afterwards. On failure the logged errors
    // are taken first, and FAIL leaves SetUp, so gtest skips the test body.
    if (!window.isOpen() && !window.Open("render test", kSize, Window::Mode::OffScreen)) {
        TakeErrors();
        FAIL() << "No off-screen GL ES 3 context could be made here; drawing tests need Mesa's EGL";
    }
    window.SetSize(kSize);
}

std::shared_ptr<Mesh> RenderTest::Cube() {
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.f, 1.f}) {
            Vec3 normal{0};
            normal[axis] = side;
            Vec3 u{0}, v{0};
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The axes u and v follow `axis` cyclically, so u x v points along +axis. Swapping
            // them for the negative side turns the winding with the normal, and triangles stay
            // counter-clockwise seen from outside.
            if (side < 0) std::swap(u, v);
            auto base = static_cast<std::uint32_t>(positions.size());
            for (const Vec2& corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                // For axis 0 and side 1 the first corner is (1, -1, -1) * 0.5 = (0.5, -0.5, -0.5).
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

std::shared_ptr<Mesh> RenderTest::Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetNormals(std::vector<Vec3>(4, Vec3{0, 0, -1}));
    mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Counter-clockwise seen from -z, in agreement with the normals.
    mesh->SetIndices({0, 1, 2, 2, 3, 0});
    return mesh;
}

std::shared_ptr<Material> RenderTest::MakeMaterial(std::string_view shader, Color color) {
    auto material = std::make_shared<Material>(LoadAsset<Shader>(shader));
    material->SetColor(color);
    return material;
}

Ref<Object> RenderTest::AddBox(Vec3 position, std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh) {
    Ref<Object> box = Object::Create("box");
    box->SetPosition(position);
    Ref<MeshRenderer> renderer = box->Add<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return box;
}

Ref<Camera> RenderTest::AddCamera(Vec3 position) {
    Ref<Object> holder = Object::Create("camera");
    holder->SetPosition(position);
    Ref<Camera> camera = holder->Add<Camera>();
    camera->clear = Camera::Clear::Color;
    camera->background = kBlack;
    return camera;
}

Picture RenderTest::Draw() {
    RunFrame(1.0 / 60, true);
    return CaptureFrame();
}

std::string Describe(Color color) {
    // Values are scaled but not clamped: 0.2 prints as 51, and 2 as 510.
    return fmt::format("({}, {}, {}, {})", RoundToInt(color.r * 255), RoundToInt(color.g * 255),
                       RoundToInt(color.b * 255), RoundToInt(color.a * 255));
}

}  // namespace engine
