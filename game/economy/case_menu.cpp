/*
 * Runs the case screen: it shows what a case holds, spends a held case or money, asks the backend
 * to open it and rolls a strip of skins to the prize. ShowCase and OpenReceived set the case and
 * call Open; a press on a button leads through DoOpenCase to the request, whose answer arrives in
 * onStaticUnbox. There the gifts are added to the holdings before the strip has moved, so the roll
 * is only a display, which Update drives frame by frame until StopSpin and ShowGift. The static
 * itemNumStatic and _useRubines carry facts about the purchase from the request to its answer.
 */
#include "game/economy/case_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/widget.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/economy/cases_dialog.h"
#include "game/economy/craft_menu.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/economy/open_boxes_dialog.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {
namespace {

constexpr std::string_view kTabName = "CaseMenuQD";
constexpr float kShowGiftDelay = 0.5f;  // seconds between the stop and the prize
// The stop tile is picked this far ahead so that the slow last stretch has a distance to run down.
constexpr float kStopAhead = 6;         // tile widths right of the middle where the stop tile is looked for
constexpr float kPointerMargin = 5;     // units: the pointer stops this far inside the tile at least

// Indexed by PriceCaseType, so the order must follow RareCaseConfigObj::Cases. The empty entry at
// 4 is freeCase, which shows no chances. The spellings are lookup keys and have to stay as they
// are.
const std::string_view kRareKeys[] = {
    "ui_keycasepreviewrare",
    "ui_rubycasepreviewrare",
    "ui_breloquecasepreviewrare",
    "ui_battlepasscasepreviwerare",
    "",
    "ui_bpbreloqucasepreviewrare",
    "ui_glovescasepreviewrare",
};

// The number held of an item. Anything that is no item, or lies beyond the profile's list, counts
// as 0, so callers may index inventarItems with the same number once this gives at least 1.
int Owned(FastInventar fi) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || fi.type != InventarType::Items || fi.num < 0 || fi.num >= std::ssize(profile->inventarItems)) {
        return 0;
    }
    return profile->inventarItems[static_cast<std::size_t>(fi.num)];
}

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void EnableButton(const engine::Ref<engine::Object>& object, bool enabled) {
    if (!object) return;
    if (engine::Ref<engine::Button> button = object->Get<engine::Button>()) button->SetIsEnabled(enabled);
}

data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

// A skin the registry does not know ranks as 0, which lets the sort of the contents run without a
// check of its own.
int RarityOf(int skin) {
    data::WeaponSkins* registry = Registry();
    return registry && registry->Contains(skin) ? static_cast<int>(registry->all()[skin]->rareType) : 0;
}

float LocalX(const engine::Ref<engine::Object>& object) { return object->localPosition().x; }

void SetLocalX(const engine::Ref<engine::Object>& object, float x) {
    engine::Vec3 at = object->localPosition();
    at.x = x;
    object->SetLocalPosition(at);
}

}  // namespace

void CaseMenu::Describe(engine::Type<CaseMenu>& type) {
    using C = CaseMenu;
    // The message names are matched as text: "ItemsCubesUpdate" is also the name this screen sends
    // out whenever holdings or balances have changed.
    type.Field("previewRoot", &C::previewRoot)
        .Field("previewScroll", &C::previewScroll)
        .Field("grid", &C::grid)
        .Field("inventoryItemPrefab", &C::inventoryItemPrefab)
        .Field("spinRoot", &C::spinRoot)
        .Field("_openButton", &C::_openButton)
        .Field("_goldButton", &C::_goldButton)
        .Field("_silverButton", &C::_silverButton)
        .Field("_skipSpinButton", &C::_skipSpinButton)
        .Field("craftButton", &C::craftButton)
        .Field("container", &C::container)
        .Field("inventoryItemPrefabSpin", &C::inventoryItemPrefabSpin)
        .Field("caseType", &C::caseType)
        .Field("whatlabel", &C::whatlabel)
        .Field("titleLabel", &C::titleLabel)
        .Field("topLabel", &C::topLabel)
        .Field("rareLabel", &C::rareLabel)
        .Field("caseCountLabel", &C::caseCountLabel)
        .Field("_initialSpeed", &C::_initialSpeed)
        .Field("_slowdownSpeed", &C::_slowdownSpeed)
        .Field("_slowdownMul", &C::_slowdownMul)
        .Field("_stopSpeed", &C::_stopSpeed)
        .Field("_spinningTime", &C::_spinningTime)
        .Field("SpinnerItemWidth", &C::SpinnerItemWidth)
        .Field("TickClip", &C::TickClip)
        .Field("ItemDropClip", &C::ItemDropClip)
        .Field("OpenCaseClip", &C::OpenCaseClip)
        .Message("onOpenBtn", &C::onOpenBtn)
        .Message("SkipSpin", &C::SkipSpin)
        .Message("onCraftClick", &C::onCraftClick)
        .Message("ItemsCubesUpdate", &C::ItemsCubesUpdate);
}

// Takes any thing, not only a case, and shows the case that can hold it. Nothing opens when there
// is no such case, and a rent box is stopped here because ShowCase would lead it to the rewarded
// boxes.
void CaseMenu::ShowDialog(FastInventar item) {
    FastInventar found = data::CaseBox::FindForFI(item);
    InventoryScript* catalogue = Velk::IS.get();
    if (found.type != InventarType::Items || !catalogue || found.num < 0 ||
        found.num >= std::ssize(catalogue->itemDesc)) {
        return;
    }
    const auto* box = dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[static_cast<std::size_t>(found.num)].get());
    if (!box || box->caseType == CaseType::WeaponRentBox) return;
    ShowCase(found.num);
}

// Sends a case item to the screen that can show it. Rent boxes go to the rewarded boxes; boxes
// with records, and cases with neither a collection nor a battle-pass set, go to CasesDialog; what
// is left has skins to preview and opens here.
void CaseMenu::ShowCase(int item) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || item < 0 || item >= std::ssize(catalogue->itemDesc)) return;
    const auto* box = dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[static_cast<std::size_t>(item)].get());
    if (!box || box->itemType != ShopItemType::Cases) return;
    if (box->caseType == CaseType::WeaponRentBox) {
        RewardedBoxesDialog::Show();
        return;
    }
    bool ownScreen = box->marketCaseType != MarketCaseType::None || box->bpCaseType != BpCaseType::None;
    if (dynamic_cast<const BoxDescObj*>(box) || !ownScreen) {
        CasesDialog::OpenCase(item);
        return;
    }
    engine::Ref<CaseMenu> menu = Lox2Menu::OpenTab<CaseMenu>(kTabName, true);
    if (!menu) return;
    // The item must be set before Open, which reads title, price, chances and contents through it.
    menu->fi = {InventarType::Items, item};
    menu->caseType = box->marketCaseType;
    menu->Open();
}

// Shows a case and opens it at once, with no button press and no payment. The case must already be
// counted in the player's holdings, since one is taken off below without a test.
void CaseMenu::OpenReceived(int item) {
    GameParamsScript* profile = Velk::GPS.get();
    engine::Ref<CaseMenu> menu = Lox2Menu::OpenTab<CaseMenu>(kTabName, true);
    if (!menu || !profile || !Velk::SS || item < 0 || item >= std::ssize(profile->inventarItems)) return;
    menu->fi = {InventarType::Items, item};
    const CaseDescObj* box = menu->Case();
    if (!box) return;
    menu->caseType = box->marketCaseType;
    menu->Open();
    itemNumStatic = item;
    // With this off, the unlock is reported under the silver source, whatever an earlier purchase
    // left behind.
    _useRubines = false;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::OpenCase), {{"box_id", std::to_string(item)}},
                      JSONServerCallback(menu.get(), [menu](const engine::Value& answer) {
                          if (menu) onStaticUnbox(menu, answer);
                      }));
    profile->inventarItems[static_cast<std::size_t>(item)] -= 1;
}

// The case the screen stands on, or null when the item is unset, out of range or no case. The
// pointer belongs to the catalogue, so it is fetched afresh in each method and not kept.
const CaseDescObj* CaseMenu::Case() const {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || fi.type != InventarType::Items || fi.num < 0 || fi.num >= std::ssize(catalogue->itemDesc)) {
        return nullptr;
    }
    return dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[static_cast<std::size_t>(fi.num)].get());
}

int CaseMenu::GetPrice() const {
    const CaseDescObj* box = Case();
    if (!box) return 0;
    return box->price > 0 ? box->price : box->GoldPrice;
}

void CaseMenu::Wake() {
    if (!spinner && container) spinner = container->Find("spin");
}

void CaseMenu::Enable() {
    // A spin cut short by leaving the screen does not resume; the prize is held all the same.
    _spin = false;
    _distToItem = std::numeric_limits<float>::lowest();
    ShowObject(_skipSpinButton, false);
    // Coming back to the screen rebuilds the preview, hides the strip and clears the last prize,
    // so no half-run strip is left standing.
    if (fi.type == InventarType::Items) Open();
}

// Picks the pay button by what the case holds, not by its prices: a Simple fill is paid in silver,
// any other fill in gold, and a free case has no pay button at all.
void CaseMenu::ChoosePayButton() {
    // The old button is hidden before the choice below replaces it; afterwards nothing would point
    // to it any more.
    ShowObject(_currentButton, false);
    ShowObject(_goldButton, false);
    ShowObject(_silverButton, false);
    const CaseDescObj* box = Case();
    _currentButton = {};
    if (!box) {
        _currentButton = _silverButton;
    } else if (box->PriceCaseType == static_cast<int>(RareCaseConfigObj::Cases::freeCase)) {
        _currentButton = {};
    } else if (box->FillType == CaseDescObj::CaseFillType::Simple) {
        _currentButton = _silverButton;
    } else {
        _currentButton = _goldButton;
    }
    // The first half matters when no gold button is set: two empty references would compare equal
    // and turn a free case into a gold one. DoBuyCase reads this to know which balance to test.
    _currentIsGold = _currentButton && _currentButton == _goldButton;
    if (fi.type == InventarType::Items) ShowButtons();
}

// Open and pay exclude each other: with 2 held the open button and the count show, with 0 held the
// pay button shows if the case can be bought. A free case shows neither and returns before the
// count label is touched.
void CaseMenu::ShowButtons() {
    int owned = Owned(fi);
    EnableButton(_openButton, true);
    EnableButton(_currentButton, true);
    ShowObject(craftButton, true);
    const CaseDescObj* box = Case();
    if (box && box->PriceCaseType == static_cast<int>(RareCaseConfigObj::Cases::freeCase)) {
        ShowObject(_openButton, false);
        ShowObject(_currentButton, false);
        return;
    }
    ShowObject(_openButton, owned > 0);
    if (caseCountLabel) {
        caseCountLabel->object()->SetActive(owned > 0);
        caseCountLabel->SetText(Localize::T("ui_casecount") + " " + std::to_string(owned));
    }
    ShowObject(_currentButton, owned < 1 && IsCanBuy());
}

void CaseMenu::Open() {
    // Comes first because ItemsCubesUpdate below writes the price onto the button chosen here.
    ChoosePayButton();
    if (titleLabel && Velk::IS) titleLabel->SetText(Velk::IS->getLocaleByFI(fi));
    object()->SetActive(true);
    _gift = {InventarType::None, 0};
    _box = {InventarType::None, 0};
    const CaseDescObj* box = Case();
    if (rareLabel) {
        std::string text;
        std::optional<std::array<float, RareCaseConfigObj::kRarities>> chances;
        if (box && Velk::IS && Velk::IS->rareCaseConfig) {
            chances = Velk::IS->rareCaseConfig->flatRares(box->PriceCaseType, false);
        }
        // The chances are filled only when there is a case, so testing them also covers the
        // pointer. The text takes the first six of the ten rarities.
        if (chances && box->PriceCaseType >= 0 && box->PriceCaseType < std::ssize(kRareKeys) &&
            !kRareKeys[box->PriceCaseType].empty()) {
            const auto& t = *chances;
            text = Localize::Format(kRareKeys[box->PriceCaseType], t[0], t[1], t[2], t[3], t[4], t[5]);
        }
        rareLabel->SetText(text);
    }
    ItemsCubesUpdate();
    SelectItemsForMenu();
    // Has to follow ItemsCubesUpdate, which enables both buttons again. A case without contents
    // stays visible but cannot be opened.
    if (listNums.empty()) {
        EnableButton(_openButton, false);
        EnableButton(_currentButton, false);
    }
    if (whatlabel) whatlabel->SetText("");
}

void CaseMenu::ItemsCubesUpdate() {
    int owned = Owned(fi);
    EnableButton(_openButton, true);
    if (owned < 1 && _currentButton) {
        EnableButton(_currentButton, true);
        if (engine::Ref<PriceButton> price = _currentButton->GetInChildren<PriceButton>(engine::Search::All)) {
            price->SetIsGold(true);
            price->SetValue(GetPrice());
        }
    }
    // While the strip is up the buttons stay hidden, so a change of holdings during the roll must
    // not bring them back.
    if (!spinRoot || !spinRoot->activeSelf()) ShowButtons();
}

void CaseMenu::ClearChildren(engine::Object* parent) {
    if (!parent) return;
    // The list is copied first, since destroying a child may change the list being walked.
    std::vector<engine::Object*> old(parent->childList().begin(), parent->childList().end());
    for (engine::Object* child : old) {
        child->SetActive(false);
        engine::Destroy(engine::Ref<engine::Object>(child));
    }
}

void CaseMenu::SelectItemsForMenu() {
    const CaseDescObj* box = Case();
    listNums.clear();
    if (box) listNums = data::CaseBox::SelectCaseItems(*box, box->FillType);
    // Rarest first, then by number, so skins 30 (rank 1), 12 (rank 1) and 40 (rank 3) come out as
    // 40, 12, 30. onCraftClick relies on this order when it searches from the end.
    std::ranges::sort(listNums, [](FastInventar a, FastInventar b) {
        int ra = RarityOf(a.num), rb = RarityOf(b.num);
        return ra != rb ? ra > rb : a.num < b.num;
    });
    ShowObject(topLabel ? topLabel->object() : engine::Ref<engine::Object>(), true);
    ShowObject(previewRoot, true);
    ShowObject(spinRoot, false);
    if (!grid) return;
    ClearChildren(grid->object());
    data::WeaponSkins* registry = Registry();
    for (FastInventar item : listNums) {
        // Stattrack skins get no tile but stay in listNums, so the craft button still considers
        // them, and the list can have entries while the grid shows fewer.
        if (!inventoryItemPrefab || (registry && registry->IsStattrackSkin(item.num))) continue;
        engine::Ref<engine::Object> tile = engine::Instantiate(inventoryItemPrefab, grid->object());
        tile->SetName("s" + std::to_string(item.num));
        if (engine::Ref<MarketItem> market = tile->Get<MarketItem>()) {
            market->Bind(item.num, previewScroll);
            market->Show();
        }
    }
    grid->Reposition();
}

void CaseMenu::onItemClick(MarketItem& item) {
    if (_spin) return;
    engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", true);
    if (view) view->ShowSkin(item.skinId(), false);
}

void CaseMenu::onCraftClick() {
    data::WeaponSkins* registry = Registry();
    if (_spin || !registry || listNums.empty()) return;
    // The contents run rarest first, so the commonest held skin is the last one held.
    auto held = std::ranges::find_if(listNums.rbegin(), listNums.rend(),
                                     [&](FastInventar item) { return registry->Owned(item.num) > 0; });
    // With contents 40, 12, 30 and skins 40 and 12 held, the search from the end gives 12. With
    // none held, the last of the list, 30, is used.
    CraftMenu::ShowFor(held != listNums.rend() ? held->num : listNums.back().num);
}

// A held case is spent before any money is asked for; DoBuyCase is reached only with none held.
void CaseMenu::onOpenBtn() {
    if (!Velk::SS) return;
    if (Owned(fi) >= 1) {
        EnableButton(_openButton, false);
        if (Velk::SS->waitingForAnswer()) return;
        DoOpenCase();
        return;
    }
    DoBuyCase();
}

// Only tests whether the balance suffices and offers the dialog for the shortfall: a price of 50
// against 30 in gold asks for 20. Nothing is deducted here; DoOpenCase takes the payment.
void CaseMenu::DoBuyCase() {
    GameParamsScript* profile = Velk::GPS.get();
    const CaseDescObj* box = Case();
    if (!_currentButton || !profile || !box) return;
    if (_currentIsGold) {
        if (profile->playerMoney3 < static_cast<float>(box->GoldPrice)) {
            DialogNotEnoughMoney::OpenFor(true, static_cast<double>(box->GoldPrice) - profile->playerMoney3);
            return;
        }
    } else if (profile->playerMoney < box->price) {
        DialogNotEnoughMoney::OpenFor(false, static_cast<double>(box->price - profile->playerMoney));
        return;
    }
    EnableButton(_currentButton, false);
    DoOpenCase();
}

// Takes the payment locally and sends the request without waiting for the backend to confirm it. A
// held case goes first, then gold, then silver, and at most one of them is taken.
void CaseMenu::DoOpenCase() {
    GameParamsScript* profile = Velk::GPS.get();
    const CaseDescObj* box = Case();
    if (!profile || !box || !Velk::SS) return;
    int owned = Owned(fi);
    if (owned >= 1) {
        profile->inventarItems[static_cast<std::size_t>(fi.num)] = owned - 1;
    } else if (box->GoldPrice > 0 && profile->playerMoney3 >= static_cast<float>(box->GoldPrice)) {
        profile->playerMoney3 -= static_cast<float>(box->GoldPrice);
        // Remembered for the answer, which reports the unlock under the gold or the silver source.
        _useRubines = true;
    } else if (box->price > 0 && profile->playerMoney >= box->price) {
        profile->playerMoney -= box->price;
    } else {
        // Nothing was taken, so nothing may be sent. A case without prices ends here too when none
        // is held.
        return;
    }
    ShowObject(_currentButton, false);
    // Kept apart from the screen's own item, which may name another case by the time the answer is
    // logged.
    itemNumStatic = fi.num;
    engine::Ref<CaseMenu> self(this);
    Velk::SS->Request(static_cast<int>(ServerRequestCode::OpenCase), {{"box_id", std::to_string(fi.num)}},
                      JSONServerCallback(this, [self](const engine::Value& answer) {
                          if (self) onStaticUnbox(self, answer);
                      }));
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

// The order matters. PrepareSpin sets _spin, by which onUnbox tells whether to wait for the strip,
// and the gifts are applied before onUnbox, which judges by the new count whether a skin is a
// first copy.
void CaseMenu::onStaticUnbox(engine::Ref<CaseMenu> origDlg, const engine::Value& ans) {
    if (!origDlg) return;
    origDlg->PrepareSpin();
    std::optional<data::CaseAnswer> answer = data::ParseCaseAnswer(ans);
    if (!answer) {
        engine::LogError("case: the answer is no object");
        return;
    }
    std::string_view source = _useRubines ? "open_case_for_gold_in_market_menu" : "open_case_for_silve_in_market_menu";
    // Cleared after use so that the next silver or held case is not reported as a gold purchase.
    _useRubines = false;
    data::ApplyCaseAnswer(*answer, source);
    origDlg->onUnbox(*answer);
    engine::Log("analytics: buy_item item_{}=1", itemNumStatic);
}

void CaseMenu::onUnbox(const data::CaseAnswer& answer) {
    _gifts = answer.gifts;
    _box = answer.box.value_or(FastInventar{InventarType::None, 0});
    // Only the first gift is shown as the prize; any others were already added to the holdings
    // with it.
    _gift = _gifts.empty() ? FastInventar{InventarType::None, 0} : _gifts.front().fi;
    if (_gift.type == InventarType::None) {
        // Refused: nothing was granted, and the balances are as the backend keeps them.
        _spin = false;
        ShowObject(spinRoot, false);
        ShowObject(previewRoot, true);
        ShowObject(_skipSpinButton, false);
        ShowButtons();
        Velk::SendMonoMessage("ItemsCubesUpdate");
        return;
    }
    if (_gift.type == InventarType::WeaponSkin) {
        data::WeaponSkins* registry = Registry();
        // Strips the weapon from the number. Skin 300 tied to weapon 5 arrives as (6 << 16) + 300
        // = 393516, and the mask gives 300 back.
        int skin = _gift.num & data::kGiftNumberMask;
        bool counted = registry && registry->Contains(skin) &&
                       (registry->weaponId(skin) >= 0 || registry->all()[skin]->group == WeaponUpgradeGroup::Gloves);
        // The count already includes this gift. From 0 to 1 is a first copy and gets the mark,
        // from 1 to 2 does not. Skins with no weapon that are not gloves are marked regardless of
        // the count.
        if (!counted || registry->Owned(skin) < 2) Lox2UI::ToggleFIMark({InventarType::WeaponSkin, skin}, true);
    } else {
        Lox2UI::ToggleFIMark(_gift, true);
    }
    // With the screen closed or no strip to roll, nothing would ever reach StopSpin, so the prize
    // is shown right away.
    if (!object()->active() || !_spin) {
        ShowGift();
        return;
    }
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
}

// Builds a fresh strip for each opening. The prize is not known to the strip yet; PrepareFinalItem
// puts it on a tile once the roll is slow.
void CaseMenu::PrepareSpin() {
    if (!container) return;
    ClearChildren(container.get());
    spinner = engine::Object::Create("spin", container);
    engine::Ref<engine::Widget> strip = spinner->Add<engine::Widget>();
    strip->size = {0, 0};
    const CaseDescObj* box = Case();
    listNumsSpin = box ? data::CaseBox::SelectSpinItems(*box) : std::vector<FastInventar>{};
    // A draw that found no skin is no tile.
    std::erase_if(listNumsSpin, [](FastInventar item) { return item.type != InventarType::WeaponSkin; });
    DisplayContentSpin();
    // Without tiles there is no roll, and onUnbox then shows the prize directly.
    _spin = !listNumsSpin.empty();
    // Still names a tile of the previous strip, which was just destroyed; left set, it would keep
    // Update from choosing a new one.
    placeToStop = {};
    _speed = _initialSpeed;
    // Only a running strip has anything to skip.
    ShowObject(_skipSpinButton, _spin);
}

void CaseMenu::DisplayContentSpin() {
    Play(OpenCaseClip);
    // The stattrack copies come at the end of the list, so the shuffle spreads them over the
    // strip.
    engine::Rng().Shuffle(listNumsSpin);
    ShowObject(topLabel ? topLabel->object() : engine::Ref<engine::Object>(), false);
    ShowObject(previewRoot, false);
    width = SpinnerItemWidth;
    for (int i = 0; i < std::ssize(listNumsSpin); ++i) {
        if (!inventoryItemPrefabSpin) break;
        engine::Ref<engine::Object> tile = engine::Instantiate(inventoryItemPrefabSpin, spinner);
        tile->SetName(inventoryItemPrefabSpin->name() + std::to_string(i));
        SetLocalX(tile, static_cast<float>(i) * width);
        if (engine::Ref<MarketItem> market = tile->Get<MarketItem>()) {
            market->Bind(listNumsSpin[i].num);
            market->Show();
        }
    }
    // Starts one tile to the left, which puts the second tile on the pointer at 0. The first tile
    // is already past it.
    _stripX = -width;
    SetLocalX(spinner, _stripX);
    // With a width of 100 this is -150. The first Update finds 100 travelled, ticks once and moves
    // the mark to 50, so the next ticks come after 150, 250 and so on, as the border between two
    // tiles passes the pointer.
    _nextTickPos = -1.5f * width;
    ShowObject(spinRoot, true);
    ShowObject(_openButton, false);
    ShowObject(_currentButton, false);
    ShowObject(craftButton, false);
    if (caseCountLabel) caseCountLabel->object()->SetActive(false);
}

void CaseMenu::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    engine::Ref<engine::AudioSource> source = object()->GetOrAdd<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0;
    source->PlayOneShot(clip);
}

// A positive distance moves the strip left. _stripX holds the position and the object merely
// follows it, so moves must go through here to keep ticks, recycling and the stop in step.
void CaseMenu::MoveStrip(float by) {
    _stripX -= by;
    if (spinner) SetLocalX(spinner, _stripX);
}

void CaseMenu::RecycleTiles() {
    if (!spinner || !container) return;
    engine::Ref<engine::Widget> window = container->Get<engine::Widget>();
    float left = window ? window->localRect().x : 0;
    auto tiles = spinner->children();
    for (const engine::Ref<engine::Object>& tile : tiles) {
        // A tile whose right edge has left the window jumps ahead by the length of the whole
        // strip, which keeps the spacing even. With 30 tiles of width 100, the tile at 0 goes to
        // 3000.
        if (_stripX + LocalX(tile) + width / 2 < left) {
            SetLocalX(tile, LocalX(tile) + width * static_cast<float>(tiles.size()));
        }
    }
}

// Chooses the tile that will stand under the pointer, measures how far the strip still has to go
// and gives that tile the prize's look.
void CaseMenu::PrepareFinalItem() {
    if (!spinner) return;
    engine::Ref<engine::Object> best;
    float bestKey = 0;
    for (const engine::Ref<engine::Object>& tile : spinner->children()) {
        float key = _stripX + LocalX(tile) - kStopAhead * width;
        // Looks for the leftmost tile no more than half a width short of the target. With width
        // 100 the target is 600: tiles at 540, 640 and 740 have keys -60, 40 and 140, so the one
        // at 640 is taken.
        if (key < -0.5f * width || (best && key >= bestKey)) continue;
        best = tile;
        bestKey = key;
    }
    if (!best) return;
    placeToStop = best;
    float reach = (width - kPointerMargin) / 2;
    // The random part moves the stop off the middle of the tile without leaving it: for width 100
    // it is at most (100 - 5) / 2 = 47.5 to either side. _distToItemB keeps the full distance,
    // against which the slowdown is measured.
    _distToItem = _distToItemB = _stripX + LocalX(best) + engine::Rng().Range(-reach, reach);
    // The strip was drawn before the prize was known, so the tile is rebound to it here. A prize
    // that is no weapon skin leaves the tile as drawn.
    if (engine::Ref<MarketItem> market = best->Get<MarketItem>(); market && _gift.type == InventarType::WeaponSkin) {
        market->Bind(_gift.num & data::kGiftNumberMask);
        market->Show();
    }
}

// Runs the roll in two phases: a damped fall from _initialSpeed to _slowdownSpeed, then a glide
// whose speed follows the distance left to the prize tile. Without a visible strip or a tile width
// there is nothing to do.
void CaseMenu::Update() {
    if (!spinRoot || !spinRoot->active() || width <= 0) return;
    float travelled = std::abs(_stripX);
    if (_nextTickPos + width < travelled) {
        Play(TickClip);
        // Moves the mark past everything travelled in this frame, so a fast frame that crosses
        // several tiles gives one tick instead of a backlog.
        _nextTickPos += width * std::floor((travelled - (_nextTickPos + width)) / width + 1);
    }
    if (!_spin) return;
    RecycleTiles();
    // The glide slows with the remaining distance and would creep on without arriving; this limit
    // ends it close to the target.
    if (_speed <= _stopSpeed) {
        StopSpin();
        return;
    }
    float dt = engine::Time::delta();
    if (_speed > _slowdownSpeed) {
        // A spinning time of 0 would divide by zero; the lower bound turns it into a very abrupt
        // slowdown instead.
        float omega = 2 / std::max(0.0001f, _spinningTime);
        float x = omega * dt;
        // One step of the well-known SmoothDamp spring, with _speed as its velocity and e
        // approximating exp(-x). The gap c is fixed, so the pull does not fade. From 30 towards 10
        // with a spinning time of 2 and dt of 0.1: omega is 1, u is (30 + 20) * 0.1 = 5, and the
        // next speed is (30 - 5) * 0.905, about 22.6.
        float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
        float c = _initialSpeed - _slowdownSpeed;
        float u = (_speed + omega * c) * dt;
        float next = (_speed - omega * u) * e;
        if ((_slowdownSpeed > _initialSpeed) == (_slowdownSpeed + (c + u) * e > _slowdownSpeed)) next = 0;
        _speed = next;
        MoveStrip(_speed);
        return;
    }
    // Chosen once, in the first slow frame; later frames keep the tile and only use up the
    // distance.
    if (!placeToStop) PrepareFinalItem();
    // Guards the division below and ends the roll when no tile lies ahead, so the prize still gets
    // shown.
    if (!placeToStop || _distToItemB == 0) {
        StopSpin();
        return;
    }
    // The speed is proportional to what is left: with 300 of 600 to go and a slowdown speed of 10
    // it is 5.
    _speed = _slowdownSpeed * std::clamp(std::abs(_distToItem / _distToItemB), 0.0f, 1.0f);
    float step = _speed * dt * _slowdownMul;
    _distToItem -= step;
    MoveStrip(step);
}

// Ends the roll and names the prize. A gift that is neither a weapon skin, a weapon nor a dress
// leaves the label as Open cleared it.
void CaseMenu::StopSpin() {
    if (whatlabel) {
        int num = _gift.num & data::kGiftNumberMask;
        if (_gift.type == InventarType::WeaponSkin && Registry()) {
            whatlabel->SetText(Registry()->GetName(num));
        } else if (_gift.type == InventarType::Weapons || _gift.type == InventarType::Dress) {
            whatlabel->SetText(Velk::IS ? Velk::IS->getLocaleByFI(_gift) : std::string());
        }
    }
    _speed = 0;
    _spin = false;
    // The strip stands on the prize, which follows by itself: there is nothing left to skip.
    ShowObject(_skipSpinButton, false);
    _showing = StartRoutine(ShowGiftLater());
}

engine::Routine CaseMenu::ShowGiftLater() {
    co_await engine::Seconds(kShowGiftDelay);
    ShowGift();
}

// Reached after the delay when the strip has stopped, or straight from onUnbox when there was
// none. A weapon skin goes to the weapon view; other gifts go to the gift dialog, and the case
// screen then closes only if that dialog opened.
void CaseMenu::ShowGift() {
    _spin = false;
    ShowObject(_skipSpinButton, false);
    Play(ItemDropClip);
    int num = _gift.num & data::kGiftNumberMask;
    if (_gift.type == InventarType::WeaponSkin) {
        if (engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", false)) {
            view->ShowSkin(num, true);
        }
        object()->SetActive(false);
    } else if (engine::Ref<CaseGiftDialog> gift = Lox2UI::FindAndOpenDialog<CaseGiftDialog>(CaseGiftDialog::kName)) {
        // Item and count are set before the dialog opens. The count belongs to the first gift, the
        // same one _gift was taken from.
        gift->fi = _gift;
        gift->giveCnt = _gifts.empty() ? 0 : _gifts.front().cnt;
        gift->Open(true);
        object()->SetActive(false);
    }
    // The holdings changed before the roll; these messages let what is on display catch up now
    // that the prize has been revealed.
    Velk::SendMonoMessage("UpdateChar");
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
}

}  // namespace velk
