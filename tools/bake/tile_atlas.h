#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/type.h"
#include "tools/bake/tile_patterns.h"

namespace velk::bake {

struct TileDescription {
    static void Describe(engine::Type<TileDescription>& type);

    std::string name;
    TilePattern pattern = TilePattern::Stone;
    std::vector<std::string> colors;  // names from the atlas's palette: base, darker, lighter
    int seed = 0;
};

/// A picture of 16x16 tiles, textures/<name>.yaml, baked to textures/<name>.png. Tile i lies in column i % columns
/// and row i / columns, counted from the top left.
struct TileAtlas {
    static void Describe(engine::Type<TileAtlas>& type);

    int columns = 8;
    std::map<std::string, engine::Color> palette;
    std::vector<TileDescription> tiles;
};

/// The PNG of the atlas. Null, with each fault logged under `name`, when it names a colour that its palette lacks
/// or has no tiles.
std::optional<std::string> BakeAtlas(const TileAtlas& atlas, const std::string& name);

}  // namespace velk::bake
