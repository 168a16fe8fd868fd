#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "game/world/cube_assets.h"
#include "game/world/map_writer.h"

/// Battle maps as their sources write them: fills, stamps, mirrors and items over a world of a size
/// (docs/content/maps.md).
namespace velk::bake {

/// The cubes and items that a map source builds, with where each part came from, for the faults found later.
struct MapBuild {
    map::CubeWorld world{0, 0, 0};
    std::vector<map::PlacedItemRecord> items;
    std::string sizeWhere;  // "file:line" of the size
    /// The boxes that the build steps wrote, with their lines, in order.
    struct Touch {
        engine::Vec3Int low, high;  // inclusive
        std::string where;
    };
    std::vector<Touch> touches;
};

/// Builds the map that a source describes. Nothing, with each fault logged under its file and line, when it names a
/// cube type, shape or item that does not exist, or reaches outside its world.
std::optional<MapBuild> BuildMap(const engine::Value& source, const CubeAssets& assets);

}  // namespace velk::bake
