#include "game/inventory_ui/weapons_room.h"

#include "engine/base/log.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/velk.h"
#include "game/ui/widgets/cell_items.h"
#include "game/weapons/mod_markers.h"
#include "game/weapons/skin_effects.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

engine::Ref<WeaponsRoom> liveRoom;

constexpr std::string_view kRoomLayer = "MenuRoom";
constexpr float kBreloqueMul = 10;  // how much livelier a charm swings in the room

/// An item's display model is its template's child "model", without the item's behaviour.
engine::Ref<engine::Object> ItemModelOf(int itemId) {
    engine::Ref<engine::Object> item = Velk::RM.gameItemsGO[itemId];
    if (!item) return {};
    for (engine::Object* child : item->childList()) {
        if (child->name() == "model") return child;
    }
    return {};
}

constexpr float kShownSize = 0.9f;  // units that the longest side of a model may fill
constexpr float kMostGrowth = 2;    // a small thing grows, but stays smaller than a gun

engine::Bounds BoundsOf(engine::Object& model) {
    engine::Bounds bounds;
    for (const engine::Ref<engine::Renderer>& renderer : model.GetAllInChildren<engine::Renderer>()) {
        engine::Bounds part = renderer->worldBounds();
        if (part.empty()) continue;
        bounds.Include(part.min);
        bounds.Include(part.max);
    }
    return bounds;
}

/// Scales a model to the room's size and moves the middle of its boxes onto the turntable's axis, whatever its grip
/// offset.
void FitOnTurntable(engine::Object& model) {
    engine::Bounds bounds = BoundsOf(model);
    if (bounds.empty()) return;
    engine::Vec3 size = bounds.size();
    float longest = std::max({size.x, size.y, size.z});
    if (longest > 0) model.SetLocalScale(model.localScale() * std::min(kShownSize / longest, kMostGrowth));
    bounds = BoundsOf(model);
    model.SetPosition(model.position() - (bounds.center() - model.parent()->position()));
}

}  // namespace

void WeaponsRoom::Describe(engine::Type<WeaponsRoom>& type) {
    type.Field("turntable", &WeaponsRoom::turntable).Needed().Field("camera", &WeaponsRoom::camera).Needed();
}

engine::Ref<WeaponsRoom> WeaponsRoom::Instance() { return liveRoom; }

engine::Ref<engine::Object> WeaponsRoom::DisplayModelOf(int weaponId) {
    engine::Ref<engine::Object> weapon = Velk::RM.charWeaponsGO[weaponId];
    engine::Ref<WeaponScript> script = weapon ? weapon->Get<WeaponScript>() : nullptr;
    if (!script) return {};
    return script->shopGoPrefab ? script->shopGoPrefab : script->thirdPersonGO;
}

void WeaponsRoom::HideMuzzleFlashes(engine::Object& model) {
    for (engine::Object* child : model.childList()) {
        for (engine::Object* part : child->childList()) {
            if (part->name().starts_with("Muzzle")) part->SetActive(false);
        }
    }
}

void WeaponsRoom::Wake() {
    liveRoom = this;
    _picture = std::make_shared<engine::RenderTexture>(engine::Vec2Int{kPictureSize, kPictureSize});
    if (camera) camera->targetTexture = _picture;
}

void WeaponsRoom::Destroy() {
    if (liveRoom.get() == this) liveRoom = {};
}

std::shared_ptr<engine::Texture> WeaponsRoom::picture() const { return _picture ? _picture->texture() : nullptr; }

void WeaponsRoom::CopyPlayerSetup(int weaponId) {
    GameParamsScript* profile = Velk::GPS.get();
    if (profile && weaponId >= 0 && weaponId < std::ssize(profile->weaponsCurrentSkin)) {
        std::copy_n(profile->weaponsCurrentSkin[weaponId].begin(), _setup.size(), _setup.begin());
    } else {
        _setup.fill(-1);
    }
}

void WeaponsRoom::onSelectWeapon(int weaponId) {
    if (Velk::GPS) Velk::GPS->CheckBreloqueValid(weaponId);
    CopyPlayerSetup(weaponId);
    CurrentWeaponSkinId = _setup[0];
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    if (CurrentWeaponSkinId >= 0 && (!registry || registry->weaponId(CurrentWeaponSkinId) != weaponId)) {
        CurrentWeaponSkinId = -1;
    }
    ShowItemObject(weaponId, ItemPreviewType::Weapon);
    ChangeSkin({});
}

void WeaponsRoom::ChangeUpgrade(int weaponId, int slot, int upgradeId) {
    CopyPlayerSetup(weaponId);
    if (slot >= 0 && slot < std::ssize(_setup)) _setup[slot] = upgradeId;
    CurrentWeaponSkinId = _setup[0] >= 0 ? _setup[0] : -1;
    ShowItemObject(weaponId, ItemPreviewType::Weapon);
    ChangeSkin({});
}

void WeaponsRoom::ChangeSkin(engine::Ref<engine::Object> currentGO) {
    int w = CurrentWeaponId();
    if (!currentGO) {
        if (w < 0) return;
        auto found = _models[static_cast<int>(ItemPreviewType::Weapon)].find(w);
        if (found == _models[static_cast<int>(ItemPreviewType::Weapon)].end() || !found->second) return;
        currentGO = found->second;
    }
    currentGO->GetOrAdd<SkinnedDisplay>()->Dress(w, CurrentWeaponSkinId);
    ActivateModifications(*currentGO);
    currentGO->SendDown("BreloqueVelocityMul", kBreloqueMul);
    currentGO->SendDown("PrepareMenu", w);
    currentGO->SetActive(false);
    currentGO->SetActive(true);
}

void WeaponsRoom::ActivateModifications(engine::Object& weaponGO) {
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    ShowModifications(weaponGO, _setup,
                      registry && CurrentWeaponSkinId > 0 && registry->IsStattrackSkin(CurrentWeaponSkinId));
}

void WeaponsRoom::ShowItemObject(int id, ItemPreviewType type) {
    int kind = static_cast<int>(type);
    for (int other = 0; other < std::ssize(_current); ++other) {
        int shown = _current[other];
        bool same = other == kind;
        if (same && shown == id) break;
        if (shown >= 0) {
            if (auto found = _models[other].find(shown); found != _models[other].end() && found->second) {
                found->second->SetActive(false);
            }
        }
        _current[other] = -1;
    }
    if (id < 0 || _current[kind] == id) {
        if (id >= 0 && _models[kind][id]) _models[kind][id]->SetActive(true);
        return;
    }
    _current[kind] = id;
    engine::Ref<engine::Object>& model = _models[kind][id];
    if (!model) model = MakeModel(type, id);
    if (model) model->SetActive(true);
}

engine::Ref<engine::Object> WeaponsRoom::MakeModel(ItemPreviewType type, int id) {
    engine::Ref<engine::Object> original = type == ItemPreviewType::Weapon ? DisplayModelOf(id)
                                           : type == ItemPreviewType::Item ? ItemModelOf(id)
                                                                           : nullptr;
    if (!original || !turntable) {
        engine::Log("weapons room: no model to show for {} {}", static_cast<int>(type), id);
        return {};
    }
    engine::Ref<engine::Object> model = engine::Instantiate(original, turntable);
    model->SetLocalPosition(engine::Vec3(0));
    model->SetLocalRotation(engine::Quat());
    HideMuzzleFlashes(*model);
    model->SetLayerInTree(engine::LayerNamed(kRoomLayer).value_or(0));
    FitOnTurntable(*model);
    return model;
}

}  // namespace velk
