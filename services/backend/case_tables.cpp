#include "services/backend/case_tables.h"

#include <algorithm>

namespace services {
namespace {

constexpr int kResonCollection = 3;

/// The rarities that a case's contents list shows, as the game's case screen lists them.
bool Admits(CaseFill fill, int rarity, int collection) {
    switch (fill) {
        case CaseFill::Gold: return rarity >= kRareRarity;
        case CaseFill::Simple:
            return rarity != kSecretRarity && (rarity != kMythicRarity || collection == kResonCollection);
        default: return true;
    }
}

bool SameSet(const CaseSkin& a, const CaseSkin& b) {
    if (a.collection != 0) return a.collection == b.collection && (b.passSet == 0 || a.passSet == b.passSet);
    return a.passSet != 0 && a.passSet == b.passSet;
}

}  // namespace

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
