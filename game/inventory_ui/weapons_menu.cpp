/*
 * Runs the arsenal screen: a filtered list of weapon and throwable entries beside one model that
 * turns in the preview room. Wake builds the entries once; after that SelectItems only switches
 * them on or off and selects the first one listed. Selection leads through onSelectWeapon or
 * onSelectItem to the room, and for a weapon also to the statistics and ShowPurchase. The slot
 * being filled, set by HideButtons and cleared when the screen closes, decides whether the buttons
 * offer to use a weapon or just mark it as owned. Broadcasts land in WeaponsUpdate, which redraws
 * from the profile.
 */
#include "game/inventory_ui/weapons_menu.h"
#include "game/economy/not_enough_money_dialog.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/hud/menus/item_tiles.h"
#include "game/inventory_ui/equip_menu.h"
#include "game/inventory_ui/items3d_menu.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/inventory_ui/weapon_info.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/platform/i_platform.h"
#include "game/progression/unlock_dialog.h"
#include "game/progression/weapon_exp.h"
#include "game/progression/weapon_progress.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

// Set in Wake and emptied in Destroy, so Instance answers null outside that span.
engine::Ref<WeaponsMenu> liveMenu;

constexpr float kTurnFollow = 5;  // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;  // degrees per unit of drag and second
constexpr int kBuyTerm = 2;       // weapons are bought without end

// Null for a number outside the catalogue, for a gap in it and while there is no catalogue, so
// callers test the pointer and need no range check of their own.
const WeaponParamsObj* Row(int weaponId) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams)) return nullptr;
    return catalogue->weaponParams[weaponId].get();
}

/// Weapons without an order first, by number, then the others by order.
std::vector<int> WeaponsInMenuOrder(const std::vector<std::shared_ptr<WeaponParamsObj>>& table) {
    std::vector<int> ids(table.size());
    // Adding the table's size lifts ordered weapons above the plain numbers: in a table of 50,
    // weapon 7 without an order has key 7, while weapon 3 with order 2 has key 52 and comes later.
    // Gaps in the table count as having no order.
    auto key = [&](int i) {
        int order = table[i] ? table[i]->order : 0;
        return order != 0 ? std::ssize(table) + order : i;
    };
    for (int i = 0; i < std::ssize(ids); ++i) ids[i] = i;
    // std::sort may swap entries with equal keys, so the number settles ties and the menu keeps
    // the same order each time.
    std::sort(ids.begin(), ids.end(), [&](int a, int b) { return std::pair(key(a), a) < std::pair(key(b), b); });
    return ids;
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void EquipItem::Describe(engine::Type<EquipItem>& type) {
    type.Field("icon", &EquipItem::icon)
        .Field("checkmark", &EquipItem::checkmark)
        .Field("isSetSprite", &EquipItem::isSetSprite)
        .Field("itemId", &EquipItem::itemId)
        .Property("selected", &EquipItem::selected, &EquipItem::SetSelected)
        .Message("OnClick", &EquipItem::OnClick);
}

void EquipItem::SetSelected(bool value) {
    _selected = value;
    if (checkmark) checkmark->alpha = value ? 1 : 0;
}

void EquipItem::SetIsSet(bool value) {
    _isSet = value;
    if (isSetSprite && isSetSprite->activeSelf() != value) isSetSprite->SetActive(value);
}

// The entry reports to the screen whose list holds it.
void EquipItem::OnClick() {
    if (engine::Ref<WeaponsMenu> owner = object()->GetInParents<WeaponsMenu>()) {
        owner->onSelectItem(this);
    } else if (engine::Ref<Items3DMenu> items = object()->GetInParents<Items3DMenu>()) {
        items->onSelectItem(this);
    }
}

void RoomDragArea::Describe(engine::Type<RoomDragArea>& type) { type.Base<engine::Component>(); }

// The drag goes to the first screen type found among the parents, and the others are not asked.
// With none of the four above it, the drag is dropped.
void RoomDragArea::OnDrag(engine::Vec2 delta) {
    if (engine::Ref<WeaponsMenu> owner = object()->GetInParents<WeaponsMenu>()) {
        owner->OnDrag(delta);
    } else if (engine::Ref<Items3DMenu> items = object()->GetInParents<Items3DMenu>()) {
        items->OnDrag(delta);
    } else if (engine::Ref<WModsProgressMenu> progress = object()->GetInParents<WModsProgressMenu>()) {
        progress->OnDrag(delta);
    } else if (engine::Ref<ViewWeaponMenu> view = object()->GetInParents<ViewWeaponMenu>()) {
        view->OnDrag(delta);
    }
}

void WeaponsMenu::Describe(engine::Type<WeaponsMenu>& type) {
    type.Field("camera", &WeaponsMenu::camera)
        .Field("roomWeapon", &WeaponsMenu::roomWeapon)
        .Field("preview", &WeaponsMenu::preview)
        .Needed()
        .Field("_grid", &WeaponsMenu::_grid)
        .Needed()
        .Field("weaponTemplate", &WeaponsMenu::weaponTemplate)
        .Needed()
        .Field("itemTemplate", &WeaponsMenu::itemTemplate)
        .Needed()
        .Field("info", &WeaponsMenu::info)
        .Field("infoItem", &WeaponsMenu::infoItem)
        .Field("weaponNameSimple", &WeaponsMenu::weaponNameSimple)
        .Field("filters", &WeaponsMenu::filters)
        .Needed()
        .Field("buyButton", &WeaponsMenu::buyButton)
        .Field("priceLabel", &WeaponsMenu::priceLabel)
        .Field("ownedMark", &WeaponsMenu::ownedMark)
        .Field("useButton", &WeaponsMenu::useButton)
        .Field("usedMark", &WeaponsMenu::usedMark)
        .Field("reviewButton", &WeaponsMenu::reviewButton)
        .Field("_customizeButton", &WeaponsMenu::_customizeButton)
        .Field("unlockButton", &WeaponsMenu::unlockButton)
        .Field("unlockMoney", &WeaponsMenu::unlockMoney)
        .Field("selectedSlot", &WeaponsMenu::selectedSlot)
        .Field("newWpnRotation", &WeaponsMenu::newWpnRotation)
        .Message("onFilter", &WeaponsMenu::onFilter)
        .Message("onBuyClick", &WeaponsMenu::onBuyClick)
        .Message("onUseClick", &WeaponsMenu::onUseClick)
        .Message("OnReviewClick", &WeaponsMenu::OnReviewClick)
        .Message("onUnlockClick", &WeaponsMenu::onUnlockClick)
        .Message("WeaponsUpdate", &WeaponsMenu::WeaponsUpdate)
        .Message("ItemsCubesUpdate", &WeaponsMenu::WeaponsUpdate)
        .Message("UnlockEvent", &WeaponsMenu::WeaponsUpdate);
}

engine::Ref<WeaponsMenu> WeaponsMenu::Instance() { return liveMenu; }

// Groups not named here count as guns. Grenades is never the answer, because that page holds items
// and not weapons.
WeaponsMenu::Filter WeaponsMenu::FilterOf(WeaponGroup group) {
    switch (group) {
        case WeaponGroup::Pistol: return Pistols;
        case WeaponGroup::Melee: return Melee;
        case WeaponGroup::Special: return Special;
        default: return Guns;
    }
}

// A hidden weapon appears only once the player owns it; without a profile nothing counts as owned.
bool WeaponsMenu::ListedUnder(int weaponId, int filter) {
    const WeaponParamsObj* row = Row(weaponId);
    GameParamsScript* profile = Velk::GPS.get();
    bool owned = profile && profile->WeaponOwned(weaponId);
    return row && FilterOf(row->weaponGroup) == filter && (owned || !row->hidden);
}

bool WeaponsMenu::Offers(SlotKind kind, int filter) {
    switch (kind) {
        case SlotKind::MELEE: return filter == Melee;
        case SlotKind::PISTOL: return filter == Pistols;
        // Gun slots take special weapons as well, so two filters can stay visible for them.
        case SlotKind::GUN: return filter == Guns || filter == Special;
        case SlotKind::EXPLOSIVE: return filter == Grenades;
        default: return true;
    }
}

void WeaponsMenu::HideButtons(SlotKind kind, int slot) {
    // Stored first, because SelectItems further down reaches ShowPurchase, which reads the slot to
    // choose the buttons.
    _currentFISlot = slot;
    GameParamsScript* profile = Velk::GPS.get();
    int start = -1;
    if (profile && slot >= 0 && slot < QuickSlotSets::kSlots) {
        FastInventar held = profile->fastInventar()[slot];
        // Only a weapon in the slot gives a starting filter; anything else leaves start at -1, and
        // the first visible filter is used.
        if (const WeaponParamsObj* row = held.type == InventarType::Weapons ? Row(held.num) : nullptr) {
            start = FilterOf(row->weaponGroup);
        }
    }
    int firstShown = -1;
    for (int i = 0; i < std::ssize(filters); ++i) {
        bool shown = Offers(kind, i) && Lists(i);
        if (filters[i]) filters[i]->object()->SetActive(shown);
        if (shown && firstShown < 0) firstShown = i;
    }
    RepositionFilters();
    // The held weapon's filter can be one that this kind of slot doesn't offer: a pistol in a GUN
    // slot starts the screen on the first visible filter instead. With no filter visible, start
    // stays -1 and the selection isn't touched.
    if (start < 0 || !Offers(kind, start)) start = firstShown;
    if (start >= 0 && start < std::ssize(filters) && filters[start]) {
        filters[start]->SetValue(true);
        // The list is filled here directly instead of waiting for onFilter, which ignores a filter
        // that is already in selectedSlot.
        SelectItems(start);
    }
}

void WeaponsMenu::Wake() {
    liveMenu = this;
    // Scene links win; the shared room and its camera fill in only what was left empty. The room
    // has to come first, as the camera is taken from it.
    if (!roomWeapon) roomWeapon = WeaponsRoom::Instance();
    if (roomWeapon && !camera) camera = roomWeapon->camera;
    MakeWeaponEntries();
    MakeItemEntries();
    for (int i = 0; i < std::ssize(filters); ++i) {
        if (filters[i]) filters[i]->object()->SetActive(Lists(i));
    }
    RepositionFilters();
    SelectItems(Guns);
}

void WeaponsMenu::Destroy() {
    // A menu that woke later may already have taken the place, and its entry must survive the end
    // of the older one.
    if (liveMenu.get() == this) liveMenu = {};
}

void WeaponsMenu::MakeWeaponEntries() {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || !_grid || !weaponTemplate) return;
    for (int id : WeaponsInMenuOrder(catalogue->weaponParams)) {
        if (!catalogue->weaponParams[id]) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(weaponTemplate, _grid->object());
        made->SetName("w" + std::to_string(id));
        engine::Ref<WeaponItem> entry = made->Get<WeaponItem>();
        if (!entry) continue;
        entry->weaponId = id;
        entry->Invalidate();
        weaponItems.push_back(entry);
    }
}

void WeaponsMenu::MakeItemEntries() {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || !_grid || !itemTemplate) return;
    for (int id = 0; id < std::ssize(catalogue->itemDesc); ++id) {
        const ItemDescObj* desc = catalogue->itemDesc[id].get();
        // Compares the exact type, so a description class derived from GrenadeItemDesc is left out
        // too. The null test has to stand before it: typeid on a null pointer's target throws
        // std::bad_typeid.
        if (!desc || typeid(*desc) != typeid(GrenadeItemDesc) || desc->hidden) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(itemTemplate, _grid->object());
        made->SetName("i" + std::to_string(id));
        engine::Ref<EquipItem> entry = made->Get<EquipItem>();
        if (!entry) continue;
        entry->itemId = id;
        if (entry->icon) entry->icon->SetFi({InventarType::Items, id});
        made->SetActive(false);
        equipItems.push_back(entry);
    }
}

void WeaponsMenu::Enable() {
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera(camera);
    if (preview && roomWeapon) preview->texture = roomWeapon->picture();
    WeaponsUpdate();
    if (!roomWeapon) return;
    // The model is sent to the room again on each opening, as nothing here keeps it there in
    // between. A weapon comes before an item; SelectItems empties selectedWeapon before it selects
    // an item.
    if (selectedWeapon) {
        roomWeapon->onSelectWeapon(selectedWeapon->weaponId);
    } else if (_selectedEquipItem) {
        roomWeapon->ShowItemObject(_selectedEquipItem->itemId, WeaponsRoom::ItemPreviewType::Item);
    }
}

void WeaponsMenu::Disable() {
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    if (root && camera) root->SetRoomCamera({});
    newWpnRotation = 0;
    // Opened next from the home view, the arsenal fills no slot and shows every filter that lists something.
    _currentFISlot = -1;
    // Undoes the narrowing that HideButtons did for one kind of slot.
    for (int i = 0; i < std::ssize(filters); ++i) {
        if (filters[i]) filters[i]->object()->SetActive(Lists(i));
    }
    RepositionFilters();
}

bool WeaponsMenu::Lists(int filter) {
    // The grenades' page lists the throwable items, which every catalogue has.
    if (filter == Grenades) return true;
    int weapons = Velk::IS ? static_cast<int>(Velk::IS->weaponParams.size()) : 0;
    for (int id = 0; id < weapons; ++id) {
        if (ListedUnder(id, filter)) return true;
    }
    return false;
}

void WeaponsMenu::RepositionFilters() {
    if (filters.empty() || !filters[0] || !filters[0]->object()->parent()) return;
    if (engine::Ref<engine::Grid> row = filters[0]->object()->parent()->Get<engine::Grid>()) row->Reposition();
}

void WeaponsMenu::Update() {
    if (!roomWeapon || !roomWeapon->turntable) return;
    engine::Object& turntable = *roomWeapon->turntable;
    // The cap matters on slow frames: beyond 0.2 seconds the share would pass 1 and the turn would
    // overshoot. At 0.02 seconds it is 0.1, so a turntable at 90 degrees with an aim of 0 moves to
    // 81.
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    float yaw = engine::LerpAngle(engine::EulerAngles(turntable.localRotation()).y, newWpnRotation, share);
    turntable.SetLocalRotation(engine::Euler(0, yaw, 0));
}

void WeaponsMenu::OnDrag(engine::Vec2 delta) { newWpnRotation += delta.x * engine::Time::delta() * kDragTurn; }

void WeaponsMenu::onFilter() {
    for (int i = 0; i < std::ssize(filters); ++i) {
        // Skipping the current filter matters while the toggles change over, when the old one may
        // still read as on. It also means that pressing the current filter again keeps the
        // selected weapon.
        if (filters[i] && filters[i]->value() && i != selectedSlot) {
            selectedSlot = i;
            SelectItems(i);
            return;
        }
    }
}

void WeaponsMenu::SelectItems(int filter) {
    selectedSlot = filter;
    engine::Ref<WeaponItem> first;
    for (const engine::Ref<WeaponItem>& entry : weaponItems) {
        bool listed = filter != Grenades && ListedUnder(entry->weaponId, filter);
        entry->object()->SetActive(listed);
        if (listed && !first) first = entry;
    }
    engine::Ref<EquipItem> firstItem;
    for (const engine::Ref<EquipItem>& entry : equipItems) {
        entry->object()->SetActive(filter == Grenades);
        if (filter == Grenades && !firstItem) firstItem = entry;
    }
    if (filter == Grenades) {
        // The weapon is cleared first: that hides the statistics and the review button, which
        // onSelectItem doesn't touch, and leaves Enable with only the item to restore.
        onSelectWeapon({});
        onSelectItem(firstItem);
    } else {
        onSelectWeapon(first);
    }
    // A filter that lists nothing, as the special weapons that only battles hand out, keeps no name or model of
    // what another filter showed.
    if (filter != Grenades && !first) {
        if (_selectedEquipItem) _selectedEquipItem->SetSelected(false);
        _selectedEquipItem = {};
        Show(infoItem ? infoItem->object() : nullptr, false);
        Show(weaponNameSimple ? weaponNameSimple->object() : nullptr, false);
        if (roomWeapon) roomWeapon->ShowItemObject(-1, WeaponsRoom::ItemPreviewType::Weapon);
    }
    if (filter == Grenades) Show(_customizeButton, false);
    // Only now are the right entries active, so the grid is laid out last.
    if (_grid) _grid->Reposition();
}

void WeaponsMenu::onSelectWeapon(const engine::Ref<WeaponItem>& entry) {
    // The old entry loses its mark before the new one gets it, so selecting the same entry again
    // ends with the mark on.
    if (selectedWeapon) selectedWeapon->SetSelected(false);
    selectedWeapon = entry;
    // With no entry, the weapon's panel and buttons go, but the room and the item selection stay
    // as they are; SelectItems deals with those.
    if (!entry) {
        Show(_customizeButton, false);
        if (info) info->object()->SetActive(false);
        Show(buyButton, false);
        Show(unlockButton, false);
        Show(ownedMark, false);
        Show(useButton, false);
        Show(usedMark, false);
        Show(reviewButton, false);
        return;
    }
    // Melee and special weapons gain no experience, as their tiles show no level.
    const WeaponParamsObj* row = Row(entry->weaponId);
    Show(reviewButton, row && row->weaponGroup != WeaponGroup::Melee && row->weaponGroup != WeaponGroup::Special);
    if (_selectedEquipItem) _selectedEquipItem->SetSelected(false);
    _selectedEquipItem = {};
    Lox2UI::ToggleFIMark({InventarType::Weapons, entry->weaponId}, false);
    if (info) info->object()->SetActive(true);
    // A weapon with modifications is named in its own label.
    bool mods = row && row->HasMods();
    engine::Ref<engine::Label> name = mods ? infoItem : weaponNameSimple;
    if (name) name->SetText(entry->GetName());
    Show(infoItem ? infoItem->object() : nullptr, mods);
    Show(weaponNameSimple ? weaponNameSimple->object() : nullptr, !mods || !infoItem);
    if (info) info->ShowWeapon(entry->weaponId, entry->weaponId == SlotWeapon());
    entry->SetSelected(true);
    // The aim returns to 0 so that a turn given to the last weapon doesn't carry over; the table
    // itself swings back in Update.
    newWpnRotation = 0;
    if (roomWeapon) roomWeapon->onSelectWeapon(entry->weaponId);
    ShowPurchase();
}

void WeaponsMenu::onSelectItem(const engine::Ref<EquipItem>& entry) {
    if (_selectedEquipItem) _selectedEquipItem->SetSelected(false);
    _selectedEquipItem = entry;
    int id = entry ? entry->itemId : 0;
    if (entry) entry->SetSelected(true);
    newWpnRotation = 0;
    if (roomWeapon) roomWeapon->ShowItemObject(id, WeaponsRoom::ItemPreviewType::Item);
    Show(infoItem ? infoItem->object() : nullptr, false);
    Show(weaponNameSimple ? weaponNameSimple->object() : nullptr, true);
    if (weaponNameSimple)
        weaponNameSimple->SetText(Localize::TT("gameItemsNames").size() > static_cast<size_t>(id)
                                      ? Localize::TT("gameItemsNames")[id]
                                      : std::string());
    // Items are bought and put into their slots on the items screen.
    Show(buyButton, false);
    Show(unlockButton, false);
    Show(ownedMark, false);
    Show(useButton, false);
    Show(usedMark, false);
}

void WeaponsMenu::onUseClick() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || _currentFISlot < 0 || _currentFISlot >= QuickSlotSets::kSlots) return;
    int id = selectedWeapon ? selectedWeapon->weaponId : -1;
    if (id >= 0 && profile->WeaponOwned(id)) EquipMenu::PutIntoSlot({InventarType::Weapons, id}, _currentFISlot);
    profile->SaveFastInventory();
    // Reads the slot back, so the marks and buttons show what it holds now.
    WeaponsUpdate();
}

// Expects a selected weapon; both callers make sure of that.
void WeaponsMenu::ShowPurchase() {
    GameParamsScript* profile = Velk::GPS.get();
    int id = selectedWeapon ? selectedWeapon->weaponId : -1;
    const WeaponParamsObj* row = Row(id);
    bool owned = profile && profile->WeaponOwned(id);
    // The price list can be shorter than the catalogue; a weapon beyond its end gets an empty
    // price.
    PriceValue price =
        profile && id >= 0 && id < std::ssize(profile->weaponsPrice1) ? profile->weaponsPrice1[id] : PriceValue{};
    // Hidden and case weapons come only from cases.
    // TODO(cases): the find button and the cases dialog for them, once a case drops weapons: the cases look up only
    // skins and clothes, and the game has no hidden or case weapon.
    bool forSale = row && !row->hidden && row->caseType == CaseType::None && price.amount > 0;
    // Filling means that the screen was opened for a slot. An owned weapon then gets the use
    // button, or the used mark when the slot already holds it; outside a slot it gets just the
    // owned mark.
    bool filling = profile && _currentFISlot >= 0 && _currentFISlot < QuickSlotSets::kSlots;
    bool used = filling && SlotWeapon() == id;
    Show(ownedMark, owned && !filling);
    // A gun above the player's level is opened first: the unlock is its one offer until then.
    bool locked = data::WeaponRang::needUnlock(id);
    Show(buyButton, !owned && forSale && !locked);
    Show(unlockButton, forSale && locked);
    Show(useButton, filling && owned && !used);
    Show(usedMark, used);
    if (priceLabel) {
        std::string currency = Localize::T(price.gold ? "ui_keyshop_title" : "ui_shoptitlebucks");
        priceLabel->SetText(Localize::Format("ui_buy_for", std::to_string(price.amount), engine::ToLower(currency)));
    }
    if (unlockMoney && Velk::IS) {
        // The price of unlocking follows the level the weapon needs, not the weapon's own price.
        int cost = Velk::IS->needLevelPrice(Velk::IS->needLevel({InventarType::Weapons, id}));
        unlockMoney->SetText(Localize::Format("ui_unlock_for", cost));
    }
}

// Gives -1 when no slot is being filled or when the slot holds something other than a weapon.
// Weapon numbers start at 0, so comparing with it never matches an entry.
int WeaponsMenu::SlotWeapon() const {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || _currentFISlot < 0 || _currentFISlot >= QuickSlotSets::kSlots) return -1;
    FastInventar held = profile->fastInventar()[_currentFISlot];
    return held.type == InventarType::Weapons ? held.num : -1;
}

void WeaponsMenu::WeaponsUpdate() {
    int num = SlotWeapon();
    for (const engine::Ref<WeaponItem>& entry : weaponItems) {
        if (!entry) continue;
        entry->Invalidate();
        entry->SetIsSet(num >= 0 && entry->weaponId == num);
    }
    if (selectedWeapon) {
        if (info) info->ShowWeapon(selectedWeapon->weaponId, selectedWeapon->weaponId == num);
        ShowPurchase();
    }
}

void WeaponsMenu::OnReviewClick() {
    if (!selectedWeapon) return;
    if (engine::Ref<WModsProgressMenu> progress = Lox2Menu::OpenTab<WModsProgressMenu>("WSKINSPROGRESS_QD")) {
        progress->Invalidate();
    }
}

void WeaponsMenu::onBuyClick() {
    if (selectedWeapon) onBuyWeapon(selectedWeapon->weaponId);
}

void WeaponsMenu::onUnlockClick() {
    int id = selectedWeapon ? selectedWeapon->weaponId : -1;
    // The lock is tested again at the click, so a weapon opened since the button was drawn brings
    // up no dialog.
    if (!Row(id) || !data::WeaponRang::needUnlock(id)) return;
    if (engine::Ref<UnlockDialog> dialog = Lox2UI::FindAndOpenDialog<UnlockDialog>("dialog_unlock")) {
        dialog->itemCode = "w" + std::to_string(id);
        dialog->SetFi({InventarType::Weapons, id});
    }
}

// Refusals come in a fixed order: hidden, locked, level too low, too few keys, too little money.
// Each returns before the request, so one click gives at most one message.
void WeaponsMenu::onBuyWeapon(int w) {
    GameParamsScript* profile = Velk::GPS.get();
    const WeaponParamsObj* row = Row(w);
    // Row covers the catalogue's range; the price list has a length of its own and needs its own
    // test before the read below.
    if (!profile || !row || w >= std::ssize(profile->weaponsPrice1)) return;
    // TODO(cases): a hidden weapon, and a case weapon above the player's level, open the cases dialog
    // (CasesDialog.ShowDialog), as the find button (onFindClick) does, once a case drops weapons.
    if (row->hidden) return;
    if (data::WeaponRang::needUnlock(w)) {
        if (row->caseType == CaseType::None) Lox2UI::MessageBox(Localize::T("Unlock"), {});
        return;
    }
    if (data::WeaponRang::needParamsUpgrade(w)) {
        int level = Velk::IS ? Velk::IS->needLevel({InventarType::Weapons, w}) : row->needLevel;
        Lox2UI::MessageBox(Localize::Format("need_level", level), {});
        return;
    }
    // The flag of a weapon's price marks a price in keys.
    PriceValue price = profile->weaponsPrice1[w];
    if (price.gold && price.amount > profile->playerKeys()) {
        engine::Log("Not enough keys");
        return;
    }
    if (!price.gold && price.amount > profile->playerMoney) {
        // The dialog gets the missing part alone: a price of 500 against 320 in hand passes on
        // 180.
        DialogNotEnoughMoney::OpenFor(false, static_cast<double>(price.amount - profile->playerMoney));
        return;
    }
    // The answer goes to the catalogue's object and not to this screen, so nothing is redrawn
    // here; the tiles and buttons follow when a broadcast reaches WeaponsUpdate.
    profile->BuyWeapon(w, kBuyTerm, Velk::IS ? Velk::IS->object() : nullptr, "BuyWeaponDone");
    if (Velk::SN) Velk::SN->PostWeaponOnWall(w);
}

}  // namespace velk
