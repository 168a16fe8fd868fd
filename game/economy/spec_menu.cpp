/*
 * Fills a page of the store with tiles and takes a press on one through to a purchase. A filter's
 * position in the row is its page number; SelectItemsForMenu collects that page's catalogue
 * numbers and makes a tile for each, and the tile then draws itself from the catalogue and the
 * player's profile. A press goes from the tile up to its parent SpecMenu, whose onBuyVelk checks
 * locks and level before it opens the dialog for a case, an item or a rent. Rent ends are Unix
 * seconds compared with the server's clock, both on the tiles and in their timers.
 */
#include "game/economy/spec_menu.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/buy_item_dialog.h"
#include "game/economy/case_data.h"
#include "game/economy/cases_dialog.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr int kTerms = 3;  // one day, one week, thirty days
constexpr std::string_view kTermNames[kTerms] = {"is_one_day", "is_one_week", "ui_rent_month"};
// Stands where a rent's end would be when a special item is owned for good. Read as a time it lies
// far in the past, so SpecHeld and ExpireTimer test for it apart from the clock.
constexpr int kForGood = 1;
constexpr std::int64_t kDay = 86400, kLongestTerm = 30;  // days

/// The server's clock, which the rents' ends are on.
std::int64_t Now() { return Velk::SS ? Velk::SS->UnixTime() : static_cast<std::int64_t>(engine::Clock::Unix()); }

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Null for a negative number or one past the end, so callers can pass numbers from tiles or the
// profile unchecked. The pointer leads into the list itself and holds only until the list is
// changed.
template <typename T>
const T* At(const std::vector<T>& list, int n) {
    return n >= 0 && n < std::ssize(list) ? &list[static_cast<std::size_t>(n)] : nullptr;
}

// Null both for a number outside the catalogue and for an empty slot within it, so callers need
// one test.
const ItemDescObj* Desc(const std::vector<std::shared_ptr<ItemDescObj>>& list, int n) {
    const std::shared_ptr<ItemDescObj>* found = At(list, n);
    return found ? found->get() : nullptr;
}

int ItemCount(int n) {
    const int* held = Velk::GPS ? At(Velk::GPS->inventarItems, n) : nullptr;
    return held ? *held : 0;
}

// The end of the rent in Unix seconds, kForGood, or 0 when the profile has nothing for this
// number. SpecHeld reads 0 as not held.
std::int64_t SpecValue(int n) {
    const int* held = Velk::GPS ? At(Velk::GPS->inventarSpecItems, n) : nullptr;
    return held ? *held : 0;
}

/// The gold of one term of a special item, 0 where it has none.
int TermPrice(int item, int term) {
    // Refusing terms outside 0 to 2 matters to RentItemDialog as well: it hides a button whose
    // price is 0 and so never looks up a name past the end of kTermNames.
    if (!Velk::GPS || term < 0 || term >= kTerms) return 0;
    const auto* tariffs = At(Velk::GPS->specItemsPrice1, item);
    return tariffs ? (*tariffs)[static_cast<std::size_t>(term)].amount : 0;
}

std::string Named(std::string_view list, int n) {
    const std::vector<std::string>& names = Localize::TT(list);
    const std::string* name = At(names, n);
    return name ? *name : std::string();
}

}  // namespace

// The time left.

void ExpireTimer::Describe(engine::Type<ExpireTimer>& type) { type.Field("label", &ExpireTimer::label); }

void ExpireTimer::SetValue(std::int64_t end) {
    _end = end;
    // Draws at once, so the label does not keep the previous rent's text until the next frame.
    Update();
}

// The game's clock and the backend's may differ by a little, so that a rent of one day may begin a few seconds
// above it: it still reads in hours.
constexpr std::int64_t kClockSlack = 60;

void ExpireTimer::Update() {
    if (!label) return;
    if (_end == kForGood) {
        label->SetText({});
        return;
    }
    // A rent already over counts as 0 seconds left and reads as 0 hours and 0 minutes, not as a
    // negative time.
    std::int64_t left = std::max<std::int64_t>(_end - Now(), 0);
    // Rounded up, so a part of a day counts as a whole one: 100000 seconds left give (100000 +
    // 86399) / 86400 = 2 days.
    std::int64_t days = (left + kDay - 1) / kDay;
    if (days > kLongestTerm) {
        label->SetText(Localize::T("is_unlimit"));
    } else if (left > kDay + kClockSlack) {
        // With the slack, days are named only from 86461 seconds up. At 86430 the count of days is
        // already 2, yet the label reads 24 hours and 0 minutes.
        label->SetText(Localize::T("is_time_left") + Localize::Format("is_days_left", days));
    } else {
        label->SetText(Localize::T("is_time_left") + Localize::Format("is_hours_left", left / 3600, left % 3600 / 60));
    }
}

// The list.

void SpecMenu::Describe(engine::Type<SpecMenu>& type) {
    type.Field("container", &SpecMenu::container)
        .Field("filters", &SpecMenu::filters)
        .Field("tileTemplate", &SpecMenu::tileTemplate)
        .Field("specificInfo", &SpecMenu::specificInfo)
        .Field("pageTypes", &SpecMenu::pageTypes)
        .Message("onChangeFilter", &SpecMenu::onChangeFilter);
}

void SpecMenu::Start() {
    if (!_init) Init();
    if (!filters.empty() && filters[0]) {
        filters[0]->SetValue(true);
        // Called directly because onChangeFilter acts only for the toggle that is current at that
        // moment, which a value set from code need not be.
        SelectItemsForMenu(filters[0]);
    }
}

// Start and Enable both ask for Init, and _init lets whichever comes first do it once.
void SpecMenu::Enable() {
    if (!_init) Init();
}

void SpecMenu::Init() {
    const std::vector<std::string>& names = Localize::TT("ItemsTypes");
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (!filters[i]) continue;
        engine::Ref<engine::Label> label = filters[i]->object()->GetInChildren<engine::Label>();
        // Names are matched to filters by position. A filter beyond the end of the list keeps the
        // text it already has.
        if (label && i < names.size()) label->SetText(names[i]);
    }
    _init = true;
}

void SpecMenu::onChangeFilter() {
    for (const engine::Ref<engine::Toggle>& filter : filters) {
        // Both tests are needed: a filter being switched off is current but has no value, and
        // another that is on is not current. Only the one just switched on rebuilds the list.
        if (filter && filter->value() && filter == engine::Toggle::current()) {
            SelectItemsForMenu(filter);
            return;
        }
    }
}

void SpecMenu::SelectItemsForMenu(const engine::Ref<engine::Toggle>& toggle) {
    if (!toggle) return;
    auto found = std::ranges::find(filters, toggle);
    if (found == filters.end()) return;
    int page = static_cast<int>(found - filters.begin());
    inventoryPageType = page;
    for (std::size_t i = 0; i < specificInfo.size(); ++i) Show(specificInfo[i], static_cast<int>(i) == page);
    // A page without an entry in pageTypes lists ordinary items. The number is cast to
    // InventarType for each tile below, so the entries have to be values of that enum.
    int kind = page < std::ssize(pageTypes) ? pageTypes[static_cast<std::size_t>(page)] : kItems;
    std::vector<int> numbers = kind == kSpecItems ? selectSpecItems(page) : selectGameItems(page);
    if (!container || !tileTemplate) return;
    // The marked tile is among those destroyed below, so the reference is dropped first; otherwise
    // onSelectItem would later unmark a tile that is gone.
    _selected = {};
    for (engine::Object* child : container->childList()) {
        child->SetActive(false);
        engine::Destroy(engine::Ref<engine::Object>(child));
    }
    for (int number : numbers) {
        engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, container);
        made->SetName(fmt::format("tile{}", number));
        // The item is set before the tile is activated, because Invalidate does nothing while the
        // type is still None.
        if (engine::Ref<SpecItem> tile = made->Get<SpecItem>()) tile->fi = {static_cast<InventarType>(kind), number};
        made->SetActive(true);
    }
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
}

std::vector<int> SpecMenu::selectGameItems(int page) {
    std::vector<int> numbers;
    if (!Velk::IS) return numbers;
    for (int n = 0; n < std::ssize(Velk::IS->itemDesc); ++n) {
        const ItemDescObj* desc = Desc(Velk::IS->itemDesc, n);
        // A hidden item stays listed while the player owns some of it, so that it can still be
        // seen; Invalidate leaves out its buy button.
        if (desc && desc->page == page && (!desc->hidden || ItemCount(n) != 0)) numbers.push_back(n);
    }
    return numbers;
}

std::vector<int> SpecMenu::selectSpecItems(int page) {
    std::vector<int> numbers;
    if (!Velk::IS) return numbers;
    for (int n = 0; n < std::ssize(Velk::IS->specItemDesc); ++n) {
        const ItemDescObj* desc = Desc(Velk::IS->specItemDesc, n);
        // Unlike in selectGameItems, owning a hidden special item does not bring it into the list.
        if (desc && desc->page == page && !desc->hidden) numbers.push_back(n);
    }
    return numbers;
}

void SpecMenu::onSelectItem(SpecItem& item) {
    // The old tile is unmarked before the new one is marked. In the other order, a second press on
    // the same tile would leave it without its checkmark.
    if (_selected) _selected->SetValue(false);
    _selected = engine::Ref<SpecItem>(&item);
    item.SetValue(true);
}

void SpecMenu::onBuyVelk(FastInventar fi) {
    // Brings the page number back in line with the filter that is on, whatever set it last. With
    // no filter on, it keeps its value.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (filters[i] && filters[i]->value()) {
            inventoryPageType = static_cast<int>(i);
            break;
        }
    }
    if (!Velk::IS) return;
    if (fi.type == InventarType::Items) {
        const ItemDescObj* desc = Desc(Velk::IS->itemDesc, fi.num);
        // Cases leave here, ahead of the unlock and level checks below, which therefore do not
        // apply to them. Both the shop type and the descriptor's class must say it is a case.
        if (desc && desc->itemType == ShopItemType::Cases && dynamic_cast<const CaseDescObj*>(desc)) {
            CasesDialog::OpenCase(fi.num);
            return;
        }
    }
    // The missing unlock is tested before the level, so a player who lacks both is told about the
    // unlock first.
    if (Velk::IS->needUnlock(fi)) {
        Lox2UI::MessageBox(Localize::T("ui_need_unlock_previous"), {});
        return;
    }
    if (!Velk::IS->canBuy(fi)) {
        Lox2UI::MessageBox(Localize::Format("need_level", Velk::IS->needLevel(fi)), {});
        return;
    }
    if (fi.type == InventarType::Items) {
        engine::Ref<BuyItemDialog> dialog = Lox2UI::FindDialog<BuyItemDialog>("dialog_buy_item");
        if (!dialog) return;
        dialog->SetItemId(fi.num);
        // A dialog that is already open is not activated again, so Enable is called by hand to
        // redraw it for the new item. SetItemId has to come before that.
        if (dialog->object()->activeSelf()) dialog->Enable();
        Lox2UI::FindAndOpenDialog("dialog_buy_item");
        return;
    }
    // Whatever is not of type Items ends up here and is taken as a special item's number.
    RentItemDialog::Open(fi.num);
}

// A tile.

void SpecItem::Describe(engine::Type<SpecItem>& type) {
    // The last two messages both lead to Invalidate, so a change of the owned items or of the
    // unlocks redraws the tile in place without rebuilding the list.
    type.Field("checkmark", &SpecItem::checkmark)
        .Field("rangLock", &SpecItem::rangLock)
        .Field("tx", &SpecItem::tx)
        .Field("title", &SpecItem::title)
        .Field("cnt", &SpecItem::cnt)
        .Field("btn", &SpecItem::btn)
        .Field("price", &SpecItem::price)
        .Field("silverIcon", &SpecItem::silverIcon)
        .Field("goldIcon", &SpecItem::goldIcon)
        .Field("expire", &SpecItem::expire)
        .Field("noPicture", &SpecItem::noPicture)
        .Message("OnBuyClick", &SpecItem::OnBuyClick)
        .Message("OnClick", &SpecItem::OnClick)
        .Message("ItemsCubesUpdate", &SpecItem::Invalidate)
        .Message("UnlockEvent", &SpecItem::Invalidate);
}

// The end itself is no longer held: with an end of 1000 the item is held at 999 and free again at
// 1000.
bool SpecItem::SpecHeld(int number) {
    std::int64_t value = SpecValue(number);
    return value == kForGood || value > Now();
}

// Redraws the tile from its item number alone, so it can be called at any time and any number of
// times. It also refreshes _held, which Update compares with the clock.
void SpecItem::Invalidate() {
    if (fi.type == InventarType::None) return;
    bool items = fi.type == InventarType::Items;
    const ItemDescObj* desc = Velk::IS ? Desc(items ? Velk::IS->itemDesc : Velk::IS->specItemDesc, fi.num) : nullptr;
    if (title) title->SetText(Named(items ? "gameItemsNames" : "specItemsName", fi.num));
    // The picture is looked up only while there is none. A tile given another item later would
    // therefore keep the old picture; SelectItemsForMenu makes new tiles instead.
    if (tx && !tx->texture) tx->texture = Velk::RM.getTextureByFI(fi, -1);
    Show(noPicture, !tx || !tx->texture);
    int shown = 0;
    bool hasPrice = false, gold = false;
    if (items) {
        _held = ItemCount(fi.num) > 0;
        const PriceValue* value = Velk::GPS ? At(Velk::GPS->inventarItemPrice1, fi.num) : nullptr;
        shown = value ? value->amount : 0;
        // A price of 0 means the item is not for sale, and a hidden item listed because it is
        // owned shows no buy button either. A missing descriptor does not hide the price.
        hasPrice = shown != 0 && (!desc || !desc->hidden);
        gold = desc && desc->goldPrice > 0;
        if (cnt) cnt->SetText(std::to_string(ItemCount(fi.num)));
    } else {
        _held = SpecHeld(fi.num);
        // The tile names the shortest term's price; the rent dialog lets the player pick the term.
        shown = TermPrice(fi.num, 0);
        // A special item cannot be rented again from its tile while it is held; the button returns
        // when the rent is over.
        hasPrice = !_held && shown > 0;
        gold = true;
        if (cnt) cnt->object()->SetActive(false);
    }
    if (expire) {
        // The timer is for held special items only and takes the place of the count, which is
        // switched off for them above.
        expire->object()->SetActive(!items && _held);
        if (!items && _held) expire->SetValue(SpecValue(fi.num));
    }
    Show(btn, hasPrice);
    if (price) price->SetText(std::to_string(shown));
    Show(silverIcon, !gold);
    Show(goldIcon, gold);
    Show(rangLock, Velk::IS && !Velk::IS->canBuy(fi));
}

// The held state of the last redraw is compared with the clock, so the redraw happens once:
// Invalidate clears _held, and the test fails from then on.
void SpecItem::Update() {
    // A rent that runs out while the list is open offers the item again.
    if (fi.type == InventarType::Spec && _held && !SpecHeld(fi.num)) Invalidate();
}

void SpecItem::SetValue(bool value) { Show(checkmark, value); }

void SpecItem::OnBuyClick() {
    if (engine::Ref<SpecMenu> menu = object()->GetInParents<SpecMenu>()) menu->onBuyVelk(fi);
}

void SpecItem::OnClick() {
    engine::Ref<SpecMenu> menu = object()->GetInParents<SpecMenu>();
    if (!menu) return;
    menu->onSelectItem(*this);
    // A press anywhere on the tile also buys, but only while the buy button is showing, so a held
    // or unpriced item is just marked.
    if (btn && btn->activeSelf()) menu->onBuyVelk(fi);
}

// The rent dialog.

void RentItemDialog::Describe(engine::Type<RentItemDialog>& type) {
    type.Field("itemId", &RentItemDialog::itemId)
        .Field("tx", &RentItemDialog::tx)
        .Field("buttons", &RentItemDialog::buttons)
        .Field("title", &RentItemDialog::title)
        .Field("noPicture", &RentItemDialog::noPicture)
        .Message("onBuyClick", &RentItemDialog::onBuyClick);
}

void RentItemDialog::Open(int item) {
    engine::Ref<RentItemDialog> dialog = Lox2UI::FindDialog<RentItemDialog>(kName);
    if (!dialog) return;
    // Set before the dialog opens, since Enable reads it for the picture, the name and the prices.
    // An open dialog is redrawn by hand, as in onBuyVelk.
    dialog->itemId = item;
    if (dialog->object()->activeSelf()) dialog->Enable();
    Lox2UI::FindAndOpenDialog(kName);
}

void RentItemDialog::Enable() {
    if (tx) tx->texture = Velk::RM.getTextureByFI({InventarType::Spec, itemId}, -1);
    Show(noPicture, !tx || !tx->texture);
    // The position of a button is its term: 0 for a day, 1 for a week, 2 for thirty days. Terms
    // without a price lose their button.
    for (int term = 0; term < std::ssize(buttons); ++term) {
        const engine::Ref<engine::Object>& button = buttons[static_cast<std::size_t>(term)];
        int amount = TermPrice(itemId, term);
        Show(button, amount >= 1);
        if (!button || amount < 1) continue;
        engine::Ref<engine::Label> label = button->GetInChildren<engine::Label>();
        if (label) label->SetText(fmt::format("{} - {}", Localize::T(kTermNames[term]), amount));
    }
    if (title) title->SetText(Named("specItemsName", itemId));
}

void RentItemDialog::onBuyClick(int term) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || term < 0 || term >= kTerms) return;
    // The price is read again on the press instead of being taken from the button's text, and a
    // term without one is ignored.
    int amount = TermPrice(itemId, term);
    if (amount < 1) return;
    // The rent is charged in gold: too little of it leads to the gold page.
    if (profile->playerMoney3 < static_cast<float>(amount)) {
        // This branch does not return, so the dialog closes below whether the rent was requested
        // or the player was sent to buy gold.
        MainMenu::ShowGold();
    } else {
        profile->BuySpecItem(itemId, term, Velk::IS ? Velk::IS->object() : nullptr, "BuySpecItemDone");
        if (Velk::SN) Velk::SN->PostSpecOnWall(itemId);
    }
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) {
        modal->Close(0);
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
