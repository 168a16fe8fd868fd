/*
 * Turns atlas descriptions into PNG pictures as a step of the texture stage. The step receives an
 * asset's name, loads the atlas if the type fits and hands it to BakeAtlas, which looks up each
 * tile's colours, draws the tile and copies it into one shared RGBA buffer that is encoded at the
 * end. A tile with a wrong colour does not stop the loop, so one run can log faults in several
 * tiles, but then no picture is written.
 */
#include "tools/bake/tile_atlas.h"

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "tools/bake/bake_step.h"
#include "tools/bake/file_formats.h"

namespace velk::bake {
namespace {

constexpr int kWidestAtlas = 64;  // tiles in a row
constexpr int kMostTiles = 4096;

// Keeps the order of the tile's list, because DrawTile tells base, dark and light apart by
// position alone. It stops at the first unknown name, so a tile logs at most one fault.
std::optional<std::vector<engine::Color>> TileColors(const TileAtlas& atlas, const TileDescription& tile,
                                                     const std::string& name) {
    std::vector<engine::Color> colors;
    for (const std::string& color : tile.colors) {
        auto found = atlas.palette.find(color);
        if (found == atlas.palette.end()) {
            engine::LogError("{}: tile '{}' names the colour '{}', which the palette lacks", name, tile.name, color);
            return std::nullopt;
        }
        colors.push_back(found->second);
    }
    return colors;
}

void Paint(const TilePixels& tile, int index, int columns, int width, std::vector<std::uint8_t>& rgba) {
    // Both products are worked out from left to right: tile 10 in 8 columns gives left = 2 * 16 =
    // 32 and top = 1 * 16 = 16.
    int left = index % columns * kTileSize, top = index / columns * kTileSize;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const engine::Color& color = tile[y * kTileSize + x];
            std::uint8_t* pixel = &rgba[((top + y) * width + left + x) * 4];
            // Clamping comes before the conversion, since a channel above 1 would not fit in a
            // byte.
            for (float channel : {color.r, color.g, color.b, color.a}) {
                *pixel++ = static_cast<std::uint8_t>(std::lrint(engine::Clamp01(channel) * 255));
            }
        }
    }
}

void BakeAtlasFile(const std::string& name) {
    if (!NamesType(name, "TileAtlas")) return;  // the folder also holds files for others
    std::shared_ptr<TileAtlas> atlas = engine::LoadAsset<TileAtlas>(name);
    if (!atlas) return;
    if (std::optional<std::string> png = BakeAtlas(*atlas, name)) WriteBaked(name + ".png", *png);
}

const BakeStep kAtlases(Stage::Textures, "textures", &BakeAtlasFile);

}  // namespace

void TileDescription::Describe(engine::Type<TileDescription>& type) {
    type.Field("name", &TileDescription::name)
        .Field("pattern", &TileDescription::pattern)
        .Field("colors", &TileDescription::colors)
        .Field("seed", &TileDescription::seed);
}

void TileAtlas::Describe(engine::Type<TileAtlas>& type) {
    type.Field("columns", &TileAtlas::columns).Field("palette", &TileAtlas::palette).Field("tiles", &TileAtlas::tiles);
}

std::optional<std::string> BakeAtlas(const TileAtlas& atlas, const std::string& name) {
    int count = static_cast<int>(atlas.tiles.size());
    if (atlas.columns < 1 || atlas.columns > kWidestAtlas || count < 1 || count > kMostTiles) {
        engine::LogError("{}: an atlas has 1 to {} columns and 1 to {} tiles, not {} and {}", name, kWidestAtlas,
                         kMostTiles, atlas.columns, count);
        return std::nullopt;
    }
    // An atlas with fewer tiles than columns is made narrower: 3 tiles in 8 columns give a picture
    // 48 pixels wide, not 128. The row count is rounded up, so 10 tiles in 8 columns take (10 + 7)
    // / 8 = 2 rows.
    int columns = std::min(atlas.columns, count);
    engine::Vec2Int size{columns * kTileSize, (count + columns - 1) / columns * kTileSize};
    // The buffer starts as zeros, so cells after the last tile stay fully transparent.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    bool sound = true;
    for (int index = 0; index < count; ++index) {
        const TileDescription& tile = atlas.tiles[index];
        std::optional<std::vector<engine::Color>> colors = TileColors(atlas, tile, name);
        sound = sound && colors;
        if (colors)
            Paint(DrawTile(tile.pattern, *colors, static_cast<std::uint64_t>(tile.seed)), index, columns, size.x, rgba);
    }
    return sound ? std::optional(EncodePng(size, rgba)) : std::nullopt;
}

}  // namespace velk::bake
