#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/core/items/fast_inventar.h"

/// The items screen, the tab "items3d_menu": the consumables (grenades, kits, plates) by page, the one in the quick
/// slot being filled marked, and the chosen one turning in the preview room; it puts an owned item into the slot and
/// opens the purchase of one. The purchase dialog "dialog_buy_item" is here too.
namespace velk {

enum class SlotKind;
class EquipItem;
class ItemDescIcon;
class WeaponsRoom;

class Items3DMenu : public engine::Component {
public:
    static void Describe(engine::Type<Items3DMenu>& type);

    /// The pages shown for a quick slot of that kind: those that list an item fitting it. `pages` holds, for each
    /// listed item, its page and whether it fits.
    struct PageEntry {
        int page = 0;
        bool fits = false;
    };
    static std::vector<bool> VisiblePages(const std::vector<PageEntry>& listed, int pageCount);
    /// The page shown first: that of the held item when it is shown, else the first shown; -1 when none is.
    static int StartPage(const std::vector<bool>& visible, int heldPage);

    std::vector<engine::Ref<engine::Toggle>> filters;  // one per item page, in page order
    engine::Ref<engine::Camera> camera;
    engine::Ref<WeaponsRoom> roomWeapon;
    engine::Ref<engine::UiTexture> preview;  // shows the room's picture
    engine::Ref<engine::Grid> grid;          // the page toggles
    engine::Ref<engine::Grid> container;
    engine::Ref<engine::Object> itemTemplate;
    engine::Ref<engine::Object> buyBtn, useBtn, usedMark;
    engine::Ref<engine::Label> itemname, amount, rangLock;
    int selectedSlot = 0;  // the page shown
    float newWpnRotation = 0;

    void HideButtons(SlotKind kind, int index);
    void onFilter();
    /// An entry's click makes it the chosen one, which the buttons act on.
    void onSelectItem(const engine::Ref<EquipItem>& entry);
    void onUseClick();
    void onBuyClick();
    void onBuyItem(int itemId);
    /// The broadcasts "WeaponsUpdate" and "ItemsCubesUpdate".
    void WeaponsUpdate();
    void OnDrag(engine::Vec2 delta);

    void Wake() override;
    /// Asks for the packs of the battle's item objects and of the menu's models.
    void Start() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

private:
    void MakeEntries();
    void SelectItems();
    /// The chosen item's name, count, level lock and buttons.
    void ShowChosen();
    bool Listed(int item) const;
    SlotKind kind_{};
    int _fastInvSlot = -1;
    std::vector<engine::Ref<EquipItem>> items;  // by item number, none where the item is not listed
    engine::Ref<EquipItem> selecteditem;
};

}  // namespace velk
