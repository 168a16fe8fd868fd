/*
 * Supplies the world tests with a table of cube types, with map files written byte by byte, and
 * with a journal that stands in for the game's item container. MapBody writes the fields in the
 * order a map has them, and MapFile compresses the result. ItemJournal turns each call it receives
 * into a line of text, so a test can compare what was called, in which order and with what values.
 */
#include "tests/game/world/world_fixtures.h"

#include <fmt/format.h>

#include "engine/base/compress.h"

namespace velk::map::testing {

CubeTypes TestCubeTypes() {
    std::vector<BlockType> blocks(300);
    // Gives every type a plain default with a tile from 0 to 63. It has to run first, as the lines
    // below replace single entries.
    for (int type = 0; type < 300; ++type) blocks[type] = {0, type % 64, 0};
    blocks[kStone] = {0, 5, 0};
    blocks[kBrick] = {0, -1, 2};
    // Changes the atlas alone, so the tile from the loop stays: kGlass, type 65, keeps tile 1.
    for (int type = 64; type <= 74; ++type) blocks[type].atlas = 1;
    blocks[kLavaType] = {0, 9, -2};
    // For this kind the second field is an item number, not a tile.
    blocks[kLamp] = {kItemKind, kLampItem, 0};
    blocks[kOldLampCube] = {kItemKind, 5, 0};
    blocks[kOldLamp] = {2, 5, 0};  // names item 5 without standing for it
    return CubeTypes(std::move(blocks));
}

CubeWorld MakeWorld(int sizeX, int sizeY, int sizeZ) { return CubeWorld(sizeX, sizeY, sizeZ); }

namespace {

// Low byte first, so 0x0A05 becomes 05 0A. Bits above the sixteenth are dropped.
void Short(engine::Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Int(engine::Bytes& out, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length goes in a single byte, so a record may have at most 255 bytes; a longer one would
// announce a wrong length and put all that follows out of step.
void Record(engine::Bytes& out, const engine::Bytes& record) {
    out.push_back(static_cast<std::uint8_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
}

}  // namespace

// The order of the writes is the format itself. The counts of items and free items are written
// even when they are 0.
engine::Bytes MapBody(int version, const CubeWorld& world, const std::vector<PlacedItem>& items,
                      const std::vector<FreeItem>& freeItems) {
    engine::Bytes out;
    Short(out, version);
    // One byte for each size, which limits a world to 255 cells a side.
    for (int size : {world.sizeX, world.sizeY, world.sizeZ}) out.push_back(static_cast<std::uint8_t>(size));
    if (version >= 0x0A04) out.push_back(static_cast<std::uint8_t>(world.skybox));
    world.cubes.Save(out);
    Int(out, static_cast<std::int32_t>(items.size()));
    for (const auto& item : items) {
        if (version >= 0x0A03) {
            Short(out, item.number);
            // A byte holds cells up to 255, so an item can be placed beyond a smaller world's
            // edge, as at x 200 in a world of 32.
            for (int byte : {item.x, item.y, item.z, item.rotation}) out.push_back(static_cast<std::uint8_t>(byte));
        } else {
            // The packed cell is all that these versions store; number and rotation are not
            // written.
            Int(out, ItemId(item.x, item.y, item.z));
        }
        Record(out, item.record);
    }
    Int(out, static_cast<std::int32_t>(freeItems.size()));
    for (const auto& item : freeItems) {
        Short(out, item.number);
        Record(out, item.record);
    }
    return out;
}

engine::Bytes MapFile(int version, const CubeWorld& world, const std::vector<PlacedItem>& items,
                      const std::vector<FreeItem>& freeItems) {
    return engine::Deflate(MapBody(version, world, items, freeItems));
}

void ItemJournal::CreateGameItem(int number, int rotation, engine::Vec3Int cell, int id) {
    // LoadRecord accepts only ids noted here, so an item must be created before its record comes.
    ids.push_back(id);
    lines.push_back(fmt::format("item {} turned {} at {} {} {} id {}", number, rotation, cell.x, cell.y, cell.z, id));
}

// Each byte gets a leading space, so 9 and 8 give " 9 8". With a count of 0 nothing is read and
// the text is empty.
std::string ItemJournal::ReadAll(VelkStream& record, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += fmt::format(" {}", record.ReadByte());
    return bytes;
}

void ItemJournal::LoadRecord(int id, VelkStream& record) {
    // The record of an unknown id is noted but left unread.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        lines.push_back(fmt::format("dropped record of {}", id));
        return;
    }
    auto it = reads.find(id);
    // An id without an entry in reads takes no bytes, which leaves the line ending at the colon.
    lines.push_back(fmt::format("record of {}:{}", id, ReadAll(record, it == reads.end() ? 0 : it->second)));
}

// Free items have no id, so the bytes to read are looked up by item number and are the same for
// all of that number.
void ItemJournal::CreateFreeItem(int number, VelkStream& record) {
    auto it = freeReads.find(number);
    lines.push_back(fmt::format("free item {}:{}", number, ReadAll(record, it == freeReads.end() ? 0 : it->second)));
}

// Areas, triggers and wires only add a line. Their ids are not noted among the items' ids, so they
// do not make LoadRecord accept a record.
void ItemJournal::CreateNewAA(const ActionAreaRecord& a, int id) {
    lines.push_back(fmt::format("area {} from {} {} {} to {} {} {} type {} material {} status {} props {} {} {}", id,
                                a.x1, a.y1, a.z1, a.x2, a.y2, a.z2, a.type, a.materialType, a.status, a.prop1, a.prop2,
                                a.prop3));
}

void ItemJournal::SetTrigger(const TriggerRecord& t, int id) {
    lines.push_back(fmt::format("trigger {} at {} {} {} type {} state {} delay {} activate {} key {}", id, t.x, t.y,
                                t.z, t.type, t.state, t.delayTime, t.condActivate, t.condKey));
}

void ItemJournal::CreateNewWire(const WireRecord& w, int id) {
    lines.push_back(fmt::format("wire {} from {} to {} delay {} target {} at {} {} {}", id, w.triggerId1, w.triggerId2,
                                w.delay, w.targetType, w.xt, w.yt, w.zt));
}

}  // namespace velk::map::testing
