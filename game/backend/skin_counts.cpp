/*
 * Keeps two tables indexed by skin id, counts and marks, at one shared length: the writers go
 * through Grow, which lengthens both together, while the readers check the range and answer 0
 * outside it.
 */
#include "game/backend/skin_counts.h"

#include "engine/base/log.h"

namespace velk {

int SkinArray::operator[](int skin) const {
    return skin >= 0 && static_cast<std::size_t>(skin) < counts.size() ? counts[skin] : 0;
}

bool SkinArray::Grow(int skin) {
    if (skin < 0) {
        engine::LogError("weapon skins: there is no skin {}", skin);
        return false;
    }
    if (static_cast<std::size_t>(skin) >= counts.size()) {
        // Id 300 in a table of 256 entries makes 301, the new ones 0.
        counts.resize(skin + 1, 0);
        marks.resize(skin + 1);
    }
    return true;
}

void SkinArray::Set(int skin, int count) {
    if (!Grow(skin)) return;
    counts[skin] = count;
    if (count == 0) marks[skin].clear();
}

int SkinArray::Get(int skin, int weapon) const {
    if (int count = (*this)[skin]; count > 0) return count;
    return skin >= 0 && static_cast<std::size_t>(skin) < marks.size() && marks[skin].contains(weapon) ? 1 : 0;
}

void SkinArray::Mark(int skin, int weapon) {
    if (Grow(skin)) marks[skin].insert(weapon);
}

}  // namespace velk
