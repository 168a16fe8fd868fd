/*
 * Bakes maps from their YAML sources and checks both outcomes. The good map is read back with the
 * game's own reader and compared cell by cell with the built world, then its navigation mesh,
 * minimap and the file from the build are checked, so baking has to give the same bytes each time.
 * The faulty maps are written to a temporary content folder, and each must be refused with an
 * error that names its file and line.
 */
#include "tools/bake/maps/map_bake.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/navigation/nav_mesh.h"
#include "game/world/map_reader.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/support/scene_test.h"

namespace velk::bake {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using MapBakeTest = SceneTest;

// These must agree with the type numbers that world/bake_cubes gives to stone and brick, since the
// baked cells hold numbers and not names.
constexpr int kStone = 1, kBrick = 2;

TEST_F(MapBakeTest, AGoodMapBakesAndReadsBackToTheSameCubes) {
    auto baked = BakeMap("maps/test/yard");
    ASSERT_TRUE(baked);
    const map::CubeWorld& built = baked->build.world;
    auto types = engine::LoadAsset<CubeAssets>("world/bake_cubes")->Types();
    // Takes down what the reader reports about items, as lines that can be compared in order.
    map::testing::ItemJournal journal;
    auto read = map::ReadMap(baked->file, *types, journal);
    ASSERT_TRUE(read);
    // Has to hold before the loops below, which use the sizes read back to index both worlds.
    ASSERT_EQ(std::tie(read->sizeX, read->sizeY, read->sizeZ, read->skybox),
              std::tie(built.sizeX, built.sizeY, built.sizeZ, built.skybox));
    EXPECT_EQ(read->skybox, 2);
    // Counted and checked once, so that a shifted map gives one failure and not thousands.
    int differing = 0;
    for (int x = 0; x < read->sizeX; ++x)
        for (int y = 0; y < read->sizeY; ++y)
            for (int z = 0; z < read->sizeZ; ++z) differing += read->cubes.Get(x, y, z) != built.cubes.Get(x, y, z);
    EXPECT_EQ(differing, 0);
    // The lamp and its copy on the other half, turned to face the other way.
    int id = map::ItemId(5, 2, 3), copy = map::ItemId(26, 2, 28);
    EXPECT_THAT(journal.lines,
                ElementsAre(fmt::format("item 7 turned 0 at 5 2 3 id {}", id), fmt::format("record of {}:", id),
                            fmt::format("item 7 turned 3 at 26 2 28 id {}", copy), fmt::format("record of {}:", copy)));

    // What the source says, read back: the hollow shell, the ramp and the pillar turned by a stamp and by the mirror,
    // the pool's level.
    using Cell = std::pair<int, int>;
    // The first cell lies in the shell's wall, the second inside it, where hollow leaves air.
    EXPECT_EQ(read->cubes.Get(0, 3, 9), Cell(kStone, 0));
    EXPECT_EQ(read->cubes.Get(9, 3, 9), Cell(0, 0));
    EXPECT_EQ(read->cubes.Get(5, 1, 6), Cell(kStone, 4));
    EXPECT_EQ(read->cubes.Get(18, 3, 8), Cell(kBrick, 0));
    EXPECT_EQ(read->cubes.Get(14, 1, 9), Cell(kStone, 4));
    EXPECT_EQ(read->cubes.Get(19, 1, 8), Cell(kStone, 5));
    // The mirror image of (19, 1, 8) above, as 31 - 19 = 12 and 31 - 8 = 23; its second number
    // changes from 5 to 6 because the cube is turned as well as moved.
    EXPECT_EQ(read->cubes.Get(12, 1, 23), Cell(kStone, 6));
    EXPECT_EQ(read->cubes.Get(21, 0, 5), Cell(map::kWaterType, 6));
    EXPECT_EQ(read->cubes.Get(10, 0, 26), Cell(map::kWaterType, 6));
    EXPECT_EQ(read->cubes.Type(12, 1, 20), 65);

    auto mesh = engine::NavMesh::FromBytes(baked->navMesh);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->FindPath({4, 0.5f, 10}, {26, 0.5f, 12}).status, engine::NavPathStatus::Complete);
    EXPECT_EQ(mesh->FindPath({4, 0.5f, 10}, {5, 1.5f, 3}).status, engine::NavPathStatus::Complete);  // up the ramp
    // A PNG begins with an 8-byte signature whose second to fourth bytes spell its name. The width
    // follows in bytes 16 to 19, highest byte first, so byte 19 alone holds a width below 256.
    ASSERT_GT(baked->minimap.size(), 24u);
    EXPECT_EQ(baked->minimap.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(baked->minimap[19]), 64);  // two pixels a cell, 32 cells wide

    // The build baked the same map.
    EXPECT_EQ(engine::ReadFile(engine::BakedFolder() / "maps/test/yard.bytes"),
              std::string(baked->file.begin(), baked->file.end()));
}

// A walled hall of 16 x 6 x 16 with a ceiling at y 4, and the faults that each case adds.
constexpr const char* kHall = R"(cubeAssets: world/bake_cubes
size: [16, 6, 16]
build:
  - {fill: [[0, 0, 0], [15, 4, 15]], cube: stone, hollow: true}
)";

// One faulty map. The name becomes the file name of both map and scene, which is how the two
// belong together, and the error begins with the line number that is expected.
struct BadMap {
    std::string name;
    std::string map;    // the hall's first line is line 1
    std::string scene;  // empty for none
    std::string error;  // after the file's name
};

// Fills every second cell of the hall, 98 in each of 29 layers or 2842 cubes, so that no two of
// them share a face and none hides a side of another. All lie within one square of 16 x 16
// columns, whose budget they are meant to exceed.
std::string Checkerboard() {
    std::string fills;
    for (int y = 1; y < 30; ++y)
        for (int x = 1; x < 15; ++x)
            for (int z = 1; z < 15; ++z)
                if ((x + y + z) % 2 == 0)
                    fills += fmt::format("  - {{fill: [[{0}, {1}, {2}], [{0}, {1}, {2}]], cube: stone}}\n", x, y, z);
    // Later fills replace earlier ones: the air opens the shell's top at y 30 but leaves its outer
    // ring, and y 31 stays empty, so neither the boundary nor the top layer is at fault before the
    // budget is.
    return "cubeAssets: world/bake_cubes\nsize: [16, 32, 16]\nbuild:\n  - {fill: [[0, 0, 0], [15, 30, 15]], cube: "
           "stone, hollow: true}\n  - {fill: [[1, 30, 1], [14, 30, 14]], cube: air}\n" +
           fills;
}

// Each line of the board ends with a line break, so this is also the number of its last line,
// where the budget error is expected.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(MapBakeTest, MapsThatTheGameCannotShowOrPlayAreRefusedWithTheirFileAndLine) {
    std::string board = Checkerboard();
    // Reaches from the floor to just under the ceiling and across the whole depth, so the spawns
    // at x 3 and x 12 are cut off from each other.
    std::string wall = "  - {fill: [[8, 1, 0], [8, 3, 15]], cube: stone}\n";
    std::string twoSpawns =
        "- {tag: RespawnRed, position: [3, 0.5, 3]}\n- {tag: RespawnBlue, position: [12, 0.5, 12]}\n";
    std::vector<BadMap> cases = {
        {"narrow", "cubeAssets: world/bake_cubes\nsize: [20, 6, 16]\nbuild: []\n", "",
         "2: the world's x is 20; it must be a multiple of 16 up to 240"},
        {"wide", "cubeAssets: world/bake_cubes\nsize: [256, 6, 16]\nbuild: []\n", "",
         "2: a side of the world is a whole number from 1 to 255, not 256"},
        {"budget", board, "", fmt::format("{}: the cubes of x 0..15, z 0..15 need more than", Lines(board))},
        {"gap", std::string(kHall) + "  - {fill: [[0, 1, 5], [0, 2, 5]], cube: air}\n", "",
         "5: the boundary wall has a gap at (0, 1, 5)"},
        {"roofless",
         "cubeAssets: world/bake_cubes\nsize: [16, 6, 16]\nbuild:\n  - {fill: [[0, 0, 0], [15, 0, 15]], cube: stone}\n",
         "", "2: the boundary wall has a gap at (0, 1, 0)"},
        {"top", std::string(kHall) + "  - {fill: [[5, 5, 5], [5, 5, 5]], cube: brick}\n", "",
         "5: the top layer (y 5) is kept free, but (5, 5, 5) holds a cube"},
        {"buried", kHall,
         "- {name: a, tag: Respawn, position: [3, 0.5, 3]}\n- {name: b, tag: Respawn, position: [5, 0, 5]}\n",
         "2: the Respawn point (5, 0, 5) stands in a wall: the cube (5, 0, 5)"},
        {"split", std::string(kHall) + wall, twoSpawns, "2: the RespawnBlue point (12, 0.5, 12) cannot be walked to"},
        {"floating", kHall, "- {tag: Respawn, position: [3, 0.5, 3]}\n- {tag: Waypoint, position: [6, 2.2, 6]}\n",
         "2: the Waypoint point (6, 2.2, 6) is not on the navigation mesh"},
        {"unknown", std::string(kHall) + "  - {fill: [[2, 1, 2], [3, 1, 3]], cube: brikc}\n", "",
         "5: there is no cube type \"brikc\""},
        {"outside", std::string(kHall) + "  - {fill: [[2, 1, 2], [16, 1, 3]], cube: brick}\n", "",
         "5: the cell (16, 1, 3) lies outside the world of 16 x 6 x 16"},
        {"noitem", std::string(kHall) + "  - {item: 9, at: [2, 1, 2]}\n", "",
         "5: the cube assets have no item template 9"},
        {"sizeless", "cubeAssets: world/bake_cubes\nbuild: []\n", "", "1: a map needs its size, [x, y, z] in cells"},
        {"loop",
         std::string(kHall) +
             "  - {stamp: again, at: [2, 1, 2]}\nstamps:\n  again:\n    - {stamp: again, at: [0, 0, 0]}\n",
         "", "8: stamps lie more than 8 deep"},
    };
    engine::TemporaryFolder folder;
    for (const BadMap& c : cases) {
        engine::WriteFile(folder.path() / ("maps/bad/" + c.name + ".yaml"), c.map);
        if (!c.scene.empty()) engine::WriteFile(folder.path() / ("scenes/bad/" + c.name + ".yaml"), c.scene);
    }
    // Declared after the folder and so destroyed before it: the content folder is withdrawn before
    // its files are deleted.
    engine::Subscription including = engine::IncludeContentFolder(folder.path());
    for (const BadMap& c : cases) {
        EXPECT_FALSE(BakeMap("maps/bad/" + c.name)) << c.name;
        // Faults of a spawn or way point are reported in the scene file, all others in the map.
        // The word "point" in the expected text makes the choice, so a map fault in a case that
        // has a scene must not contain it.
        std::string file =
            (c.scene.empty() || c.error.find("point") == std::string::npos ? "maps/bad/" : "scenes/bad/") + c.name +
            ".yaml:";
        // Taking the errors empties the list, so each case is judged by its own and the fixture
        // finds none at the end. Further errors beside the expected one are allowed.
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(file + c.error))) << c.name;
    }
}

}  // namespace
}  // namespace velk::bake
