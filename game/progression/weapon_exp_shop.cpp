/*
 * Fills the shop page for experience cards and the double-experience boost, starts their
 * purchases, and keeps the boost's indicator up to date. Start binds each tile to the card of the
 * same place in the catalogue, and the tile then remembers only the item id, which its count and
 * its buy button work from. Prices and counts are read from the profile, descriptors from the
 * catalogue, and either may be absent, in which case the widgets concerned keep what they show.
 * "ItemsCubesUpdate" makes the tiles reread their counts and the indicator reread the boost's end,
 * while the indicator also checks the boost's state on every update.
 */
#include "game/progression/weapon_exp_shop.h"
#include "game/economy/not_enough_money_dialog.h"

#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/buy_item_dialog.h"
#include "game/economy/case_data.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;

// Null when the catalogue is absent, too short, or has an empty place for the boost; callers need
// no separate check, since dynamic_cast of a null pointer is null again.
const ItemDescObj* BoostDesc() {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || WeaponExpShop::kBoostItem >= std::ssize(catalogue->specItemDesc)) return nullptr;
    return catalogue->specItemDesc[WeaponExpShop::kBoostItem].get();
}

std::string PriceText(PriceValue price) { return std::to_string(price.amount); }

}  // namespace

namespace data {

std::optional<int> BoostTariffPrice(const ItemDescObj* boost, int tariff) {
    const auto* prices = dynamic_cast<const SpecialItemThreePrices*>(boost);
    if (!prices) return std::nullopt;
    switch (tariff) {
        case 0: return prices->goldPrice1;
        case 1: return prices->goldPrice7;
        case 2: return prices->goldPrice30;
        default: return std::nullopt;
    }
}

// 3725 seconds give 1, 2 and 5 for hours, minutes and seconds. From exactly 86400 on the day form
// applies and the seconds are dropped: 90061 gives 1 day, 1 hour and 1 minute.
std::optional<std::string> BoostTimeLeftText(std::int64_t left) {
    if (left <= 0) return std::nullopt;
    if (left < kDay) {
        return Localize::Format("ui_timer", left / kHour, left % kHour / kMinute, left % kMinute);
    }
    return Localize::Format("ui_timerformatdays", left / kDay, left % kDay / kHour, left % kHour / kMinute);
}

}  // namespace data

// A card's tile.

void WeaponExpItem::Describe(engine::Type<WeaponExpItem>& type) {
    type.Field("_addExpLabel", &WeaponExpItem::_addExpLabel)
        .Field("_priceLabel", &WeaponExpItem::_priceLabel)
        .Field("_countLabel", &WeaponExpItem::_countLabel)
        .Field("icon", &WeaponExpItem::icon)
        .Field("nameLabel", &WeaponExpItem::nameLabel)
        .Message("OnBuyItem", &WeaponExpItem::OnBuyItem);
}

// An index past the cards, or an empty place among them, is logged and leaves the tile as it was.
// A tile never bound keeps _itemId at -1, which turns LoadCount and OnBuyItem into no-ops.
void WeaponExpItem::Bind(int cardIndex) {
    const auto* cards = Velk::IS ? &Velk::IS->expCards : nullptr;
    const ExpCardObj* card = cards && cardIndex < std::ssize(*cards) ? (*cards)[cardIndex].get() : nullptr;
    if (!card) {
        engine::LogError("Card is null");
        return;
    }
    _itemId = card->id;
    if (_addExpLabel) _addExpLabel->SetText(Localize::Format("ui_exp_card_amount", card->ExpAmount));
    const GameParamsScript* profile = Velk::GPS.get();
    if (_priceLabel && profile && _itemId < std::ssize(profile->inventarItemPrice1)) {
        PriceValue price = profile->inventarItemPrice1[_itemId];
        std::string currency = Localize::T(price.gold ? "ui_shoptitlecoins" : "ui_shoptitlebucks");
        _priceLabel->SetText(PriceText(price) + " " + engine::ToLower(currency));
    }
    if (icon) icon->texture = Velk::RM.getTextureByFI({InventarType::Items, _itemId}, 0);
    if (nameLabel && Velk::IS) nameLabel->SetText(Velk::IS->getLocaleByFI({InventarType::Items, _itemId}));
    // Enabling a tile before it is bound finds no item id and writes no count, so binding has to
    // load the count itself.
    LoadCount();
}

void WeaponExpItem::LoadCount() {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!_countLabel || !profile || _itemId < 0 || _itemId >= std::ssize(profile->inventarItems)) return;
    _countLabel->SetText(fmt::format("x{}", profile->inventarItems[_itemId]));
}

void WeaponExpItem::OnBuyItem() {
    if (_itemId < 0) return;
    if (engine::Ref<BuyItemDialog> dialog = Lox2UI::FindDialog<BuyItemDialog>("dialog_buy_item")) {
        // The item is set before the dialog is activated, so it is known by the time the dialog
        // shows.
        dialog->SetItemId(_itemId);
        dialog->object()->SetActive(true);
    }
}

// The page.

void WeaponExpShop::Describe(engine::Type<WeaponExpShop>& type) {
    type.Field("_weaponExpItems", &WeaponExpShop::_weaponExpItems)
        .Field("_pricesLabels", &WeaponExpShop::_pricesLabels)
        .Field("_x2Btns", &WeaponExpShop::_x2Btns)
        .Message("OnBuyX2", &WeaponExpShop::OnBuyX2)
        .Message("ItemsCubesUpdate", &WeaponExpShop::ItemsCubesUpdate);
}

void WeaponExpShop::Start() {
    int cards = Velk::IS ? static_cast<int>(Velk::IS->expCards.size()) : 0;
    // Stops at the shorter of the two lists; spare tiles stay unbound.
    for (int i = 0; i < std::ssize(_weaponExpItems) && i < cards; ++i) {
        if (_weaponExpItems[i]) _weaponExpItems[i]->Bind(i);
    }
    const GameParamsScript* profile = Velk::GPS.get();
    // The labels show the profile's price table, whereas BuyTariff measures the purse against the
    // descriptor's own prices. A label without a matching price keeps its text.
    for (int tariff = 0; tariff < std::ssize(_pricesLabels); ++tariff) {
        if (!_pricesLabels[tariff] || !profile || kBoostItem >= std::ssize(profile->specItemsPrice1)) continue;
        const auto& prices = profile->specItemsPrice1[kBoostItem];
        if (tariff < std::ssize(prices)) _pricesLabels[tariff]->SetText(PriceText(prices[tariff]));
    }
}

void WeaponExpShop::ItemsCubesUpdate() {
    for (const engine::Ref<WeaponExpItem>& item : _weaponExpItems) {
        if (item) item->LoadCount();
    }
}

void WeaponExpShop::OnBuyX2() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    for (int tariff = 0; tariff < std::ssize(_x2Btns); ++tariff) {
        // Without the test of `pressed`, an empty place in _x2Btns would equal a missing current
        // button and start a purchase.
        if (pressed && _x2Btns[tariff] == pressed) return BuyTariff(tariff);
    }
}

// Checks the purse before asking the profile to buy. With a price of 300 and 120 in playerMoney3,
// the dialog opens for the missing 180 and nothing is bought.
void WeaponExpShop::BuyTariff(int tariff) {
    GameParamsScript* profile = Velk::GPS.get();
    const ItemDescObj* boost = BoostDesc();
    if (!profile || !dynamic_cast<const SpecialItemThreePrices*>(boost)) return;
    std::optional<int> cost = data::BoostTariffPrice(boost, tariff);
    // A tariff without a price counts as the largest float, so it ends at the shortfall dialog and
    // not at a purchase.
    float price = cost ? static_cast<float>(*cost) : std::numeric_limits<float>::max();
    if (price > profile->playerMoney3) {
        DialogNotEnoughMoney::OpenFor(true, static_cast<double>(price - profile->playerMoney3));
        return;
    }
    if (tariff < 0 || tariff >= std::ssize(_x2Btns)) return;
    profile->BuySpecItem(kBoostItem, tariff, Velk::IS ? Velk::IS->object() : nullptr, "BuySpecItemDone");
}

// The indicator.

void CheckBoostX2::Describe(engine::Type<CheckBoostX2>& type) {
    type.Field("_activeObj", &CheckBoostX2::_activeObj)
        .Field("_notActiveObj", &CheckBoostX2::_notActiveObj)
        .Field("_notActiveLabel", &CheckBoostX2::_notActiveLabel)
        .Field("_timerLabel", &CheckBoostX2::_timerLabel)
        .Message("ItemsCubesUpdate", &CheckBoostX2::ItemsCubesUpdate);
}

// SetupTimer goes first because UpdateMinute counts from the _expire it reads. The state is then
// shown unconditionally, since Update reacts only to a change from _active.
void CheckBoostX2::Enable() {
    SetupTimer();
    // The named call is added once, so enabling again does not stack a second one; the direct call
    // fills the label without waiting for the repeating one.
    if (_timerLabel && !HasCall("minute")) {
        CallRepeatedly(1, 1, [this] { UpdateMinute(); }, "minute");
        UpdateMinute();
    }
    _active = Velk::GPS && Velk::GPS->weaponExpX2();
    ShowState(_active);
}

// Switches the timer label's parent, so whatever else sits under that parent goes with it. Without
// a place for the boost in the profile _expire is 0, which UpdateMinute treats as long over.
void CheckBoostX2::SetupTimer() {
    bool active = Velk::GPS && Velk::GPS->weaponExpX2();
    if (_timerLabel && _timerLabel->object()->parent()) _timerLabel->object()->parent()->SetActive(active);
    if (_notActiveLabel) _notActiveLabel->object()->SetActive(!active);
    const GameParamsScript* profile = Velk::GPS.get();
    bool held = profile && GameParamsScript::WEAPON_EXP_X2 < std::ssize(profile->inventarSpecItems);
    _expire = held ? profile->inventarSpecItems[GameParamsScript::WEAPON_EXP_X2] : 0;
}

void CheckBoostX2::UpdateMinute() {
    if (!_timerLabel || !Velk::SS) return;
    // The end is kept in Unix seconds, the clock that tells whether the boost runs.
    if (std::optional<std::string> text = data::BoostTimeLeftText(_expire - Velk::SS->UnixTime())) {
        _timerLabel->SetText(*text);
    }
}

// Compares on every update, so a boost that starts or ends without a broadcast is noticed too; the
// objects are touched only when the state flips.
void CheckBoostX2::Update() {
    bool active = Velk::GPS && Velk::GPS->weaponExpX2();
    if (active != _active) {
        _active = active;
        ShowState(active);
    }
}

void CheckBoostX2::ShowState(bool active) {
    if (_activeObj) _activeObj->SetActive(active);
    if (_notActiveObj) _notActiveObj->SetActive(!active);
}

}  // namespace velk
