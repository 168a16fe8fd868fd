/*
 * Turns the bytes of a map file into a CubeWorld and has MapItems make the items on the way.
 * ReadMap sends PNG files to their own reader and inflates the rest; ReadBody then picks the
 * format by the version number. One BodyCursor passes through the header, the cubes and the items,
 * so reads must stay in file order. Cubes are converted before the item records are read, because
 * older records refer to items that the conversion makes.
 */
#include "game/world/map_reader.h"

#include <stdexcept>

#include "engine/base/compress.h"
#include "engine/base/log.h"
#include "game/world/map_body.h"

namespace velk::map {

using detail::BodyCursor;

namespace {

constexpr int kFirstVersion = 0x0A01;
constexpr int kVersionCount = 5;
constexpr int kSkyboxVersion = 0x0A04;
constexpr int kPositionedVersion = 0x0A03;

// Types from 256 that the first version keeps.
constexpr int kKeptHighFirst = 275;
constexpr int kKeptHighLast = 281;

// A zlib stream cannot begin with 0x89: its first byte has 8 in the low four bits for deflate, so
// the two kinds of file do not collide.
constexpr std::uint8_t kPngSignature[] = {0x89, 0x50};

std::optional<CubeWorld> CutShort(std::string_view what) {
    engine::LogError("Map file cut short in {}", what);
    return std::nullopt;
}

std::optional<CubeWorld> ReadHeader(BodyCursor& body, int version) {
    auto sizeX = body.Byte(), sizeY = body.Byte(), sizeZ = body.Byte();
    // A failed Byte leaves the cursor at the end, so the later ones fail too; a value in sizeZ
    // therefore vouches for sizeX and sizeY.
    if (!sizeZ) return CutShort("the world size");
    CubeWorld world(*sizeX, *sizeY, *sizeZ);
    engine::Log("Init: {} {} {}", *sizeX, *sizeY, *sizeZ);
    if (version >= kSkyboxVersion) {
        auto skybox = body.Byte();
        if (!skybox) return CutShort("the sky");
        world.skybox = *skybox;
    }
    // Load works from the cursor's own position, and the item section is read from wherever that
    // stands afterwards.
    if (!world.cubes.Load(body.bytes, body.pos)) return CutShort("the cubes");
    return world;
}

// Old item cubes become their items; item cubes of newer files make their items and stay.
bool ConvertCube(CubeWorld& world, const CubeTypes& types, MapItems& items, int version, int x, int y, int z) {
    CubeGrid& cubes = world.cubes;
    int type = cubes.Type(x, y, z);
    int data = cubes.Data(x, y, z);
    // The first version loses its types from 256 up except 275 to 281: 274 becomes 0, while 275
    // goes on to the item conversion below.
    if (version == kFirstVersion && type >= 256 && (type < kKeptHighFirst || type > kKeptHighLast)) {
        cubes.SetType(x, y, z, 0);
        type = 0;
    }
    // The item number is the distance from the first item cube: type 160 gives item 5, and the
    // cube becomes itemToCube[5]. The table cubeToItem only decides whether the cube is kept or
    // cleared; the item is requested in both cases.
    if (version < kPositionedVersion && type >= detail::kOldItemCube) {
        int number = type - detail::kOldItemCube;
        bool known = type < std::ssize(types.cubeToItem) && types.cubeToItem[type] != kNoItem && number < kItemNumbers;
        if (known)
            cubes.SetType(x, y, z, types.itemToCube[number]);
        else
            cubes.Set(x, y, z, 0, 0);
        detail::CreateGameItem(items, number, data % detail::kRotations, x, y, z);
        return true;
    }
    // This has to come before Block(type), which looks the type up. One such cube ends the whole
    // load.
    if (!types.Has(type)) {
        engine::LogError("Map cube ({}, {}, {}) has the type {}, beyond the {} block types", x, y, z, type,
                         types.blocks.size());
        return false;
    }
    const BlockType& block = types.Block(type);
    // The cube's data holds the rotation, and the remainder keeps it in 0..5: 7 becomes 1.
    if (block.kind == kItemKind && block.itemId != kNoItem)
        detail::CreateGameItem(items, block.itemId, data % detail::kRotations, x, y, z);
    return true;
}

// The nesting fixes the order in which items are made: z runs fastest, then y, then x. The first
// cube that fails stops the walk.
bool ConvertCubes(CubeWorld& world, const CubeTypes& types, MapItems& items, int version) {
    for (int x = 0; x < world.sizeX; ++x)
        for (int y = 0; y < world.sizeY; ++y)
            for (int z = 0; z < world.sizeZ; ++z)
                if (!ConvertCube(world, types, items, version, x, y, z)) return false;
    return true;
}

// A record is one length byte and that many bytes, so at most 255. The cursor skips all of it
// however much the item later reads, which keeps the entries aligned.
std::optional<VelkStream> ReadRecord(BodyCursor& body) {
    auto length = body.Byte();
    if (!length || body.bytes.size() - body.pos < static_cast<std::size_t>(*length)) return std::nullopt;
    engine::Bytes record(body.bytes.begin() + static_cast<std::ptrdiff_t>(body.pos),
                         body.bytes.begin() + static_cast<std::ptrdiff_t>(body.pos) + *length);
    body.pos += *length;
    return VelkStream(std::move(record));
}

// From 0x0A03 on an entry names its item and cell, and the item is made here. Earlier entries hold
// only the packed id of an item that ConvertCubes has already made.
bool ReadPositionedItem(BodyCursor& body, MapItems& items, int version) {
    int id = 0;
    if (version >= kPositionedVersion) {
        auto number = body.Short();
        auto x = body.Byte(), y = body.Byte(), z = body.Byte(), rotation = body.Byte();
        if (!number || !rotation) return false;
        // The same packing as in CreateGameItem, so the record finds its item: cell (1, 2, 3)
        // gives 1 + 768 + 131072 = 131841.
        id = ItemId(*x, *y, *z);
        detail::CreateGameItem(items, *number, *rotation % detail::kRotations, *x, *y, *z);
    } else {
        auto packed = body.Int();
        if (!packed) return false;
        id = *packed;
    }
    auto record = ReadRecord(body);
    if (!record) return false;
    items.LoadRecord(id, *record);
    return true;
}

bool ReadFreeItem(BodyCursor& body, MapItems& items) {
    auto number = body.Short();
    if (!number) return false;
    auto record = ReadRecord(body);
    if (!record) return false;
    // The record has been consumed by now, so a missing template costs only this item and reading
    // goes on.
    if (items.HasTemplate(*number))
        items.CreateFreeItem(*number, *record);
    else
        engine::LogError("No item {0} prefab ", *number);
    return true;
}

// Both counts must be present, even when they are 0; a count of 0 or less reads no entries.
bool ReadItems(BodyCursor& body, MapItems& items, int version) {
    auto count = body.Int();
    if (!count) return false;
    for (int i = 0; i < *count; ++i)
        if (!ReadPositionedItem(body, items, version)) return false;
    auto freeCount = body.Int();
    if (!freeCount) return false;
    for (int i = 0; i < *freeCount; ++i)
        if (!ReadFreeItem(body, items)) return false;
    return true;
}

std::optional<CubeWorld> ReadBody(engine::ByteView bytes, const CubeTypes& types, MapItems& items) {
    BodyCursor body{bytes};
    auto version = body.Short();
    if (!version) return CutShort("the version");
    // The unsigned cast covers both ends with one comparison: 0x0A00 wraps to 65535 and fails,
    // 0x0A01 to 0x0A05 give 0 to 4. Anything else is taken for an image map, which gets the bytes
    // from the start, these two included.
    if (static_cast<std::uint16_t>(*version - kFirstVersion) >= kVersionCount)
        return detail::ReadImageMap(bytes, types, items);

    auto world = ReadHeader(body, *version);
    // Must precede ConvertCubes, which already makes items.
    if (world) items.SetWorldSize({world->sizeX, world->sizeY, world->sizeZ});
    if (!world || !ConvertCubes(*world, types, items, *version)) return std::nullopt;
    // An item's LoadMap throws when it reads past its record; caught here, that becomes an
    // ordinary failed load.
    try {
        if (!ReadItems(body, items, *version)) return CutShort("the items");
    } catch (const std::out_of_range& error) {
        engine::LogError("A map item read past its record: {}", error.what());
        return std::nullopt;
    }
    return world;
}

}  // namespace

namespace detail {

void CreateGameItem(MapItems& items, int number, int rotation, int x, int y, int z) {
    if (items.HasTemplate(number))
        items.CreateGameItem(number, rotation, {x, y, z}, ItemId(x, y, z));
    else
        engine::LogError("No item {0} prefab ", number);
}

}  // namespace detail

std::optional<CubeWorld> ReadMap(engine::ByteView file, const CubeTypes& types, MapItems& items) {
    engine::Log("LoadWorld length: {}", file.size());
    // Also covers the two signature bytes read below.
    if (file.size() < 3) {
        engine::LogError("Map file of {} bytes holds no map", file.size());
        return std::nullopt;
    }
    if (file[0] == kPngSignature[0] && file[1] == kPngSignature[1]) return detail::ReadPngMap(file, types, items);
    auto body = engine::Inflate(file);
    if (!body) {
        engine::LogError("Map file is damaged: its zlib stream does not inflate");
        return std::nullopt;
    }
    return ReadBody(*body, types, items);
}

}  // namespace velk::map
