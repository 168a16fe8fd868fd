/*
 * Keeps one count, itemCount, in step with a text field, a slider and two step buttons, and buys
 * that many of one item. Enable loads the price of the item set beforehand and resets the count to
 * 1; each control then changes itemCount and calls UpdateText, which refreshes the total and the
 * other controls. The _changing flag makes the handlers ignore changes that the dialog itself
 * writes to its widgets. onBuy compares the total with the balance before it sends the purchase.
 */
#include "game/economy/buy_item_dialog.h"

#include <cmath>

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/platform/i_platform.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {
namespace {

// An item outside the price table, or a missing profile, gives a default PriceValue.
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
        .Field("slider", &BuyItemDialog::slider)
        .Field("btn", &BuyItemDialog::btn)
        .Field("silverIcon", &BuyItemDialog::silverIcon)
        .Field("goldIcon", &BuyItemDialog::goldIcon)
        .Property("itemId", &BuyItemDialog::itemId, &BuyItemDialog::SetItemId)
        .Message("onSlider", &BuyItemDialog::onSlider)
        .Message("onEditCount", &BuyItemDialog::onEditCount)
        .Message("onInc", &BuyItemDialog::onInc)
        .Message("onDec", &BuyItemDialog::onDec)
        .Message("onBuy", &BuyItemDialog::onBuy);
}

void BuyItemDialog::Enable() {
    if (title && Velk::IS) title->SetText(Velk::IS->getLocaleByFI({InventarType::Items, _itemId}));
    if (tx) tx->texture = Velk::RM.getTextureByFI({InventarType::Items, _itemId}, 0);
    // Without the flag, a change message raised by this reset would reach onSlider and run
    // UpdateText with the price of the item shown before.
    _changing = true;
    if (slider) slider->SetValue(0);
    _changing = false;
    PriceValue price = PriceOf(_itemId);
    Price = price.amount;
    _gold = price.gold;
    if (btn) btn->SetIsGold(true);
    if (silverIcon) silverIcon->SetActive(!_gold);
    if (goldIcon) goldIcon->SetActive(_gold);
    // Set, like Price, before UpdateText, which computes the total from both.
    itemCount = 1;
    UpdateText(true);
}

// The flag says whether to rewrite the count field. onEditCount passes false, so the text is not
// replaced while the player types in it.
void BuyItemDialog::UpdateText(bool flag) {
    if (_changing) return;
    _changing = true;
    if (flag && cnt) cnt->SetValue(std::to_string(itemCount));
    // The label takes the whole total, which the price widget's int would not hold.
    if (btn && btn->textLabel()) btn->textLabel()->SetText(std::to_string(cost()));
    // A count of 51 puts the slider at 50 / 100 = 0.5. Counts above 101 hold it at its end, and
    // _changing keeps that end position from pulling a typed 500 back to 101.
    if (slider) slider->SetValue(std::min(1.0f, static_cast<float>(itemCount - 1) / kSliderCounts));
    _changing = false;
}

void BuyItemDialog::onSlider() {
    if (_changing || !slider) return;
    // Rounds to a whole step: 0.256 gives 25.6, then 26, and so a count of 27.
    itemCount = static_cast<int>(std::nearbyint(slider->value() * kSliderCounts)) + 1;
    UpdateText(true);
}

void BuyItemDialog::onEditCount() {
    if (_changing || !cnt) return;
    std::optional<int> typed = engine::ParseInt(cnt->value());
    // Empty or unreadable text, 0 and negative numbers all count as 1.
    itemCount = typed && *typed >= 1 ? *typed : 1;
    UpdateText(false);
}

void BuyItemDialog::onInc() {
    // Stops at the largest int, since one more would overflow.
    if (_changing || itemCount == std::numeric_limits<int>::max()) return;
    ++itemCount;
    UpdateText(true);
}

void BuyItemDialog::onDec() {
    if (_changing || itemCount <= 1) return;
    --itemCount;
    UpdateText(true);
}

void BuyItemDialog::onBuy() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    bool gold = _gold;
    // Gold is kept as a float and only whole pieces count: 12.7 gold pays for at most 12. The
    // 64-bit type matches cost(), so the comparison and the difference below do not overflow.
    std::int64_t balance = gold ? static_cast<std::int64_t>(std::floor(profile->playerMoney3)) : profile->playerMoney;
    if (balance < cost()) {
        // Passes on just the shortfall, 38 for a cost of 50 and a balance of 12. The dialog stays
        // open with its count.
        DialogNotEnoughMoney::OpenFor(gold, static_cast<double>(cost() - balance));
        return;
    }
    profile->BuyItem(_itemId, itemCount, Velk::IS ? Velk::IS->object() : nullptr, "BuyItemDone");
    if (Velk::SN) Velk::SN->PostItemOnWall(_itemId);
    object()->SetActive(false);
}

}  // namespace velk
