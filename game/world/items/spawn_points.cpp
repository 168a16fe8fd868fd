#include "game/world/items/spawn_points.h"

#include "engine/physics/collider.h"
#include "game/core/velk_stream.h"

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
    x = engine::RoundToInt(at.x), y = engine::RoundToInt(at.y), z = engine::RoundToInt(at.z);
}

void TransportRespawnScript::Describe(engine::Type<TransportRespawnScript>& type) { type.Base<MonsterRespawnScript>(); }

void TransportRespawnScript::SetupItem() {
    if (!initialized)
        if (auto props = object()->Get<ItemProps>()) id = props->id;
    Init();
}

void BombRespawnScript::Describe(engine::Type<BombRespawnScript>& type) { type.Base<GameMapItem>(); }

void BombRespawnScript::LoadMap(VelkStream& record) {
    x = record.ReadByte();
    y = record.ReadByte();
    z = record.ReadByte();
}

void BombRespawnScript::Start() { col = object()->Get<engine::BoxCollider>(); }

void BombRespawnScript::Update() {
    if (col) col->SetEnabled(false);
}

}  // namespace velk
