/*
 * Runs the dialogs that open a case or a box: the item is looked up in the catalogue, the payment
 * is taken from the local profile, the server is asked for the prize, and the prize is shown. A
 * press goes from onOpenBtn to DoOpenCase, which notes in _taken what it took; the answer returns
 * through onStaticUnbox to onUnbox, which either gives _taken back or shows the gifts. BoxesDialog
 * adds a list of chances, and RewardedBoxesDialog grants boxes for watched videos, counted per
 * period in the preferences. The fields fi and caseType must be set before Open or DoOpenCase
 * runs.
 */
#include "game/economy/cases_dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/stable_sort.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/economy/open_boxes_dialog.h"
#include "game/platform/xads.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

// Handed to ApplyCaseAnswer with every answer here, whatever the case was paid with.
constexpr std::string_view kSource = "open_case_for_gold_in_shop_menu";
constexpr float kHundred = 100;
constexpr std::string_view kKindKeyPrefix = "ui_boxkind_";
constexpr float kReadyRecheck = 2;  // seconds between questions to the video service

// Doubles as the test for "is this item a case": a missing catalogue, a number out of range and an
// item of another class all give null, so callers need only one check.
const CaseDescObj* CaseOf(int item) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || item < 0 || item >= std::ssize(catalogue->itemDesc)) return nullptr;
    return dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[static_cast<std::size_t>(item)].get());
}

// Gives -1 when there is no usable key item; callers must test for it before they index
// inventarItems.
int KeyItem() {
    GameParamsScript* profile = Velk::GPS.get();
    FastInventar keys = profile ? profile->keysFI() : FastInventar::NONE;
    return keys.type == InventarType::Items && keys.num < std::ssize(profile->inventarItems) ? keys.num : -1;
}

// An unset reference is passed over, so a dialog may lack some of its buttons.
void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void EnableButton(const engine::Ref<engine::Object>& object, bool enabled) {
    if (!object) return;
    if (engine::Ref<engine::Button> button = object->Get<engine::Button>()) button->SetIsEnabled(enabled);
}

/// The silver of unpacking an owned case of the type; nothing for a type without an entry, type 0 among them.
float UnboxPrice(CaseType type) {
    const GameParamsScript* profile = Velk::GPS.get();
    // The prices are stored from type 1 on, so type 3 reads entry 2, while type 0 gives index -1
    // and costs nothing.
    int index = static_cast<int>(type) - 1;
    if (!profile || index < 0 || index >= std::ssize(profile->unboxPrice)) return 0;
    return profile->unboxPrice[static_cast<std::size_t>(index)];
}

// The names serve twice, as the end of a locale key in KindText and as the names of the child
// objects under "kinds"; a changed name must be changed in both places.
std::string_view KindName(BoxInventarType type) {
    switch (type) {
        case BoxInventarType::Money: return "money";
        case BoxInventarType::Items: return "items";
        case BoxInventarType::Weapons: return "weapons";
        case BoxInventarType::Skin: return "skin";
        case BoxInventarType::Dress: return "dress";
        case BoxInventarType::Key: return "key";
        case BoxInventarType::WeaponUpgradeSkin: return "weaponUpgradeSkin";
        case BoxInventarType::WeaponUpgradeTTX: return "weaponUpgradeTTX";
        case BoxInventarType::WeaponUpgradeBreloque: return "weaponUpgradeBreloque";
    }
    return "items";
}

/// The kind's name: "key" alone is the locale's own heading, so the kinds have keys of their own.
std::string KindText(BoxInventarType type) {
    return Localize::T(std::string(kKindKeyPrefix) + std::string(KindName(type)));
}

}  // namespace

void CasesDialog::Describe(engine::Type<CasesDialog>& type) {
    using C = CasesDialog;
    // The message name "ItemsCubesUpdate" is the same string that SendMonoMessage broadcasts
    // below, so the two must stay equal.
    type.Field("btn", &C::btn)
        .Field("btnKey", &C::btnKey)
        .Field("keyLabel", &C::keyLabel)
        .Field("container", &C::container)
        .Field("itemPrefab", &C::itemPrefab)
        .Field("icon", &C::icon)
        .Field("titleLabel", &C::titleLabel)
        .Field("descLabel", &C::descLabel)
        .Field("countLabel", &C::countLabel)
        .Field("caseType", &C::caseType)
        .Message("onOpenBtn", &C::onOpenBtn)
        .Message("ItemsCubesUpdate", &C::OnItemsCubesUpdate);
}

void BoxesDialog::Describe(engine::Type<BoxesDialog>& type) { type.Base<CasesDialog>(); }

// Goes from the thing to its case type and from there to the case item. The rent box is passed
// over here, as it has its own entry in RewardedBoxesDialog::Show.
void CasesDialog::ShowDialog(FastInventar thing) {
    FastInventar found = data::CaseBox::Find(data::CaseBox::DetectCaseType(thing));
    if (found.type != InventarType::Items) return;
    const CaseDescObj* box = CaseOf(found.num);
    if (!box || box->caseType == CaseType::WeaponRentBox) return;
    OpenCase(found.num);
}

// The class of the catalogue entry picks the dialog: a BoxDescObj goes to the box dialog, another
// case to the case dialog. The result is already open, or empty when the item is no case or the
// dialog is not found.
engine::Ref<CasesDialog> CasesDialog::OpenCase(int item) {
    const CaseDescObj* box = CaseOf(item);
    if (!box) return {};
    bool isBox = dynamic_cast<const BoxDescObj*>(box) != nullptr;
    engine::Ref<CasesDialog> dialog = Lox2UI::FindDialog<CasesDialog>(isBox ? kBoxDialog : kCaseDialog);
    if (!dialog) return {};
    // Both fields come before Open, which reads fi for the title, the icon, the count and the
    // description.
    dialog->caseType = box->caseType;
    dialog->fi = {InventarType::Items, item};
    dialog->Open();
    return dialog;
}

// Skips Open and its buttons and goes straight to the request, with the box dialog for any kind of
// case.
void CasesDialog::OpenReceived(int item) {
    const CaseDescObj* box = CaseOf(item);
    engine::Ref<CasesDialog> dialog = Lox2UI::FindDialog<CasesDialog>(kBoxDialog);
    if (!box || !dialog) return;
    dialog->caseType = box->caseType;
    dialog->fi = {InventarType::Items, item};
    // DoOpenCase fills in only the item and the amount of its own branch. Silver left over from an
    // earlier opening would otherwise be paid out by Restore if this one is refused.
    dialog->_taken = {};
    dialog->DoOpenCase();
}

// The first catalogue entry of the type wins when several share it; type None in the result means
// that there is none.
FastInventar CasesDialog::DetectFI(CaseType ct) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue) return {InventarType::None, 0};
    for (const auto& desc : catalogue->itemDesc) {
        if (desc && desc->cachedCaseType() == static_cast<int>(ct)) return {InventarType::Items, desc->id};
    }
    return {InventarType::None, 0};
}

std::shared_ptr<engine::Texture> CasesDialog::DetectCaseIco(FastInventar thing) {
    FastInventar found = data::CaseBox::Find(data::CaseBox::DetectCaseType(thing));
    return found.type == InventarType::Items && CaseOf(found.num) ? Velk::RM.gameItemsTex[found.num] : nullptr;
}

void CaseButtonIcon::Describe(engine::Type<CaseButtonIcon>& type) {
    type.Field("caseIco", &CaseButtonIcon::caseIco)
        .Field("caseWidth", &CaseButtonIcon::caseWidth)
        .Field("boxWidth", &CaseButtonIcon::boxWidth);
}

// Leaves the old picture and width in place when the thing belongs to no case.
void CaseButtonIcon::DetectCaseIco(FastInventar thing) {
    if (thing.num < 0 || !caseIco) return;
    FastInventar found = data::CaseBox::FindForFI(thing);
    const CaseDescObj* box = found.type == InventarType::Items ? CaseOf(found.num) : nullptr;
    if (!box) return;
    caseIco->texture = Velk::RM.gameItemsTex[found.num];
    float width = dynamic_cast<const BoxDescObj*>(box) ? boxWidth : caseWidth;
    caseIco->size.x = std::round(width);
}

const CaseDescObj* CasesDialog::Case() const { return fi.type == InventarType::Items ? CaseOf(fi.num) : nullptr; }

// Counts zero for a missing profile, a thing that is no item and a number outside the inventory,
// so these look like a case that the player does not hold.
int CasesDialog::Owned() const {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || fi.type != InventarType::Items || fi.num < 0 || fi.num >= std::ssize(profile->inventarItems)) {
        return 0;
    }
    return profile->inventarItems[static_cast<std::size_t>(fi.num)];
}

int CasesDialog::NeedKeys() const {
    const CaseDescObj* box = Case();
    return box ? box->needKeyCount : 0;
}

void CasesDialog::Open() {
    if (titleLabel) titleLabel->SetText(Velk::IS ? Velk::IS->getLocaleByFI(fi) : std::string());
    if (icon && fi.type == InventarType::Items) icon->texture = Velk::RM.gameItemsTex[fi.num];
    object()->SetActive(true);
    _gift = _box = {InventarType::None, 0};
    _gifts.clear();
    InternalOpen();
    ItemsCubesUpdate();
    // Must follow ItemsCubesUpdate: ShowButtons enables both buttons, and
    // BoxesDialog::SelectItemsForMenu may disable them again for a box without contents. In the
    // other order they would stay enabled.
    SelectItemsForMenu();
    if (descLabel) {
        const std::vector<std::string>& descriptions = Localize::TT("gameItemsDesc");
        // The descriptions are indexed by item number; a number past their end or an empty entry
        // falls back to the general text.
        std::string text = fi.num >= 0 && fi.num < std::ssize(descriptions) ? descriptions[fi.num] : std::string();
        descLabel->SetText(text.empty() ? Localize::T("ui_opencasetext") : text);
    }
}

// A case that asks for no keys cannot be bought here, only opened when owned.
bool CasesDialog::IsCanBuy() const { return NeedKeys() > 0; }

void CasesDialog::ShowButtons(bool open, bool pay) {
    // Enabling comes with every refresh, because a press disables its button until the opening is
    // settled.
    EnableButton(btn, true);
    EnableButton(btnKey, true);
    ShowObject(btn, open);
    ShowObject(btnKey, pay);
    if (keyLabel) keyLabel->SetText(Localize::Format("ui_openforkeys", NeedKeys()));
    if (countLabel) {
        int owned = Owned();
        countLabel->object()->SetActive(owned > 0);
        countLabel->SetText(Localize::T("ui_casecount") + " " + std::to_string(owned));
    }
}

void CasesDialog::ItemsCubesUpdate() {
    int owned = Owned();
    ShowButtons(owned > 0, owned < 1 && IsCanBuy());
}

// An owned case costs silver to unpack, while one not owned goes the way of the keys. Nothing
// happens while the server still owes an answer, so a second press cannot pay twice.
void CasesDialog::onOpenBtn() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !Velk::SS || Velk::SS->waitingForAnswer()) return;
    if (Owned() < 1) {
        DoBuyCase();
        return;
    }
    float price = UnboxPrice(caseType);
    if (price > static_cast<float>(profile->playerMoney)) {
        MainMenu::ShowSilver();
        return;
    }
    // Assigning the whole record also clears old items and keys. The same whole number is noted
    // and subtracted, so a refusal returns it exactly: with 120 silver and a price of 50, the
    // player has 70 while waiting and 120 again after Restore.
    _taken = {.silver = static_cast<int>(price)};
    profile->playerMoney -= _taken.silver;
    EnableButton(btn, false);
    DoOpenCase();
}

void CasesDialog::DoBuyCase() {
    engine::Log("analytics: buycase_key {}", fi.num);
    DoBuyCaseKey();
}

// Only checks the keys and leaves the taking to DoOpenCase. With 2 keys and a case that needs 3,
// the key shop opens and nothing changes.
void CasesDialog::DoBuyCaseKey() {
    GameParamsScript* profile = Velk::GPS.get();
    int keyItem = KeyItem();
    int keys = profile && keyItem >= 0 ? profile->inventarItems[static_cast<std::size_t>(keyItem)] : 0;
    if (keys < NeedKeys()) {
        Lox2UI::FindAndOpenDialog("dialog_keyshop");
        return;
    }
    _taken = {};
    EnableButton(btnKey, false);
    DoOpenCase();
}

// Takes the payment before the server answers: one owned case if there is one, otherwise the keys.
// With 5 keys and a need of 3, 2 remain and _taken holds the key item with 3 keys, ready for
// Restore.
void CasesDialog::DoOpenCase() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !Velk::SS || !Case()) return;
    int owned = Owned();
    if (owned >= 1) {
        profile->inventarItems[static_cast<std::size_t>(fi.num)] = owned - 1;
        _taken.item = fi.num;
        _taken.items = 1;
    } else {
        int keyItem = KeyItem();
        int need = NeedKeys();
        // The keys that the case takes, not merely one, must be there.
        if (keyItem < 0 || need < 1 || profile->inventarItems[static_cast<std::size_t>(keyItem)] < need) return;
        profile->inventarItems[static_cast<std::size_t>(keyItem)] -= need;
        _taken.item = keyItem;
        _taken.keys = need;
    }
    ShowObject(btnKey, false);
    engine::Ref<CasesDialog> self(this);
    // The request carries only the number of the case, not what was taken for it. The callback
    // tests the reference again because the dialog may be gone when the answer arrives.
    Velk::SS->Request(static_cast<int>(ServerRequestCode::OpenCase), {{"box_id", std::to_string(fi.num)}},
                      JSONServerCallback(this, [self](const engine::Value& answer) {
                          if (self) onStaticUnbox(self, answer);
                      }));
    // Lets other listeners show the reduced holdings while the answer is still on its way.
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

void CasesDialog::Restore() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    if (_taken.item >= 0 && _taken.item < std::ssize(profile->inventarItems)) {
        // One opening takes either a case or keys, never both, so the sum is the one amount that
        // was taken from this item.
        profile->inventarItems[static_cast<std::size_t>(_taken.item)] += _taken.items + _taken.keys;
    }
    profile->playerMoney += _taken.silver;
    // Cleared so that a second call does not give the same things back again.
    _taken = {};
}

void CasesDialog::onStaticUnbox(engine::Ref<CasesDialog> origDlg, const engine::Value& ans) {
    if (!origDlg) return;
    std::optional<data::CaseAnswer> answer = data::ParseCaseAnswer(ans);
    // An unreadable answer is replaced by an empty one, which has no gifts and so takes the same
    // path in onUnbox as a refusal.
    if (!answer) {
        engine::LogError("case: the answer is no object");
        answer.emplace();
    }
    // Applied before onUnbox, so that the gift dialogs and the broadcasts that follow meet a
    // profile that already reflects the answer.
    data::ApplyCaseAnswer(*answer, kSource);
    origDlg->onUnbox(*answer);
}

void CasesDialog::onUnbox(const data::CaseAnswer& answer) {
    _gifts = answer.gifts;
    // Only the first gift is kept here, for the single-gift view; BoxesDialog::ShowGift reads the
    // whole list from _gifts.
    _gift = _gifts.empty() ? FastInventar{InventarType::None, 0} : _gifts.front().fi;
    _box = answer.box.value_or(FastInventar{InventarType::None, 0});
    if (_gifts.empty()) {
        // Refused: the backend took nothing, so neither does the dialog.
        Restore();
        ItemsCubesUpdate();
        Velk::SendMonoMessage("ItemsCubesUpdate");
        return;
    }
    // The payment is final from here on; a later Restore must not return it.
    _taken = {};
    // No strip runs here: what the backend gave shows at once.
    ShowGift();
}

void CasesDialog::Broadcast() {
    Velk::SendMonoMessage("UpdateChar");
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
}

void CasesDialog::ShowGift() {
    engine::Ref<CaseGiftDialog> gift = Lox2UI::FindAndOpenDialog<CaseGiftDialog>(CaseGiftDialog::kName);
    Lox2UI::ToggleFIMark(_gift, true);
    object()->SetActive(false);
    if (gift) {
        // A box named in the answer takes the place of the gift, and its count is then 0. The
        // fields are filled before Open, which is to show them.
        gift->fi = _box.type == InventarType::Items ? _box : _gift;
        gift->giveCnt = _box.type == InventarType::Items || _gifts.empty() ? 0 : _gifts.front().cnt;
        gift->Open(true);
    }
    Broadcast();
}

void CasesDialog::ClearContainer() {
    if (!container) return;
    // Works on a copy, since destroying a child may change the list being walked. Each child is
    // also hidden first, so it does not show beside the new lines if its destruction comes later.
    std::vector<engine::Object*> old(container->childList().begin(), container->childList().end());
    for (engine::Object* child : old) {
        child->SetActive(false);
        engine::Destroy(engine::Ref<engine::Object>(child));
    }
}

void BoxesDialog::ItemsCubesUpdate() {
    int owned = Owned();
    // The pay button depends on the holdings alone, whereas CasesDialog also asks whether the case
    // has a price in keys.
    ShowButtons(owned > 0, owned < 1);
}

void BoxesDialog::DoBuyCase() { DoBuyCaseKey(); }

void BoxesDialog::ShowGift() {
    engine::Ref<OpenBoxesDialog> cards = Lox2UI::FindAndOpenDialog<OpenBoxesDialog>(OpenBoxesDialog::kName);
    std::vector<FastInventarCnt> gifts;
    for (const data::CaseGift& gift : _gifts) gifts.push_back({gift.fi, gift.cnt});
    // Comes before the list is moved into the card dialog, after which its contents can no longer
    // be relied on.
    Lox2UI::ToggleFIMarks(gifts, true);
    object()->SetActive(false);
    if (cards) {
        cards->_gifts = std::move(gifts);
        cards->Open();
    }
    Broadcast();
}

// Builds one line for each record of the box, with its chance, kind and rarity. The weights in
// probMul are relative, so their sum has to be known before the first line is made.
void BoxesDialog::SelectItemsForMenu() {
    ClearContainer();
    const auto* box = dynamic_cast<const BoxDescObj*>(Case());
    std::vector<BoxDescObj::BoxRecord> records = box ? box->records : std::vector<BoxDescObj::BoxRecord>{};
    // Sorts a copy, which leaves the catalogue untouched; records with equal order keep their
    // stored sequence.
    engine::StableSort(records, std::less<>{}, [](const BoxDescObj::BoxRecord& record) { return record.order; });
    int sum = 0;
    for (const BoxDescObj::BoxRecord& record : records) sum += record.probMul;
    // Also guards the division below. A box with nothing to draw from can be neither opened nor
    // bought, so both buttons are disabled.
    if (records.empty() || sum <= 0) {
        EnableButton(btn, false);
        EnableButton(btnKey, false);
        return;
    }
    if (!container || !itemPrefab) return;
    const std::vector<std::string>& rarities = Localize::TT("ui_rarelabel");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BoxDescObj::BoxRecord& record = records[i];
        engine::Ref<engine::Object> line = engine::Instantiate(itemPrefab, container);
        line->SetName(itemPrefab->name() + std::to_string(i));
        line->SetActive(true);
        engine::Ref<ItemBox> entry = line->Get<ItemBox>();
        if (!entry) continue;
        int rarity = static_cast<int>(record.rare);
        engine::Color color = Velk::IS ? Velk::IS->getRareColor(rarity) : engine::Color{1, 1, 1, 1};
        // Weights 1, 2 and 5 have the sum 8 and give 12.5, 25 and 62.5. Halves are rounded away
        // from zero, so the labels read 13%, 25% and 63%: shown percentages need not add up to
        // 100.
        float share = static_cast<float>(record.probMul) * kHundred / static_cast<float>(sum);
        if (entry->countLabel) entry->countLabel->SetText(std::to_string(std::lround(share)) + "%");
        if (entry->nameLabel) entry->nameLabel->SetText(KindText(record.type));
        if (entry->rareLabel) {
            entry->rareLabel->SetText(rarity >= 0 && rarity < std::ssize(rarities) ? rarities[rarity] : std::string());
            entry->rareLabel->color = color;
        }
        for (const engine::Ref<engine::Sprite>& sprite : entry->colorireSprite) {
            if (sprite) sprite->color = color;
        }
        // The picture of the kind: one child of "kinds" for each, named as the kind.
        if (engine::Ref<engine::Object> kinds = line->Find("kinds")) {
            for (const engine::Ref<engine::Object>& kind : kinds->children()) {
                kind->SetActive(kind->name() == KindName(record.type));
            }
        }
    }
    // The grid is laid out once, after all lines are in place.
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
}

// The video box.

void RewardedBoxesDialog::Describe(engine::Type<RewardedBoxesDialog>& type) {
    type.Base<BoxesDialog>()
        .Field("resetLabel", &RewardedBoxesDialog::resetLabel)
        .Field("rewardButton", &RewardedBoxesDialog::rewardButton)
        .Field("videoCountLabel", &RewardedBoxesDialog::videoCountLabel)
        .Message("onRewardedButton", &RewardedBoxesDialog::onRewardedButton);
}

void RewardedBoxesDialog::Show() {
    FastInventar box = DetectFI(CaseType::WeaponRentBox);
    engine::Ref<RewardedBoxesDialog> dialog = Lox2UI::FindDialog<RewardedBoxesDialog>(kName);
    if (box.type != InventarType::Items || !dialog) return;
    dialog->fi = box;
    const CaseDescObj* desc = CaseOf(box.num);
    dialog->caseType = desc ? desc->caseType : CaseType::WeaponRentBox;
    dialog->Open();
}

std::int64_t RewardedBoxesDialog::Now() {
    // The server's clock, which the backend's own count of the period follows.
    return Velk::SS ? Velk::SS->getUTC().time_since_epoch().count() : engine::Clock::Unix();
}

// Restores the count and the start of the period. The start is a 64-bit number of seconds kept as
// text; a missing or unreadable text counts as 0.
void RewardedBoxesDialog::Wake() {
    _bonusStep = engine::Preferences::GetInt(STEPKEY, 0);
    std::optional<std::int64_t> day = engine::ParseInt64(engine::Preferences::GetText(DAYKEY));
    _bonusDay = day.value_or(0);
}

void RewardedBoxesDialog::InternalOpen() {
    ShowObject(btnKey, false);
    EnableButton(rewardButton, true);
    Redraw();
}

// Chooses one of three states: an owned box shows the open button; without one, the video button
// shows while videos remain; once they are used up, the countdown shows.
void RewardedBoxesDialog::Redraw() {
    // The count starts over once the period has run out. The test for zero avoids writing the
    // preferences on every redraw; the start itself is set anew by the next granted box.
    if (_bonusDay + kPeriod <= Now() && _bonusStep != 0) {
        _bonusStep = 0;
        engine::Preferences::SetInt(STEPKEY, 0);
    }
    int owned = Owned();
    AskReady();
    if (videoCountLabel) {
        videoCountLabel->SetText(Localize::Format("ui_watchvideocount", _bonusStep, kVideosInPeriod));
    }
    if (resetLabel) resetLabel->object()->SetActive(_bonusStep >= kVideosInPeriod && owned < 1);
    ShowObject(btn, owned > 0);
    ShowObject(btnKey, false);
    ShowObject(rewardButton, owned < 1 && _bonusStep < kVideosInPeriod);
    // Must follow the line that shows or hides resetLabel, because ShowCountdown does nothing for
    // a hidden label.
    ShowCountdown();
}

// One question at a time: _asking blocks further ones until the service answers, and that answer
// alone decides whether the video button is enabled.
void RewardedBoxesDialog::AskReady() {
    if (_asking) return;
    _asking = true;
    // Unscaled time keeps the pause between questions the same when the game's time is slowed or
    // stopped.
    _nextAsk = static_cast<float>(engine::Time::unscaledNow()) + kReadyRecheck;
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        _asking = false;
                                                        EnableButton(rewardButton, ready);
                                                    }),
                       "");
}

// Does not use ShowButtons, since that sets the key button as well, and this dialog keeps it
// hidden.
void RewardedBoxesDialog::ItemsCubesUpdate() {
    EnableButton(btn, true);
    if (countLabel) {
        int owned = Owned();
        countLabel->object()->SetActive(owned > 0);
        countLabel->SetText(Localize::T("ui_casecount") + " " + std::to_string(owned));
    }
    Redraw();
}

void RewardedBoxesDialog::ShowCountdown() {
    if (!resetLabel || !resetLabel->object()->activeSelf()) return;
    // Never below zero, so a late frame shows 0:00:00 instead of negative parts. With 3725 seconds
    // left the text is 1:02:05.
    std::int64_t left = std::max<std::int64_t>(0, _bonusDay + kPeriod - Now());
    resetLabel->SetText(
        Localize::Format("ui_videobox_next", fmt::format("{}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60)));
}

void RewardedBoxesDialog::Update() {
    engine::Ref<engine::Button> watch = rewardButton ? rewardButton->Get<engine::Button>() : nullptr;
    // Asks again only while the button is visible but disabled, and at least kReadyRecheck seconds
    // after the last question.
    if (watch && rewardButton->activeSelf() && !watch->isEnabled() &&
        static_cast<float>(engine::Time::unscaledNow()) >= _nextAsk) {
        AskReady();
    }
    // The countdown runs while the period's boxes are taken; its end offers videos again.
    if (!resetLabel || !resetLabel->object()->activeSelf()) return;
    if (_bonusDay + kPeriod <= Now()) {
        Redraw();
    } else {
        ShowCountdown();
    }
}

void RewardedBoxesDialog::onRewardedButton() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !profile->rewardConfig || _bonusStep >= kVideosInPeriod) return;
    // A copy, so what is granted after the video is what the configuration offered at the press.
    // The checks below turn down a box other than the one shown.
    FastInventarCnt box = profile->rewardConfig->videoBox;
    if (box.fi != fi || box.cnt < 1) return;
    EnableButton(rewardButton, false);
    // Holds off the question in Update, which would otherwise see the disabled button in the next
    // frame and might enable it while the video is starting.
    _nextAsk = static_cast<float>(engine::Time::unscaledNow()) + kReadyRecheck;
    engine::Log("Ads is init: {}", XADS::isInitialized());
    engine::Ref<RewardedBoxesDialog> self(this);
    XADS::ShowWithCb("rewardedVideo", profile->deltaVideoTime, engine::Callback<void(bool)>([self, box](bool watched) {
                         if (!self) return;
                         // The profile is tested again because it may have gone while the video
                         // ran.
                         if (!watched || !Velk::GPS) {
                             self->Redraw();  // closed early: nothing is granted
                             return;
                         }
                         FastInventarCnt granted[] = {box};
                         // The video alone does not advance the count; that happens in Granted,
                         // once the items have been given.
                         Velk::GPS->giveItems(GameParamsScript::GiveGoldEnum::videoBox, granted,
                                              engine::Callback<void()>(self.get(),
                                                                       [self] {
                                                                           if (self) self->Granted();
                                                                       }),
                                              {}, engine::Callback<void()>(self.get(), [self] {
                                                  if (self) self->Refused();
                                              }));
                     }),
                     "videoBox");
}

// The count stays as it was, and Redraw asks the service again, whose answer can enable the button
// for another try.
void RewardedBoxesDialog::Refused() { Redraw(); }

void RewardedBoxesDialog::Granted() {
    // The period begins with its first box, as the backend counts it.
    if (_bonusStep == 0) {
        // Later boxes leave the start alone: if the first comes at second 1000 and the next at
        // 1600, the period still ends at 1000 plus kPeriod.
        _bonusDay = Now();
        engine::Preferences::SetText(DAYKEY, std::to_string(_bonusDay));
    }
    ++_bonusStep;
    engine::Preferences::SetInt(STEPKEY, _bonusStep);
    // Last, so that the label and the buttons are drawn from the new count.
    Redraw();
}

}  // namespace velk
