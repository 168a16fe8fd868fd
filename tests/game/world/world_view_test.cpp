#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/host/window.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "game/world/block_script.h"
#include "game/world/world_cubes.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Draws off screen at 512 x 288, a size to look at.
class WorldViewTest : public SceneTest {
protected:
    void SetUp() override {
        engine::Window& window = engine::Window::Instance();
        constexpr engine::Vec2Int kSize{512, 288};
        if (!window.isOpen() && !window.Open("world view test", kSize, engine::Window::Mode::OffScreen)) {
            TakeErrors();
            FAIL() << "No off-screen GL ES 3 context could be made here; drawing tests need Mesa's EGL";
        }
        window.SetSize(kSize);
    }
};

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

struct MapView {
    std::string map;
    std::size_t items;
    engine::Color fog;
};

// Also writes screenshots/<map>_<view>.png into the build folder, to be looked at.
TEST_F(WorldViewTest, EachMapIsDrawnLitFromTheGroundFromAboveAndIndoors) {
    std::vector<MapView> maps = {
        {"dockyard", 20, engine::Color::FromBytes(0xd3, 0xe4, 0xef)},  // nine lamps on each half, a door and its button
        {"oasis", 26, engine::Color::FromBytes(0xf0, 0xdc, 0xb4)},
        {"snowbase", 16, engine::Color::FromBytes(0xe6, 0xee, 0xf5)},
        {"shapes", 0, engine::Color::FromBytes(0xd3, 0xe4, 0xef)},
        {"sr_tutorial", 28, engine::Color::FromBytes(0xd3, 0xe4, 0xef)},
        {"sr_polygon", 5, engine::Color::FromBytes(0xd3, 0xe4, 0xef)},
        {"bh_rooftops", 9, engine::Color::FromBytes(0xf2, 0x9a, 0x52)},  // the exit trigger and eight lamps
        {"br_highlands", 14,
         engine::Color::FromBytes(0xb8, 0xd4, 0xe8)},  // a lamp in each house and barn, two on the fort
    };
    for (const MapView& map : maps) {
        engine::LoadScene("test/" + map.map + "_view");
        RunFrames(1);
        auto cubes = engine::FindFirst<WorldCubes>();
        ASSERT_TRUE(cubes) << map.map;
        auto file = engine::ReadFile(engine::BakedFolder() / ("maps/" + map.map + ".bytes"));
        ASSERT_TRUE(file) << map.map;
        ASSERT_TRUE(
            cubes->LoadWorld(engine::ByteView(reinterpret_cast<const std::uint8_t*>(file->data()), file->size())));
        EXPECT_EQ(cubes->gameItems().size(), map.items) << map.map;

        std::vector<std::string> views = {"ground camera", "air camera", "inside camera"};
        for (const std::string& view : views) {
            for (const std::string& other : views)
                engine::FindObject(other, engine::Search::All)->SetActive(other == view);
            engine::RunFrame(1.0 / 60, true);
            engine::Picture picture = engine::CaptureFrame();
            ASSERT_FALSE(picture.empty());
            std::string name = map.map + "_" + view.substr(0, view.find(' ')) + ".png";
            engine::SaveScreenshot(engine::BakedFolder().parent_path() / "screenshots" / name);
            EXPECT_GT(Covered(picture, map.fog), 0.4f) << name;
        }
    }
}

}  // namespace
}  // namespace velk
