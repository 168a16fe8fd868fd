#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/scene/component.h"
#include "game/world/cube_assets.h"
#include "game/world/map_reader.h"
#include "game/world/vertex_light.h"
#include "game/world/world_light.h"

namespace velk {

class ItemPropsScript;
class BlockScript;

/// The block world of a battle, on the scene object "WorldCubes" at the world's origin: it reads the map file once,
/// makes the map's items from their templates under its object, lights the cubes and builds a render block for every
/// column of 16 x 16 cells that holds one. From then on the cubes do not change.
class WorldCubes : public engine::Component, public map::MapItems {
public:
    static void Describe(engine::Type<WorldCubes>& type);

    void Wake() override;

    /// Reads, lights and draws the map. False, with the fault logged, when the file gave no world; items made before
    /// the fault stay. A container builds one world: a second call is refused. `source` names the file in the log.
    bool LoadWorld(engine::ByteView file, std::string source = "the map");

    /// The file being read or built, for the log.
    const std::string& source() const { return source_; }
    /// The world's size in cells, known from the moment the file gives it, while the items are still being made.
    std::optional<engine::Vec3Int> worldSize() const { return worldSize_; }

    /// Null before a world is built.
    const map::CubeWorld* world() const { return world_ ? &*world_ : nullptr; }
    const map::WorldLight* light() const { return light_ ? &*light_ : nullptr; }
    /// Null without cube assets.
    const map::CubeTypes* types() const { return types_ ? &*types_ : nullptr; }
    /// The map's items in the order of their creation, which is the file's.
    const std::vector<engine::Ref<ItemPropsScript>>& gameItems() const { return gameItems_; }
    /// The object of the first map item whose trigger has the id, or none.
    engine::Ref<engine::Object> FindTrigger(int triggerId) const;
    /// The object of the first map item whose action area has the id, or none.
    engine::Ref<engine::Object> FindAAGO(int id) const;
    /// The render block of a column, or none where the column holds only air.
    engine::Ref<BlockScript> Block(int blockX, int blockZ) const;

    // What the map reader asks for.
    void SetWorldSize(engine::Vec3Int size) override { worldSize_ = size; }
    bool HasTemplate(int number) const override;
    void CreateGameItem(int number, int rotation, engine::Vec3Int cell, int id) override;
    void LoadRecord(int id, VelkStream& record) override;
    void CreateFreeItem(int number, VelkStream& record) override;
    void CreateNewAA(const map::ActionAreaRecord& area, int id) override;
    void SetTrigger(const map::TriggerRecord& trigger, int id) override;
    void CreateNewWire(const map::WireRecord& wire, int id) override;

    std::shared_ptr<CubeAssets> assets;
    map::SkyTint sky;

private:
    engine::Ref<ItemPropsScript> FindItem(int id) const;
    void CalculateLight();
    void RedrawWorld();

    std::optional<map::CubeTypes> types_;
    std::vector<engine::Ref<engine::Object>> gameItemsGO;  // the item templates, by item number
    std::optional<map::CubeWorld> world_;
    std::optional<engine::Vec3Int> worldSize_;
    std::string source_ = "the map";
    std::optional<map::WorldLight> light_;
    std::vector<engine::Ref<ItemPropsScript>> gameItems_;
    std::vector<engine::Ref<BlockScript>> blocks;  // x fastest, then z
    bool loaded = false;
};

}  // namespace velk
