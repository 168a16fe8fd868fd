#pragma once

#include <array>
#include <cstdint>

#include "engine/base/compact_vectors.h"

/// The byte forms of the compact vectors on the network. Vector3i and Vector3s share a 6-byte form: the low bytes of
/// x, y and z, then their high bytes. Vector5b is its five bytes in order, and reads by index for the pawn's code.
namespace velk {

using SixBytes = std::array<std::uint8_t, 6>;

template <class Vector>
SixBytes ToSixBytes(const Vector& v) {
    auto bits = [](auto part) { return static_cast<std::uint16_t>(part); };
    std::uint16_t x = bits(v.x), y = bits(v.y), z = bits(v.z);
    return {static_cast<std::uint8_t>(x),      static_cast<std::uint8_t>(y),      static_cast<std::uint8_t>(z),
            static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(z >> 8)};
}

template <class Vector>
Vector FromSixBytes(const SixBytes& bytes) {
    using Part = decltype(Vector::x);
    auto part = [&](int low) {
        return static_cast<Part>(static_cast<std::uint16_t>(bytes[low] | bytes[low + 3] << 8));
    };
    Vector v;
    v.x = part(0), v.y = part(1), v.z = part(2);
    return v;
}

/// x, y, z, mx, my for 0 to 4; 0 for any other index.
inline int Vector5bItem(const engine::Vector5b& v, int index) {
    switch (index) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        case 3: return v.mx;
        case 4: return v.my;
        default: return 0;
    }
}

/// Any other index changes nothing.
inline void SetVector5bItem(engine::Vector5b& v, int index, std::int8_t value) {
    switch (index) {
        case 0: v.x = value; break;
        case 1: v.y = value; break;
        case 2: v.z = value; break;
        case 3: v.mx = value; break;
        case 4: v.my = value; break;
        default: break;
    }
}

}  // namespace velk
