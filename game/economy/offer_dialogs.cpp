/*
 * Shows offers as tiles and opens the dialog of the one clicked. HomeOfferTiles makes a tile for
 * each offer that validates and has not ended; the tile counts down and passes its offer to
 * OfferDialog::ShowOffer, and the dialog, found by type number, fills itself in OfferInit. The
 * dialogs' buttons lead to the bank, to a menu tab or to a purchase in keys. UnlockGunsOffer
 * stands apart: it sells a weapon pack through Velk::SN and goes by that pack's own validation.
 * The update messages switch existing tiles on and off and then lay out the grid again.
 */
#include "game/economy/offer_dialogs.h"

#include <cmath>

#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/pack_dialog.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

constexpr int kTotalColumn = 3;  // of a bank row: its gold, bonus included
constexpr std::string_view kKeyShop = "dialog_keyshop";

std::string DialogName(int type) { return fmt::format("dialog_offer_{}", type); }

void LayOut(engine::Ref<engine::Object> cont) {
    if (engine::Ref<engine::Grid> grid = cont ? cont->Get<engine::Grid>() : engine::Ref<engine::Grid>()) {
        grid->Reposition();
    }
}

}  // namespace

void OfferDialog::Describe(engine::Type<OfferDialog>& type) { type.Message("Close", &OfferDialog::Close); }

void OfferDialog::ShowOffer(const std::shared_ptr<data::Offer>& offer) {
    if (!offer) return;
    engine::Ref<engine::Object> found = Lox2UI::FindObjectNamed(DialogName(offer->type));
    engine::Ref<OfferDialog> dialog = found ? found->Get<OfferDialog>() : engine::Ref<OfferDialog>();
    if (!dialog) return;
    // Stored before the dialog opens, so that code run by the opening finds it. A dialog already
    // active is refilled in place instead.
    dialog->offer = offer;
    if (found->activeSelf()) {
        dialog->OfferInit();
        return;
    }
    Lox2UI::FindAndOpenDialog(DialogName(offer->type));
}

void OfferDialog::Close() { object()->SetActive(false); }

void OfferDialogX2::Describe(engine::Type<OfferDialogX2>& type) { type.Base<OfferDialog>(); }

// The bank offer.

void OfferDialogBank::Describe(engine::Type<OfferDialogBank>& type) {
    type.Base<OfferDialog>()
        .Field("snValue", &OfferDialogBank::snValue)
        .Field("goldValue", &OfferDialogBank::goldValue)
        .Field("snIcon", &OfferDialogBank::snIcon)
        .Message("onBank", &OfferDialogBank::onBank);
}

void OfferDialogBank::OfferInit() {
    // Taken from the shared table, not from this offer: with several bank offers it is the first
    // row read. An empty table leaves the earlier row in place.
    if (!data::OfferBox::bank.empty()) _first_item = data::OfferBox::bank.front();
    GoldInfo(_first_item);
}

void OfferDialogBank::GoldInfo(int row) {
    const engine::Texture* icon = Velk::SN && Velk::SN->hasMoneyIcon() ? Velk::SN->moneyIconTx() : nullptr;
    if (snValue) snValue->SetText(Velk::SN ? Velk::SN->MoneyValueStr(row) : std::string());
    if (snIcon) {
        snIcon->object()->SetActive(icon != nullptr);
        // Without an icon the value takes the icon's place, so that the hidden icon leaves no gap.
        if (!icon && snValue) snValue->object()->SetLocalPosition(snIcon->object()->localPosition());
    }
    const GameParamsScript* profile = Velk::GPS.get();
    bool known = profile && row >= 0 && row < std::ssize(profile->exchangeSpec);
    if (goldValue) goldValue->SetText(known ? fmt::format("{}", profile->exchangeSpec[row][kTotalColumn]) : "");
}

void OfferDialogBank::onBank() {
    Close();
    MainMenu::ShowGold();
}

// The discount.

void OfferDialogDiscount::Describe(engine::Type<OfferDialogDiscount>& type) {
    type.Base<OfferDialog>()
        .Field("iconTemplate", &OfferDialogDiscount::iconTemplate)
        .Field("cont", &OfferDialogDiscount::cont)
        .Message("OnButton", &OfferDialogDiscount::OnButton);
}

void OfferDialogDiscount::OfferInit() {
    auto discount = std::dynamic_pointer_cast<data::OfferDiscount>(offer);
    data::PackInfo things;
    if (discount) things.items = discount->list;
    // Decided at each opening: a discount on items after one on a weapon leads to the items.
    isWeapon = PackDialog::FillIcons(iconTemplate, cont, things, icons);
    for (std::size_t i = 0; i < icons.size() && discount; ++i) {
        const FastInventar& thing = discount->list[i];
        // The factor comes from the shared tables, so it is the one in force: if two offers name
        // weapon 12, first at 0.5 and then at 0.7, both show -30%.
        const std::map<int, float>& factors =
            thing.type == InventarType::Weapons ? data::OfferBox::weapons : data::OfferBox::items;
        auto factor = factors.find(thing.num);
        engine::Ref<ItemDescIcon> icon = icons[i] ? icons[i]->Get<ItemDescIcon>() : engine::Ref<ItemDescIcon>();
        if (icon && factor != factors.end()) {
            // Rounded because the float product can fall just short: 0.85 gives about 14.999998,
            // which a plain cast would show as 14 and not 15.
            icon->SetCountText(fmt::format("-{}%", static_cast<int>(std::lround((1 - factor->second) * 100))));
        }
    }
    LayOut(cont);
}

void OfferDialogDiscount::OnButton() {
    Close();
    Lox2Menu::OpenTab(isWeapon ? "Arsenal_menu" : "items_menu", true);
}

// The pack offer.

void OfferDialogPack::Describe(engine::Type<OfferDialogPack>& type) {
    type.Base<OfferDialog>()
        .Field("iconTemplate", &OfferDialogPack::iconTemplate)
        .Field("cont", &OfferDialogPack::cont)
        .Field("priceLabel", &OfferDialogPack::priceLabel)
        .Field("oldPriceLabel", &OfferDialogPack::oldPriceLabel)
        .Field("btn", &OfferDialogPack::btn)
        .Message("OnBuy", &OfferDialogPack::OnBuy);
}

void OfferDialogPack::OfferInit() {
    auto pack = std::dynamic_pointer_cast<data::OfferPack>(offer);
    PackDialog::FillIcons(iconTemplate, cont, pack ? pack->pack() : data::PackInfo(), icons);
    LayOut(cont);
    if (priceLabel) priceLabel->SetText(pack ? std::to_string(pack->price[0]) : std::string());
    if (oldPriceLabel) {
        oldPriceLabel->SetText(pack ? std::to_string(pack->price[1]) : std::string());
        // Shown only when higher than the price: 150 against 90 appears, while an unreadable old
        // price, kept as 0, does not.
        oldPriceLabel->object()->SetActive(pack && pack->price[1] > pack->price[0]);
    }
    // An unknown pack, or one whose weapon is owned, is not sold.
    if (btn) btn->SetIsEnabled(pack && pack->Validate());
}

// Only a refused purchase leads to the key shop; a pack that does not validate or a missing
// profile returns false without opening anything. True means bought, and OnBuy then closes the
// offer.
bool OfferDialogPack::BuyForKeys(const data::OfferPack& pack) {
    if (!pack.Validate() || !Velk::GPS) return false;
    if (Velk::GPS->BuyOfferPack(pack)) return true;
    Lox2UI::FindAndOpenDialog(kKeyShop);
    return false;
}

void OfferDialogPack::OnBuy() {
    auto pack = std::dynamic_pointer_cast<data::OfferPack>(offer);
    if (pack && BuyForKeys(*pack)) Close();
}

// The home tab's tiles.

void UIOfferItem::Describe(engine::Type<UIOfferItem>& type) {
    type.Field("label", &UIOfferItem::label)
        .Field("sprite", &UIOfferItem::sprite)
        .Field("title", &UIOfferItem::title)
        .Message("OnClick", &UIOfferItem::OnClick);
}

void UIOfferItem::Bind(std::shared_ptr<data::Offer> shown) {
    offer = std::move(shown);
    if (!offer) return;
    if (sprite) sprite->SetText(fmt::format("ico_offer_{}", offer->type));
    if (title) title->SetText(Localize::T(fmt::format("ui_offer_title_{}", offer->type)));
    if (label) label->SetText("");
    UpdateMinutes();
    nextSecond = engine::Time::now() + 1;
}

void UIOfferItem::Update() {
    if (!offer || engine::Time::now() < nextSecond) return;
    // Stepped from the last deadline and not from now, so the pace does not drift. After a stall
    // it catches up one step a frame: due at 10 and run at 13.2, it updates in four frames before
    // waiting for 14.
    nextSecond += 1;
    UpdateMinutes();
}

void UIOfferItem::UpdateMinutes() {
    // Goes by the time left when the list was read, not by the time left now, so a tile either
    // counts down from the start or not at all.
    if (!offer || offer->expireSeconds >= kCountdownBelow || !label) return;
    std::int64_t left = offer->expire - static_cast<std::int64_t>(engine::Clock::Unix());
    // An offer that has ended is over: its tile goes.
    if (left <= 0) {
        object()->SetActive(false);
        return;
    }
    // Hours are not wrapped into days: 3725 seconds read 01:02:05, and 90000 read 25:00:00.
    label->SetText(fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60));
}

void UIOfferItem::OnClick() { OfferDialog::ShowOffer(offer); }

void UnlockGunsOffer::Describe(engine::Type<UnlockGunsOffer>& type) {
    type.Field("priceLabel", &UnlockGunsOffer::priceLabel)
        .Message("onBuyClick", &UnlockGunsOffer::onBuyClick)
        .Message("NotifyUpdate", &UnlockGunsOffer::NotifyUpdate)
        .Message("ItemsCubesUpdate", &UnlockGunsOffer::ItemsCubesUpdate);
}

void UnlockGunsOffer::Start() {
    if (info.items.empty()) {
        // The first weapon pack of the unfiltered list is taken, owned or not; NotifyUpdate
        // settles below whether it is shown.
        for (const data::PackInfo& pack : data::PackBox::list(false)) {
            if (pack.type != data::PackBox::kWeapons) continue;
            info = pack;
            break;
        }
    }
    std::optional<std::string> price =
        Velk::SN && !info.items.empty() ? Velk::SN->MoneyNameForPack(info) : std::nullopt;
    if (priceLabel) priceLabel->SetText(price.value_or(""));
    // Without a pack, or a price that the store knows, there is nothing to sell.
    if (!price) {
        object()->SetActive(false);
        LayOut(object()->parent());
        return;
    }
    NotifyUpdate();
}

void UnlockGunsOffer::onBuyClick() {
    // Checked again at the click, because the tile reflects the pack's state only as of the last
    // update.
    if (Velk::SN && !info.items.empty() && data::PackBox::ValidateType3(info)) Velk::SN->BuyPack(info);
}

void UnlockGunsOffer::NotifyUpdate() {
    if (info.type != data::PackBox::kWeapons) return;
    bool shown = data::PackBox::ValidateType3(info);
    if (object()->activeSelf() == shown) return;
    object()->SetActive(shown);
    LayOut(object()->parent());
}

void UIAllWeaponUnlockPack::Describe(engine::Type<UIAllWeaponUnlockPack>& type) {
    type.Message("OnClick", &UIAllWeaponUnlockPack::OnClick);
}

void UIAllWeaponUnlockPack::OnClick() { MainMenu::ShowWeaponPack(); }

void HomeOfferTiles::Describe(engine::Type<HomeOfferTiles>& type) {
    type.Field("tileTemplate", &HomeOfferTiles::tileTemplate)
        .Message("NotifyUpdate", &HomeOfferTiles::NotifyUpdate)
        .Message("ItemsCubesUpdate", &HomeOfferTiles::ItemsCubesUpdate);
}

void HomeOfferTiles::Start() {
    if (!tileTemplate) return;
    auto now = static_cast<std::int64_t>(engine::Clock::Unix());
    // The validated list can still hold ended offers, hence the check below. Tiles are made only
    // here, so an offer left out now gets none from a later update.
    for (const std::shared_ptr<data::Offer>& offer : data::OfferBox::list(true)) {
        if (offer->expire <= now) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, object());
        made->SetName(fmt::format("offer{}", offer->id));
        // Comes before Bind, which may hide the tile again if the offer ends at that very moment.
        made->SetActive(true);
        if (engine::Ref<UIOfferItem> tile = made->Get<UIOfferItem>()) tile->Bind(offer);
    }
    built = true;
    LayOut(object());
}

void HomeOfferTiles::NotifyUpdate() {
    if (!built) return;
    auto now = static_cast<std::int64_t>(engine::Clock::Unix());
    // Tiles are switched and not destroyed, so one can return when its offer validates again.
    // Children without a bound offer are left as they are.
    for (engine::Object* child : object()->childList()) {
        engine::Ref<UIOfferItem> tile = child->Get<UIOfferItem>();
        if (tile && tile->offer) child->SetActive(tile->offer->expire > now && tile->offer->Validate());
    }
    LayOut(object());
}

}  // namespace velk
