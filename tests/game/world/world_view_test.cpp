#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/host/window.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "game/world/render_block.h"
#include "game/world/world_cubes.h"
#include "tests/engine/render/render_fixture.h"

namespace velk {
namespace {

class WorldViewTest : public engine::RenderTest {};

// The share of the picture that is neither sky nor fog: what the world covers.
float Covered(const engine::Picture& picture, engine::Color sky) {
    int covered = 0;
    for (int y = 0; y < picture.size.y; ++y)
        for (int x = 0; x < picture.size.x; ++x) {
            engine::Color c = picture.At(x, y);
            covered += std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 0.08f;
        }
    return static_cast<float>(covered) / static_cast<float>(picture.size.x * picture.size.y);
}

// Also writes screenshots/dockyard_<view>.png beside the tests, to be looked at.
TEST_F(WorldViewTest, TheDockyardIsDrawnLitFromTheGroundFromAboveAndIndoors) {
    engine::Window::Instance().SetSize({640, 360});
    engine::LoadScene("test/dockyard_view");
    RunFrames(1);
    auto cubes = engine::FindFirst<WorldCubes>();
    ASSERT_TRUE(cubes);
    auto file = engine::ReadFile(engine::BakedFolder() / "maps/dockyard.bytes");
    ASSERT_TRUE(file);
    ASSERT_TRUE(cubes->LoadWorld(engine::ByteView(reinterpret_cast<const std::uint8_t*>(file->data()), file->size())));
    EXPECT_EQ(cubes->gameItems().size(), 18u);  // nine lamps on each half
    TakeErrors();

    const engine::Color fog{0xd3 / 255.f, 0xe4 / 255.f, 0xef / 255.f, 1};
    std::vector<std::string> views = {"ground camera", "air camera", "warehouse camera"};
    for (const std::string& view : views) {
        for (const std::string& other : views) engine::FindObject(other, engine::Search::All)->SetActive(other == view);
        engine::Picture picture = Draw();
        ASSERT_FALSE(picture.empty());
        std::string name = view.substr(0, view.find(' '));
        engine::SaveScreenshot(std::filesystem::path("screenshots") / ("dockyard_" + name + ".png"));
        EXPECT_GT(Covered(picture, fog), 0.4f) << view;
    }
}

}  // namespace
}  // namespace velk
