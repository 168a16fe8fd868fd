#pragma once

#include <array>
#include <vector>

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
    /// Creates this point's vehicle as an object of the room, on the master client, and tells it its spawn point's
    /// number. `type` picks the kind among the battle's vehicle templates; a kind that the battle lacks takes the
    /// first.
    void OrderToCreateTransport(int number);
};

/// An ammunition spawner: its templates with their weights, the cumulative table that a weighted choice among them
/// reads, and how many bullets each gives. Battle control decides when one appears.
class BulletsRespawnScript : public engine::Component {
public:
    static void Describe(engine::Type<BulletsRespawnScript>& type);

    void Start() override { Init(); }
    /// Once: finds the item props on its root and sums the weights.
    void Init();

    float nextRespawnTime = 0;   // game seconds
    float prerespawnDelay = 10;  // seconds
    float respawnPeriod = 0;     // seconds
    std::vector<engine::Ref<engine::Object>> respawnGO;
    std::vector<float> respawnRandomWeight;  // one for each template
    float respawnSumWeight = 0;
    /// One longer than the weights: 0, then the sum of the weights up to each template.
    std::vector<float> respawnRandomRange;
    std::vector<int> respawnNumBullets, respawnAmountOfBullets;  // one for each template
    engine::Ref<engine::Object> currentRespawnGO;
    engine::Ref<ItemPropsScript> IPS;
    int numRespawn = 0;

private:
    bool initialized = false;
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
