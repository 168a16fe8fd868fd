/*
 * Registers the item components' fields by name and chains each description to its base, so an
 * ItemPropsScript also carries the fields of ItemBase.
 */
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

void ItemPropsScript::Describe(engine::Type<ItemPropsScript>& type) {
    type.Base<ItemBase>()
        .Field("id", &ItemPropsScript::id)
        .Field("type", &ItemPropsScript::type)
        .Field("state", &ItemPropsScript::state)
        .Field("placeType", &ItemPropsScript::placeType)
        .Field("lightColor", &ItemPropsScript::lightColor);
}

void GameMapItem::Describe(engine::Type<GameMapItem>& type) { type.Base<engine::Component>(); }

// An item kind that does not override this ignores its record. The map reader has already moved
// past those bytes, so the next entry still reads correctly.
void GameMapItem::LoadMap(VelkStream&) {}

}  // namespace velk
