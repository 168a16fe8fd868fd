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

}  // namespace velk
