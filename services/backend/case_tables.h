#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/random.h"

/// What the backend needs of the cases to open them and of the weapon skins to craft them: each case's collection,
/// fill and chance table, its prices, and the rarity, collection and battle-pass set of every plain catalogue skin.
/// Read from the same catalogue files as the game, so the prizes follow the chances that the player is shown.
namespace services {

inline constexpr int kRarities = 10;
inline constexpr int kRareRarity = 2;
inline constexpr int kLegendaryRarity = 4;
inline constexpr int kMythicRarity = 5;
inline constexpr int kSecretRarity = 9;

enum class CaseFill { Simple = 1, Gold = 2, All = -1 };

struct CaseRow {
    int collection = 0;  // 0 for none
    int passSet = 0;     // the battle-pass set, 0 for none
    CaseFill fill = CaseFill::Simple;
    int chances = 0;  // the kind of case whose drop table applies
    int caseType = 0;
    std::int64_t silver = 0, gold = 0, keys = 0;
};

/// A plain catalogue skin (no modification) that a case or a craft may hand out.
struct CaseSkin {
    int id = 0;
    int rarity = 0;
    int collection = 0;
    int passSet = 0;
};

using RarityChances = std::array<double, kRarities>;  // percent by rarity value

struct CaseTables {
    std::map<int, CaseRow> cases;              // by item number
    std::vector<CaseSkin> skins;               // in catalogue order
    std::map<int, RarityChances> dropChances;  // by kind of case
    std::vector<std::int64_t> unboxPrice;      // silver, by case type from 1
    std::vector<std::int64_t> craftPrice;      // silver, by rarity

    const CaseRow* Case(int item) const;
    const CaseSkin* Skin(int id) const;
    /// The skins a case may give, by rarity: those that its contents list shows.
    std::array<std::vector<int>, kRarities> Contents(const CaseRow& box) const;
    /// The silver that opening takes on top of the case: 0 for a case type without an entry, type 0 among them.
    std::int64_t UnboxPrice(int caseType) const;
};

/// The prize of one opened case: a rarity by the case's drop chances among the rarities it holds, then one of its
/// skins of that rarity. Nothing for a case that holds no skin with a chance.
std::optional<int> DrawCaseSkin(const CaseTables& tables, const CaseRow& box, engine::Random& random);

/// The skins ten of one rarity and collection (or battle-pass set) craft into: those of the next rarity there.
std::vector<int> CraftTargets(const CaseTables& tables, const CaseSkin& from);

}  // namespace services
