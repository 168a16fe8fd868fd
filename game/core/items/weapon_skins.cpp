/*
 * Keeps one growing list of skins in which an id is also an index, with the owned counts in a
 * second list of the same length. The constructor lays down the catalogue part; Intern turns a
 * text into an id and, through Copy, appends an entry when a code needs one of its own. Parse
 * fills the counts from the profile, and the remaining methods answer questions by id. Entries are
 * not removed or reordered, so an id once given out stays valid.
 */
#include "game/core/items/weapon_skins.h"

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/weapons/weapon_params_obj.h"
#include "services/wire/server_code.h"

namespace velk::data {
namespace {

// A decoded code is split by bits: the low ten give the catalogue place (0 to 1023), the next
// marks stattrack, and the serial starts above it. Place 5 with stattrack and the first serial bit
// is 5 + 1024 + 2048 = 3077.
constexpr int kBaseMask = 0x3FF;
constexpr int kStattrackBit = 0x400;
constexpr int kFirstSerialBit = 0x800;

bool IsDecimalStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }

}  // namespace

// The length and the counts are taken from `skins`, since `catalogue` has been moved from by then.
// This relies on `skins` being declared before them in the class.
WeaponSkins::WeaponSkins(std::vector<std::shared_ptr<WSkinDescObj>> catalogue,
                         std::vector<std::shared_ptr<WeaponParamsObj>> weaponTable)
    : skins(std::move(catalogue)),
      weapons(std::move(weaponTable)),
      catalogueLength(static_cast<int>(skins.size())),
      owned(skins.size(), 0) {
    for (int place = 0; place < Count(); ++place) {
        // Empty places get a blank descriptor, so that later code may dereference any id that
        // passes Contains.
        if (!skins[place]) skins[place] = std::make_shared<WSkinDescObj>();
        skins[place]->id = place;
    }
    // A skin row names its weapon; the weapon's upgrade list, which the menus list, follows from that.
    for (const std::shared_ptr<WSkinDescObj>& skin : skins) {
        if (skin->group != WeaponUpgradeGroup::Skin || skin->weapon < 0 || skin->weapon >= std::ssize(weapons) ||
            !weapons[skin->weapon]) {
            continue;
        }
        std::vector<WSkinDesc>& list = weapons[skin->weapon]->upgrades;
        bool listed = std::any_of(list.begin(), list.end(), [&](const WSkinDesc& record) {
            // The id is compared as well as the pointer, because a list may hold another object
            // for the same skin. The loop above has to number the skins first.
            return record.obj && (record.obj == skin || record.obj->id == skin->id);
        });
        if (!listed) list.push_back({.obj = skin});
    }
}

std::optional<int> WeaponSkins::Intern(std::string_view code) {
    if (code.empty()) {
        engine::LogError("An empty weapon skin code");
        return std::nullopt;
    }
    // The number is returned without a range check, so callers have to test it with Contains or
    // use a method that does.
    if (IsDecimalStart(code.front())) return TryConvert::ToInt32(code, 0);
    std::optional<int> value = services::wire::DecodeServerCode(code);
    if (!value) {
        engine::LogError("The weapon skin code \"{}\" is no numeral", code);
        return std::nullopt;
    }
    // A code without the stattrack bit is its catalogue skin, whatever its serial. Only catalogue places are
    // answered that way: a place beyond them belongs to a copy of some other code.
    int base = *value & kBaseMask;
    // With 300 catalogue skins, 2053 (2048 + 5) has no stattrack bit and answers 5, while 3077 has
    // it and goes on to the copies.
    if ((*value & kStattrackBit) == 0 && base < catalogueLength) return base;
    // Copies are found by the code's text, not its number, so the same text leads to the same id
    // each time.
    if (auto known = copies.find(code); known != copies.end()) return known->second;
    return Copy(code, *value);
}

// Appends a copy of the catalogue skin and returns its id. Intern calls it only after finding no
// copy under this code; a second call with one code would add a second entry.
int WeaponSkins::Copy(std::string_view code, int value) {
    int base = value & kBaseMask;
    if (base >= catalogueLength) base = 0;  // also at exactly the length, which is one beyond the last skin
    // The fallback to place 0 needs at least one skin. The -1 reaches Intern's caller as a value,
    // not as nothing, and SetOwned and SetOwnedFor refuse it.
    if (catalogueLength == 0) {
        engine::LogError("The weapon skin code \"{}\" has no catalogue skin to copy", code);
        return -1;
    }
    std::shared_ptr<WSkinDescObj> copy = engine::CloneAsset(*skins[base]);
    if (!copy) copy = std::make_shared<WSkinDescObj>(*skins[base]);
    copy->isStattrak = (value & kStattrackBit) != 0;
    copy->customCode = std::string(code);
    // This is the place that push_back fills below, so nothing may be appended to `skins` in
    // between.
    copy->id = Count();
    // The base is a catalogue place, never another copy, so GetBaseSkinid needs to follow one step
    // only.
    copy->baseObj = skins[base];
    copies.emplace(std::string(code), copy->id);
    // The first weapon whose catalogue list holds the base skin lists the copy in its run-time list.
    for (const std::shared_ptr<WeaponParamsObj>& weapon : weapons) {
        if (!weapon) continue;
        bool holds = std::any_of(weapon->upgrades.begin(), weapon->upgrades.end(),
                                 [&](const WSkinDesc& record) { return record.obj && record.obj->id == base; });
        if (!holds) continue;
        // The run-time list starts as the whole catalogue list, because collectAllUpgrades reads
        // one list or the other and does not join them.
        if (weapon->internalUpgrades.empty()) weapon->internalUpgrades = weapon->upgrades;
        weapon->internalUpgrades.push_back({.obj = copy});
        break;
    }
    skins.push_back(std::move(copy));
    // Keeps the counts as long as `skins`; Owned and SetOwned check the id against the skins
    // alone.
    owned.push_back(0);
    return Count() - 1;
}

bool WeaponSkins::IsStattrackSkin(int skinId) const {
    if (skinId < 1) return false;
    if (!Contains(skinId)) {
        engine::LogError("There is no weapon skin {}", skinId);
        return false;
    }
    return skins[skinId]->isStattrak;
}

int WeaponSkins::GetBaseSkinid(int skinId) const {
    if (!Contains(skinId)) return skinId;
    const WSkinDescObj& skin = *skins[skinId];
    return skin.baseObj ? skin.baseObj->id : skin.id;
}

std::optional<int> WeaponSkins::GetStattrackSkinId(int skinId) {
    if (skinId < 0 || skinId >= catalogueLength) return std::nullopt;
    // The code is built from the place alone, so place 5 gives 3077 at every call. Its stattrack
    // bit takes Intern past the catalogue answer: the first call makes the copy and later ones
    // find it.
    return Intern(services::wire::ServerCode(skinId | kStattrackBit | kFirstSerialBit));
}

std::string WeaponSkins::GetCustomCodeById(int skinId) const {
    if (!Contains(skinId)) {
        // Negative ids, such as the -1 of an empty slot, are written as numbers without a log
        // entry.
        if (skinId >= 0) engine::LogError("There is no weapon skin {}", skinId);
        return std::to_string(skinId);
    }
    const WSkinDescObj& skin = *skins[skinId];
    return skin.customCode.empty() ? std::to_string(skinId) : skin.customCode;
}

int WeaponSkins::weaponId(int skinId) const { return Contains(skinId) ? skins[skinId]->weapon : -1; }

const WeaponParamsObj* WeaponSkins::Weapon(int weaponId) const {
    return weaponId >= 0 && weaponId < std::ssize(weapons) ? weapons[weaponId].get() : nullptr;
}

std::string WeaponSkins::GetName(int skinId) const {
    int weapon = weaponId(skinId);
    const std::vector<std::string>& names = Localize::TT(weapon >= 0 ? "weaponNames" : "weaponSkinNames");
    int at = weapon >= 0 ? weapon : skinId;
    return at >= 0 && at < std::ssize(names) ? names[at] : std::string();
}

int WeaponSkins::Count(int weaponId) const {
    const WeaponParamsObj* weapon = Weapon(weaponId);
    // Copies go into internalUpgrades, so making them does not change this number.
    return weapon ? static_cast<int>(weapon->upgrades.size()) : 0;
}

std::vector<std::shared_ptr<WSkinDescObj>> WeaponSkins::collectAllUpgrades(int weaponId) const {
    std::vector<std::shared_ptr<WSkinDescObj>> found;
    const WeaponParamsObj* weapon = Weapon(weaponId);
    if (!weapon) return found;
    const std::vector<WSkinDesc>& list = weapon->internalUpgrades.empty() ? weapon->upgrades : weapon->internalUpgrades;
    // A record without a descriptor comes out as a null pointer, so callers have to check the
    // entries.
    for (const WSkinDesc& record : list) found.push_back(record.obj);
    return found;
}

std::vector<std::shared_ptr<WSkinDescObj>> WeaponSkins::select(int weaponId, bool onlyAwail) const {
    std::vector<std::shared_ptr<WSkinDescObj>> chosen;
    auto none = std::make_shared<WSkinDescObj>();
    none->id = -1;
    none->weapon = weaponId;
    chosen.push_back(std::move(none));
    if (weaponId < 0) return chosen;
    for (int id = 0; id < Count(); ++id) {
        const WSkinDescObj& skin = *skins[id];
        // Either count is enough: the general one or the one for this weapon.
        bool held = Owned(id) > 0 || OwnedFor(id, weaponId) > 0;
        // A hidden skin still shows once it is held; `hidden` matters only for skins the player
        // lacks.
        if (!held && (onlyAwail || skin.hidden)) continue;
        // Charms and modifications belong to no weapon's skins.
        if (skin.group != WeaponUpgradeGroup::Skin || skin.weapon != weaponId || weaponId >= std::ssize(weapons)) {
            continue;
        }
        // The entry carries just the id, weapon, title and rarity. Changing it leaves the registry
        // alone, and other details have to be looked up by id.
        auto entry = std::make_shared<WSkinDescObj>();
        entry->id = id;
        entry->weapon = weaponId;
        entry->title = skin.title;
        entry->rareType = skin.rareType;
        chosen.push_back(std::move(entry));
    }
    return chosen;
}

int WeaponSkins::Owned(int skinId) const { return Contains(skinId) ? owned[skinId] : 0; }

bool WeaponSkins::SetOwned(int skinId, int count) {
    if (!Contains(skinId)) {
        engine::LogError("Cannot hold weapon skin {}: the registry has {}", skinId, Count());
        return false;
    }
    owned[skinId] = count;
    return true;
}

int WeaponSkins::OwnedFor(int skinId, int weapon) const {
    // No range check is needed, since an unknown pair is simply not in the map.
    auto mark = ownedFor.find({skinId, weapon});
    return mark == ownedFor.end() ? 0 : mark->second;
}

bool WeaponSkins::SetOwnedFor(int skinId, int weapon, int count) {
    if (!Contains(skinId) || weapon < 0) {
        engine::LogError("Cannot hold weapon skin {} for weapon {}", skinId, weapon);
        return false;
    }
    // The count replaces the earlier one and is not added to it.
    ownedFor[{skinId, weapon}] = count;
    return true;
}

// Key "s12" with value 2 sets owned[12] to 2, and "s12:3" sets the count of skin 12 for weapon 3.
// A code is interned before its count is set, so a new copy already has its place in `owned`.
void WeaponSkins::Parse(const engine::Value& wpu) {
    if (!wpu.isTable()) return;
    for (const auto& [key, value] : wpu.AsTable()) {
        std::vector<std::string> parts = engine::Split(key.AsText(), ':');
        // Asking for two characters also ensures that skinText[0] exists below.
        if (parts[0].size() < 2 || parts[0][0] != 's') continue;
        std::string_view skinText = std::string_view(parts[0]).substr(1);
        std::optional<int> skin = skinText[0] >= '0' && skinText[0] <= '9'
                                      ? std::optional(TryConvert::ToInt32(skinText, 0))
                                      : Intern(skinText);
        if (!skin) {
            engine::LogError("The weapon skin entry \"{}\" is not understood", key.AsText());
            continue;
        }
        int count = TryConvert::ToInt32(value);
        if (parts.size() > 1) {
            std::optional<int> weapon = engine::ParseInt(parts[1]);
            if (weapon)
                SetOwnedFor(*skin, *weapon, count);
            else
                engine::LogError("The weapon skin entry \"{}\" names no weapon", key.AsText());
        } else {
            SetOwned(*skin, count);
        }
    }
}

std::optional<std::string> WeaponSkins::StattrackCode(int skinId) {
    if (!Contains(skinId) || !skins[skinId]->isStattrak || skins[skinId]->customCode.empty()) return std::nullopt;
    return skins[skinId]->customCode;
}

std::optional<int> WeaponSkins::StattrackSkinId(int skinId) {
    // Narrower than GetStattrackSkinId, which takes any catalogue place: charms and modifications
    // get nothing here.
    if (skinId < 0 || skinId >= catalogueLength || skins[skinId]->group != WeaponUpgradeGroup::Skin) {
        return std::nullopt;
    }
    return GetStattrackSkinId(skinId);
}

double WeaponSkins::SpecItemEnd(int specItemId) {
    GameParamsScript* profile = Velk::GPS.get();
    // A missing profile and an id outside the list both give 0, the same as a stored 0.
    if (!profile || specItemId < 0 || specItemId >= static_cast<int>(profile->inventarSpecItems.size())) return 0;
    return profile->inventarSpecItems[specItemId];
}

double WeaponSkins::ServerTime() {
    ServerScript* server = Velk::SS.get();
    return server ? server->UnixTime() : 0;
}

std::optional<std::int64_t> WeaponSkins::ReadNumeral(std::string_view text) {
    return services::wire::DecodeServerCode(text);
}

}  // namespace velk::data
