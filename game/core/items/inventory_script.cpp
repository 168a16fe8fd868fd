/*
 * Merges the descriptor lists of the catalogue files into one set of catalogues when the component
 * wakes, then answers look-ups by id and rarity over them. Wake appends the lists, numbers the
 * descriptors, builds the skin registry and lets LinkUpgrades point the weapon rows at the
 * registry's objects; each step relies on the one before. Look-ups over the gathered catalogues
 * find nothing until that has run. The player's current skins come from the profile in Velk::GPS,
 * which may be null, while colours and sprites come from rareColorsConfig.
 */
#include "game/core/items/inventory_script.h"

#include <fmt/format.h>

#include "engine/animation/animation_clip.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

// A null place is skipped but still counted, so an id always equals the index: for a, null, b the
// ids are 0 and 2. A descriptor listed twice keeps its last place.
template <class Descriptor>
void Number(const std::vector<std::shared_ptr<Descriptor>>& catalogue) {
    for (std::size_t place = 0; place < catalogue.size(); ++place) {
        if (catalogue[place]) catalogue[place]->id = static_cast<int>(place);
    }
}

// Copies the pointers, not the descriptors, so the catalogue file and the service share each
// object and the ids written later show in both.
template <class Descriptor>
void Append(std::vector<std::shared_ptr<Descriptor>>& into, const std::vector<std::shared_ptr<Descriptor>>& from) {
    into.insert(into.end(), from.begin(), from.end());
}

// Gives a signed length, so that ids such as -1 compare correctly; against an unsigned size, -1
// would turn into a huge number.
template <class Table>
int Length(const Table& table) {
    return static_cast<int>(table.size());
}

}  // namespace

void Catalogues::Describe(engine::Type<Catalogues>& type) {
    type.Field("itemDesc", &Catalogues::itemDesc)
        .Field("specItemDesc", &Catalogues::specItemDesc)
        .Field("chars", &Catalogues::chars)
        .Field("skins", &Catalogues::skins)
        .Field("dressItems", &Catalogues::dressItems)
        .Field("weaponSkins", &Catalogues::weaponSkins)
        .Field("avatars", &Catalogues::avatars)
        .Field("weaponTable", &Catalogues::weaponTable);
}

// Some keys differ from their members: "catalogues" fills catalogueFiles and "needLevelPrice"
// fills needLevelPricePerLevel. The gathered lists are not fields here, as Wake builds them from
// the files.
void InventoryScript::Describe(engine::Type<InventoryScript>& type) {
    type.Field("catalogues", &InventoryScript::catalogueFiles)
        .Field("defaultAva", &InventoryScript::defaultAva)
        .Field("defaultTitul", &InventoryScript::defaultTitul)
        .Field("needLevelPrice", &InventoryScript::needLevelPricePerLevel)
        .Field("craftPrice", &InventoryScript::craftPrice)
        .Field("rareCaseConfig", &InventoryScript::rareCaseConfig)
        .Field("rareColorsConfig", &InventoryScript::rareColorsConfig)
        .Field("playerModel", &InventoryScript::playerModel)
        .Field("rta", &InventoryScript::rta)
        .Message("BuyItemDone", &InventoryScript::BuyItemDone)
        .Message("BuySkinDone", &InventoryScript::BuySkinDone)
        .Message("BuyClothesDone", &InventoryScript::BuyClothesDone)
        .Message("BuyWeaponDone", &InventoryScript::BuyWeaponDone)
        .Message("BuySpecItemDone", &InventoryScript::BuySpecItemDone)
        .Message("onBuyVIP", &InventoryScript::onBuyVIP)
        .Message("GoldToMoneyDone", &InventoryScript::GoldToMoneyDone)
        .Message("PaymentAnswer", &InventoryScript::PaymentAnswer)
        .Message("PackAnswer", &InventoryScript::PackAnswer)
        .Message("BuyVIPDone", &InventoryScript::BuyVIPDone)
        .Message("PaymentMoneyDone", &InventoryScript::PaymentMoneyDone)
        .Message("AddItemDone", &InventoryScript::AddItemDone)
        .Message("UseWeaponSkinDone", &InventoryScript::UseWeaponSkinDone)
        .Message("CMD_wskin", &InventoryScript::CMD_wskin);
}

void InventoryScript::Wake() {
    Velk::IS.Take(this);
    for (const std::shared_ptr<Catalogues>& file : catalogueFiles) {
        if (!file) continue;
        Append(itemDesc, file->itemDesc);
        Append(specItemDesc, file->specItemDesc);
        Append(chars, file->chars);
        Append(skins, file->skins);
        Append(dressItems, file->dressItems);
        Append(weaponSkins, file->weaponSkins);
        Append(avatars, file->avatars);
        // Rows are taken only when Prepare succeeds. A table that fails adds nothing, so the rows
        // of later files move to lower ids.
        if (file->weaponTable && file->weaponTable->Prepare()) Append(weaponParams, file->weaponTable->rows);
    }
    // Numbering waits until every file is appended: with 3 items in the first file and 2 in the
    // second, the second file's items get ids 3 and 4.
    Number(itemDesc);
    Number(specItemDesc);
    Number(chars);
    Number(skins);
    Number(dressItems);
    Number(weaponParams);
    registry = std::make_unique<data::WeaponSkins>(weaponSkins, weaponParams);
    // FastInventar receives a raw pointer while this component keeps ownership, so Destroy has to
    // take it back.
    FastInventar::SetContext(registry.get());
    LinkUpgrades();
    // The cards are the same objects as in itemDesc, so they carry the ids given above. Null
    // entries and other item kinds fail the cast and are left out.
    expCards.clear();
    for (const auto& item : itemDesc) {
        if (auto card = std::dynamic_pointer_cast<ExpCardObj>(item)) expCards.push_back(card);
    }
}

// A weapon row names each of its modifications by its id in the skin catalogue; the record takes the registry's own
// descriptor, so that screens and the battle read one object.
void InventoryScript::LinkUpgrades() {
    for (const auto& row : weaponParams) {
        if (!row) continue;
        for (WSkinDesc& upgrade : row->upgrades) {
            // An upgrade without a descriptor gets -1 and so takes the same error path as an id
            // beyond the catalogue.
            int id = upgrade.obj ? upgrade.obj->id : -1;
            if (id >= 0 && id < registry->catalogueCount() && registry->all()[id]) {
                upgrade.obj = registry->all()[id];
            } else {
                engine::LogError("weapon {} names the modification {}, which the catalogue lacks", row->id, id);
                // The upgrade stays in the row's list with a null descriptor, so code that walks
                // the upgrades must check obj.
                upgrade.obj = nullptr;
            }
        }
    }
}

void InventoryScript::Destroy() {
    // The registry dies with this component, so a context left behind would dangle. The comparison
    // keeps a context that something else has set in the meantime.
    if (FastInventar::context() == registry.get()) FastInventar::SetContext(nullptr);
    Velk::IS.Release(this);
}

// Look-ups.

int InventoryScript::GetWeaponBySkinId(int skinId) const {
    if (!registry || !registry->Contains(skinId) || skinId >= registry->catalogueCount()) return -1;
    int weapon = registry->weaponId(skinId);
    // The registry's weapon is checked against the table as well: weapon 40 with only 30 rows
    // gives -1.
    return weapon < Length(weaponParams) ? weapon : -1;
}

// The result 0 is also the id of the first character, so a caller cannot tell a skin that nobody
// lists from one of that character's.
int InventoryScript::FindCharFromSkin(int skinId) const {
    for (const auto& character : chars) {
        if (!character) continue;
        for (const auto& skin : character->skins) {
            if (skin && skin->id == skinId) return character->id;
        }
    }
    return 0;
}

// The same ambiguity of 0 holds here: it means either the first character or no match.
int InventoryScript::FindCharFromDress(int dressId) const {
    for (const auto& character : chars) {
        if (!character) continue;
        for (const auto& dress : character->dress) {
            if (dress && dress->id == dressId) return character->id;
        }
    }
    return 0;
}

// The number goes into the text key unchecked against the catalogue: item 7 asks for
// "gameItemsNames[7]".
std::string InventoryScript::getLocaleByFI(FastInventar fi) const {
    if (fi.num < 0) return {};
    if (fi.type == InventarType::Weapons) return Localize::T(fmt::format("weaponNames[{}]", fi.num));
    if (fi.type == InventarType::Items) return Localize::T(fmt::format("gameItemsNames[{}]", fi.num));
    return {};
}

bool InventoryScript::CanDropWeapon(int weaponId) const {
    if (weaponId < 0 || weaponId >= Length(weaponParams) || !weaponParams[weaponId]) return false;
    WeaponGroup group = weaponParams[weaponId]->weaponGroup;
    return group != WeaponGroup::Melee && group != WeaponGroup::Special;
}

// The list is built on the first call and kept. That call must come after Wake, or an empty list
// stays for good; a later change of a row's hidden flag is not picked up either.
const std::vector<std::shared_ptr<WeaponParamsObj>>& InventoryScript::AvailableWeapons() {
    if (!availableWeaponsMade) {
        for (const auto& row : weaponParams) {
            if (row && !row->hidden) _availableWeapons.push_back(row);
        }
        availableWeaponsMade = true;
    }
    return _availableWeapons;
}

void InventoryScript::rareColors::Describe(engine::Type<rareColors>& type) {
    type.Field("rareType", &rareColors::rareType)
        .Field("rareColor", &rareColors::rareColor)
        .Field("weaponItemSprite", &rareColors::weaponItemSprite);
}

std::shared_ptr<SkinDescObj> InventoryScript::GetCharSkinDesc(int character, bool onlyAvail) const {
    if (!Velk::GPS) return nullptr;
    int skin = Velk::GPS->GetCharSkin(character, onlyAvail);
    // The profile's number is used as a place in skins, so one outside the list gives null.
    return skin >= 0 && skin < Length(skins) ? skins[skin] : nullptr;
}

// The rarity starts at Standart and stays there whenever a look-up fails, so an unknown weapon or
// a missing profile still ends in a colour.
engine::Color InventoryScript::getRareColorByFI(FastInventar fi, bool useSkin) const {
    RareType rarity = RareType::Standart;
    if (fi.type == InventarType::Character) {
        if (std::shared_ptr<SkinDescObj> skin = Velk::GPS ? Velk::GPS->GetCharSkinObj(fi.num, true) : nullptr)
            rarity = skin->rareType;
    } else if (fi.type == InventarType::Weapons && fi.num >= 0 && fi.num < Length(weaponParams) &&
               weaponParams[fi.num]) {
        rarity = weaponParams[fi.num]->rareType;
        // Entry 0 of the weapon's current skins is read. A weapon beyond the profile's list counts
        // as having no skin, -1.
        int skin = useSkin && Velk::GPS && fi.num < Length(Velk::GPS->weaponsCurrentSkin)
                       ? Velk::GPS->weaponsCurrentSkin[fi.num][0]
                       : -1;
        // The skin can only raise the rarity: with a row at 2, a skin at 1 leaves 2 and a skin at
        // 3 gives 3. This relies on RareType values growing with rarity.
        if (skin >= 0 && registry && registry->Contains(skin) && registry->all()[skin])
            rarity = std::max(rarity, registry->all()[skin]->rareType);
    }
    return getRareColor(static_cast<int>(rarity));
}

// The first word is skipped as the command's name: "wskin 12 1" sets the flag on skin 12, and
// "wskin 12" clears it.
void InventoryScript::CMD_wskin(const std::vector<std::string>& words) {
    int id = words.size() > 1 ? data::TryConvert::ToInt32(words[1], -1) : -1;
    int flag = words.size() > 2 ? data::TryConvert::ToInt32(words[2], 0) : 0;
    if (!registry || !registry->Contains(id) || !registry->all()[id]) {
        engine::LogError("wskin: there is no weapon skin {}", words.size() > 1 ? words[1] : "");
        return;
    }
    // LinkUpgrades made the weapon rows share this descriptor, so the change shows there too.
    registry->all()[id]->useUserTexture = flag != 0;
}

// The first matching record wins, so a second record for the same rarity has no effect.
engine::Color InventoryScript::getRareColor(int rare) const {
    for (const rareColors& record : rareColorsConfig) {
        if (static_cast<int>(record.rareType) == rare) return record.rareColor;
    }
    return engine::kWhite;
}

std::string InventoryScript::getRareSprite(int rare) const {
    for (const rareColors& record : rareColorsConfig) {
        if (static_cast<int>(record.rareType) == rare) return record.weaponItemSprite;
    }
    return std::string(DEFAULT_RARE_COLOR);
}

// Place 0 is also the answer for an unknown rarity, and even for an empty configuration, where it
// names no record; check the size before indexing with it.
int InventoryScript::getRareIndex(int rare) const {
    for (int place = 0; place < Length(rareColorsConfig); ++place) {
        if (static_cast<int>(rareColorsConfig[place].rareType) == rare) return place;
    }
    return 0;
}

}  // namespace velk
