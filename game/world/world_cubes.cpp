/*
 * Turns a map file into a lit, drawn world. Wake takes the cube types and item templates from the
 * assets; LoadWorld then runs ReadMap, which calls back into the Create, Load and Set methods here
 * while it reads. Those fill gameItems_, the list that the lookups search and that CalculateLight
 * takes its lamps from. Only after the file is read does world_ exist, and the light and the
 * render blocks follow in that order.
 */
#include "game/world/world_cubes.h"

#include <array>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/render/quality.h"
#include "game/world/block_script.h"
#include "game/world/items/action_area.h"
#include "game/world/items/trigger.h"
#include "game/world/map_item.h"

namespace velk {

namespace {

// The item numbers of the action-area templates, by area type, and of the wire template.
constexpr std::array<int, 6> AAnumInShop = {110, 111, 112, 113, 114, 115};
constexpr int kWireTemplate = 116;

// The values are the rotation numbers that CreateGameItem receives, so their order matters.
// kAlongZ (0) and any number outside the list fall to the default in TurnOf and leave the template
// unturned.
enum Rotation { kAlongZ, kAlongX, kAgainstX, kAgainstZ, kUp, kDown };

// The turn that points the template's forward axis (+z) along the item's rotation.
engine::Quat TurnOf(int rotation) {
    switch (rotation) {
        case kAlongX: return engine::Euler(0, 90, 0);
        case kAgainstX: return engine::Euler(0, -90, 0);
        case kAgainstZ: return engine::Euler(0, 180, 0);
        case kUp: return engine::FromToRotation(engine::kForward, engine::kUp);
        case kDown: return engine::FromToRotation(engine::kForward, -engine::kUp);
        default: return {};
    }
}

void LogNoTemplate(int number) { engine::LogError("No item {0} prefab ", number); }

}  // namespace

void WorldCubes::Describe(engine::Type<WorldCubes>& type) {
    type.Base<engine::Component>().Field("assets", &WorldCubes::assets);
}

void WorldCubes::Wake() {
    // The assets must be set before the component wakes. Without them types_ stays empty and
    // LoadWorld refuses the file.
    if (!assets) return;
    types_ = assets->Types();
    gameItemsGO = assets->ItemTemplates();
    // Velk: Velk::WHS is the slot of the world holder, which creates this container and reaches it; the container
    // takes no slot of its own.
}

engine::Ref<BlockScript> WorldCubes::Block(int blockX, int blockZ) const {
    if (!world_ || blockX < 0 || blockZ < 0 || blockX >= world_->nBlocksX() || blockZ >= world_->nBlocksZ()) return {};
    // Columns are stored x first: with 4 blocks along x, block (1, 2) is entry 1 + 4 * 2 = 9.
    return blocks[static_cast<std::size_t>(blockX + world_->nBlocksX() * blockZ)];
}

bool WorldCubes::LoadWorld(engine::ByteView file, std::string source) {
    if (loaded) {
        engine::LogError("WorldCubes already holds a world");
        return false;
    }
    // Set before anything can fail, so a failed load uses up the container as well.
    loaded = true;
    source_ = std::move(source);
    if (!types_) {
        engine::LogError("WorldCubes has no cube assets, or they are faulty");
        return false;
    }
    // A file that gives no world has logged why; nothing is lit or drawn then.
    auto read = map::ReadMap(file, *types_, *this);
    if (!read) return false;
    // Until here the item callbacks ran without a world; they could know only the size given
    // through SetWorldSize.
    world_ = std::move(*read);
    engine::Log("Init: {0} {1} {2}", world_->sizeX, world_->sizeY, world_->sizeZ);
    CalculateLight();
    RedrawWorld();
    return true;
}

void WorldCubes::CalculateLight() {
    std::vector<map::ItemLight> lights;
    // The list may hold items destroyed since they were made; they give no light.
    for (const auto& item : gameItems_)
        if (item) lights.push_back({item->object()->position(), item->lightColor});
    light_ = map::CalculateLight(*world_, *types_, lights);
}

void WorldCubes::RedrawWorld() {
    double started = engine::Clock::Wall();
    int nBlocksX = world_->nBlocksX(), nBlocksZ = world_->nBlocksZ();
    // Every column starts as an empty reference, and those without cubes keep it, which is what
    // Block returns for them.
    blocks.assign(static_cast<std::size_t>(std::max(nBlocksX * nBlocksZ, 0)), {});
    int quality = engine::Quality::level();
    for (int i = 0; i < nBlocksX; ++i)
        for (int k = 0; k < nBlocksZ; ++k) {
            if (!world_->BlockHasCubes(i, k)) continue;
            auto holder = engine::Object::Create(fmt::format("Block {} {}", i, k), object());
            // Block (2, 3) stands at (32, 0, 48) with blocks of 16 cells.
            holder->SetLocalPosition({i * map::kBlockSize, 0, k * map::kBlockSize});
            auto block = holder->Add<BlockScript>();
            // The order matters: the block needs its place before it can build meshes, and the
            // light is stored on the vertices of those meshes, so it comes last.
            block->SetBlock(i, k);
            block->RefreshMeshes(*this);
            block->RecountLight(*this, quality);
            blocks[static_cast<std::size_t>(i + nBlocksX * k)] = block;
        }
    engine::Log("Delta time: {}", engine::RoundToInt((engine::Clock::Wall() - started) * 1000));
}

// Compares the id of the trigger script, which SetTrigger sends, and not the map item's id that
// FindItem uses.
engine::Ref<engine::Object> WorldCubes::FindTrigger(int triggerId) const {
    for (const auto& item : gameItems_)
        if (item)
            if (auto trigger = item->object()->Get<TriggerScript>(); trigger && trigger->id == triggerId)
                return item->object();
    return {};
}

engine::Ref<engine::Object> WorldCubes::FindAAGO(int id) const {
    for (const auto& item : gameItems_)
        if (item)
            if (auto area = item->object()->Get<ActionAreaScript>(); area && area->id == id) return item->object();
    return {};
}

bool WorldCubes::HasTemplate(int number) const { return engine::IsIndexOf(gameItemsGO, number) && gameItemsGO[number]; }

void WorldCubes::CreateGameItem(int number, int rotation, engine::Vec3Int cell, int id) {
    // A missing template is logged and the item left out; the reader goes on with the rest of the
    // map.
    if (!HasTemplate(number)) return LogNoTemplate(number);
    auto item = engine::Instantiate(gameItemsGO[number], engine::Vec3(cell), TurnOf(rotation), object());
    // Only an object with ItemPropsScript enters the list. One without it still stands in the
    // world, but FindItem, the lookups and the light pass it by.
    if (auto props = item->Get<ItemPropsScript>()) {
        props->id = id;
        props->type = number;
        gameItems_.push_back(props);
    }
}

// The first item made wins when two share an id.
engine::Ref<ItemPropsScript> WorldCubes::FindItem(int id) const {
    for (const auto& item : gameItems_)
        if (item && item->id == id) return item;
    return {};
}

void WorldCubes::LoadRecord(int id, VelkStream& record) {
    auto item = FindItem(id);
    // With no item of that id the record is left unread.
    if (!item) return;
    // Every positioned item carries a record, most of them empty; one without a reader is dropped.
    if (auto reader = item->object()->Get<GameMapItem>()) reader->LoadMap(record);
}

void WorldCubes::CreateFreeItem(int number, VelkStream& record) {
    if (!HasTemplate(number)) return LogNoTemplate(number);
    // Made under the container while it reads its record, so that the record is bounded by the world like the others;
    // then it leaves the container's tree, as a free item stands outside it.
    auto item = engine::Instantiate(gameItemsGO[number], engine::Vec3(0), engine::Quat{}, object());
    if (auto reader = item->Get<GameMapItem>()) reader->LoadMap(record);
    // The item was not added to gameItems_, so the lookups by id do not find it and it lends no
    // light to the cubes.
    if (item) item->SetParent({});
}

void WorldCubes::CreateNewAA(const map::ActionAreaRecord& area, int id) {
    if (!engine::IsIndexOf(AAnumInShop, area.type)) {
        engine::LogError("Map action area {} has the type {}, beyond the {} kinds", id, area.type, AAnumInShop.size());
        return;
    }
    // The type is an index here, hence the range test above: type 2 takes template 112.
    int number = AAnumInShop[area.type];
    if (!HasTemplate(number)) return LogNoTemplate(number);
    auto item =
        engine::Instantiate(gameItemsGO[number], engine::Vec3(area.x1, area.y1, area.z1), engine::Quat{}, object());
    if (auto props = item->Get<ItemPropsScript>()) {
        // The item's id comes from the area's first corner, while the area's own id travels as the
        // last parameter below. FindItem goes by the former, FindAAGO by the area script's id.
        props->id = map::ItemId(area.x1, area.y1, area.z1);
        gameItems_.push_back(props);
    }
    item->Send("SetParameters", area.x1, area.y1, area.z1, area.x2, area.y2, area.z2, area.type, area.materialType,
               area.status, area.coordState, area.soundType, area.prop1, area.prop2, area.prop3, id);
}

void WorldCubes::SetTrigger(const map::TriggerRecord& trigger, int id) {
    // Makes nothing itself: the trigger's item must already have been created with the id that
    // ItemId gives for its cell, or the record is dropped.
    auto item = FindItem(map::ItemId(trigger.x, trigger.y, trigger.z));
    if (!item) return;
    item->object()->Send("SetParameters", trigger.x, trigger.y, trigger.z, trigger.type, trigger.state,
                         trigger.delayTime, trigger.condActivate, trigger.condKey, id);
}

void WorldCubes::CreateNewWire(const map::WireRecord& wire, int id) {
    if (!HasTemplate(kWireTemplate)) return LogNoTemplate(kWireTemplate);
    // A wire is placed at the origin because it has no cell of its own; the trigger ids and target
    // it is sent say what it joins. It is not listed among the map items.
    auto item = engine::Instantiate(gameItemsGO[kWireTemplate], engine::Vec3(0), engine::Quat{}, object());
    item->Send("SetParameters", wire.triggerId1, wire.triggerId2, wire.delay, wire.targetType, wire.xt, wire.yt,
               wire.zt, id);
}

}  // namespace velk
