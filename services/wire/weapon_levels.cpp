#include "services/wire/weapon_levels.h"

#include <algorithm>
#include <cmath>

namespace services::wire {
namespace {

/// Where the curve's square terms begin, and their factors, in the order they are added.
struct Bend {
    int level;
    float factor;
};
constexpr Bend kBends[] = {{25, 300}, {15, 200}, {5, 50}};

}  // namespace

int WeaponLevelStart(int level, int levelExp) {
    level = std::max(level, 0);
    float sum = static_cast<float>(levelExp * level);
    for (const Bend& bend : kBends) {
        if (level >= bend.level) sum += bend.factor * static_cast<float>((level - bend.level) * (level - bend.level));
    }
    return static_cast<int>(std::lround(sum));
}

}  // namespace services::wire
