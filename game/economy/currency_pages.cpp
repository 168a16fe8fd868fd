/*
 * Fills the store's gold tiles from the pack list, starts a purchase when a tile is clicked, and
 * runs the countdown to the next free offer. Wake binds the packs to the tiles in display order;
 * after that Update compares the next offer's time with the server's clock and either enables the
 * free button or writes the time left. That time is read from the preferences once and then
 * cached, and SetNextOpenTime changes both together. A click on the free button asks the backend
 * for the reward, and the callback of that request restarts the countdown.
 */
#include "game/economy/currency_pages.h"

#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/platform/velk_analytics.h"
#include "game/platform/xads.h"
#include "game/ui/framework/hot_marker.h"

namespace velk {
namespace {

constexpr std::chrono::hours kOfferPeriod{6};
constexpr float kAdsCheckPause = 5;  // seconds of game time between two questions to the video service

// Without the server script this is the Unix epoch: a later stored time then counts as still
// closed, while the minimal time gives a span of zero, which is open.
std::chrono::sys_seconds ServerNow() { return Velk::SS ? Velk::SS->getUTC() : std::chrono::sys_seconds{}; }

}  // namespace

void CurrencyShopItem::Describe(engine::Type<CurrencyShopItem>& type) {
    type.Field("CountLabel", &CurrencyShopItem::CountLabel)
        .Field("SaleLabel", &CurrencyShopItem::SaleLabel)
        .Field("PriceLabel", &CurrencyShopItem::PriceLabel)
        .Message("OnClick", &CurrencyShopItem::OnClick);
}

void GoldShopitem::Describe(engine::Type<GoldShopitem>& type) { type.Base<CurrencyShopItem>(); }

void GoldShopitem::BindPack(const data::PackInfo& pack, int saleValue) {
    // The tile keeps its own copy, because OnClick buys from it later.
    Pack = pack;
    if (CountLabel) CountLabel->SetText(std::to_string(pack.cnt.empty() ? 0 : pack.cnt.front()));
    if (PriceLabel) PriceLabel->SetText(Velk::SN ? Velk::SN->MoneyNameForPack(pack).value_or("") : "");
    if (SaleLabel) {
        // A sale figure of 0 means no sale, so the label's whole object is hidden.
        SaleLabel->object()->SetActive(saleValue != 0);
        SaleLabel->SetText(Localize::Format("ui_gold_sale", saleValue));
    }
}

void GoldShopitem::OnClick() {
    VelkAnalytics::SendStat("buyruby", 0);
    // An id of 0 counts as no pack, and the click then buys nothing.
    if (Velk::SN && Pack.id != 0) Velk::SN->BuyPack(Pack);
}

void ShopCurrencyPage::Describe(engine::Type<ShopCurrencyPage>& type) {
    type.Field("_shopItems", &ShopCurrencyPage::_shopItems)
        .Field("_timerLabel", &ShopCurrencyPage::_timerLabel)
        .Field("_freeButton", &ShopCurrencyPage::_freeButton)
        .Message("SetTimer", &ShopCurrencyPage::SetTimer)
        .Message("AdvertisementCallback", &ShopCurrencyPage::AdvertisementCallback);
}

std::chrono::sys_seconds ShopCurrencyPage::nextOpenTime() {
    // The flag is needed because the minimal time is a valid value itself and can't mark a time
    // not yet read. The key is virtual, so each kind of page reads its own offer.
    if (!loaded) {
        // Kept as Unix seconds; a missing or unreadable text is the minimal time, an offer that is open.
        std::optional<std::int64_t> stored = engine::ParseInt64(engine::Preferences::GetText(NEXT_WATCHTIME_KEY(), ""));
        m_nextOpenTime = stored ? std::chrono::sys_seconds(std::chrono::seconds(*stored)) : kNever;
        loaded = true;
    }
    return m_nextOpenTime;
}

void ShopCurrencyPage::SetNextOpenTime(std::chrono::sys_seconds time) {
    m_nextOpenTime = time;
    loaded = true;
    engine::Preferences::SetText(NEXT_WATCHTIME_KEY(), std::to_string(time.time_since_epoch().count()));
}

void ShopCurrencyPage::SetTimer() { SetNextOpenTime(ServerNow() + kOfferPeriod); }

void ShopCurrencyPage::AdvertisementCallback() { HotMarker::ToggleMark("epicshop/currencyAd", false); }

void ShopCurrencyPage::RedrawButtons() {
    XADS::CheckReadyAD(
        [page = engine::Ref<ShopCurrencyPage>(this)](bool ready) {
            if (page && page->_timerLabel) page->_timerLabel->object()->SetActive(!ready);
        },
        "");
    // Set when the question is asked, not when it is answered, so that Update doesn't ask again
    // each frame while the answer is pending.
    _lastAdsCheckTime = engine::Time::now() + kAdsCheckPause;
}

void ShopCurrencyPage::Wake() { FillProducts(); }

void ShopCurrencyPage::Update() {
    std::chrono::seconds span = nextOpenTime() - ServerNow();
    if (_freeButton) _freeButton->SetIsEnabled(span.count() <= 0);
    if (span.count() <= 0) {
        if (_lastAdsCheckTime <= engine::Time::now()) RedrawButtons();
        return;
    }
    if (!_timerLabel) return;
    _timerLabel->object()->SetActive(true);
    // 7530 seconds left give 2 hours; the remaining 330 seconds give 5 minutes, and the odd 30
    // seconds are dropped.
    auto hours = std::chrono::duration_cast<std::chrono::hours>(span);
    auto minutes = std::chrono::duration_cast<std::chrono::minutes>(span - hours);
    _timerLabel->SetText(Localize::Format("ui_timerformathours", hours.count(), minutes.count()));
}

void GoldCurrencyPage::Describe(engine::Type<GoldCurrencyPage>& type) {
    type.Base<ShopCurrencyPage>()
        .Field("_salesValue", &GoldCurrencyPage::_salesValue)
        .Message("OnFreeGoldBtnClick", &GoldCurrencyPage::OnFreeGoldBtnClick);
}

void GoldCurrencyPage::FillProducts() {
    // Counts the gold packs met so far, not places in the pack list, so the tiles fill without
    // gaps whatever other packs lie between.
    std::size_t k = 0;
    for (const data::PackInfo& pack : data::PackBox::list(false)) {
        if (k >= _shopItems.size()) break;
        // The type is tested first, so that the first thing is read only from packs of one item.
        if (pack.type != data::PackBox::kItemPack || pack.items.front().type != InventarType::Coin) continue;
        engine::Ref<GoldShopitem> tile = engine::Ref<GoldShopitem>(dynamic_cast<GoldShopitem*>(_shopItems[k].get()));
        // A tile without a sale figure gets 0, which hides its sale label. A slot that holds no
        // gold tile still uses up its pack, which keeps packs, tiles and figures matched by index.
        if (tile) tile->BindPack(pack, k < _salesValue.size() ? _salesValue[k] : 0);
        ++k;
    }
    // A tile beyond the gold packs has no pack to show or buy.
    for (std::size_t rest = k; rest < _shopItems.size(); ++rest) {
        if (_shopItems[rest]) _shopItems[rest]->object()->SetActive(false);
    }
}

void GoldCurrencyPage::OnFreeGoldBtnClick() {
    if (!Velk::GPS) return;
    // The reward of this reason is the video rewards' second gold card, the only goods that the backend pays for it.
    const std::vector<FastInventarCnt>& cards = Velk::GPS->rewardConfig->videoGoldRewards;
    // The second card is read below, so a shorter list must end here.
    if (cards.size() < 2) return;
    const FastInventarCnt gold[] = {cards[1]};
    // The countdown starts once the backend has given the gold.
    Velk::GPS->giveItems(GameParamsScript::GiveGoldEnum::everyday3VideoGold, gold, {this, [this] { SetTimer(); }});
}

}  // namespace velk
