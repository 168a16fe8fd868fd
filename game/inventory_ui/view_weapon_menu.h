#pragma once

#include "engine/render/camera.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"

/// The weapon view, the tab "ViewWeaponMenu": one weapon skin on its weapon, or a charm alone, large in the preview
/// room and turned by dragging, with its full name, rarity and collection. Opened with the apply button, it puts the
/// shown setup on the weapon.
namespace velk {

class WeaponsRoom;

class ViewWeaponMenu : public engine::Component {
public:
    static void Describe(engine::Type<ViewWeaponMenu>& type);

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Label> weaponName;
    engine::Ref<WeaponsRoom> roomWeapon;
    engine::Ref<engine::Object> DragObj;
    engine::Ref<engine::Label> rareLabel;
    engine::Ref<engine::Object> btn;  // the bar of the apply button
    engine::Ref<engine::Label> fullNameLabel, colectionLabel;
    engine::Ref<engine::Object> _applyButton;
    float newWpnRotation = 0;  // degrees

    engine::Ref<engine::UiTexture> preview;  // shows the room's picture

    /// Called right after the tab opens: a skin on its weapon, a charm alone, or anything else on the shown weapon.
    void ShowSkin(int skinId, bool showApplyBtn);
    /// Puts the setup shown in the room on the weapon (request 702).
    void OnApplyClick();
    /// The backend's answer to it: a message box says whether the skin is on the weapon now.
    void UseWeaponSkinDone(const std::string& answer);
    void CloseTab();
    void OnDrag(engine::Vec2 delta);

    /// Whether the room's setup may go on the weapon: the weapon and every part of it held, and the sight and the
    /// muzzle opened by the weapon's level.
    static bool CheckValidity(int weaponId);

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

private:
    int _putOnSkin = -1, _putOnWeapon = -1;  // what the last click put on
    float _defFieldOfView = 40;              // the room camera's own, taken when the view wakes
};

}  // namespace velk
