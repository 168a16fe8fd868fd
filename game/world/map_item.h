#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace velk {

class VelkStream;

/// On the root object of every map item: which template it was made from, where it stands in the world's item list,
/// and the light it sheds into the world.
class ItemProps : public engine::Component {
public:
    static void Describe(engine::Type<ItemProps>& type);

    int id = 0;    // an item read from a map: its cell packed as x + 256 z + 65536 y
    int type = 0;  // the item number, that of its template in the cube assets
    int state = 0;  // a door's: 0 closed, 1 and 2 open to one side or the other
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
