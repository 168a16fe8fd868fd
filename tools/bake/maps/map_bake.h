#pragma once

#include <optional>
#include <string>

#include "engine/base/bytes.h"
#include "tools/bake/maps/map_source.h"

namespace velk::bake {

/// What the baker makes of maps/<name>.yaml: <name>.bytes, which the game reads, <name>.navmesh for the bots, and
/// <name>_minimap.png, the map seen from above with north (+z) up.
struct BakedMap {
    MapBuild build;
    engine::Bytes file;
    engine::Bytes navMesh;
    std::string minimap;
};

/// Bakes a map source, with its scene of the same name below scenes/ when there is one. Nothing, with each fault
/// logged under its file and line, for a map that the game cannot show or play: a size that is no multiple of 16 or
/// above 240 along x or z, a render block over the vertex budget, a gap in the boundary wall, a cube in the top
/// layer, a spawn point in a wall, or spawn points and waypoints that the navigation mesh does not join.
std::optional<BakedMap> BakeMap(const std::string& name);

}  // namespace velk::bake
