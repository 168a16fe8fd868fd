#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/bytes.h"
#include "game/world/map_reader.h"

// The parts of the map reader that its two files share.
namespace velk::map::detail {

/// A read position over the inflated body. A read past the end gives nothing.
struct BodyCursor {
    engine::ByteView bytes;
    std::size_t pos = 0;

    std::optional<int> Byte() {
        if (pos >= bytes.size()) return std::nullopt;
        return bytes[pos++];
    }
    std::optional<int> Short() {
        if (bytes.size() - pos < 2) return std::nullopt;
        int value = bytes[pos] | bytes[pos + 1] << 8;
        pos += 2;
        return value;
    }
    std::optional<std::int32_t> Int() {
        if (bytes.size() - pos < 4) return std::nullopt;
        auto value = static_cast<std::uint32_t>(bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16) |
                     static_cast<std::uint32_t>(bytes[pos + 3]) << 24;
        pos += 4;
        return static_cast<std::int32_t>(value);
    }
};

inline constexpr int kRotations = 6;
inline constexpr int kOldItemCube = 155;  // types from here on are items in the older files

/// Makes the item when its number has a template, logs the missing template otherwise.
void CreateGameItem(MapItems& items, int number, int rotation, int x, int y, int z);

std::optional<CubeWorld> ReadImageMap(engine::ByteView pixels, const CubeTypes& types, MapItems& items);
std::optional<CubeWorld> ReadPngMap(engine::ByteView file, const CubeTypes& types, MapItems& items);

}  // namespace velk::map::detail
