#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "game/core/items/fast_inventar.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

/// The pictures and models of items, by number, loaded from the bundles of the content delivery on first use and
/// kept: one cache per kind (`PrefabLoader`), filled by the getters of `ResourceManager`, which the locator holds as
/// `Velk::RM` for the whole run. Menus and the HUD ask it for icons; the precache routines fill the caches ahead of
/// time while a menu opens.
namespace velk {

/// The cache of one kind of asset by index. A failed load is not kept, so the next request tries again, for
/// instance once a bundle has arrived; a value put in with Preset, even nothing, is kept until Clear.
template <class T>
class PrefabLoader {
public:
    using GetItemFunction = std::function<T(int index)>;

    /// The number of index slots a loader is sized for.
    static constexpr int kLength = 300;

    explicit PrefabLoader(GetItemFunction getter) : getter(std::move(getter)) {}

    bool Contains(int index) const { return hash.contains(index); }
    T operator[](int index) {
        if (auto found = hash.find(index); found != hash.end()) return found->second;
        T value = getter ? getter(index) : T{};
        if (value) hash.emplace(index, value);
        return value;
    }
    int Length() const { return kLength; }
    void Precache(int num) {
        if (!(*this)[num]) engine::LogError("Cant Precache: {}", num);
    }
    void Clear() { hash.clear(); }
    void Preset(std::span<const T> list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]) hash[static_cast<int>(i)] = list[i];
        }
    }
    void Preset(int num, T value) { hash[num] = std::move(value); }

private:
    std::map<int, T> hash;
    GetItemFunction getter;
};

using TextureLoader = PrefabLoader<std::shared_ptr<engine::Texture>>;
using TemplateLoader = PrefabLoader<engine::Ref<engine::Object>>;
using MaterialLoader = PrefabLoader<std::shared_ptr<engine::Material>>;
using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

class ResourceManager {
public:
    ResourceManager();

    /// The picture of that path (its bare file name counts) from the first loaded bundle of the content delivery, in
    /// the table's order, that holds it; nothing when none does. Pictures are drawn smoothly, as they are scaled.
    static std::shared_ptr<engine::Texture> LoadTexture(std::string_view path);

    // The getters. A descriptor's own picture, when its content names one, comes first; otherwise the picture that
    // the baker makes for it: "item_<desc>", "weapon_<title>", "wskin_<title>", "skin_<title>", "dress_<title>".
    static std::shared_ptr<engine::Texture> getGameItemsTex(int i);
    static engine::Ref<engine::Object> getGameItemsGO(int i);
    static std::shared_ptr<engine::Texture> getWeaponTex(int i);
    static engine::Ref<engine::Object> getWeaponGo(int i);
    /// Nothing below 0; else of the skin (i AND 255) of all weapon skins.
    static std::shared_ptr<engine::Texture> getWeaponSkinTex(int i);
    static std::shared_ptr<engine::Material> getWeaponSkin(int i);
    static engine::Ref<engine::Object> getBreloqueGo(int i);
    /// Nothing below 0; else of the character skin (i AND 255).
    static std::shared_ptr<engine::Texture> getCharSkinsTex(int i);
    static engine::Ref<engine::Object> getDressGo(int i);
    static std::shared_ptr<engine::Texture> getInventarDressTex(int i);

    /// The icon of an item value. `offset` -1 shows a weapon without the skin the player put on it; for silver it
    /// chooses the pile of `moneyIcon` (clamped), and below 0 the single silver coin.
    std::shared_ptr<engine::Texture> getTextureByFI(FastInventar item, int offset);
    /// The league picture of a rating's rank, the player's own below 0; the last one beyond the list; nothing without
    /// league pictures.
    std::shared_ptr<engine::Texture> ligaTexForRating(int v) const;

    /// Loads a weapon's template ahead of use; any other kind is logged.
    void Precache(FastInventar fi);
    /// A weapon's icon and then its template; a weapon skin's (a stattrack copy's catalogue skin's) icon and then its
    /// material; nothing for other kinds.
    engine::Routine WaitPrecacheAsset(FastInventar fi);
    /// Asks for the menu bundles, waits while the content delivery downloads, then caches the icons of every item,
    /// weapon and character skin, one a frame.
    engine::Routine WaitPrecacheUI(float v);
    /// Caches the picture of `path` under `index` from every loaded bundle that has it, later ones replacing earlier.
    engine::Routine WaitPrecacheAsset(TextureLoader& loader, int index, std::string path);

    /// Leaving the menu for a battle: keeps only the skin icons of the three loadout characters, forgets the clothes
    /// icons, and lets the menu bundle go.
    void UnloadASS2();
    void filterUnusedSkins();
    /// Leaving a battle on a device that is short of memory: forgets the battle's templates and materials.
    void UnloadGameResources();

    TextureLoader gameItemsTex;
    TemplateLoader gameItemsGO;
    TextureLoader inventarWeaponsTex;
    TextureLoader inventarWeaponsSkinTex;
    TextureLoader inventarSkinsTex;
    TextureLoader inventarDressTex;
    TemplateLoader charWeaponsGO;
    MaterialLoader weaponSkins;
    TemplateLoader breloquesGO;
    TemplateLoader playerDress;

    // Copied from the menu icon holder when it wakes; they stay when it goes.
    TextureList specItemsInvTex, ligaTex, bonusTex, moneyIcon;
    std::shared_ptr<engine::Texture> frags, kills, mission, silverCoinIcon, goldCoinIcon, bpIcon;
    /// The menu icon holder has woken at least once; menus show item icons only then.
    bool minASS2 = false;
};

}  // namespace velk
