#pragma once

#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"

namespace velk {

/// One thing that a player can own, shown anywhere in the menus: its icon, localized name, the colour of its rarity
/// and a count. Screens fill copies of one template and ask nothing of the backend.
class ItemDescIcon : public engine::Component {
public:
    static void Describe(engine::Type<ItemDescIcon>& type);

    engine::Ref<engine::Label> nameLabel;  // optional
    engine::Ref<engine::Label> countLabel;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Sprite> rareSprite;  // optional; tinted with the rarity's colour
    bool countAsTitle = false;               // the count label shows the name
    InventarType itemType = InventarType::None;
    bool dontSkin = false;  // a weapon shows its catalogue icon, not that of the skin the player put on it
    /// The localized name, which is also the tooltip.
    std::string itemname;

    /// Kind, number, name, rarity colour and icon.
    void SetFi(FastInventar fi);
    int itemId() const { return _itemId; }
    /// Only the icon follows; kind, name and colour stay.
    void SetItemId(int id);
    /// Shown for items; other kinds show none.
    void SetCount(int count);
    void SetCountText(const std::string& text);
    void LoadTexture();

private:
    /// The rarity, and the name when the kind has names.
    RareType NameAndRarity(FastInventar fi);

    int _itemId = 0;
};

/// A row of a box's contents: name, chance and rarity, filled wholly by the cases dialogs.
class ItemBox : public engine::Component {
public:
    static void Describe(engine::Type<ItemBox>& type);

    engine::Ref<engine::Label> nameLabel, countLabel, rareLabel;
    engine::Ref<engine::Sprite> itemSprite;
    std::vector<engine::Ref<engine::Sprite>> colorireSprite;  // tinted with the rarity's colour
};

}  // namespace velk
