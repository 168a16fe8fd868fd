#include "game/core/velk_stream.h"

#include <fmt/format.h>

#include <stdexcept>

namespace velk {

namespace {
constexpr int kDefaultSize = 32;
}

VelkStream::VelkStream() : data(kDefaultSize) {}

VelkStream::VelkStream(engine::Bytes data) : data(std::move(data)) {}

void VelkStream::Need(int count) const {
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

engine::Bytes VelkStream::ToArray() const { return {data.begin(), data.begin() + pos}; }

}  // namespace velk
