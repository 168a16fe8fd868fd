#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/base/math.h"

namespace engine {

/// A seeded sequence that is the same on every machine. Not for secrets: see RandomBytes.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t NextBits();
    /// At least 0 and below 1.
    float Fraction();
    /// Excludes `high`; gives `low` when the two are equal.
    int Range(int low, int high);
    float Range(float low, float high);
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

    /// The container must not be empty.
    template <class Container>
    decltype(auto) Pick(Container& container) {
        return container[Range(0, static_cast<int>(std::size(container)))];
    }

    template <class Container>
    void Shuffle(Container& container) {
        for (int last = static_cast<int>(std::size(container)) - 1; last > 0; --last) {
            std::swap(container[last], container[Range(0, last + 1)]);
        }
    }

private:
    std::uint64_t state;
};

/// The main thread's sequence. It starts from an unpredictable seed; tests assign a fixed one.
Random& Rng();

}  // namespace engine
