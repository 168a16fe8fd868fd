/*
 * Derives numbers, ranges and points from one 64-bit state. The draws all go through NextBits, so
 * adding, dropping or reordering a call changes what later calls return for the same seed.
 */
#include "engine/base/random.h"

#include <random>

namespace engine {

// SplitMix64.
std::uint64_t Random::NextBits() {
    std::uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

// Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
float Random::Fraction() { return static_cast<float>(NextBits() >> 40) * 0x1p-24f; }

int Random::Range(int low, int high) {
    // The difference of two ints can overflow an int, hence 64 bits. With `high` below `low` it
    // counts down: Range(5, 2) gives 5, 4 or 3.
    std::int64_t span = std::int64_t{high} - low;
    if (span == 0) return low;
    auto step = static_cast<std::int64_t>(NextBits() % std::abs(span));
    return static_cast<int>(span > 0 ? low + step : low - step);
}

float Random::Range(float low, float high) { return low + (high - low) * Fraction(); }

Vec3 Random::InsideUnitSphere() {
    Vec3 direction = OnUnitSphere();
    // Volume grows with the cube of the radius; without the cube root, points would crowd the
    // centre.
    return direction * std::cbrt(Fraction());
}

Vec3 Random::OnUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform height spreads the points
    // evenly.
    float height = Range(-1.f, 1.f);
    float angle = Range(0.f, 2 * kPi);
    float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Random& Rng() {
    static Random random(std::random_device{}());
    return random;
}

}  // namespace engine
