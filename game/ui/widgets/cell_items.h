#pragma once

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// What the cells of lists carry for the screens that fill and read them; they have no behaviour of their own.
namespace velk {

/// A cell's place in its list.
class IndexItem : public engine::Component {
public:
    static void Describe(engine::Type<IndexItem>& type);
    int index = 0;
};

/// A picture, a text, a check mark and a count of votes.
class IconAndText : public engine::Component {
public:
    static void Describe(engine::Type<IconAndText>& type);
    engine::Ref<engine::UiTexture> ico;
    engine::Ref<engine::Label> textLabel;
    engine::Ref<engine::Sprite> checkmark;
    engine::Ref<engine::Label> countVoicesLabel;
};

/// An item that can be checked: its picture as a texture or a sprite, and its name.
class UICheckItem : public engine::Component {
public:
    static void Describe(engine::Type<UICheckItem>& type);
    engine::Ref<engine::Sprite> check;
    engine::Ref<engine::UiTexture> item;
    engine::Ref<engine::Sprite> itemSprite;
    engine::Ref<engine::Label> label;
};

/// The object that belongs to this control.
class XrefItem : public engine::Component {
public:
    static void Describe(engine::Type<XrefItem>& type);
    engine::Ref<engine::Object> index;
};

}  // namespace velk
