#include "game/core/level_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk::LevelCurve {
namespace {

/// Single precision in this order, as every client and the backend compute it.
float CurveAt(int level) {
    float index = static_cast<float>(std::max(level, 0));
    float exp = 700 * index;
    if (index >= 40) exp = 4000 * (index - 40) * (index - 40) + exp;
    if (index >= 20) exp = 2000 * (index - 20) * (index - 20) + exp;
    if (index >= 2) exp = 300 * (index - 2) * (index - 2) + exp;
    return exp;
}

}  // namespace

int GetExp(int level) {
    float exp = std::nearbyint(CurveAt(level));
    // Far past any real level the curve leaves the range of int.
    if (exp >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(exp);
}

int GetLevel(int exp, int currentLevel, int levelMaxAvail) {
    int reached = std::max(exp, 0);
    int level = currentLevel > 0 && GetExp(currentLevel) < reached ? currentLevel : 0;
    for (; level < levelMaxAvail; ++level) {
        if (GetExp(level) <= reached && reached < GetExp(level + 1)) return level;
    }
    return level;
}

int GetExpToLevelUp(int currentLevel, int exp) {
    int start = GetExp(currentLevel);
    int next = GetExp(currentLevel + 1);
    return exp < start ? next : next - start;
}

int GetExpFromLevelUp(int currentLevel, int exp) {
    int start = GetExp(currentLevel);
    return exp < start ? exp : exp - start;
}

float GetExpToLevelUpAlpha(int level, int exp) {
    int size = GetExpToLevelUp(level, exp);
    if (size <= 0) return 1;  // only far past the range of int
    return static_cast<float>(GetExpFromLevelUp(level, exp)) / static_cast<float>(size);
}

}  // namespace velk::LevelCurve
