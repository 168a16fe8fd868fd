/*
 * Builds map files in memory, feeds them to ReadMap, and checks the world that comes back, the
 * lines the item journal collected and the errors logged. One sample world is written in five
 * format versions, so a single set of expectations shows what each version keeps, converts or
 * drops. Where a load must fail, the test expects no world and takes the logged errors straight
 * after the read, so that the next check sees only its own.
 */
#include "game/world/map_reader.h"

#include "engine/base/compress.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/support/scene_test.h"

namespace velk::map {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class MapReaderTest : public SceneTest {
protected:
    std::optional<CubeWorld> Read(const engine::Bytes& file) { return ReadMap(file, types, journal); }

    CubeTypes types = TestCubeTypes();
    // One journal serves every Read in a test, so its lines add up across reads. Its reads and
    // freeReads entries set how many bytes an item takes from its record.
    ItemJournal journal;
};

CubeWorld SampleWorld(int version) {
    CubeWorld world(17, 5, 16);
    world.skybox = 3;
    world.cubes.Set(1, 0, 1, kStone, 0);
    world.cubes.Set(2, 1, 2, kLamp, 8);
    world.cubes.Set(3, 0, 3, kOldLamp, 7);
    // Type 290 does not fit in a byte and is placed only from 0x0A03 on. It sits at x = 16, the
    // last column of a world 17 wide.
    if (version >= 0x0A03) world.cubes.Set(16, 2, 3, 290, 4);
    return world;
}

const std::vector<PlacedItem> kPlaced = {{12, 3, 4, 5, 7, {1, 2, 3}}};
const std::vector<FreeItem> kFree = {{3, {9}}};

// The lines are the journal's whole output in order: items made from cubes, then placed items,
// then free ones.
struct VersionCase {
    int version;
    int skybox;
    std::vector<std::string> lines;
    int oldLampType, oldLampData;
};

class MapVersionTest : public MapReaderTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(MapVersionTest, EachVersionReadsItsCubesAndItems) {
    const VersionCase& c = GetParam();
    // The placed item's record is 1 2 3 but only two bytes are taken. The free item after it must
    // still read correctly, so the reader has to advance by the record's length and not by what
    // was consumed.
    journal.reads[ItemId(3, 4, 5)] = 2;
    journal.freeReads[3] = 1;
    auto world = Read(MapFile(c.version, SampleWorld(c.version), kPlaced, kFree));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->sizeX, 17);
    EXPECT_EQ(world->sizeY, 5);
    EXPECT_EQ(world->skybox, c.skybox);
    EXPECT_EQ(world->cubes.Type(1, 0, 1), kStone);
    EXPECT_EQ(world->cubes.Type(2, 1, 2), kLamp);
    EXPECT_EQ(world->cubes.Data(2, 1, 2), 8);
    // Up to 0x0A02 the old lamp turns into kOldLampCube plus item 5; from 0x0A03 the cube keeps
    // its type and no item is made for it.
    EXPECT_EQ(world->cubes.Type(3, 0, 3), c.oldLampType);
    EXPECT_EQ(world->cubes.Data(3, 0, 3), c.oldLampData);
    EXPECT_EQ(world->cubes.Type(16, 2, 3), c.version >= 0x0A03 ? 290 : 0);
    EXPECT_THAT(journal.lines, ElementsAreArray(c.lines));
}

// An id packs the position as y * 65536 + z * 256 + x, so (2, 1, 2) gives 65536 + 512 + 2 = 66050.
// The turn here is the cube's data divided by four: 8 gives 2, and the old lamp's 7 gives 1.
const std::string kLampLine = "item 7 turned 2 at 2 1 2 id 66050";
const std::string kOldLampLine = "item 5 turned 1 at 3 0 3 id 771";

INSTANTIATE_TEST_SUITE_P(
    Versions, MapVersionTest,
    ::testing::Values(
        VersionCase{
            0x0A01, 0, {kLampLine, kOldLampLine, "dropped record of 263427", "free item 3: 9"}, kOldLampCube, 7},
        VersionCase{
            0x0A02, 0, {kLampLine, kOldLampLine, "dropped record of 263427", "free item 3: 9"}, kOldLampCube, 7},
        VersionCase{0x0A03,
                    0,
                    {kLampLine, "item 12 turned 1 at 3 4 5 id 263427", "record of 263427: 1 2", "free item 3: 9"},
                    kOldLamp,
                    7},
        VersionCase{0x0A04,
                    3,
                    {kLampLine, "item 12 turned 1 at 3 4 5 id 263427", "record of 263427: 1 2", "free item 3: 9"},
                    kOldLamp,
                    7},
        VersionCase{0x0A05,
                    3,
                    {kLampLine, "item 12 turned 1 at 3 4 5 id 263427", "record of 263427: 1 2", "free item 3: 9"},
                    kOldLamp,
                    7}),
    [](const auto& info) { return fmt::format("Version{:04X}", info.param.version); });

TEST_P(MapVersionTest, EveryCutOrDamagedCopyEndsInALoggedError) {
    const VersionCase& c = GetParam();
    engine::Bytes body = MapBody(c.version, SampleWorld(c.version), kPlaced, kFree);
    // The body must be longer than 300 bytes in every version, or the iterator built from a cut
    // would run past its end.
    std::vector<std::size_t> cuts = {
        0, 1, 3, 5, 7, 300, body.size() - 12, body.size() - 6, body.size() - 3, body.size() - 1};
    for (std::size_t cut : cuts) {
        // The shortened body is deflated afresh, so the stream itself is whole and the map reader
        // has to notice the missing bytes.
        engine::Bytes shorter(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(Read(engine::Deflate(shorter))) << "cut at " << cut;
        EXPECT_THAT(TakeErrors(), Not(IsEmpty())) << "cut at " << cut;
    }
    engine::Bytes file = MapFile(c.version, SampleWorld(c.version), kPlaced, kFree);
    engine::Bytes cutFile(file.begin(), file.end() - 5);
    EXPECT_FALSE(Read(cutFile));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("does not inflate")));
    // Where the damage shows depends on the byte hit, so any logged error will do.
    engine::Bytes flipped = file;
    flipped[flipped.size() / 2] ^= 0x5a;
    EXPECT_FALSE(Read(flipped));
    EXPECT_THAT(TakeErrors(), Not(IsEmpty()));
}

TEST_F(MapReaderTest, TheSmallestBodyIsFifteenBytes) {
    // The version with its low byte first, three sizes of 16, then ten zeros: 2 + 3 + 10 = 15.
    engine::Bytes body = {0x05, 0x0A, 0x10, 0x10, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(MapBody(0x0A05, CubeWorld(16, 16, 16)), body);
    auto world = Read(engine::Deflate(body));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->sizeZ, 16);
    // A world without cubes leaves this pointer null, so users of ChunkAt must expect that.
    EXPECT_EQ(world->cubes.ChunkAt(0, 0, 0), nullptr);
    EXPECT_THAT(journal.lines, IsEmpty());
}

TEST_F(MapReaderTest, TheFirstVersionDropsHighTypesButThoseItKeepsAreOldItems) {
    CubeWorld world(16, 1, 16);
    world.cubes.Set(0, 0, 0, 300, 4);
    world.cubes.Set(1, 0, 0, 277, 2);
    journal.templates = 200;
    auto read = Read(MapFile(0x0A01, world));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cubes.Type(0, 0, 0), 0);
    // Only the type is cleared. The data stays, so nonzero data does not prove that a cube is
    // there.
    EXPECT_EQ(read->cubes.Data(0, 0, 0), 4);
    EXPECT_EQ(read->cubes.Type(1, 0, 0), 0);
    EXPECT_THAT(journal.lines, ElementsAre("item 122 turned 2 at 1 0 0 id 1"));
}

TEST_F(MapReaderTest, BadIndicesFromTheFileAreLoggedAndStopTheLoad) {
    CubeWorld world(16, 1, 16);
    world.cubes.Set(0, 0, 0, 4000, 0);
    EXPECT_FALSE(Read(MapFile(0x0A05, world)));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("type 4000")));

    // Taking four bytes from a record of three fails the whole load, while taking too few, as in
    // the version test, does not.
    journal.reads[ItemId(3, 4, 5)] = 4;
    EXPECT_FALSE(Read(MapFile(0x0A05, CubeWorld(16, 16, 16), kPlaced)));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("read past its record")));
}

TEST_F(MapReaderTest, ItemsWithoutTemplatesAreLoggedAndTheirRecordsDropped) {
    // An unknown item costs only its own record: free item 3 is still read after 501. Only the
    // placed item leaves a dropped line, and an empty record prints nothing after the colon.
    auto world = Read(MapFile(0x0A05, CubeWorld(16, 16, 16), {{500, 1, 1, 1, 0, {1}}}, {{501, {2}}, {3, {}}}));
    ASSERT_TRUE(world);
    EXPECT_THAT(TakeErrors(), ElementsAre("No item 500 prefab ", "No item 501 prefab "));
    EXPECT_THAT(journal.lines, ElementsAre("dropped record of 65793", "free item 3:"));
}

TEST_F(MapReaderTest, FilesThatHoldNoMapAreLogged) {
    // These two bytes are a common zlib header with no data behind it, and they draw a different
    // message from text that was never compressed.
    EXPECT_FALSE(Read({0x78, 0x9c}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("holds no map")));
    EXPECT_FALSE(Read(engine::ToBytes("plain text")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("does not inflate")));
    // An unknown version is an image map, and this one has the wrong number of pixels.
    EXPECT_FALSE(Read(engine::Deflate(engine::Bytes{0x06, 0x0A, 16, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_THAT(TakeErrors(), ElementsAre("Bad map size"));
}

}  // namespace
}  // namespace velk::map
