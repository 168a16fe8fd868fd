// The older map form, in which cubes and objects are packed into the pixels of a square picture.
#include <stdexcept>

#include "engine/base/log.h"
#include "game/world/map_body.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace velk::map::detail {

namespace {

constexpr int kChannels = 4;

struct ImageLayout {
    int side;  // pixels
    int sizeX, sizeY, sizeZ;
    const char* message;
};

// The side of the picture only selects the world size. Cells are addressed as bytes, not pixels,
// which is how 1024 x 1024 pixels carry 128 x 96 x 128 cells.
constexpr ImageLayout kLayouts[] = {{1024, 128, 96, 128, "small map"}, {2048, 224, 125, 224, "big map"}};

struct Section {
    std::size_t offset;  // behind the type bytes
    int records, size;
};

// The sections lie back to back: 1024 records of 30 bytes end at 30720, the triggers end at 46080
// and the wires at 66560.
constexpr Section kActionAreas{0, 1024, 30};
constexpr Section kTriggers{30720, 1024, 15};
constexpr Section kWires{46080, 2048, 10};
constexpr int kActionAreaTypes = 6;

// Only an exact pixel count matches, otherwise the result is null. The pointer leads into the
// constant table, so it stays valid.
const ImageLayout* FindLayout(std::size_t pixels) {
    for (const auto& layout : kLayouts)
        if (pixels == static_cast<std::size_t>(layout.side) * layout.side) return &layout;
    return nullptr;
}

// On failure the items created for earlier cells stay in `items`; only the world is dropped by the
// caller.
bool ConvertCells(CubeWorld& world, engine::ByteView bytes, std::size_t pixels, const CubeTypes& types,
                  MapItems& items) {
    for (int x = 0; x < world.sizeX; ++x)
        for (int y = 0; y < world.sizeY; ++y)
            for (int z = 0; z < world.sizeZ; ++z) {
                // x runs fastest, then z, then y: in the small map, cell (1, 2, 3) is byte 1 + 128
                // * (3 + 128 * 2) = 33153.
                std::size_t n =
                    static_cast<std::size_t>(x) + world.sizeX * (z + static_cast<std::size_t>(world.sizeZ) * y);
                int type = bytes[n];
                // The data bytes start two bytes per pixel in, beyond the type bytes and the
                // record sections, and use the same cell index.
                int data = bytes[2 * pixels + n];
                if (type < kOldItemCube && type != kWaterType) data = 0;  // only water and items keep a data byte
                if (type >= kOldItemCube) {
                    // The item is created even when no cube stands for it; its cell then becomes
                    // air.
                    CreateGameItem(items, type - kOldItemCube, data % kRotations, x, y, z);
                    int cube = types.itemToCube[type - kOldItemCube];
                    type = cube != 0 ? cube & 255 : 0;
                    data = cube != 0 ? data : 0;
                }
                // Tested after the item replacement, because this is the number that gets stored
                // and later indexes the block types.
                if (!types.Has(type)) {
                    engine::LogError("Map cube ({}, {}, {}) has the type {}, beyond the {} block types", x, y, z, type,
                                     types.blocks.size());
                    return false;
                }
                world.cubes.Set(x, y, z, type, data);
            }
    return true;
}

engine::ByteView Record(engine::ByteView bytes, std::size_t base, const Section& section, int k) {
    return bytes.subspan(base + section.offset + static_cast<std::size_t>(k) * section.size, section.size);
}

bool ReadActionAreas(engine::ByteView bytes, std::size_t base, MapItems& items) {
    for (int k = 0; k < kActionAreas.records; ++k) {
        auto r = Record(bytes, base, kActionAreas, k);
        // Six zero corner bytes mark an empty slot.
        if (!(r[0] | r[1] | r[2] | r[3] | r[4] | r[5])) continue;
        if (r[6] >= kActionAreaTypes) {
            engine::LogError("Map action area {} has the type {}, beyond the {} kinds", k, r[6], kActionAreaTypes);
            return false;
        }
        // The slot number k goes along, so skipped slots do not shift the numbers of the areas
        // behind them.
        items.CreateNewAA({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13]}, k);
    }
    return true;
}

void ReadTriggersAndWires(engine::ByteView bytes, std::size_t base, MapItems& items) {
    for (int k = 0; k < kTriggers.records; ++k) {
        auto r = Record(bytes, base, kTriggers, k);
        if (r[0] | r[1] | r[2]) items.SetTrigger({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]}, k);
    }
    for (int k = 0; k < kWires.records; ++k) {
        auto r = Record(bytes, base, kWires, k);
        // Byte 3 is stored one higher so that zero can mark an empty slot: a stored 5 is passed on
        // as 4.
        if (r[3] != 0) items.CreateNewWire({r[0], r[1], r[2], r[3] - 1, r[4], r[5], r[6]}, k);
    }
}

}  // namespace

std::optional<CubeWorld> ReadImageMap(engine::ByteView bytes, const CubeTypes& types, MapItems& items) {
    std::size_t pixels = bytes.size() / kChannels;
    const ImageLayout* layout = FindLayout(pixels);
    if (!layout) {
        engine::LogError("Bad map size");
        return std::nullopt;
    }
    engine::Log("{}", layout->message);
    CubeWorld world(layout->sizeX, layout->sizeY, layout->sizeZ);
    items.SetWorldSize({world.sizeX, world.sizeY, world.sizeZ});
    if (!ConvertCells(world, bytes, pixels, types, items)) return std::nullopt;
    // One and a half bytes per pixel: 1572864 for the small map, exactly its 128 * 96 * 128 type
    // bytes, and 6291456 for the big one, whose type bytes end at 6272000.
    std::size_t base = 12 * pixels / 8;
    if (!ReadActionAreas(bytes, base, items)) return std::nullopt;
    ReadTriggersAndWires(bytes, base, items);
    return world;
}

std::optional<CubeWorld> ReadPngMap(engine::ByteView file, const CubeTypes& types, MapItems& items) {
    int width = 0, height = 0, channels = 0;
    // stb takes the length as an int, so a longer file is clamped instead of wrapping to a
    // negative length.
    auto size = static_cast<int>(std::min<std::size_t>(file.size(), std::numeric_limits<int>::max()));
    if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels)) {
        engine::LogError("Map picture is damaged: {}", stbi_failure_reason());
        return std::nullopt;
    }
    // Only two sizes are maps; nothing else is decoded.
    if (width != height || !FindLayout(static_cast<std::size_t>(width) * height)) {
        engine::LogError("Bad map size");
        return std::nullopt;
    }
    // Asking for four channels makes stb convert other pixel formats, so the row size below holds
    // whatever the file stores.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(file.data(), size, &width, &height, &channels, kChannels), stbi_image_free);
    if (!decoded) {
        engine::LogError("Map picture is damaged: {}", stbi_failure_reason());
        return std::nullopt;
    }
    // The pixels count from the bottom row up.
    std::size_t row = static_cast<std::size_t>(width) * kChannels;
    engine::Bytes pixels(row * height);
    for (int y = 0; y < height; ++y) std::memcpy(pixels.data() + row * y, decoded.get() + row * (height - 1 - y), row);
    // Frees the decoded copy, 16 MiB for a big map, before the world is built.
    decoded.reset();
    return ReadImageMap(pixels, types, items);
}

}  // namespace velk::map::detail
