#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "game/world/cube_types.h"

namespace engine {
class Material;
}

namespace velk {

/// One row of the block-type table: what a cube type is and how it is drawn.
struct BlockTypeEntry {
    static void Describe(engine::Type<BlockTypeEntry>& type);

    int type = 0;
    std::string name;  // what map sources call it
    int kind = 0;      // 0 a cube drawn with atlas tiles, 1 a cube that stands for a map item
    int itemId = 0;    // kind 0: the tile of all sides, or minus a row of the side tiles; kind 1: the item number
    int atlas = 0;     // 0 and 2 solid, 1 transparent, -2 lava
};

struct ItemTemplate {
    static void Describe(engine::Type<ItemTemplate>& type);

    int number = 0;
    engine::Ref<engine::Object> prefab;
};

/// The cube assets of the block world, a content file of `type: CubeAssets`: the block types, the materials of the
/// atlases, water and lava, the templates of a render block's mesh objects, and the map item templates by number.
struct CubeAssets {
    static void Describe(engine::Type<CubeAssets>& type);

    /// The cube-type tables. Nothing, with each fault logged, when an entry's type lies outside the table.
    std::optional<map::CubeTypes> Types() const;
    /// The type of that name, or nothing.
    std::optional<int> TypeNamed(std::string_view name) const;
    /// The template of each item number; empty where there is none.
    std::vector<engine::Ref<engine::Object>> ItemTemplates() const;

    int typeCount = 257;  // types not listed draw with tile 0 of atlas 0, where their number draws at all
    std::vector<BlockTypeEntry> blockTypes;
    std::vector<std::shared_ptr<engine::Material>> atlases;  // by atlas number
    std::shared_ptr<engine::Material> water, lava;
    // A solid or transparent mesh object collides; water and lava do not.
    engine::Ref<engine::Object> solidMesh, transparentMesh, waterMesh, lavaMesh;
    std::vector<ItemTemplate> items;
};

}  // namespace velk
