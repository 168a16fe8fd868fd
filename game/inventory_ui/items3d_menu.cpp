/*
 * Lists the catalogue's items by page, previews the chosen one on the room's turntable and offers
 * to buy it or put it into a quick slot. The vector items is indexed by item number and holds null
 * where no entry was made; Wake sizes it and MakeEntries fills it. HideButtons sets the slot and
 * kind to choose for, after which SelectItems picks an entry, onSelectItem previews it and
 * ShowChosen sets the texts and buttons. WeaponsUpdate refreshes counts and marks without changing
 * the selection. Quick slots and owned amounts are read from the profile at each step.
 */
#include "game/inventory_ui/items3d_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/buy_item_dialog.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/inventory_ui/equip_menu.h"
#include "game/inventory_ui/weapons_menu.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

constexpr int kOwnedOnlyPage = 3;  // its items are listed only once owned
constexpr float kTurnFollow = 5;   // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;   // degrees per unit of drag and second
constexpr std::string_view kItemPacks[] = {"Assets3", "Assets6"};

// The pointer belongs to the catalogue and is meant for use within the call, not for keeping. Null
// stands for a missing catalogue, a number out of range or an empty row.
const ItemDescObj* Desc(int item) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || !engine::IsIndexOf(catalogue->itemDesc, item)) return nullptr;
    return catalogue->itemDesc[static_cast<std::size_t>(item)].get();
}

// Any number out of range counts as none held; ShowChosen relies on this when it asks for -1.
int Held(int item) {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !engine::IsIndexOf(profile->inventarItems, item)) return 0;
    return profile->inventarItems[static_cast<std::size_t>(item)];
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    // Touches the object only when its state really changes.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void Items3DMenu::Describe(engine::Type<Items3DMenu>& type) {
    type.Field("filters", &Items3DMenu::filters)
        .Needed()
        .Field("camera", &Items3DMenu::camera)
        .Field("roomWeapon", &Items3DMenu::roomWeapon)
        .Field("preview", &Items3DMenu::preview)
        .Field("grid", &Items3DMenu::grid)
        .Field("container", &Items3DMenu::container)
        .Needed()
        .Field("itemTemplate", &Items3DMenu::itemTemplate)
        .Needed()
        .Field("buyBtn", &Items3DMenu::buyBtn)
        .Field("useBtn", &Items3DMenu::useBtn)
        .Field("usedMark", &Items3DMenu::usedMark)
        .Field("itemname", &Items3DMenu::itemname)
        .Field("amount", &Items3DMenu::amount)
        .Field("rangLock", &Items3DMenu::rangLock)
        .Property("selectedSlot", [](const Items3DMenu& menu) { return menu.selectedSlot; })
        .Message("onFilter", &Items3DMenu::onFilter)
        .Message("onUseClick", &Items3DMenu::onUseClick)
        .Message("onBuyClick", &Items3DMenu::onBuyClick)
        .Message("WeaponsUpdate", &Items3DMenu::WeaponsUpdate)
        .Message("ItemsCubesUpdate", &Items3DMenu::WeaponsUpdate);
}

// A page is visible once one listed item on it fits. With four pages, a misfit on page 0 and a
// fitting item on page 2, only page 2 is true; entries with a page outside the range are ignored.
std::vector<bool> Items3DMenu::VisiblePages(const std::vector<PageEntry>& listed, int pageCount) {
    std::vector<bool> visible(static_cast<std::size_t>(std::max(pageCount, 0)), false);
    for (const PageEntry& entry : listed) {
        if (entry.fits && engine::IsIndexOf(visible, entry.page)) visible[static_cast<std::size_t>(entry.page)] = true;
    }
    return visible;
}

// The held item's page wins if it is visible, otherwise the first visible one. With pages 1 and 2
// visible, a held page of 2 gives 2 and a held page of 0 gives 1; with none visible the result is
// -1.
int Items3DMenu::StartPage(const std::vector<bool>& visible, int heldPage) {
    if (engine::IsIndexOf(visible, heldPage) && visible[static_cast<std::size_t>(heldPage)]) return heldPage;
    auto first = std::ranges::find(visible, true);
    return first == visible.end() ? -1 : static_cast<int>(first - visible.begin());
}

void Items3DMenu::Wake() {
    const std::vector<std::string>& pageNames = Localize::TT("ItemsTypes");
    for (int page = 0; page < std::ssize(filters); ++page) {
        engine::Ref<engine::Label> label =
            filters[page] ? filters[page]->object()->GetInChildren<engine::Label>() : nullptr;
        if (label && engine::IsIndexOf(pageNames, page)) label->SetText(pageNames[static_cast<std::size_t>(page)]);
    }
    if (!roomWeapon) roomWeapon = WeaponsRoom::Instance();
    if (roomWeapon && !camera) camera = roomWeapon->camera;
    if (container) {
        // Clears whatever the container already holds, so the list starts from the entries that
        // MakeEntries adds.
        for (const engine::Ref<engine::Object>& child : container->object()->children()) engine::Destroy(child);
    }
    // One empty place per catalogue item. Without a catalogue the vector stays empty and no
    // entries are made.
    if (Velk::IS) items.assign(Velk::IS->itemDesc.size(), {});
}

void Items3DMenu::Start() {
    ContentDelivery* content = Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr;
    // Packs that the bundle table lacks ship with the game's own content.
    for (std::string_view pack : kItemPacks) {
        if (content && content->findInfo(pack)) content->require(pack);
    }
}

bool Items3DMenu::Listed(int item) const {
    const ItemDescObj* desc = Desc(item);
    if (!desc) return false;
    // Owning an item overrides both the hidden flag and the page rule below.
    if (Held(item) > 0) return true;
    // A hidden item is still listed if it has a case type, but nothing on the owned-only page is
    // listed until it is held.
    return (!desc->hidden || desc->cachedCaseType() != 0) && desc->page != kOwnedOnlyPage;
}

// Can be called repeatedly: existing entries are kept and just the missing ones are added, so an
// item that became listed since the last call gets its entry here.
void Items3DMenu::MakeEntries() {
    if (!Velk::IS || !container || !itemTemplate) return;
    std::vector<int> order(items.size());
    for (int i = 0; i < std::ssize(order); ++i) order[i] = i;
    // The number breaks ties, which keeps the order fixed: items 0, 1 and 2 with orders 2, 1 and 2
    // come out as 1, 0, 2.
    auto key = [](int item) { return std::pair(Desc(item) ? Desc(item)->order : 0, item); };
    std::ranges::sort(order, {}, key);
    for (int item : order) {
        if (items[static_cast<std::size_t>(item)] || !Listed(item)) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(itemTemplate, container->object());
        made->SetName("i" + std::to_string(item));
        engine::Ref<EquipItem> entry = made->Get<EquipItem>();
        if (!entry) continue;
        entry->itemId = item;
        entry->SetSelected(false);
        if (entry->icon) {
            entry->icon->SetFi({InventarType::Items, item});
            entry->icon->SetCount(Held(item));
        }
        // Stored by item number, not by place in the sorted list, so loops over items run in
        // number order.
        items[static_cast<std::size_t>(item)] = entry;
    }
}

void Items3DMenu::Enable() {
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera(camera);
    if (preview && roomWeapon) preview->texture = roomWeapon->picture();
    // Entries come first, because the two calls after it work on what items holds.
    MakeEntries();
    SelectItems();
    WeaponsUpdate();
}

void Items3DMenu::Disable() {
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    if (root && camera) root->SetRoomCamera({});
    newWpnRotation = 0;
}

void Items3DMenu::Update() {
    if (!roomWeapon || !roomWeapon->turntable) return;
    engine::Object& turntable = *roomWeapon->turntable;
    // At 0.02 seconds a frame the share is 0.1, a tenth of the remaining angle. The cap keeps a
    // frame longer than 0.2 seconds from turning past the aim.
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    float yaw = engine::LerpAngle(engine::EulerAngles(turntable.localRotation()).y, newWpnRotation, share);
    turntable.SetLocalRotation(engine::Euler(0, yaw, 0));
}

// Moves just the aimed yaw, and Update turns the table after it. A drag of 10 at 0.02 seconds a
// frame gives -2 degrees.
void Items3DMenu::OnDrag(engine::Vec2 delta) { newWpnRotation += delta.x * engine::Time::delta() * kDragTurn; }

// EquipMenu::OpenSlot calls this once the tab is open. The slot and kind are stored first, since
// SelectItems and WeaponsUpdate below read them.
void Items3DMenu::HideButtons(SlotKind kind, int index) {
    kind_ = kind;
    _fastInvSlot = index;
    MakeEntries();
    // Only a slot that holds an item has a page to start on: the number of a weapon or a character names no item.
    int heldPage = -1;
    if (Velk::GPS && index >= 0 && index < QuickSlotSets::kSlots) {
        FastInventar held = Velk::GPS->fastInventar()[static_cast<std::size_t>(index)];
        const ItemDescObj* desc = held.type == InventarType::Items ? Desc(held.num) : nullptr;
        if (desc) heldPage = desc->page;
    }
    std::vector<PageEntry> listed;
    // Just items that have an entry count, so a page whose fitting items are all unlisted gets no
    // button.
    for (const engine::Ref<EquipItem>& entry : items) {
        const ItemDescObj* desc = entry ? Desc(entry->itemId) : nullptr;
        if (desc) listed.push_back({desc->page, slot_rules::ItemFits(desc->itemType, kind)});
    }
    std::vector<bool> visible = VisiblePages(listed, static_cast<int>(filters.size()));
    int start = StartPage(visible, heldPage);
    for (int page = 0; page < std::ssize(filters); ++page) {
        if (!filters[page]) continue;
        filters[page]->object()->SetActive(visible[static_cast<std::size_t>(page)]);
        if (page == start) filters[page]->SetValue(true);
    }
    // Set directly, so the page does not depend on whether the toggle reports its change. When no
    // page is visible, -1 becomes 0.
    selectedSlot = std::max(start, 0);
    if (grid) grid->Reposition();
    SelectItems();
    WeaponsUpdate();
}

void Items3DMenu::onFilter() {
    engine::Ref<engine::Toggle> changed = engine::Toggle::current();
    // The toggle that goes off reports as well; only the one that goes on names the new page.
    if (!changed || !changed->value()) return;
    auto found = std::ranges::find_if(filters, [&](const auto& toggle) { return toggle && toggle == changed; });
    if (found == filters.end()) return;
    selectedSlot = static_cast<int>(found - filters.begin());
    SelectItems();
}

// Shows the entries of the current page that fit the slot and picks one: the item in the slot,
// else the one selected before, else the first shown.
void Items3DMenu::SelectItems() {
    int current = -1;
    if (Velk::GPS && _fastInvSlot >= 0 && _fastInvSlot < QuickSlotSets::kSlots) {
        FastInventar held = Velk::GPS->fastInventar()[static_cast<std::size_t>(_fastInvSlot)];
        if (held.type == InventarType::Items) current = held.num;
    }
    engine::Ref<EquipItem> first, chosen;
    for (const engine::Ref<EquipItem>& entry : items) {
        const ItemDescObj* desc = entry ? Desc(entry->itemId) : nullptr;
        if (!desc) continue;
        bool shown = desc->page == selectedSlot && slot_rules::ItemFits(desc->itemType, kind_);
        Show(entry->object(), shown);
        if (!shown) continue;
        if (!first) first = entry;
        // The slot's item replaces an earlier match, and the previous selection never replaces
        // one, so the slot's item wins whichever comes first. With item 2 selected and item 5 in
        // the slot, 5 is chosen.
        if (entry->itemId == current || (selecteditem == entry && !chosen)) chosen = entry;
    }
    // Laid out after the loop, when it is settled which entries are visible.
    if (container) container->Reposition();
    onSelectItem(chosen ? chosen : first);
}

// An empty entry is allowed and clears the choice: the room is asked for item -1 and ShowChosen
// blanks the texts.
void Items3DMenu::onSelectItem(const engine::Ref<EquipItem>& entry) {
    if (selecteditem && selecteditem != entry) selecteditem->SetSelected(false);
    selecteditem = entry;
    if (entry) entry->SetSelected(true);
    newWpnRotation = 0;
    if (roomWeapon) roomWeapon->ShowItemObject(entry ? entry->itemId : -1, WeaponsRoom::ItemPreviewType::Item);
    ShowChosen();
}

void Items3DMenu::ShowChosen() {
    const ItemDescObj* desc = selecteditem ? Desc(selecteditem->itemId) : nullptr;
    // With nothing chosen, -1 carries through the rest: no name, none held, and the buttons and
    // the mark hidden.
    int id = desc ? selecteditem->itemId : -1;
    const std::vector<std::string>& names = Localize::TT("gameItemsNames");
    if (itemname) itemname->SetText(engine::IsIndexOf(names, id) ? names[static_cast<std::size_t>(id)] : "");
    int held = Held(id);
    if (amount) amount->SetText(desc ? Localize::Format("ui_items_owned", held) : "");
    // A refusal by canBuy is shown as a level that is too low, and it hides the buy button as
    // well.
    bool levelShort = desc && Velk::IS && !Velk::IS->canBuy({InventarType::Items, id});
    if (rangLock) {
        rangLock->SetText(levelShort ? Localize::Format("need_level", desc->needLevel) : "");
        rangLock->object()->SetActive(levelShort);
    }
    FastInventar inSlot = FastInventar::NONE;
    if (Velk::GPS && _fastInvSlot >= 0 && _fastInvSlot < QuickSlotSets::kSlots)
        inSlot = Velk::GPS->fastInventar()[static_cast<std::size_t>(_fastInvSlot)];
    bool used = desc && inSlot == FastInventar(InventarType::Items, id);
    // TODO(economy): a find button, onFindClick, opens the case that drops the chosen item (CasesDialog.ShowDialog),
    // once a case drops items: the cases look up only skins and clothes, so the button would open nothing.
    Show(buyBtn, desc && !levelShort && (desc->price > 0 || desc->goldPrice > 0));
    // Using needs a piece in hand, a slot to fill and an item that is not already in that slot;
    // without a slot the screen can only sell.
    Show(useBtn, desc && held > 0 && !used && _fastInvSlot >= 0);
    Show(usedMark, used);
}

void Items3DMenu::WeaponsUpdate() {
    FastInventar inSlot = FastInventar::NONE;
    if (Velk::GPS && _fastInvSlot >= 0 && _fastInvSlot < QuickSlotSets::kSlots)
        inSlot = Velk::GPS->fastInventar()[static_cast<std::size_t>(_fastInvSlot)];
    for (const engine::Ref<EquipItem>& entry : items) {
        if (!entry) continue;
        if (entry->icon) entry->icon->SetCount(Held(entry->itemId));
        // The type is compared along with the number, so a weapon with the same number in the slot
        // does not mark this item.
        entry->SetIsSet(inSlot == FastInventar(InventarType::Items, entry->itemId));
    }
    // Last, because the buttons depend on the same amounts and slot as the entries.
    ShowChosen();
}

void Items3DMenu::onUseClick() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || _fastInvSlot < 0 || _fastInvSlot >= QuickSlotSets::kSlots) return;
    // The amount is checked again at the click, as it may have changed since the button was shown.
    if (selecteditem && Held(selecteditem->itemId) > 0) {
        EquipMenu::PutIntoSlot({InventarType::Items, selecteditem->itemId}, _fastInvSlot);
    }
    // Saved after the slot is written, so the new item and any slot that PutIntoSlot emptied go
    // out together.
    profile->SaveFastInventory();
    WeaponsUpdate();
}

void Items3DMenu::onBuyClick() {
    if (selecteditem) onBuyItem(selecteditem->itemId);
}

void Items3DMenu::onBuyItem(int itemId) {
    engine::Ref<BuyItemDialog> dialog = Lox2UI::FindDialog<BuyItemDialog>("dialog_buy_item");
    if (!dialog) return;
    dialog->SetItemId(itemId);
    // A dialog that is already open would not be enabled anew by SetActive, so Enable is called by
    // hand to take up the new item.
    if (dialog->object()->activeSelf()) dialog->Enable();
    dialog->object()->SetActive(true);
}

}  // namespace velk
