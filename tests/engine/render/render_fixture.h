#pragma once

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/screenshot.h"
#include "tests/support/scene_test.h"

namespace engine {

/// A scene test with an off-screen GL context of 64x64 pixels. Without a context each test fails and says why.
class RenderTest : public SceneTest {
public:
    static constexpr Vec2Int kSize{64, 64};

protected:
    void SetUp() override;

    /// A cube of one unit about the origin, with normals.
    static std::shared_ptr<Mesh> Cube();
    /// A square of one unit in the x-y plane, facing -z.
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Material> MakeMaterial(std::string_view shader, Color color = kWhite);
    static Ref<Object> AddBox(Vec3 position, std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh = Cube());
    /// At `position`, looking along +z.
    static Ref<Camera> AddCamera(Vec3 position = {0, 0, -3});
    /// Runs a frame that draws and reads it back.
    static Picture Draw();
};

/// Channels as bytes, for readable failures.
std::string Describe(Color color);

}  // namespace engine
