#pragma once

#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"

/// The weapon row of the battle HUD: a slot per weapon of the own pawn's quick slots, numbered by the key that draws
/// it, with the drawn one highlighted.
namespace velk {

class PlayerScript;

/// One slot: its number, the name of what it holds, and the highlight of the chosen one.
class SlotItem : public engine::Component {
public:
    static void Describe(engine::Type<SlotItem>& type);

    void Show(FastInventar item);
    FastInventar invItem() const { return _invItem; }

    engine::Ref<engine::Label> id;  // optional
    engine::Ref<engine::Label> itemname;
    engine::Ref<engine::Sprite> highlight;

private:
    FastInventar _invItem{InventarType::None, -1};
};

/// Walks the quick slots in order and puts each weapon into the next panel slot; later slots keep what they showed.
class FastWeaponPanel : public engine::Component {
public:
    static void Describe(engine::Type<FastWeaponPanel>& type);

    void Update() override;
    void Invalidate(const PlayerScript& pawn);
    /// Highlights the panel slot of quick slot `index`.
    void CurrentSlot(int index);
    /// Slot 6 sits in panel slot 3.
    static int FindSlotIndex(int index) { return index == 6 ? 3 : index; }

    std::vector<engine::Ref<SlotItem>> slots;

private:
    int _current = -1;
};

}  // namespace velk
