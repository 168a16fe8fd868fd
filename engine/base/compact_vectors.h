#pragma once

#include <cstdint>

#include "engine/base/math.h"

/// Vectors that cost fewer bytes on the network than three floats. Values out of range wrap.
namespace engine {

/// A position in sixteenths of a unit, 0 to 4095.9375.
struct Vector3i {
    static constexpr float kScale = 16;

    std::uint16_t x = 0, y = 0, z = 0;

    Vector3i() = default;
    explicit Vector3i(Vec3 v) : x(FloorToInt(v.x * kScale)), y(FloorToInt(v.y * kScale)), z(FloorToInt(v.z * kScale)) {}
    Vec3 ToVec3() const { return Vec3(x, y, z) / kScale; }
    bool operator==(const Vector3i&) const = default;
};

/// A vector in hundredths of a unit, -327.68 to 327.67.
struct Vector3s {
    static constexpr float kScale = 100;

    std::int16_t x = 0, y = 0, z = 0;

    Vector3s() = default;
    explicit Vector3s(Vec3 v) : x(FloorToInt(v.x * kScale)), y(FloorToInt(v.y * kScale)), z(FloorToInt(v.z * kScale)) {}
    Vec3 ToVec3() const { return Vec3(x, y, z) / kScale; }
    bool operator==(const Vector3s&) const = default;
};

/// Five signed bytes whose meaning is the sender's.
struct Vector5b {
    std::int8_t x = 0, y = 0, z = 0, mx = 0, my = 0;

    bool operator==(const Vector5b&) const = default;
};

}  // namespace engine
