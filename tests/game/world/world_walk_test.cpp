/*
 * Walks a character controller along set routes over the baked battle maps and checks where its
 * feet end up, which shows that ramps, tunnels and doorways can be passed. Load builds one map at
 * a time under a fresh container, and the routes of a map share it. Each route gets a new figure,
 * moved in fixed steps without running frames in between. A route passes if the feet end inside
 * its box, whose narrow height range tells the upper floor from the ground.
 */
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
    // A world of its own under a new container; the last one is destroyed first.
    bool Load(const std::string& map) {
        // The frame after Destroy lets the old world leave the scene, so that its colliders don't
        // stand in the same place as the new ones.
        if (holder) {
            engine::Destroy(holder);
            RunFrames(1);
        }
        holder = engine::Object::Create("WorldCubes");
        // Kept inactive until the assets are set, so that the component has them by the time it is
        // activated.
        holder->SetActive(false);
        auto cubes = holder->Add<WorldCubes>();
        cubes->assets = engine::LoadAsset<CubeAssets>("world/cube_assets");
        holder->SetActive(true);
        auto file = engine::ReadFile(engine::BakedFolder() / (map + ".bytes"));
        // False if the file can't be read or the world refuses its bytes; the file is tested
        // first, before its data is touched.
        return file &&
               cubes->LoadWorld(engine::ByteView(reinterpret_cast<const std::uint8_t*>(file->data()), file->size()));
    }

    engine::Ref<engine::Object> holder;
};

struct Walk {
    std::string map;
    std::string name;
    Vec3 feet;       // where the walk starts
    Vec3 direction;  // along the ground
    int steps;       // of 0.02 s
    // Heights run from 0.05 below the floor to 0.1 above it: 4.45 to 4.6 for a floor at 4.5.
    Vec3 low, high;  // the box the feet end in
};

// A figure of the player's size, which climbs slopes up to 50 degrees and steps of 0.3, walks each ramp of the
// maps up to the height it leads to.
TEST_F(WorldWalkTest, AFigureWalksUpEveryRampOfTheBattleMaps) {
    // 5 units a second over 0.02 s make 0.1 a step. The fall of 0.2 is larger, so the figure is
    // pressed to the ground all the way and can't float past a ledge.
    constexpr float kSpeed = 5 * 0.02f, kFall = 0.2f;  // per physics step
    std::vector<Walk> walks = {
        {"maps/dockyard",
         "onto the red base and into its bunker",
         {31.5f, 1.5f, 18},
         {0, 0, -1},
         200,
         {31, 4.45f, 1},
         {32, 4.6f, 3}},
        {"maps/dockyard",
         "onto the red base from its side",
         {14, 1.5f, 8},
         {1, 0, 0},
         80,
         {20, 4.45f, 7},
         {24, 4.6f, 9}},
        {"maps/dockyard", "up to the gallery", {48, 1.5f, 29}, {1, 0, 0}, 200, {56, 5.45f, 28}, {62, 5.6f, 30}},
        {"maps/dockyard", "out of the canal", {5.5f, 0.5f, 20}, {0, 0, -1}, 120, {5, 1.45f, 7}, {6, 1.6f, 9}},
        {"maps/dockyard",
         "out of the canal's other end",
         {5.5f, 0.5f, 35},
         {0, 0, 1},
         80,
         {5, 1.45f, 42},
         {6, 1.6f, 44}},
        {"maps/dockyard",
         "up to the blue half's gallery",
         {15, 1.5f, 66},
         {-1, 0, 0},
         200,
         {1, 5.45f, 65},
         {7, 5.6f, 67}},
        {"maps/dockyard",
         "onto the blue base and into its bunker",
         {31.5f, 1.5f, 77},
         {0, 0, 1},
         200,
         {31, 4.45f, 92},
         {32, 4.6f, 94}},
        {"maps/oasis",
         "onto the red fort and into its keep",
         {31.5f, 2.5f, 18},
         {0, 0, -1},
         200,
         {31, 5.45f, 1},
         {32, 5.6f, 3}},
        {"maps/oasis", "onto the red fort from its side", {14, 2.5f, 8}, {1, 0, 0}, 80, {20, 5.45f, 7}, {24, 5.6f, 9}},
        {"maps/oasis", "up to the roof", {58, 2.5f, 31}, {0, 0, -1}, 150, {57, 7.45f, 14}, {59, 7.6f, 24}},
        {"maps/oasis", "through the pool", {27, 2.5f, 36}, {0, 0, 1}, 250, {26.5f, 2.45f, 59}, {27.5f, 2.6f, 62}},
        {"maps/oasis", "up to the blue half's roof", {5, 2.5f, 64}, {0, 0, 1}, 150, {4, 7.45f, 71}, {6, 7.6f, 81}},
        {"maps/snowbase",
         "onto the red station and into its hut",
         {31.5f, 2.5f, 18},
         {0, 0, -1},
         200,
         {31, 5.45f, 1},
         {32, 5.6f, 3}},
        {"maps/snowbase",
         "onto the red station from its side",
         {14, 2.5f, 8},
         {1, 0, 0},
         80,
         {20, 5.45f, 7},
         {24, 5.6f, 9}},
        {"maps/snowbase", "up onto the ridge", {36, 2.5f, 21}, {1, 0, 0}, 120, {44, 6.45f, 20}, {49, 6.6f, 22}},
        {"maps/snowbase", "through the tunnel", {52, 2.5f, 10}, {0, 0, 1}, 400, {51, 2.45f, 49}, {53, 2.6f, 60}},
        {"maps/snowbase",
         "up onto the blue half's ridge",
         {27, 2.5f, 74},
         {-1, 0, 0},
         120,
         {14, 6.45f, 73},
         {19, 6.6f, 75}},
    };
    // The routes are grouped by map, so remembering the last name means that each map is built
    // only once.
    std::string loaded;
    for (const Walk& walk : walks) {
        if (walk.map != loaded) ASSERT_TRUE(Load(loaded = walk.map)) << walk.map;
        auto figure = engine::Object::Create(walk.name);
        auto controller = figure->Add<engine::CharacterController>();
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        controller->SetSlopeLimit(50);
        // The controller's position is its middle, 0.9 above the feet for a height of 1.8. The
        // skin width is added so that the figure starts just clear of the floor and not touching
        // it.
        figure->SetPosition(walk.feet + Vec3{0, 0.9f + controller->skinWidth(), 0});
        // The route onto the red base from its side starts at x = 14 and makes 80 steps of 0.1, so
        // unhindered it ends at 22, inside its box of 20 to 24. Longer routes may have steps to
        // spare and end against a wall.
        for (int step = 0; step < walk.steps; ++step) controller->Move(walk.direction * kSpeed - Vec3{0, kFall, 0});
        // Only the half height is taken off, so a skin's width left under the figure counts as
        // height; the upper margin of the box has room for it.
        Vec3 feet = figure->position() - Vec3{0, 0.9f, 0};
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(feet, walk.low)) && glm::all(glm::lessThanEqual(feet, walk.high)))
            << walk.name << ": the feet end at " << feet.x << " " << feet.y << " " << feet.z;
        engine::Destroy(figure);
    }
}

}  // namespace
}  // namespace velk
