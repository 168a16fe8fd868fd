#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/velk_task.h"

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

/// The small 3D room of the menu scene in which the arsenal shows one weapon, item or charm at a time, drawn by its
/// own camera into a square picture that a screen lays into its layout. Models are made once per kind and number from
/// the catalogue's templates, on the layer "MenuRoom", and then only switched on and off; making one waits for the
/// content downloads and the thing's assets, so it runs as a routine, and a newer request of the same kind cancels an
/// older one still waiting.
namespace velk {

class WeaponsRoom : public engine::Component {
public:
    enum class ItemPreviewType { Weapon = 0, Item = 1, Breloque = 2, Dress = 3 };
    static constexpr int kPictureSize = 1000;
    static constexpr int kKinds = 4;

    /// The models of one kind made so far, by number, and the one that should be seen (-1 for none).
    struct CachedObjectsStruct {
        ItemPreviewType previewType = ItemPreviewType::Weapon;
        int currentItemId = -1;
        std::map<int, engine::Ref<engine::Object>> gameObjects;
    };

    static void Describe(engine::Type<WeaponsRoom>& type);
    static engine::Ref<WeaponsRoom> Instance();
    /// A weapon's display model: the shop model of its template, else the one held in third person; null without a
    /// template.
    static engine::Ref<engine::Object> DisplayModelOf(int weaponId);
    /// A display model shows the weapon at rest.
    static void HideMuzzleFlashes(engine::Object& model);
    /// Dresses a weapon's display model, in this room, on the home stand or in the pass's preview: the skin of
    /// `setup[0]` (-1 for the weapon's own look), the parts of the other slots and the counter of a stattrack skin;
    /// its charm swings `breloqueMul` times livelier than in hands.
    static void DressDisplay(engine::Object& model, int weaponId, std::span<const int> setup, float breloqueMul);
    /// The name of the routine that makes models of that kind; empty for a kind that has none.
    static std::string GetProcessAlias(ItemPreviewType type);

    /// Holds the models; screens turn it.
    engine::Ref<engine::Object> turntable;
    engine::Ref<engine::Camera> camera;
    /// How much livelier a charm swings in the room than in hands.
    float breloqueMul = 10;

    /// The weapon setup shown: skin, sight, muzzle, light, ammunition, charm and counter.
    const std::array<int, 7>& setup() const { return _setup; }
    int CurrentWeaponId() const { return _cachedObjects[static_cast<int>(ItemPreviewType::Weapon)].currentItemId; }
    int CurrentWeaponSkinId = -1;
    /// What the camera draws, for a screen's texture widget.
    std::shared_ptr<engine::Texture> picture() const;

    /// Shows a weapon with the setup the player applied to it.
    void onSelectWeapon(int weaponId);
    void onSelectItem(int itemId) { ShowItemObject(itemId, ItemPreviewType::Item); }
    void OnSelectBreloque(int id) { ShowItemObject(id, ItemPreviewType::Breloque); }
    /// Shows a weapon with the setup the player applied to it, one slot replaced; a slot outside 0 to 6 replaces
    /// nothing.
    void ChangeUpgrade(int weaponId, int slot, int upgradeId);
    /// Shows a weapon in a skin alone, without the player's parts: a reward's look.
    void ShowSkin(int weaponId, int skinId);
    /// Dresses the shown weapon again from `setup` and `CurrentWeaponSkinId`.
    void Redraw() { ChangeSkin({}); }
    /// Makes `id` of that kind the only model shown, making it when needed; a negative id shows nothing of it.
    void ShowItemObject(int id, ItemPreviewType type);
    /// The record of that kind; an empty one, with an error logged, for a kind the room does not know.
    CachedObjectsStruct& GetCachedStruct(ItemPreviewType type);
    /// The model of that kind and number once it is made; null before.
    engine::Ref<engine::Object> CachedModel(ItemPreviewType type, int id);
    /// The routine that makes models, when one is under way.
    const data::VelkTask& instantiateProcess() const { return _instantiateProcess; }

    void Wake() override;
    void Destroy() override;

private:
    void CopyPlayerSetup(int weaponId);
    /// Dresses `currentGO`, or without one the shown weapon, in `CurrentWeaponSkinId` and the parts of `setup`.
    void ChangeSkin(engine::Ref<engine::Object> currentGO);
    /// Gives a part marker whose object is named like a modification's model that modification's id.
    static void MapPrefab(engine::Object& roomWeapon);
    void InstantiateObject(ItemPreviewType type, int id);
    engine::Routine InstantiateWeapon(int id);
    engine::Routine InstantiateItem(int id);
    engine::Routine InstantiateBreloque(int id);
    /// Waits for the downloads and the thing's assets, then makes the model from `original` and keeps it.
    engine::Routine WaitForAssets(ItemPreviewType type, int id);
    /// Puts a new model of `original` on the turntable, keeps it under its number and hides it when another became
    /// current meanwhile; null, logged, without a template.
    engine::Ref<engine::Object> Place(ItemPreviewType type, int id, engine::Ref<engine::Object> original);

    std::array<int, 7> _setup{-2, -2, -2, -2, -2, -2, -2};
    std::array<CachedObjectsStruct, kKinds> _cachedObjects;
    CachedObjectsStruct _noRecord;
    data::VelkTask _instantiateProcess;
    std::shared_ptr<engine::RenderTexture> _picture;
};

}  // namespace velk
