#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/type.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"

/// Cases and boxes: items of the catalogue whose descriptors carry what a case holds, the chance tables of the case
/// kinds, and the selections that show a case's contents and fill its roulette strip. The backend alone decides
/// what an opened case grants; these only show it.
namespace velk {

struct CaseDescObj : ItemDescObj {
    enum class CaseFillType { Simple = 1, Gold = 2, All = -1 };
    static void Describe(engine::Type<CaseDescObj>& type);

    int cachedCaseType() const override { return static_cast<int>(caseType); }

    CaseType caseType = CaseType::None;
    int RowIndex = 0;  // place on the cases page
    int needKeyCount = 0;
    int GoldPrice = 0;
    CaseFillType FillType = CaseFillType::Simple;
    int PriceCaseType = 0;  // which chance tables apply: a RareCaseConfigObj::Cases
};

struct BoxDescObj : CaseDescObj {
    struct BoxRecord {
        static void Describe(engine::Type<BoxRecord>& type);

        BoxInventarType type = BoxInventarType::Money;
        RareType rare = RareType::Standart;
        int probMul = 1;
        int order = 0;
    };
    static void Describe(engine::Type<BoxDescObj>& type);
    /// "rare:letter:weight" for each record, joined by ";".
    static std::string Serialize(std::span<const BoxRecord> records);

    std::vector<BoxRecord> records;
};

/// An experience card: one adds its amount to a weapon.
struct ExpCardObj : CaseDescObj {
    static void Describe(engine::Type<ExpCardObj>& type);

    int ExpAmount = 0;
};

struct RareCaseConfigObj {
    enum class Cases {
        keyCase = 0,
        rubyCase = 1,
        breloqueCase = 2,
        battlepassCase = 3,
        freeCase = 4,
        battlepassBreloqueCase = 5,
        glovesCase = 6
    };
    struct CaseRareXref {
        static void Describe(engine::Type<CaseRareXref>& type);

        RareType rareType = RareType::Standart;
        float rarePersent = 0;
    };
    static constexpr int kKinds = 7;
    static constexpr int kRarities = 10;
    static void Describe(engine::Type<RareCaseConfigObj>& type);

    /// Percent by rarity value; nothing for a kind outside the tables.
    std::optional<std::array<float, kRarities>> flatRares(int kind, bool spin) const;

    // The chances shown to the player, by kind.
    std::vector<CaseRareXref> keyCase, rubyCase, breloqueCase, battlepassCase, battlepassBreloqueCase, freeCase,
        glovesCase;
    // The chances that fill a roulette strip.
    std::vector<CaseRareXref> spinKeyCase, spinRubyCase, spinBreloqueCase, spinBattlepassCase,
        spinBattlepassBreloqueCase, spinFreeCase, spinGlovesCase;
};

namespace data::CaseBox {

using RarityLists = std::array<std::optional<std::vector<FastInventar>>, RareCaseConfigObj::kRarities>;

/// The kind of case that can drop the thing.
CaseType DetectCaseType(FastInventar fi);
/// The first case item of the type; NONE when there is none.
FastInventar Find(CaseType ct);
FastInventar FindForFI(FastInventar fi);
std::vector<FastInventar> FindAllCasesForFI(FastInventar fi);
/// What a market or battle-pass case shows as its contents.
std::vector<FastInventar> SelectCaseItems(const CaseDescObj& box, CaseDescObj::CaseFillType fill);
RarityLists SelectItemsByMarketCaseType(MarketCaseType collection, CaseDescObj::CaseFillType fill);
RarityLists SelectBattlepassItems(BpCaseType set);
/// Weighted draws; a draw that finds no list is (None, -1).
std::vector<FastInventar> SelectItemsWithProbabilities(const RarityLists& skinsByRare,
                                                       const std::array<float, RareCaseConfigObj::kRarities>& chances,
                                                       int count);
/// Stattrack copies of drawn skins that belong to a weapon other than a melee one.
std::vector<FastInventar> SelectStattrackItemsFromSkins(std::vector<FastInventar>& skins, int count);
/// 27 draws, and three stattrack copies unless the case holds charms.
std::vector<FastInventar> SelectSpinItems(const CaseDescObj& box);

/// The market and battle-pass cases, in catalogue order: those with a price (a silver price, else a gold one), or,
/// with `held`, those without one that the player holds.
std::vector<const CaseDescObj*> GetAllCommonCases(bool held);

inline constexpr int kSpinDraws = 27;
inline constexpr int kSpinStattracks = 3;

}  // namespace data::CaseBox

}  // namespace velk
