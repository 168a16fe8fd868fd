#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "game/world/cube_types.h"
#include "game/world/cube_world.h"
#include "game/world/map_reader.h"

namespace velk::map::testing {

// Cube types of the tests.
inline constexpr int kStone = 1;    // solid, atlas 0, tile 5
inline constexpr int kBrick = 2;    // solid, atlas 2, sides from row 1 of the side tiles
inline constexpr int kGlass = 65;   // transparent
inline constexpr int kGlass2 = 66;  // transparent
inline constexpr int kLamp = 150;   // solid, stands for item 7
inline constexpr int kLampItem = 7;
inline constexpr int kOldLamp = 160;  // in the older files item 5, whose cube is kOldLampCube
inline constexpr int kOldLampCube = 140;

/// 300 block types: ordinary cubes by default, with the few above set apart.
CubeTypes TestCubeTypes();

/// A world of one size with the given cubes set.
CubeWorld MakeWorld(int sizeX, int sizeY, int sizeZ);

struct PlacedItem {
    int number, x, y, z, rotation;
    engine::Bytes record;
};

struct FreeItem {
    int number;
    engine::Bytes record;
};

/// The inflated body of a map file of that version. Versions before 0x0A03 write the items by their ids.
engine::Bytes MapBody(int version, const CubeWorld& world, const std::vector<PlacedItem>& items = {},
                      const std::vector<FreeItem>& freeItems = {});
engine::Bytes MapFile(int version, const CubeWorld& world, const std::vector<PlacedItem>& items = {},
                      const std::vector<FreeItem>& freeItems = {});

/// Keeps a line for every call of the reader, and gives each item a record reader that takes `reads[id]` bytes.
class ItemJournal : public MapItems {
public:
    bool HasTemplate(int number) const override { return number >= 0 && number < templates; }
    void CreateGameItem(int number, int rotation, engine::Vec3Int cell, int id) override;
    void LoadRecord(int id, VelkStream& record) override;
    void CreateFreeItem(int number, VelkStream& record) override;
    void CreateNewAA(const ActionAreaRecord& area, int id) override;
    void SetTrigger(const TriggerRecord& trigger, int id) override;
    void CreateNewWire(const WireRecord& wire, int id) override;

    int templates = 120;
    std::map<int, int> reads;      // bytes each placed item reads of its record, by id
    std::map<int, int> freeReads;  // by item number
    std::vector<std::string> lines;

private:
    std::vector<int> ids;
    std::string ReadAll(VelkStream& record, int count);
};

}  // namespace velk::map::testing
