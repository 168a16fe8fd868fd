/*
 * Keeps one black market selection per UTC day and shows it on a page of slots and on a tile that
 * pictures the dearest pack. The packs and their end live in this file's own variables, read
 * through BlackMarket::Packs, which picks anew once the day is over. The page fills its slots,
 * watches the countdown each second and sells skins for playerMoney3. The tile keeps its own end
 * time and loads its picture in a routine. Opening the page stores the day as text, which the
 * tile's badge compares with today's.
 */
#include "game/economy/black_market.h"

#include <chrono>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr std::int64_t kDaySeconds = 86400;
const std::string kMarker = "black_market";  // the home tile's badge

std::int64_t expire = 0;  // Unix seconds: the UTC midnight that ends the selection's day; 0 until first asked
std::vector<std::optional<data::PackInfo>> packs;
// Kept apart from expire because TimeLeft may set expire before any packs are chosen; expire alone
// would then pass for a finished selection.
bool selected = false;

std::int64_t ServerNow() {
    return Velk::SS ? Velk::SS->getUTC().time_since_epoch().count()
                    : static_cast<std::int64_t>(engine::Clock::Unix());
}

/// The UTC midnight after `now`.
std::int64_t NextMidnight(std::int64_t now) { return (now / kDaySeconds + 1) * kDaySeconds; }

data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// The invariant short date of the server's UTC day: month/day/four-digit year.
std::string DayText(std::int64_t now) {
    std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(now)))};
    return fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       static_cast<int>(date.year()));
}

// A null entry matches nothing, not even an empty place in the list, and yields -1, which SkinOf
// turns into no skin.
template <class T>
int IndexOf(const std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
    for (int i = 0; i < std::ssize(list); ++i) {
        if (entry && list[i] == entry) return i;
    }
    return -1;
}

}  // namespace

void BlackMarket::Describe(engine::Type<BlackMarket>& type) {
    type.Field("_itemsPoints", &BlackMarket::_itemsPoints)
        .Field("_viewButtons", &BlackMarket::_viewButtons)
        .Field("_priceLabels", &BlackMarket::_priceLabels)
        .Field("_buyButtons", &BlackMarket::_buyButtons)
        .Field("_purchasedFields", &BlackMarket::_purchasedFields)
        .Field("_timerLabel", &BlackMarket::_timerLabel)
        .Message("OnBuyClick", &BlackMarket::OnBuyClick)
        .Message("OnViewClick", &BlackMarket::OnViewClick)
        .Message("ItemsCubesUpdate", &BlackMarket::ItemsCubesUpdate);
}

std::int64_t BlackMarket::TimeLeft() {
    std::int64_t now = ServerNow();
    if (expire == 0) expire = NextMidnight(now);
    return expire - now;
}

void BlackMarket::NewDay() {
    std::int64_t now = ServerNow();
    packs = data::PackBox::SelectBlackMarketPacks(now);
    // NextMidnight lies strictly after now: 90000 gives 172800, and 86400, itself a midnight,
    // gives 172800 too. Packs and end come from the same now, so they belong to one day.
    expire = NextMidnight(now);
    selected = true;
}

const std::vector<std::optional<data::PackInfo>>& BlackMarket::Packs() {
    // Picks on demand, so a caller gets packs even when no page has started. The returned
    // reference is to the shared vector, which the next NewDay overwrites.
    if (!selected || TimeLeft() <= 0) NewDay();
    return packs;
}

void BlackMarket::Reset() {
    expire = 0;
    packs.clear();
    selected = false;
}

std::optional<int> BlackMarket::SkinOf(int slot) {
    const std::vector<std::optional<data::PackInfo>>& day = Packs();
    // Rejects the -1 of IndexOf, a slot past a short selection, and an entry with no pack or no
    // things. The first thing of a pack is taken as its skin.
    if (slot < 0 || slot >= std::ssize(day) || !day[slot] || day[slot]->items.empty()) return std::nullopt;
    return day[slot]->items.front().num;
}

void BlackMarket::Start() {
    FillItems();
    UpdateMinutes();
    CallRepeatedly(1, 1, [this] { UpdateMinutes(); });
}

// Marks today as seen; CheckMarker turns the badge off while the stored text equals today's.
void BlackMarket::Enable() { engine::Preferences::SetText(kTodayKey, DayText(ServerNow())); }

void BlackMarket::FillItems() {
    const std::vector<std::optional<data::PackInfo>>& day = Packs();
    for (int slot = 0; slot < kSlots; ++slot) {
        // A selection shorter than the slots, as with no candidate at all, leaves the rest empty.
        FillItem(slot < std::ssize(day) ? day[slot] : std::nullopt, slot);
    }
}

void BlackMarket::FillItem(const std::optional<data::PackInfo>& pack, int slot) {
    auto show = [](const auto& list, int i, bool shown) {
        if (i < std::ssize(list) && list[i]) list[i]->object()->SetActive(shown);
    };
    bool filled = pack && !pack->items.empty();
    show(_itemsPoints, slot, filled);
    show(_viewButtons, slot, filled);
    show(_priceLabels, slot, filled);
    show(_buyButtons, slot, filled);
    // This list holds objects, not components, so the helper above does not fit it. The field
    // hides for every slot, and CheckAvailability shows it again for an owned skin.
    if (slot < std::ssize(_purchasedFields) && _purchasedFields[slot]) _purchasedFields[slot]->SetActive(false);
    if (!filled) return;
    int skin = pack->items.front().num;
    if (slot < std::ssize(_itemsPoints) && _itemsPoints[slot]) {
        _itemsPoints[slot]->Bind(skin);
        _itemsPoints[slot]->Show();
    }
    if (slot < std::ssize(_priceLabels) && _priceLabels[slot]) {
        _priceLabels[slot]->SetText(std::to_string(data::WeaponUpgrade::getPrice(skin).amount));
    }
    // Has to follow the show calls, which turn the buy button on for a filled slot even when the
    // skin is owned.
    CheckAvailability(skin, slot);
}

void BlackMarket::CheckAvailability(int skinId, int slot) {
    data::WeaponSkins* registry = Registry();
    int owned = 0;
    // A skin the registry does not know counts as not owned and keeps its buy button. One tied to
    // a weapon is counted for that weapon; a negative weapon id falls back to the general count.
    if (registry && registry->Contains(skinId)) {
        int weapon = registry->weaponId(skinId);
        owned = weapon >= 0 ? registry->OwnedFor(skinId, weapon) : registry->Owned(skinId);
    }
    if (slot < std::ssize(_buyButtons) && _buyButtons[slot]) _buyButtons[slot]->object()->SetActive(owned < 1);
    if (slot < std::ssize(_purchasedFields) && _purchasedFields[slot]) _purchasedFields[slot]->SetActive(owned >= 1);
}

void BlackMarket::ItemsCubesUpdate() {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (std::optional<int> skin = SkinOf(slot)) CheckAvailability(*skin, slot);
    }
}

void BlackMarket::OnBuyClick() {
    std::optional<int> skin = SkinOf(IndexOf(_buyButtons, engine::Button::current()));
    GameParamsScript* profile = Velk::GPS.get();
    if (!skin || !profile) return;
    // Remembered by skin and not by slot, since ToStore runs later from the dialog, when the day's
    // selection may have changed.
    _currentItemId = *skin;
    int price = data::WeaponUpgrade::getPrice(*skin).amount;
    // The balance is a float, so the whole price is converted for the test. With 120.5 against a
    // price of 300 the dialog is opened for 179.5.
    if (profile->playerMoney3 >= static_cast<float>(price)) {
        profile->BuyWeaponSkin(*skin, engine::Callback<void()>(this, [this] { ShowPurchase(); }));
        return;
    }
    engine::Ref<DialogNotEnoughMoney> dialog = DialogNotEnoughMoney::OpenFor(true, price - profile->playerMoney3);
    if (dialog) dialog->cb = engine::Action(this, [this] { ToStore(); });
}

void BlackMarket::ShowPurchase() { Lox2UI::MessageBox(Localize::T("ui_paymentdone"), {}); }

void BlackMarket::ToStore() {
    GameParamsScript* profile = Velk::GPS.get();
    // The balance may have changed since the click, so it is tested again. If it is still short,
    // the gold page opens and the id is kept; otherwise the id is cleared.
    if (profile && _currentItemId >= 0 &&
        profile->playerMoney3 < static_cast<float>(data::WeaponUpgrade::getPrice(_currentItemId).amount)) {
        MainMenu::ShowGold();
        return;
    }
    _currentItemId = -1;
}

void BlackMarket::OnViewClick() {
    if (std::optional<int> skin = SkinOf(IndexOf(_viewButtons, engine::Button::current()))) ShowSkin(*skin);
}

void BlackMarket::onItemClick(MarketItem& item) { ShowSkin(item.skinId()); }

void BlackMarket::ShowSkin(int skinId) {
    if (engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", true)) {
        view->ShowSkin(skinId, false);
    }
}

void BlackMarket::UpdateMinutes() {
    std::int64_t left = TimeLeft();
    // A span above a day can only come from a clock that went back, and it is handled like an
    // ended day. 7384 seconds left show as 2 hours and 3 minutes.
    if (left > 0 && left < kDaySeconds) {
        if (_timerLabel) _timerLabel->SetText(Localize::Format("ui_timerformathours", left / 3600, left % 3600 / 60));
        return;
    }
    OnTimerExpired();
}

void BlackMarket::OnTimerExpired() {
    NewDay();
    FillItems();
    if (_timerLabel) {
        std::int64_t left = TimeLeft();
        _timerLabel->SetText(Localize::Format("ui_timerformathours", left / 3600, left % 3600 / 60));
    }
}

// The home tab's tile.

constexpr int kPictureTries = 20;
// With the 20 tries above, a picture that never arrives is given up after about 10 seconds.
constexpr float kPictureRetry = 0.5f;  // seconds

void UIBlackMarketItem::Describe(engine::Type<UIBlackMarketItem>& type) {
    type.Field("_timerLabel", &UIBlackMarketItem::_timerLabel)
        .Field("_itemTexture", &UIBlackMarketItem::_itemTexture)
        .Field("mark", &UIBlackMarketItem::mark)
        .Message("OnClick", &UIBlackMarketItem::OnClick);
}

std::optional<data::PackInfo> UIBlackMarketItem::SelectExpensivePack() {
    const data::PackInfo* dearest = nullptr;
    for (const std::optional<data::PackInfo>& pack : BlackMarket::Packs()) {
        // Strictly greater keeps the earlier of equals: prices 300, 500, 500 choose the second
        // pack.
        if (pack && (!dearest || pack->price > dearest->price)) dearest = &*pack;
    }
    return dearest ? std::optional<data::PackInfo>(*dearest) : std::nullopt;
}

const std::optional<data::PackInfo>& UIBlackMarketItem::expensivePack() {
    _expensivePack = SelectExpensivePack();
    return _expensivePack;
}

// Waits until minASS2 is set, then turns the dearest pack's icon code into a picture. An early
// exit leaves the tile showing what it showed before.
engine::Routine UIBlackMarketItem::LoadTexture() {
    while (!Velk::RM.minASS2) co_await engine::NextFrame();
    const std::optional<data::PackInfo>& pack = expensivePack();
    if (!pack || !pack->icon || pack->icon->size() < 2 || !_itemTexture) co_return;
    // A texture code: the letter names the list, the rest is the number in it.
    std::optional<int> number = engine::ParseInt(std::string_view(*pack->icon).substr(1));
    if (!number) co_return;
    InventarType kind = InventarType::Items;
    // For q15 the kind is WeaponSkin and the number 15; an unlisted letter stays with Items.
    switch (pack->icon->front()) {
        case 'c': kind = InventarType::Dress; break;
        case 'k': kind = InventarType::Skin; break;
        case 'q': kind = InventarType::WeaponSkin; break;
        case 'w': kind = InventarType::Weapons; break;
        default: break;
    }
    // The pictures' bundle may come after the menu's: a miss is asked again for a while.
    std::shared_ptr<engine::Texture> picture = Velk::RM.getTextureByFI(FastInventar(kind, *number), -1);
    for (int tries = 0; !picture && tries < kPictureTries; ++tries) {
        co_await engine::Seconds(kPictureRetry);
        picture = Velk::RM.getTextureByFI(FastInventar(kind, *number), -1);
    }
    if (!picture) co_return;
    _itemTexture->texture = picture;
    _itemTexture->object()->SetActive(true);
    if (mark) mark->SetActive(false);
}

void UIBlackMarketItem::Start() {
    loading = StartRoutine(LoadTexture());
    SetTimer();
    UpdateMinutes();
    CallRepeatedly(1, 1, [this] { UpdateMinutes(); });
}

void UIBlackMarketItem::Enable() {
    // OnTimerExpired returns on an inactive tile before it moves _expire on, so a day that ended
    // while the tile was hidden is caught here. A zero _expire is passed over.
    if (_expire != 0 && _expire <= ServerNow()) OnTimerExpired();
    CheckMarker();
}

void UIBlackMarketItem::SetTimer() { _expire = NextMidnight(ServerNow()); }

void UIBlackMarketItem::UpdateMinutes() {
    std::int64_t left = _expire - ServerNow();
    if (left > 0 && left < kDaySeconds) {
        if (_timerLabel) _timerLabel->SetText(fmt::format("{:02}:{:02}:{:02}", left / 3600, left % 3600 / 60, left % 60));
        return;
    }
    OnTimerExpired();
}

void UIBlackMarketItem::OnTimerExpired() {
    if (!object()->active()) return;
    // The old routine may still be waiting between tries; stopping it keeps two of them from
    // setting the picture.
    loading.Stop();
    loading = StartRoutine(LoadTexture());
    SetTimer();
    CheckMarker();
}

void UIBlackMarketItem::CheckMarker() {
    HotMarker::ToggleMark(kMarker, engine::Preferences::GetText(BlackMarket::kTodayKey) != DayText(ServerNow()));
}

void UIBlackMarketItem::OnClick() { MainMenu::ShowBlackMarket(); }

}  // namespace velk
