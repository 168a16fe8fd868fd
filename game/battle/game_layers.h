/*
 * Gives the battle code shared constants for layers, masks and tags. The masks are written as
 * plain numbers and not computed from the layers, so a layer that moves to another bit needs each
 * mask that holds it changed by hand.
 */
#pragma once

#include <cstdint>
#include <string_view>

/// The battle's numbers for physics layers, layer masks (bit n is layer n) and object tags, so that every ray, overlap
/// and search of a battle agrees. Layer 15 holds the vehicles.
namespace velk {

struct GameLayer {
    static constexpr int Editor = 14;
    static constexpr int Default = 0;
    static constexpr int Cubes = 8;
    static constexpr int ThisPlayer = 9;
    static constexpr int Player = 10;
    static constexpr int Bones = 17;
    static constexpr int Spectator = 18;
    static constexpr int Item = 13;
    static constexpr int FPSWeapon = 21;
    static constexpr int shootable = 23;
    static constexpr int Monster = 12;
    static constexpr int LowDetail = 24;
    static constexpr int Water = 4;
    static constexpr int HighDetail = 25;
    static constexpr int MeduimDetail = 26;
    static constexpr int Transport = 15;
};

struct GameLayerMask {
    // Cubes and Default: 256 + 1.
    static constexpr std::uint32_t solid = 257;
    // Transport, Item, Monster, Player and Default: 32768 + 8192 + 4096 + 1024 + 1. Cubes are not
    // in it.
    static constexpr std::uint32_t other_objects = 46081;
    static constexpr std::uint32_t this_player = 512;
    static constexpr std::uint32_t player = 1024;
    static constexpr std::uint32_t cubes = 256;
    static constexpr std::uint32_t monster = 4096;
    static constexpr std::uint32_t bones = 131072;
    // The solid mask with Item added: 257 + 8192.
    static constexpr std::uint32_t itemsAndSoid = 8449;
    static constexpr std::uint32_t shootable = 8388608;
    // The sum of other_objects and bones: 46081 + 131072.
    static constexpr std::uint32_t other_objects_and_bones = 177153;
    /// Never the own pawn, the spectator or the first-person weapon.
    static constexpr std::uint32_t all = 8566017;
};

// Tags are matched as text. The mode controller also spells out "Respawn", "Transport" and
// "ThisPlayerItem" as literals, so renaming one of these means changing both places.
struct GameTag {
    static constexpr std::string_view ThisPlayerItem = "ThisPlayerItem";
    static constexpr std::string_view PlayerItem = "PlayerItem";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Transport = "Transport";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view RespawnRed = "RespawnRed";
    static constexpr std::string_view RespawnBlue = "RespawnBlue";
    static constexpr std::string_view RespawnGreen = "RespawnGreen";
    static constexpr std::string_view RespawnYellow = "RespawnYellow";
    static constexpr std::string_view Monster = "Monster";
    static constexpr std::string_view PlayerRIP = "PlayerRIP";
    static constexpr std::string_view Flag = "Flag";
    static constexpr std::string_view DominatingPoint = "DominatingPoint";
    static constexpr std::string_view Loot = "Loot";
    static constexpr std::string_view AmmoCar = "AmmoCar";
    static constexpr std::string_view BombPlant = "BombPlant";
    static constexpr std::string_view Ground = "Ground";
};

}  // namespace velk
