/*
 * Turns one map source into the three results that the game, the bots and the minimap need.
 * BakeMap builds the cubes, checks them, makes the navigation mesh from them, checks the scene's
 * places against both, and only then draws and serializes. Any failed stage ends the bake with
 * nothing, and BakeMapFile writes no file unless all three results exist.
 */
#include "tools/bake/maps/map_bake.h"

#include <map>

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "tools/bake/bake_step.h"
#include "tools/bake/file_formats.h"
#include "tools/bake/maps/map_checks.h"

namespace velk::bake {

namespace {

constexpr std::string_view kDefaultAssets = "world/cube_assets";
constexpr int kMinimapScale = 2;       // pixels a cell
constexpr float kLowestShade = 0.55f;  // of the floor's colour; the highest cubes show theirs in full
constexpr int kTileSize = 16;
constexpr int kAtlasColumns = 8;

// Adds up the RGBA bytes of a rectangle, four to a pixel, and divides by its area. Alpha is
// dropped, so the result is opaque. The rectangle must lie inside the texture and hold at least
// one pixel, since neither is checked here.
engine::Color Average(const engine::Texture& texture, engine::Vec2Int from, engine::Vec2Int size) {
    engine::Vec4 sum{0};
    for (int y = from.y; y < from.y + size.y; ++y)
        for (int x = from.x; x < from.x + size.x; ++x) {
            const std::uint8_t* p = &texture.pixels()[static_cast<std::size_t>(y * texture.size().x + x) * 4];
            sum += engine::Vec4(p[0], p[1], p[2], p[3]) / 255.f;
        }
    sum /= static_cast<float>(size.x * size.y);
    return {sum.x, sum.y, sum.z, 1};
}

// The colour that a cube type shows from above: the mean of its top tile, or of its material's texture.
struct TopColors {
    const CubeAssets& assets;
    const map::CubeTypes& types;
    // Keeps each type's colour once computed, so a texture is averaged once a type and not once a
    // column of the map.
    std::map<int, engine::Color> known;

    engine::Color Of(int type) {
        if (auto found = known.find(type); found != known.end()) return found->second;
        return known[type] = Compute(type);
    }

    engine::Color Compute(int type) const {
        const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
        // Water and lava have a material of their own instead of an atlas tile, so the whole
        // texture counts, tinted by the material's colour.
        if (type == map::kWaterType || type == map::kLavaType) {
            auto& material = type == map::kWaterType ? assets.water : assets.lava;
            auto texture = material ? material->texture() : nullptr;
            return texture ? Average(*texture, {0, 0}, texture->size()) * material->color() : grey;
        }
        int atlas = types.Block(type).atlas;
        auto material = engine::IsIndexOf(assets.atlases, atlas) ? assets.atlases[atlas] : nullptr;
        auto texture = material ? material->texture() : nullptr;
        int tile = types.Tile(type, 0);
        // Tiles run row by row, eight to a row: tile 10 is column 2 of row 1, so its corner is
        // (32, 16).
        engine::Vec2Int corner{tile % kAtlasColumns * kTileSize, tile / kAtlasColumns * kTileSize};
        // Average reads pixels without a bounds check, so a tile that does not fit wholly in the
        // texture falls back to grey here.
        if (!texture || texture->size().x < corner.x + kTileSize || texture->size().y < corner.y + kTileSize)
            return grey;
        return Average(*texture, corner, {kTileSize, kTileSize});
    }
};

std::string DrawMinimap(const map::CubeWorld& world, TopColors& colors) {
    engine::Vec2Int size{world.sizeX * kMinimapScale, world.sizeZ * kMinimapScale};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    for (int x = 0; x < world.sizeX; ++x)
        for (int z = 0; z < world.sizeZ; ++z) {
            // Walks down to the highest cube that is not air. An empty column ends at y = -1 and
            // stays black.
            int y = world.sizeY - 1;
            while (y >= 0 && world.cubes.Type(x, y, z) == 0) --y;
            engine::Color color{0, 0, 0, 1};
            if (y >= 0) {
                // Rises evenly with height: in a world 65 high, y 0 gives 0.55, y 32 gives 0.775
                // and y 64 gives 1. The max avoids a division by zero in a world of one layer.
                float shade = kLowestShade + (1 - kLowestShade) * static_cast<float>(y) / std::max(world.sizeY - 1, 1);
                color = colors.Of(world.cubes.Type(x, y, z)) * shade;
            }
            // Image rows run downward while z runs north, so z is flipped: with sizeZ 32, z 31
            // starts at row 0 and z 0 at row 62.
            int row0 = (world.sizeZ - 1 - z) * kMinimapScale;  // north up
            for (int dy = 0; dy < kMinimapScale; ++dy)
                for (int dx = 0; dx < kMinimapScale; ++dx) {
                    std::uint8_t* p =
                        &rgba[static_cast<std::size_t>((row0 + dy) * size.x + x * kMinimapScale + dx) * 4];
                    for (float channel : {color.r, color.g, color.b})
                        *p++ = static_cast<std::uint8_t>(std::lrint(engine::Clamp01(channel) * 255));
                    *p = 255;
                }
        }
    return EncodePng(size, rgba);
}

// "maps/arena" becomes "scenes/arena"; a name outside maps/ keeps its whole path below scenes/.
std::string SceneOf(const std::string& name) {
    constexpr std::string_view kFolder = "maps/";
    return "scenes/" + (name.starts_with(kFolder) ? name.substr(kFolder.size()) : name);
}

void BakeMapFile(const std::string& name) {
    auto baked = BakeMap(name);
    if (!baked) return;
    WriteBaked(name + ".bytes",
               std::string_view(reinterpret_cast<const char*>(baked->file.data()), baked->file.size()));
    WriteBaked(name + ".navmesh",
               std::string_view(reinterpret_cast<const char*>(baked->navMesh.data()), baked->navMesh.size()));
    WriteBaked(name + "_minimap.png", baked->minimap);
}

const BakeStep kMaps(Stage::Maps, "maps", &BakeMapFile, {"world", "scenes", "textures/world", "templates/items"});

}  // namespace

std::optional<BakedMap> BakeMap(const std::string& name) {
    const engine::Value* source = engine::FindContent(name);
    if (!source) {
        engine::LogError("{}.yaml: the map source is missing or cannot be read", name);
        return std::nullopt;
    }
    const engine::Value& assetsName = (*source)["cubeAssets"];
    auto assets =
        engine::LoadAsset<CubeAssets>(assetsName.isText() ? assetsName.AsText() : std::string(kDefaultAssets));
    auto types = assets ? assets->Types() : std::nullopt;
    if (!types) {
        engine::LogError("{}.yaml: its cube assets are missing or faulty", name);
        return std::nullopt;
    }
    auto build = BuildMap(*source, *assets);
    if (!build || !CheckCubes(*build, *types)) return std::nullopt;

    std::vector<MapPlace> places;
    // The scene is optional. Without one the list stays empty, and CheckPlaces has nothing to
    // object to.
    if (const engine::Value* scene = engine::FindContent(SceneOf(name))) places = FindPlaces(*scene);
    auto mesh = BuildNavMesh(*build, *types);
    // CheckPlaces comes before the test for a null mesh, so places in walls are still logged when
    // no mesh could be built.
    if (!CheckPlaces(*build, *types, mesh.get(), places) || !mesh) return std::nullopt;

    TopColors colors{*assets, *types, {}};
    BakedMap baked{.minimap = DrawMinimap(build->world, colors)};
    baked.file = map::WriteMap(build->world, build->items);
    baked.navMesh = mesh->Save();
    // The move comes last because DrawMinimap and WriteMap still read the build above.
    baked.build = std::move(*build);
    return baked;
}

}  // namespace velk::bake
