#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/frame.h"
#include "game/world/world_cubes.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

class WorldWalkTest : public SceneTest {
protected:
    WorldWalkTest() {
        auto holder = engine::Object::Create("WorldCubes");
        holder->SetActive(false);
        cubes = holder->Add<WorldCubes>();
        cubes->assets = engine::LoadAsset<CubeAssets>("world/cube_assets");
        holder->SetActive(true);
    }

    bool Load(const std::string& map) {
        auto file = engine::ReadFile(engine::BakedFolder() / (map + ".bytes"));
        return file &&
               cubes->LoadWorld(engine::ByteView(reinterpret_cast<const std::uint8_t*>(file->data()), file->size()));
    }

    engine::Ref<WorldCubes> cubes;
};

struct Walk {
    std::string name;
    Vec3 feet;       // where the walk starts
    Vec3 direction;  // along the ground
    int steps;       // of 0.02 s
    Vec3 low, high;  // the box the feet end in
};

// A figure of the player's size, which climbs slopes up to 50 degrees and steps of 0.3, walks each ramp of the
// dockyard up to the height it leads to.
TEST_F(WorldWalkTest, AFigureWalksUpEveryRampOfTheDockyard) {
    ASSERT_TRUE(Load("maps/dockyard"));
    constexpr float kSpeed = 5 * 0.02f, kFall = 0.2f;  // per physics step
    std::vector<Walk> walks = {
        {"onto the red base and into its bunker", {31.5f, 1.5f, 18}, {0, 0, -1}, 200, {31, 4.45f, 1}, {32, 4.6f, 3}},
        {"onto the red base from its side", {14, 1.5f, 8}, {1, 0, 0}, 80, {20, 4.45f, 7}, {24, 4.6f, 9}},
        {"up to the gallery", {48, 1.5f, 29}, {1, 0, 0}, 200, {56, 5.45f, 28}, {62, 5.6f, 30}},
        {"out of the canal", {5.5f, 0.5f, 20}, {0, 0, -1}, 120, {5, 1.45f, 7}, {6, 1.6f, 9}},
        {"out of the canal's other end", {5.5f, 0.5f, 35}, {0, 0, 1}, 80, {5, 1.45f, 42}, {6, 1.6f, 44}},
        {"up to the blue half's gallery", {15, 1.5f, 66}, {-1, 0, 0}, 200, {1, 5.45f, 65}, {7, 5.6f, 67}},
        {"onto the blue base and into its bunker", {31.5f, 1.5f, 77}, {0, 0, 1}, 200, {31, 4.45f, 92}, {32, 4.6f, 94}},
    };
    for (const Walk& walk : walks) {
        auto figure = engine::Object::Create(walk.name);
        auto controller = figure->Add<engine::CharacterController>();
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        controller->SetSlopeLimit(50);
        figure->SetPosition(walk.feet + Vec3{0, 0.9f + controller->skinWidth(), 0});
        for (int step = 0; step < walk.steps; ++step) controller->Move(walk.direction * kSpeed - Vec3{0, kFall, 0});
        Vec3 feet = figure->position() - Vec3{0, 0.9f, 0};
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(feet, walk.low)) && glm::all(glm::lessThanEqual(feet, walk.high)))
            << walk.name << ": the feet end at " << feet.x << " " << feet.y << " " << feet.z;
        engine::Destroy(figure);
    }
}

}  // namespace
}  // namespace velk
