#include "game/world/cube_assets.h"

#include "engine/base/log.h"
#include "engine/render/material.h"

namespace velk {

namespace {

// Writes the defaults of entry 256, so the table needs at least this many.
constexpr int kLeastTypes = 257;

}  // namespace

void BlockTypeEntry::Describe(engine::Type<BlockTypeEntry>& type) {
    type.Field("type", &BlockTypeEntry::type)
        .Field("name", &BlockTypeEntry::name)
        .Field("kind", &BlockTypeEntry::kind)
        .Field("itemId", &BlockTypeEntry::itemId)
        .Field("atlas", &BlockTypeEntry::atlas);
}

void ItemTemplate::Describe(engine::Type<ItemTemplate>& type) {
    type.Field("number", &ItemTemplate::number).Field("prefab", &ItemTemplate::prefab);
}

void CubeAssets::Describe(engine::Type<CubeAssets>& type) {
    type.Field("typeCount", &CubeAssets::typeCount)
        .Field("blockTypes", &CubeAssets::blockTypes)
        .Field("atlases", &CubeAssets::atlases)
        .Field("water", &CubeAssets::water)
        .Field("lava", &CubeAssets::lava)
        .Field("solidMesh", &CubeAssets::solidMesh)
        .Field("transparentMesh", &CubeAssets::transparentMesh)
        .Field("waterMesh", &CubeAssets::waterMesh)
        .Field("lavaMesh", &CubeAssets::lavaMesh)
        .Field("items", &CubeAssets::items);
}

std::optional<map::CubeTypes> CubeAssets::Types() const {
    int count = std::max(typeCount, kLeastTypes);
    std::vector<map::BlockType> blocks(static_cast<std::size_t>(count));
    bool sound = true;
    for (const BlockTypeEntry& entry : blockTypes) {
        if (entry.type < 0 || entry.type >= count) {
            engine::LogError("Block type {} lies outside the table of {} types", entry.type, count);
            sound = false;
            continue;
        }
        blocks[entry.type] = {entry.kind, entry.itemId, entry.atlas};
    }
    if (!sound) return std::nullopt;
    return map::CubeTypes(std::move(blocks));
}

std::optional<int> CubeAssets::TypeNamed(std::string_view name) const {
    for (const BlockTypeEntry& entry : blockTypes)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

std::vector<engine::Ref<engine::Object>> CubeAssets::ItemTemplates() const {
    std::vector<engine::Ref<engine::Object>> byNumber;
    for (const ItemTemplate& item : items) {
        if (item.number < 0 || item.number >= map::kItemNumbers) {
            engine::LogError("Item template number {} lies outside 0..{}", item.number, map::kItemNumbers - 1);
            continue;
        }
        if (item.number >= std::ssize(byNumber)) byNumber.resize(static_cast<std::size_t>(item.number) + 1);
        byNumber[item.number] = item.prefab;
    }
    return byNumber;
}

}  // namespace velk
