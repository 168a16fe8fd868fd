#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace velk {

class VelkStream;

/// How an item may be placed in a battle; the pawn's placement check reads it, asking the world service's canMount for
/// an item on the floor.
enum class ItemPlaceType {
    fourRotations = 0,
    onFloor = 1,
    onTheSide = 2,
    onTheCeil = 3,
    onTheItem = 4,
    justUse = 5,
    onAnyCube = 6
};

/// What a player may do with an item, as its template says. The pawn sends "Activate" only to an item with
/// `canActivate`, and a `magicItem` passes its placement check whatever the place.
class ItemBase : public engine::Component {
public:
    static void Describe(engine::Type<ItemBase>& type);

    bool magicItem = false;
    bool canTake = false;
    bool canMove = false;
    bool canRotate = false;
    bool canActivate = false;
    bool canSetup = false;
};

/// On the root object of every map item: which template it was made from, where it stands in the world's item list,
/// how it may be placed and the light it sheds into the world.
class ItemPropsScript : public ItemBase {
public:
    static void Describe(engine::Type<ItemPropsScript>& type);

    int id = 0;     // an item read from a map: its cell packed as x + 256 z + 65536 y
    int type = 0;   // the item number, that of its template in the cube assets
    int state = 0;  // a door's: 0 closed, 1 and 2 open to one side or the other
    ItemPlaceType placeType = ItemPlaceType::fourRotations;
    /// Sheds nothing while its grey value is 0.
    engine::Color lightColor{0, 0, 0, 0};
};

/// The base of the item kinds that keep a record in the map file. The map reader hands each its own bytes.
class GameMapItem : public engine::Component {
public:
    static void Describe(engine::Type<GameMapItem>& type);

    /// Reads the record and applies it. Reading past its end throws std::out_of_range, which ends the map's load.
    virtual void LoadMap(VelkStream& record);
};

}  // namespace velk
