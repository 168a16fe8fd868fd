/*
 * Runs the screen of the seven quick slots and the toggles that switch between loadout sets. A
 * click on a slot goes through OpenSlot, which opens the screen for that slot and tells the weapon
 * and item screens the slot's kind and number; the item screen then writes its choice back with
 * PutIntoSlot. The slots live in the profile Velk::GPS, not in these components, so ItemsUpdate
 * and SetItem::Invalidate read them afresh whenever they draw. SetItem::onChange selects another
 * set first and then has the menu redraw.
 */
#include "game/inventory_ui/equip_menu.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/inventory_ui/items3d_menu.h"
#include "game/inventory_ui/weapons_menu.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/home_menu.h"
#include "game/ui/menus/main_menu.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kEquipYaw = 33;  // degrees the character faces on this screen
constexpr float kIconRetry = 2;  // seconds between looks for the icon pack

// What each quick slot shows on this screen: the main, secondary and melee weapon, the explosive, the healing and
// any item, and the character.
constexpr SlotKind kSlotKinds[EquipMenu::kSlots] = {SlotKind::GUN,       SlotKind::PISTOL, SlotKind::MELEE,
                                                    SlotKind::EXPLOSIVE, SlotKind::ITEM,   SlotKind::ANY,
                                                    SlotKind::PERS};

}  // namespace

// Groups without a case of their own count as main weapons, so a newly added group lands in the
// GUN slot unless it gets a case here.
bool slot_rules::WeaponFits(WeaponGroup group, SlotKind kind) {
    switch (group) {
        case WeaponGroup::Melee: return kind == SlotKind::MELEE;
        case WeaponGroup::Pistol: return kind == SlotKind::PISTOL;
        default: return kind == SlotKind::GUN;
    }
}

bool slot_rules::ItemFits(ShopItemType type, SlotKind kind) {
    switch (type) {
        case ShopItemType::Cases: return false;
        case ShopItemType::Damage: return kind == SlotKind::EXPLOSIVE || kind == SlotKind::ANY;
        case ShopItemType::Health: return kind == SlotKind::ITEM || kind == SlotKind::ANY;
        default: return kind == SlotKind::ANY;
    }
}

void EquipMenu::Describe(engine::Type<EquipMenu>& type) {
    type.Base<CharRoomMenu>()
        .Field("camera", &EquipMenu::camera)
        .Field("filters", &EquipMenu::filters)
        .Needed()
        .Field("slots", &EquipMenu::slots)
        .Needed()
        .Property("clothesTypeNum", [](const EquipMenu& menu) { return menu.clothesTypeNum; })
        .Message("onFilter", &EquipMenu::onFilter)
        .Message("ItemsUpdate", &EquipMenu::ItemsUpdate)
        .Message("UpdateChar", &EquipMenu::UpdateChar);
}

InventarType EquipMenu::SlotType(int slot) {
    if (slot >= 0 && slot <= 2) return InventarType::Weapons;
    if (slot >= 3 && slot <= 5) return InventarType::Items;
    if (slot == 6) return InventarType::Skin;  // the character slot; the value written is a character
    return InventarType::Spec;
}

// Numbers outside the catalogue and empty rows are dropped, so an owned list that does not match
// the catalogue is harmless. Without a catalogue the result is empty.
std::vector<int> EquipMenu::filterKind(const std::vector<int>& weapons, SlotKind kind) {
    std::vector<int> fitting;
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue) return fitting;
    for (int id : weapons) {
        if (!engine::IsIndexOf(catalogue->weaponParams, id)) continue;
        const auto& row = catalogue->weaponParams[static_cast<std::size_t>(id)];
        if (row && slot_rules::WeaponFits(row->weaponGroup, kind)) fitting.push_back(id);
    }
    return fitting;
}

std::vector<int> EquipMenu::filterItemKind(const std::vector<int>& items, SlotKind kind) {
    std::vector<int> fitting;
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue) return fitting;
    for (int id : items) {
        if (!engine::IsIndexOf(catalogue->itemDesc, id)) continue;
        const auto& desc = catalogue->itemDesc[static_cast<std::size_t>(id)];
        if (desc && slot_rules::ItemFits(desc->itemType, kind)) fitting.push_back(id);
    }
    return fitting;
}

// Changes the profile's selected set in memory and does not save it; the caller does that, as
// Items3DMenu::onUseClick does with SaveFastInventory. A missing profile or a slot out of range
// changes nothing.
void EquipMenu::PutIntoSlot(FastInventar value, int slot) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || slot < 0 || slot >= QuickSlotSets::kSlots) return;
    QuickSlotSets::Set& live = profile->fastInventar();
    std::vector<FastInventar> slots(live.begin(), live.end());
    // Duplicates must be cleared before the new value is written, or the new value would be taken
    // for a duplicate itself. Moving an item from slot 3 to slot 4 thus empties 3 and fills 4.
    InventoryScript::clearDublicate(value, slots);
    slots[static_cast<std::size_t>(slot)] = value;
    std::ranges::copy(slots, live.begin());
}

// The slot is not checked here, so it must be a valid index into the set.
FastInventar EquipMenu::Shown(const QuickSlotSets::Set& set, int slot) {
    FastInventar value = set[static_cast<std::size_t>(slot)];
    // The character slot's number is the character, empty or not; it shows by the skin the character wears.
    if (slot != QuickSlotSets::kCharacterSlot || !Velk::GPS) return value;
    // A negative skin means there is nothing to picture, so the slot shows as empty although the
    // set still names a character.
    int skin = Velk::GPS->GetCurrentCharSkin(value.num);
    return skin < 0 ? FastInventar::NONE : FastInventar(InventarType::Skin, skin);
}

void EquipMenu::Start() {
    // Lets Enable tell whether the slots are wired; before that it leaves the first drawing to the
    // call at the end of Start.
    started = true;
    // The slot's picture lies over its button and takes the pointer, so it reports the click itself.
    for (int i = 0; i < std::min<int>(std::ssize(slots), kSlots); ++i) {
        // The index is captured by value, so each picture keeps its own slot number after the loop
        // ends.
        if (slots[i]) slots[i]->onClick = engine::Action(this, [this, i] { OpenSlot(i); });
    }
    ItemsUpdate();
}

void EquipMenu::Enable() {
    if (!Velk::GPS) return;
    // A local copy keeps the field unset, so the home view's camera is looked up again at each
    // opening.
    engine::Ref<engine::Camera> view = camera;
    if (!view) {
        if (engine::Ref<HomeMenu> home = HomeMenu::Instance()) view = home->camera;
    }
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && view) root->SetRoomCamera(view);
    newCharRotation = kEquipYaw;
    if (started) ItemsUpdate();
}

void EquipMenu::Disable() {
    newCharRotation = kEquipYaw;
    // Turned at once, so the character already faces 33 degrees when the screen is left, however
    // far the player had turned it.
    if (engine::Ref<engine::Object> stand = Stand()) stand->SetLocalRotation(engine::Euler({0, kEquipYaw, 0}));
    MainMenu::ApplyDressFromProfile();
}

void EquipMenu::ItemsUpdate() {
    if (!Velk::GPS) return;
    // This is the selected set, so after a change of set the same call draws the new one.
    const QuickSlotSets::Set& set = Velk::GPS->fastInventar();
    for (int i = 0; i < std::min<int>(std::ssize(slots), kSlots); ++i) {
        if (!slots[i]) continue;
        // The kind is set before Show, so the slot knows what it stands for when it draws its
        // value.
        slots[i]->kind = kSlotKinds[i];
        slots[i]->Show(Shown(set, i));
    }
    MainMenu::ApplyDressFromProfile();
}

void EquipMenu::onFilter() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    // The test for null keeps an unset entry from matching when no button is current. The place
    // found is the slot number, so filters must stay in slot order.
    auto found = std::ranges::find_if(filters, [&](const auto& button) { return button && button == pressed; });
    if (found != filters.end()) OpenSlot(static_cast<int>(found - filters.begin()));
}

void EquipMenu::OpenSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    clothesTypeNum = slot;
    SlotKind kind = kSlotKinds[slot];
    switch (SlotType(slot)) {
        case InventarType::Weapons:
            // The kind and slot are handed over after the tab is open, and left out if the tab
            // cannot be opened.
            if (engine::Ref<WeaponsMenu> arsenal = Lox2Menu::OpenTab<WeaponsMenu>("Arsenal_menu", true)) {
                arsenal->HideButtons(kind, slot);
            }
            break;
        case InventarType::Items:
            if (engine::Ref<Items3DMenu> items = Lox2Menu::OpenTab<Items3DMenu>("items3d_menu", true)) {
                items->HideButtons(kind, slot);
            }
            break;
        case InventarType::Skin: Lox2Menu::OpenTab("char_menu", true); break;
        default: break;
    }
}

void SetItem::Describe(engine::Type<SetItem>& type) {
    type.Field("index", &SetItem::index)
        .Field("tx", &SetItem::tx)
        .Field("rareSprite", &SetItem::rareSprite)
        .Field("setLabel", &SetItem::setLabel)
        .Message("onChange", &SetItem::onChange)
        .Message("ItemsUpdate", &SetItem::ItemsUpdate);
}

void SetItem::Wake() {
    _tg = object()->Get<engine::Toggle>();
    // Switching the toggle on here cannot change the set: onChange returns early when its set is
    // already the selected one.
    if (_tg && Velk::GPS) _tg->SetValue(index == Velk::GPS->quickSlots.selected());
}

void SetItem::Start() {
    // Players count the sets from 1.
    if (setLabel) setLabel->SetText(Localize::Format("ui_set", index + 1));
    _menu = object()->GetInParents<EquipMenu>();
    // Draws nothing while the icon pack is missing; the routine started next draws again once it
    // is there.
    Invalidate();
    StartRoutine(WaitForIcons());
}

void SetItem::Enable() {
    // The set may have changed while this object was off, so the toggle is brought back in line,
    // and touched only if it differs.
    if (_tg && Velk::GPS && _tg->value() != (index == Velk::GPS->quickSlots.selected())) {
        _tg->SetValue(index == Velk::GPS->quickSlots.selected());
    }
    Invalidate();
}

// Looks every two seconds until the pack is loaded, then draws once and ends.
engine::Routine SetItem::WaitForIcons() {
    while (!Velk::RM.minASS2) co_await engine::Seconds(kIconRetry);
    Invalidate();
}

void SetItem::Invalidate() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!Velk::RM.minASS2 || !profile || index < 0 || index >= QuickSlotSets::kSets) return;
    const QuickSlotSets::Set& set = profile->quickSlots.set(index);
    for (int i = 0; i < std::ssize(tx); ++i) {
        FastInventar value = EquipMenu::Shown(set, PreviewSlot(i));
        if (tx[i]) {
            tx[i]->texture = value.type == InventarType::None ? nullptr : Velk::RM.getTextureByFI(value, 0);
            // A slot that is empty or has no picture is hidden, so no blank tile is left.
            tx[i]->object()->SetActive(tx[i]->texture != nullptr);
        }
        // rareSprite may be shorter than tx; a picture without a partner is shown but not tinted.
        if (i >= std::ssize(rareSprite) || !rareSprite[i] || !Velk::IS) continue;
        engine::Color rarity = Velk::IS->getRareColorByFI(value, true);
        for (const engine::Ref<engine::Sprite>& sprite : rareSprite[i]->object()->GetAllInChildren<engine::Sprite>()) {
            sprite->color = rarity;
        }
    }
}

void SetItem::onChange() {
    // A toggle that goes off reports a change too, and that must not select its set.
    if (!_tg || !_tg->value() || !Velk::GPS) return;
    if (index == Velk::GPS->quickSlots.selected()) return;
    Velk::GPS->ChangeSet(index);
    if (_menu) _menu->ItemsUpdate();
}

}  // namespace velk
