/*
 * Sells timed offers on large store tiles. StocksPage::Start makes a tile for each running offer
 * that OnTile accepts, hands over the offer, turns the countdown on and only then activates the
 * tile, whose PackInit picks name, icons, prices and one of two buy buttons. A pack offer sells
 * for keys or through the platform, a discounted weapon for keys or silver at the profile's price.
 * Update redraws the countdown, while the update messages hide tiles and buttons whose offer no
 * longer holds.
 */
#include "game/economy/big_offer_shop.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/epic_shop_menu.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/economy/offer_dialogs.h"
#include "game/economy/pack_dialog.h"
#include "game/economy/vip_dialog.h"
#include "game/platform/i_platform.h"
#include "game/progression/weapon_exp.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {
namespace {

constexpr std::int64_t kDay = 86400, kHour = 3600, kMinute = 60;
constexpr int kBuyTerm = 2;  // weapons are bought without end
constexpr std::string_view kKeyShop = "dialog_keyshop";
constexpr std::string_view kKeyGlyph = "vpn_key", kSilverGlyph = "paid";

// A null reference is passed over, so callers need not test optional scene fields; SetActive runs
// only when the state really changes.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

/// The discounted weapon that a discount's tile prices and buys: its first weapon.
std::optional<FastInventar> WeaponOf(const data::Offer& offer) {
    const auto* discount = dynamic_cast<const data::OfferDiscount*>(&offer);
    if (!discount) return std::nullopt;
    for (const FastInventar& thing : discount->list) {
        if (thing.type == InventarType::Weapons) return thing;
    }
    return std::nullopt;
}

// An id outside the price table, or a missing profile, gives a default PriceValue instead of
// reading past the end.
PriceValue WeaponPrice(int weapon) {
    const GameParamsScript* profile = Velk::GPS.get();
    return profile && weapon >= 0 && weapon < std::ssize(profile->weaponsPrice1) ? profile->weaponsPrice1[weapon]
                                                                                 : PriceValue{};
}

// The end second itself no longer counts: with expire at 1000 the offer runs at 999 and is over at
// 1000.
bool Running(const data::Offer& offer) { return offer.expire > static_cast<std::int64_t>(engine::Clock::Unix()); }

}  // namespace

void BigOfferShop::Describe(engine::Type<BigOfferShop>& type) {
    type.Base<BigSpecialEventShop>()
        .Field("oldPriceLabel", &BigOfferShop::oldPriceLabel)
        .Field("keyButton", &BigOfferShop::keyButton)
        .Field("currencyIcon", &BigOfferShop::currencyIcon)
        .Message("onBuyClick", &BigOfferShop::onBuyClick)
        .Message("WeaponsUpdate", &BigOfferShop::WeaponsUpdate)
        .Message("ItemsCubesUpdate", &BigOfferShop::ItemsCubesUpdate);
}

std::string BigOfferShop::FormatExpire(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds < kDay) {
        // 3725 seconds give 1:02:05; the hours are not padded.
        return fmt::format("{}:{:02}:{:02}", seconds / kHour, seconds % kHour / kMinute, seconds % kMinute);
    }
    // 93784 seconds are 1 day, 2 hours and 3 minutes; the 4 seconds left over are dropped.
    return Localize::Format("ui_timerformatdays", seconds / kDay, seconds % kDay / kHour, seconds % kHour / kMinute);
}

bool BigOfferShop::OnTile(const data::Offer& offer) {
    return dynamic_cast<const data::OfferPack*>(&offer) != nullptr || WeaponOf(offer).has_value();
}

void BigOfferShop::PackInit() {
    ShowTitle();
    if (!info) return;
    auto pack = std::dynamic_pointer_cast<data::OfferPack>(info);
    auto discount = std::dynamic_pointer_cast<data::OfferDiscount>(info);
    std::vector<FastInventar> things;
    std::vector<int> counts;
    if (pack) {
        things = pack->pack().items;
        counts = pack->pack().cnt;
    } else if (discount) {
        things = discount->list;
    }
    if (nameLabel) {
        nameLabel->SetText(pack ? PackDialog::TitleOf(pack->pack())
                                : Localize::T(fmt::format("ui_offer_title_{}", info->type)));
    }
    // ShowThings must come first: it sets isWeapon, which ShowWeaponStats reads to decide whether
    // the rows show.
    ShowThings(things, counts);
    ShowWeaponStats(things);
    engine::Ref<engine::Object> keys = keyButton ? keyButton->object() : nullptr;
    engine::Ref<engine::Object> store = buyButton ? buyButton->object() : nullptr;
    std::string price, old;
    bool forKeys = true;
    if (pack) {
        // price[0] is what the player pays and price[1] the struck-out one, shown only when
        // higher: 50 and 80 give 50 with 80 struck, while 50 and 50 leave the old label hidden.
        price = std::to_string(pack->price[0]);
        if (pack->price[1] > pack->price[0]) old = std::to_string(pack->price[1]);
        // A pack with no key price gets the platform's store button. onBuyClick routes the
        // purchase by the same test, so the two must stay in step.
        Show(keys, pack->price[0] > 0);
        Show(store, pack->price[0] <= 0);
        std::optional<std::string> money = Velk::SN ? Velk::SN->MoneyNameForPack(pack->pack()) : std::nullopt;
        if (buyButton) buyButton->SetValueStr(Localize::Format("ui_buy_for", money.value_or(""), ""));
    } else if (std::optional<FastInventar> weapon = WeaponOf(*info)) {
        // The profile's price is the discounted one; the struck price is the plain one that the factor came from.
        PriceValue p = WeaponPrice(weapon->num);
        forKeys = p.gold;
        price = std::to_string(p.amount);
        auto factor = data::OfferBox::weapons.find(weapon->num);
        // The factor divides the paid price back up: 75 at 0.75 strikes 100. A factor of 1 or
        // more, or of 0 or less, strikes nothing, which also keeps a zero out of the division.
        if (factor != data::OfferBox::weapons.end() && factor->second > 0 && factor->second < 1) {
            old = std::to_string(std::lround(p.amount / factor->second));
        }
        Show(keys, true);
        Show(store, false);
    }
    if (keyButton && keyButton->textLabel()) keyButton->textLabel()->SetText(price);
    if (currencyIcon) currencyIcon->SetText(std::string(forKeys ? kKeyGlyph : kSilverGlyph));
    if (oldPriceLabel) {
        oldPriceLabel->SetText(old);
        Show(oldPriceLabel->object(), !old.empty());
    }
    // Update never computes -1, so its next run draws the countdown whatever the second is.
    _sec = -1;
    // Runs last because it can only hide: the Show calls above may have turned a button on for an
    // offer that no longer validates.
    WeaponsUpdate();
}

void BigOfferShop::Update() {
    if (!timing() || !info) return;
    std::int64_t left = info->expire - static_cast<std::int64_t>(engine::Clock::Unix());
    // A remainder keeps its sign in C++, so the sum brings it into 0 to 59: 5 seconds past the
    // end, -5 becomes 55. It can then never equal the -1 that forces a redraw.
    int second = static_cast<int>(((left % kMinute) + kMinute) % kMinute);
    if (second == _sec) return;
    _sec = second;
    timer->SetText(FormatExpire(left));
}

void BigOfferShop::onBuyClick() {
    // WeaponsUpdate tests Validate alone, so the end time is tested here before anything is
    // bought.
    if (!info || !info->Validate() || !Running(*info)) return;
    if (auto pack = std::dynamic_pointer_cast<data::OfferPack>(info)) {
        if (pack->price[0] > 0) {
            OfferDialogPack::BuyForKeys(*pack);
        } else if (Velk::SN) {
            Velk::SN->BuyPack(pack->pack());
        }
        return;
    }
    std::optional<FastInventar> weapon = WeaponOf(*info);
    GameParamsScript* profile = Velk::GPS.get();
    if (!weapon || !profile) return;
    // The backend sells no weapon above the player's level that was not opened early.
    if (data::WeaponRang::needUnlock(weapon->num) || data::WeaponRang::needParamsUpgrade(weapon->num)) {
        int level = Velk::IS ? Velk::IS->needLevel(*weapon) : 0;
        Lox2UI::MessageBox(Localize::Format("need_level", level), {});
        return;
    }
    PriceValue price = WeaponPrice(weapon->num);
    if (price.gold && price.amount > profile->playerKeys()) {
        Lox2UI::FindAndOpenDialog(kKeyShop);
        return;
    }
    // The dialog gets the shortfall: a price of 500 against 380 silver asks for 120.
    if (!price.gold && price.amount > profile->playerMoney) {
        DialogNotEnoughMoney::OpenFor(false, static_cast<double>(price.amount - profile->playerMoney));
        return;
    }
    profile->BuyWeapon(weapon->num, kBuyTerm, Velk::IS ? Velk::IS->object() : nullptr, "BuyWeaponDone");
}

void BigOfferShop::WeaponsUpdate() {
    bool offered = info && info->Validate();
    // A button already hidden stays hidden.
    if (keyButton && keyButton->object()->activeSelf() && !offered) keyButton->object()->SetActive(false);
    if (buyButton && buyButton->object()->activeSelf() && !offered) buyButton->object()->SetActive(false);
}

// The page.

void StocksPage::Describe(engine::Type<StocksPage>& type) {
    type.Field("tileTemplate", &StocksPage::tileTemplate)
        .Field("container", &StocksPage::container)
        .Field("empty", &StocksPage::empty)
        .Message("NotifyUpdate", &StocksPage::NotifyUpdate)
        .Message("ItemsCubesUpdate", &StocksPage::ItemsCubesUpdate)
        .Message("WeaponsUpdate", &StocksPage::WeaponsUpdate);
}

void StocksPage::Start() {
    // Without a template or container, built stays false, and NotifyUpdate relies on that before
    // it touches container.
    if (!tileTemplate || !container) return;
    for (const std::shared_ptr<data::Offer>& offer : data::OfferBox::list(true)) {
        if (!BigOfferShop::OnTile(*offer) || !Running(*offer)) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, container);
        made->SetName(fmt::format("offer{}", offer->id));
        // The tile fills itself when it starts, so it learns its offer and its countdown first.
        if (engine::Ref<BigOfferShop> tile = made->Get<BigOfferShop>()) {
            tile->info = offer;
            // ShowTitle asks timing() when the tile starts, so the timer's panel must already be
            // on for the title that goes with a countdown.
            tile->EnableTimer();
        }
        made->SetActive(true);
    }
    built = true;
    NotifyUpdate();
}

void StocksPage::NotifyUpdate() {
    if (!built) return;
    bool any = false;
    for (engine::Object* child : container->childList()) {
        engine::Ref<BigOfferShop> tile = child->Get<BigOfferShop>();
        if (!tile || !tile->info) continue;
        bool offered = tile->info->Validate() && Running(*tile->info);
        // The tile is hidden, not removed, so it comes back if its offer holds again at a later
        // update.
        if (child->activeSelf() != offered) child->SetActive(offered);
        any = any || offered;
    }
    Show(empty, !any);
    // The layout is asked for after the tiles have been switched, so that it works on the final
    // set.
    if (engine::Ref<EpicShopMenu> shop = EpicShopMenu::Instance()) shop->RepositionTable(EpicShopMenu::Page::Stocks);
}

}  // namespace velk
