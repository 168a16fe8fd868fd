#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// "dialog_buy_item": buys a chosen number of one item (request 6) at the price of the profile's price table, in the
/// currency of that price.
namespace velk {

class PriceButton;

class BuyItemDialog : public engine::Component {
public:
    static void Describe(engine::Type<BuyItemDialog>& type);

    engine::Ref<engine::Label> title;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> cnt;
    engine::Ref<PriceButton> btn;                      // the total; its mode is the currency charged
    engine::Ref<engine::Object> silverIcon, goldIcon;  // the currency charged
    int itemCount = 1;
    int Price = 0;  // of one

    int itemId() const { return _itemId; }
    /// Written by the opener before it shows the dialog.
    void SetItemId(int item) { _itemId = item; }
    void onInc();
    void onDec();
    void onBuy();
    void UpdateText();

    void Enable() override;

private:
    int _itemId = 0;
};

}  // namespace velk
