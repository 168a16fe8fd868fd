#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "game/economy/pack_box.h"

/// The key shop "dialog_keyshop": the key packs, each bought for the store's money through the platform. A slot
/// beyond the packs on sale is hidden.
namespace velk {

class KeyShopItem : public engine::Component {
public:
    static void Describe(engine::Type<KeyShopItem>& type);

    engine::Ref<engine::Label> keyCountlabel, pricelabel;
};

class KeyShopDialog : public engine::Component {
public:
    static void Describe(engine::Type<KeyShopDialog>& type);

    std::vector<engine::Ref<KeyShopItem>> keyItems;
    std::vector<data::PackInfo> packs;  // in slot order

    void Start() override;
    void onClickItem(int slot);

    /// The packs of one item whose first thing is the key, in the pack order.
    static std::vector<data::PackInfo> KeyPacks();
};

/// The key items that the player holds, a store tile each with its count: the key shop's row of what is held. It is
/// drawn anew at each opening, so that keys bought since show.
class KeyInfoList : public engine::Component {
public:
    static void Describe(engine::Type<KeyInfoList>& type);

    engine::Ref<engine::Object> container;     // lays the tiles out
    engine::Ref<engine::Object> itemTemplate;  // carries a SpecItem
    engine::Ref<engine::Object> heading;       // shown while any key is held

    void Enable() override { SelectItemsForMenu(); }
    void SelectItemsForMenu();

    /// Numbers in catalogue order of the key items that are offered and held.
    static std::vector<int> selectGameItems();
};

}  // namespace velk
