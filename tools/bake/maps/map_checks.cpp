/*
 * Decides whether a built map may be baked, and makes the navigation mesh that part of that
 * decision rests on. CheckCubes judges the cubes alone; CheckPlaces then takes the places that
 * FindPlaces gathers from the scene and the mesh from BuildNavMesh, and tests that each can be
 * stood on and reached. Faults in the cubes are traced back to a source line through the build's
 * touches, while faults in places carry the scene's own line.
 */
#include "tools/bake/maps/map_checks.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.h"
#include "game/world/cube_mesher.h"

namespace velk::bake {

namespace {

using engine::Vec3;
using engine::Vec3Int;

constexpr int kWidestWorld = 240;  // cells along x or z
constexpr const char* kPlaceTags[] = {"Respawn", "RespawnRed", "RespawnBlue", "Waypoint"};
constexpr float kOnMesh = 1.5f;  // how far above or beside the mesh a place may stand

// The player's capsule, and what bots climb: ramps, and stairs of half a cube.
constexpr engine::NavMeshSettings kAgent{.agentRadius = 0.4f, .agentHeight = 1.8f, .maxClimb = 0.55f, .maxSlope = 50};

// The line of the last build step that wrote into a box, or of the size when none did.
std::string LastTouch(const MapBuild& build, Vec3Int low, Vec3Int high) {
    // Goes from the newest step to the oldest, because later steps overwrite earlier ones. Two
    // inclusive boxes overlap when each one's low corner is at or below the other's high corner on
    // all axes, so 0..3 and 3..5 meet at 3. A hollow fill records its whole box, so its line can
    // be named for an inner cell that it left alone.
    for (auto touch = build.touches.rbegin(); touch != build.touches.rend(); ++touch)
        if (glm::all(glm::lessThanEqual(touch->low, high)) && glm::all(glm::lessThanEqual(low, touch->high)))
            return touch->where;
    return build.sizeWhere;
}

// Tells whether a cube type counts as an obstacle; the boundary wall needs such cubes, and a place
// must not stand in one.
bool Blocks(const map::CubeTypes& types, int type) {
    map::CubeDrawTypes draw = types.DrawType(type);
    return draw == map::CubeDrawTypes::Solid || draw == map::CubeDrawTypes::Transparent;
}

bool CheckSize(const MapBuild& build) {
    const map::CubeWorld& world = build.world;
    bool sound = true;
    for (auto [axis, size] : {std::pair{"x", world.sizeX}, std::pair{"z", world.sizeZ}}) {
        // The builder accepts sides up to 255, so this is where 250 fails for not being a multiple
        // and too wide. Both axes are looked at before returning, so one run reports both.
        if (size % map::kBlockSize == 0 && size <= kWidestWorld) continue;
        engine::LogError("{}: the world's {} is {}; it must be a multiple of {} up to {}", build.sizeWhere, axis, size,
                         map::kBlockSize, kWidestWorld);
        sound = false;
    }
    return sound;
}

// Whole cubes around the world's edge, from the bottom to below the top layer, so nobody leaves it.
bool CheckWall(const MapBuild& build, const map::CubeTypes& types) {
    const map::CubeWorld& world = build.world;
    for (int x = 0; x < world.sizeX; ++x)
        for (int z = 0; z < world.sizeZ; ++z) {
            // Only columns on the edge matter; all others are skipped.
            if (x != 0 && z != 0 && x != world.sizeX - 1 && z != world.sizeZ - 1) continue;
            // Stops below the top layer, which CheckTopLayer wants empty; asking for wall there
            // would make the two checks contradict each other.
            for (int y = 0; y + 1 < world.sizeY; ++y) {
                auto [type, data] = world.cubes.Get(x, y, z);
                // Data 0 is the whole cube. A ramp or another partial shape on the edge counts as
                // a gap even though its type is solid.
                if (Blocks(types, type) && data == 0) continue;
                engine::LogError("{}: the boundary wall has a gap at ({}, {}, {})",
                                 LastTouch(build, {x, y, z}, {x, y, z}), x, y, z);
                // Ends at the first gap, since one forgotten fill can open hundreds of cells.
                return false;
            }
        }
    return true;
}

bool CheckTopLayer(const MapBuild& build) {
    const map::CubeWorld& world = build.world;
    int top = world.sizeY - 1;
    for (int x = 0; x < world.sizeX; ++x)
        for (int z = 0; z < world.sizeZ; ++z) {
            // Any type but air counts here, water included.
            if (world.cubes.Type(x, top, z) == 0) continue;
            engine::LogError("{}: the top layer (y {}) is kept free, but ({}, {}, {}) holds a cube",
                             LastTouch(build, {x, top, z}, {x, top, z}), top, x, top, z);
            return false;
        }
    return true;
}

bool CheckBudget(const MapBuild& build, const map::CubeTypes& types) {
    const map::CubeWorld& world = build.world;
    bool sound = true;
    for (int i = 0; i < world.blocksX(); ++i)
        for (int k = 0; k < world.blocksZ(); ++k) {
            // Meshes the block just as BuildNavMesh does later and asks whether the mesher had to
            // stop early. Every block over the budget is reported.
            if (!map::MeshBlock(world, types, i, k).cutShort) continue;
            // Block 2 along x covers the cells 32 to 47, both ends included, as LastTouch expects.
            Vec3Int low{i * map::kBlockSize, 0, k * map::kBlockSize};
            Vec3Int high = low + Vec3Int{map::kBlockSize - 1, world.sizeY - 1, map::kBlockSize - 1};
            engine::LogError("{}: the cubes of x {}..{}, z {}..{} need more than the {} vertices of a render block",
                             LastTouch(build, low, high), low.x, high.x, low.z, high.z, map::kVertexBudget);
            sound = false;
        }
    return sound;
}

// A vector as content writes it: a list of three numbers, or one number for all three.
Vec3 VectorOf(const engine::Value& value, Vec3 fallback) {
    // A scale of 2 becomes (2, 2, 2). A missing value or a list of another length gives the
    // fallback without a fault.
    if (value.isNumber()) return Vec3(value.AsFloat());
    if (!value.isArray() || value.size() != 3) return fallback;
    return {value[0].AsFloat(), value[1].AsFloat(), value[2].AsFloat()};
}

engine::Mat4 PlaceOf(const engine::Value& object) {
    // Built as translation times rotation times scale, so a point is scaled first, then turned,
    // then moved. Absent fields leave the object unmoved, unturned and at size 1.
    engine::Mat4 place = glm::translate(engine::Mat4(1), VectorOf(object["position"], Vec3(0)));
    place *= glm::mat4_cast(engine::Euler(VectorOf(object["rotation"], Vec3(0))));
    return glm::scale(place, VectorOf(object["scale"], Vec3(1)));
}

void CollectPlaces(const engine::Value& objects, const engine::Mat4& parent, std::vector<MapPlace>& places) {
    // Also ends the recursion, at objects that have no list of children.
    if (!objects.isArray()) return;
    for (const engine::Value& object : objects.AsArray()) {
        // Places in a scene are relative to their parent: a child at (1, 0, 2) under an unturned,
        // unscaled parent at (10, 0, 0) stands at (11, 0, 2).
        engine::Mat4 place = parent * PlaceOf(object);
        const std::string& tag = object["tag"].AsText();
        for (const char* wanted : kPlaceTags)
            if (tag == wanted) places.push_back({Vec3(place[3]), tag, object.where()});
        // Runs for untagged objects too, so a spawn point may sit inside a plain group.
        CollectPlaces(object["children"], place, places);
    }
}

// The cell that a figure standing at the point has its feet in: cubes are centred on whole numbers.
Vec3Int FeetCell(Vec3 point) {
    // Cell n spans n - 0.5 to n + 0.5, so 4.4 falls in cell 4 and 4.6 in cell 5. Feet at y 0.5, on
    // top of cube 0, are in cell 1.
    return {engine::Narrow(std::floor(point.x + 0.5f)), engine::Narrow(std::floor(point.y + 0.5f)),
            engine::Narrow(std::floor(point.z + 0.5f))};
}

bool StandsFree(const MapBuild& build, const map::CubeTypes& types, const MapPlace& place) {
    Vec3Int feet = FeetCell(place.position);
    // A player 1.8 high needs two cells, the one at the feet and the one above.
    for (Vec3Int cell : {feet, feet + Vec3Int{0, 1, 0}}) {
        // The bounds come first, so that the cube lookup below is made only for cells of the
        // world.
        if (!build.world.IsInWorld(cell.x, cell.y, cell.z)) {
            engine::LogError("{}: the {} point ({}, {}, {}) lies outside the world", place.where, place.tag,
                             place.position.x, place.position.y, place.position.z);
            return false;
        }
        if (!Blocks(types, build.world.cubes.Type(cell.x, cell.y, cell.z))) continue;
        engine::LogError("{}: the {} point ({}, {}, {}) stands in a wall: the cube ({}, {}, {})", place.where,
                         place.tag, place.position.x, place.position.y, place.position.z, cell.x, cell.y, cell.z);
        return false;
    }
    return true;
}

}  // namespace

bool CheckCubes(const MapBuild& build, const map::CubeTypes& types) {
    // A bad size ends the checks, because the others walk the world by its edges and render
    // blocks. The remaining three each run before their results are joined, so a fault in one does
    // not hide those of the others.
    if (!CheckSize(build)) return false;
    bool wall = CheckWall(build, types);
    bool top = CheckTopLayer(build);
    bool budget = CheckBudget(build, types);
    return wall && top && budget;
}

std::vector<MapPlace> FindPlaces(const engine::Value& scene) {
    std::vector<MapPlace> places;
    CollectPlaces(scene, engine::Mat4(1), places);
    return places;
}

std::shared_ptr<engine::NavMesh> BuildNavMesh(const MapBuild& build, const map::CubeTypes& types) {
    const map::CubeWorld& world = build.world;
    engine::NavGeometry geometry;
    for (int i = 0; i < world.blocksX(); ++i)
        for (int k = 0; k < world.blocksZ(); ++k) {
            map::BlockMesh mesh = map::MeshBlock(world, types, i, k);
            // The block's vertices are relative to its origin, so they are moved into the world
            // before all blocks join in one geometry.
            engine::Mat4 toWorld = glm::translate(engine::Mat4(1), Vec3(mesh.origin));
            // Only these passes shape the mesh; geometry in any other pass is neither floor nor
            // obstacle to the bots.
            for (map::MeshPass pass :
                 {map::MeshPass::SolidAtlas0, map::MeshPass::SolidAtlas2, map::MeshPass::Transparent}) {
                const map::MeshArrays& arrays = mesh.pass(pass);
                std::vector<int> indices(arrays.indices.begin(), arrays.indices.end());
                geometry.Add(arrays.positions, indices, toWorld);
            }
        }
    return engine::NavMesh::Build(geometry, kAgent);
}

bool CheckPlaces(const MapBuild& build, const map::CubeTypes& types, const engine::NavMesh* mesh,
                 const std::vector<MapPlace>& places) {
    bool sound = true;
    // The first place that stands free and on the mesh. Each later one is tested against it alone,
    // which takes one path search a place instead of one a pair. If the first place is in a wall,
    // the second takes this role.
    std::optional<Vec3> hub;
    for (const MapPlace& place : places) {
        if (!StandsFree(build, types, place)) {
            sound = false;
            continue;
        }
        // Without a mesh every place that stands free is reported as off the mesh, which also
        // keeps the path search below from using a null pointer.
        auto onMesh = mesh ? mesh->SamplePosition(place.position, kOnMesh) : std::nullopt;
        if (!onMesh) {
            engine::LogError("{}: the {} point ({}, {}, {}) is not on the navigation mesh", place.where, place.tag,
                             place.position.x, place.position.y, place.position.z);
            sound = false;
            continue;
        }
        if (!hub) {
            hub = onMesh->position;
            continue;
        }
        // A path that ends short of its goal has another status and counts as unreachable.
        if (mesh->FindPath(*hub, onMesh->position).status == engine::NavPathStatus::Complete) continue;
        engine::LogError("{}: the {} point ({}, {}, {}) cannot be walked to from the first place of the scene",
                         place.where, place.tag, place.position.x, place.position.y, place.position.z);
        sound = false;
    }
    return sound;
}

}  // namespace velk::bake
