#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"

namespace velk {

/// The little-endian byte buffer in which map items load and save their records. It never grows: a read or write at
/// or past its end throws std::out_of_range, which ends the load of the record's map.
class VelkStream {
public:
    /// Over a new buffer of 32 zero bytes.
    VelkStream();
    explicit VelkStream(engine::Bytes data);

    void WriteByte(int value);  // keeps the low 8 bits
    std::uint8_t ReadByte();
    /// Low byte first.
    void WriteShort(std::uint16_t value);
    std::uint16_t ReadShort();
    /// The count of UTF-16 code units, then each unit, all as shorts.
    void WriteString(std::string_view text);
    std::string ReadString();

    /// The bytes written or read so far.
    int Length() const { return pos; }
    /// A copy of the first Length() bytes.
    engine::Bytes ToArray() const;

private:
    void Need(int count) const;

    engine::Bytes data;
    int pos = 0;
};

}  // namespace velk
