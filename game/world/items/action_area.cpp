/*
 * Turns an action area's corners and type into scene objects and keeps them in step with its
 * state. SetParameters stores a full record, rebuilds the objects when needed, then applies the
 * status and places the doors; UpdateParameters skips the rebuild. While a door's status is 1 or
 * 0, Update moves coordState toward that end, and PlaceDoors turns the fraction into slab
 * positions. Doors and force fields keep their slabs in AAsamples, whose order the placing code
 * relies on. A lift instead sizes its particles and a trigger box, in which the local player is
 * pushed upward.
 */
#include "game/world/items/action_area.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/core/velk_stream.h"
#include "game/player/player_script.h"
#include "game/world/items/local_player.h"
#include "game/world/world_cubes.h"

namespace velk {

namespace {

using engine::Vec3;

// The corners run round the face so that (c1 - c0) x (c2 - c1) points along the normal; changing
// their order would turn the triangles over. They also match the left-bottom, left-top, right-top,
// right-bottom order of the atlas coordinates, so one corner number serves both.
struct Face {
    Vec3 normal;
    std::array<Vec3, 4> corners;  // 0 the low bound, 1 the high bound of each axis
};

// In the side order +y, -y, +z, -z, +x, -x.
constexpr std::array<Face, 6> kFaces = {{
    {{0, 1, 0}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}},
    {{0, -1, 0}, {{{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}}},
    {{0, 0, 1}, {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}}},
    {{0, 0, -1}, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}},
    {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}},
    {{-1, 0, 0}, {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}}},
}};
// Splits the quad into the triangles 0 1 2 and 2 3 0, which keep the same winding.
constexpr std::array<int, 6> kCornerOrder = {0, 1, 2, 2, 3, 0};

// Picks low or high on each axis separately: pick (0, 1, 0) gives (low.x, high.y, low.z).
Vec3 Corner(Vec3 pick, Vec3 low, Vec3 high) { return low + pick * (high - low); }

struct Arrays {
    std::vector<Vec3> positions, normals;
    std::vector<engine::Vec2> uv;
    std::vector<std::uint32_t> indices;

    // Callable only on an rvalue, because the vectors are moved into the mesh and the arrays are
    // spent afterwards.
    void SetOn(engine::Mesh& mesh) && {
        mesh.Clear();
        mesh.SetPositions(std::move(positions));
        mesh.SetNormals(std::move(normals));
        mesh.SetUv(std::move(uv));
        mesh.SetIndices(std::move(indices));
    }
};

// Whether a face of cell (j, k, l) of a slab of d cells lies on the slab's outside.
bool Outside(int side, engine::Vec3Int cell, engine::Vec3Int d) {
    switch (side) {
        case 0: return cell.y == d.y - 1;
        case 1: return cell.y == 0;
        case 2: return cell.z == d.z - 1;
        case 3: return cell.z == 0;
        case 4: return cell.x == d.x - 1;
        default: return cell.x == 0;
    }
}

}  // namespace

namespace map {

// Builds a slab out of unit cells so that the tile repeats on each cell instead of stretching.
// Only sides on the slab's outside are written: 4 x 3 x 1 cells give 2 * (12 + 4 + 3) = 38 sides
// and 228 vertices. Only the difference of low and high matters here; the positions are relative
// to the centre of the first cell.
void GenerateAAMesh(engine::Mesh& mesh, Vec3 low, Vec3 high, const std::array<engine::Vec2, 4>& tile) {
    Vec3 extent = high - low;
    // The cast truncates, so the bounds should lie a whole number of cells apart; bounds of 1.5
    // and 5.5 give 4 cells.
    engine::Vec3Int d(static_cast<int>(extent.x), static_cast<int>(extent.y), static_cast<int>(extent.z));
    Arrays arrays;
    for (int j = 0; j < d.x; ++j)
        for (int k = 0; k < d.y; ++k)
            for (int l = 0; l < d.z; ++l)
                for (int side = 0; side < 6; ++side) {
                    if (!Outside(side, {j, k, l}, d)) continue;
                    Vec3 centre(j, k, l);
                    for (int corner : kCornerOrder) {
                        // Each index gets a vertex of its own, so the index is simply the number
                        // of positions so far and must be taken before the push below.
                        arrays.indices.push_back(static_cast<std::uint32_t>(arrays.positions.size()));
                        arrays.positions.push_back(centre +
                                                   Corner(kFaces[side].corners[corner], Vec3(-0.5f), Vec3(0.5f)));
                        arrays.normals.push_back(kFaces[side].normal);
                        arrays.uv.push_back(tile[corner]);
                    }
                }
    std::move(arrays).SetOn(mesh);
}

// Builds one box with a single quad per side, whose texture coordinates run past 1 to repeat the
// texture. Vertices are made relative to parentPos, so the object that carries the mesh must stand
// there.
void GenerateCubeMesh(engine::Mesh& mesh, Vec3 low, Vec3 high, float uvScaleOffset, Vec3 parentPos) {
    // An offset of 0.5 adds nothing, so the texture repeats once per unit of the box; an offset of
    // 0 would add one repeat on each axis.
    Vec3 extent = high - low + Vec3(1 - 2 * uvScaleOffset);
    Arrays arrays;
    for (int side = 0; side < 6; ++side) {
        // J and K of the face's texture coordinates, by the axis it faces.
        engine::Vec2 jk = side < 2   ? engine::Vec2(extent.z, extent.x)
                          : side < 4 ? engine::Vec2(extent.y, extent.x)
                                     : engine::Vec2(extent.y, extent.z);
        // v follows the edge from corner 0 to corner 1 and u the edge from corner 1 to corner 2,
        // which is why the pair above is chosen by side: on +y the first edge runs along z and the
        // second along x.
        std::array<engine::Vec2, 4> uv = {{{0, 0}, {0, jk.x}, {jk.y, jk.x}, {jk.y, 0}}};
        for (int corner : kCornerOrder) {
            arrays.indices.push_back(static_cast<std::uint32_t>(arrays.positions.size()));
            arrays.positions.push_back(Corner(kFaces[side].corners[corner], low, high) - parentPos);
            arrays.normals.push_back(kFaces[side].normal);
            arrays.uv.push_back(uv[corner]);
        }
    }
    std::move(arrays).SetOn(mesh);
}

}  // namespace map

// AAsamples and `built` are not registered here; SetParameters brings them about from the
// registered values.
void ActionAreaScript::Describe(engine::Type<ActionAreaScript>& type) {
    type.Base<GameMapItem>()
        .Field("x1", &ActionAreaScript::x1)
        .Field("y1", &ActionAreaScript::y1)
        .Field("z1", &ActionAreaScript::z1)
        .Field("x2", &ActionAreaScript::x2)
        .Field("y2", &ActionAreaScript::y2)
        .Field("z2", &ActionAreaScript::z2)
        .Field("type", &ActionAreaScript::type)
        .Field("materialType", &ActionAreaScript::materialType)
        .Field("coordState", &ActionAreaScript::coordState)
        .Field("status", &ActionAreaScript::status)
        .Field("soundType", &ActionAreaScript::soundType)
        .Field("id", &ActionAreaScript::id)
        .Field("prop1", &ActionAreaScript::prop1)
        .Field("prop2", &ActionAreaScript::prop2)
        .Field("prop3", &ActionAreaScript::prop3)
        .Field("AAsimplePrefab", &ActionAreaScript::AAsimplePrefab)
        .Message("SetParameters", &ActionAreaScript::SetParameters)
        .Message("UpdateParameters", &ActionAreaScript::UpdateParameters)
        .Message("Command_On", &ActionAreaScript::Command_On)
        .Message("Command_Off", &ActionAreaScript::Command_Off)
        .Message("Command_Toggle", &ActionAreaScript::Command_Toggle);
}

void ActionAreaScript::LoadMap(VelkStream& record) {
    std::array<int, 14> b{};
    // The bytes are read in stream order, so this loop must take all fourteen before any is used.
    for (int& value : b) value = record.ReadByte();
    // Stored directly because SetParameters takes over prop2 for horizontal doors only.
    prop1 = b[10], prop2 = b[11], prop3 = b[12], id = b[13];
    SetParameters(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], static_cast<int>(coordState), b[9], b[10],
                  b[11], b[12], b[13]);
}

WorldCubes* ActionAreaScript::Container() const { return object()->GetInParents<WorldCubes>().get(); }

bool ActionAreaScript::InsideWorld(engine::Vec3Int corner) const {
    // Both the container and its size may be absent, as when the area stands outside a world.
    const WorldCubes* container = Container();
    auto size = container ? container->worldSize() : std::nullopt;
    if (!size) return true;  // an area outside a world has nothing to be bounded by
    return corner.x >= 0 && corner.y >= 0 && corner.z >= 0 && corner.x < size->x && corner.y < size->y &&
           corner.z < size->z;
}

void ActionAreaScript::SetParameters(int _x1, int _y1, int _z1, int _x2, int _y2, int _z2, int _type, int _materialType,
                                     int _status, int _coordState, int _soundType, int _prop1, int _prop2, int _prop3,
                                     int _id) {
    // An area is drawn cell by cell, so one corner far outside its world would build gigabytes of slabs.
    if (!InsideWorld({_x1, _y1, _z1}) || !InsideWorld({_x2, _y2, _z2})) {
        // InsideWorld refuses a corner only when there is a container with a known size, so the
        // pointer is not null on this path.
        const WorldCubes* container = Container();
        auto size = container->worldSize().value_or(engine::Vec3Int(0));
        auto props = object()->Get<ItemPropsScript>();
        engine::LogError(
            "{}: the action area record of item {} (area {}) spans ({}, {}, {}) to ({}, {}, {}), outside "
            "the world of {} x {} x {} cells; refused",
            container->source(), props ? props->id : -1, _id, _x1, _y1, _z1, _x2, _y2, _z2, size.x, size.y, size.z);
        // Leaves before anything is stored, so a refused record keeps the previous area and its
        // slabs as they were.
        return;
    }
    // Must be worked out before the next statement overwrites the old values it compares with.
    bool changed =
        x1 != _x1 || y1 != _y1 || z1 != _z1 || x2 != _x2 || y2 != _y2 || z2 != _z2 || materialType != _materialType;
    x1 = _x1, y1 = _y1, z1 = _z1, x2 = _x2, y2 = _y2, z2 = _z2, materialType = _materialType;
    // The corners come in any order, and a closed door must stand in its box.
    if (type == static_cast<int>(AAType::doorVertical)) maxHeight = static_cast<float>(std::abs(_y2 - _y1));
    type = _type;
    // The state travels as 0 to 255 and is kept as a fraction: 51 becomes 0.2.
    coordState = static_cast<float>(_coordState) / 255;
    status = _status, soundType = _soundType, prop1 = _prop1;
    // For a horizontal door prop2 is the direction of travel, which decides how the box is cut
    // into slabs, so a new value needs a rebuild.
    if (type == static_cast<int>(AAType::doorHorizontal) && _prop2 != prop2) {
        prop2 = _prop2;
        changed = true;
    }
    prop3 = _prop3, id = _id;
    // The stored zeros may equal the first corners, so the first call builds whatever it finds.
    if (changed || !built) RecreateSamples();
    built = true;
    ApplyStatus();
    // Comes after the rebuild, since new slabs stand at their closed positions whatever coordState
    // says.
    PlaceDoors();
}

// Takes the same argument list as SetParameters but ignores the corners, type, material, prop2 and
// id, so the slabs are kept and only moved or switched.
void ActionAreaScript::UpdateParameters(int, int, int, int, int, int, int, int, int _status, int _coordState,
                                        int _soundType, int _prop1, int, int _prop3, int) {
    status = _status, soundType = _soundType, prop1 = _prop1, prop3 = _prop3;
    coordState = static_cast<float>(_coordState) / 255;
    ApplyStatus();
    PlaceDoors();
}

void ActionAreaScript::Command(int newStatus) {
    // In a battle every member of the room sees the area change; outside one it changes here alone.
    if (Velk::BCS) {
        int playerId = Velk::GPS ? Velk::GPS->playerId : 0;
        return Velk::BCS->NO->SetAAParameters(x1, y1, z1, x2, y2, z2, type, materialType, newStatus,
                                              static_cast<int>(coordState * 255), soundType, prop1, prop2, prop3, id,
                                              playerId);
    }
    // The fraction is scaled back to 0 to 255 because UpdateParameters divides by 255 again. The
    // cast truncates, so 0.5 goes in as 127 and comes back as about 0.498.
    UpdateParameters(x1, y1, z1, x2, y2, z2, type, materialType, newStatus, static_cast<int>(coordState * 255),
                     soundType, prop1, prop2, prop3, id);
}

void ActionAreaScript::ApplyStatus() {
    // A force field has one slab, and it is missing when there was no template to build it from.
    if (type != static_cast<int>(AAType::forceField) || AAsamples.empty() || !AAsamples[0]) return;
    // Any other status leaves the slab as it is.
    if (status == 0 || status == 1) AAsamples[0]->SetActive(status == 1);
}

void ActionAreaScript::Update() {
    if (type != static_cast<int>(AAType::doorVertical) && type != static_cast<int>(AAType::doorHorizontal)) return;
    // A larger prop1 makes a slower door: the full travel takes (prop1 + 1) / 10 seconds, so 0.1 s
    // for 0 and 1 s for 9.
    float step = engine::Time::delta() * 10 / static_cast<float>(prop1 + 1);
    float target = status == 1 ? std::min(1.f, coordState + step) : status == 0 ? std::max(0.f, coordState - step) : -1;
    // A door that has reached its end stops here, so resting slabs are not placed again in each
    // frame.
    if (target == coordState) return;
    coordState = target;
    PlaceDoors();
}

void ActionAreaScript::PlaceDoors() {
    if (AAsamples.empty()) return;  // nothing to place, and no slab 0 to measure from
    if (type == static_cast<int>(AAType::doorVertical)) UpdateVerticalDoor();
    if (type == static_cast<int>(AAType::doorHorizontal)) UpdateHorizontalDoor();
}

// Slab 0 is the top one and never moves, so it serves as the reference. The others hang i cells
// below it, but no lower than the limit set by coordState. With maxHeight 3 and coordState 0.5 the
// limit is 1.5 below, and four slabs stand at 0, 1, 1.5 and 1.5 below the top. At 1 they are all
// gathered at the top.
void ActionAreaScript::UpdateVerticalDoor() {
    float y0 = AAsamples[0]->position().y;
    for (std::size_t i = 0; i < AAsamples.size(); ++i) {
        Vec3 at = AAsamples[i]->position();
        at.y = std::max(y0 - maxHeight * (1 - coordState), y0 - static_cast<float>(i));
        AAsamples[i]->SetPosition(at);
    }
}

void ActionAreaScript::UpdateHorizontalDoor() {
    // RecreateSamples builds no slabs for such a direction either.
    if (prop2 < 0 || prop2 > 3) return;
    // Even directions slide along x, odd ones along z.
    int axis = prop2 % 2 == 0 ? 0 : 2;
    float s = AAsamples[0]->position()[axis];
    // maxHeight is signed for horizontal doors: positive for directions 0 and 1, negative for 2
    // and 3. The limit t therefore lies on the side of slab 0 where the other slabs are, and max
    // or min below keeps them from passing it. For direction 2 with s = 2, maxHeight -3 and
    // coordState 0.5, t is 3.5 and slab 3 stands there instead of at 5.
    float t = s - maxHeight * (1 - coordState);
    for (std::size_t i = 0; i < AAsamples.size(); ++i) {
        Vec3 at = AAsamples[i]->position();
        auto n = static_cast<float>(i);
        at[axis] = prop2 < 2 ? std::max(t, s - n) : std::min(t, s + n);
        AAsamples[i]->SetPosition(at);
    }
}

// Drops the old slabs and builds new ones for the current type from the stored corners, which may
// come in any order. Type, corners, prop2 and materialType must be stored before the call.
void ActionAreaScript::RecreateSamples() {
    for (const auto& slab : AAsamples) {
        if (!slab) continue;
        if (auto renderer = slab->Get<engine::MeshRenderer>(); renderer && renderer->mesh) renderer->mesh->Clear();
        // Detached first, so the old slab is no longer among this object's children when the new
        // ones are added.
        slab->SetParent({});
        engine::Destroy(slab);
    }
    AAsamples.clear();
    int minX = std::min(x1, x2), maxX = std::max(x1, x2);
    int minY = std::min(y1, y2), maxY = std::max(y1, y2);
    int minZ = std::min(z1, z2), maxZ = std::max(z1, z2);
    Vec3 half(0.5f);
    // Cuts a layer one cell thick out of the box at `at` on the given axis. Corners are cell
    // centres, so half a cell is added all round: x from 2 to 5 becomes 1.5 to 5.5, four cells.
    auto slice = [&](int axis, int at) {
        Vec3 low(minX, minY, minZ), high(maxX, maxY, maxZ);
        low[axis] = high[axis] = static_cast<float>(at);
        AddDoorSlab(low, low - half, high + half);
    };
    switch (static_cast<AAType>(type)) {
        case AAType::doorVertical:
            // Goes from the top down because slab 0 has to be the one that stays in place when the
            // door opens.
            for (int y = maxY; y >= minY; --y) slice(1, y);
            break;
        case AAType::doorHorizontal:
            // Directions 0 and 1 start at the high end and 2 and 3 at the low end, so slab 0 is
            // again the one the door gathers at. The sign of maxHeight has to agree with that
            // order.
            if (prop2 == 0) {
                for (int x = maxX; x >= minX; --x) slice(0, x);
                maxHeight = static_cast<float>(maxX - minX);
            } else if (prop2 == 1) {
                for (int z = maxZ; z >= minZ; --z) slice(2, z);
                maxHeight = static_cast<float>(maxZ - minZ);
            } else if (prop2 == 2) {
                for (int x = minX; x <= maxX; ++x) slice(0, x);
                maxHeight = static_cast<float>(minX - maxX);
            } else if (prop2 == 3) {
                for (int z = minZ; z <= maxZ; ++z) slice(2, z);
                maxHeight = static_cast<float>(minZ - maxZ);
            }
            break;
        case AAType::lift: BuildLiftVolume(); break;
        case AAType::forceField: BuildForceField(); break;
    }
}

// Adds one slab at `position`, the centre of its first cell, with a mesh of its own. Without a
// template nothing is added, so AAsamples can stay empty after a rebuild.
void ActionAreaScript::AddDoorSlab(Vec3 position, Vec3 low, Vec3 high) {
    if (!AAsimplePrefab) {
        engine::LogError("Action area {} has no slab template", object()->name());
        return;
    }
    auto slab = engine::Instantiate(AAsimplePrefab, position, engine::Quat{}, object());
    AAsamples.push_back(slab);
    WorldCubes* container = Container();
    const map::CubeTypes* types = container ? container->types() : nullptr;
    std::array<engine::Vec2, 4> tile{};
    std::shared_ptr<engine::Material> material;
    // Tile and Block index the table unchecked, so an unknown material is kept out here. Its slab
    // still gets a mesh, with zero texture coordinates, and keeps the template's material.
    if (types && types->Has(materialType)) {
        // Column 0 is the tile of the top, used here for all sides of the slab.
        tile = types->cubesTexUV[static_cast<std::size_t>(types->Tile(materialType, 0))];
        // A negative slot, such as lava's -2, falls back to atlas 0.
        int atlas = std::max(types->Block(materialType).atlas, 0);
        const auto& atlases = container->assets->atlases;
        if (engine::IsIndexOf(atlases, atlas)) material = atlases[atlas];
    }
    auto mesh = std::make_shared<engine::Mesh>();
    map::GenerateAAMesh(*mesh, low, high, tile);
    if (auto renderer = slab->Get<engine::MeshRenderer>()) {
        renderer->mesh = mesh;
        if (material) renderer->SetSharedMaterial(material);
    }
    if (auto collider = slab->Get<engine::MeshCollider>()) collider->SetMesh(mesh->positions(), mesh->indices());
}

// Makes no slabs. The child particle systems and the trigger box are stretched over the area
// instead, and since the box is fetched or added, a rebuild reuses it.
void ActionAreaScript::BuildLiftVolume() {
    Vec3 low(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2));
    Vec3 high(std::max(x1, x2), std::max(y1, y2), std::max(z1, z2));
    // One more than the distance of the corner cells: from 2 to 5 the size is 4 and the centre
    // 3.5, which spans 1.5 to 5.5.
    Vec3 size = high - low + Vec3(1);
    Vec3 centre = low + (high - low) / 2.f;
    int cubes = engine::RoundToInt(size.x * size.y * size.z);
    for (const auto& particles : object()->GetAllInChildren<engine::ParticleSystem>()) {
        engine::Object* holder = particles->object();
        holder->SetPosition(centre);
        holder->SetLocalScale(size);
        // The rate grows with the volume, so a larger lift looks as dense as a small one: 2 x 3 x
        // 2 cells give 36 for "on" and 12 for the rest.
        particles->rate = static_cast<float>(holder->name() == "on" ? 3 * cubes : cubes);
    }
    // The box's outer faces; the object has no rotation, so a box collider spans them as the convex mesh would.
    auto volume = object()->GetOrAdd<engine::BoxCollider>();
    volume->SetTrigger(true);
    volume->SetCenter(object()->ToLocal(centre));
    volume->SetSize(size);
}

void ActionAreaScript::BuildForceField() {
    if (!AAsimplePrefab) {
        engine::LogError("Action area {} has no slab template", object()->name());
        return;
    }
    Vec3 low(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2));
    Vec3 high(std::max(x1, x2), std::max(y1, y2), std::max(z1, z2));
    auto slab = engine::Instantiate(AAsimplePrefab, low, engine::Quat{}, object());
    AAsamples.push_back(slab);
    auto mesh = std::make_shared<engine::Mesh>();
    // The half cells bring the bounds from cell centres to the outer faces, and the offset of 0.5
    // then gives one texture repeat per cell. The slab's position is passed so that the vertices
    // end up local to it.
    map::GenerateCubeMesh(*mesh, low - Vec3(0.5f), high + Vec3(0.5f), 0.5f, slab->position());
    if (auto renderer = slab->Get<engine::MeshRenderer>()) renderer->mesh = mesh;
    if (auto collider = slab->Get<engine::MeshCollider>()) collider->SetMesh(mesh->positions(), mesh->indices());
}

void LiftScript::Describe(engine::Type<LiftScript>& type) {
    type.Base<ActionAreaScript>()
        .Field("liftSpeed", &LiftScript::liftSpeed)
        .Message("OnTriggerStay", &LiftScript::OnTriggerStay);
}

// The child systems are told apart by object name alone: "on" plays for a nonzero status and "off"
// for zero. Systems with other names are left as they are.
void LiftScript::ApplyStatus() {
    bool on = status != 0;
    for (const auto& particles : object()->GetAllInChildren<engine::ParticleSystem>(engine::Search::All)) {
        const std::string& name = particles->object()->name();
        if (name != "on" && name != "off") continue;
        if ((name == "on") == on) {
            particles->Play();
        } else {
            // Only "off" also has its particles cleared when it gives way.
            if (name == "off") particles->Clear();
            particles->Stop();
        }
    }
}

void LiftScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    auto player = LocalPlayerObject();
    // The collider may sit on a child of the player, hence the comparison of its root. Other
    // players are ignored, so only the local one is moved here.
    if (status != 1 || !player || !other || other->object()->root() != player) return;
    // Adds to the vertical movement instead of setting it, so the push builds up while the player
    // stays inside; the frame time keeps it independent of the frame rate.
    if (auto pawn = player->Get<PlayerScript>()) pawn->moveDir.y += liftSpeed * engine::Time::delta();
}

}  // namespace velk
