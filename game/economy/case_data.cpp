/*
 * Matches cases with the weapon skins they hold and fills the roulette strip shown while a case
 * opens. Things are passed around as a type and a number, the number being a place in the
 * catalogue's itemDesc or weaponSkins, so reordering either list changes what the numbers mean. A
 * case meets its skins through a shared collection or battle-pass set, then through rarity, under
 * rules that differ between preview, strip and reverse search. For a strip, skins are grouped by
 * rarity, drawn by the percentages of the case's kind, and topped up with stattrack copies.
 */
#include "game/economy/case_data.h"

#include <algorithm>

#include "engine/base/random.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"

namespace velk {
namespace {

using Fill = CaseDescObj::CaseFillType;

// These ranks are compared as numbers below (">= kRare", "<= kLegendary"), so the admission rules
// rest on the numeric order of RareType; a value inserted among them can move skins from one case
// to another.
constexpr int kRare = static_cast<int>(RareType::Rare);
constexpr int kLegendary = static_cast<int>(RareType::Legendary);
constexpr int kMythic = static_cast<int>(RareType::Mythic);
constexpr int kSecret = static_cast<int>(RareType::Secret);
constexpr float kPercent = 100;

int Rarity(RareType rare) { return static_cast<int>(rare); }

InventoryScript* Catalogue() { return Velk::IS.get(); }

FastInventar CaseItem(std::size_t index) { return {InventarType::Items, static_cast<int>(index)}; }

FastInventar Skin(int number) { return {InventarType::WeaponSkin, number}; }

/// What the contents preview admits of a collection.
bool PreviewAdmits(Fill fill, int rarity, MarketCaseType collection) {
    // Gold goes by rank alone. Simple drops secret skins in any collection and lets mythic ones
    // through for ResonCollection alone. All falls to the default and admits everything.
    switch (fill) {
        case Fill::Gold: return rarity >= kRare;
        case Fill::Simple:
            return rarity != kSecret && (rarity != kMythic || collection == MarketCaseType::ResonCollection);
        default: return true;
    }
}

/// What the roulette strip admits: secret skins too, and mythic ones of two collections.
bool StripAdmits(Fill fill, int rarity, MarketCaseType collection) {
    // A Simple strip may therefore roll past a secret skin that PreviewAdmits keeps out of the
    // contents, so the two rules cannot be merged.
    switch (fill) {
        case Fill::Gold: return rarity >= kRare;
        case Fill::Simple:
            return rarity != kMythic || collection == MarketCaseType::ResonCollection ||
                   collection == MarketCaseType::SpeedCollection;
        default: return true;
    }
}

// Serves FindAllCasesForFI. Unlike the split in FindForFI, the ranges overlap: a Rare skin is
// admitted by both the Simple and the Gold case of its collection.
bool FindAdmits(Fill fill, int rarity) {
    switch (fill) {
        case Fill::Gold: return rarity >= kRare;
        case Fill::Simple: return rarity != kMythic;
        default: return true;
    }
}

// A list comes into being with its first skin, so a rarity without skins stays empty as an
// optional, and readers must test that before the list itself. A rarity outside 0 to 9 is dropped,
// as it has no slot.
void Put(data::CaseBox::RarityLists& lists, int rarity, FastInventar fi) {
    if (rarity < 0 || rarity >= RareCaseConfigObj::kRarities) return;
    if (!lists[rarity]) lists[rarity].emplace();
    lists[rarity]->push_back(fi);
}

}  // namespace

// The collection, the battle-pass set and the silver price, which the selections below also read,
// are members inherited through ItemDescObj and so are not named here.
void CaseDescObj::Describe(engine::Type<CaseDescObj>& type) {
    type.Base<ItemDescObj>()
        .Field("caseType", &CaseDescObj::caseType)
        .Field("RowIndex", &CaseDescObj::RowIndex)
        .Field("needKeyCount", &CaseDescObj::needKeyCount)
        .Field("GoldPrice", &CaseDescObj::GoldPrice)
        .Field("FillType", &CaseDescObj::FillType)
        .Field("PriceCaseType", &CaseDescObj::PriceCaseType);
}

void BoxDescObj::BoxRecord::Describe(engine::Type<BoxRecord>& type) {
    type.Field("type", &BoxRecord::type)
        .Field("rare", &BoxRecord::rare)
        .Field("probMul", &BoxRecord::probMul)
        .Field("order", &BoxRecord::order);
}

void BoxDescObj::Describe(engine::Type<BoxDescObj>& type) {
    type.Base<CaseDescObj>().Field("records", &BoxDescObj::records);
}

// The order field is not written; the records come out as the span has them. A rarity of value 2
// with weight 5 gives "2:X:5", X being the short text of its type, and an empty span gives an
// empty text.
std::string BoxDescObj::Serialize(std::span<const BoxRecord> records) {
    std::string text;
    for (const BoxRecord& record : records) {
        if (!text.empty()) text += ';';
        text += fmt::format("{}:{}:{}", Rarity(record.rare), ToShortString(record.type), record.probMul);
    }
    return text;
}

void ExpCardObj::Describe(engine::Type<ExpCardObj>& type) {
    type.Base<CaseDescObj>().Field("ExpAmount", &ExpCardObj::ExpAmount);
}

void RareCaseConfigObj::CaseRareXref::Describe(engine::Type<CaseRareXref>& type) {
    type.Field("rareType", &CaseRareXref::rareType).Field("rarePersent", &CaseRareXref::rarePersent);
}

void RareCaseConfigObj::Describe(engine::Type<RareCaseConfigObj>& type) {
    using R = RareCaseConfigObj;
    type.Field("keyCase", &R::keyCase)
        .Field("rubyCase", &R::rubyCase)
        .Field("breloqueCase", &R::breloqueCase)
        .Field("battlepassCase", &R::battlepassCase)
        .Field("battlepassBreloqueCase", &R::battlepassBreloqueCase)
        .Field("freeCase", &R::freeCase)
        .Field("glovesCase", &R::glovesCase)
        .Field("spinKeyCase", &R::spinKeyCase)
        .Field("spinRubyCase", &R::spinRubyCase)
        .Field("spinBreloqueCase", &R::spinBreloqueCase)
        .Field("spinBattlepassCase", &R::spinBattlepassCase)
        .Field("spinBattlepassBreloqueCase", &R::spinBattlepassBreloqueCase)
        .Field("spinFreeCase", &R::spinFreeCase)
        .Field("spinGlovesCase", &R::spinGlovesCase);
}

// Turns a list of rarity and percent pairs into an array that can be indexed by rarity. The kind
// comes as a plain number from a descriptor, hence the range check before it picks a table.
std::optional<std::array<float, RareCaseConfigObj::kRarities>> RareCaseConfigObj::flatRares(int kind, bool spin) const {
    // The columns must follow the values of Cases, not the order in which the members are
    // declared: freeCase is 4 and battlepassBreloqueCase is 5. The first row is what the player is
    // told, the second what the strip is drawn from.
    const std::vector<CaseRareXref>* tables[2][kKinds] = {
        {&keyCase, &rubyCase, &breloqueCase, &battlepassCase, &freeCase, &battlepassBreloqueCase, &glovesCase},
        {&spinKeyCase, &spinRubyCase, &spinBreloqueCase, &spinBattlepassCase, &spinFreeCase,
         &spinBattlepassBreloqueCase, &spinGlovesCase}};
    if (kind < 0 || kind >= kKinds) return std::nullopt;
    // Rarities without an entry stay at 0, and a later entry for the same rarity replaces the
    // earlier one: (1, 80), (3, 15), (1, 70) gives 70 at index 1, 15 at index 3 and 0 elsewhere.
    std::array<float, kRarities> chances{};
    for (const CaseRareXref& entry : *tables[spin ? 1 : 0][kind]) {
        int rarity = Rarity(entry.rareType);
        if (rarity >= 0 && rarity < kRarities) chances[rarity] = entry.rarePersent;
    }
    return chances;
}

namespace data {

// A weapon skin is answered without a look at the catalogue, so callers have to check its number
// themselves. Skins of the other kind and dresses are looked up, and an unknown number or an empty
// slot gives None.
CaseType CaseBox::DetectCaseType(FastInventar fi) {
    InventoryScript* catalogue = Catalogue();
    // Rare itself still belongs to the standard box; the legendary one starts with the next rank
    // above it.
    auto byRarity = [](RareType rare) { return Rarity(rare) > kRare ? CaseType::LegendaryBox : CaseType::StandartBox; };
    switch (fi.type) {
        case InventarType::WeaponSkin: return CaseType::MarketCase;
        case InventarType::Skin:
            if (catalogue && fi.num >= 0 && fi.num < static_cast<int>(catalogue->skins.size()) &&
                catalogue->skins[fi.num]) {
                return byRarity(catalogue->skins[fi.num]->rareType);
            }
            return CaseType::None;
        case InventarType::Dress:
            if (catalogue && fi.num >= 0 && fi.num < static_cast<int>(catalogue->dressItems.size()) &&
                catalogue->dressItems[fi.num]) {
                return byRarity(catalogue->dressItems[fi.num]->rareType);
            }
            return CaseType::None;
        default: return CaseType::None;
    }
}

FastInventar CaseBox::Find(CaseType ct) {
    InventoryScript* catalogue = Catalogue();
    // None is refused up front, because the loop would otherwise accept the first case item that
    // has no case type set.
    if (ct == CaseType::None || !catalogue) return FastInventar::NONE;
    for (std::size_t i = 0; i < catalogue->itemDesc.size(); ++i) {
        const auto& desc = catalogue->itemDesc[i];
        if (desc && desc->itemType == ShopItemType::Cases && desc->cachedCaseType() == static_cast<int>(ct)) {
            return CaseItem(i);
        }
    }
    return FastInventar::NONE;
}

// Finds the one case to show for a thing. Whatever is no weapon skin goes by case type through
// Find; a weapon skin takes the first case in catalogue order that shares its collection and suits
// its rarity, or shares its battle-pass set.
FastInventar CaseBox::FindForFI(FastInventar fi) {
    CaseType ct = DetectCaseType(fi);
    InventoryScript* catalogue = Catalogue();
    // A registry exists only where there is a catalogue, so the registry test below covers the
    // catalogue for the loop as well.
    WeaponSkins* registry = catalogue ? catalogue->allWeaponSkins() : nullptr;
    if (ct != CaseType::MarketCase) return Find(ct);
    if (!registry || !registry->Contains(fi.num) || !registry->all()[fi.num]) return FastInventar::NONE;
    const WSkinDescObj& skin = *registry->all()[fi.num];
    int rarity = Rarity(skin.rareType);
    for (std::size_t i = 0; i < catalogue->itemDesc.size(); ++i) {
        // The cast gives null both for an empty slot and for an item that is no case, so one test
        // skips both.
        const auto* box = dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[i].get());
        if (!box) continue;
        bool matches = false;
        // The test against None keeps a case without a collection from matching a skin without
        // one. Within a collection the rarity decides: a mythic skin passes over the Simple case
        // and lands in the Gold one, a legendary skin the other way round, and a case filled with
        // All takes either.
        if (box->marketCaseType != MarketCaseType::None && box->marketCaseType == skin.marketCaseType) {
            matches = (box->FillType == Fill::Simple && rarity <= kLegendary) ||
                      (box->FillType == Fill::Gold && rarity >= kMythic) || box->FillType == Fill::All;
        } else {
            matches = box->bpCaseType != BpCaseType::None && box->bpCaseType == skin.bpCaseType;
        }
        if (matches) return CaseItem(i);
    }
    return FastInventar::NONE;
}

std::vector<FastInventar> CaseBox::FindAllCasesForFI(FastInventar fi) {
    CaseType ct = DetectCaseType(fi);
    // For anything but a weapon skin the list has exactly one entry, which may be NONE, so callers
    // cannot take a list with entries as proof that a case was found.
    if (ct != CaseType::MarketCase) return {Find(ct)};
    InventoryScript* catalogue = Catalogue();
    WeaponSkins* registry = catalogue ? catalogue->allWeaponSkins() : nullptr;
    if (!registry || !registry->Contains(fi.num) || !registry->all()[fi.num]) return {};
    const WSkinDescObj& skin = *registry->all()[fi.num];
    std::vector<FastInventar> cases;
    for (std::size_t i = 0; i < catalogue->itemDesc.size(); ++i) {
        const auto* box = dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[i].get());
        if (box && box->marketCaseType == skin.marketCaseType && FindAdmits(box->FillType, Rarity(skin.rareType))) {
            cases.push_back(CaseItem(i));
        }
    }
    return cases;
}

// Keeps catalogue order; sorting is left to the caller. A case with a battle-pass set shows that
// whole set, and neither the fill nor the rarity plays a part.
std::vector<FastInventar> CaseBox::SelectCaseItems(const CaseDescObj& box, Fill fill) {
    InventoryScript* catalogue = Catalogue();
    std::vector<FastInventar> items;
    if (!catalogue) return items;
    for (std::size_t i = 0; i < catalogue->weaponSkins.size(); ++i) {
        const auto& skin = catalogue->weaponSkins[i];
        if (!skin) continue;
        bool shown = box.bpCaseType != BpCaseType::None
                         ? skin->bpCaseType == box.bpCaseType
                         : skin->marketCaseType == box.marketCaseType &&
                               PreviewAdmits(fill, Rarity(skin->rareType), box.marketCaseType);
        if (shown) items.push_back(Skin(static_cast<int>(i)));
    }
    return items;
}

CaseBox::RarityLists CaseBox::SelectItemsByMarketCaseType(MarketCaseType collection, Fill fill) {
    RarityLists lists;
    InventoryScript* catalogue = Catalogue();
    if (!catalogue) return lists;
    for (std::size_t i = 0; i < catalogue->weaponSkins.size(); ++i) {
        const auto& skin = catalogue->weaponSkins[i];
        if (skin && skin->marketCaseType == collection && StripAdmits(fill, Rarity(skin->rareType), collection)) {
            Put(lists, Rarity(skin->rareType), Skin(static_cast<int>(i)));
        }
    }
    return lists;
}

CaseBox::RarityLists CaseBox::SelectBattlepassItems(BpCaseType set) {
    RarityLists lists;
    InventoryScript* catalogue = Catalogue();
    if (!catalogue) return lists;
    for (const auto& skin : catalogue->weaponSkins) {
        // The entry carries the skin's own id instead of its index. The later steps use that
        // number to index weaponSkins, so id and place must agree.
        if (skin && skin->bpCaseType == set) Put(lists, Rarity(skin->rareType), Skin(skin->id));
    }
    return lists;
}

std::vector<FastInventar> CaseBox::SelectItemsWithProbabilities(
    const RarityLists& skinsByRare, const std::array<float, RareCaseConfigObj::kRarities>& chances, int count) {
    std::vector<FastInventar> drawn;
    for (int n = 0; n < count; ++n) {
        float v = engine::Rng().Fraction();
        FastInventar draw{InventarType::None, -1};
        float sum = 0;
        for (std::size_t index = 0; index < chances.size(); ++index) {
            // A rarity with no chance must be skipped outright: the sum would not grow, and a draw
            // passed on from an empty list below could land here.
            if (chances[index] == 0) continue;
            sum += chances[index];
            if (v * kPercent <= sum && skinsByRare[index] && !skinsByRare[index]->empty()) {
                draw = engine::Rng().Pick(*skinsByRare[index]);
                break;
            }
        }
        // A draw that found nothing is kept as (None, -1), so the result has one entry per draw.
        // This happens when the chances add up to less than the fraction asks for, or when no list
        // is left above it.
        drawn.push_back(draw);
    }
    return drawn;
}

std::vector<FastInventar> CaseBox::SelectStattrackItemsFromSkins(std::vector<FastInventar>& skins, int count) {
    std::vector<FastInventar> copies;
    InventoryScript* catalogue = Catalogue();
    WeaponSkins* registry = catalogue ? catalogue->allWeaponSkins() : nullptr;
    if (!registry) return copies;
    for (int n = 0; n < count; ++n) {
        // The caller's vector itself is reordered. Every round shuffles anew and takes the first
        // skin that qualifies, so the same copy can come up twice, and fewer than count come back
        // when no skin qualifies.
        engine::Rng().Shuffle(skins);
        for (const FastInventar& fi : skins) {
            // This also passes over the (None, -1) entries of draws that found nothing.
            if (fi.num < 0 || fi.num >= static_cast<int>(catalogue->weaponSkins.size()) ||
                !catalogue->weaponSkins[fi.num]) {
                continue;
            }
            int weapon = catalogue->weaponSkins[fi.num]->weapon;
            if (weapon < 0 || weapon >= static_cast<int>(catalogue->weaponParams.size()) ||
                !catalogue->weaponParams[weapon] ||
                catalogue->weaponParams[weapon]->weaponGroup == WeaponGroup::Melee) {
                continue;
            }
            if (std::optional<int> copy = registry->GetStattrackSkinId(fi.num)) {
                copies.push_back(Skin(*copy));
                break;
            }
        }
    }
    return copies;
}

std::vector<FastInventar> CaseBox::SelectSpinItems(const CaseDescObj& box) {
    InventoryScript* catalogue = Catalogue();
    RarityLists lists = box.marketCaseType != MarketCaseType::None
                            ? SelectItemsByMarketCaseType(box.marketCaseType, box.FillType)
                            : SelectBattlepassItems(box.bpCaseType);
    std::optional<std::array<float, RareCaseConfigObj::kRarities>> chances;
    if (catalogue && catalogue->rareCaseConfig) chances = catalogue->rareCaseConfig->flatRares(box.PriceCaseType, true);
    // Without a chance table all chances are 0, so the draws yield 27 entries of (None, -1) rather
    // than an empty strip; the caller has to filter them.
    std::vector<FastInventar> strip = SelectItemsWithProbabilities(
        lists, chances.value_or(std::array<float, RareCaseConfigObj::kRarities>{}), kSpinDraws);
    using Cases = RareCaseConfigObj::Cases;
    if (box.PriceCaseType != static_cast<int>(Cases::breloqueCase) &&
        box.PriceCaseType != static_cast<int>(Cases::battlepassBreloqueCase)) {
        // The copies are gathered apart and appended afterwards, so they never serve as a source
        // for further copies. A full strip has 27 + 3 = 30 entries.
        std::vector<FastInventar> copies = SelectStattrackItemsFromSkins(strip, kSpinStattracks);
        strip.insert(strip.end(), copies.begin(), copies.end());
    }
    return strip;
}

std::vector<const CaseDescObj*> CaseBox::GetAllCommonCases(bool held) {
    std::vector<const CaseDescObj*> cases;
    InventoryScript* catalogue = Catalogue();
    const GameParamsScript* profile = Velk::GPS.get();
    if (!catalogue) return cases;
    for (std::size_t i = 0; i < catalogue->itemDesc.size(); ++i) {
        const auto* box = dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[i].get());
        if (!box || (box->marketCaseType == MarketCaseType::None && box->bpCaseType == BpCaseType::None)) continue;
        // A silver price of at least 1 wins over the gold one: 0 silver and 50 gold count as 50.
        // The sum only decides whether the case is for sale, not in which currency.
        int price = box->price >= 1 ? box->price : box->GoldPrice;
        if (!held) {
            if (price > 0) cases.push_back(box);
            continue;
        }
        // Holdings are indexed by the same number as itemDesc, but the profile's list may be
        // shorter; a case beyond its end counts as not held.
        bool owned = profile && i < profile->inventarItems.size() && profile->inventarItems[i] >= 1;
        if (price < 1 && owned) cases.push_back(box);
    }
    return cases;
}

}  // namespace data
}  // namespace velk
