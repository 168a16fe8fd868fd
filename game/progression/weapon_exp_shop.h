#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The shop page of weapon experience: the experience cards with their experience, price and the player's count, and
/// the double weapon-experience boost in three tariffs; and the indicator that counts the boost down.
namespace velk {

struct ItemDescObj;

namespace data {

/// The gold price of a boost tariff (0: a day, 1: a week, 2: a month); none for any other tariff or a descriptor
/// without three prices.
std::optional<int> BoostTariffPrice(const ItemDescObj* boost, int tariff);

/// The boost's time left, in "ui_timer" (hours, minutes, seconds) under a day, else "ui_timerformatdays" (days,
/// hours, minutes); nothing once it is over.
std::optional<std::string> BoostTimeLeftText(std::int64_t secondsLeft);

}  // namespace data

/// A card's tile.
class WeaponExpItem : public engine::Component {
public:
    static void Describe(engine::Type<WeaponExpItem>& type);

    engine::Ref<engine::Label> _addExpLabel;
    engine::Ref<engine::Label> _priceLabel;
    engine::Ref<engine::Label> _countLabel;  // may be absent
    engine::Ref<engine::UiTexture> icon;
    engine::Ref<engine::Label> nameLabel;
    int _itemId = -1;

    void Bind(int cardIndex);
    void LoadCount();
    void OnBuyItem();

    void Enable() override { LoadCount(); }
};

/// The page "WEAPONEXP_SHOP_QD".
class WeaponExpShop : public engine::Component {
public:
    static void Describe(engine::Type<WeaponExpShop>& type);

    static constexpr int kBoostItem = 4;

    std::vector<engine::Ref<WeaponExpItem>> _weaponExpItems;
    std::vector<engine::Ref<engine::Label>> _pricesLabels;
    std::vector<engine::Ref<engine::Button>> _x2Btns;  // a button's place is its tariff

    void OnBuyX2();
    void BuyTariff(int tariff);
    /// The broadcast "ItemsCubesUpdate".
    void ItemsCubesUpdate();

    void Start() override;
};

/// Shows whether the boost runs, and how long it still does.
class CheckBoostX2 : public engine::Component {
public:
    static void Describe(engine::Type<CheckBoostX2>& type);

    engine::Ref<engine::Object> _activeObj, _notActiveObj;
    engine::Ref<engine::Label> _notActiveLabel;  // may be absent
    engine::Ref<engine::Label> _timerLabel;      // may be absent
    std::int64_t _expire = 0;                    // Unix seconds
    bool _active = false;

    /// The broadcast "ItemsCubesUpdate".
    void ItemsCubesUpdate() { SetupTimer(); }

    void Enable() override;
    void Update() override;

private:
    void SetupTimer();
    void UpdateMinute();
    void ShowState(bool active);
};

}  // namespace velk
