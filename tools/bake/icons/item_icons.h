#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/bake/icons/icon_render.h"

/// The pictures of what a player can own, baked from the catalogues and the models they name. The menus and the HUD
/// take them through the resource loaders, from the bundle folders that these names lie in.
namespace velk::bake {

/// The package of item pictures: "weapon_<title>", "wskin_<title>", "item_<desc>", "skin_<title>" and "dress_<title>".
inline constexpr std::string_view kItemIconFolder = "templates/bundles/icons/";
/// The menu bundle's pictures: league ranks and coins.
inline constexpr std::string_view kMenuIconFolder = "templates/bundles/assets2/";
/// Sprite atlases: the kill feed's weapon silhouettes, named by the weapon's title, and the avatars by number.
inline constexpr std::string_view kHudWeaponAtlas = "icons/hud_weapons";
inline constexpr std::string_view kAvatarAtlas = "icons/avatars";
/// The mission kinds' pictures "5_mis_" and the kind's number, and the top list's medals "miss_8" to "miss_10".
inline constexpr std::string_view kMissionAtlas = "icons/missions";

/// An atlas of equal cells, eight to a row, with its description beside it; nothing without pictures.
void WriteAtlas(std::string_view name, const std::vector<std::string>& names, const std::vector<IconPixels>& icons,
                engine::Vec2Int cell);

/// The model file of a weapon-skin row that is a modification or a charm, by its group and kind.
std::string ModuleModel(std::string_view group, std::string_view kind);

/// The emblem of each collection of cases, in the colour of its cases, and of each set of the pass.
void BakeCollectionIcons(const engine::Value& items);

}  // namespace velk::bake
