#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"

/// "dialog_buy_item": buys a chosen number of one item (request 6) at the price of the profile's price table, in the
/// currency of that price, as the backend charges it.
/// The count is typed, stepped by its two buttons or set by the slider, which covers 1 to 101.
namespace velk {

class PriceButton;

class BuyItemDialog : public engine::Component {
public:
    static void Describe(engine::Type<BuyItemDialog>& type);

    static constexpr int kSliderCounts = 100;  // the slider's end is this many above 1

    engine::Ref<engine::Label> title;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::TextInput> cnt;
    engine::Ref<engine::Slider> slider;
    engine::Ref<PriceButton> btn;                      // the total, in in-game mode
    engine::Ref<engine::Object> silverIcon, goldIcon;  // the currency charged
    int itemCount = 1;
    int Price = 0;  // of one

    int itemId() const { return _itemId; }
    /// Written by the opener before it shows the dialog.
    void SetItemId(int item) { _itemId = item; }
    /// The total, which a typed count may take past what 32 bits hold.
    std::int64_t cost() const { return static_cast<std::int64_t>(itemCount) * Price; }
    void onSlider();
    void onEditCount();
    void onInc();
    void onDec();
    void onBuy();
    void UpdateText(bool flag);

    void Enable() override;

private:
    int _itemId = 0;
    bool _gold = false;  // the currency of the price
    bool _changing = false;
};

}  // namespace velk
