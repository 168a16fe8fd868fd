/*
 * Moves bytes, shorts and UTF-16 strings through one cursor, shared by reading and writing, over a
 * buffer whose size is fixed at construction. Shorts and strings are built on the byte methods, so
 * they pass the same bounds check byte by byte.
 */
#include "game/core/velk_stream.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/base/text.h"

namespace velk {

namespace {
constexpr int kDefaultSize = 32;
}

VelkStream::VelkStream() : data(kDefaultSize) {}

VelkStream::VelkStream(engine::Bytes data) : data(std::move(data)) {}

void VelkStream::Need(int count) const {
    // With 32 bytes and pos at 32, Need(1) finds 33 > 32 and throws, naming byte 32.
    if (pos + count > std::ssize(data))
        throw std::out_of_range(fmt::format("byte stream of {} bytes has no byte {}", data.size(), pos + count - 1));
}

void VelkStream::WriteByte(int value) {
    Need(1);
    data[pos++] = static_cast<std::uint8_t>(value);
}

std::uint8_t VelkStream::ReadByte() {
    Need(1);
    return data[pos++];
}

void VelkStream::WriteShort(std::uint16_t value) {
    WriteByte(value & 0xFF);
    WriteByte(value >> 8);
}

std::uint16_t VelkStream::ReadShort() {
    // The low byte gets its own statement because C++ fixes no evaluation order for the operands
    // of |.
    std::uint16_t low = ReadByte();
    return static_cast<std::uint16_t>(low | (ReadByte() << 8));
}

void VelkStream::WriteString(std::string_view text) {
    std::u16string units = engine::ToUtf16(text);
    WriteShort(static_cast<std::uint16_t>(units.size()));
    for (char16_t unit : units) WriteShort(static_cast<std::uint16_t>(unit));
}

std::string VelkStream::ReadString() {
    std::u16string units(ReadShort(), u'\0');
    for (char16_t& unit : units) unit = static_cast<char16_t>(ReadShort());
    return engine::FromUtf16(units);
}

engine::Bytes VelkStream::ToArray() const { return {data.begin(), data.begin() + pos}; }

}  // namespace velk
