#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "game/core/items/fast_inventar.h"

/// The packs that the backend sells for real money: bundles of items, weapons, skins, clothes, special items and
/// currencies. The login's "pcs" list is read here; the catalogue decides which packs a player may still be offered
/// and finds packs by id and by item. A pack's store product is "<id>.pack".
namespace velk::data {

class PackInfo {
public:
    int id = 0;
    int type = 0;
    int price = 0;  // the backend's price number: orders the home menu's packs
    std::optional<std::string> icon;
    std::vector<int> cnt;  // parallel to items
    std::vector<FastInventar> items;
    int order = 0;  // higher first
    bool feature = false;
    bool isScpecial = false;  // of the black market's special group
};

class PackBox {
public:
    static constexpr int kOneTime = 0, kPermanent = 1, kItemPack = 2, kWeapons = 3, kStarter = 128;
    static constexpr int visibleType[] = {kOneTime, kPermanent, kWeapons, kStarter};

    /// Replaces the catalogue. False, logged, for an entry that cannot be read; the catalogue then stays.
    static bool parse(const engine::Value& data);
    /// The packs that pass their type's check, only the visible types when asked.
    static std::vector<PackInfo> list(bool onlyVisible);
    /// Packs with things, of those types (any without them) and with a store product; sorted by order, highest
    /// first.
    static std::vector<PackInfo> list(std::optional<std::span<const int>> onlyTypes, bool validate);
    /// The first thing is not owned.
    static bool ValidateType0(std::span<const FastInventar> items);
    /// Some thing is not owned; items count as not owned unless skipped.
    static bool ValidateAll(std::span<const FastInventar> items, bool skipitems);
    /// For 24 hours from the registration, and not before the earliest start.
    static bool ValidateStartePack(const PackInfo& pack);
    static bool ValidateType3(const PackInfo& pack);
    static bool Validate(const PackInfo& pack);
    /// An empty record when none.
    static PackInfo FindPack(int id);
    /// The first item pack whose first thing has that number, whatever its kind.
    static PackInfo FindPackOfItem(FastInventar fi);
    static bool sortPacks(const PackInfo& x, const PackInfo& y) { return y.order < x.order; }
    /// The black market's six for the UTC day of `utcNow` (Unix seconds), drawn from the permanent packs as the
    /// backend draws them; a position that no group fills is empty. No candidate at all gives no positions.
    static std::vector<std::optional<PackInfo>> SelectBlackMarketPacks(std::int64_t utcNow);

    static const std::vector<PackInfo>& packs() { return packs_; }
    /// A one-time pack whose purchase the backend has granted: it is not offered again in this run, and the next
    /// login's catalogue leaves it out.
    static void MarkSold(int id);
    static bool IsSold(const PackInfo& pack) { return pack.type == kOneTime && sold_.contains(pack.id); }
    static void Reset() {
        packs_.clear();
        sold_.clear();
    }
    static constexpr std::int64_t STARTER_MINTIME = 1519689600;  // 2018-02-27 00:00, Unix seconds
    static constexpr std::int64_t kStarterTime = 24 * 3600;      // seconds

private:
    static std::vector<PackInfo> packs_;
    static std::set<int> sold_;
};

/// The struck-through "old" price of an event pack: the first run of digits of a price text, doubled, wherever that
/// run stands in the text. A text without digits stays as it is.
std::string X2Int(std::string_view moneyName);

}  // namespace velk::data
