/*
 * Keeps one record per preview kind with the models made so far and the number that should be
 * visible. Selecting a weapon first fills the setup and the current skin, then switches the
 * records, and dresses the model if it already exists. Otherwise a routine waits for the assets,
 * places a copy of the template on the turntable and stores it. When it finishes, the routine
 * compares its number with the record's current one, so a model that arrives late is kept but
 * stays hidden. Items and charms take the same path without the dressing.
 */
#include "game/inventory_ui/weapons_room.h"

#include "engine/base/log.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/objects_holder_script.h"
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
constexpr std::string_view kItemsPack = "Assets3";  // what an item may need of the battle's effects

/// An item's display model is its template's child "model", without the item's behaviour.
engine::Ref<engine::Object> ItemModelOf(int itemId) {
    engine::Ref<engine::Object> item = Velk::RM.gameItemsGO[itemId];
    if (!item) return {};
    for (engine::Object* child : item->childList()) {
        // Only direct children are compared, and the first one with that name wins.
        if (child->name() == "model") return child;
    }
    return {};
}

// A model 1.8 units long is scaled by 0.9 / 1.8 = 0.5. One of 0.3 units would need a factor of 3,
// is held to 2 and ends up 0.6 units long.
constexpr float kShownSize = 0.9f;  // units that the longest side of a model may fill
constexpr float kMostGrowth = 2;    // a small thing grows, but stays smaller than a gun

// The box around all renderers of the model in world space; it stays empty when none of them has
// an extent, and the caller then leaves the model as it is.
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
    // Measured again because scaling works from the model's origin, not from the middle of its
    // box, so the old centre no longer holds. With the new centre at x = 3 and the turntable at x
    // = 2, the model moves by -1. The model must already have a parent here.
    bounds = BoundsOf(model);
    model.SetPosition(model.position() - (bounds.center() - model.parent()->position()));
}

}  // namespace

void WeaponsRoom::Describe(engine::Type<WeaponsRoom>& type) {
    type.Field("turntable", &WeaponsRoom::turntable)
        .Needed()
        .Field("camera", &WeaponsRoom::camera)
        .Needed()
        .Field("breloqueMul", &WeaponsRoom::breloqueMul);
}

engine::Ref<WeaponsRoom> WeaponsRoom::Instance() { return liveRoom; }

engine::Ref<engine::Object> WeaponsRoom::DisplayModelOf(int weaponId) {
    engine::Ref<engine::Object> weapon = Velk::RM.charWeaponsGO[weaponId];
    engine::Ref<WeaponScript> script = weapon ? weapon->Get<WeaponScript>() : nullptr;
    if (!script) return {};
    return script->shopGoPrefab ? script->shopGoPrefab : script->thirdPersonGO;
}

void WeaponsRoom::HideMuzzleFlashes(engine::Object& model) {
    // Looks exactly two levels down: neither the model's direct children nor anything below its
    // grandchildren is switched off by name.
    for (engine::Object* child : model.childList()) {
        for (engine::Object* part : child->childList()) {
            if (part->name().starts_with("Muzzle")) part->SetActive(false);
        }
    }
}

std::string WeaponsRoom::GetProcessAlias(ItemPreviewType type) {
    switch (type) {
        case ItemPreviewType::Weapon: return "weaponInstantiation";
        case ItemPreviewType::Item: return "itemInstantiation";
        case ItemPreviewType::Breloque: return "breloqueInstantiation";
        default: return {};
    }
}

void WeaponsRoom::Wake() {
    liveRoom = this;
    for (int kind = 0; kind < kKinds; ++kind) {
        // Each record sits at the index of its kind, which CurrentWeaponId relies on when it
        // indexes the array directly.
        _cachedObjects[kind] = {static_cast<ItemPreviewType>(kind), -1, {}};
    }
    _picture = std::make_shared<engine::RenderTexture>(engine::Vec2Int{kPictureSize, kPictureSize});
    if (camera) camera->targetTexture = _picture;
}

void WeaponsRoom::Destroy() {
    // A room that woke later has already taken the place, and destroying the older one must not
    // clear it.
    if (liveRoom.get() == this) liveRoom = {};
}

std::shared_ptr<engine::Texture> WeaponsRoom::picture() const { return _picture ? _picture->texture() : nullptr; }

WeaponsRoom::CachedObjectsStruct& WeaponsRoom::GetCachedStruct(ItemPreviewType type) {
    for (CachedObjectsStruct& record : _cachedObjects) {
        if (record.previewType == type) return record;
    }
    engine::LogError("Weapons room cached struct is not initialized: {}", static_cast<int>(type));
    // Reset on each miss, so whatever a caller writes into this record is gone after the next
    // unknown kind.
    _noRecord = {type, -1, {}};
    return _noRecord;
}

engine::Ref<engine::Object> WeaponsRoom::CachedModel(ItemPreviewType type, int id) {
    CachedObjectsStruct& record = GetCachedStruct(type);
    auto found = record.gameObjects.find(id);
    return found == record.gameObjects.end() ? nullptr : found->second;
}

void WeaponsRoom::CopyPlayerSetup(int weaponId) {
    GameParamsScript* profile = Velk::GPS.get();
    // Without a profile, or with a number outside its table, all seven slots become -1. A row of
    // the table must hold at least as many entries as the setup.
    if (profile && weaponId >= 0 && weaponId < std::ssize(profile->weaponsCurrentSkin)) {
        std::copy_n(profile->weaponsCurrentSkin[weaponId].begin(), _setup.size(), _setup.begin());
    } else {
        _setup.fill(-1);
    }
}

void WeaponsRoom::onSelectWeapon(int weaponId) {
    // Runs before the copy, so that a change it makes to the stored setup would reach the model.
    if (Velk::GPS) Velk::GPS->CheckBreloqueValid(weaponId);
    CopyPlayerSetup(weaponId);
    CurrentWeaponSkinId = _setup[0];
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    // A skin that belongs to another weapon, or that cannot be checked without the registry, falls
    // back to the weapon's own look. The copied slot 0 keeps its value, since dressing takes the
    // skin from CurrentWeaponSkinId.
    if (CurrentWeaponSkinId >= 0 && (!registry || registry->weaponId(CurrentWeaponSkinId) != weaponId)) {
        CurrentWeaponSkinId = -1;
    }
    // Must come before ChangeSkin, which finds its weapon through the record's current number.
    ShowItemObject(weaponId, ItemPreviewType::Weapon);
    ChangeSkin({});
}

void WeaponsRoom::ChangeUpgrade(int weaponId, int slot, int upgradeId) {
    CopyPlayerSetup(weaponId);
    // Changes only the room's copy; the player's stored setup stays untouched.
    if (slot >= 0 && slot < std::ssize(_setup)) _setup[slot] = upgradeId;
    // Any negative value, such as the initial -2, is narrowed to -1.
    CurrentWeaponSkinId = _setup[0] >= 0 ? _setup[0] : -1;
    ShowItemObject(weaponId, ItemPreviewType::Weapon);
    ChangeSkin({});
}

void WeaponsRoom::ChangeSkin(engine::Ref<engine::Object> currentGO) {
    int w = CurrentWeaponId();
    if (!currentGO) {
        if (w < 0) return;
        // A model still being made is dressed by its routine.
        currentGO = CachedModel(ItemPreviewType::Weapon, w);
        if (!currentGO) return;
        currentGO->SetActive(true);
    }
    // The skin in CurrentWeaponSkinId overrides slot 0 in a local copy, so a screen can assign
    // that field and call Redraw without touching the setup.
    std::array<int, 7> setup = _setup;
    setup[0] = CurrentWeaponSkinId;
    DressDisplay(*currentGO, w, setup, breloqueMul);
}

void WeaponsRoom::DressDisplay(engine::Object& model, int weaponId, std::span<const int> setup, float breloqueMul) {
    int skin = setup.empty() ? -1 : setup[0];
    model.GetOrAdd<SkinnedDisplay>()->Dress(weaponId, skin);
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    ShowModifications(model, setup, registry && skin >= 0 && registry->IsStattrackSkin(skin));
    model.SendDown("BreloqueVelocityMul", breloqueMul);
    model.SendDown("PrepareMenu", weaponId);
    // Switching off and on leaves the model active even if it was hidden before, so a caller that
    // wants it hidden must do so afterwards.
    model.SetActive(false);
    model.SetActive(true);
}

void WeaponsRoom::ShowSkin(int weaponId, int skinId) {
    _setup.fill(-1);
    _setup[0] = skinId;
    CurrentWeaponSkinId = skinId;
    ShowItemObject(weaponId, ItemPreviewType::Weapon);
    ChangeSkin({});
}

void WeaponsRoom::MapPrefab(engine::Object& roomWeapon) {
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    if (!registry) return;
    for (const engine::Ref<IndexItem>& marker : roomWeapon.GetAllInChildren<IndexItem>(engine::Search::All)) {
        // The first registry entry whose model has the marker's name gives the id; a marker
        // without a match keeps the index it had.
        for (const std::shared_ptr<WSkinDescObj>& d : registry->all()) {
            if (d && d->go && d->go->name() == marker->object()->name()) {
                marker->index = d->id;
                break;
            }
        }
    }
}

void WeaponsRoom::ShowItemObject(int id, ItemPreviewType type) {
    for (CachedObjectsStruct& record : _cachedObjects) {
        auto model = [&record](int number) {
            auto found = record.gameObjects.find(number);
            return found == record.gameObjects.end() ? nullptr : found->second;
        };
        // Going from weapon 5 to item 3 hides model 5 and sets the weapon record to -1. A weapon
        // routine still running then finds its number no longer current and leaves its model
        // hidden.
        if (record.previewType != type) {
            if (record.currentItemId >= 0) {
                if (engine::Ref<engine::Object> shown = model(record.currentItemId)) shown->SetActive(false);
            }
            record.currentItemId = -1;
            continue;
        }
        // Asking again for the current number starts no second routine, whether its model is
        // finished or still being made.
        if (id == record.currentItemId) {
            // While it is still being made its routine shows it.
            if (engine::Ref<engine::Object> shown = model(id)) shown->SetActive(true);
            continue;
        }
        if (engine::Ref<engine::Object> shown = model(record.currentItemId)) shown->SetActive(false);
        // Set before the model exists, because the routines read it after their wait to decide
        // whether to show what they made.
        record.currentItemId = id;
        if (id < 0) continue;
        if (engine::Ref<engine::Object> made = model(id)) {
            made->SetActive(true);
        } else {
            InstantiateObject(type, id);
        }
    }
}

void WeaponsRoom::InstantiateObject(ItemPreviewType type, int id) {
    std::string alias = GetProcessAlias(type);
    // A newer request of the same kind cancels the older one; one of another kind runs on and keeps its model.
    if (_instantiateProcess.Alive() && _instantiateProcess.alias() == alias) _instantiateProcess.Stop();
    data::VelkTask::MethodCallback routine;
    switch (type) {
        case ItemPreviewType::Weapon: routine = {this, [this, id] { return InstantiateWeapon(id); }}; break;
        case ItemPreviewType::Item: routine = {this, [this, id] { return InstantiateItem(id); }}; break;
        case ItemPreviewType::Breloque: routine = {this, [this, id] { return InstantiateBreloque(id); }}; break;
        // Dress has no routine, so its record changes its number but no model is made.
        default: return;
    }
    _instantiateProcess = data::VelkTask::StartCoroutine(*this, std::move(routine), std::move(alias));
}

engine::Routine WeaponsRoom::WaitForAssets(ItemPreviewType type, int id) {
    if (Velk::OH) co_await Velk::OH->WaitDownloadingAssets();
    switch (type) {
        case ItemPreviewType::Weapon: co_await Velk::RM.WaitPrecacheAsset({InventarType::Weapons, id}); break;
        case ItemPreviewType::Item: co_await Velk::RM.WaitPrecacheAsset({InventarType::Items, id}); break;
        case ItemPreviewType::Breloque: co_await Velk::RM.WaitPrecacheAsset({InventarType::WeaponSkin, id}); break;
        case ItemPreviewType::Dress: co_await Velk::RM.WaitPrecacheAsset({InventarType::Dress, id}); break;
    }
}

engine::Routine WeaponsRoom::InstantiateWeapon(int id) {
    co_await WaitForAssets(ItemPreviewType::Weapon, id);
    engine::Ref<engine::Object> model = Place(ItemPreviewType::Weapon, id, DisplayModelOf(id));
    if (!model) co_return;
    MapPrefab(*model);
    // The selection may have changed during the wait. A weapon no longer current is stored
    // undressed and gets its skin and parts when it is next selected; a current one takes the
    // setup as it is now, not as it was when requested.
    if (CurrentWeaponId() == id) ChangeSkin(model);
    // Has to follow the dressing, which ends with the model active.
    model->SetActive(CurrentWeaponId() == id);
}

engine::Routine WeaponsRoom::InstantiateItem(int id) {
    ContentDelivery* delivery = Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr;
    // The pack ships with the game's own content where the bundle table lacks it.
    if (!Velk::ASS3 && delivery && delivery->findInfo(kItemsPack)) delivery->require(kItemsPack);
    co_await WaitForAssets(ItemPreviewType::Item, id);
    engine::Ref<engine::Object> model = Place(ItemPreviewType::Item, id, ItemModelOf(id));
    if (model) model->SetActive(GetCachedStruct(ItemPreviewType::Item).currentItemId == id);
}

engine::Routine WeaponsRoom::InstantiateBreloque(int id) {
    co_await WaitForAssets(ItemPreviewType::Breloque, id);
    engine::Ref<engine::Object> model = Place(ItemPreviewType::Breloque, id, Velk::RM.breloquesGO[id]);
    if (model) model->SetActive(GetCachedStruct(ItemPreviewType::Breloque).currentItemId == id);
}

engine::Ref<engine::Object> WeaponsRoom::Place(ItemPreviewType type, int id, engine::Ref<engine::Object> original) {
    // Nothing is stored in this case, so a later selection of the same number, after another one,
    // tries again.
    if (!original || !turntable) {
        engine::Log("weapons room: no model to show for {} {}", static_cast<int>(type), id);
        return {};
    }
    engine::Ref<engine::Object> model = engine::Instantiate(original, turntable);
    // The template's own offset and rotation are cleared first, so that the fitting below measures
    // the model in the turntable's orientation.
    model->SetLocalPosition(engine::Vec3(0));
    model->SetLocalRotation(engine::Quat());
    HideMuzzleFlashes(*model);
    // Falls back to layer 0 when no layer has the room's name.
    model->SetLayerInTree(engine::LayerNamed(kRoomLayer).value_or(0));
    FitOnTurntable(*model);
    GetCachedStruct(type).gameObjects[id] = model;
    return model;
}

}  // namespace velk
