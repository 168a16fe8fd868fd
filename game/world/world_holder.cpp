/*
 * Runs the world side of a battle scene. Start places the battle camera, builds the cubes and only
 * then lists the spawn points; a failed build does not stop the listing. BuildWorld chooses
 * between downloaded and baked bytes and gives them to a new WorldCubes, which afterwards answers
 * the item lookups made here. The placement check works apart from the cubes, on tagged scene
 * objects.
 */
#include "game/world/world_holder.h"

#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "game/backend/content_delivery.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/world/cube_assets.h"
#include "game/world/items/action_area.h"
#include "game/world/items/spawn_points.h"
#include "game/world/items/trigger.h"
#include "game/world/map_item.h"
#include "game/world/world_cubes.h"

namespace velk {

namespace {

// Compared as a square, so exactly 5 units away is allowed: an offset of (3, 0, 4) gives 25 and
// passes, (3, 0, 3) gives 18 and is refused.
constexpr float kMountDistance = 5;

}  // namespace

void WorldHolderScript::MiniMap::Describe(engine::Type<MiniMap>& type) {
    type.Field("tx", &MiniMap::tx).Field("center", &MiniMap::center).Field("mapscale", &MiniMap::mapscale);
}

void WorldHolderScript::Describe(engine::Type<WorldHolderScript>& type) {
    type.Base<engine::Component>()
        .Field("minimap", &WorldHolderScript::minimap)
        .Field("gravityMul", &WorldHolderScript::gravityMul)
        .Field("waypointsObjs", &WorldHolderScript::waypointsObjs)
        .Field("ASS", &WorldHolderScript::ASS)
        .Field("mapName", &WorldHolderScript::mapName)
        .Field("battleCameraPos", &WorldHolderScript::battleCameraPos)
        .Field("triggerS", &WorldHolderScript::triggerS)
        .Field("monsterLastDieTime", &WorldHolderScript::monsterLastDieTime)
        .Field("transportLastDieTime", &WorldHolderScript::transportLastDieTime);
}

void WorldHolderScript::Wake() { Velk::WHS.Take(this); }

void WorldHolderScript::Destroy() { Velk::WHS.Release(this); }

void WorldHolderScript::Start() {
    // Claims the slot again before the camera is placed and the world built, whatever became of it
    // since Wake.
    Velk::WHS.Take(this);
    if (battleCameraPos && Velk::BCS && Velk::BCS->battleCamera) {
        Velk::BCS->battleCamera->SetPosition(battleCameraPos->position());
        Velk::BCS->battleCamera->SetRotation(battleCameraPos->rotation());
    }
    BuildWorld();
    // After the build, so that spawn points that are map items are listed too.
    CollectSpawnPoints();
}

void WorldHolderScript::BuildWorld() {
    // A battle that loads its map has downloaded the block file; a map opened alone builds the baked one.
    std::optional<std::string> file;
    std::string name;
    ContentDelivery* content = Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr;
    // All of these must hold; if the battle is loading its map but no bytes are there, the baked
    // file is used.
    if (Velk::BCS && Velk::BCS->isLoadingWorldChanges && content && content->mapBytes()) {
        const engine::Bytes& bytes = *content->mapBytes();
        // Copies the bytes, so the build does not depend on the downloader keeping its buffer.
        file.emplace(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        name = "the downloaded map";
    } else {
        // A mapName of "arena" gives "maps/arena.bytes".
        name = "maps/" + (mapName.empty() ? engine::SceneName() : mapName) + ".bytes";
        file = engine::ReadFile(engine::BakedFolder() / name);
    }
    if (!file) {
        engine::LogError("WorldHolderScript: no map {}", name);
        return;
    }
    auto holder = engine::Object::Create("WorldCubes");
    // Kept inactive while the component is added, so that it wakes only once its assets are set.
    // Woken earlier, WorldCubes would find no assets and refuse to load.
    holder->SetActive(false);
    cubes = holder->Add<WorldCubes>();
    cubes->assets = ASS;
    holder->SetActive(true);
    // When loading fails, cubes stays set with the items made before the fault, while the three
    // sizes keep their 0.
    if (!cubes->LoadWorld(engine::ByteView(reinterpret_cast<const std::uint8_t*>(file->data()), file->size()), name))
        return;
    sizeX = cubes->world()->sizeX;
    sizeY = cubes->world()->sizeY;
    sizeZ = cubes->world()->sizeZ;
}

void WorldHolderScript::CollectSpawnPoints() {
    monsterRespawnS.clear();
    // A vehicle spawn point is also a MonsterRespawnScript, so this search finds both kinds;
    // vehicles are left out here, or they would shift the monster spawn numbers, which are places
    // in this list.
    for (auto& spawn : engine::FindAll<MonsterRespawnScript>())
        if (!spawn.As<TransportRespawnScript>()) monsterRespawnS.push_back(spawn);
    transportRespawnS = engine::FindAll<TransportRespawnScript>();
}

const std::vector<engine::Ref<ItemPropsScript>>& WorldHolderScript::gameItems() const {
    // A lasting empty list, so the returned reference stays valid when there are no cubes.
    static const std::vector<engine::Ref<ItemPropsScript>> kNone;
    return cubes ? cubes->gameItems() : kNone;
}

CubePhys WorldHolderScript::GetCubePhysType(engine::Vec3) const { return CubePhys::air; }

bool WorldHolderScript::canMount(engine::Vec3 position, MountMode mode, int localTeam) {
    if (mode == MountMode::cooperative) return true;
    std::vector<engine::Ref<engine::Object>> points;
    if (mode == MountMode::teams) {
        points = engine::FindTagged(localTeam == 0 ? "RespawnRed" : "RespawnBlue");
    } else {
        if (!respawnsFound) _respawns = engine::FindTagged("Respawn");
        // A flag of its own, since an empty result is a valid answer that should not be searched
        // for again. The team tags are looked up on each call.
        respawnsFound = true;
        points = _respawns;
    }
    for (const auto& point : points)
        if (point && engine::LengthSquared(position - point->position()) < kMountDistance * kMountDistance)
            return false;
    return true;
}

bool WorldHolderScript::canMount(engine::Vec3 position) {
    const BattleControllerScript* battle = Velk::BCS.get();
    // Any game mode other than cooperative or teams ends in the shooter branch of the check.
    auto mode = battle ? static_cast<MountMode>(battle->gameMode) : MountMode::shooter;
    // Without a local player the team is -1, which in the teams mode counts as not 0 and so checks
    // "RespawnBlue".
    int team = battle && battle->ps ? battle->ps->team : -1;
    return canMount(position, mode, team);
}

engine::Ref<engine::Object> WorldHolderScript::FindAA(int id) const {
    return cubes ? cubes->FindAAGO(id) : engine::Ref<engine::Object>();
}

engine::Ref<engine::Object> WorldHolderScript::FindItem(int id) const {
    // Goes through gameItems(), so it finds nothing, rather than failing, before the cubes exist.
    for (const auto& item : gameItems())
        if (item && item->id == id) return item->object();
    return {};
}

}  // namespace velk
