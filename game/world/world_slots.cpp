/*
 * Looks up, fills and frees the numbered slots of triggers, monster spawn points and vehicle spawn
 * points. An id is an index into one of three vectors, and the public methods are thin wrappers
 * that pass their vector to the shared templates. SlotAt resolves ids, FindAt resolves coordinates
 * and TakeFree hands out ids. All of them rely on Filled to decide whether a slot is in use.
 */
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/object.h"
#include "game/world/items/spawn_points.h"
#include "game/world/items/trigger.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

// A slot whose object is doomed counts as empty even though the reference is still there, so
// lookups skip it and TakeFree may reuse it without a delete.
template <class Entry>
bool Filled(const engine::Ref<Entry>& slot) {
    return slot && !slot->object()->doomed();
}

// Gives an empty reference for an id out of range or a slot not in use, so callers need no range
// check. The negative test comes before the cast, which would turn -1 into a huge index.
template <class Entry>
engine::Ref<Entry> SlotAt(const std::vector<engine::Ref<Entry>>& slots, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size() || !Filled(slots[static_cast<std::size_t>(id)]))
        return {};
    return slots[static_cast<std::size_t>(id)];
}

// A linear search that returns the first match, or -1.
template <class Entry>
int FindAt(const std::vector<engine::Ref<Entry>>& slots, int x, int y, int z) {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (Filled(slots[i]) && slots[i]->x == x && slots[i]->y == y && slots[i]->z == z) return static_cast<int>(i);
    return -1;
}

// Returns the lowest free index, or -1 when all are taken; the vector does not grow. With an empty
// entry the index is still returned but nothing is stored, so the next call gives the same one.
template <class Entry>
int TakeFree(std::vector<engine::Ref<Entry>>& slots, engine::Ref<Entry> entry) {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!Filled(slots[i])) {
            if (entry) slots[i] = entry;
            return static_cast<int>(i);
        }
    return -1;
}

// An empty entry gives the zero vector, which looks the same as an entry at 0, 0, 0.
template <class Entry>
engine::Vec3 PositionOf(const engine::Ref<Entry>& entry) {
    return entry ? engine::Vec3(entry->x, entry->y, entry->z) : engine::Vec3{0};
}

engine::Ref<engine::Object> ObjectOf(const engine::Ref<engine::Component>& entry) {
    return entry ? entry->object() : nullptr;
}

/// A monster spawn point that is no vehicle spawn point.
engine::Ref<MonsterRespawnScript> MonsterSpawnOn(const engine::Ref<engine::Object>& object) {
    if (!object) return {};
    auto spawn = object->Get<MonsterRespawnScript>();
    // The lookup can also yield a vehicle spawn point, so the cast sorts those out.
    return spawn && !spawn.As<TransportRespawnScript>() ? spawn : nullptr;
}

}  // namespace

engine::Ref<engine::Object> WorldHolderScript::GetTriggerGO(int id) const { return ObjectOf(SlotAt(triggerS, id)); }

engine::Ref<engine::Object> WorldHolderScript::GetMonsterRespawnGO(int id) const {
    return ObjectOf(SlotAt(monsterRespawnS, id));
}

engine::Ref<engine::Object> WorldHolderScript::GetTransportRespawnGO(int id) const {
    return ObjectOf(SlotAt(transportRespawnS, id));
}

int WorldHolderScript::GetTriggerId(int x, int y, int z) const { return FindAt(triggerS, x, y, z); }

int WorldHolderScript::GetMonsterRespawnId(int x, int y, int z) const { return FindAt(monsterRespawnS, x, y, z); }

int WorldHolderScript::GetTransportRespawnId(int x, int y, int z) const { return FindAt(transportRespawnS, x, y, z); }

engine::Vec3 WorldHolderScript::GetTriggerPos(int id) const { return PositionOf(SlotAt(triggerS, id)); }

engine::Vec3 WorldHolderScript::GetMonsterRespawnPos(int id) const { return PositionOf(SlotAt(monsterRespawnS, id)); }

engine::Vec3 WorldHolderScript::GetTransportRespawnPos(int id) const {
    return PositionOf(SlotAt(transportRespawnS, id));
}

int WorldHolderScript::GetNewTriggerId(const engine::Ref<engine::Object>& object) {
    return TakeFree(triggerS, object ? object->Get<TriggerScript>() : nullptr);
}

// An object that is null or no plain monster spawn point still gets a free id back, but the slot
// stays unclaimed.
int WorldHolderScript::GetNewMonsterRespawnId(const engine::Ref<engine::Object>& object) {
    return TakeFree(monsterRespawnS, MonsterSpawnOn(object));
}

int WorldHolderScript::GetNewTransportRespawnId(const engine::Ref<engine::Object>& object) {
    return TakeFree(transportRespawnS, object ? object->Get<TransportRespawnScript>() : nullptr);
}

void WorldHolderScript::DeleteTrigger(int x, int y, int z) {
    // The slot is emptied and not erased, so the ids of the later entries stay valid.
    if (int id = FindAt(triggerS, x, y, z); id >= 0) triggerS[static_cast<std::size_t>(id)] = nullptr;
}

void WorldHolderScript::DeleteTransportRespawn(int x, int y, int z) {
    if (int id = FindAt(transportRespawnS, x, y, z); id >= 0) transportRespawnS[static_cast<std::size_t>(id)] = nullptr;
}

void WorldHolderScript::MoveTransportRespawn(int x, int y, int z, int newX, int newY, int newZ) {
    engine::Log("MoveTransportRespawn: {} {} {} --- {} {} {}", x, y, z, newX, newY, newZ);
    int id = FindAt(transportRespawnS, x, y, z);
    if (id < 0) return;
    engine::Log("Found trigger: {}  {}", id, engine::Rng().Fraction());
    // Changed in place through a reference, so the spawn point keeps its id and is found by its
    // new coordinates from here on.
    auto& spawn = *transportRespawnS[static_cast<std::size_t>(id)];
    spawn.x = newX;
    spawn.y = newY;
    spawn.z = newZ;
}

}  // namespace velk
