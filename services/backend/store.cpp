// The store's catalogue (its packs, the black market's day drawn from them, and promo codes), and its requests that
// grant without a payment: a promo code gives what the catalogue lists for it, once to each player and to at most as
// many players as it allows.

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"
#include "services/wire/black_market.h"

namespace services {
namespace {

// Checks the store's catalogue once, while it is read, and the request code then relies on those
// checks. ReadStoreCatalogue fills a shared PriceList with promo codes, offers, packs and the
// black market's packs; it looks up weapon skins in that same list, so the hidden skins and the
// price rows must be there first. UsePromoCode finds a code in the list, records its use in the
// promo_uses table and lets Give change the player's balances and holdings. OnMarketToday turns
// the slots drawn for a day back into entries of marketPacks, so the order of that list decides
// what is on sale.
constexpr int kPromoCode = 3100;
// One answer for every refusal: the player can't tell an unknown code from a used one, and the
// reason goes to the log alone.
constexpr std::string_view kRefusedCode = "0";
constexpr std::size_t kLongestCode = 64;
constexpr std::int64_t kWithoutEnd = 1;  // the expiry of a weapon that never expires
// The bound of one catalogue entry's count, not of what a player may hold: Give adds to what is
// there already.
constexpr std::int64_t kMostOfAThing = 1'000'000;
constexpr int kPermanentPack = 1;  // the type of the packs that the black market picks from

/// The holding kind of a thing code's letter; silver and gold are the balances.
std::optional<std::string_view> KindOf(char letter) {
    // An unknown letter gives nullopt, which ReadThing uses to refuse the entry. A letter added
    // here also needs its rule in Give, or its count is simply added to the holding.
    switch (letter) {
        case 'i': return "item";
        case 'w': return "weapon";
        case 'q': return "wskin";
        case 'k': return "skin";
        case 'c': return "clothes";
        default: return std::nullopt;
    }
}

bool IsBalance(char letter) { return letter == '$' || letter == '*'; }

/// Gives one thing of a code's list; the catalogue has checked its letter and number.
void Give(Database& database, std::int64_t player, std::string_view thing, std::int64_t count) {
    if (IsBalance(thing.front())) {
        // Both balances are read and written back together, with only the one that the letter
        // names raised: "$" is silver, "*" is gold.
        Balances balances = ReadBalances(database, player);
        (thing.front() == '$' ? balances.silver : balances.gold) += count;
        WriteBalances(database, player, balances);
        return;
    }
    // Neither optional is tested here. ReadThing has let in only letters that KindOf knows, with a
    // number that parses, so a thing from another source must pass the same checks first.
    std::string_view kind = *KindOf(thing.front());
    int number = *engine::ParseInt(thing.substr(1));
    std::int64_t held = Holding(database, player, kind, number);
    if (kind == "weapon") {
        // The held number of a weapon is its expiry, so the count is ignored, and a weapon owned
        // for a limited time becomes one without end.
        SetHolding(database, player, kind, number, kWithoutEnd);
    } else if (kind == "clothes") {
        // Clothes are owned or not: a count of 3, or a second gift, still leaves 1.
        SetHolding(database, player, kind, number, 1);
    } else {
        SetHolding(database, player, kind, number, held + count);
    }
}

/// The answer is the things given, each code followed by its count, or "0" for a code that is unknown, used up or
/// used before by the player. The code is compared exactly as it was typed.
Answer UsePromoCode(RequestContext& request) {
    std::string_view typed = FieldOf(request.fields, "c");
    const PriceList* prices = request.backend.options.prices.get();
    const PromoCode* code = nullptr;
    // A missing price list or an overlong code leaves the pointer null, which is answered like an
    // unknown code.
    if (prices && typed.size() <= kLongestCode) {
        for (const PromoCode& each : prices->promoCodes) {
            // The search doesn't stop at a match, so of two entries with the same code the later
            // one counts.
            if (each.code == typed) code = &each;
        }
    }
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: promo code of player {} refused: {}", request.playerId, why);
        return Answer{std::string(kRefusedCode)};
    };
    if (!code) return refuse("no such code");
    Database& database = request.backend.database;
    Statement mine = database.Prepare("SELECT 1 FROM promo_uses WHERE code = ? AND account_id = ?");
    mine.Bind(1, code->code).Bind(2, request.playerId);
    if (mine.Step()) return refuse("the player has used it");
    // An absent limit lets any number of players use the code, while a limit of 0 refuses
    // everyone, since a count of 0 already reaches it. With a limit of 2, the third player finds a
    // count of 2 and is refused.
    if (code->uses) {
        Statement all = database.Prepare("SELECT COUNT(*) FROM promo_uses WHERE code = ?");
        all.Bind(1, code->code);
        if (all.Step() && all.Int(0) >= *code->uses) return refuse("it is used up");
    }
    // Both checks above read these rows, so this one bars the player from a second use and takes
    // one of the code's places. It must be written only after they have passed.
    database.Prepare("INSERT INTO promo_uses (code, account_id, used_at) VALUES (?, ?, ?)")
        .Bind(1, code->code)
        .Bind(2, request.playerId)
        .Bind(3, request.now)
        .Run();
    // Codes and counts alternate in the answer: 100 silver and two of item 7 come out as
    // "$0;100;i7;2".
    std::vector<std::string> given;
    for (const auto& [thing, count] : code->give) {
        Give(database, request.playerId, thing, count);
        given.push_back(thing);
        given.push_back(std::to_string(count));
    }
    engine::Log("backend: promo code used by player {}", request.playerId);
    return {engine::Join(given, ";")};
}

bool ReadThing(const engine::Value& entry, std::string_view where, PromoCode& code) {
    std::string thing = entry["thing"].ToString();
    const engine::Value& count = entry["count"];
    // A balance must be exactly "$0" or "*0", so "$" and "$5" are refused. Any other code needs a
    // letter that KindOf knows and a number from 0 up, so "i7" passes and "i-7" does not.
    bool known =
        !thing.empty() && (IsBalance(thing.front()) ? thing.size() == 2 && thing[1] == '0'
                                                    : KindOf(thing.front()) && engine::ParseInt(thing.substr(1)) &&
                                                          *engine::ParseInt(thing.substr(1)) >= 0);
    if (!known || !count.isInteger() || count.AsInt64() < 1 || count.AsInt64() > kMostOfAThing) {
        engine::LogError("store: {}: expected a thing code and a count of 1 to {}", where, kMostOfAThing);
        return false;
    }
    code.give.emplace_back(thing, count.AsInt64());
    return true;
}

/// The game's pack list entry, checked: "value" holds code and count pairs, the numbers are whole.
std::optional<engine::Value> ReadPack(const engine::Value& entry, std::string_view where) {
    // An absent optional number reads as 0, but one that is present and wrong is still a fault.
    // The upper bound keeps the values within 32 bits.
    auto whole = [&](std::string_view key, bool required) -> std::optional<std::int64_t> {
        const engine::Value& value = entry[key];
        if (value.isNull() && !required) return 0;
        if (!value.isInteger() || value.AsInt64() < 0 || value.AsInt64() > INT32_MAX) return std::nullopt;
        return value.AsInt64();
    };
    std::optional<std::int64_t> id = whole("id", true), price = whole("price", true), order = whole("order", false),
                                type = whole("type", false);
    std::vector<std::string> parts = engine::Split(entry["value"].ToString(), ';');
    bool pairs = !parts.empty() && parts.size() % 2 == 0;
    // Counts stand at the odd places: "q12;1;i0;2" has four parts, and 1 and 2 are tested. A part
    // that is no number becomes -1 and fails. The thing codes themselves are not checked here.
    for (std::size_t i = 1; pairs && i < parts.size(); i += 2) pairs = engine::ParseInt(parts[i]).value_or(-1) >= 1;
    if (!id || !price || !order || !type || !pairs) {
        engine::LogError("store: {}: a pack needs a whole id, price, order and type, and things with counts", where);
        return std::nullopt;
    }
    // Null stays null, and anything else becomes text, even a bare number in the YAML.
    // MarketPackOf counts on this when it tests "other" for text.
    auto text = [&](std::string_view key) {
        return entry[key].isNull() ? engine::Value() : engine::Value(entry[key].ToString());
    };
    return engine::Value(engine::Table{{"id", *id},
                                       {"price", *price},
                                       {"value", entry["value"].ToString()},
                                       {"order", *order},
                                       {"type", *type},
                                       {"icon", text("icon")},
                                       {"other", text("other")}});
}

/// The black market's group of a pack: special by its token "g0", else by the weapon skin that it sells.
std::optional<MarketPack> MarketPackOf(const engine::Value& pack, const PriceList& prices) {
    // Only the first thing of the pack decides its skin and group; further things play no part.
    std::string first = engine::Split(pack["value"].AsText(), ';').front();
    std::optional<int> skin =
        first.size() > 1 && first.front() == 'q' ? WeaponSkinNumber(first.substr(1)) : std::nullopt;
    // A negative number must not reach the mask below, which would turn it into the id of some
    // other skin.
    if (!skin || *skin < 0) return std::nullopt;
    std::vector<std::string> tokens = engine::Split(pack["other"].isText() ? pack["other"].AsText() : "", ';');
    // The mask keeps the bits below the Stattrack flag, so both copies of a skin share one id for
    // the price lookups.
    int id = *skin & (kStattrackFlag - 1);
    auto hidden = prices.hiddenSkins.find(id);
    // Hidden skins are looked up first, because their price rows join the list only after this
    // function has accepted their pack.
    const RowPrice* row = hidden != prices.hiddenSkins.end() ? &hidden->second.first : prices.Find("wskin", id);
    const RowPrice* weapon = row && row->weapon >= 0 ? prices.Find("weapon", row->weapon) : nullptr;
    wire::MarketGroup group = wire::MarketGroup::Other;  // also a skin without a weapon
    // The order of the tests matters: the token outranks everything, and a melee skin counts as a
    // plain weapon even in its Stattrack copy.
    if (std::find(tokens.begin(), tokens.end(), "g0") != tokens.end()) {
        group = wire::MarketGroup::Special;
    } else if (weapon && weapon->melee) {
        group = wire::MarketGroup::PlainWeapons;
    } else if (*skin & kStattrackFlag) {
        group = wire::MarketGroup::Stattrack;
    }
    return MarketPack{*skin, static_cast<int>(group)};
}

}  // namespace

bool PriceList::MarketSkin(int skin) const {
    // A hidden skin is the market's alone, in every copy.
    if (hiddenSkins.contains(skin & (kStattrackFlag - 1))) return true;
    // The whole number is compared, flag included: a pack with the plain copy doesn't make the
    // Stattrack copy a market skin.
    return std::any_of(marketPacks.begin(), marketPacks.end(),
                       [&](const MarketPack& pack) { return pack.skin == skin; });
}

bool PriceList::OnMarketToday(int skin, std::int64_t now) const {
    // The groups are listed in the order of marketPacks, so that a slot drawn from them is also an
    // index into that list. Reordering or filtering one without the other would put the wrong
    // skins on sale.
    std::vector<wire::MarketGroup> groups;
    for (const MarketPack& pack : marketPacks) groups.push_back(static_cast<wire::MarketGroup>(pack.group));
    auto [month, day] = wire::UtcMonthAndDay(now);
    for (int slot : wire::SelectMarketDay(groups, month, day)) {
        // A negative slot holds no pack and must be skipped before it is used as an index.
        if (slot >= 0 && marketPacks[slot].skin == skin) return true;
    }
    return false;
}

bool ReadStoreCatalogue(const std::filesystem::path& contentFolder, PriceList& prices) {
    std::filesystem::path file = contentFolder / "config/store.yaml";
    // The catalogue is optional: without the file the list stays as it was, and that is no
    // failure.
    if (!std::filesystem::exists(file)) return true;
    std::optional<engine::Value> root = engine::ReadYamlFile(file);
    if (!root || !root->isTable()) {
        engine::LogError("store: {} holds no table", file.string());
        return false;
    }
    // A faulty entry clears this flag but doesn't end the reading, so one run logs the faults of
    // all entries. On false the list may already be partly filled.
    bool ok = true;
    for (const engine::Value& entry : (*root)["promoCodes"].AsArray()) {
        std::string where = entry.where().empty() ? file.string() : entry.where();
        PromoCode code{.code = entry["code"].ToString()};
        const engine::Value& uses = entry["uses"];
        if (code.code.empty() || code.code.size() > kLongestCode ||
            (!uses.isNull() && (!uses.isInteger() || uses.AsInt64() < 0))) {
            engine::LogError("store: {}: a promo code needs a code of 1 to {} characters and uses of at least 0", where,
                             kLongestCode);
            ok = false;
            continue;
        }
        if (!uses.isNull()) code.uses = uses.AsInt64();
        // ReadThing stands before the flag so that it runs even after a failure; the other way
        // round, the things after the first faulty one would be neither checked nor added.
        for (const engine::Value& thing : entry["give"].AsArray()) ok = ReadThing(thing, where, code) && ok;
        prices.promoCodes.push_back(std::move(code));
    }
    for (const engine::Value& entry : (*root)["offers"].AsArray()) {
        std::optional<TimedOffer> offer = ReadOffer(entry, entry.where().empty() ? file.string() : entry.where());
        if (offer) {
            prices.offers.push_back(std::move(*offer));
        } else {
            ok = false;
        }
    }
    engine::Array packs;
    struct Candidate {
        std::int64_t order;
        std::size_t place;  // in the file
        MarketPack pack;
    };
    std::vector<Candidate> market;
    for (const engine::Value& entry : (*root)["packs"].AsArray()) {
        std::string where = entry.where().empty() ? file.string() : entry.where();
        std::optional<engine::Value> pack = ReadPack(entry, where);
        if (!pack) {
            ok = false;
            continue;
        }
        if ((*pack)["type"].AsInt64() == kPermanentPack) {
            std::optional<MarketPack> sold = MarketPackOf(*pack, prices);
            if (!sold) {
                engine::LogError("store: {}: a permanent pack sells a weapon skin first, for the black market", where);
                ok = false;
                continue;
            }
            // The size before the push is the pack's place among the permanent ones, which settles
            // ties in the sort below.
            market.push_back({(*pack)["order"].AsInt64(), market.size(), *sold});
            // A hidden skin is sold only here: it gets its price.
            int id = sold->skin & (kStattrackFlag - 1);
            if (auto hidden = prices.hiddenSkins.find(id); hidden != prices.hiddenSkins.end()) {
                std::string member = fmt::format("wskin{}", id);
                prices.rows[member] = hidden->second.first;
                prices.members.Set(member, engine::Value(hidden->second.second));
            }
        }
        packs.push_back(std::move(*pack));
    }
    // As the game lists them: highest order first, in the order of the file within an order.
    std::sort(market.begin(), market.end(), [](const Candidate& a, const Candidate& b) {
        return a.order != b.order ? a.order > b.order : a.place < b.place;
    });
    for (const Candidate& candidate : market) prices.marketPacks.push_back(candidate.pack);
    // Offers can be checked only now, since they are read before the packs. An offer of another
    // type names no pack that must exist.
    for (const TimedOffer& offer : prices.offers) {
        bool sold = offer.type != static_cast<int>(OfferType::Pack) ||
                    std::any_of(packs.begin(), packs.end(),
                                [&](const engine::Value& pack) { return pack["id"].AsInt64() == offer.pack; });
        if (!sold) {
            engine::LogError("store: {}: offer {} sells pack {}, which is not in the list", file.string(), offer.id,
                             offer.pack);
            ok = false;
        }
    }
    // The packs are moved out last, because the check above still searches them. They keep the
    // order of the file; only the market's list is sorted.
    prices.packs = engine::Value(std::move(packs));
    return ok;
}

void AddStoreHandlers(Dispatcher& dispatcher) { dispatcher.Add(kPromoCode, Access::Player, UsePromoCode); }

}  // namespace services
