#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/widget.h"
#include "game/core/items/item_descriptors.h"
#include "game/hud/menus/item_tiles.h"

/// The weapon-skin screen, the tabs "WSKINS_QD" and "wskins_menu": the weapon that the preview room shows, dressed
/// slot by slot. A row of slot toggles chooses the slot (skin, sight, muzzle, light, ammunition, charm, counter), a
/// grid lists what fits that slot on that weapon; choosing an entry previews it in the room at once and offers what
/// fits: use it when owned, buy it with gold. "Use" sends the room's whole setup and dresses the home stand.
namespace velk {

class WeaponUpgradeInfo;
class WeaponsRoom;

/// An entry of the skin screen: a skin, a modification or a charm of the screen's weapon, or the empty slot (skin
/// id -1).
class WSkinItem : public WeaponItem {
public:
    static void Describe(engine::Type<WSkinItem>& type);

    engine::Ref<engine::UiTexture> collectionIco;
    engine::Ref<engine::Label> _stattrackLabel;  // optional
    engine::Ref<engine::Label> _countLabel;      // charms: free and owned copies

    /// -1 for the empty entry, else the descriptor's slot.
    int SkinGroup() const;
    /// The skin id itself when negative; else the place of its descriptor among the weapon's upgrades, -1 when
    /// absent.
    int UpgradeId() const;
    /// The weapon level that the weapon's upgrade record asks for; -1 without a record.
    int NeedLevel() const;
    bool LockedByLvl() const;

    void UpdateURI() override;
    void ShowLock() override;
    std::string GetName() const override;
    void OnClick() override;
};

/// On each slot toggle: the picture of what the player's applied setup holds in that slot.
class WeaponModToggle : public engine::Component {
public:
    static void Describe(engine::Type<WeaponModToggle>& type);

    engine::Ref<engine::UiTexture> ModeTexture;
    engine::Ref<engine::Object> EmptySprite;
    WeaponUpgradeGroup _modeGroup = WeaponUpgradeGroup::Skin;
    int _weaponId = -1;

    /// The applied value of the slot on the weapon.
    int modeId() const;
    void SetWeaponId(int weaponId);
    void SetModeGroup(WeaponUpgradeGroup group) { _modeGroup = group; }
    void UpdateSetup();
    void SetSkinTex();
    void SetModeTex();
};

class WSkinsMenu : public engine::Component {
public:
    static constexpr int kSlots = 7;

    static void Describe(engine::Type<WSkinsMenu>& type);
    static engine::Ref<WSkinsMenu> Instance();
    /// Whether the room's setup may be applied to the weapon: its skin and charm owned for it, its sight and muzzle
    /// within one level above the weapon's.
    static bool CheckValidity(int weaponId);

    engine::Ref<engine::Camera> camera;
    engine::Ref<WeaponUpgradeInfo> wpui;     // the weapon's statistics without and with the chosen entry
    engine::Ref<engine::Object> roomWeapon;  // turns with dragging; the room's turntable when unset
    engine::Ref<engine::UiTexture> preview;  // shows the room's picture
    engine::Ref<engine::Label> weaponName;   // the chosen entry's name
    engine::Ref<engine::Grid> grid;
    engine::Ref<engine::Object> itemPrefab;  // an entry template carrying a WSkinItem
    engine::Ref<engine::Object> findBtn, findInBpBtn, marketBtn;
    engine::Ref<engine::Object> buyBtn;
    engine::Ref<engine::Label> priceLabel;  // on the buy button
    engine::Ref<engine::Object> useButton;
    engine::Ref<engine::Object> appliedMark;           // shown while the chosen entry is the applied one
    std::vector<engine::Ref<engine::Toggle>> filters;  // one per slot, in slot order
    engine::Ref<engine::Object> DragObj;
    engine::Ref<engine::Label> infoUpgrage;  // the shop description of the chosen entry
    engine::Ref<engine::Label> rangLock;     // the level note of a locked entry
    engine::Ref<engine::Grid> FiltersGrid;
    engine::Ref<engine::Label> rareLabel;
    int selectedSlot = 0;
    float zoomFieldOfView = 30;
    float newWpnRotation = 0;  // degrees

    const std::vector<engine::Ref<WeaponModToggle>>& modsToggles() const { return _modsToggles; }
    engine::Ref<WSkinItem> selectedItem() const { return _selectedItem; }
    engine::Ref<WSkinItem> defItem() const { return _defItem; }
    /// The entries made so far, by registry id; entries of other weapons are hidden.
    const std::vector<engine::Ref<WSkinItem>>& items() const { return _items; }

    void onSelectWeapon(const engine::Ref<WSkinItem>& item);
    void SelectWeapon(const engine::Ref<WSkinItem>& item);
    void SelectItems();
    /// Also the broadcasts "WeaponsUpdate" and "ItemsCubesUpdate".
    void WeaponsUpdate();
    void UpdateModToggles();
    void onFilter();
    void onUseClick();
    void onBuyClick();
    /// Opens the case that drops the chosen skin.
    void onFindClick();
    /// Opens the battle pass, whose season rewards the chosen skin.
    void onFindInBPClick();
    /// Opens the offers of the chosen skin on the player market.
    void onMarketClick();
    void onBuyWeapon(int weaponId);
    void cbBuySkin();
    void OnDrag(engine::Vec2 delta);
    void onDragPress(bool pressed);
    /// Whether the running season of the battle pass rewards the skin.
    bool isInBP(int skinId);

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;
    void Destroy() override;

private:
    engine::Ref<WeaponsRoom> room() const;
    int CurrentWeapon() const;
    /// Availability of a skin on a weapon for the buttons: owned (charms: a copy not in use), or not.
    bool Owned(int skinId, int weaponId) const;

    std::vector<engine::Ref<WSkinItem>> _items;
    std::vector<engine::Ref<WeaponModToggle>> _modsToggles;
    std::vector<std::shared_ptr<WSkinDescObj>> upgrades;
    engine::Ref<WSkinItem> _defItem;
    engine::Ref<WSkinItem> _selectedItem;
    float _defFieldOfView = 0;
    float fieldOfView = 0;
    std::optional<std::vector<int>> _bpWeaponsIds;
};

/// A drag over the skin screen's preview turns the weapon; releasing it shows the panels again.
class WSkinsDragArea : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<WSkinsDragArea>& type);
    bool WantsDrag() const override { return true; }
    void OnDrag(engine::Vec2 delta) override;
    void OnPress(bool pressed) override;
};

}  // namespace velk
