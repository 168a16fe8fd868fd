#include "game/economy/buy_item_dialog.h"

#include <cmath>

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {
namespace {

// The backend sells at most this many of an item at once.
constexpr int kMostAtOnce = 1000;

PriceValue PriceOf(int item) {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || item < 0 || item >= std::ssize(profile->inventarItemPrice1)) return {};
    return profile->inventarItemPrice1[item];
}

}  // namespace

void BuyItemDialog::Describe(engine::Type<BuyItemDialog>& type) {
    type.Field("title", &BuyItemDialog::title)
        .Field("tx", &BuyItemDialog::tx)
        .Field("cnt", &BuyItemDialog::cnt)
        .Field("btn", &BuyItemDialog::btn)
        .Field("silverIcon", &BuyItemDialog::silverIcon)
        .Field("goldIcon", &BuyItemDialog::goldIcon)
        .Property("itemId", &BuyItemDialog::itemId, &BuyItemDialog::SetItemId)
        .Message("onInc", &BuyItemDialog::onInc)
        .Message("onDec", &BuyItemDialog::onDec)
        .Message("onBuy", &BuyItemDialog::onBuy);
}

void BuyItemDialog::Enable() {
    if (title && Velk::IS) title->SetText(Velk::IS->getLocaleByFI({InventarType::Items, _itemId}));
    if (tx) tx->texture = Velk::RM.getTextureByFI({InventarType::Items, _itemId}, 0);
    PriceValue price = PriceOf(_itemId);
    Price = price.amount;
    // The item is charged in the currency of its price, as the backend charges it.
    if (btn) btn->SetIsGold(true);
    if (silverIcon) silverIcon->SetActive(!price.gold);
    if (goldIcon) goldIcon->SetActive(price.gold);
    itemCount = 1;
    UpdateText();
}

void BuyItemDialog::UpdateText() {
    if (cnt) cnt->SetText(std::to_string(itemCount));
    if (btn) btn->SetValue(itemCount * Price);
}

void BuyItemDialog::onInc() {
    if (itemCount >= kMostAtOnce) return;
    ++itemCount;
    UpdateText();
}

void BuyItemDialog::onDec() {
    if (itemCount <= 1) return;
    --itemCount;
    UpdateText();
}

void BuyItemDialog::onBuy() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    PriceValue price = PriceOf(_itemId);
    int balance = price.gold ? static_cast<int>(std::floor(profile->playerMoney3)) : profile->playerMoney;
    int cost = itemCount * Price;
    if (cost > balance) {
        // TODO(store): the message's button opens the bank at the page of that currency.
        Lox2UI::MessageBox(Localize::Format(price.gold ? "ui_notenoughtrubin" : "ui_notenoughtmoney",
                                            static_cast<float>(cost - balance)),
                           {});
        return;
    }
    profile->BuyItem(_itemId, itemCount, Velk::IS ? Velk::IS->object() : nullptr, "BuyItemDone");
    if (Velk::SN) Velk::SN->PostItemOnWall(_itemId);
    object()->SetActive(false);
}

}  // namespace velk
