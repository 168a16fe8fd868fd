#include "game/world/map_item.h"

#include "game/core/velk_stream.h"

namespace velk {

void ItemProps::Describe(engine::Type<ItemProps>& type) {
    type.Base<engine::Component>()
        .Field("id", &ItemProps::id)
        .Field("type", &ItemProps::type)
        .Field("state", &ItemProps::state)
        .Field("lightColor", &ItemProps::lightColor);
}

void GameMapItem::Describe(engine::Type<GameMapItem>& type) { type.Base<engine::Component>(); }

void GameMapItem::LoadMap(VelkStream&) {}

}  // namespace velk
