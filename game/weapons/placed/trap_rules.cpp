/*
 * Judges by mode, team and online id whether a placed trap reacts to a pawn, and turns a distance
 * into the share of the damage that arrives, without keeping any state.
 */
#include "game/weapons/placed/trap_rules.h"

#include <algorithm>

#include "game/battle/battle_controller_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kMinePlateau = 0.8f;  // share of the radius that takes the full damage

// Shared by both triggers; ownerToo counts only in the default branch, since the other two modes
// never look at online ids.
bool Sides(GameMode mode, const TrapOwner& owner, const TrapToucher& toucher, bool ownerToo) {
    switch (mode) {
        case GameMode::cooperative: return !toucher.player;
        case GameMode::teams: return toucher.team != owner.team;
        default: return ownerToo || toucher.onlineId != owner.onlineId;
    }
}

}  // namespace

bool MineSetsOff(GameMode mode, const std::optional<TrapOwner>& owner, const TrapToucher& toucher) {
    if (!owner || (toucher.player && toucher.ghost)) return false;
    return Sides(mode, *owner, toucher, false);
}

bool TrapSprings(GameMode mode, const std::optional<TrapOwner>& owner, const TrapToucher& toucher) {
    if (!owner) return false;
    return Sides(mode, *owner, toucher, true);
}

float MineBlastShare(float d, float radius) {
    if (radius <= 0) return 1;
    float share = d / radius;
    // With a radius of 10, d = 5 gives 1 and d = 9 gives 0.1.
    return share <= kMinePlateau ? 1 : std::max(0.f, 1 - share);
}

float TrapBlastShare(float d, float radius) {
    if (radius <= 0) return 0;
    return std::max(0.f, 1 - d / radius);
}

bool WireTakesDamage(int weaponType, std::optional<WeaponGroup> group) {
    if (weaponType == static_cast<int>(WeaponType::Grenade) || weaponType == static_cast<int>(WeaponType::LandMine))
        return true;
    // An empty group compares unequal to Melee, so the wire stays whole.
    return weaponType >= 0 && group == WeaponGroup::Melee;
}

}  // namespace velk
