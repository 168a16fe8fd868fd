/*
 * Keeps the catalogue of packs and works out which of them the player may still be offered. A
 * successful parse replaces `packs_` as a whole and passes the prices of single items on to the
 * profile. The list methods filter that catalogue by type, store product and the checks of
 * Validate, then return sorted copies; SelectBlackMarketPacks draws the day's choice from such a
 * list. The state is static: `packs_`, and the ids in `sold_` that MarkSold adds and Validate
 * consults. Before the first successful parse, lists are empty and searches find nothing.
 */
#include "game/economy/pack_box.h"

#include <algorithm>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/weapons/weapon_params_obj.h"
#include "services/wire/black_market.h"

namespace velk::data {

// Held in the order of the backend's list, which decides between packs of equal order and which
// match a search finds first.
std::vector<PackInfo> PackBox::packs_;
// Left alone by parse, so a pack sold in this run stays hidden even if a newer list still names
// it.
std::set<int> PackBox::sold_;

namespace {
// Statics last as long as the process, so the engine's Reset phase has to empty them.
const engine::FrameHook forget(engine::FramePhase::Reset, [] { PackBox::Reset(); });
}  // namespace

namespace {

namespace convert = TryConvert;

constexpr std::int64_t kDay = 86400;  // seconds

// Thrown while one entry is read and caught in parse, which logs the reason with the entry's
// index.
struct BadPack {
    std::string why;
};

int Whole(const engine::Value& entry, std::string_view key) {
    std::optional<int> number = convert::StrictInt32(entry[key]);
    if (!number) throw BadPack{fmt::format("\"{}\" is missing or no whole number", key)};
    return *number;
}

PackInfo ReadPack(const engine::Value& entry) {
    PackInfo pack;
    if (!entry["value"].isText()) throw BadPack{"\"value\" is missing"};
    std::vector<std::string> parts = engine::Split(entry["value"].AsText(), ';');
    // The text alternates thing and count, and `items` and `cnt` grow together so that one index
    // fits both. A last part without a partner is ignored: five parts give two pairs. A text with
    // no pair gives a pack without things, which is no error here but is left out by list.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::optional<FastInventar> thing = FastInventar::Parse(parts[i]);
        std::optional<int> count = engine::ParseInt(parts[i + 1]);
        if (!thing || !count) throw BadPack{fmt::format("\"{};{}\" is no thing with a count", parts[i], parts[i + 1])};
        pack.items.push_back(*thing);
        pack.cnt.push_back(*count);
    }
    pack.price = Whole(entry, "price");
    pack.id = Whole(entry, "id");
    if (entry.Has("order")) pack.order = Whole(entry, "order");
    // Without a type the pack stays 0, a one-time pack; a type that is present but no whole number
    // fails the entry.
    if (!entry["type"].isNull()) pack.type = Whole(entry, "type");
    if (!entry["icon"].isNull()) pack.icon = entry["icon"].ToString();
    if (!entry["other"].isNull()) {
        // Tokens may come in any order, and unknown ones are ignored.
        for (const std::string& token : engine::Split(entry["other"].ToString(), ';')) {
            if (token == "f0") pack.feature = true;
            if (token == "g0") pack.isScpecial = true;
        }
    }
    return pack;
}

/// A one-item pack of count 1 sells its item for real money: its price carries the flag.
void MarkItemPrice(const PackInfo& pack, GameParamsScript& profile) {
    // The item count is tested before `cnt[0]` is read, which covers packs without things.
    if (pack.type != PackBox::kItemPack || pack.items.size() != 1 || pack.cnt[0] != 1 ||
        pack.items[0].type != InventarType::Items) {
        return;
    }
    int item = pack.items[0].num;
    // An item outside the table costs only its price: the error is logged and the catalogue still
    // loads.
    if (item < 0 || item >= static_cast<int>(profile.inventarItemPrice1.size())) {
        engine::LogError("packs: pack {} sells item {}, which the price table lacks", pack.id, item);
        return;
    }
    // When several packs sell the same single item, the last one in the catalogue sets the price.
    profile.inventarItemPrice1[item] = PriceValue{pack.price, true};
}

// An index outside the table reads as 0, which Owned takes as not owned.
template <class Table>
int At(const Table& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? static_cast<int>(table[index]) : 0;
}

/// Nothing for a kind that ownership does not apply to.
std::optional<bool> Owned(FastInventar thing) {
    const GameParamsScript* profile = Velk::GPS.get();
    // Without a profile everything counts as not owned, even the kinds that otherwise get no
    // answer.
    if (!profile) return false;
    switch (thing.type) {
        // A weapon counts as owned while its stored time is above zero; the clock is not
        // consulted.
        case InventarType::Weapons: return At(profile->inventarWeaponsExpireTime, thing.num) > 0;
        case InventarType::WeaponSkin: {
            const WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
            return skins && skins->Owned(thing.num) >= 1;
        }
        case InventarType::Spec: return At(profile->inventarSpecItems, thing.num) > 0;
        case InventarType::Skin: return At(profile->playerHasSkins, thing.num) >= 1;
        case InventarType::Dress: return At(profile->playerHasClothes, thing.num) >= 1;
        // Callers turn this into "not owned", so a pack that starts with a currency passes their
        // ownership checks.
        default: return std::nullopt;
    }
}

// Without a platform no pack has a store product, so a list asked for by type comes out empty.
bool StoreKnows(const PackInfo& pack) { return Velk::SN && Velk::SN->MoneyNameForPack(pack).has_value(); }

/// The black market's group of a candidate: special by its token, else by the weapon skin that it sells. A skin that
/// belongs to no weapon, or a first thing that is no known skin, is of the group "other".
services::wire::MarketGroup MarketGroupOf(const PackInfo& pack, const WeaponSkins* skins) {
    using services::wire::MarketGroup;
    // The token wins before the things are looked at. The `front()` below needs a pack with at
    // least one thing, which list ensures for the candidates.
    if (pack.isScpecial) return MarketGroup::Special;
    const FastInventar& first = pack.items.front();
    if (first.type != InventarType::WeaponSkin || !skins || !skins->Contains(first.num)) return MarketGroup::Other;
    const std::shared_ptr<WSkinDescObj>& skin = skins->all()[first.num];
    // `Velk::IS` can be used here because the caller takes `skins` from it, and a null `skins` has
    // already returned.
    const std::vector<std::shared_ptr<WeaponParamsObj>>& weapons = Velk::IS->weaponParams;
    // A missing skin record gives -1, which fails the range test below and leaves the decision to
    // the Stattrack check.
    int weapon = skin ? skin->weapon : -1;
    if (weapon >= 0 && weapon < std::ssize(weapons) && weapons[weapon] &&
        weapons[weapon]->weaponGroup == WeaponGroup::Melee) {
        // Tested before Stattrack, so a Stattrack skin of a melee weapon lands in this group.
        return MarketGroup::PlainWeapons;
    }
    return skins->IsStattrackSkin(first.num) ? MarketGroup::Stattrack : MarketGroup::Other;
}

}  // namespace

bool PackBox::parse(const engine::Value& data) {
    if (!data.isArray()) {
        engine::LogError("packs: the list is no array");
        return false;
    }
    std::vector<PackInfo> read;
    for (std::size_t i = 0; i < data.size(); ++i) {
        try {
            read.push_back(ReadPack(data[static_cast<std::int64_t>(i)]));
        } catch (const BadPack& bad) {
            engine::LogError("packs: entry {} cannot be read: {}", i, bad.why);
            return false;
        }
    }
    // Reached only when all entries could be read, so one bad entry leaves both the old catalogue
    // and the profile's prices as they were.
    packs_ = std::move(read);
    if (Velk::GPS) {
        for (const PackInfo& pack : packs_) MarkItemPrice(pack, *Velk::GPS.get());
    }
    return true;
}

bool PackBox::ValidateType0(std::span<const FastInventar> items) {
    if (items.empty()) return false;
    FastInventar first = items[0];
    // Special items pass even when owned, so a one-time pack that starts with one is hidden only
    // by its sale.
    if (first.type == InventarType::Spec) return true;
    return !Owned(first).value_or(false);
}

// One thing that is not owned is enough. An item beside an owned weapon gives true, but false with
// `skipitems`, since the item then no longer counts. An empty list gives false.
bool PackBox::ValidateAll(std::span<const FastInventar> items, bool skipitems) {
    int notOwned = 0;
    for (const FastInventar& thing : items) {
        if (thing.type == InventarType::Items) {
            if (!skipitems) ++notOwned;
            continue;
        }
        if (!Owned(thing).value_or(false)) ++notOwned;
    }
    return notOwned > 0;
}

bool PackBox::ValidateStartePack(const PackInfo& pack) {
    if (pack.items.empty() || !Velk::GPS) return false;
    std::int64_t registered = Velk::GPS->registerTime;
    // Rounds down to midnight UTC; adding a day before the second remainder keeps the result right
    // for negative times too.
    std::int64_t registeredDay = registered - ((registered % kDay) + kDay) % kDay;
    // The day decides, but the exact second is used: a registration at 1519700000 falls on the
    // earliest day and starts its 24 hours then, while one at 1519600000 starts at
    // STARTER_MINTIME.
    std::int64_t start = registeredDay < STARTER_MINTIME ? STARTER_MINTIME : registered;
    // The last second still counts, as a difference of 0 passes.
    if (start + kStarterTime - static_cast<std::int64_t>(engine::Clock::Unix()) < 0) return false;
    // Only the first thing is judged, with items skipped, so a starter pack that begins with an
    // item is not offered.
    return ValidateAll(std::span(pack.items).first(1), true);
}

bool PackBox::ValidateType3(const PackInfo& pack) {
    if (pack.items.empty()) return false;
    // Tests the number alone, whatever the kind: a first thing numbered 0 is still offered at
    // level index 14 but not at 15.
    if (pack.items[0].num == 0 && Velk::GPS && Velk::GPS->playerLevelIndex > 14) return false;
    return ValidateAll(std::span(pack.items).first(1), false);
}

void PackBox::MarkSold(int id) {
    auto found = std::find_if(packs_.begin(), packs_.end(), [&](const PackInfo& p) { return p.id == id; });
    // Ids that are not in the catalogue and packs of other types are ignored, so those can be
    // offered again after a purchase.
    if (found != packs_.end() && found->type == kOneTime) sold_.insert(id);
}

bool PackBox::Validate(const PackInfo& pack) {
    switch (pack.type) {
        case kOneTime: return !IsSold(pack) && ValidateType0(pack.items);
        case kPermanent: return true;
        case kStarter: return ValidateStartePack(pack);
        case kWeapons: return ValidateType3(pack);
        // Item packs and unknown types end here. Items count as not owned, so a pack with any item
        // in it passes.
        default: return ValidateAll(pack.items, false);
    }
}

// Asking for the visible types leaves out item packs and also requires a store product; without it
// neither test applies.
std::vector<PackInfo> PackBox::list(bool onlyVisible) {
    return list(onlyVisible ? std::optional<std::span<const int>>(visibleType) : std::nullopt, true);
}

std::vector<PackInfo> PackBox::list(std::optional<std::span<const int>> onlyTypes, bool validate) {
    std::vector<PackInfo> chosen;
    for (const PackInfo& pack : packs_) {
        if (pack.items.empty()) continue;
        // The store is asked only when types are given, so an unrestricted list can hold packs
        // that have no product.
        if (onlyTypes &&
            (std::find(onlyTypes->begin(), onlyTypes->end(), pack.type) == onlyTypes->end() || !StoreKnows(pack))) {
            continue;
        }
        if (validate && !Validate(pack)) continue;
        chosen.push_back(pack);
    }
    // Packs of one order keep the catalogue's order, as the backend lists them for the black market.
    std::vector<std::size_t> places(chosen.size());
    // Sorts positions instead of packs because std::sort does not keep equal elements in place;
    // comparing positions on a tie does. Orders 5, 9, 5 give the positions 1, 0, 2.
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
        return sortPacks(chosen[a], chosen[b]) || (!sortPacks(chosen[b], chosen[a]) && a < b);
    });
    std::vector<PackInfo> sorted;
    // Each position occurs once, so no pack is moved from twice.
    for (std::size_t place : places) sorted.push_back(std::move(chosen[place]));
    return sorted;
}

std::string X2Int(std::string_view moneyName) {
    auto first = std::find_if(moneyName.begin(), moneyName.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The run ends at the first character that is no digit, a decimal separator included: "$4.99"
    // has the run "4" and becomes "$8.99".
    auto last = std::find_if(first, moneyName.end(), [](char c) { return c < '0' || c > '9'; });
    std::string_view digits(first, last);
    std::optional<std::int64_t> number = engine::ParseInt64(digits);
    // A run too long for 64 bits also leaves the text unchanged.
    if (digits.empty() || !number) return std::string(moneyName);
    return engine::Replace(moneyName, digits, std::to_string(*number * 2));
}

PackInfo PackBox::FindPack(int id) {
    auto found = std::find_if(packs_.begin(), packs_.end(), [&](const PackInfo& p) { return p.id == id; });
    return found == packs_.end() ? PackInfo{} : *found;
}

// Only the first thing is compared, so a pack with several things or a higher count can be found
// here although MarkItemPrice passes over it.
PackInfo PackBox::FindPackOfItem(FastInventar fi) {
    auto found = std::find_if(packs_.begin(), packs_.end(), [&](const PackInfo& p) {
        return p.type == kItemPack && !p.items.empty() && p.items[0] == fi;
    });
    return found == packs_.end() ? PackInfo{} : *found;
}

std::vector<std::optional<PackInfo>> PackBox::SelectBlackMarketPacks(std::int64_t utcNow) {
    static constexpr int kPermanentOnly[] = {kPermanent};
    // Ownership is not checked, so the candidates do not depend on what the player has. Their
    // order matters, since the draw below answers with positions in this list.
    std::vector<PackInfo> candidates = list(std::span<const int>(kPermanentOnly), false);
    if (candidates.empty()) return {};
    const WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    std::vector<services::wire::MarketGroup> groups;
    for (const PackInfo& pack : candidates) groups.push_back(MarketGroupOf(pack, skins));
    auto [month, day] = services::wire::UtcMonthAndDay(utcNow);
    std::vector<std::optional<PackInfo>> day_packs;
    // `groups` runs parallel to `candidates`, so a slot indexes both; a negative slot keeps its
    // place in the result as an empty entry.
    for (int slot : services::wire::SelectMarketDay(groups, month, day)) {
        day_packs.push_back(slot >= 0 ? std::optional(candidates[slot]) : std::nullopt);
    }
    return day_packs;
}

}  // namespace velk::data
