#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"

/// The weapon view, the tab "ViewWeaponMenu": one weapon large in the preview room, turned by dragging, with its
/// modifications down the side. Choosing one mounts it on the preview and compares the statistics without and with
/// it; one not yet held is bought for its price, one held is put on the weapon with the apply button.
namespace velk {

class ItemDescIcon;
class WeaponsRoom;
class WeaponUpgradeInfo;

/// A modification's tile in the weapon view: its icon, name and rarity, and its price or state.
class WeaponModItem : public engine::Component {
public:
    static void Describe(engine::Type<WeaponModItem>& type);

    engine::Ref<ItemDescIcon> icon;
    engine::Ref<engine::Label> stateLabel;
    engine::Ref<engine::Sprite> checkmark;  // the tile shown in the room
    int skinId = -1;
    int weaponId = -1;

    /// Price, held, mounted or the weapon level it needs.
    void Invalidate(bool chosen);
    void OnClick();
};

class ViewWeaponMenu : public engine::Component {
public:
    static void Describe(engine::Type<ViewWeaponMenu>& type);

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Label> weaponName;
    engine::Ref<WeaponsRoom> roomWeapon;
    engine::Ref<engine::Object> DragObj;
    engine::Ref<engine::Label> rareLabel;
    engine::Ref<engine::Object> btn;  // the bar of the apply and buy buttons
    engine::Ref<engine::Label> fullNameLabel, colectionLabel;
    engine::Ref<engine::Object> _applyButton;
    float newWpnRotation = 0;  // degrees

    engine::Ref<engine::UiTexture> preview;  // shows the room's picture
    engine::Ref<WeaponUpgradeInfo> info;
    engine::Ref<engine::Object> grid, modTemplate;
    engine::Ref<engine::Object> buyButton;
    engine::Ref<engine::Label> priceLabel, lockLabel;

    /// Opens on a weapon with the setup the player applied to it, and lists its modifications.
    void ShowWeapon(int weaponId);
    /// Shows a skin or a modification on its weapon, or a charm alone.
    void ShowSkin(int skinId, bool showApplyBtn);
    /// Puts the setup shown in the room on the weapon (request 702).
    void OnApplyClick();
    /// Buys the modification shown (request 701).
    void OnBuyClick();
    void CloseTab();
    /// A statistic's row: the weapon parameter dialog for damage, accuracy, fire interval or clip.
    void OnParamsClick(int numParam);
    void OnDrag(engine::Vec2 delta);
    /// The broadcasts "ItemsCubesUpdate" and "WeaponsUpdate": holdings or the applied setup changed.
    void Refresh();

    /// Whether the room's setup may go on the weapon: the weapon and every part of it held, and the sight and the
    /// muzzle opened by the weapon's level.
    static bool CheckValidity(int weaponId);

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

private:
    void ShowActions(bool showApplyBtn);

    std::vector<engine::Ref<WeaponModItem>> _items;
    float _defFieldOfView = 30;  // the room camera's own, taken when the view wakes
    int _weaponId = -1;
    int _skinId = -1;
    bool _showApply = false;
};

}  // namespace velk
