/*
 * Holds the baker to its own rules and to what it left on disk. The first two tests walk the
 * content folders, pick out the files of the baker's types, and compare fresh results with the
 * baked files or load those files through the engine. The others need no content: they call the
 * tile drawing, the wave encoder and the two bake functions with small inputs made on the spot.
 * Errors that a test provokes on purpose are collected from the fixture with TakeErrors.
 */
#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/render/texture.h"
#include "tests/support/scene_test.h"
#include "tools/bake/bake_step.h"
#include "tools/bake/file_formats.h"
#include "tools/bake/synth_sound.h"
#include "tools/bake/tile_atlas.h"

namespace velk::bake {
namespace {

using testing::HasSubstr;
using BakeTest = SceneTest;

// velk-bake wrote these in a process of its own, before the tests ran: baking again must give the same bytes.
TEST_F(BakeTest, EveryAtlasAndSoundBakesToTheSameBytesAsTheBuildWrote) {
    std::vector<std::string> atlases = engine::ListContent("textures"), sounds = engine::ListContent("sounds");
    ASSERT_FALSE(atlases.empty());
    ASSERT_FALSE(sounds.empty());
    for (const std::string& name : atlases) {
        // The folder may hold other kinds of file, and loading one of those as a TileAtlas would
        // make no sense.
        if (!NamesType(name, "TileAtlas")) continue;
        std::optional<std::string> png = BakeAtlas(*engine::LoadAsset<TileAtlas>(name), name);
        ASSERT_TRUE(png) << name;
        // Both sides are optional. A baked file that cannot be read compares unequal to the bytes
        // just made, so it fails here too.
        EXPECT_EQ(png, engine::ReadFile(engine::BakedFolder() / (name + ".png"))) << name;
    }
    for (const std::string& name : sounds) {
        if (!NamesType(name, "SynthSound")) continue;
        std::optional<std::vector<float>> samples = Synthesize(*engine::LoadAsset<SynthSound>(name), name);
        // Must stop the test: the next line dereferences the samples.
        ASSERT_TRUE(samples) << name;
        EXPECT_EQ(EncodeWav(*samples, kSampleRate), engine::ReadFile(engine::BakedFolder() / (name + ".wav"))) << name;
    }
}

TEST_F(BakeTest, WhatTheBuildBakedLoadsAsTexturesAndSounds) {
    for (const std::string& name : engine::ListContent("textures")) {
        if (!NamesType(name, "TileAtlas")) continue;
        const TileAtlas& atlas = *engine::LoadAsset<TileAtlas>(name);
        std::shared_ptr<engine::Texture> texture = engine::Texture::Load(name);
        ASSERT_TRUE(texture) << name;
        // An atlas with fewer tiles than columns is only as wide as its tiles: 5 tiles at 8
        // columns give 5 columns.
        int columns = std::min<int>(atlas.columns, static_cast<int>(atlas.tiles.size()));
        // Rounds up, so that a last row that is partly filled counts: 10 tiles in 4 columns give
        // (10 + 3) / 4 = 3 rows.
        int rows = (static_cast<int>(atlas.tiles.size()) + columns - 1) / columns;
        EXPECT_EQ(texture->size(), engine::Vec2Int(columns * kTileSize, rows * kTileSize)) << name;
    }
    for (const std::string& name : engine::ListContent("sounds")) {
        if (!NamesType(name, "SynthSound")) continue;
        // Clips are loaded by their name within the sounds folder, so the prefix that
        // ListContent's names carry is cut off.
        std::shared_ptr<engine::AudioClip> clip =
            engine::AudioClip::Load(name.substr(std::string_view("sounds/").size()));
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->sampleRate(), kSampleRate);
        EXPECT_NEAR(clip->length(), engine::LoadAsset<SynthSound>(name)->length, 1e-4) << name;
    }
}

TEST_F(BakeTest, TilesOfOneSeedAreTheSameAndOfAnotherSeedDiffer) {
    std::vector<engine::Color> colors{engine::Color::FromBytes(164, 71, 47)};
    // Counts on the patterns being numbered from 0 without gaps and on Puff being the last; a
    // pattern added after Puff would go untested.
    for (int pattern = 0; pattern <= static_cast<int>(TilePattern::Puff); ++pattern) {
        auto kind = static_cast<TilePattern>(pattern);
        EXPECT_EQ(DrawTile(kind, colors, 7), DrawTile(kind, colors, 7)) << pattern;
        EXPECT_NE(DrawTile(kind, colors, 7), DrawTile(kind, colors, 8)) << pattern;
    }
}

TEST_F(BakeTest, AGrateShowsThroughBetweenItsBarsAndAPuffFadesOutAtItsEdge) {
    // The colour's own alpha is 192 of 255, about 0.75, yet the bars and the frame are expected at
    // exactly 1.
    std::vector<engine::Color> colors{engine::Color::FromBytes(138, 144, 152, 192)};
    TilePixels grate = DrawTile(TilePattern::Grate, colors, 3);
    // Pixels lie row by row, so (5, 2) is the sixth pixel of the third row.
    auto at = [](const TilePixels& pixels, int x, int y) { return pixels[y * kTileSize + x]; };
    EXPECT_EQ(at(grate, 2, 2).a, 0);  // between the bars
    EXPECT_EQ(at(grate, 5, 2).a, 1);  // a bar
    EXPECT_EQ(at(grate, 0, 7).a, 1);  // the frame

    TilePixels puff = DrawTile(TilePattern::Puff, {{engine::kWhite}}, 3);
    EXPECT_GT(at(puff, 8, 8).a, 0.8f);
    for (int i = 0; i < kTileSize; ++i) {
        // One step of i checks a pixel on each of the four edges: top, left, bottom and right.
        for (auto [x, y] : {std::pair{i, 0}, std::pair{0, i}, std::pair{i, kTileSize - 1}, std::pair{kTileSize - 1, i}})
            EXPECT_LT(at(puff, x, y).a, 0.05f) << x << " " << y;
    }
    // Drawn in white, a premultiplied pixel has a red no greater than its alpha. The small margin
    // allows for float rounding.
    EXPECT_LE(at(puff, 4, 8).r, at(puff, 4, 8).a + 1e-6f);  // its colour fades with it, for fire that adds up
}

TEST_F(BakeTest, AWaveFileHoldsItsSamplesClippedAndItsSizes) {
    std::string wav = EncodeWav(std::vector<float>{0, 1, -1, 2, -0.5f}, 22050);
    // 44 bytes of header, then five samples of 2 bytes.
    ASSERT_EQ(wav.size(), 44u + 10);
    auto word = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        // Reads from the highest byte down, as the file stores the lowest first: 22050 is 0x5622
        // and stored as 22 56. The cast to an unsigned byte keeps a byte above 127 from spreading
        // its sign over the value.
        for (int byte = bytes - 1; byte >= 0; --byte) value = value << 8 | static_cast<std::uint8_t>(wav[at + byte]);
        return value;
    };
    EXPECT_EQ(wav.substr(0, 4) + wav.substr(8, 8), "RIFFWAVEfmt ");
    // The size at offset 4 leaves out the 8 bytes up to its own end: 54 - 8 = 46.
    EXPECT_EQ(word(4, 4), 36u + 10);
    EXPECT_EQ(word(24, 4), 22050u);
    EXPECT_EQ(word(40, 4), 10u);
    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at < wav.size(); at += 2) samples.push_back(static_cast<std::int16_t>(word(at, 2)));
    // The 2 is clipped to full level. -0.5 scales to -16383.5, a tie that lrint rounds to the even
    // -16384.
    EXPECT_THAT(samples, testing::ElementsAre(0, 32767, -32767, 32767, -16384));
}

TEST_F(BakeTest, FaultyDescriptionsAreRefusedWithTheFileName) {
    // The tile uses two colours of which the palette defines only one.
    TileAtlas unknownColor{.palette = {{"red", engine::Color::FromBytes(255, 0, 0)}},
                           .tiles = {{.name = "wall", .pattern = TilePattern::Brick, .colors = {"red", "blue"}}}};
    TileAtlas empty;
    EXPECT_FALSE(BakeAtlas(unknownColor, "textures/faulty"));
    EXPECT_FALSE(BakeAtlas(empty, "textures/empty"));
    // Each sound has one fault: this one has a layer but is too long, the next has an acceptable
    // length but no layers.
    SynthSound endless{.length = 60, .layers = {SoundLayer{}}};
    SynthSound silent{.length = 0.5f};
    EXPECT_FALSE(Synthesize(endless, "sounds/endless"));
    EXPECT_FALSE(Synthesize(silent, "sounds/silent"));
    std::vector<std::string> errors = TakeErrors();
    // One error for each refusal, in the order of the calls. The test must stop on another count,
    // as the lines below index four entries.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], HasSubstr("textures/faulty: tile 'wall' names the colour 'blue'"));
    EXPECT_THAT(errors[1], HasSubstr("textures/empty"));
    EXPECT_THAT(errors[2], HasSubstr("sounds/endless"));
    EXPECT_THAT(errors[3], HasSubstr("sounds/silent"));
}

}  // namespace
}  // namespace velk::bake
