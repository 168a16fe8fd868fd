/*
 * Sells packs and bank gold for real money by moving an order row through the states open, paid,
 * counted and granted. IssueOrder writes the open order, NoticePayment marks it paid, and
 * CountReceipt then either grants bank gold at once or leaves a pack counted for GrantPack to hand
 * out. The steps share no memory: the orders table carries everything between them, and each step
 * first checks that the order is in the state that the step before left. FindProduct turns a
 * product id back into a price and contents from the current price list at each stage, while the
 * price to be paid stays the one stored with the order.
 */
#include "services/backend/payments.h"

#include <fmt/format.h>

#include <optional>

#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/accounts.h"
#include "services/backend/backend.h"
#include "services/backend/channel.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/publisher/payment_service.h"

namespace services {
namespace {

constexpr int kReceipt = 903;
constexpr std::string_view kRefusedOrder = "-1";
// Serves two replies: a receipt that was counted and a payment notice that was taken.
constexpr std::string_view kCounted = "1";
constexpr std::string_view kNotCounted = "0";
// Twelve random bytes make a reference of 24 hex digits, since each byte is written as two.
constexpr std::size_t kReferenceBytes = 12;
constexpr std::int64_t kOrderLifetime = 3600;  // seconds an unpaid order is kept
constexpr std::int64_t kMostOpenOrders = 16;   // unpaid orders of one account at a time
constexpr std::string_view kBankProduct = ".gold.coins";

// An order's life: issued open, paid by the publisher's notice, counted by the game's receipt, which grants a bank
// row at once; a pack is granted by the pack request that follows.
constexpr std::string_view kOpen = "open";
constexpr std::string_view kPaid = "paid";
constexpr std::string_view kCountedPack = "counted";
constexpr std::string_view kGranted = "granted";
constexpr int kPackRequest = 1001;

/// A product that this backend sells for real money: its price in whole units of the store's money, and what it
/// grants: gold for a bank row, the things of a pack's list for a pack.
struct Product {
    // For an offered bank row this is the row's ordinary price; the offer changes the gold and not
    // the price.
    std::int64_t price = 0;
    std::int64_t gold = 0;
    // Set for packs alone, so testing it is how the callers tell a pack from a bank row, whose
    // entry stays empty.
    std::optional<engine::Value> pack;  // the pack list's entry
};

constexpr std::string_view kPackProduct = ".pack";

constexpr std::string_view kBankOffer = ".gold.offer";

/// The bank's rows are "<gold>.gold.coins", the packs "<id>.pack"; a row that a bank offer sells is
/// "<gold>.gold.offer" and gives twice the row's gold. Whether the offer runs is the order's check.
std::optional<Product> FindProduct(const PriceList* prices, std::string_view id, int* offeredRow = nullptr) {
    // `offeredRow` is written only when a bank row matches. For a pack or an unknown id it keeps
    // what the caller put there, so the caller must start it at -1.
    if (!prices) return std::nullopt;
    if (id.ends_with(kPackProduct)) {
        std::optional<std::int64_t> number = engine::ParseInt64(id.substr(0, id.size() - kPackProduct.size()));
        if (!number || !prices->packs.isArray()) return std::nullopt;
        for (const engine::Value& pack : prices->packs.AsArray()) {
            if (pack["id"].AsInt64() == *number) return Product{.price = pack["price"].AsInt64(), .pack = pack};
        }
        return std::nullopt;
    }
    bool offered = id.ends_with(kBankOffer);
    if (!offered && !id.ends_with(kBankProduct)) return std::nullopt;
    std::optional<std::int64_t> gold =
        engine::ParseInt64(id.substr(0, id.size() - (offered ? kBankOffer : kBankProduct).size()));
    if (!gold) return std::nullopt;
    for (std::size_t row = 0; row < prices->bank.size(); ++row) {
        const BankRow& bank = prices->bank[row];
        // The row's base gold is its key in the product id, without the bonus, and the first row
        // with that amount wins.
        if (bank.gold != *gold) continue;
        if (offeredRow) *offeredRow = offered ? static_cast<int>(row) : -1;
        // The bonus is doubled too: a row of 100 gold with a bonus of 10 gives 110 as
        // "100.gold.coins" and 220 as "100.gold.offer".
        return Product{.price = bank.price, .gold = (bank.gold + bank.bonus) * (offered ? 2 : 1)};
    }
    return std::nullopt;
}

/// The pack's things as codes with counts; the codes alone, joined by ";", are how the game names the pack.
std::vector<std::pair<std::string, std::int64_t>> ThingsOf(const engine::Value& pack) {
    std::vector<std::string> parts = engine::Split(pack["value"].ToString(), ';');
    std::vector<std::pair<std::string, std::int64_t>> things;
    // Codes and counts alternate, so "w7;1;i2;5" reads as w7 once and i2 five times. A last code
    // without a count is dropped, and a count that is no number becomes 0.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        things.emplace_back(parts[i], engine::ParseInt64(parts[i + 1]).value_or(0));
    }
    return things;
}

/// The other orders of the account for the product that are paid or further on.
bool PaidBefore(Database& database, std::int64_t account, std::string_view product, std::string_view besides = {}) {
    // Open orders do not match, so an order that was issued but never paid does not block buying
    // the pack again. `besides` leaves out the order that the caller is deciding about.
    Statement query = database.Prepare(
        "SELECT 1 FROM orders WHERE account_id = ? AND product = ? AND state IN (?, ?, ?) AND reference <> ?");
    query.Bind(1, account)
        .Bind(2, std::string(product))
        .Bind(3, std::string(kPaid))
        .Bind(4, std::string(kCountedPack))
        .Bind(5, std::string(kGranted))
        .Bind(6, std::string(besides));
    return query.Step();
}

// A pack entry without a type counts as one-time, the same as type 0.
bool OneTime(const engine::Value& pack) { return pack["type"].isNull() || pack["type"].AsInt64() == 0; }

// Keeps the order of the pack's list and leaves the counts out: "w7;1;i2;5" becomes "w7;i2".
std::string CodesOf(const engine::Value& pack) {
    std::string codes;
    for (const auto& [code, count] : ThingsOf(pack)) codes += (codes.empty() ? "" : ";") + code;
    return codes;
}

// The price is the one written when the order was issued, so a later change of the price list does
// not alter what the payment notice must match.
struct Order {
    std::int64_t account = 0;
    std::string product;
    std::int64_t price = 0;
    std::string state;
};

std::optional<Order> FindOrder(Database& database, std::string_view reference) {
    Statement query = database.Prepare("SELECT account_id, product, price, state FROM orders WHERE reference = ?");
    query.Bind(1, std::string(reference));
    if (!query.Step()) return std::nullopt;
    return Order{query.Int(0), query.Text(1), query.Int(2), query.Text(3)};
}

// Writes the state without looking at the present one. Each caller must have checked first that
// the order is in the state it moves on from, or an order could be granted twice.
void SetState(Database& database, std::string_view reference, std::string_view state) {
    database.Prepare("UPDATE orders SET state = ? WHERE reference = ?")
        .Bind(1, std::string(state))
        .Bind(2, std::string(reference))
        .Run();
}

Answer Text(std::string_view text) { return {std::string(text)}; }

Answer RefuseOrder(std::string_view why) {
    engine::LogWarning("backend: order refused: {}", why);
    return Text(kRefusedOrder);
}

Answer RefuseNotice(std::string_view why) {
    engine::LogWarning("backend: payment notice refused: {}", why);
    return Text(kNotCounted);
}

// Orders are issued without a RequestContext and its `now`, so the time is taken from the clock
// here, in whole Unix seconds.
std::int64_t Now() { return static_cast<std::int64_t>(engine::Clock::Unix()); }

/// The receipt's order reference: the "TransactionID" of its JSON object.
std::optional<std::string> ReferenceOf(std::string_view receipt) {
    // Text that is not JSON, JSON that is not an object, and a "TransactionID" that is missing or
    // not text all give nothing.
    std::optional<engine::Value> parsed = engine::ParseJson(receipt);
    if (!parsed || !parsed->isTable() || !(*parsed)["TransactionID"].isText()) return std::nullopt;
    return (*parsed)["TransactionID"].AsText();
}

/// Request 903: "1" when the receipt's order was this player's, for this product, and paid but not yet counted; then
/// its gold is granted. "0" for anything else, with nothing changed.
Answer CountReceipt(RequestContext& request) {
    // The checks run from the reference to the order, its owner, its product and its state, and
    // nothing is written until all have passed. Whether a bank offer still runs is not asked
    // again: an order issued during the offer pays the doubled gold after its end.
    Database& database = request.backend.database;
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: receipt of player {} not counted: {}", request.playerId, why);
        return Text(kNotCounted);
    };
    std::optional<std::string> reference = ReferenceOf(FieldOf(request.fields, "object"));
    if (!reference) return refuse("the receipt names no order");
    std::optional<Order> order = FindOrder(database, *reference);
    if (!order) return refuse("no such order");
    if (order->account != request.playerId) return refuse("the order is another player's");
    if (order->product != FieldOf(request.fields, "item")) return refuse("the order is for another product");
    if (order->state != kPaid) return refuse(order->state == kOpen ? "the order is not paid" : "the order is counted");
    // The gold comes from the price list as it is now, not from the order. If the product is no
    // longer listed, the order stays paid and can still be counted once the product is listed
    // again.
    std::optional<Product> product = FindProduct(request.backend.options.prices.get(), order->product);
    if (!product) return refuse("the product is no longer sold");
    // A pack gives nothing yet. The counted state is what GrantPack looks for when the game sends
    // request 1001.
    if (product->pack) {
        SetState(database, *reference, kCountedPack);
        engine::Log("backend: order {} of player {} counted: pack {}", *reference, request.playerId, order->product);
        return Text(kCounted);
    }
    Balances balances = ReadBalances(database, request.playerId);
    balances.gold += product->gold;
    WriteBalances(database, request.playerId, balances);
    // Moving the order out of the paid state is what stops a repeated receipt from adding the gold
    // again, so it belongs with the balance change above.
    SetState(database, *reference, kGranted);
    engine::Log("backend: order {} of player {} counted: {} gold", *reference, request.playerId, product->gold);
    return Text(kCounted);
}

engine::Array Numbers(const std::vector<std::int64_t>& amounts) {
    engine::Array numbers;
    for (std::int64_t amount : amounts) numbers.push_back(engine::Value(amount));
    return numbers;
}

/// Request 1001: the pack whose things the game names, of the player's packs that are counted and not yet granted,
/// the oldest first. The answer is the pack answer of the player's holdings after it; "{}" when there is none.
Answer GrantPack(RequestContext& request) {
    Database& database = request.backend.database;
    const PriceList* prices = request.backend.options.prices.get();
    std::string_view named = FieldOf(request.fields, "items");
    // `made` is in whole seconds, so `rowid` settles the order of two made within the same second.
    Statement counted = database.Prepare(
        "SELECT reference, product FROM orders WHERE account_id = ? AND state = ? ORDER BY made, rowid");
    counted.Bind(1, request.playerId).Bind(2, std::string(kCountedPack));
    std::optional<std::pair<std::string, engine::Value>> chosen;
    // `chosen` is tested before stepping, so the search ends at the first match, the oldest order.
    while (!chosen && counted.Step()) {
        std::optional<Product> product = FindProduct(prices, counted.Text(1));
        // The comparison is of codes in their listed order, without counts, so two packs that
        // differ only in counts look the same here and the older order is taken. An order whose
        // pack has left the price list is passed over and stays counted.
        if (product && product->pack && CodesOf(*product->pack) == named)
            chosen.emplace(counted.Text(0), *product->pack);
    }
    if (!chosen) {
        engine::Log("backend: pack of player {} not granted: no counted order holds {}", request.playerId, named);
        return Text("{}");
    }
    for (const auto& [code, count] : ThingsOf(chosen->second)) GiveThing(database, request.playerId, code, count);
    // Takes the order out of the query above, so that a repeated request cannot grant the same
    // order again.
    SetState(database, chosen->first, kGranted);
    // Read after the things are given, so that silver or gold from the pack shows in the answer.
    Balances balances = ReadBalances(database, request.playerId);
    engine::Table answer{{"t", engine::Value(std::to_string(request.now))},
                         {"m1", balances.silver},
                         {"m3", balances.gold},
                         {"i", Numbers(Holdings(database, request.playerId, "item"))},
                         {"w", Numbers(Holdings(database, request.playerId, "weapon"))},
                         {"s", Numbers(Holdings(database, request.playerId, "skin"))},
                         {"c", Numbers(Holdings(database, request.playerId, "clothes"))}};
    return Text(engine::WriteJson(engine::Value(std::move(answer))));
}

}  // namespace

// The product is looked up before the transaction opens, as it needs the price list alone. Inside,
// the account is proven first, then the pack and offer rules are checked, and the limit on open
// orders comes last, just before the insert.
Answer IssueOrder(BackendContext& backend, const wire::RequestFields* fields) {
    if (!fields) return RefuseOrder("a field comes twice");
    std::string_view productId = FieldOf(*fields, "pack");
    int offeredRow = -1;
    std::optional<Product> product = FindProduct(backend.options.prices.get(), productId, &offeredRow);
    if (!product) return RefuseOrder("no such product");
    Database& database = backend.database;
    return InTransaction(database, "an order", [&] {
        std::optional<std::int64_t> account = FindAccount(database, FieldOf(*fields, "uid"));
        // The secret is compared only when the uid has led to an account; both failures give the
        // same answer.
        if (!account || !HasSecret(database, *account, FieldOf(*fields, "token"))) {
            return RefuseOrder("the account or its secret does not match");
        }
        if (product->pack && OneTime(*product->pack) && PaidBefore(database, *account, productId)) {
            return RefuseOrder("the one-time pack is bought");
        }
        std::int64_t now = Now();
        // `offeredRow` is 0 or more only for a ".gold.offer" product, so ordinary rows and packs
        // skip the search for running offers.
        if (offeredRow >= 0 &&
            !BankOfferRuns(RunningOffers(database, backend.options.prices.get(), *account, now), offeredRow)) {
            return RefuseOrder("no bank offer of the player's sells the row");
        }
        // Must come before the count below, or abandoned orders would fill the account's limit for
        // good. With a lifetime of 3600 seconds, an order made exactly an hour ago is still kept.
        // Orders in any later state are not touched.
        database.Prepare("DELETE FROM orders WHERE account_id = ? AND state = ? AND made < ?")
            .Bind(1, *account)
            .Bind(2, std::string(kOpen))
            .Bind(3, now - kOrderLifetime)
            .Run();
        Statement open = database.Prepare("SELECT COUNT(*) FROM orders WHERE account_id = ? AND state = ?");
        open.Bind(1, *account).Bind(2, std::string(kOpen));
        // With 16 open orders left after the clearing, the seventeenth is refused.
        if (open.Step() && open.Int(0) >= kMostOpenOrders) return RefuseOrder("too many unpaid orders");
        std::string reference = engine::ToHex(engine::RandomBytes(kReferenceBytes));
        database
            .Prepare(
                "INSERT INTO orders (reference, account_id, product, price, state, made) VALUES (?, ?, ?, ?, ?, ?)")
            .Bind(1, reference)
            .Bind(2, *account)
            .Bind(3, std::string(productId))
            .Bind(4, product->price)
            .Bind(5, std::string(kOpen))
            .Bind(6, now)
            .Run();
        return Text(reference);
    });
}

Answer NoticePayment(BackendContext& backend, const wire::RequestFields* fields) {
    if (!fields) return RefuseNotice("a field comes twice");
    // Without a configured publisher key every notice is refused, so no order can become paid.
    if (!backend.options.publisherKey || !publisher::HasPublisherSignature(*fields, *backend.options.publisherKey)) {
        return RefuseNotice("the publisher did not sign it");
    }
    std::string reference(FieldOf(*fields, "order")), uid(FieldOf(*fields, "uid")), ext(FieldOf(*fields, "ext"));
    Database& database = backend.database;
    return InTransaction(database, "a payment notice", [&] {
        // The table holds a hash of the channel credential, so the notice's "ext" is hashed with
        // SHA-256 before the two are compared. Step must succeed before the stored text is read.
        Statement proof = database.Prepare("SELECT ext_hash FROM channel_accounts WHERE uid = ?");
        proof.Bind(1, uid);
        if (uid.empty() || !proof.Step() || !engine::SecretsEqual(proof.Text(0), engine::Sha256Hex(ext))) {
            return RefuseNotice("the channel account is not proven");
        }
        std::optional<Order> order = FindOrder(database, reference);
        if (!order) return RefuseNotice("no such order");
        // FindAccount gives an optional, and an empty one never equals an account id, so an
        // unknown channel account is refused here as well.
        if (FindAccount(database, ChannelAccountUid(uid)) != order->account) {
            return RefuseNotice("the order is another account's");
        }
        // Compared as text, so a price of 30 must arrive as "30"; "30.00" or "030" is refused.
        if (FieldOf(*fields, "price") != std::to_string(order->price)) return RefuseNotice("another price was paid");
        // Besides open there are only states that follow a payment, so a notice delivered a second
        // time ends here with "0" and changes nothing.
        if (order->state != kOpen) return RefuseNotice("the order is paid already");
        // Two orders of a one-time pack issued before either was paid: only the first payment is taken.
        std::optional<Product> product = FindProduct(backend.options.prices.get(), order->product);
        // The product is looked up only for the one-time rule. An order whose product has left the
        // price list skips the rule and is still marked paid.
        if (product && product->pack && OneTime(*product->pack) &&
            PaidBefore(database, order->account, order->product, reference)) {
            return RefuseNotice("the one-time pack is bought");
        }
        SetState(database, reference, kPaid);
        return Text(kCounted);
    });
}

// Builds the id in the form the orders store, such as "7.pack" for the pack with id 7. It has to
// match that text exactly for the earlier purchase to be found.
bool OneTimePackBought(Database& database, std::int64_t account, const engine::Value& pack) {
    return OneTime(pack) && PaidBefore(database, account, fmt::format("{}{}", pack["id"].AsInt64(), kPackProduct));
}

// Registers the two requests that the game sends as a player. Both handlers rely on `playerId` to
// pick out the player's own orders, hence Access::Player.
void AddPaymentHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kReceipt, Access::Player, CountReceipt);
    dispatcher.Add(kPackRequest, Access::Player, GrantPack);
}

}  // namespace services
