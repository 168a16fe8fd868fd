/*
 * Draws rows of quick slots and lets an editable row change the profile's. The panels poll: each
 * Update calls Invalidate, which reads the quick slots through the virtual fastInventar and hands
 * every entry to a SlotItem, which redraws only on a change. The weapon and item panels override
 * where the entries come from and how they map to panel slots. Editing takes two steps, SelectSlot
 * and then a click, and the clicked slot reaches the panel through the static SlotItem::current.
 */
#include "game/hud/fast_inventar_panel.h"

#include <cmath>

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

namespace {
// Null outside a battle or while there is no pawn; callers ask anew on each use instead of keeping
// the pointer.
PlayerScript* OwnPawn() { return Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps.get() : nullptr; }

// The type picks the localized list and the number indexes it; a number outside the list, or a
// type without one, gives an empty name.
std::string NameOf(FastInventar item) {
    if (item.num < 0) return {};
    auto listed = [&](std::string_view list) {
        const std::vector<std::string>& names = Localize::TT(list);
        return engine::IsIndexOf(names, item.num) ? names[static_cast<std::size_t>(item.num)] : std::string();
    };
    switch (item.type) {
        case InventarType::Weapons: return listed("weaponNames");
        case InventarType::Items: return listed("gameItemsNames");
        case InventarType::Spec: return listed("specItemsName");
        case InventarType::Skin: return listed("skinName");
        default: return {};
    }
}

// Only weapons carry a rarity; other items, unknown numbers and empty rows count as 0, so their
// sprites get the colour of rarity 0.
int RarityOf(FastInventar item) {
    if (item.type != InventarType::Weapons || !Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, item.num))
        return 0;
    const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(item.num)];
    return row ? static_cast<int>(row->rareType) : 0;
}
}  // namespace

// The count is registered through its getter and setter, so that a value written this way reaches
// the label too.
void SlotItem::Describe(engine::Type<SlotItem>& type) {
    type.Field("id", &SlotItem::id)
        .Field("tx", &SlotItem::tx)
        .Field("cnt", &SlotItem::cnt)
        .Field("itemname", &SlotItem::itemname)
        .Field("highlight", &SlotItem::highlight)
        .Field("kind", &SlotItem::kind)
        .Field("itemOffset", &SlotItem::itemOffset)
        .Field("colorizeSprites", &SlotItem::colorizeSprites)
        .Field("lockSprite", &SlotItem::lockSprite)
        .Field("emptyIco", &SlotItem::emptyIco)
        .Field("onClick", &SlotItem::onClick)
        .Property("cntvalue", &SlotItem::cntvalue, &SlotItem::SetCntValue);
}

void SlotItem::Wake() {
    if (tx) _txheight = tx->size.y;
}

void SlotItem::Show(FastInventar item) {
    // Panels call this every frame; without the early return each call would look up the name and
    // fetch the texture again.
    if (item == _invItem) return;
    _invItem = item;
    LoadIcon();
}

// The picture shows the skin the player put on a weapon; the name stays beneath it.
void SlotItem::LoadIcon() {
    std::string name = NameOf(_invItem);
    if (itemname) itemname->SetText(name);
    if (tx) {
        tx->texture = _invItem.type == InventarType::None ? nullptr : Velk::RM.getTextureByFI(_invItem, 0);
        ShowObject(tx->object(), tx->texture != nullptr);
    }
    // Both tests are needed: the panel's empty entry has number 0 and is known only by its type.
    ShowObject(emptyIco, _invItem.num < 0 || _invItem.type == InventarType::None);
    engine::Color rare = Velk::IS ? Velk::IS->getRareColor(RarityOf(_invItem)) : engine::kWhite;
    for (const engine::Ref<engine::Sprite>& sprite : colorizeSprites) {
        if (sprite) sprite->color = rare;
    }
    if (cnt) cnt->alpha = _invItem.type == InventarType::Items ? 1.f : 0.f;
}

void SlotItem::SetCntValue(int value) {
    // The count starts at -1, so the first value is written to the label even when it is 0.
    if (value == _cnt) return;
    _cnt = value;
    if (cnt) {
        cnt->SetText(std::to_string(value));
        cnt->alpha = 1;
    }
}

// The lock only stops clicks; a locked slot still shows its item and count.
void SlotItem::SetLocked(bool value) {
    _locked = value;
    ShowObject(lockSprite, value);
}

// In a battle the pawn's stock counts, elsewhere the profile's; an item the profile does not list
// reads as 0.
void SlotItem::UpdateCount() {
    if (_invItem.type != InventarType::Items || _invItem.num < 0) return;
    int count = 0;
    if (PlayerScript* pawn = OwnPawn()) {
        count = pawn->itemCnt(_invItem.num);
    } else if (Velk::GPS && engine::IsIndexOf(Velk::GPS->inventarItems, _invItem.num)) {
        count = Velk::GPS->inventarItems[static_cast<std::size_t>(_invItem.num)];
    }
    SetCntValue(count);
}

void SlotItem::Update() { UpdateCount(); }

void SlotItem::AddTx() {
    if (tx) tx->depth = 12;
}

void SlotItem::OnTooltip(bool show) { static_cast<void>(show); }

void SlotItem::OnClick() {
    if (_locked) return;
    // The action takes no argument, so the handler learns which slot was clicked from here. It
    // must be set before the call, and clearing it afterwards keeps a later call from acting on an
    // old click.
    current = engine::Ref<SlotItem>(this);
    if (onClick) onClick();
    current = {};
}

void FastInventarPanel::Describe(engine::Type<FastInventarPanel>& type) {
    type.Field("arrows", &FastInventarPanel::arrows)
        .Field("editable", &FastInventarPanel::editable)
        .Field("slotOffset", &FastInventarPanel::slotOffset)
        .Field("slots", &FastInventarPanel::slots);
}

std::span<const FastInventar> FastInventarPanel::fastInventar() const {
    if (!Velk::GPS) return {};
    return Velk::GPS->fastInventar();
}

void FastInventarPanel::Start() {
    currentItem = empty;
    Invalidate();
    NameSlots();
}

void FastInventarPanel::Enable() { ShowObject(arrows, false); }

void FastInventarPanel::Update() { Invalidate(); }

void FastInventarPanel::NameSlots() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // Numbers start at one and follow the offset: with slotOffset 4 the first slot reads "5".
        if (slots[i]->id) slots[i]->id->SetText(std::to_string(static_cast<int>(i) + slotOffset + 1));
        if (editable) slots[i]->onClick = engine::Action(this, [this] { onSlotClick(); });
    }
}

void FastInventarPanel::Invalidate() {
    std::span<const FastInventar> quick = fastInventar();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A negative offset counts as 0. Panel slots beyond the last quick slot are not touched
        // and keep what they showed.
        std::size_t q = i + static_cast<std::size_t>(std::max(slotOffset, 0));
        if (slots[i] && q < quick.size()) slots[i]->Show(quick[q]);
    }
}

void FastInventarPanel::CurrentSlot(int index) {
    // Kept even when no panel slot matches, so that the weapon panel can look the mark up again
    // once its packing changes. In the base panel, slotOffset 2 and index 5 give panel slot 3;
    // with only three slots that becomes -1 and nothing is marked.
    _currentIndex = index;
    int a = FindSlotIndex(index);
    if (a < 0 || a >= static_cast<int>(slots.size())) a = -1;
    if (a == _current) return;
    Highlight(a);
    Invalidate();
}

void FastInventarPanel::Highlight(int a) {
    _current = a;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && slots[i]->highlight) ShowObject(slots[i]->highlight->object(), static_cast<int>(i) == a);
    }
}

void FastInventarPanel::SelectSlot(FastInventar item) {
    currentItem = item;
    ShowObject(arrows, true);
}

void FastInventarPanel::stop() {
    currentItem = empty;
    ShowObject(arrows, false);
}

// With no item chosen a click empties the slot; otherwise it places the chosen item. Either way
// the profile's quick slots are changed and saved, not the pawn's.
void FastInventarPanel::onSlotClick() {
    engine::Ref<SlotItem> s = SlotItem::current;
    if (!s || !Velk::GPS) return;
    auto found = std::find(slots.begin(), slots.end(), s);
    if (found == slots.end()) return;
    // The same mapping as in Invalidate, so the entry changed is the one the clicked slot shows.
    std::size_t q = static_cast<std::size_t>(found - slots.begin()) + static_cast<std::size_t>(std::max(slotOffset, 0));
    QuickSlotSets::Set& quick = Velk::GPS->fastInventar();
    if (q >= quick.size()) return;
    if (currentItem.type == InventarType::None) {
        quick[q] = empty;
        s->Show(empty);
        Velk::GPS->SaveFastInventory();
        return;
    }
    // clearDublicate works on a copy, which is written back before the chosen item goes in; the
    // other way round the copy would put the old entry back over it.
    std::vector<FastInventar> copy(quick.begin(), quick.end());
    bool moved = !InventoryScript::clearDublicate(currentItem, copy);
    std::copy(copy.begin(), copy.end(), quick.begin());
    quick[q] = currentItem;
    s->Show(currentItem);
    // A choice serves one placement: after it, the next click empties a slot unless SelectSlot is
    // called again.
    ShowObject(arrows, false);
    currentItem = empty;
    Velk::GPS->SaveFastInventory();
    // When clearDublicate returns false the whole row is redrawn at once, as other slots may have
    // changed too.
    if (moved) Invalidate();
}

void FastWeaponPanel::Describe(engine::Type<FastWeaponPanel>& type) { type.Base<FastInventarPanel>(); }

std::span<const FastInventar> FastWeaponPanel::fastInventar() const {
    if (PlayerScript* pawn = OwnPawn()) return pawn->fastInventar();
    return FastInventarPanel::fastInventar();
}

// The base writes running numbers over the keys that Invalidate set, so the keys are put back for
// each slot that shows a weapon.
void FastWeaponPanel::NameSlots() {
    FastInventarPanel::NameSlots();
    for (std::size_t i = 0; i < slots.size() && i < _shownSlots.size(); ++i) {
        if (slots[i] && slots[i]->id && _shownSlots[i] >= 0) slots[i]->id->SetText(KeyName(_shownSlots[i]));
    }
}

// The kill streak's slot has no digit of its own: its weapon comes with Z, once the streak is full.
std::string FastWeaponPanel::KeyName(int index) {
    constexpr int kKillStreakSlot = 5, kQSlot = 6;
    if (index == kKillStreakSlot) return "Z";
    if (index == kQSlot) return "Q";
    // Quick slots 0 to 4 give "1" to "5". After the Q slot the count skips one more, so 7 gives
    // "9", and 8 gives 10 % 10, "0".
    return std::to_string((index < kQSlot ? index + 1 : index + 2) % 10);
}

int FastWeaponPanel::FindSlotIndex(int index) const {
    auto found = std::find(_shownSlots.begin(), _shownSlots.end(), index);
    // Hidden slots are stored as -1, so a negative index has to be refused or it would match the
    // first hidden slot.
    return index < 0 || found == _shownSlots.end() ? -1 : static_cast<int>(found - _shownSlots.begin());
}

// A slot past the last weapon would still show the weapon it held before, so that a pawn with two weapons read as
// "Pistol, Pistol"; such slots hide until a weapon fills them again. A slot shows the key of its own quick slot,
// since the packing moves weapons away from the slots of their keys.
void FastWeaponPanel::Invalidate() {
    std::span<const FastInventar> quick = fastInventar();
    // Rebuilt from scratch on each call. With a weapon, an item and a weapon in the quick slots
    // and three panel slots, it ends as 0, 2, -1: the second weapon moves up to panel slot 1 and
    // the last slot hides.
    _shownSlots.assign(slots.size(), -1);
    std::size_t next = 0;
    for (std::size_t q = 0; q < quick.size() && next < slots.size(); ++q) {
        if (quick[q].type != InventarType::Weapons) continue;
        if (SlotItem* slot = slots[next].get()) {
            ShowObject(slot->object(), true);
            slot->Show(quick[q]);
            std::string key = KeyName(static_cast<int>(q));
            if (slot->id && slot->id->text() != key) slot->id->SetText(key);
        }
        _shownSlots[next++] = static_cast<int>(q);
    }
    for (std::size_t i = next; i < slots.size(); ++i) {
        if (slots[i]) ShowObject(slots[i]->object(), false);
    }
    // Looked up only after the packing is done, since the drawn weapon can shift without a new
    // CurrentSlot: if quick slot 1 loses its weapon, quick slot 2 moves from panel slot 2 to 1 and
    // the mark follows.
    int marked = FindSlotIndex(_currentIndex);
    if (marked != _current) Highlight(marked);
}

void FastItemPanel::Describe(engine::Type<FastItemPanel>& type) { type.Base<FastInventarPanel>(); }

std::span<const FastInventar> FastItemPanel::fastInventar() const {
    if (PlayerScript* pawn = OwnPawn()) return pawn->fastInventar();
    return FastInventarPanel::fastInventar();
}

void FastItemPanel::Invalidate() {
    PlayerScript* pawn = OwnPawn();
    // Without a pawn the row stays as it was; the profile's slots are not drawn here.
    if (!pawn) return;
    std::span<const FastInventar> quick = pawn->fastInventar();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SlotItem* slot = slots[i].get();
        if (!slot) continue;
        // Each slot can add its own shift: panel slot 1 with slotOffset 3 and itemOffset 2 shows
        // quick slot 6. Results outside the quick slots leave the slot unchanged.
        int q = static_cast<int>(i) + slotOffset + slot->itemOffset;
        if (q < 0 || q >= static_cast<int>(quick.size())) continue;
        FastInventar entry = quick[static_cast<std::size_t>(q)];
        slot->Show(entry);
        // Anything but a consumable counts as 0 and so hides its slot, just like an item that has
        // run out.
        int count = entry.type == InventarType::Items ? pawn->itemCnt(entry.num) : 0;
        slot->SetCntValue(count);
        ShowObject(slot->object(), count > 0);
        if (engine::Ref<engine::Widget> widget = slot->object()->Get<engine::Widget>()) {
            widget->alpha = pawn->canUse(entry) ? 1.f : 0.5f;
        }
    }
}

}  // namespace velk
