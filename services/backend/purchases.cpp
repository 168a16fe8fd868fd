// Purchases: the backend prices each one from its own price list and charges it inside the request's transaction, so
// a client only names what it wants. A purchase that is refused (a negative count, a row that is hidden or not in the
// catalogue, a short balance) changes nothing and answers in its own form with the status "1", carrying the balances
// and holdings as they stand, so that even a reader that skips the status applies nothing new.

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/level_unlock.h"
#include "services/backend/request.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kBuyItem = 6;
constexpr int kBuySkin = 10;
constexpr int kBuyVip = 23;
constexpr int kBuyWeapon = 27;
constexpr int kBuySpecialItem = 28;
constexpr int kBuyClothes = 30;
constexpr int kBuyWeaponSkin = 701;
constexpr int kBuyOfferPack = 908;

constexpr std::string_view kDone = "0";
constexpr std::string_view kRefused = "1";
constexpr std::int64_t kWithoutEnd = 1;  // the expiry of a weapon that never expires
constexpr std::int64_t kDaySeconds = 86400;
constexpr int kMostAtOnce = 1000;  // items of one purchase, so that no price times count overflows
constexpr int kTermDays[] = {1, 7, 30};
constexpr int kSinglePriceTariff = 3;
constexpr int kPassTariff = 4;
constexpr int kBattlePassItem = 1;  // its amount is the Unix second at which the pass was bought

enum class Currency { Silver, Gold, Keys };

struct Cost {
    std::int64_t amount = 0;
    Currency currency = Currency::Silver;
};

/// What one purchase request reads and changes.
struct Purchase {
    RequestContext& request;
    int code;

    Database& database() { return request.backend.database; }
    std::int64_t player() const { return request.playerId; }
    const PriceList* prices() const { return request.backend.options.prices.get(); }

    const RowPrice* Row(std::string_view kind, int number) const {
        return prices() ? prices()->Find(kind, number) : nullptr;
    }

    /// The row as the player's running discounts price it; `letter` is 'w' for a weapon, 'i' for an item.
    std::optional<RowPrice> Offered(std::string_view kind, char letter, int number) {
        const RowPrice* row = Row(kind, number);
        if (!row) return std::nullopt;
        RowPrice priced = *row;
        double share = DiscountOf(RunningOffers(database(), prices(), player(), request.now), letter, number);
        priced.silver = Discounted(priced.silver, share);
        priced.gold = Discounted(priced.gold, share);
        priced.keys = Discounted(priced.keys, share);
        return priced;
    }

    std::int64_t Level() { return PlayerLevel(database(), player()); }

    /// False, with the reason logged, when the row asks for a higher level than the player's.
    bool LevelAllows(const RowPrice& row) {
        return row.needLevel <= Level() || Refuse("the player's level is too low");
    }

    int KeyItem() const { return prices() ? prices()->keyItem : -1; }
    std::int64_t Keys() { return KeyItem() < 0 ? 0 : Holding(database(), player(), "item", KeyItem()); }

    /// False, with the reason logged, when the player cannot pay; otherwise the price is taken.
    bool Pay(Cost cost) {
        if (cost.amount <= 0) return Refuse("it has no price in that currency");
        if (cost.currency == Currency::Keys) {
            std::int64_t keys = Keys();
            if (keys < cost.amount) return Refuse("too few keys");
            SetHolding(database(), player(), "item", KeyItem(), keys - cost.amount);
            return true;
        }
        Balances balances = ReadBalances(database(), player());
        std::int64_t& from = cost.currency == Currency::Silver ? balances.silver : balances.gold;
        if (from < cost.amount) return Refuse("the balance is short");
        from -= cost.amount;
        WriteBalances(database(), player(), balances);
        return true;
    }

    bool Refuse(std::string_view why) const {
        engine::Log("backend: purchase {} of player {} refused: {}", code, player(), why);
        return false;
    }

    /// "status^code^payload...^digest^time".
    Answer Signed(bool done, std::span<const std::string> payload) {
        return {wire::SignedAnswer(player(), done ? kDone : kRefused, std::to_string(code), payload, request.now,
                                   request.backend.signingKey)};
    }

    Answer BalancesAnd(bool done, std::string holdings) {
        Balances balances = ReadBalances(database(), player());
        const std::string payload[] = {std::to_string(balances.silver), std::to_string(balances.gold),
                                       std::move(holdings)};
        return Signed(done, payload);
    }
};

/// A weapon costs keys when its row has a key price, as the client reads its flagged price; else silver.
std::optional<Cost> KeysFirst(const RowPrice& row) {
    if (row.keys > 0) return Cost{row.keys, Currency::Keys};
    if (row.silver > 0) return Cost{row.silver, Currency::Silver};
    return std::nullopt;
}

/// Skins cost gold when the row has a gold price, as the client reads them; items silver first.
std::optional<Cost> GoldFirst(const RowPrice& row) {
    if (row.gold > 0) return Cost{row.gold, Currency::Gold};
    if (row.silver > 0) return Cost{row.silver, Currency::Silver};
    return std::nullopt;
}

std::optional<Cost> SilverFirst(const RowPrice& row) {
    if (row.silver > 0) return Cost{row.silver, Currency::Silver};
    if (row.gold > 0) return Cost{row.gold, Currency::Gold};
    return std::nullopt;
}

std::optional<int> Number(RequestContext& request, std::string_view field) {
    return engine::ParseInt(FieldOf(request.fields, field));
}

Answer Missing(int code) { return ErrorAnswer(code, "the purchase lacks a field or a number"); }

/// The answer of request 6: silver, gold and the item counts.
Answer BuyItem(RequestContext& request) {
    // The same code also asks for gold as a gift, which only the client vouches for.
    if (!request.fields.contains("itemnum") && request.fields.contains("gold")) {
        Purchase purchase{request, kBuyItem};
        purchase.Refuse("gold is not given on request");
        return purchase.BalancesAnd(false, HoldingText(purchase.database(), purchase.player(), "item"));
    }
    std::optional<int> item = Number(request, "itemnum");
    std::optional<int> count = Number(request, "itemscount");
    if (!item || !count) return Missing(kBuyItem);
    Purchase purchase{request, kBuyItem};
    std::optional<RowPrice> row = purchase.Offered("item", 'i', *item);
    std::optional<Cost> cost = row ? SilverFirst(*row) : std::nullopt;
    bool done = false;
    if (*count < 1 || *count > kMostAtOnce) {
        purchase.Refuse("the count must be 1 to 1000");
    } else if (!cost) {
        purchase.Refuse("no such item for sale");
    } else if (purchase.LevelAllows(*row) && purchase.Pay({cost->amount * *count, cost->currency})) {
        std::int64_t held = Holding(purchase.database(), purchase.player(), "item", *item);
        SetHolding(purchase.database(), purchase.player(), "item", *item, held + *count);
        done = true;
    }
    return purchase.BalancesAnd(done, HoldingText(purchase.database(), purchase.player(), "item"));
}

/// The answer of request 10: silver, gold and the count of each character skin.
Answer BuySkin(RequestContext& request) {
    std::optional<int> skin = Number(request, "skinnum");
    std::optional<int> character = Number(request, "c");
    if (!skin || !character) return Missing(kBuySkin);
    Purchase purchase{request, kBuySkin};
    const RowPrice* row = purchase.Row("skin", *skin);
    std::optional<Cost> cost = row ? GoldFirst(*row) : std::nullopt;
    bool done = false;
    if (!cost) {
        purchase.Refuse("no such skin for sale");
    } else if (!purchase.prices()->IsSkinOf(*skin, *character)) {
        purchase.Refuse("the skin is another character's");
    } else if (purchase.LevelAllows(*row) && purchase.Pay(*cost)) {
        std::int64_t held = Holding(purchase.database(), purchase.player(), "skin", *skin);
        SetHolding(purchase.database(), purchase.player(), "skin", *skin, held + 1);
        done = true;
    }
    return purchase.BalancesAnd(done, HoldingText(purchase.database(), purchase.player(), "skin"));
}

/// The answer of request 27: silver, the key count and the expiry of each weapon. Weapons are bought without end.
Answer BuyWeapon(RequestContext& request) {
    std::optional<int> weapon = Number(request, "weaponnum");
    if (!weapon || !Number(request, "tarif")) return Missing(kBuyWeapon);
    Purchase purchase{request, kBuyWeapon};
    std::optional<RowPrice> row = purchase.Offered("weapon", 'w', *weapon);
    std::optional<Cost> cost = row ? KeysFirst(*row) : std::nullopt;
    bool done = false;
    if (!cost) {
        purchase.Refuse("no such weapon for sale");
    } else if (!OpenedEarly(purchase.database(), purchase.player(), *weapon) &&
               !AllGunsOpen(purchase.database(), purchase.player()) && !purchase.LevelAllows(*row)) {
    } else if (Holding(purchase.database(), purchase.player(), "weapon", *weapon) == kWithoutEnd) {
        purchase.Refuse("the weapon is owned without end");
    } else if (purchase.Pay(*cost)) {
        SetHolding(purchase.database(), purchase.player(), "weapon", *weapon, kWithoutEnd);
        done = true;
    }
    Balances balances = ReadBalances(purchase.database(), purchase.player());
    const std::string payload[] = {std::to_string(balances.silver), std::to_string(purchase.Keys()),
                                   HoldingText(purchase.database(), purchase.player(), "weapon")};
    return purchase.Signed(done, payload);
}

/// The answer of request 30: silver, gold and the count of each piece of clothes.
Answer BuyClothes(RequestContext& request) {
    std::optional<int> clothes = Number(request, "clothesnum");
    if (!clothes) return Missing(kBuyClothes);
    Purchase purchase{request, kBuyClothes};
    const RowPrice* row = purchase.Row("clothes", *clothes);
    bool done = false;
    if (!row || row->silver <= 0) {
        purchase.Refuse("no such clothes for sale");
    } else if (Holding(purchase.database(), purchase.player(), "clothes", *clothes) > 0) {
        purchase.Refuse("the clothes are owned");
    } else if (purchase.LevelAllows(*row) && purchase.Pay({row->silver, Currency::Silver})) {
        SetHolding(purchase.database(), purchase.player(), "clothes", *clothes, 1);
        done = true;
    }
    return purchase.BalancesAnd(done, HoldingText(purchase.database(), purchase.player(), "clothes"));
}

/// Tariffs 0 to 2 add their days to the rent, from now or from its end when it still runs; the single price, and the
/// battle pass's own price (tariff 4), buy the battle pass at this second, once in a season, and the single price any
/// other item once.
std::optional<std::int64_t> SpecialItemAfter(Purchase& purchase, int item, int tariff, const RowPrice& row) {
    std::int64_t held = Holding(purchase.database(), purchase.player(), "spec", item);
    if (item == kBattlePassItem && PassBought(purchase.request.backend, purchase.player(), purchase.request.now)) {
        purchase.Refuse("the pass of the season under way is bought");
        return std::nullopt;
    }
    if (tariff >= 0 && tariff < std::ssize(kTermDays)) {
        if (!purchase.Pay({row.termGold[tariff], Currency::Gold})) return std::nullopt;
        return std::max(held, purchase.request.now) + kTermDays[tariff] * kDaySeconds;
    }
    if (tariff == kPassTariff && item == kBattlePassItem) {
        if (!purchase.Pay({row.passGold, Currency::Gold})) return std::nullopt;
        return purchase.request.now;
    }
    if (tariff != kSinglePriceTariff) {
        purchase.Refuse("no such tariff");
        return std::nullopt;
    }
    if (item != kBattlePassItem && held > 0) {
        purchase.Refuse("the item is owned");
        return std::nullopt;
    }
    if (!purchase.Pay({row.gold, Currency::Gold})) return std::nullopt;
    return item == kBattlePassItem ? purchase.request.now : 1;
}

/// The answer of request 28: "status^28^silver^gold^items^" and the digest of the player id and all of that, with no
/// time field.
Answer BuySpecialItem(RequestContext& request) {
    std::optional<int> item = Number(request, "specitemnum");
    std::optional<int> tariff = Number(request, "tarif");
    if (!item || !tariff) return Missing(kBuySpecialItem);
    Purchase purchase{request, kBuySpecialItem};
    const RowPrice* row = purchase.Row("specitem", *item);
    bool done = false;
    if (!row) {
        purchase.Refuse("no such special item for sale");
    } else if (std::optional<std::int64_t> after = SpecialItemAfter(purchase, *item, *tariff, *row)) {
        SetHolding(purchase.database(), purchase.player(), "spec", *item, *after);
        done = true;
    }
    Balances balances = ReadBalances(purchase.database(), purchase.player());
    std::string body = fmt::format("{}^{}^{}^{}^{}^", done ? kDone : kRefused, kBuySpecialItem, balances.silver,
                                   balances.gold, SpecialItemText(purchase.database(), purchase.player()));
    return {body + wire::KeyedDigest(std::to_string(purchase.player()) + body, request.backend.signingKey)};
}

/// The answer of request 23: the key count and the VIP end in Unix seconds. Days bought while VIP runs add to it.
Answer BuyVip(RequestContext& request) {
    // Without an option it only tells the VIP state, as after a payment made elsewhere.
    std::string_view named = FieldOf(request.fields, "vipnum");
    std::optional<int> option = engine::ParseInt(named);
    if (!named.empty() && !option) return Missing(kBuyVip);
    Purchase purchase{request, kBuyVip};
    Database& database = purchase.database();
    Statement query = database.Prepare("SELECT vip_end FROM profiles WHERE account_id = ?");
    query.Bind(1, purchase.player());
    std::int64_t end = query.Step() ? query.Int(0) : 0;
    const std::vector<VipOption>* options = purchase.prices() ? &purchase.prices()->vip : nullptr;
    bool done = !option;
    bool known = option && options && *option >= 0 && *option < std::ssize(*options);
    if (option && !known) purchase.Refuse("no such VIP option");
    if (known) {
        const VipOption& chosen = (*options)[*option];
        if (purchase.Pay({chosen.price, chosen.keys ? Currency::Keys : Currency::Gold})) {
            end = std::max(end, request.now) + chosen.days * kDaySeconds;
            database.Prepare("UPDATE profiles SET vip_end = ? WHERE account_id = ?")
                .Bind(1, end)
                .Bind(2, purchase.player())
                .Run();
            done = true;
        }
    }
    const std::string payload[] = {std::to_string(purchase.Keys()), std::to_string(end)};
    return purchase.Signed(done, payload);
}

/// A weapon skin's code: its catalogue id in decimal, or a server-code numeral that packs the id in its low ten bits
/// and the stattrack flag in bit 10. A text that begins like a number is only ever read as one, so that a number too
/// large for an id is refused rather than read as some numeral.
std::optional<std::pair<int, bool>> WeaponSkinOf(std::string_view code) {
    if (!code.empty() && (code.front() == '-' || (code.front() >= '0' && code.front() <= '9'))) {
        std::optional<int> id = engine::ParseInt(code);
        return id ? std::optional(std::pair{*id, false}) : std::nullopt;
    }
    std::optional<int> packed = wire::DecodeServerCode(code);
    if (!packed) return std::nullopt;
    return std::pair{*packed & (kStattrackFlag - 1), (*packed & kStattrackFlag) != 0};
}

/// The answer of request 701 is JSON: {"error": why} when refused, else the skin's new count and the gold left.
Answer BuyWeaponSkin(RequestContext& request) {
    std::optional<std::pair<int, bool>> skin = WeaponSkinOf(FieldOf(request.fields, "index"));
    if (!skin) return Missing(kBuyWeaponSkin);
    Purchase purchase{request, kBuyWeaponSkin};
    auto [id, stattrack] = *skin;
    const RowPrice* row = purchase.Row("wskin", id);
    std::int64_t price = row ? (stattrack ? row->stattrackGold : row->gold) : 0;
    if (!row || price <= 0) {
        purchase.Refuse("no such weapon skin for sale");
        return {engine::WriteJson(engine::Value(engine::Table{{"error", "no such weapon skin"}}))};
    }
    if (!purchase.LevelAllows(*row)) {
        return {engine::WriteJson(engine::Value(engine::Table{{"error", "the player's level is too low"}}))};
    }
    int number = stattrack ? (id | kStattrackFlag) : id;
    // The black market sells its skins only on the days they are among its six.
    if (purchase.prices()->MarketSkin(number) && !purchase.prices()->OnMarketToday(number, request.now)) {
        purchase.Refuse("the skin is not on today's black market");
        return {engine::WriteJson(engine::Value(engine::Table{{"error", "not on today's black market"}}))};
    }
    if (!purchase.Pay({price, Currency::Gold})) {
        return {engine::WriteJson(engine::Value(engine::Table{{"error", "the balance is short"}}))};
    }
    std::int64_t count = Holding(purchase.database(), purchase.player(), "wskin", number) + 1;
    SetHolding(purchase.database(), purchase.player(), "wskin", number, count);
    Balances balances = ReadBalances(purchase.database(), purchase.player());
    return {engine::WriteJson(engine::Value(engine::Table{{"count", count}, {"gold", balances.gold}}))};
}

/// A pack offer sells its pack once, for its keys, while it runs. The answer is the things given, each code followed
/// by its count, or the refusal "1" with nothing changed.
Answer BuyOfferPack(RequestContext& request) {
    std::optional<int> pack = Number(request, "pack"), offerId = Number(request, "offer");
    if (!pack || !offerId) return Missing(kBuyOfferPack);
    Purchase purchase{request, kBuyOfferPack};
    auto refuse = [&](std::string_view why) {
        purchase.Refuse(why);
        return Answer{std::string(kRefused)};
    };
    const TimedOffer* offer = PackOffer(
        RunningOffers(purchase.database(), purchase.prices(), purchase.player(), request.now), *offerId, *pack);
    if (!offer) return refuse("no such offer runs");
    const engine::Value* entry = nullptr;
    if (purchase.prices()->packs.isArray()) {
        for (const engine::Value& each : purchase.prices()->packs.AsArray()) {
            if (each["id"].AsInt64() == *pack) entry = &each;
        }
    }
    if (!entry) return refuse("no such pack");
    if (OfferTaken(purchase.database(), purchase.player(), offer->id)) return refuse("the offer was taken");
    if (!purchase.Pay({offer->keys, Currency::Keys})) return {std::string(kRefused)};
    purchase.database()
        .Prepare("INSERT INTO offer_uses (offer_id, account_id, used_at) VALUES (?, ?, ?)")
        .Bind(1, std::int64_t{offer->id})
        .Bind(2, purchase.player())
        .Bind(3, request.now)
        .Run();
    std::vector<std::string> parts = engine::Split((*entry)["value"].ToString(), ';');
    std::vector<std::string> given;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::int64_t count = engine::ParseInt64(parts[i + 1]).value_or(0);
        GiveThing(purchase.database(), purchase.player(), parts[i], count);
        given.push_back(parts[i]);
        given.push_back(std::to_string(count));
    }
    engine::Log("backend: pack offer {} taken by player {}", offer->id, purchase.player());
    return {engine::Join(given, ";")};
}

}  // namespace

void AddPurchaseHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kBuyItem, Access::Player, BuyItem);
    dispatcher.Add(kBuySkin, Access::Player, BuySkin);
    dispatcher.Add(kBuyVip, Access::Player, BuyVip);
    dispatcher.Add(kBuyWeapon, Access::Player, BuyWeapon);
    dispatcher.Add(kBuySpecialItem, Access::Player, BuySpecialItem);
    dispatcher.Add(kBuyClothes, Access::Player, BuyClothes);
    dispatcher.Add(kBuyWeaponSkin, Access::Player, BuyWeaponSkin);
    dispatcher.Add(kBuyOfferPack, Access::Player, BuyOfferPack);
}

}  // namespace services
