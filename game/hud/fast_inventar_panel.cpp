#include "game/hud/fast_inventar_panel.h"

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {

void SlotItem::Describe(engine::Type<SlotItem>& type) {
    type.Field("id", &SlotItem::id).Field("itemname", &SlotItem::itemname).Field("highlight", &SlotItem::highlight);
}

void SlotItem::Show(FastInventar item) {
    if (item == _invItem) return;
    _invItem = item;
    if (!itemname) return;
    bool weapon = item.type == InventarType::Weapons && item.num >= 0;
    itemname->SetText(weapon ? Localize::T(fmt::format("weaponNames[{}]", item.num)) : std::string());
}

void FastWeaponPanel::Describe(engine::Type<FastWeaponPanel>& type) { type.Field("slots", &FastWeaponPanel::slots); }

void FastWeaponPanel::Update() {
    if (Velk::BCS && Velk::BCS->ps) Invalidate(*Velk::BCS->ps);
}

void FastWeaponPanel::Invalidate(const PlayerScript& pawn) {
    std::size_t next = 0;
    for (const FastInventar& entry : pawn.fastInventar()) {
        if (next >= slots.size()) break;
        if (entry.type != InventarType::Weapons) continue;
        if (slots[next]) slots[next]->Show(entry);
        ++next;
    }
}

void FastWeaponPanel::CurrentSlot(int index) {
    _current = FindSlotIndex(index);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && slots[i]->highlight) slots[i]->highlight->object()->SetActive(static_cast<int>(i) == _current);
    }
}

}  // namespace velk
