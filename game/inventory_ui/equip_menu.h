#pragma once

#include <array>
#include <vector>

#include "engine/render/camera.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/backend/quick_slots.h"
#include "game/core/items/fast_inventar.h"
#include "game/inventory_ui/character/char_menus.h"

/// The equipment screen, the tabs "inventory_menu" and "INVENTORY_MENU_QD": the quick slots of the selected loadout
/// set around the room character, and the toggles of the three sets. Each slot is a button that opens the screen
/// which fills a slot of its kind: the arsenal for weapons, the items screen for items, the character list for the
/// character.
namespace velk {

enum class SlotKind;
enum class WeaponGroup;
enum class ShopItemType;
class SlotItem;

/// What fits a quick slot, as plain rules over the catalogue's groups and types.
namespace slot_rules {

/// A melee weapon fits a MELEE slot, a pistol a PISTOL slot, every other group a GUN slot.
bool WeaponFits(WeaponGroup group, SlotKind kind);
/// Cases never fit; damage fits EXPLOSIVE and ANY, health ITEM and ANY, any other type ANY only.
bool ItemFits(ShopItemType type, SlotKind kind);

}  // namespace slot_rules

class EquipMenu : public CharRoomMenu {
public:
    static void Describe(engine::Type<EquipMenu>& type);

    static constexpr int kSlots = 7;  // three weapons, three items and the character

    engine::Ref<engine::Camera> camera;                // the room's camera, the home view's when none is set
    std::vector<engine::Ref<engine::Button>> filters;  // a button per slot, in slot order
    std::vector<engine::Ref<SlotItem>> slots;          // what each slot holds, in slot order
    int clothesTypeNum = 0;                            // the slot being filled

    /// What a slot of the set shows: its value, and for the character slot the skin that the character wears.
    static FastInventar Shown(const QuickSlotSets::Set& set, int slot);

    /// The item kind that a slot takes, by its place.
    static InventarType SlotType(int slot);

    /// The owned weapons that fit a slot of that kind, in the order given.
    static std::vector<int> filterKind(const std::vector<int>& weapons, SlotKind kind);
    /// The owned items that fit a slot of that kind, in the order given.
    static std::vector<int> filterItemKind(const std::vector<int>& items, SlotKind kind);

    /// Puts the value into a slot of the selected set; a slot that held the same value before is emptied, since a
    /// thing is carried once.
    static void PutIntoSlot(FastInventar value, int slot);

    /// A slot's button: opens the screen that fills it.
    void onFilter();
    void OpenSlot(int slot);
    /// Shows the slots of the selected set and dresses the room character.
    void ItemsUpdate();
    void UpdateChar() { ItemsUpdate(); }

    void Start() override;
    void Enable() override;
    void Disable() override;

private:
    bool started = false;
};

/// The toggle of one loadout set: its number and the pictures of its first weapon and its character. Switching it on
/// makes its set the selected one, on the server too.
class SetItem : public engine::Component {
public:
    static void Describe(engine::Type<SetItem>& type);

    int index = 0;                                        // 0, 1 or 2
    std::vector<engine::Ref<engine::UiTexture>> tx;       // slot 0, then slot 6
    std::vector<engine::Ref<engine::Sprite>> rareSprite;  // tinted with the rarity of each picture's slot
    engine::Ref<engine::Label> setLabel;

    /// The quick slot that picture `i` shows.
    static int PreviewSlot(int i) { return i == 0 ? 0 : 6; }

    void onChange();
    void Invalidate();
    void ItemsUpdate() { Invalidate(); }

    void Wake() override;
    void Start() override;
    void Enable() override;

private:
    engine::Routine WaitForIcons();

    engine::Ref<engine::Toggle> _tg;
    engine::Ref<EquipMenu> _menu;
};

}  // namespace velk
