/*
 * Registers the fields of four plain data components with the engine, each under the same name as
 * its member. The types share no state and call nothing of each other; the screens read and write
 * the members directly.
 */
#include "game/ui/widgets/cell_items.h"

namespace velk {

void IndexItem::Describe(engine::Type<IndexItem>& type) { type.Field("index", &IndexItem::index); }

void IconAndText::Describe(engine::Type<IconAndText>& type) {
    type.Field("ico", &IconAndText::ico)
        .Field("textLabel", &IconAndText::textLabel)
        .Field("checkmark", &IconAndText::checkmark)
        .Field("countVoicesLabel", &IconAndText::countVoicesLabel);
}

void UICheckItem::Describe(engine::Type<UICheckItem>& type) {
    type.Field("check", &UICheckItem::check)
        .Field("item", &UICheckItem::item)
        .Field("itemSprite", &UICheckItem::itemSprite)
        .Field("label", &UICheckItem::label);
}

void XrefItem::Describe(engine::Type<XrefItem>& type) { type.Field("index", &XrefItem::index); }

}  // namespace velk
