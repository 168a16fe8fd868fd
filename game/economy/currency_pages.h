#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/economy/pack_box.h"

/// The store's currency pages. A page shows the packs of its currency as tiles, each bought for the store's money
/// through the platform, and a free-currency button with the countdown to its next offer. The gold page lists the
/// packs of one thing whose thing is gold.
namespace velk {

class CurrencyShopItem : public engine::Component {
public:
    static void Describe(engine::Type<CurrencyShopItem>& type);

    engine::Ref<engine::Label> CountLabel, SaleLabel, PriceLabel;

    virtual void OnClick() {}
};

class GoldShopitem : public CurrencyShopItem {
public:
    static void Describe(engine::Type<GoldShopitem>& type);

    data::PackInfo Pack;

    void BindPack(const data::PackInfo& pack, int saleValue);
    void OnClick() override;
};

class ShopCurrencyPage : public engine::Component {
public:
    static void Describe(engine::Type<ShopCurrencyPage>& type);

    std::vector<engine::Ref<CurrencyShopItem>> _shopItems;  // in display order
    engine::Ref<engine::Label> _timerLabel;
    engine::Ref<engine::Button> _freeButton;  // disabled while the countdown runs

    /// The preference that keeps the next offer's time.
    virtual std::string NEXT_WATCHTIME_KEY() const { return "Next_free_watch_time"; }
    virtual void OnAdvertisementItemClick() {}
    virtual void FillProducts() {}

    std::chrono::sys_seconds nextOpenTime();
    void SetNextOpenTime(std::chrono::sys_seconds time);
    /// The next offer in six hours of the server's clock.
    void SetTimer();
    void AdvertisementCallback();
    void RedrawButtons();

    void Wake() override;
    void Update() override;

private:
    static constexpr std::chrono::sys_seconds kNever{};
    std::chrono::sys_seconds m_nextOpenTime = kNever;
    bool loaded = false;
    float _lastAdsCheckTime = 0;
};

class GoldCurrencyPage : public ShopCurrencyPage {
public:
    static void Describe(engine::Type<GoldCurrencyPage>& type);

    std::vector<int> _salesValue;  // the sale figure of each tile

    std::string NEXT_WATCHTIME_KEY() const override { return "Next_free_gold_watch_time"; }
    void FillProducts() override;
    void OnFreeGoldBtnClick();
};

}  // namespace velk
