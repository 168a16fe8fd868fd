#pragma once

#include <cstddef>
#include <optional>

#include "engine/base/bytes.h"
#include "engine/base/value.h"

/// The tagged value format of every event content and of the room and player properties that the realtime server does
/// not carry natively. Both ends of a room run it, so its bytes are a wire format between clients: a tag byte, then a
/// payload, numbers big-endian, texts as a 32-bit byte count and UTF-8. Reading trusts nothing: a damaged value is
/// logged and answered with nothing.
namespace velk {

class SimpleValueSerialize {
public:
    /// Tags of the format. Vector3i has one of its own here (16, in the 6-byte compact form), so that it reaches peers
    /// as itself.
    enum Tag : std::uint8_t {
        kNull = 0,
        kTable = 1,
        kByte = 2,
        kInt32 = 3,
        kText = 4,
        kVec3 = 5,
        kArray = 6,
        kFloat = 7,
        kInt64 = 8,
        kQuat = 9,
        kInt16 = 10,
        kVector3s = 11,
        kVec2 = 12,
        kVector5b = 13,
        kBool = 14,
        kDouble = 15,
        kVector3i = 16,
    };

    /// Deeper trees than this are refused on both sides.
    static constexpr int kMaxDepth = 32;
    /// Counts travel in 16 bits.
    static constexpr std::size_t kMaxCount = 0xFFFF;

    /// The tag that a value of this kind is written with; records and nothing else are untagged (0).
    static Tag WhatType(engine::Value::Kind kind);

    /// Appends the value. False, with an error and nothing appended, when a table or array is too long or too deep.
    static bool Serialize(engine::Bytes& out, const engine::Value& value);
    static std::optional<engine::Bytes> Serialize(const engine::Value& value);

    /// Exactly one value that fills the bytes; nothing, with an error, for any damage.
    static std::optional<engine::Value> Deserialize(engine::ByteView bytes);
};

}  // namespace velk
