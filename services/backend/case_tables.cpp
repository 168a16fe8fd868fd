/*
 * Draws what an opened case or box gives and lists what a craft can make, working on CaseTables
 * alone: randomness comes from the caller's generator, and balances and holdings are not touched.
 * DrawCaseSkin picks a rarity among the case's contents and then a skin, DrawBox picks weighted
 * lines that CanFill accepts and turns them into prizes with FillRecord, and DrawOutfit picks from
 * the outfits on one side of the rare rarity. An empty result means that nothing could be drawn,
 * and the opening request is then refused before payment is taken.
 */
#include "services/backend/case_tables.h"

#include <algorithm>

#include <fmt/format.h>

namespace services {
namespace {

constexpr int kResonCollection = 3;

/// The rarities that a case's contents list shows, as the game's case screen lists them.
bool Admits(CaseFill fill, int rarity, int collection) {
    switch (fill) {
        case CaseFill::Gold: return rarity >= kRareRarity;
        case CaseFill::Simple:
            // Secret skins are left out altogether and mythic ones too, except in collection 3,
            // whose mythic skins stay in.
            return rarity != kSecretRarity && (rarity != kMythicRarity || collection == kResonCollection);
        default: return true;
    }
}

// The comparison is not symmetric: a is the skin given up and b the candidate. With a collection
// on a, b must share it, and a pass set on b must match as well. Without one, both need the same
// non-zero pass set, so skins with neither never match.
bool SameSet(const CaseSkin& a, const CaseSkin& b) {
    if (a.collection != 0) return a.collection == b.collection && (b.passSet == 0 || a.passSet == b.passSet);
    return a.passSet != 0 && a.passSet == b.passSet;
}

constexpr int kStandartBox = 18;
constexpr int kLegendaryBox = 19;

std::vector<int> SkinsOf(const CaseTables& tables, int rarity) {
    std::vector<int> found;
    for (const CaseSkin& skin : tables.skins) {
        if (skin.rarity == rarity) found.push_back(skin.id);
    }
    return found;
}

std::vector<const Outfit*> OutfitsOf(const CaseTables& tables, char letter, int rarity) {
    std::vector<const Outfit*> found;
    for (const Outfit& outfit : tables.outfits) {
        if (outfit.letter == letter && outfit.rarity == rarity) found.push_back(&outfit);
    }
    return found;
}

// Relies on CanFill having accepted the record: the silver index and the picks are not checked
// again here. Keys count up with rarity, so a key line of rarity 2 pays three.
Prize FillRecord(const CaseTables& tables, const BoxRecord& record, engine::Random& random) {
    switch (record.kind) {
        case BoxPrize::Money: return {"$0", tables.boxSilver[static_cast<std::size_t>(record.rarity)]};
        case BoxPrize::Key: return {fmt::format("i{}", tables.keyItem), record.rarity + 1};
        case BoxPrize::WeaponSkin: {
            std::vector<int> skins = SkinsOf(tables, record.rarity);
            return {fmt::format("q{}", random.Pick(skins)), 1};
        }
        case BoxPrize::Skin:
        case BoxPrize::Dress: {
            char letter = record.kind == BoxPrize::Skin ? 'k' : 'c';
            std::vector<const Outfit*> outfits = OutfitsOf(tables, letter, record.rarity);
            return {fmt::format("{}{}", letter, random.Pick(outfits)->id), 1};
        }
    }
    return {};
}

}  // namespace

bool CanFill(const CaseTables& tables, const BoxRecord& record) {
    if (record.rarity < 0 || record.rarity >= kRarities || record.weight <= 0) return false;
    switch (record.kind) {
        case BoxPrize::Money: return record.rarity < std::ssize(tables.boxSilver);
        case BoxPrize::Key: return tables.keyItem >= 0;
        case BoxPrize::WeaponSkin: return !SkinsOf(tables, record.rarity).empty();
        case BoxPrize::Skin: return !OutfitsOf(tables, 'k', record.rarity).empty();
        case BoxPrize::Dress: return !OutfitsOf(tables, 'c', record.rarity).empty();
    }
    return false;
}

std::vector<Prize> DrawBox(const CaseTables& tables, const CaseRow& box, engine::Random& random) {
    std::vector<const BoxRecord*> lines;
    std::int64_t total = 0;
    for (const BoxRecord& record : box.records) {
        if (!CanFill(tables, record)) continue;
        lines.push_back(&record);
        total += record.weight;
    }
    std::vector<Prize> prizes;
    if (lines.empty()) return prizes;
    for (int draw = 0; draw < kBoxPrizes; ++draw) {
        std::int64_t at = random.Range(0, static_cast<int>(total));
        const BoxRecord* line = lines.back();
        // Walks the weights until the number falls inside one. With weights 3 and 1, 0 to 2 hit
        // the first line and 3 the second. Lines are not used up, so one can win several of the
        // draws.
        for (const BoxRecord* candidate : lines) {
            if (at < candidate->weight) {
                line = candidate;
                break;
            }
            at -= candidate->weight;
        }
        prizes.push_back(FillRecord(tables, *line, random));
    }
    return prizes;
}

std::optional<Prize> DrawOutfit(const CaseTables& tables, const CaseRow& box, engine::Random& random) {
    if (box.caseType != kStandartBox && box.caseType != kLegendaryBox) return std::nullopt;
    std::vector<const Outfit*> found;
    for (const Outfit& outfit : tables.outfits) {
        // Both sides are yes or no: a legendary box takes outfits of rarity 3 and up, a standard
        // one those of 2 and below.
        if ((outfit.rarity > kRareRarity) == (box.caseType == kLegendaryBox)) found.push_back(&outfit);
    }
    if (found.empty()) return std::nullopt;
    const Outfit* outfit = random.Pick(found);
    return Prize{fmt::format("{}{}", outfit->letter, outfit->id), 1};
}

const CaseRow* CaseTables::Case(int item) const {
    auto found = cases.find(item);
    return found == cases.end() ? nullptr : &found->second;
}

const CaseSkin* CaseTables::Skin(int id) const {
    auto found = std::ranges::find(skins, id, &CaseSkin::id);
    return found == skins.end() ? nullptr : &*found;
}

std::array<std::vector<int>, kRarities> CaseTables::Contents(const CaseRow& box) const {
    std::array<std::vector<int>, kRarities> byRarity;
    for (const CaseSkin& skin : skins) {
        if (skin.rarity < 0 || skin.rarity >= kRarities) continue;
        // A pass set outranks the collection and ignores the fill; a case with neither gets empty
        // lists throughout.
        bool holds = box.passSet != 0 ? skin.passSet == box.passSet
                                      : box.collection != 0 && skin.collection == box.collection &&
                                            Admits(box.fill, skin.rarity, box.collection);
        if (holds) byRarity[skin.rarity].push_back(skin.id);
    }
    return byRarity;
}

std::int64_t CaseTables::UnboxPrice(int caseType) const {
    if (caseType < 1 || caseType > std::ssize(unboxPrice)) return 0;
    return unboxPrice[caseType - 1];
}

std::optional<int> DrawCaseSkin(const CaseTables& tables, const CaseRow& box, engine::Random& random) {
    auto chances = tables.dropChances.find(box.chances);
    if (chances == tables.dropChances.end()) return std::nullopt;
    std::array<std::vector<int>, kRarities> contents = tables.Contents(box);
    // A share given to a rarity that the case lacks goes to none, so the held rarities keep their proportions.
    double total = 0;
    for (int rarity = 0; rarity < kRarities; ++rarity) {
        if (!contents[rarity].empty() && chances->second[rarity] > 0) total += chances->second[rarity];
    }
    if (total <= 0) return std::nullopt;
    double at = static_cast<double>(random.Fraction()) * total;
    // Remembers the last rarity that could be drawn, so a rounding remainder still lands on one
    // with skins. With shares 70 and 10 held, a fraction of 0.9 gives 72, less 70 leaves 2, and
    // the second rarity takes it.
    int last = -1;
    for (int rarity = 0; rarity < kRarities; ++rarity) {
        if (contents[rarity].empty() || chances->second[rarity] <= 0) continue;
        last = rarity;
        at -= chances->second[rarity];
        if (at < 0) break;
    }
    return random.Pick(contents[last]);
}

std::vector<int> CraftTargets(const CaseTables& tables, const CaseSkin& from) {
    // The first pass finds the lowest rarity above the given one within the set, the second
    // gathers its skins. Gaps are stepped over: from 1 in a set holding 1, 3 and 5, the targets
    // are those of rarity 3.
    int next = -1;
    for (const CaseSkin& skin : tables.skins) {
        if (skin.rarity > from.rarity && SameSet(from, skin) && (next < 0 || skin.rarity < next)) next = skin.rarity;
    }
    std::vector<int> targets;
    for (const CaseSkin& skin : tables.skins) {
        if (skin.rarity == next && SameSet(from, skin)) targets.push_back(skin.id);
    }
    return targets;
}

}  // namespace services
