// The player market, requests 1800 to 1804: an order book of weapon skins offered for gold. A sale takes the copy
// off the seller at once, and with his last copy the piece leaves his weapon setups; a purchase pays the seller the
// price less the commission; a withdrawn offer gives the copy back. Prices are whole gold, as the balances are.

#include <fmt/format.h>

#include <cmath>

#include "engine/base/date.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"
#include "services/backend/weapon_setups.h"

namespace services {
namespace {

constexpr int kList = 1800;
constexpr int kSell = 1801;
constexpr int kBuy = 1802;
constexpr int kOffers = 1803;
constexpr int kHistory = 1804;

// The states of an order.
constexpr int kOnSale = 0;
constexpr int kSold = 1;
constexpr int kWithdrawn = 2;

// How many rows one answer carries at most, newest or cheapest first.
constexpr int kMostRows = 200;

const std::string kRefused = "0";
const std::string kGone = "-1";  // the offer is no longer on sale

/// A whole price from 1 to the market's highest, written as the client writes prices ("12" or "12.00").
std::optional<std::int64_t> WholePrice(std::string_view text, const MarketRules& rules) {
    std::optional<double> price = engine::ParseDouble(engine::Trim(text));
    if (!price || !std::isfinite(*price) || *price < 1 || *price > rules.highestPrice) return std::nullopt;
    if (std::floor(*price) != *price) return std::nullopt;
    return static_cast<std::int64_t>(*price);
}

std::string PriceText(std::int64_t price) { return fmt::format("{}.00", price); }

std::string TimeText(std::int64_t unix) {
    return engine::Date::Utc(static_cast<double>(unix)).ToString("yyyy-MM-dd HH:mm:ss");
}

std::string NameOf(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT name FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    return query.Step() ? query.Text(0) : std::string();
}

/// 1800: every skin on offer with its cheapest price, its number of offers and its newest offer's time.
Answer List(RequestContext& request) {
    Statement query = request.backend.database.Prepare(
        "SELECT skin, MIN(price), COUNT(*), MAX(made) FROM market_orders WHERE state = 0 GROUP BY skin "
        "ORDER BY skin LIMIT ?");
    query.Bind(1, kMostRows);
    engine::Array records;
    while (query.Step()) {
        records.push_back(engine::Value(engine::Table{{"item", WeaponSkinCode(static_cast<int>(query.Int(0)))},
                                                      {"mp", query.Int(1)},
                                                      {"cnt", query.Int(2)},
                                                      {"mxt", TimeText(query.Int(3))}}));
    }
    return {engine::WriteJson(engine::Value(std::move(records)))};
}

/// 1801: puts one owned copy up for sale. "1" when it is on sale, else "0".
Answer Sell(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<int> skin = WeaponSkinNumber(FieldOf(request.fields, "sid"));
    std::optional<std::int64_t> price =
        WholePrice(FieldOf(request.fields, "price"), request.backend.options.settings.market);
    if (!skin || *skin < 0 || !price) return {kRefused};
    std::int64_t held = Holding(database, request.playerId, "wskin", *skin);
    if (held < 1) {
        engine::LogWarning("backend: player {} sells skin {} that it does not hold", request.playerId, *skin);
        return {kRefused};
    }
    TakeWeaponSkin(database, request.playerId, *skin, 1);
    database.Prepare("INSERT INTO market_orders (seller, skin, price, state, made) VALUES (?, ?, ?, 0, ?)")
        .Bind(1, request.playerId)
        .Bind(2, *skin)
        .Bind(3, *price)
        .Bind(4, request.now)
        .Run();
    return {"1"};
}

struct Order {
    std::int64_t seller = 0;
    int skin = 0;
    std::int64_t price = 0;
    std::int64_t state = 0;
};

std::optional<Order> FindOrder(Database& database, std::int64_t id) {
    Statement query = database.Prepare("SELECT seller, skin, price, state FROM market_orders WHERE id = ?");
    query.Bind(1, id);
    if (!query.Step()) return std::nullopt;
    return Order{query.Int(0), static_cast<int>(query.Int(1)), query.Int(2), query.Int(3)};
}

void Finish(Database& database, std::int64_t id, int state, std::int64_t buyer, std::int64_t now) {
    database.Prepare("UPDATE market_orders SET state = ?, buyer = ?, done = ? WHERE id = ?")
        .Bind(1, state)
        .Bind(2, buyer)
        .Bind(3, now)
        .Bind(4, id)
        .Run();
}

/// 1802: buys an offer at its price ("1"), or with "revert" withdraws one's own offer ("1"). "-1" for an offer that
/// is no longer on sale, "0" for any other refusal.
Answer Buy(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> id = engine::ParseInt64(FieldOf(request.fields, "oid"));
    std::optional<Order> order = id ? FindOrder(database, *id) : std::nullopt;
    if (!order) return {kRefused};
    bool withdraw = FieldOf(request.fields, "revert") == "1";
    if (withdraw && order->seller != request.playerId) {
        engine::LogWarning("backend: player {} withdraws order {} of another", request.playerId, *id);
        return {kRefused};
    }
    if (order->state != kOnSale) return {kGone};

    std::int64_t held = Holding(database, request.playerId, "wskin", order->skin);
    if (withdraw) {
        SetHolding(database, request.playerId, "wskin", order->skin, held + 1);
        Finish(database, *id, kWithdrawn, 0, request.now);
        return {"1"};
    }
    if (order->seller == request.playerId) return {kRefused};  // one's own offer is withdrawn, not bought
    // The buyer names the price it agreed to; an offer dearer than that is not bought.
    std::optional<double> offered = engine::ParseDouble(engine::Trim(FieldOf(request.fields, "price")));
    if (!offered || !(*offered >= static_cast<double>(order->price))) return {kRefused};
    Balances buyer = ReadBalances(database, request.playerId);
    if (buyer.gold < order->price) return {kRefused};

    buyer.gold -= order->price;
    WriteBalances(database, request.playerId, buyer);
    SetHolding(database, request.playerId, "wskin", order->skin, held + 1);
    Balances seller = ReadBalances(database, order->seller);
    seller.gold += request.backend.options.settings.market.SellerShare(order->price);
    WriteBalances(database, order->seller, seller);
    Finish(database, *id, kSold, request.playerId, request.now);
    return {"1"};
}

/// 1803: the offers of one skin, cheapest first.
Answer Offers(RequestContext& request) {
    std::optional<int> skin = WeaponSkinNumber(FieldOf(request.fields, "sid"));
    if (!skin || *skin < 0) return {"[]"};
    Statement query = request.backend.database.Prepare(
        "SELECT o.id, o.price, p.name FROM market_orders o LEFT JOIN profiles p ON p.account_id = o.seller "
        "WHERE o.state = 0 AND o.skin = ? ORDER BY o.price, o.id LIMIT ?");
    query.Bind(1, *skin).Bind(2, kMostRows);
    engine::Array records;
    while (query.Step()) {
        records.push_back(engine::Value(engine::Table{
            {"id", std::to_string(query.Int(0))}, {"price", PriceText(query.Int(1))}, {"seller", query.Text(2)}}));
    }
    return {engine::WriteJson(engine::Value(std::move(records)))};
}

/// 1804: the player's own orders and those it bought, newest first, with its gold balance in "prow".
Answer History(RequestContext& request) {
    Database& database = request.backend.database;
    Statement query = database.Prepare(
        "SELECT id, seller, skin, price, state FROM market_orders WHERE seller = ?1 OR buyer = ?1 "
        "ORDER BY id DESC LIMIT ?2");
    query.Bind(1, request.playerId).Bind(2, kMostRows);
    engine::Array items;
    while (query.Step()) {
        std::int64_t seller = query.Int(1);
        items.push_back(engine::Value(engine::Table{{"item", WeaponSkinCode(static_cast<int>(query.Int(2)))},
                                                    {"price", PriceText(query.Int(3))},
                                                    {"state", query.Int(4)},
                                                    {"id", std::to_string(query.Int(0))},
                                                    {"p0", seller},
                                                    {"seller", NameOf(database, seller)}}));
    }
    Balances balances = ReadBalances(database, request.playerId);
    return {engine::WriteJson(
        engine::Value(engine::Table{{"items", std::move(items)}, {"prow", engine::Table{{"money3", balances.gold}}}}))};
}

}  // namespace

void AddMarketHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kList, Access::Player, List);
    dispatcher.Add(kSell, Access::Player, Sell);
    dispatcher.Add(kBuy, Access::Player, Buy);
    dispatcher.Add(kOffers, Access::Player, Offers);
    dispatcher.Add(kHistory, Access::Player, History);
}

}  // namespace services
