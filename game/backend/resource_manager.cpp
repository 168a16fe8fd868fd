/*
 * Finds pictures, models and materials by index for the menus and the battle, and drops them again
 * to save memory. Each loader is built around one static getter, which looks up a row in the
 * tables of Velk::IS and takes the asset from the row, from a content file or from a downloaded
 * bundle. The waiting routines put pictures into the loaders ahead of use, spread over frames. The
 * unload methods clear loaders, and before a bundle goes they set aside the character skins still
 * in use.
 */
#include "game/backend/resource_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/assets/content.h"
#include "engine/host/data_folder.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "game/backend/asset_holders.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

// Picture lookups use only the low byte of a skin number, so 261 (0x105) shows the picture of skin
// 5.
constexpr int kLowBits = 255;
constexpr std::string_view kSkinMaterials = "materials/weapons/skins/";
constexpr std::string_view kMenuBundle = "Assets2";
// The bundles that the menus draw from; the table may lack some of them.
constexpr std::array<std::string_view, 4> kMenuBundles{"Assets2", "Assets5", "Assets6", "Icons"};

// Null while Velk::SS is not set. Routines ask again after a wait instead of trusting a pointer
// from an earlier frame.
ContentDelivery* Delivery() { return Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr; }

// Returns null both for an index outside the list and for an empty entry, so callers need one
// test. The pointer is borrowed and lasts only as long as the list keeps the object.
template <class T>
const T* At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return engine::IsIndexOf(list, index) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

const ItemDescObj* Item(int i) { return Velk::IS ? At(Velk::IS->itemDesc, i) : nullptr; }
const WeaponParamsObj* Weapon(int i) { return Velk::IS ? At(Velk::IS->weaponParams, i) : nullptr; }
const SkinDescObj* CharSkin(int i) { return Velk::IS ? At(Velk::IS->skins, i) : nullptr; }
const DressDescObj* Dress(int i) { return Velk::IS ? At(Velk::IS->dressItems, i) : nullptr; }
const WSkinDescObj* CatalogueSkin(int i) { return Velk::IS ? At(Velk::IS->weaponSkins, i) : nullptr; }
// Searches the full skin list, which is indexed separately from the catalogue that CatalogueSkin
// reads.
const WSkinDescObj* AnySkin(int i) {
    data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    return skins ? At(skins->all(), i) : nullptr;
}

// A copy keeps its catalogue skin's pictures.
const WSkinDescObj& Original(const WSkinDescObj& skin) { return skin.baseObj ? *skin.baseObj : skin; }

/// The picture that the player put into the data folder for a skin, "w<id>.jpg", on a plain lit material; nothing,
/// logged, when the file is missing or no picture.
std::shared_ptr<engine::Material> UserSkinMaterial(int id) {
    std::filesystem::path path = engine::DataFolder() / fmt::format("w{}.jpg", id);
    engine::Log("{}", path.string());
    // Binary mode matters on Windows, where text mode would alter line-end bytes and stop at a
    // 0x1A byte within the image.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::LogError("There is no picture {} for the weapon skin {}", path.string(), id);
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::shared_ptr<engine::Texture> texture = engine::Texture::FromImageBytes(bytes, path.string());
    if (!texture) return nullptr;
    auto material = std::make_shared<engine::Material>();
    material->SetTexture("texture", std::move(texture));
    return material;
}

// No path is returned for an empty description, so the bundles are not searched for a bare
// "item_".
std::optional<std::string> ItemPath(int i) {
    const ItemDescObj* item = Item(i);
    return item && !item->desc.empty() ? std::optional("item_" + item->desc) : std::nullopt;
}
std::optional<std::string> WeaponPath(int i) {
    const WeaponParamsObj* row = Weapon(i);
    if (!row || row->title.empty()) return std::nullopt;
    // An explicit icon name is used as it stands, without the "weapon_" prefix.
    return row->icon.empty() ? "weapon_" + row->title : row->icon;
}
// The title comes from the catalogue skin, so a copy leads to the same picture as its base.
std::optional<std::string> SkinPath(const WSkinDescObj* skin) {
    return skin ? std::optional("wskin_" + Original(*skin).title) : std::nullopt;
}
std::optional<std::string> CharSkinPath(int i) {
    const SkinDescObj* skin = CharSkin(i);
    return skin ? std::optional("skin_" + skin->title) : std::nullopt;
}

std::shared_ptr<engine::Texture> Picture(const std::shared_ptr<engine::Texture>& own,
                                         const std::optional<std::string>& path) {
    // The row's own picture wins; the bundles are searched only when there is none.
    if (own) return own;
    return path ? ResourceManager::LoadTexture(*path) : nullptr;
}

}  // namespace

// The getters are static and carry no pointer to this manager, so they depend only on their index
// and on global state.
ResourceManager::ResourceManager()
    : gameItemsTex(&getGameItemsTex),
      gameItemsGO(&getGameItemsGO),
      inventarWeaponsTex(&getWeaponTex),
      inventarWeaponsSkinTex(&getWeaponSkinTex),
      inventarSkinsTex(&getCharSkinsTex),
      inventarDressTex(&getInventarDressTex),
      charWeaponsGO(&getWeaponGo),
      weaponSkins(&getWeaponSkin),
      breloquesGO(&getBreloqueGo),
      playerDress(&getDressGo) {}

// Searches the bundles in table order and stops at the first one that knows the path, even if
// loading from it then fails. The result is null when no bundle has it.
std::shared_ptr<engine::Texture> ResourceManager::LoadTexture(std::string_view path) {
    ContentDelivery* delivery = Delivery();
    if (!delivery) return nullptr;
    for (const DownloadInfo& entry : delivery->downloadInfo) {
        // Bundles still on their way are passed over, so a path can give null now and a picture
        // once its download is ready.
        if (!entry.ready || !entry.ab) continue;
        std::optional<std::string> name = entry.ab->FindPicture(path);
        if (!name) continue;
        std::shared_ptr<engine::Texture> texture = engine::LoadAsset<engine::Texture>(*name);
        if (texture) {
            texture->filter = engine::Texture::Filter::Linear;
            // Clamping keeps linear filtering from blending in texels of the opposite edge at an
            // icon's border.
            texture->wrap = engine::Texture::Wrap::Clamp;
        }
        return texture;
    }
    return nullptr;
}

std::shared_ptr<engine::Texture> ResourceManager::getGameItemsTex(int i) {
    const ItemDescObj* item = Item(i);
    return item ? Picture(item->r, ItemPath(i)) : nullptr;
}

engine::Ref<engine::Object> ResourceManager::getGameItemsGO(int i) {
    const ItemDescObj* item = Item(i);
    return item ? item->go : engine::Ref<engine::Object>();
}

// Weapon pictures come from the bundles alone; the row has only a name to offer.
std::shared_ptr<engine::Texture> ResourceManager::getWeaponTex(int i) {
    std::optional<std::string> path = WeaponPath(i);
    return path ? LoadTexture(*path) : nullptr;
}

engine::Ref<engine::Object> ResourceManager::getWeaponGo(int i) {
    const WeaponParamsObj* row = Weapon(i);
    return row ? row->go : engine::Ref<engine::Object>();
}

std::shared_ptr<engine::Texture> ResourceManager::getWeaponSkinTex(int i) {
    // The test must come before the mask, since -1 & 255 is 255 and would pick a real entry.
    if (i < 0) return nullptr;
    const WSkinDescObj* skin = AnySkin(i & kLowBits);
    return skin ? Picture(Original(*skin).icon, SkinPath(skin)) : nullptr;
}

// Tries the player's own picture first, if the skin asks for one, and otherwise the material file
// named after the catalogue skin's title. Unlike the picture lookup, this uses the whole number,
// without the mask.
std::shared_ptr<engine::Material> ResourceManager::getWeaponSkin(int i) {
    if (i < 0) return nullptr;
    const WSkinDescObj* skin = AnySkin(i);
    if (!skin) return nullptr;
    if (skin->useUserTexture) return UserSkinMaterial(i);
    std::string name = std::string(kSkinMaterials) + Original(*skin).title;
    // A skin without a material file is an ordinary case and yields null without a load being
    // tried.
    if (!engine::FindContentFile(name + ".yaml")) return nullptr;
    return engine::LoadAsset<engine::Material>(name);
}

engine::Ref<engine::Object> ResourceManager::getBreloqueGo(int i) {
    const WSkinDescObj* skin = CatalogueSkin(i);
    return skin ? skin->go : engine::Ref<engine::Object>();
}

std::shared_ptr<engine::Texture> ResourceManager::getCharSkinsTex(int i) {
    // Negative numbers are turned away before masking, as for weapon skins.
    if (i < 0) return nullptr;
    const SkinDescObj* skin = CharSkin(i & kLowBits);
    return skin ? Picture(skin->r, CharSkinPath(i & kLowBits)) : nullptr;
}

engine::Ref<engine::Object> ResourceManager::getDressGo(int i) {
    const DressDescObj* dress = Dress(i);
    return dress ? dress->go : engine::Ref<engine::Object>();
}

std::shared_ptr<engine::Texture> ResourceManager::getInventarDressTex(int i) {
    const DressDescObj* dress = Dress(i);
    if (!dress) return nullptr;
    // A dress without a title can still show its own picture, but gets no bundle path.
    return Picture(dress->r, dress->title.empty() ? std::nullopt : std::optional("dress_" + dress->title));
}

// The meaning of offset depends on the kind. For a weapon, -1 asks for the plain picture and other
// values allow the current skin; for money it selects an icon; the remaining kinds ignore it.
std::shared_ptr<engine::Texture> ResourceManager::getTextureByFI(FastInventar item, int offset) {
    // This applies to every kind, so even money or a coin needs a number of at least 0 to get its
    // icon.
    if (item.num < 0) return nullptr;
    switch (item.type) {
        case InventarType::Character:
            // The number names a character, and the picture shown is that of the skin the
            // character wears now.
            return Velk::GPS ? inventarSkinsTex[Velk::GPS->GetCurrentCharSkin(item.num)] : nullptr;
        case InventarType::Items: return gameItemsTex[item.num];
        case InventarType::Weapons: {
            int skin = -1;
            if (offset != -1 && Velk::GPS && engine::IsIndexOf(Velk::GPS->weaponsCurrentSkin, item.num)) {
                skin = Velk::GPS->weaponsCurrentSkin[static_cast<std::size_t>(item.num)][0];
            }
            // A negative skin means that none is worn or none was asked for, and the plain weapon
            // picture is shown.
            return skin < 0 ? inventarWeaponsTex[item.num] : inventarWeaponsSkinTex[skin];
        }
        case InventarType::WeaponSkin: return inventarWeaponsSkinTex[item.num];
        // At serves here as a test for both the range and an empty entry; the list itself supplies
        // the shared pointer.
        case InventarType::Spec: return At(specItemsInvTex, item.num) ? specItemsInvTex[item.num] : nullptr;
        case InventarType::Skin: return inventarSkinsTex[item.num];
        case InventarType::Dress: return inventarDressTex[item.num];
        case InventarType::Money:
            if (offset < 0 || moneyIcon.empty()) return silverCoinIcon;
            // With three icons, offsets 0, 1 and 2 choose directly and 7 gives the last one. A
            // negative offset or an empty list has already returned the silver coin.
            return moneyIcon[static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(moneyIcon.size()) - 1))];
        case InventarType::Coin: return goldCoinIcon;
        case InventarType::Experience: return bpIcon;
        default: return nullptr;
    }
}

std::shared_ptr<engine::Texture> ResourceManager::ligaTexForRating(int v) const {
    if (ligaTex.empty()) return nullptr;
    int rank = Velk::GPS ? Velk::GPS->rankIntForRating(v) : 0;
    // The clamp is needed because the rank need not match the number of pictures: with ten
    // pictures, rank 12 shows the tenth. Without Velk::GPS the first picture is used.
    return ligaTex[static_cast<std::size_t>(std::clamp(rank, 0, static_cast<int>(ligaTex.size()) - 1))];
}

void ResourceManager::Precache(FastInventar fi) {
    if (fi.type == InventarType::Weapons) {
        charWeaponsGO.Precache(fi.num);
    } else {
        engine::LogError("Cant precache {}", fi.ToString());
    }
}

// The routine uses this manager's loaders after it resumes, so the manager must outlive it. Kinds
// other than weapon skins and weapons finish at once.
engine::Routine ResourceManager::WaitPrecacheAsset(FastInventar fi) {
    if (fi.num < 0) co_return;
    if (fi.type == InventarType::WeaponSkin) {
        data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
        // A stattrack skin is replaced by its base skin, so the picture and the material are
        // prepared under the base number.
        int id = skins && skins->IsStattrackSkin(fi.num) ? skins->GetBaseSkinid(fi.num) : fi.num;
        if (std::optional<std::string> path = SkinPath(CatalogueSkin(id))) {
            co_await WaitPrecacheAsset(&inventarWeaponsSkinTex, id, *path);
        }
        // The value is dropped on purpose; indexing is done for its effect on the loader.
        weaponSkins[id];
    } else if (fi.type == InventarType::Weapons) {
        if (std::optional<std::string> path = WeaponPath(fi.num)) {
            co_await WaitPrecacheAsset(&inventarWeaponsTex, fi.num, *path);
        }
        charWeaponsGO[fi.num];
    }
}

engine::Routine ResourceManager::WaitPrecacheUI(float /*v*/) {
    ContentDelivery* delivery = Delivery();
    // The bundles are requested first and the pictures fetched only when downloading has ended,
    // because the search passes over bundles that are not ready.
    if (delivery) {
        for (std::string_view name : kMenuBundles) {
            if (delivery->findInfo(name)) delivery->require(name);
        }
    }
    while ((delivery = Delivery()) && delivery->isDownloading()) co_await engine::NextFrame();
    // Waiting for the downloads can take many frames, so Velk::IS is looked at only now.
    if (!Velk::IS) co_return;
    for (int i = 0; i < static_cast<int>(Velk::IS->itemDesc.size()); ++i) {
        if (std::optional<std::string> path = ItemPath(i)) co_await WaitPrecacheAsset(&gameItemsTex, i, *path);
    }
    // The condition reads Velk::IS and the list size anew on every pass, since the pass before may
    // have waited for frames in which either changed.
    for (int i = 0; Velk::IS && i < static_cast<int>(Velk::IS->weaponParams.size()); ++i) {
        if (std::optional<std::string> path = WeaponPath(i)) co_await WaitPrecacheAsset(&inventarWeaponsTex, i, *path);
    }
    for (int i = 0; Velk::IS && i < static_cast<int>(Velk::IS->skins.size()); ++i) {
        if (std::optional<std::string> path = CharSkinPath(i)) co_await WaitPrecacheAsset(&inventarSkinsTex, i, *path);
    }
}

// The path is taken by value because the coroutine outlives the call expression; a reference or
// view could dangle after the first wait.
engine::Routine ResourceManager::WaitPrecacheAsset(TextureLoader* loader, int index, std::string path) {
    // An index that the loader already holds costs neither a search nor a frame.
    if (!loader || loader->Contains(index)) co_return;
    ContentDelivery* delivery = Delivery();
    if (!delivery) co_return;
    // An index is used instead of iterators because the table may change during the wait at the
    // end of a pass. The entry is fetched afresh each time and not touched after that wait.
    for (std::size_t i = 0; i < delivery->downloadInfo.size(); ++i) {
        const DownloadInfo& entry = delivery->downloadInfo[i];
        if (!entry.ready || !entry.ab) continue;
        std::optional<std::string> name = entry.ab->FindPicture(path);
        if (!name) continue;
        std::shared_ptr<engine::Texture> texture = engine::LoadAsset<engine::Texture>(*name);
        if (texture) {
            texture->filter = engine::Texture::Filter::Linear;
            texture->wrap = engine::Texture::Wrap::Clamp;
        }
        loader->Preset(index, texture);
        // One picture a frame, so that a long list does not stall the menu.
        co_await engine::NextFrame();
        // The pointer is renewed after the wait, and the routine ends if the delivery has gone
        // meanwhile.
        if (!(delivery = Delivery())) co_return;
    }
}

// Does nothing unless the holder exists and its bundle is ready. The loaders are dealt with first,
// then the holder object is destroyed, and the bundle is unloaded last, when those users of its
// assets have let go.
void ResourceManager::UnloadASS2() {
    ContentDelivery* delivery = Delivery();
    DownloadInfo* entry = delivery ? delivery->findInfo(kMenuBundle) : nullptr;
    if (!Velk::ASS2 || !entry || !entry->ready) return;
    // This has to run while the bundle is still loaded, because it asks the loader for the skins
    // to keep.
    filterUnusedSkins();
    inventarDressTex.Clear();
    // The local pointer is needed because Velk::ASS2 is released before the object is destroyed.
    AssetsScript2* holder = Velk::ASS2.get();
    Velk::ASS2.Release(holder);
    engine::Destroy(holder->object());
    delivery->Unload(kMenuBundle);
}

// Keeps at most three character skins, one for the character in each quick-slot set, and drops the
// rest. Sets that share a skin share its entry, and without Velk::GPS nothing is kept.
void ResourceManager::filterUnusedSkins() {
    std::vector<std::shared_ptr<engine::Texture>> kept(TextureLoader::kLength);
    if (GameParamsScript* profile = Velk::GPS.get()) {
        for (int set = 0; set < QuickSlotSets::kSets; ++set) {
            const FastInventar& character = profile->quickSlots.set(set)[QuickSlotSets::kCharacterSlot];
            int skin = profile->GetCurrentCharSkin(character.num);
            // The range test guards the write into the fixed-length list, as a character may have
            // no valid skin.
            if (skin >= 0 && skin < TextureLoader::kLength)
                kept[static_cast<std::size_t>(skin)] = inventarSkinsTex[skin];
        }
    }
    // The shared pointers in the kept list hold their textures alive across the clearing; the
    // preset then puts them back under the same indices.
    inventarSkinsTex.Clear();
    inventarSkinsTex.Preset(std::span<const std::shared_ptr<engine::Texture>>(kept));
}

void ResourceManager::UnloadGameResources() {
    // The device's memory warnings do not reach the game here, so the quality level alone decides.
    if (VelkQuality::cachedLevel > VelkQuality::MED) return;
    engine::Log("Clear low memory assets!");
    // Models and materials are dropped here, while the picture loaders keep their contents for the
    // menus.
    gameItemsGO.Clear();
    playerDress.Clear();
    charWeaponsGO.Clear();
    weaponSkins.Clear();
}

}  // namespace velk
