#pragma once

#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/items/fast_inventar.h"

namespace engine {
class Label;
class UiTexture;
}  // namespace engine

/// "dialog_adSuccReceived": what a rewarded video, a video card or a day's gift paid, one reward at a time with its
/// icon and count. A list of rewards shows its entries one after the other, each OK showing the next.
namespace velk {

class dialog_adSuccReceived : public engine::Component {
public:
    static void Describe(engine::Type<dialog_adSuccReceived>& type);

    static constexpr std::string_view kName = "dialog_adSuccReceived";
    /// Binds the dialog of the menus to the rewards, shows the first and opens it; nothing without the dialog.
    static void Open(std::span<const FastInventarCnt> rewards);

    void Bind(InventarType type, int itemId, int count);
    /// The list form, shown from its first entry.
    void Bind(std::span<const InventarType> types, std::span<const int> itemIds, std::span<const int> counts);
    void Show();
    void onCLickOk();

    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> cnt;

private:
    InventarType _itemType = InventarType::None;
    int _itemId = 0;
    int _itemCount = 0;
    std::vector<InventarType> _itemsTypes;
    std::vector<int> _itemsIds, _itemsCounts;
    bool _multiple = false;
    std::size_t _giftNumber = 0;
};

}  // namespace velk
