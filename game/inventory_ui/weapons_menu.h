#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/widget.h"
#include "game/weapons/weapon_params_obj.h"

/// The arsenal, the tabs "Arsenal_menu" and "ARSENAL_QD": every weapon of the weapon table and the grenades, by
/// group, with the chosen one turning in the preview room beside its statistics, and the purchase of a weapon.
namespace velk {

enum class SlotKind;
class WeaponItem;
class WeaponInfo;
class WeaponsRoom;
class ItemDescIcon;

/// An item's entry in a menu list: it reports its click to the screen that owns it.
class EquipItem : public engine::Component {
public:
    static void Describe(engine::Type<EquipItem>& type);

    engine::Ref<ItemDescIcon> icon;
    engine::Ref<engine::Sprite> checkmark;
    engine::Ref<engine::Object> isSetSprite;  // optional: the mark of the thing in the slot being filled
    int itemId = 0;

    bool selected() const { return _selected; }
    void SetSelected(bool value);
    bool isSet() const { return _isSet; }
    void SetIsSet(bool value);
    void OnClick();

private:
    bool _selected = false;
    bool _isSet = false;
};

class WeaponsMenu : public engine::Component {
public:
    // The filters, by their place in `filters`.
    enum Filter { Guns = 0, Pistols = 1, Melee = 2, Grenades = 3, Special = 4 };

    static void Describe(engine::Type<WeaponsMenu>& type);
    static engine::Ref<WeaponsMenu> Instance();
    /// The filter that lists a weapon group.
    static Filter FilterOf(WeaponGroup group);
    /// Whether a quick slot of that kind may take what the filter lists.
    static bool Offers(SlotKind kind, int filter);
    /// Whether the weapon's entry is listed under the filter: one of its group, held or not hidden.
    static bool ListedUnder(int weaponId, int filter);

    engine::Ref<engine::Camera> camera;
    engine::Ref<WeaponsRoom> roomWeapon;
    engine::Ref<engine::UiTexture> preview;  // shows the room's picture
    engine::Ref<engine::Grid> _grid;
    engine::Ref<engine::Object> weaponTemplate, itemTemplate;
    engine::Ref<WeaponInfo> info;
    engine::Ref<engine::Label> infoItem;          // the name of a weapon with modifications
    engine::Ref<engine::Label> weaponNameSimple;  // the name of anything else
    std::vector<engine::Ref<engine::Toggle>> filters;
    engine::Ref<engine::Object> buyButton;
    engine::Ref<engine::Label> priceLabel;
    engine::Ref<engine::Object> ownedMark;
    engine::Ref<engine::Object> useButton, usedMark;  // shown while a quick slot is being filled
    engine::Ref<engine::Object> reviewButton;         // the chosen weapon's progress
    engine::Ref<engine::Object> _customizeButton;     // the chosen weapon's skins, hidden for grenades
    engine::Ref<engine::Object> unlockButton;         // opens a weapon above the player's level early
    engine::Ref<engine::Label> unlockMoney;           // the silver that it costs
    int selectedSlot = 0;
    int _currentFISlot = -1;   // the quick slot being filled, -1 when the arsenal was opened for itself
    float newWpnRotation = 0;  // degrees

    /// Opened for a quick slot of the set: only the filters of what fits it show, starting with that of the weapon
    /// it holds.
    void HideButtons(SlotKind kind, int slot);
    void onSelectWeapon(const engine::Ref<WeaponItem>& entry);
    void onSelectItem(const engine::Ref<EquipItem>& entry);
    void onFilter();
    void SelectItems(int filter);
    void onBuyClick();
    void onBuyWeapon(int weaponId);
    /// Puts the chosen weapon, when owned, into the quick slot being filled, and saves the sets.
    void onUseClick();
    /// Opens the chosen weapon's progress.
    void OnReviewClick();
    /// Opens the chosen weapon ahead of the player's level: the unlock dialog, priced by the weapon's level.
    void onUnlockClick();
    /// The broadcasts "WeaponsUpdate", "ItemsCubesUpdate" and "UnlockEvent".
    void WeaponsUpdate();
    void OnDrag(engine::Vec2 delta);

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;
    void Destroy() override;

private:
    void MakeWeaponEntries();
    void MakeItemEntries();
    void RepositionFilters();
    /// Whether the filter lists anything: the special weapons that only battles hand out leave theirs empty.
    static bool Lists(int filter);
    /// The price and the buy and unlock buttons of the chosen weapon.
    void ShowPurchase();
    /// The weapon in the quick slot being filled; -1 for none.
    int SlotWeapon() const;

    std::vector<engine::Ref<WeaponItem>> weaponItems;
    std::vector<engine::Ref<EquipItem>> equipItems;
    engine::Ref<WeaponItem> selectedWeapon;
    engine::Ref<EquipItem> _selectedEquipItem;
};

/// A drag over the preview turns the room of the screen above it: the arsenal or the weapon view.
class RoomDragArea : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<RoomDragArea>& type);
    bool WantsDrag() const override { return true; }
    void OnDrag(engine::Vec2 delta) override;
};

}  // namespace velk
