#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/world/map_item.h"

namespace velk {

/// Where a monster may appear. The world service lists these in creation order; a spawn point's number is its place
/// in that list, and battle control asks for a new monster once `secToRespawn[respawnTime]` has passed since the last
/// one died.
class MonsterRespawnScript : public engine::Component {
public:
    static void Describe(engine::Type<MonsterRespawnScript>& type);

    void Start() override { Init(); }
    /// Once: the cube of its position, rounded halves to even.
    void Init();

    int x = 0, y = 0, z = 0;
    int rot = 0, type = 0, state = 0;
    int respawnTime = 0;  // an index into secToRespawn
    int healthMultiplier = 0, damageMultiplier = 0;
    int id = -1;
    std::array<int, 8> secToRespawn = {10, 30, 60, 120, 300, 600, 1800, 99999999};

protected:
    bool initialized = false;
};

/// Where a vehicle may appear; its id is that of its map item.
class TransportRespawnScript : public MonsterRespawnScript {
public:
    static void Describe(engine::Type<TransportRespawnScript>& type);

    void Start() override { SetupItem(); }
    void SetupItem();
};

/// A bomb site; its box collider is switched off again every frame.
class BombRespawnScript : public GameMapItem {
public:
    static void Describe(engine::Type<BombRespawnScript>& type);

    /// The 3-byte record: the site's cube.
    void LoadMap(VelkStream& record) override;
    void Start() override;
    void Update() override;

    int x = 0, y = 0, z = 0;

private:
    engine::Ref<engine::Component> col;
};

}  // namespace velk
