#pragma once

#include <optional>

/// The rules that decide when a placed trap goes off and how hard its blast hits, as plain functions, so that the
/// components stay thin and the rules can be checked without a battle.
namespace velk {

enum class GameMode;
enum class WeaponGroup;

/// Who a pawn that touches a placed trap is, seen from the trap.
struct TrapToucher {
    bool player = true;  // a player's pawn (a human's or a bot's), not a monster
    int onlineId = -1;   // of the toucher
    int team = -1;       // of the toucher
    bool ghost = false;  // his character passes mines unseen
};

/// The trap's owner, once the trap has found him.
struct TrapOwner {
    int onlineId = -1;
    int team = -1;
};

/// A mine goes off under a monster in a cooperative battle, under an enemy in a team battle and under anyone but its
/// owner elsewhere; never under a ghost, and never before it knows its owner, whose team and id the test needs.
bool MineSetsOff(GameMode mode, const std::optional<TrapOwner>& owner, const TrapToucher& toucher);

/// A trap springs as a mine does, except that outside cooperative and team battles it catches its owner too and that
/// the ghost does not help.
bool TrapSprings(GameMode mode, const std::optional<TrapOwner>& owner, const TrapToucher& toucher);

/// The share of a mine's or TNT's damage that reaches `d` units from it: full up to 0.8 of the radius, then
/// 1 - d / radius.
float MineBlastShare(float d, float radius);

/// The share of a trap's damage at `d`: 1 - d / radius, nothing beyond it.
float TrapBlastShare(float d, float radius);

/// Barbed wire is cut only by grenades, mines and melee weapons; `group` is that of the weapon row of a weapon id,
/// none for a negative weapon type.
bool WireTakesDamage(int weaponType, std::optional<WeaponGroup> group);

}  // namespace velk
