#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
struct PhysicsMaterial;
class Texture;
}  // namespace engine

namespace velk {

struct CubeAssets;
class ItemPropsScript;
class MonsterRespawnScript;
class TransportRespawnScript;
class TriggerScript;
class WorldCubes;

/// The physics kind of a cube.
enum class CubePhys : std::uint8_t { air = 0, solid = 1, water = 2, ice = 3, ledder = 4, liftOn = 5, lava = 6 };

/// The game modes that decide which spawn points keep placed objects away.
enum class MountMode { shooter = 0, cooperative = 1, teams = 2 };

/// What made a hit sound, and the kind of surface a blade met.
enum class SoundHitType { bullet = 0, axe = 1, footSteps = 2, breaking = 3 };
enum class SoundMaterialType { ground = 0, wood = 1, metal = 2, stone = 3, glass = 4, water = 5, body = 6 };

/// The world service of a battle scene, in the slot `Velk::WHS`: when it starts it builds the block world under a new
/// object "WorldCubes" from the baked map named like the scene (or `mapName`), then lists the scene's monster and
/// vehicle spawn points, map items included, in creation order, which is the same on every client. It answers the
/// physics kind at a point, the placement check near spawn points, the lookup of map items by id, the hit sounds and
/// sparks of bullets and blades by the surface's material, and the slot tables of triggers and spawn points.
class WorldHolderScript : public engine::Component {
public:
    /// The minimap picture and where it lies over the world: the world point (x, z) at its centre and the extent in
    /// units that it spans.
    struct MiniMap {
        static void Describe(engine::Type<MiniMap>& type);

        std::shared_ptr<engine::Texture> tx;
        engine::Vec2 center{0};
        engine::Vec2 mapscale{1};
    };

    static void Describe(engine::Type<WorldHolderScript>& type);

    void Wake() override;
    void Start() override;
    void Destroy() override;

    // The world's cubes as the battle sees them.

    /// Cubes never change in a battle, and a battle keeps no physics kinds: every cube there is air.
    CubePhys GetCubePhysType(engine::Vec3 position) const;
    CubePhys GetCubePhysType(int, int, int) const { return CubePhys::air; }
    /// A summoned monster may stand anywhere.
    bool IsInWorld(int, int, int) const { return true; }
    /// The battle keeps no cube fill, data or light of its own: the world is lit and drawn once when it is built.
    std::uint16_t GetCubeFill(int, int, int) const { return 0; }
    std::uint8_t GetCubeData(int, int, int) const { return 0; }
    std::array<std::uint8_t, 4> GetWorldLightInCube(int, int, int) const { return {}; }
    std::array<std::uint8_t, 4> GetWorldLightAtPoint(engine::Vec3) const { return {}; }

    // Placement and items.

    /// False closer than 5 units to a spawn point that counts in the mode: none in the cooperative mode, "Respawn"
    /// in the shooter mode, "RespawnRed" for a local player of team 0 in the teams mode and "RespawnBlue" for any
    /// other team. The battle controller knows the mode and the local player's team.
    bool canMount(engine::Vec3 position, MountMode mode, int localTeam);
    /// The same for the battle's mode and the local player's team; the shooter mode's outside a battle.
    bool canMount(engine::Vec3 position);
    /// The first map item with an action area of that id, or none.
    engine::Ref<engine::Object> FindAA(int id) const;
    /// The first living map item of that id, or none.
    engine::Ref<engine::Object> FindItem(int id) const;

    // Hits.

    /// A bullet's impact sound for the material hit, or the default one; nothing for other hits or at the lowest
    /// quality level. At most one of each clip in a frame.
    void PlayWorldHit(engine::Vec3 position, SoundHitType sht, const engine::PhysicsMaterial* material);
    /// A bullet's sparks, from the local pool, looking along the normal; none at the lowest quality level.
    void PlayWorldSparks(engine::Vec3 position, engine::Vec3 normal, SoundHitType sht, engine::Ref<engine::Object> hit);
    /// A blade's sparks: metal's on metal, the ground's on anything but a body, whatever the quality.
    void PlayWorldSparks(engine::Vec3 position, engine::Vec3 normal, SoundMaterialType smt);
    /// The sparks of the hit collider's material, or the ground's.
    engine::Ref<engine::Object> GetSpawrksPrefab(const engine::Ref<engine::Object>& hit) const;

    // Slot tables of triggers and spawn points. A slot is empty when it holds nothing or a destroyed one.

    engine::Ref<engine::Object> GetTriggerGO(int id) const;
    engine::Ref<engine::Object> GetMonsterRespawnGO(int id) const;
    engine::Ref<engine::Object> GetTransportRespawnGO(int id) const;
    /// The first filled slot of that cube, or -1.
    int GetTriggerId(int x, int y, int z) const;
    int GetMonsterRespawnId(int x, int y, int z) const;
    int GetTransportRespawnId(int x, int y, int z) const;
    /// Zero for an empty slot.
    engine::Vec3 GetTriggerPos(int id) const;
    /// The slot must hold a spawn point.
    engine::Vec3 GetMonsterRespawnPos(int id) const;
    engine::Vec3 GetTransportRespawnPos(int id) const;
    /// The first empty slot takes the object's entry, when it has one; -1 when every slot is filled.
    int GetNewTriggerId(const engine::Ref<engine::Object>& object);
    int GetNewMonsterRespawnId(const engine::Ref<engine::Object>& object);
    int GetNewTransportRespawnId(const engine::Ref<engine::Object>& object);
    /// Empties the first filled slot of that cube.
    void DeleteTrigger(int x, int y, int z);
    void DeleteTransportRespawn(int x, int y, int z);
    /// Logs the move, and moves the first filled slot of the old cube to the new one.
    void MoveTransportRespawn(int x, int y, int z, int newX, int newY, int newZ);

    /// Null until a world is built.
    WorldCubes* worldCubes() const { return cubes.get(); }
    const std::vector<engine::Ref<ItemPropsScript>>& gameItems() const;

    std::shared_ptr<CubeAssets> ASS;
    /// The baked map built until the battle hands over the downloaded one; empty for the map named like the scene.
    std::string mapName;
    int sizeX = 0, sizeY = 0, sizeZ = 0;  // cubes; 0 while no world is built
    /// A spawn point's number is its place here.
    std::vector<engine::Ref<MonsterRespawnScript>> monsterRespawnS;
    std::vector<engine::Ref<TransportRespawnScript>> transportRespawnS;
    std::vector<engine::Ref<TriggerScript>> triggerS;
    /// When the monster or vehicle of each spawn point last died, in game seconds; the modes keep them.
    std::vector<float> monsterLastDieTime;
    /// A vehicle spawn point whose vehicle never died, or vanished without dying, holds this: its vehicle is due at
    /// once, however long the game has run when the battle begins.
    static constexpr float kNeverDied = std::numeric_limits<float>::lowest();
    std::vector<float> transportLastDieTime = std::vector<float>(1024, kNeverDied);

    // Scene data that the battle reads.

    MiniMap minimap;
    float gravityMul = 1;  // the battle multiplies gravity by it when above 0
    std::vector<engine::Ref<engine::Object>> waypointsObjs;
    engine::Ref<engine::Object> battleCameraPos;

    /// Lists the active monster and vehicle spawn points again, as after the build; a mission switches its own on.
    void CollectSpawnPoints();

private:
    void BuildWorld();

    engine::Ref<WorldCubes> cubes;
    std::vector<engine::Ref<engine::Object>> _respawns;  // shooter mode's, found on first use
    bool respawnsFound = false;
};

}  // namespace velk
