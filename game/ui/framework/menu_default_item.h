#pragma once

#include <string>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The base of the items of item lists: a picture, a name and a rarity frame for one item, drawn again by
/// `Invalidate`. The base draws no picture, no name and the frame of the lowest rarity; derived items override them.
namespace velk {

class MenuDefaultItem : public engine::Component {
public:
    static void Describe(engine::Type<MenuDefaultItem>& type);

    int itemId = -1;  // the item shown; -1 for none
    engine::Ref<engine::UiTexture> itemTexture;
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Sprite> rareSprite;

    /// The picture, the rarity, then the name.
    virtual void Invalidate();
    virtual void LoadTexture() {}
    virtual std::string GetName() const { return {}; }
    /// The frame in the colour of the lowest rarity.
    virtual void LoadRarity();
};

}  // namespace velk
