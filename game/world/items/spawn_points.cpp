/*
 * Prepares the spawn points of monsters, vehicles and ammunition, and the bomb sites read from the
 * map. The Init methods do their work once behind a flag, so Start and earlier callers may both
 * call them. A vehicle point also creates its vehicle as a network object and then configures it
 * by messages.
 */
#include "game/world/items/spawn_points.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "game/backend/asset_holders.h"
#include "game/core/velk.h"
#include "game/core/velk_stream.h"
#include "game/net/ordane_network.h"

namespace velk {

void MonsterRespawnScript::Describe(engine::Type<MonsterRespawnScript>& type) {
    type.Base<engine::Component>()
        .Field("rot", &MonsterRespawnScript::rot)
        .Field("type", &MonsterRespawnScript::type)
        .Field("state", &MonsterRespawnScript::state)
        .Field("respawnTime", &MonsterRespawnScript::respawnTime)
        .Field("healthMultiplier", &MonsterRespawnScript::healthMultiplier)
        .Field("damageMultiplier", &MonsterRespawnScript::damageMultiplier)
        .Field("id", &MonsterRespawnScript::id);
}

void MonsterRespawnScript::Init() {
    if (initialized) return;
    initialized = true;
    engine::Vec3 at = object()->position();
    // The cube is taken once, so a point that moves afterwards keeps its first cube.
    x = engine::RoundToInt(at.x), y = engine::RoundToInt(at.y), z = engine::RoundToInt(at.z);
}

void TransportRespawnScript::Describe(engine::Type<TransportRespawnScript>& type) { type.Base<MonsterRespawnScript>(); }

void TransportRespawnScript::SetupItem() {
    // The id has to be copied before Init runs, because Init sets the flag tested here.
    if (!initialized)
        if (auto props = object()->Get<ItemPropsScript>()) id = props->id;
    Init();
}

void TransportRespawnScript::OrderToCreateTransport(int number) {
    SetupItem();
    // The empty list is refused here because the fallback below takes the first template, which an
    // empty vector does not have.
    if (!Velk::ASS3 || Velk::ASS3->transportPrefabs.empty()) {
        return engine::LogError("The vehicle of spawn point {} is due, but this battle has no vehicles", number);
    }
    const std::vector<std::string>& kinds = Velk::ASS3->transportPrefabs;
    // With three templates, type 2 picks the last one, while type 5 or -1 falls back to the first.
    const std::string& name = engine::IsIndexOf(kinds, type) ? kinds[static_cast<std::size_t>(type)] : kinds.front();
    engine::Ref<engine::Object> vehicle =
        OrdaneNetwork::InstantiateSceneObject(name, object()->position(), object()->rotation(), 0, {});
    if (!vehicle) return;
    vehicle->Send("SetRespawnNum", number);
    vehicle->Send("SetHealthMultiplier", healthMultiplier);
    vehicle->Send("SetDamageMultiplier", damageMultiplier);
}

void BulletsRespawnScript::Describe(engine::Type<BulletsRespawnScript>& type) {
    type.Base<engine::Component>()
        .Field("prerespawnDelay", &BulletsRespawnScript::prerespawnDelay)
        .Field("respawnPeriod", &BulletsRespawnScript::respawnPeriod)
        .Field("respawnGO", &BulletsRespawnScript::respawnGO)
        .Field("respawnRandomWeight", &BulletsRespawnScript::respawnRandomWeight)
        .Field("respawnNumBullets", &BulletsRespawnScript::respawnNumBullets)
        .Field("respawnAmountOfBullets", &BulletsRespawnScript::respawnAmountOfBullets)
        .Field("numRespawn", &BulletsRespawnScript::numRespawn);
}

void BulletsRespawnScript::Init() {
    if (initialized) return;
    initialized = true;
    // The item props sit on the root, so the spawner itself may be a child of the map item.
    IPS = object()->root()->Get<ItemPropsScript>();
    // Weights 1, 3 and 6 give the table 0, 1, 4, 10 and the sum 10, so template i owns the span
    // from entry i to entry i + 1. Without weights the table still holds its leading 0, which
    // keeps `back()` valid and the sum 0.
    respawnRandomRange.assign(respawnRandomWeight.size() + 1, 0);
    for (std::size_t i = 0; i < respawnRandomWeight.size(); ++i)
        respawnRandomRange[i + 1] = respawnRandomRange[i] + respawnRandomWeight[i];
    respawnSumWeight = respawnRandomRange.back();
    nextRespawnTime = 0;
}

void BombRespawnScript::Describe(engine::Type<BombRespawnScript>& type) { type.Base<GameMapItem>(); }

void BombRespawnScript::LoadMap(VelkStream& record) {
    x = record.ReadByte();
    y = record.ReadByte();
    z = record.ReadByte();
}

void BombRespawnScript::Start() { col = object()->Get<engine::BoxCollider>(); }

void BombRespawnScript::Update() {
    // Repeated each frame, so a collider that something else switches on does not stay on. Without
    // a box collider there is nothing to do.
    if (col) col->SetEnabled(false);
}

}  // namespace velk
