#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace velk {

struct CubeAssets;
class ItemProps;
class MonsterRespawnScript;
class TransportRespawnScript;
class WorldCubes;

/// The physics kind of a cube.
enum class CubePhys : std::uint8_t { air = 0, solid = 1, water = 2, ice = 3, ledder = 4, liftOn = 5, lava = 6 };

/// The game modes that decide which spawn points keep placed objects away.
enum class MountMode { shooter = 0, cooperative = 1, teams = 2 };

/// The world service of a battle scene, in the slot `Velk::WHS`: when it starts it builds the block world under a new
/// object "WorldCubes" from the baked map named like the scene, then lists the scene's monster and vehicle spawn
/// points, map items included, in creation order, which is the same on every client. It answers the physics kind
/// at a point, the placement check near spawn points and the lookup of map items by id.
class WorldHolderScript : public engine::Component {
public:
    static void Describe(engine::Type<WorldHolderScript>& type);

    void Wake() override;
    void Start() override;
    void Destroy() override;

    /// Cubes never change in a battle, and a battle keeps no physics kinds: every cube there is air.
    CubePhys GetCubePhysType(engine::Vec3 position) const;
    /// False closer than 5 units to a spawn point that counts in the mode: none in the cooperative mode, "Respawn"
    /// in the shooter mode, "RespawnRed" for a local player of team 0 in the teams mode and "RespawnBlue" for any
    /// other team. The battle controller knows the mode and the local player's team.
    bool canMount(engine::Vec3 position, MountMode mode, int localTeam);
    /// The first map item with an action area of that id, or none.
    engine::Ref<engine::Object> FindAA(int id) const;
    /// The first living map item of that id, or none.
    engine::Ref<engine::Object> FindItem(int id) const;

    /// Null until a world is built.
    WorldCubes* worldCubes() const { return cubes.get(); }
    const std::vector<engine::Ref<ItemProps>>& gameItems() const;

    std::shared_ptr<CubeAssets> ASS;
    int sizeX = 0, sizeY = 0, sizeZ = 0;  // cubes; 0 while no world is built
    /// A spawn point's number is its place here.
    std::vector<engine::Ref<MonsterRespawnScript>> monsterRespawnS;
    std::vector<engine::Ref<TransportRespawnScript>> transportRespawnS;

private:
    void BuildWorld();
    void CollectSpawnPoints();

    engine::Ref<WorldCubes> cubes;
    std::vector<engine::Ref<engine::Object>> _respawns;  // shooter mode's, found on first use
    bool respawnsFound = false;
};

}  // namespace velk
