#include "tools/bake/icons/item_icons.h"

#include <fmt/format.h>

#include <map>

#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "tools/bake/bake_step.h"
#include "tools/bake/file_formats.h"
#include "tools/bake/icons/icon_render.h"

namespace velk::bake {
namespace {

constexpr engine::Vec2Int kWeaponIcon{256, 128};
constexpr engine::Vec2Int kSquareIcon{128, 128};
constexpr engine::Vec2Int kHudCell{176, 68};  // twice the kill line's picture
constexpr engine::Vec2Int kAvatarCell{96, 96};
constexpr engine::Color kSilhouette{0.95f, 0.96f, 0.98f, 1};
constexpr int kAtlasColumns = 8;
constexpr float kBustLowest = 17;
constexpr float kItemTurn =
    -55;  // degrees: items and parts show their broad face  // model units: the chest and the head of a figure

void WritePng(const std::string& name, const IconPixels& icon) {
    WriteBaked(name + ".png", EncodePng(icon.size, icon.rgba));
}

const engine::Value* Model(const std::string& name) {
    return engine::FindContentFile(name + ".yaml") ? engine::FindContent(name) : nullptr;
}

struct WeaponRow {
    std::string title;
    std::string model;
    int id = 0;
};

// The rows of the weapon table with a model to draw.
std::vector<WeaponRow> Weapons() {
    std::vector<WeaponRow> rows;
    const engine::Value* table = engine::FindContent("weapons/table");
    if (!table) return rows;
    int id = 0;
    for (const engine::Value& entry : (*table)["rows"].AsArray()) {
        const engine::Value* row = entry.isText() ? engine::FindContent(entry.AsText()) : nullptr;
        if (row) {  // hidden rows too: a character may carry one
            // The model is named as the row's file, or else as its title.
            std::string file = "models/" + entry.AsText();
            std::string model = Model(file) ? file : "models/weapons/" + (*row)["title"].AsText();
            if (Model(model)) rows.push_back({(*row)["title"].AsText(), model, id});
        }
        ++id;
    }
    return rows;
}

std::string AtlasYaml(std::string_view texture, const std::vector<std::string>& names, engine::Vec2Int cell) {
    std::string yaml = fmt::format("# Baked: do not edit.\ntype: SpriteAtlas\ntexture: {}\nsprites:\n", texture);
    for (std::size_t i = 0; i < names.size(); ++i) {
        int column = static_cast<int>(i) % kAtlasColumns, row = static_cast<int>(i) / kAtlasColumns;
        yaml += fmt::format("  \"{}\": {{rect: [{}, {}, {}, {}]}}\n", names[i], column * cell.x, row * cell.y, cell.x,
                            cell.y);
    }
    return yaml;
}

void BakeWeaponIcons(const std::string& name) {
    if (name != "weapons/table") return;
    std::vector<std::string> names;
    std::vector<IconPixels> silhouettes;
    const IconStyle flat{.size = kHudCell, .margin = 6, .flat = kSilhouette, .edge = {0, 0, 0, 0.6f}};
    for (const WeaponRow& row : Weapons()) {
        const engine::Value& model = *Model(row.model);
        if (auto icon = RenderModelIcon(model, {.size = kWeaponIcon, .margin = 8}, row.title)) {
            WritePng(std::string(kItemIconFolder) + "weapon_" + row.title, *icon);
        }
        if (auto icon = RenderModelIcon(model, flat, row.title)) {
            names.push_back(row.title);
            silhouettes.push_back(std::move(*icon));
        }
    }
    // The thrown items die by as well.
    if (const engine::Value* items = engine::FindContent("catalogues/items")) {
        for (const engine::Value& item : (*items)["itemDesc"].AsArray()) {
            const std::string& desc = item["desc"].AsText();
            const engine::Value* model = desc.empty() ? nullptr : Model("models/weapons/" + desc);
            if (!model || !item["type"].AsText().ends_with("ItemDesc")) continue;
            if (auto icon = RenderModelIcon(*model, flat, desc)) {
                names.push_back(desc);
                silhouettes.push_back(std::move(*icon));
            }
        }
    }
    WriteAtlas(kHudWeaponAtlas, names, silhouettes, kHudCell);
}

void BakeWeaponSkinIcons(const engine::Value& catalogue) {
    std::map<int, std::string> models;
    for (const WeaponRow& row : Weapons()) models[row.id] = row.model;
    for (const engine::Value& skin : catalogue["weaponSkins"].AsArray()) {
        const std::string& title = skin["title"].AsText();
        // A hidden skin with a paint of its own is drawn too: the black market sells it.
        bool painted = !title.empty() && engine::FindContent("materials/weapons/skins/" + title);
        if (title.empty() || (skin["hidden"].AsBool() && !painted)) continue;
        std::string group = skin["group"].isText() ? engine::ToLower(skin["group"].AsText()) : "skin";
        std::string output = std::string(kItemIconFolder) + "wskin_" + title;
        if (group == "skin") {
            auto weapon = models.find(skin["weapon"].AsInt(-1));
            const engine::Value* material = engine::FindContent("materials/weapons/skins/" + title);
            if (weapon == models.end()) continue;
            IconStyle style{.size = kWeaponIcon, .margin = 8};
            if (material && (*material)["paint"].isText()) {
                style.tint = engine::Color::Parse((*material)["paint"].AsText()).value_or(style.tint);
            }
            if (auto icon = RenderModelIcon(*Model(weapon->second), style, title)) {
                WritePng(output, *icon);
            }
            continue;
        }
        const engine::Value* model = Model(ModuleModel(group, engine::ToLower(skin["kind"].AsText())));
        if (!model) continue;
        if (auto icon = RenderModelIcon(*model, {.size = kSquareIcon, .margin = 10, .turn = kItemTurn}, title)) {
            WritePng(output, *icon);
        }
    }
}

void BakeItemIcons(const engine::Value& catalogue) {
    for (const engine::Value& item : catalogue["itemDesc"].AsArray()) {
        const std::string& desc = item["desc"].AsText();
        const engine::Value* model = desc.empty() ? nullptr : Model("models/weapons/" + desc);
        if (!model) model = desc.empty() ? nullptr : Model("models/items/" + desc);
        if (item["hidden"].AsBool() || !model) continue;
        if (auto icon = RenderModelIcon(*model, {.size = kSquareIcon, .margin = 10, .turn = kItemTurn}, desc)) {
            WritePng(std::string(kItemIconFolder) + "item_" + desc, *icon);
        }
    }
}

std::optional<IconPixels> Bust(const std::string& skinFile, engine::Vec2Int size) {
    const engine::Value* skin = engine::FindContent(skinFile);
    const engine::Value* model = skin ? Model("models/" + (*skin)["model"].AsText()) : nullptr;
    if (!model) return std::nullopt;
    return RenderModelIcon(*model, {.view = IconView::Front, .size = size, .margin = 6, .lowest = kBustLowest},
                           skinFile);
}

void BakeSkinIcons(const engine::Value& catalogue) {
    for (const engine::Value& entry : catalogue["skins"].AsArray()) {
        const engine::Value* skin = entry.isText() ? engine::FindContent(entry.AsText()) : nullptr;
        if (!skin) continue;
        if (auto icon = Bust(entry.AsText(), kSquareIcon)) {
            WritePng(std::string(kItemIconFolder) + "skin_" + (*skin)["title"].AsText(), *icon);
        }
    }
}

// A garment is drawn from the model of its title under models/clothes.
void BakeDressIcons(const engine::Value& catalogue) {
    for (const engine::Value& entry : catalogue["dressItems"].AsArray()) {
        const engine::Value* dress = entry.isText() ? engine::FindContent(entry.AsText()) : &entry;
        const std::string title = dress ? (*dress)["title"].AsText() : std::string();
        const engine::Value* model = title.empty() ? nullptr : Model("models/clothes/" + title);
        if (!model || (*dress)["hidden"].AsBool()) continue;
        if (auto icon = RenderModelIcon(*model, {.size = kSquareIcon, .margin = 10, .turn = kItemTurn}, title)) {
            WritePng(std::string(kItemIconFolder) + "dress_" + title, *icon);
        }
    }
}

// An avatar is the bust of the skin it goes with, or of the first skin, on a round backdrop of the panel's colour.
void BakeAvatars(const engine::Value& catalogue) {
    const engine::Value* characters = engine::FindContent("catalogues/characters");
    if (!characters) return;
    const engine::Array& skins = (*characters)["skins"].AsArray();
    std::vector<std::string> names;
    std::vector<IconPixels> pictures;
    int index = 0;
    for (const engine::Value& avatar : catalogue["avatars"].AsArray()) {
        int id = index++;
        bool isAvatar = avatar["type"].AsText() == "AvatarObj" || avatar["desc"].AsText().starts_with("avatar");
        if (!isAvatar || avatar["hide"].AsBool() || skins.empty()) continue;
        int skin = avatar["addictedSkin"].AsInt(-1);
        const engine::Value& file = skins[skin >= 0 && skin < static_cast<int>(skins.size()) ? skin : 0];
        std::optional<IconPixels> bust = Bust(file.AsText(), kAvatarCell);
        if (!bust) continue;
        names.push_back(std::to_string(id));
        pictures.push_back(std::move(*bust));
    }
    WriteAtlas(kAvatarAtlas, names, pictures, kAvatarCell);
}

void BakeCatalogueIcons(const std::string& name) {
    const engine::Value* catalogue = engine::FindContent(name);
    if (!catalogue) return;
    if (name == "catalogues/items") {
        BakeItemIcons(*catalogue);
        BakeCollectionIcons(*catalogue);
    }
    if (name == "catalogues/weapon_skins") BakeWeaponSkinIcons(*catalogue);
    if (name == "catalogues/characters") BakeSkinIcons(*catalogue);
    if (name == "catalogues/avatars") BakeAvatars(*catalogue);
    if (name == "catalogues/clothes") BakeDressIcons(*catalogue);
}

const BakeStep kWeaponIcons(Stage::Icons, "weapons", &BakeWeaponIcons, {"models/weapons", "catalogues/items"});
const BakeStep kCatalogueIcons(Stage::Icons, "catalogues", &BakeCatalogueIcons,
                               {"models", "weapons", "materials/weapons/skins", "catalogues"});

}  // namespace

void WriteAtlas(std::string_view name, const std::vector<std::string>& names, const std::vector<IconPixels>& icons,
                engine::Vec2Int cell) {
    if (icons.empty()) return;
    int columns = std::min<int>(kAtlasColumns, static_cast<int>(icons.size()));
    int rows = (static_cast<int>(icons.size()) + kAtlasColumns - 1) / kAtlasColumns;
    engine::Vec2Int size{columns * cell.x, rows * cell.y};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        Blit(icons[i], {static_cast<int>(i) % kAtlasColumns * cell.x, static_cast<int>(i) / kAtlasColumns * cell.y},
             size.x, rgba);
    }
    WriteBaked(std::string(name) + ".png", EncodePng(size, rgba));
    WriteBaked(std::string(name) + ".yaml", AtlasYaml(name, names, cell));
}

std::string ModuleModel(std::string_view group, std::string_view kind) {
    static const std::map<std::string, std::string, std::less<>> kModels{
        {"pricel/x5", "scope"}, {"pricel/x2", "scope"}, {"pricel", "holo"}, {"dulo", "silencer"},
        {"light", "laser"},     {"ammo", "drum"},       {"dec", "charm"},
    };
    std::string key = fmt::format("{}/{}", group, kind);
    auto found = kModels.find(key);
    if (found == kModels.end()) found = kModels.find(group);
    return found == kModels.end() ? std::string() : "models/weapons/mods/" + found->second;
}

}  // namespace velk::bake
