#pragma once

#include <cstddef>
#include <set>
#include <vector>

/// Owned counts per weapon-skin id, with marks of the weapons that a skin was put on without a count of its own.
/// Registry ids keep growing during a run, so the table grows with the highest id stored.
namespace velk {

class SkinArray {
public:
    SkinArray() : counts(kInitialLength, 0), marks(kInitialLength) {}

    /// 0 for an id never stored.
    int operator[](int skin) const;
    /// A count of 0 also drops the skin's weapon marks. A negative id is logged and skipped.
    void Set(int skin, int count);
    /// The count when positive, else 1 when the skin is marked for the weapon, else 0.
    int Get(int skin, int weapon) const;
    void Mark(int skin, int weapon);
    std::size_t Length() const { return counts.size(); }

    static constexpr std::size_t kInitialLength = 256;

private:
    bool Grow(int skin);

    std::vector<int> counts;
    std::vector<std::set<int>> marks;
};

}  // namespace velk
