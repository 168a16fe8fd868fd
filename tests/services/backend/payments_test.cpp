#include "engine/base/date.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// The bank's first row sells 100 gold for 6 in the store's money, its second 300 and 20 more for 18; a new player
// starts with 7 gold.
class PaymentsTest : public BackendTest {
protected:
    struct Buyer {
        std::string uid;  // the channel's
        std::string ext;
        std::string secret;
        Login login;
    };

    Buyer Channel(std::string uid) {
        Buyer buyer{.uid = uid, .ext = "proof-" + uid};
        HttpReply check = ChannelCheck({{"uid", uid}, {"name", uid}, {"ext", buyer.ext}});
        buyer.secret = (*engine::ParseJson(check.body))["secret"].AsText();
        buyer.login = SignIn("chn@" + uid, buyer.secret);
        return buyer;
    }

    std::string Order(const Buyer& buyer, std::string_view product) {
        return Get("cn1_order.php",
                   {{"pack", std::string(product)}, {"uid", "chn@" + buyer.uid}, {"token", buyer.secret}})
            .body;
    }

    /// The payment as the SDK makes it: the publisher's payment service signs the notice, which then goes to the
    /// backend.
    std::string Pay(const Buyer& buyer, const std::string& order, std::string_view price) {
        wire::RequestFields notice{
            {"order", order}, {"uid", buyer.uid}, {"ext", buyer.ext}, {"price", std::string(price)}};
        notice["sig"] = Get("publisher/pay", notice).body;
        return Get("pubpay.php", notice).body;
    }

    std::string Receipt(const Buyer& buyer, const std::string& order, std::string_view product) {
        std::string receipt = engine::WriteJson(
            engine::Table{{"Store", "Cn1Store"}, {"TransactionID", engine::Value(order)}, {"Payload", "receipt"}});
        return SendAs(buyer.login, 903, {{"object", receipt}, {"rp", "Android"}, {"item", std::string(product)}}).body;
    }

    std::int64_t Gold(const Buyer& buyer) {
        std::vector<std::string> fields = engine::Split(SendAs(buyer.login, 8).body, '^');
        return fields.size() > 3 ? *engine::ParseInt64(fields[3]) : -1;
    }
};

TEST_F(PaymentsTest, APaidOrderGrantsItsRowOnce) {
    Buyer buyer = Channel("p1");
    ASSERT_EQ(Gold(buyer), 7);
    std::string order = Order(buyer, "300.gold.coins");
    ASSERT_EQ(order.size(), 24u) << order;
    EXPECT_EQ(Pay(buyer, order, "18"), "1");
    EXPECT_EQ(Receipt(buyer, order, "300.gold.coins"), "1");
    EXPECT_EQ(Gold(buyer), 327);
    // The same receipt again, also after a restart, and the same payment again, count nothing more.
    EXPECT_EQ(Receipt(buyer, order, "300.gold.coins"), "0");
    Restart();
    buyer.login = SignIn("chn@p1", buyer.secret);
    EXPECT_EQ(Receipt(buyer, order, "300.gold.coins"), "0");
    EXPECT_EQ(Pay(buyer, order, "18"), "0");
    EXPECT_EQ(Gold(buyer), 327);
}

TEST_F(PaymentsTest, WhatIsNotPaidForThisPlayerGrantsNothing) {
    Buyer buyer = Channel("p2"), other = Channel("p3");
    std::string unpaid = Order(buyer, "100.gold.coins");  // the payment was cancelled: no notice came
    std::string others = Order(other, "100.gold.coins");
    ASSERT_EQ(Pay(other, others, "6"), "1");
    std::string paid = Order(buyer, "100.gold.coins");
    ASSERT_EQ(Pay(buyer, paid, "6"), "1");
    const struct {
        std::string_view what;
        std::string order;
        std::string_view product;
    } refused[] = {
        {"no order", "", "100.gold.coins"},
        {"an order never issued", std::string(24, 'a'), "100.gold.coins"},
        {"a cancelled payment", unpaid, "100.gold.coins"},
        {"another player's order", others, "100.gold.coins"},
        {"another product than ordered", paid, "6000.gold.coins"},
    };
    for (const auto& [what, order, product] : refused) EXPECT_EQ(Receipt(buyer, order, product), "0") << what;
    EXPECT_EQ(SendAs(buyer.login, 903, {{"object", "not json"}, {"item", "100.gold.coins"}}).body, "0");
    EXPECT_EQ(Gold(buyer), 7);
    EXPECT_EQ(Gold(other), 7);
    EXPECT_EQ(Receipt(buyer, paid, "100.gold.coins"), "1");
    EXPECT_EQ(Gold(buyer), 107);
}

TEST_F(PaymentsTest, OrdersAndNoticesAreRefusedWithoutTheirProof) {
    Buyer buyer = Channel("p4"), other = Channel("p5");
    const struct {
        std::string_view what;
        wire::RequestFields query;
    } orders[] = {
        {"a wrong secret", {{"pack", "100.gold.coins"}, {"uid", "chn@p4"}, {"token", "guess"}}},
        {"no account", {{"pack", "100.gold.coins"}, {"uid", "chn@nobody"}, {"token", buyer.secret}}},
        {"a product not sold", {{"pack", "101.gold.coins"}, {"uid", "chn@p4"}, {"token", buyer.secret}}},
        {"a bank offer not held", {{"pack", "100.gold.offer"}, {"uid", "chn@p4"}, {"token", buyer.secret}}},
    };
    for (const auto& [what, query] : orders) EXPECT_EQ(Get("cn1_order.php", query).body, "-1") << what;

    std::string order = Order(buyer, "100.gold.coins");
    EXPECT_EQ(Pay(buyer, order, "5"), "0");  // less than the price
    EXPECT_EQ(Pay(other, order, "6"), "0");  // another account pays it
    Buyer forged = buyer;
    forged.ext = "guessed";
    EXPECT_EQ(Pay(forged, order, "6"), "0");
    wire::RequestFields notice{{"order", order}, {"uid", "p4"}, {"ext", buyer.ext}, {"price", "6"}};
    EXPECT_EQ(Get("pubpay.php", notice).body, "0");  // unsigned
    notice["sig"] = wire::SignFields(notice, kTestKey);
    EXPECT_EQ(Get("pubpay.php", notice).body, "0");  // signed with the key that every client holds
    EXPECT_EQ(Receipt(buyer, order, "100.gold.coins"), "0");
    EXPECT_EQ(Pay(buyer, order, "6"), "1");

    // Unpaid orders are bounded, and forgotten an hour after they were issued.
    for (int i = 0; i < 16; ++i) ASSERT_NE(Order(other, "100.gold.coins"), "-1") << i;
    EXPECT_EQ(Order(other, "100.gold.coins"), "-1");
    engine::Clock::Advance(3601);
    EXPECT_NE(Order(other, "100.gold.coins"), "-1");
}

// The key shop's first pack, 201, gives ten of the key item 105 for 6.
TEST_F(PaymentsTest, APaidPackIsGrantedOnceByThePackRequestThatNamesIt) {
    Buyer buyer = Channel("p6"), other = Channel("p7");
    auto grant = [this](const Buyer& who, std::string_view items) {
        return SendAs(who.login, 1001, {{"items", std::string(items)}}).body;
    };
    auto keys = [](const std::string& answer) {
        std::optional<engine::Value> parsed = engine::ParseJson(answer);
        return parsed && (*parsed)["i"].size() > 105 ? (*parsed)["i"][105].AsInt64() : -1;
    };
    EXPECT_EQ(grant(buyer, "i105"), "{}");  // nothing bought
    std::string order = Order(buyer, "201.pack");
    ASSERT_EQ(Pay(buyer, order, "6"), "1");
    EXPECT_EQ(grant(buyer, "i105"), "{}");  // paid, but its receipt has not come
    ASSERT_EQ(Receipt(buyer, order, "201.pack"), "1");
    EXPECT_EQ(grant(other, "i105"), "{}");  // another player's pack
    EXPECT_EQ(grant(buyer, "i12"), "{}");   // another pack's things
    std::string answer = grant(buyer, "i105");
    EXPECT_EQ(keys(answer), 10) << answer;
    EXPECT_EQ((*engine::ParseJson(answer))["m3"].AsInt64(), 7);
    EXPECT_EQ(grant(buyer, "i105"), "{}");  // once
    EXPECT_EQ(Receipt(buyer, order, "201.pack"), "0");
    EXPECT_EQ(Order(buyer, "299.pack"), "-1");
    // The login's pack list names the key packs, each with its price and its things.
    const engine::Value& packs = buyer.login.reply["pcs"];
    ASSERT_TRUE(packs.isArray());
    const engine::Value* keyPack = nullptr;
    for (const engine::Value& pack : packs.AsArray())
        if (pack["id"].AsInt64() == 201) keyPack = &pack;
    ASSERT_NE(keyPack, nullptr);
    EXPECT_EQ((*keyPack)["price"].AsInt64(), 6);
    EXPECT_EQ((*keyPack)["value"].AsText(), "i105;10");
}

// One-time pack 2 gives ten of item 0, three of item 13 and 2000 silver for 12; the key pack 201 is sold again and
// again.
TEST_F(PaymentsTest, AOneTimePackIsSoldOnceToEachPlayer) {
    Buyer buyer = Channel("p8"), other = Channel("p9");
    auto sold = [](const Login& login, std::int64_t id) {
        for (const engine::Value& pack : login.reply["pcs"].AsArray())
            if (pack["id"].AsInt64() == id) return true;
        return false;
    };
    ASSERT_TRUE(sold(buyer.login, 2));
    // Two orders issued before either is paid: the second payment is refused.
    std::string order = Order(buyer, "2.pack"), early = Order(buyer, "2.pack");
    ASSERT_EQ(order.size(), 24u) << order;
    ASSERT_EQ(early.size(), 24u) << early;
    ASSERT_EQ(Pay(buyer, order, "12"), "1");
    EXPECT_EQ(Pay(buyer, early, "12"), "0");
    EXPECT_EQ(Receipt(buyer, early, "2.pack"), "0");
    ASSERT_EQ(Receipt(buyer, order, "2.pack"), "1");
    ASSERT_NE(SendAs(buyer.login, 1001, {{"items", "i0;i13;$0"}}).body, "{}");
    EXPECT_EQ(SendAs(buyer.login, 1001, {{"items", "i0;i13;$0"}}).body, "{}");
    EXPECT_EQ(Order(buyer, "2.pack"), "-1");
    Restart();
    buyer.login = SignIn("chn@p8", buyer.secret);
    EXPECT_FALSE(sold(buyer.login, 2));
    EXPECT_TRUE(sold(buyer.login, 1));
    EXPECT_EQ(Order(buyer, "2.pack"), "-1");
    // Another player still buys it, and a pack that is not one-time is sold again.
    EXPECT_TRUE(sold(other.login, 2));
    EXPECT_NE(Order(other, "2.pack"), "-1");
    for (int i = 0; i < 2; ++i) {
        std::string keys = Order(buyer, "201.pack");
        ASSERT_EQ(Pay(buyer, keys, "6"), "1") << i;
    }
}

// Pack 4 gives every weapon that the store sells, weapon 1 first, for 45.
TEST_F(PaymentsTest, ThePackOfEveryWeaponGivesItsWeaponsOnlyToItsBuyer) {
    Buyer buyer = Channel("pa"), other = Channel("pb");
    const engine::Value* pack = nullptr;
    for (const engine::Value& each : buyer.login.reply["pcs"].AsArray())
        if (each["id"].AsInt64() == 4) pack = &each;
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ((*pack)["type"].AsInt64(), 3);
    std::vector<std::string> parts = engine::Split((*pack)["value"].AsText(), ';');
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < parts.size(); i += 2) codes.push_back(parts[i]);
    std::string named = engine::Join(codes, ";");
    auto weapons = [](const std::string& answer) {
        std::optional<engine::Value> parsed = engine::ParseJson(answer);
        std::vector<std::int64_t> held;
        if (parsed && (*parsed)["w"].isArray())
            for (const engine::Value& expiry : (*parsed)["w"].AsArray()) held.push_back(expiry.AsInt64());
        return held;
    };
    std::string order = Order(buyer, "4.pack");
    ASSERT_EQ(Pay(buyer, order, "45"), "1");
    ASSERT_EQ(Receipt(buyer, order, "4.pack"), "1");
    EXPECT_EQ(SendAs(other.login, 1001, {{"items", named}}).body, "{}") << "another player names the bought pack";
    EXPECT_EQ(Receipt(other, order, "4.pack"), "0");
    std::vector<std::int64_t> held = weapons(SendAs(buyer.login, 1001, {{"items", named}}).body);
    for (int weapon : {1, 10, 20}) {
        ASSERT_GT(std::ssize(held), weapon);
        EXPECT_EQ(held[weapon], 1) << "weapon " << weapon << " is owned without end";
    }
    EXPECT_EQ(SendAs(buyer.login, 1001, {{"items", named}}).body, "{}");
}

// The store's timed offers, each counted from a player's registration: a welcome note and a discount for 72 hours,
// a bank offer on the third row (600 gold and 60 more, for 30) for 36, a drop offer from hour 24 to 72, and pack 3
// (weapon 4, five of item 8 and three of item 12) for 10 keys for 96.
class OffersTest : public PaymentsTest {
protected:
    OffersTest() {
        options.prices = OfferedPrices();
        Restart();
    }

    static std::vector<std::int64_t> OfferIds(const Login& login) {
        std::vector<std::int64_t> ids;
        for (const engine::Value& offer : login.reply["offer"].AsArray()) ids.push_back(offer["id"].AsInt64());
        return ids;
    }

    std::string BuyPack(const Buyer& buyer, std::string_view offer, std::string_view pack = "3") {
        return SendAs(buyer.login, 908, {{"offer", std::string(offer)}, {"pack", std::string(pack)}}).body;
    }

    /// A holding of the player's, read while the backend is stopped.
    std::int64_t Held(const Buyer& buyer, std::string_view kind, int number) {
        backend.reset();
        std::int64_t held =
            Holding(*Database::Open(options.dataFolder / "backend.sqlite"), buyer.login.id, kind, number);
        Restart();
        return held;
    }
};

TEST_F(OffersTest, TheLoginListsTheRunningOffersAndPricesTheirRows) {
    Buyer buyer = Channel("o1");
    EXPECT_EQ(OfferIds(buyer.login), (std::vector<std::int64_t>{1, 2, 3, 5}));
    const engine::Value& bank = buyer.login.reply["offer"][2];
    EXPECT_EQ(bank["type"].AsInt64(), 2);
    EXPECT_EQ(bank["params"].AsText(), "b2");
    EXPECT_EQ(bank["expire"].AsText(), engine::Date::Utc(kTestStart + 36 * 3600).ToString("yyyy-MM-dd HH:mm:ss"));
    const engine::Value& prices = buyer.login.reply["price"];
    EXPECT_EQ(prices["exchangeSpec2"].AsText(), "30;600;720");  // twice 660 in all
    EXPECT_EQ(prices["exchangeSpec1"].AsText(), "18;300;20");
    EXPECT_EQ(prices["item13"].AsText(), "13;200;0");  // 250 silver at 0.8
    EXPECT_EQ(prices["weapon13"].AsText(), "13;1250;0;0;0;0;0");
    EXPECT_EQ(prices["item0"].AsText(), "0;100;0");

    engine::Clock::Advance(25 * 3600);
    buyer.login = SignIn("chn@o1", buyer.secret);
    EXPECT_EQ(OfferIds(buyer.login), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    engine::Clock::Advance(12 * 3600);
    buyer.login = SignIn("chn@o1", buyer.secret);
    EXPECT_EQ(OfferIds(buyer.login), (std::vector<std::int64_t>{1, 2, 4, 5}));
    EXPECT_EQ(buyer.login.reply["price"]["exchangeSpec2"].AsText(), "30;600;60");
    engine::Clock::Advance(100 * 3600);
    buyer.login = SignIn("chn@o1", buyer.secret);
    EXPECT_TRUE(OfferIds(buyer.login).empty());
    EXPECT_EQ(buyer.login.reply["price"]["item13"].AsText(), "13;250;0");
    // A player registered later has offers of its own.
    EXPECT_EQ(OfferIds(Channel("o2").login), (std::vector<std::int64_t>{1, 2, 3, 5}));
}

TEST_F(OffersTest, ADiscountIsChargedWhileItRuns) {
    Buyer buyer = Channel("o6");
    backend.reset();
    Database::Open(options.dataFolder / "backend.sqlite")
        ->Prepare("UPDATE profiles SET level_index = 3, silver = 1000 WHERE account_id = ?")
        .Bind(1, buyer.login.id)
        .Run();
    Restart();
    auto silverAfterBuying = [&] {
        std::vector<std::string> fields =
            engine::Split(SendAs(buyer.login, 6, {{"itemnum", "13"}, {"itemscount", "2"}}).body, '^');
        return fields.size() > 2 ? fields[2] : "none";
    };
    EXPECT_EQ(silverAfterBuying(), "600");  // two at 200
    engine::Clock::Advance(72 * 3600);
    EXPECT_EQ(silverAfterBuying(), "100");  // two at 250
}

TEST_F(OffersTest, ABankOfferSellsItsRowWithTwiceTheGoldOnlyWhilePaidAndRunning) {
    Buyer buyer = Channel("o3");
    std::string order = Order(buyer, "600.gold.offer");
    ASSERT_EQ(order.size(), 24u) << order;
    EXPECT_EQ(Order(buyer, "300.gold.offer"), "-1");          // a row that no offer sells
    EXPECT_EQ(Receipt(buyer, order, "600.gold.offer"), "0");  // not paid
    EXPECT_EQ(Gold(buyer), 7);
    ASSERT_EQ(Pay(buyer, order, "30"), "1");
    EXPECT_EQ(Receipt(buyer, order, "600.gold.coins"), "0");  // not what was ordered
    EXPECT_EQ(Receipt(buyer, order, "600.gold.offer"), "1");
    EXPECT_EQ(Gold(buyer), 1327);
    EXPECT_EQ(Receipt(buyer, order, "600.gold.offer"), "0");
    EXPECT_EQ(Gold(buyer), 1327);
    engine::Clock::Advance(36 * 3600);
    EXPECT_EQ(Order(buyer, "600.gold.offer"), "-1");  // over
    EXPECT_NE(Order(buyer, "600.gold.coins"), "-1");
}

TEST_F(OffersTest, APackOfferSellsItsPackOnceForKeys) {
    Buyer buyer = Channel("o4"), other = Channel("o5");
    EXPECT_EQ(BuyPack(buyer, "5"), "1");  // no keys yet
    EXPECT_EQ(Held(buyer, "weapon", 4), 0);
    // Ten keys through the key shop's first pack.
    std::string order = Order(buyer, "201.pack");
    ASSERT_EQ(Pay(buyer, order, "6"), "1");
    ASSERT_EQ(Receipt(buyer, order, "201.pack"), "1");
    ASSERT_NE(SendAs(buyer.login, 1001, {{"items", "i105"}}).body, "{}");
    const struct {
        std::string_view what, offer, pack;
    } refused[] = {
        {"another pack than the offer's", "5", "1"},
        {"an offer of another type", "3", "3"},
        {"no such offer", "9", "3"},
        {"not a number", "x", "3"},
    };
    for (const auto& [what, offer, pack] : refused) {
        std::string answer = BuyPack(buyer, offer, pack);
        EXPECT_TRUE(answer == "1" || answer == "error") << what << ": " << answer;
    }
    EXPECT_EQ(BuyPack(other, "5"), "1");  // another player's keys do not count
    EXPECT_EQ(Held(buyer, "item", 105), 10);
    EXPECT_EQ(Held(buyer, "weapon", 4), 0);
    EXPECT_EQ(BuyPack(buyer, "5"), "w4;1;i8;5;i12;3");
    EXPECT_EQ(BuyPack(buyer, "5"), "1");  // once
    EXPECT_EQ(Held(buyer, "item", 105), 0);
    EXPECT_EQ(Held(buyer, "weapon", 4), 1);
    EXPECT_EQ(Held(buyer, "item", 8), 5);
    EXPECT_EQ(Held(other, "weapon", 4), 0);
    // The next login lists the taken offer no more; the other player's still runs.
    EXPECT_EQ(OfferIds(SignIn("chn@o4", buyer.secret)), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(OfferIds(SignIn("chn@o5", other.secret)), (std::vector<std::int64_t>{1, 2, 3, 5}));
}

}  // namespace
}  // namespace services
