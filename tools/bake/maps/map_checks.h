#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/navigation/nav_mesh.h"
#include "game/world/cube_types.h"
#include "tools/bake/maps/map_source.h"

// The checks that keep the baker from writing a map the game cannot show or play.
namespace velk::bake {

/// A place that players or bots must reach: a spawn point or a waypoint of the map's scene.
struct MapPlace {
    engine::Vec3 position;
    std::string tag;
    std::string where;  // the scene's file and line
};

/// The size, the boundary wall, the spare top layer and the vertex budget of every render block. False, with each
/// fault logged, when any fails.
bool CheckCubes(const MapBuild& build, const map::CubeTypes& types);

/// The objects of a scene file tagged "Respawn", "RespawnRed", "RespawnBlue" or "Waypoint", at their places in the
/// world.
std::vector<MapPlace> FindPlaces(const engine::Value& scene);

/// The walkable surface of the cubes, for agents the size of a player.
std::shared_ptr<engine::NavMesh> BuildNavMesh(const MapBuild& build, const map::CubeTypes& types);

/// Every place stands free, on the mesh, and joined to the first. False, with each fault logged, otherwise.
bool CheckPlaces(const MapBuild& build, const map::CubeTypes& types, const engine::NavMesh* mesh,
                 const std::vector<MapPlace>& places);

}  // namespace velk::bake
