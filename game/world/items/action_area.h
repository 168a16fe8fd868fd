#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "game/world/map_item.h"

namespace engine {
class Collider;
class Mesh;
}  // namespace engine

namespace velk {

class WorldCubes;

enum class AAType { doorVertical = 0, doorHorizontal = 1, lift = 2, forceField = 3 };

/// A box of cubes of the map that moves or acts as one piece: a vertical door whose layers gather into its top layer
/// when it opens, a horizontal door whose slices gather at one end, a lift that pushes the local player up while it
/// runs, or a force field that stands while it is on. It draws itself with slab objects whose meshes it builds, and
/// moves its doors each frame toward its status.
class ActionAreaScript : public GameMapItem {
public:
    static void Describe(engine::Type<ActionAreaScript>& type);

    /// The 14-byte record: corners, type, material, status, sound, three parameters and the id.
    void LoadMap(VelkStream& record) override;

    /// Sets the whole area up; `coordState` is the position on a 0..255 scale. Corners outside the container's world
    /// refuse the whole call, with the map file and the record in the log.
    void SetParameters(int x1, int y1, int z1, int x2, int y2, int z2, int type, int materialType, int status,
                       int coordState, int soundType, int prop1, int prop2, int prop3, int id);
    /// A change that arrives by command: status, sound, speed, position (0..255) and the third parameter.
    void UpdateParameters(int x1, int y1, int z1, int x2, int y2, int z2, int type, int materialType, int status,
                          int coordState, int soundType, int prop1, int prop2, int prop3, int id);

    void Command_On() { Command(1); }
    void Command_Off() { Command(0); }
    void Command_Toggle() { Command(1 - status); }

    void Update() override;

    const std::vector<engine::Ref<engine::Object>>& samples() const { return AAsamples; }

    int x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    int type = 0;  // an AAType
    int materialType = 0;
    float coordState = 1;  // 0 closed, 1 open
    int status = 0;
    int soundType = 0;
    int id = -1;
    int prop1 = 0;  // a full travel takes (prop1 + 1) / 10 s
    int prop2 = 0;  // the end a horizontal door gathers at: 0 +x, 1 +z, 2 -x, 3 -z
    int prop3 = 0;
    engine::Ref<engine::Object> AAsimplePrefab;  // one slab: mesh renderer and mesh collider
    float maxHeight = 0;                         // the doors' travel in cubes, signed

protected:
    /// Shows a force field's slab, or switches a lift's particles, by the status.
    virtual void ApplyStatus();
    void Command(int newStatus);

private:
    void RecreateSamples();
    void AddDoorSlab(engine::Vec3 position, engine::Vec3 low, engine::Vec3 high);
    void PlaceDoors();
    void UpdateVerticalDoor();
    void UpdateHorizontalDoor();
    void BuildLiftVolume();
    void BuildForceField();
    WorldCubes* Container() const;
    /// Whether a corner lies in the container's world; true outside a world, which has no size to hold it to.
    bool InsideWorld(engine::Vec3Int corner) const;

    std::vector<engine::Ref<engine::Object>> AAsamples;  // slab 0 stands still
    bool built = false;
};

/// An action area that, while on, pushes the local player upward; its "on" and "off" children carry its particles.
class LiftScript : public ActionAreaScript {
public:
    static void Describe(engine::Type<LiftScript>& type);

    void OnTriggerStay(engine::Ref<engine::Collider> other);

    float liftSpeed = 15;  // units per second squared

protected:
    void ApplyStatus() override;
};

namespace map {

/// One slab of an action area: dx x dy x dz unit cells from `low`, only their outer faces, local to `low` + half a
/// cell. Texture corners are left-bottom, left-top, right-top, right-bottom of the tile.
void GenerateAAMesh(engine::Mesh& mesh, engine::Vec3 low, engine::Vec3 high, const std::array<engine::Vec2, 4>& tile);
/// One plain box of 36 vertices, the texture repeating once per cube with `uvScaleOffset` 0.5.
void GenerateCubeMesh(engine::Mesh& mesh, engine::Vec3 low, engine::Vec3 high, float uvScaleOffset,
                      engine::Vec3 parentPos);

}  // namespace map

}  // namespace velk
