#pragma once

#include <memory>

#include "game/weapons/pickups.h"

/// Battle royale's loot: a weapon or an item lying on a loot place of the map, the same on every client. The pawn
/// that walks into it takes it (an item only while it holds fewer than the mode allows), and the taking client tells
/// every client to hide it by the battle call "pickupLoot" with its index.
namespace velk {

struct ItemDescObj;

class FastWorldPickup : public WorldPickup {
public:
    static void Describe(engine::Type<FastWorldPickup>& type);

    /// Loot `lootIndex` holding that weapon, with a full magazine.
    void Drop(int lootIndex, int weapon);
    /// Loot `lootIndex` holding that item.
    void Drop(int lootIndex, const ItemDescObj& item);

    bool canPickup(PlayerScript& ps) override;
    void Pickup(PlayerScript& ps) override;
    int TryGetIndex() override { return weaponId; }
    bool IsDestroyed() override { return !object()->activeSelf(); }

    int index = -1;
    int weaponId = -1;
    int itemId = -1;
    engine::Ref<engine::Object> model;  // where the thing's model goes
};

}  // namespace velk
