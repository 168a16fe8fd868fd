#pragma once

#include <array>
#include <map>
#include <memory>

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

/// The small 3D room of the menu scene in which the arsenal shows one weapon or item at a time, drawn by its own
/// camera into a square picture that a screen lays into its layout. Models are made once per kind and number from the
/// catalogue's templates, on the layer "MenuRoom", and then only switched on and off.
namespace velk {

class WeaponsRoom : public engine::Component {
public:
    enum class ItemPreviewType { Weapon = 0, Item = 1, Breloque = 2, Dress = 3 };
    static constexpr int kPictureSize = 1000;

    static void Describe(engine::Type<WeaponsRoom>& type);
    static engine::Ref<WeaponsRoom> Instance();
    /// A weapon's display model: the shop model of its template, else the one held in third person; null without a
    /// template.
    static engine::Ref<engine::Object> DisplayModelOf(int weaponId);
    /// A display model shows the weapon at rest.
    static void HideMuzzleFlashes(engine::Object& model);

    /// Holds the models; screens turn it.
    engine::Ref<engine::Object> turntable;
    engine::Ref<engine::Camera> camera;

    /// The weapon setup shown: skin, sight, muzzle, light, ammunition, charm and counter.
    const std::array<int, 7>& setup() const { return _setup; }
    int CurrentWeaponId() const { return _current[static_cast<int>(ItemPreviewType::Weapon)]; }
    int CurrentWeaponSkinId = -1;
    /// What the camera draws, for a screen's texture widget.
    std::shared_ptr<engine::Texture> picture() const;

    /// Shows a weapon with the setup the player applied to it.
    void onSelectWeapon(int weaponId);
    /// Shows a weapon with the setup the player applied to it, one slot replaced; a slot outside 0 to 6 replaces
    /// nothing.
    void ChangeUpgrade(int weaponId, int slot, int upgradeId);
    /// Dresses the shown weapon again from `setup` and `CurrentWeaponSkinId`.
    void Redraw() { ChangeSkin({}); }
    /// Makes `id` of that kind the only model shown, making it when needed; a negative id shows nothing of it.
    void ShowItemObject(int id, ItemPreviewType type);
    /// A charm alone.
    void OnSelectBreloque(int id) { ShowItemObject(id, ItemPreviewType::Breloque); }

    void Wake() override;
    void Destroy() override;

private:
    void CopyPlayerSetup(int weaponId);
    /// Dresses `currentGO`, or without one the shown weapon, in `CurrentWeaponSkinId` and the parts of `setup`.
    void ChangeSkin(engine::Ref<engine::Object> currentGO);
    /// Shows the parts of the weapon that `setup` holds, and its rails under a sight.
    void ActivateModifications(engine::Object& weaponGO);
    /// Null when the catalogue has no model for it.
    engine::Ref<engine::Object> MakeModel(ItemPreviewType type, int id);

    std::array<int, 7> _setup{-2, -2, -2, -2, -2, -2, -2};
    std::array<int, 4> _current{-1, -1, -1, -1};
    std::array<std::map<int, engine::Ref<engine::Object>>, 4> _models;
    std::shared_ptr<engine::RenderTexture> _picture;
};

}  // namespace velk
