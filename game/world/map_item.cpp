#include "game/world/map_item.h"

#include "game/core/velk_stream.h"

namespace velk {

void ItemBase::Describe(engine::Type<ItemBase>& type) {
    type.Base<engine::Component>()
        .Field("magicItem", &ItemBase::magicItem)
        .Field("canTake", &ItemBase::canTake)
        .Field("canMove", &ItemBase::canMove)
        .Field("canRotate", &ItemBase::canRotate)
        .Field("canActivate", &ItemBase::canActivate)
        .Field("canSetup", &ItemBase::canSetup);
}

void ItemProps::Describe(engine::Type<ItemProps>& type) {
    type.Base<ItemBase>()
        .Field("id", &ItemProps::id)
        .Field("type", &ItemProps::type)
        .Field("state", &ItemProps::state)
        .Field("placeType", &ItemProps::placeType)
        .Field("lightColor", &ItemProps::lightColor);
}

void GameMapItem::Describe(engine::Type<GameMapItem>& type) { type.Base<engine::Component>(); }

void GameMapItem::LoadMap(VelkStream&) {}

}  // namespace velk
