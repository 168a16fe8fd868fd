/*
 * Builds the pixel bytes of maps stored as pictures and checks the world and the journal lines
 * that come out of reading them. SmallImageMap writes cubes and object records at fixed offsets,
 * and the bytes reach ReadMap either deflated or wrapped in a PNG by Png. Both forms must give the
 * same result, so both go through ExpectSmallMap. The remaining tests cover the larger picture
 * size and input that is refused with a logged error.
 */
#include "engine/base/compress.h"
#include "game/world/map_reader.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/support/scene_test.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace velk::map {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::size_t kSide = 1024;
constexpr std::size_t kPixels = kSide * kSide;
// One and a half bytes per pixel: 1572864, which equals 128 * 128 * 96, so the records start right
// after the last cube's type.
constexpr std::size_t kSections = 12 * kPixels / 8;

// The pixel bytes of a small image map: types in the first half, data bytes from 2P on, objects behind the types.
engine::Bytes SmallImageMap(int areaType = 0) {
    engine::Bytes bytes(4 * kPixels);
    // x runs fastest, then z, then y: cube (2, 1, 3) is byte 2 + 128 * (3 + 128) = 16770.
    auto cell = [](int x, int y, int z) { return static_cast<std::size_t>(x + 128 * (z + 128 * y)); };
    auto set = [&](int x, int y, int z, int type, int data) {
        bytes[cell(x, y, z)] = static_cast<std::uint8_t>(type);
        bytes[2 * kPixels + cell(x, y, z)] = static_cast<std::uint8_t>(data);
    };
    set(0, 0, 0, 5, 3);
    set(1, 0, 0, kWaterType, 4);
    set(2, 1, 3, 155 + kLampItem, 8);
    auto put = [&](std::size_t at, engine::Bytes record) {
        std::copy(record.begin(), record.end(), bytes.begin() + at);
    };
    // Area 0: two corners, type, material and status, then two bytes the journal line does not
    // show, then the three props.
    put(kSections, {2, 3, 4, 5, 5, 6, static_cast<std::uint8_t>(areaType), 7, 1, 0, 0, 9, 1, 2});
    // Trigger 2, in records of 15 bytes that start 30720 bytes into the sections.
    put(kSections + 30720 + 2 * 15, {10, 2, 12, 0, 1, 4, 3, 8});
    // Wire 5, in records of 10 bytes. The fourth byte is the target kind plus one: 1 is reported
    // as target 0.
    put(kSections + 46080 + 5 * 10, {1, 2, 3, 1, 7, 8, 9});
    // A fourth byte of 0 marks an empty record, so wire 6 must not appear in the journal.
    put(kSections + 46080 + 6 * 10, {1, 2, 3, 0, 7, 8, 9});
    return bytes;
}

engine::Bytes Png(const engine::Bytes& pixels, int side) {
    // The map counts rows from the bottom; a PNG stores them from the top.
    std::size_t row = static_cast<std::size_t>(side) * 4;
    engine::Bytes flipped(pixels.size());
    for (int y = 0; y < side; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * (side - 1 - y)));
    engine::Bytes png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            // The first argument is the pointer passed to the writer, here the growing PNG.
            // Appending keeps the result whole however many pieces it arrives in.
            auto* bytes = static_cast<std::uint8_t*>(data);
            static_cast<engine::Bytes*>(out)->insert(static_cast<engine::Bytes*>(out)->end(), bytes, bytes + size);
        },
        &png, side, side, 4, flipped.data(), static_cast<int>(row));
    return png;
}

class ImageMapTest : public SceneTest {
protected:
    void ExpectSmallMap(const std::optional<CubeWorld>& world) {
        ASSERT_TRUE(world);
        EXPECT_EQ(world->sizeX, 128);
        EXPECT_EQ(world->sizeY, 96);
        EXPECT_EQ(world->cubes.Type(0, 0, 0), 5);
        // The byte in the picture is 3, but a plain cube does not keep it.
        EXPECT_EQ(world->cubes.Data(0, 0, 0), 0);
        EXPECT_EQ(world->cubes.WaterLevel(1, 0, 0), 4);
        EXPECT_EQ(world->cubes.Type(2, 1, 3), kLamp);
        EXPECT_EQ(world->cubes.Data(2, 1, 3), 8);
        // The id packs the cube as x + 256 * z + 65536 * y: 2 + 768 + 65536 = 66306. The match is
        // exact and ordered: items, areas, triggers, wires.
        EXPECT_THAT(journal.lines, ElementsAre("item 7 turned 2 at 2 1 3 id 66306",
                                               "area 0 from 2 3 4 to 5 5 6 type 0 material 7 status 1 props 9 1 2",
                                               "trigger 2 at 10 2 12 type 0 state 1 delay 4 activate 3 key 8",
                                               "wire 5 from 1 to 2 delay 3 target 0 at 7 8 9"));
    }

    CubeTypes types = TestCubeTypes();
    ItemJournal journal;
};

TEST_F(ImageMapTest, TheRawFormIsTheInflatedPixels) {
    ExpectSmallMap(ReadMap(engine::Deflate(SmallImageMap()), types, journal));
}

TEST_F(ImageMapTest, ThePngFormCountsRowsFromTheBottom) {
    ExpectSmallMap(ReadMap(Png(SmallImageMap(), kSide), types, journal));
}

TEST_F(ImageMapTest, TheBigPictureHoldsALargerWorld) {
    constexpr std::size_t kBig = 2048 * 2048;
    engine::Bytes bytes(4 * kBig + 3);  // bytes past the last whole pixel are ignored
    // The last x and the top layer of a world 224 by 125 by 224. This is byte 6223167, still below
    // the sections at 6291456.
    std::size_t cell = 223 + 224 * (5 + 224 * std::size_t{124});
    bytes[cell] = kStone;
    bytes[12 * kBig / 8 + 46080 + 3] = 2;
    auto world = ReadMap(engine::Deflate(bytes), types, journal);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->sizeX, 224);
    EXPECT_EQ(world->sizeY, 125);
    EXPECT_EQ(world->cubes.Type(223, 124, 5), kStone);
    EXPECT_THAT(journal.lines, ElementsAre("wire 0 from 0 to 0 delay 0 target 1 at 0 0 0"));
}

TEST_F(ImageMapTest, WrongSizesDamagedPicturesAndUnknownAreasAreLogged) {
    // A sound PNG of a size no map has, so the size is what gets refused and not the picture.
    EXPECT_FALSE(ReadMap(Png(engine::Bytes(8 * 8 * 4), 8), types, journal));
    EXPECT_THAT(TakeErrors(), ElementsAre("Bad map size"));
    engine::Bytes png = Png(SmallImageMap(), kSide);
    png.resize(png.size() / 2);
    EXPECT_FALSE(ReadMap(png, types, journal));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("damaged")));
    png.resize(20);
    EXPECT_FALSE(ReadMap(png, types, journal));
    EXPECT_THAT(TakeErrors(), Not(IsEmpty()));
    EXPECT_FALSE(ReadMap(engine::Deflate(SmallImageMap(6)), types, journal));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("type 6")));
}

}  // namespace
}  // namespace velk::map
