/*
 * Redraws a list item through virtual steps, so a derived item replaces only the picture, name or
 * rarity it needs and keeps the order of Invalidate.
 */
#include "game/ui/framework/menu_default_item.h"

#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"

namespace velk {

void MenuDefaultItem::Describe(engine::Type<MenuDefaultItem>& type) {
    type.Field("itemId", &MenuDefaultItem::itemId)
        .Field("itemTexture", &MenuDefaultItem::itemTexture)
        .Field("nameLabel", &MenuDefaultItem::nameLabel)
        .Field("rareSprite", &MenuDefaultItem::rareSprite);
}

void MenuDefaultItem::Invalidate() {
    LoadTexture();
    LoadRarity();
    if (nameLabel) nameLabel->SetText(GetName());
}

void MenuDefaultItem::LoadRarity() {
    // Without Velk::IS the frame keeps the colour it has.
    if (rareSprite && Velk::IS) rareSprite->color = Velk::IS->getRareColor(static_cast<int>(RareType::Standart));
}

}  // namespace velk
