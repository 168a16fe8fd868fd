#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "game/world/world_cubes.h"
#include "game/world/world_light.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using TutorialMapTest = SceneTest;

// The hall is roofed, so lamps alone light it: every open cell a recruit stands or looks in, from its shutter to its
// plinths and from wall to wall, gets enough of their light that nothing there is drawn black.
TEST_F(TutorialMapTest, LampsLightEveryStretchOfTheHall) {
    engine::Ref<engine::Object> holder = engine::Object::Create("WorldCubes");
    holder->SetActive(false);
    auto cubes = holder->Add<WorldCubes>();
    cubes->assets = engine::LoadAsset<CubeAssets>("world/cube_assets");
    holder->SetActive(true);
    auto file = engine::ReadFile(engine::BakedFolder() / "maps/sr_tutorial.bytes");
    ASSERT_TRUE(file);
    ASSERT_TRUE(cubes->LoadWorld(engine::ByteView(reinterpret_cast<const std::uint8_t*>(file->data()), file->size())));
    const map::WorldLight* light = cubes->light();
    ASSERT_TRUE(light && cubes->world() && cubes->types());

    constexpr int kFeet = 2, kEye = 3;  // the cells of a recruit on the hall's floor
    constexpr int kLeastLight = 64;     // of 240
    int darkest = 240, atX = 0, atZ = 0;
    for (int z = 52; z <= 99; ++z) {
        for (int x = 17; x <= 31; ++x) {
            for (int y : {kFeet, kEye}) {
                if (!map::LetsLightIn(cubes->world()->cubes, *cubes->types(), x, y, z)) continue;
                int level = std::max({light->sun.Get(x, y, z), light->lightR.Get(x, y, z), light->lightG.Get(x, y, z),
                                      light->lightB.Get(x, y, z)});
                if (level < darkest) darkest = level, atX = x, atZ = z;
            }
        }
    }
    EXPECT_GE(darkest, kLeastLight) << "the hall is dark at x " << atX << ", z " << atZ;
}

}  // namespace
}  // namespace velk
