#pragma once

/// The curve that turns a weapon's experience into its level, shared by the game, which shows the levels, and the
/// backend, which refuses experience cards for a weapon at the top.
namespace services::wire {

inline constexpr int kWeaponLevelCount = 50;  // the highest level index
inline constexpr int kWeaponLevelExp = 500;   // experience per level of the linear term

/// The experience at which level index `level` begins (a negative level counts as 0): the linear term and three
/// square terms, formed in single precision and rounded.
int WeaponLevelStart(int level, int levelExp = kWeaponLevelExp);

}  // namespace services::wire
