/*
 * Binds the catalogue's descriptor structs to the engine's type system and answers the few
 * questions that need more than a stored field. Each Describe pairs member names with member
 * pointers, and a derived struct names its parent through Base, so a registration covers only what
 * that struct adds. The remaining methods work on the filled descriptors: they turn default
 * clothes into a slot table, look up localized texts, resolve a reward to an inventory number and
 * read map rows. Most of them take missing links, such as a null skin or an absent registry, as an
 * ordinary case and answer with an empty or plain value.
 */
#include "game/core/items/item_descriptors.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"

namespace velk {

// The quoted names tie content values to members. Renaming a member in C++ is harmless as long as
// its string stays, while changing the string cuts the tie to content written under the old name.
void ItemDescObj::Describe(engine::Type<ItemDescObj>& type) {
    type.Field("id", &ItemDescObj::id)
        .Field("desc", &ItemDescObj::desc)
        .Field("page", &ItemDescObj::page)
        .Field("r", &ItemDescObj::r)
        .Field("go", &ItemDescObj::go)
        .Field("needLevel", &ItemDescObj::needLevel)
        .Field("values", &ItemDescObj::values)
        .Field("itemType", &ItemDescObj::itemType)
        .Field("hidden", &ItemDescObj::hidden)
        .Field("maxUseCnt", &ItemDescObj::maxUseCnt)
        .Field("price", &ItemDescObj::price)
        .Field("goldPrice", &ItemDescObj::goldPrice)
        .Field("marketCaseType", &ItemDescObj::marketCaseType)
        .Field("bpCaseType", &ItemDescObj::bpCaseType)
        .Field("order", &ItemDescObj::order)
        .Field("rareType", &ItemDescObj::rareType)
        .Field("specificChar", &ItemDescObj::specificChar);
}

// Base brings in the fields of ItemDescObj, so a grenade still takes its id, prices and the rest.
// Without it only the three fields below would be known for this type.
void GrenadeItemDesc::Describe(engine::Type<GrenadeItemDesc>& type) {
    type.Base<ItemDescObj>()
        .Field("damage", &GrenadeItemDesc::damage)
        .Field("explosionRadius", &GrenadeItemDesc::explosionRadius)
        .Field("damageType", &GrenadeItemDesc::damageType);
}

// The parent is GrenadeItemDesc, not ItemDescObj, so the fields arrive through two steps: item,
// then grenade, then these. The spelling of aplhaDetractor is part of the key and has to match the
// content.
void FlashItemDesc::Describe(engine::Type<FlashItemDesc>& type) {
    type.Base<GrenadeItemDesc>()
        .Field("fullflashtime", &FlashItemDesc::fullflashtime)
        .Field("aplhaDetractor", &FlashItemDesc::aplhaDetractor)
        .Field("flash_alpha", &FlashItemDesc::flash_alpha)
        .Field("layer", &FlashItemDesc::layer);
}

// fireDamage is an addition to the inherited damage, not a replacement: a molotov carries both,
// each with its own default, 1 and 260.
void MolotovItemDesc::Describe(engine::Type<MolotovItemDesc>& type) {
    type.Base<GrenadeItemDesc>()
        .Field("fireDamage", &MolotovItemDesc::fireDamage)
        .Field("fireDelay", &MolotovItemDesc::fireDelay)
        .Field("fireDurationRoot", &MolotovItemDesc::fireDurationRoot)
        .Field("fireDuration", &MolotovItemDesc::fireDuration);
}

// The three rental prices stand beside the inherited goldPrice, which is registered by the base
// and keeps its own value.
void SpecialItemThreePrices::Describe(engine::Type<SpecialItemThreePrices>& type) {
    type.Base<ItemDescObj>()
        .Field("goldPrice1", &SpecialItemThreePrices::goldPrice1)
        .Field("goldPrice7", &SpecialItemThreePrices::goldPrice7)
        .Field("goldPrice30", &SpecialItemThreePrices::goldPrice30);
}

void SpecialItemBPPrice::Describe(engine::Type<SpecialItemBPPrice>& type) {
    type.Base<ItemDescObj>().Field("bpPrice", &SpecialItemBPPrice::bpPrice);
}

// Clothes have no common base with items, so fields with the same names, such as id, r and go, are
// registered again here.
void DressDescObj::Describe(engine::Type<DressDescObj>& type) {
    type.Field("skinDescObj", &DressDescObj::skinDescObj)
        .Field("id", &DressDescObj::id)
        .Field("title", &DressDescObj::title)
        .Field("r", &DressDescObj::r)
        .Field("go", &DressDescObj::go)
        .Field("needLevel", &DressDescObj::needLevel)
        .Field("group", &DressDescObj::group)
        .Field("hidden", &DressDescObj::hidden)
        .Field("price", &DressDescObj::price)
        .Field("caseType", &DressDescObj::caseType)
        .Field("order", &DressDescObj::order)
        .Field("rareType", &DressDescObj::rareType)
        .Field("copy", &DressDescObj::copy);
}

void ArmorDescObj::Describe(engine::Type<ArmorDescObj>& type) {
    type.Base<DressDescObj>()
        .Field("armor", &ArmorDescObj::armor)
        .Field("setKind", &ArmorDescObj::setKind)
        .Field("setPerk", &ArmorDescObj::setPerk)
        .Field("perkAmmount", &ArmorDescObj::perkAmmount);
}

// dressArray is left out because it is a cache that defaultDressArray builds from defaultDress,
// not something content provides.
void SkinDescObj::Describe(engine::Type<SkinDescObj>& type) {
    type.Field("id", &SkinDescObj::id)
        .Field("title", &SkinDescObj::title)
        .Field("r", &SkinDescObj::r)
        .Field("model", &SkinDescObj::model)
        .Field("shaderColor", &SkinDescObj::shaderColor)
        .Field("needLevel", &SkinDescObj::needLevel)
        .Field("headScale", &SkinDescObj::headScale)
        .Field("price", &SkinDescObj::price)
        .Field("needKeyCount", &SkinDescObj::needKeyCount)
        .Field("needRubyCount", &SkinDescObj::needRubyCount)
        .Field("hidden", &SkinDescObj::hidden)
        .Field("inBattlePass", &SkinDescObj::inBattlePass)
        .Field("caseType", &SkinDescObj::caseType)
        .Field("copy", &SkinDescObj::copy)
        .Field("needCount", &SkinDescObj::needCount)
        .Field("rareType", &SkinDescObj::rareType)
        .Field("defaultDress", &SkinDescObj::defaultDress)
        .Field("order", &SkinDescObj::order);
}

// Builds the slot table on the first call and returns the same array from then on, which is why
// the method is not const. Changes made to defaultDress after that call do not show. The reference
// points into this descriptor, so it must not outlive it.
const std::array<int, 8>& SkinDescObj::defaultDressArray() {
    if (dressArray) return *dressArray;
    dressArray.emplace();
    // -1 marks an empty slot. The array has eight places and drawItemsOrder has seven, so index 7
    // is never written below and keeps its -1.
    dressArray->fill(-1);
    const auto& order = InventoryDressDesc::drawItemsOrder;
    for (const std::shared_ptr<DressDescObj>& dress : defaultDress) {
        // Groups without a slot, such as hands, are passed over.
        auto slot = dress ? std::ranges::find(order, dress->group) : order.end();
        // The position of the group in drawItemsOrder is the slot, not the enum's value. A Foot
        // garment with id 12 has group 5 but stands third in the order, so it gives index 2 the
        // value 12. If two garments share a group, the later one in defaultDress wins. A null
        // garment yields order.end() and is skipped.
        if (slot != order.end()) (*dressArray)[slot - order.begin()] = dress->id;
    }
    return *dressArray;
}

void CharDescObj::Describe(engine::Type<CharDescObj>& type) {
    type.Field("id", &CharDescObj::id)
        .Field("title", &CharDescObj::title)
        .Field("order", &CharDescObj::order)
        .Field("skins", &CharDescObj::skins)
        .Field("dress", &CharDescObj::dress)
        .Field("armor", &CharDescObj::armor)
        .Field("setPerk", &CharDescObj::setPerk)
        .Field("perkAmmount", &CharDescObj::perkAmmount);
}

// The text key is made from the first skin's own id, not the character's: a first skin with id 5
// looks up "skinName[5]". Without a first skin the name is empty.
std::string CharDescObj::localizedName() const {
    if (skins.empty() || !skins.front()) return {};
    return Localize::T(fmt::format("skinName[{}]", skins.front()->id));
}

// An ordinary character has no item of its own, so the answer is no for any id. EquipCharDescObj
// overrides this.
bool CharDescObj::canUsePecific(int) const { return false; }

void EquipCharDescObj::Describe(engine::Type<EquipCharDescObj>& type) {
    type.Base<CharDescObj>().Field("equipItems", &EquipCharDescObj::equipItems);
}

// The tests run left to right: front() may be called only on a list that is not empty, and its
// pointer is followed only when set. Items after the first do not count, even when their id
// matches.
bool EquipCharDescObj::canUsePecific(int itemId) const {
    return !equipItems.empty() && equipItems.front() && equipItems.front()->id == itemId;
}

// The element type of upgradeTypes below; it has its own registration because each record is a
// pair of upgrade type and amount.
void WSkinDescObj::WeaponUpgradeRecord::Describe(engine::Type<WeaponUpgradeRecord>& type) {
    type.Field("upgradeType", &WeaponUpgradeRecord::upgradeType).Field("value", &WeaponUpgradeRecord::value);
}

// isStattrak, customCode and baseObj are left out, since they belong to copies made at run time. A
// descriptor filled through this table alone keeps their defaults, so its baseObj is null and
// getShopDesc uses its own id.
void WSkinDescObj::Describe(engine::Type<WSkinDescObj>& type) {
    type.Field("title", &WSkinDescObj::title)
        .Field("weapon", &WSkinDescObj::weapon)
        .Field("icon", &WSkinDescObj::icon)
        .Field("go", &WSkinDescObj::go)
        .Field("basePrice", &WSkinDescObj::basePrice)
        .Field("stattrackPrice", &WSkinDescObj::stattrackPrice)
        .Field("needLevel", &WSkinDescObj::needLevel)
        .Field("id", &WSkinDescObj::id)
        .Field("hidden", &WSkinDescObj::hidden)
        .Field("caseType", &WSkinDescObj::caseType)
        .Field("marketCaseType", &WSkinDescObj::marketCaseType)
        .Field("bpCaseType", &WSkinDescObj::bpCaseType)
        .Field("group", &WSkinDescObj::group)
        .Field("upgradeTypes", &WSkinDescObj::upgradeTypes)
        .Field("order", &WSkinDescObj::order)
        .Field("addLevel", &WSkinDescObj::addLevel)
        .Field("broken", &WSkinDescObj::broken)
        .Field("rareType", &WSkinDescObj::rareType)
        .Field("fovCamFps", &WSkinDescObj::fovCamFps)
        .Field("fovMainCamera", &WSkinDescObj::fovMainCamera)
        .Field("useUserTexture", &WSkinDescObj::useUserTexture)
        .Field("shaderColorMode", &WSkinDescObj::shaderColorMode)
        .Field("AdditionalAnimationGO", &WSkinDescObj::AdditionalAnimationGO);
}

// A copy passes the question on to baseObj until a skin without one is reached, so a chain of
// copies must not lead back to itself.
std::string WSkinDescObj::getShopDesc() const {
    if (baseObj) return baseObj->getShopDesc();
    const std::vector<std::string>& descriptions = Localize::TT("weaponSkinDesc");
    // The id is used as an index into the description list. Comparing with the signed std::ssize
    // keeps a negative id from turning into a huge index; an id outside the list gives an empty
    // text.
    return id >= 0 && id < std::ssize(descriptions) ? descriptions[id] : std::string();
}

// Each modification struct has its own nested Kind, so the same number means different things: 1
// is Holo here and Flashhider in DuloUpgObj.
void PricelUpgObj::Describe(engine::Type<PricelUpgObj>& type) {
    type.Base<WSkinDescObj>().Field("kind", &PricelUpgObj::kind);
}

void DuloUpgObj::Describe(engine::Type<DuloUpgObj>& type) {
    type.Base<WSkinDescObj>().Field("kind", &DuloUpgObj::kind);
}

void LightUpgObj::Describe(engine::Type<LightUpgObj>& type) {
    type.Base<WSkinDescObj>()
        .Field("kind", &LightUpgObj::kind)
        .Field("visibilityFlags", &LightUpgObj::visibilityFlags)
        .Field("laserColor", &LightUpgObj::laserColor)
        .Field("laserLength", &LightUpgObj::laserLength);
}

void AmmoUpgObj::Describe(engine::Type<AmmoUpgObj>& type) {
    type.Base<WSkinDescObj>().Field("kind", &AmmoUpgObj::kind);
}

void DecUpgObj::Describe(engine::Type<DecUpgObj>& type) { type.Base<WSkinDescObj>().Field("kind", &DecUpgObj::kind); }

// It adds no field, but the Base call is still needed for the fields of WSkinDescObj to be known
// for this type.
void StatUpgObj::Describe(engine::Type<StatUpgObj>& type) { type.Base<WSkinDescObj>(); }

// owned is not registered, so it starts false and has to be set by code. hasItem and Show both
// depend on it.
void ProfileItemDescObj::Describe(engine::Type<ProfileItemDescObj>& type) {
    type.Field("unavailableForBot", &ProfileItemDescObj::unavailableForBot)
        .Field("free", &ProfileItemDescObj::free)
        .Field("hide", &ProfileItemDescObj::hide)
        .Field("desc", &ProfileItemDescObj::desc);
}

void AvatarObj::Describe(engine::Type<AvatarObj>& type) {
    type.Base<ProfileItemDescObj>().Field("addictedSkin", &AvatarObj::addictedSkin);
}

void TitulObj::Describe(engine::Type<TitulObj>& type) { type.Base<ProfileItemDescObj>(); }

void ItemStruct::Describe(engine::Type<ItemStruct>& type) {
    type.Field("typeItem", &ItemStruct::typeItem)
        .Field("indexItem", &ItemStruct::indexItem)
        .Field("count", &ItemStruct::count)
        .Field("isStattrack", &ItemStruct::isStattrack);
}

// Only a weapon skin with the flag set has its number exchanged. If indexItem is 12 and the
// context names 1012 as its stattrack copy, the result is WeaponSkin 1012 with the same count.
// Without a context, or when it knows no copy, the plain 12 is kept; only the missing context is
// logged.
FastInventarCnt ItemStruct::fi() const {
    int number = indexItem;
    if (typeItem == InventarType::WeaponSkin && isStattrack) {
        ItemTextContext* context = FastInventar::context();
        std::optional<int> copy = context ? context->StattrackSkinId(indexItem) : std::nullopt;
        if (!context) engine::LogError("The stattrack copy of skin {} needs the skin registry", indexItem);
        if (copy) number = *copy;
    }
    return {{typeItem, number}, count};
}

// id has no entry here, and parse does not set it either, so it stays 0 until other code assigns
// it.
void BuiltInMap::Describe(engine::Type<BuiltInMap>& type) {
    type.Field("sceneName", &BuiltInMap::sceneName)
        .Field("gameTypesFlags", &BuiltInMap::gameTypesFlags)
        .Field("ratingFlags", &BuiltInMap::ratingFlags)
        .Field("editor", &BuiltInMap::editor);
}

// Columns after the name are optional and keep 0 when absent, and ValidFor then refuses all game
// types. The row {"arena", "6", "1"} gives gameTypesFlags 6, which is bits 1 and 2, and
// ratingFlags 1. Columns after the third are ignored, and editor stays false.
std::optional<BuiltInMap> BuiltInMap::parse(std::span<const std::string> row) {
    if (row.empty() || row.front().empty()) {
        engine::LogError("A map row without a name");
        return std::nullopt;
    }
    BuiltInMap map;
    map.sceneName = row[0];
    if (row.size() > 1) map.gameTypesFlags = data::TryConvert::ToInt32(row[1], 0);
    if (row.size() > 2) map.ratingFlags = data::TryConvert::ToInt32(row[2], 0);
    return map;
}

bool BuiltInMap::ValidFor(int gameType) const {
    // The range test must come first, because shifting a 32-bit value by a negative amount or by
    // 32 and more is undefined. The cast to unsigned makes the shift fill with zeros. With flags
    // 5, type 2 gives 5 >> 2 = 1 and passes, while type 1 gives 2, whose lowest bit is 0, and
    // fails.
    return gameType >= 0 && gameType < 32 && (static_cast<unsigned>(gameTypesFlags) >> gameType & 1u);
}

}  // namespace velk
