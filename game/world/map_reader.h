#pragma once

#include <optional>

#include "engine/base/bytes.h"
#include "engine/base/math.h"
#include "game/core/velk_stream.h"
#include "game/world/cube_types.h"
#include "game/world/cube_world.h"

namespace velk::map {

/// An action area of an image map, its bytes as stored.
struct ActionAreaRecord {
    int x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    int type = 0;  // 0..5
    int materialType = 0, status = 0, coordState = 0, soundType = 0, prop1 = 0, prop2 = 0, prop3 = 0;
};

/// A trigger of an image map; it goes to the item standing on its cell.
struct TriggerRecord {
    int x = 0, y = 0, z = 0, type = 0, state = 0, delayTime = 0, condActivate = 0, condKey = 0;
};

struct WireRecord {
    int triggerId1 = 0, triggerId2 = 0, delay = 0, targetType = 0, xt = 0, yt = 0, zt = 0;
};

/// What the map reader asks of the world container: it makes the map's items from their templates and hands them
/// their records. The reader calls these in file order, so every client creates the same items in the same order.
class MapItems {
public:
    virtual ~MapItems() = default;

    /// Told the world's size in cells once the file has given it, before any item is made, so that the records can
    /// be bounded by it.
    virtual void SetWorldSize(engine::Vec3Int size) { (void)size; }
    /// Whether the item template table holds a template under this number.
    virtual bool HasTemplate(int number) const = 0;
    /// Makes an item with a template on a cell; rotation is 0..5. Its id is x + 256 z + 65536 y.
    virtual void CreateGameItem(int number, int rotation, engine::Vec3Int cell, int id) = 0;
    /// Hands a record to the first item with the id; a record that meets no item is dropped.
    virtual void LoadRecord(int id, VelkStream& record) = 0;
    /// Makes an item with a template at the origin, outside the item list, and hands it the record.
    virtual void CreateFreeItem(int number, VelkStream& record) = 0;

    // The sections of image maps.
    virtual void CreateNewAA(const ActionAreaRecord& area, int id) = 0;
    virtual void SetTrigger(const TriggerRecord& trigger, int id) = 0;
    virtual void CreateNewWire(const WireRecord& wire, int id) = 0;
};

/// The packed cell of a map item.
constexpr int ItemId(int x, int y, int z) { return x + 256 * z + 65536 * y; }

/// Reads a map file of any version, or an image map in either form. A damaged or cut file logs an error and gives
/// nothing; the items made before that point stay. A record that an item reads past its end ends the load the same
/// way.
std::optional<CubeWorld> ReadMap(engine::ByteView file, const CubeTypes& types, MapItems& items);

}  // namespace velk::map
