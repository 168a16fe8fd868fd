#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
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

/// The kinds of prize that a box's records name, by the catalogue's numbers.
enum class BoxPrize { Money = 0, Skin = 8, Dress = 9, Key = 10, WeaponSkin = 60 };

/// One line of a box's contents: a kind of prize of one rarity, drawn by its weight among the box's lines.
struct BoxRecord {
    BoxPrize kind = BoxPrize::Money;
    int rarity = 0;
    int weight = 1;
};

struct CaseRow {
    int collection = 0;  // 0 for none
    int passSet = 0;     // the battle-pass set, 0 for none
    CaseFill fill = CaseFill::Simple;
    int chances = 0;  // the kind of case whose drop table applies
    int caseType = 0;
    std::int64_t silver = 0, gold = 0, keys = 0;
    std::vector<BoxRecord> records;  // a box's contents; empty for a case
};

/// A character skin ("k") or a piece of clothing ("c") that an outfit case or a box may hand out.
struct Outfit {
    char letter = 'k';
    int id = 0;
    int rarity = 0;
};

/// One prize of a box or an outfit case, as the answer names it and the holdings take it.
struct Prize {
    std::string code;  // the item text: "$0" for silver, "i105" for keys, "q12", "k3", "c1"
    std::int64_t count = 1;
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
    std::vector<Outfit> outfits;               // character skins, then clothes, in catalogue order
    std::vector<std::int64_t> boxSilver;       // the silver of a box's money line, by rarity
    int keyItem = -1;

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

/// A box gives this many prizes at one opening.
inline constexpr int kBoxPrizes = 3;

/// The prizes of one opened box: each a line drawn by weight among those the catalogue can fill, then a thing of that
/// kind and rarity. Empty for a box none of whose lines can be filled.
std::vector<Prize> DrawBox(const CaseTables& tables, const CaseRow& box, engine::Random& random);

/// The prize of an outfit case (a case of character skins and clothes, without a collection): a standard box type
/// gives rarities up to rare, a legendary one those above. Nothing when the case type holds no outfit.
std::optional<Prize> DrawOutfit(const CaseTables& tables, const CaseRow& box, engine::Random& random);

/// Whether one line of a box can be filled from the catalogue.
bool CanFill(const CaseTables& tables, const BoxRecord& record);

/// The skins ten of one rarity and collection (or battle-pass set) craft into: those of the next rarity there.
std::vector<int> CraftTargets(const CaseTables& tables, const CaseSkin& from);

}  // namespace services
