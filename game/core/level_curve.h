#pragma once

/// The one curve by which the player's level follows from experience. A level index counts from 0; the level shown
/// is the index + 1.
namespace velk::LevelCurve {

/// The experience at which a level index starts; a negative index counts as 0.
int GetExp(int level);
/// The level index that an amount of experience reaches, at most `levelMaxAvail`. The walk starts from
/// `currentLevel` when the experience is past that level's start.
int GetLevel(int exp, int currentLevel, int levelMaxAvail);
/// The size of the current level, or the whole way to the next when the experience lies below the current one.
int GetExpToLevelUp(int currentLevel, int exp);
/// The experience gained within the current level, or all of it when it lies below the current one.
int GetExpFromLevelUp(int currentLevel, int exp);
/// The filled part of a level bar.
float GetExpToLevelUpAlpha(int level, int exp);

}  // namespace velk::LevelCurve
