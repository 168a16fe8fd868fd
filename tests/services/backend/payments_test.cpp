#include "engine/base/json.h"
#include "engine/base/text.h"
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

    /// The publisher's notice that the order is paid, signed as the game's publisher service signs it.
    std::string Pay(const Buyer& buyer, const std::string& order, std::string_view price) {
        wire::RequestFields notice{
            {"order", order}, {"uid", buyer.uid}, {"ext", buyer.ext}, {"price", std::string(price)}};
        notice["sig"] = wire::SignFields(notice, kTestKey);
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
    EXPECT_EQ(Get("pubpay.php", {{"order", order}, {"uid", "p4"}, {"ext", buyer.ext}, {"price", "6"}}).body, "0");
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

}  // namespace
}  // namespace services
