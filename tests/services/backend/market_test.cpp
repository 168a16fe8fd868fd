#include "engine/base/json.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// Two players with 100 gold each; the seller holds two copies of skin 2 and one stattrack copy of skin 3.
class MarketTest : public BackendTest {
protected:
    static constexpr int kStattrack3 = 3 | kStattrackFlag;

    MarketTest() {
        options.settings.newPlayer.gold = 100;
        options.settings.market = {.commission = 0.1, .copyLevel = 7, .highestPrice = 5000};
        Restart();
        seller = SignIn("mob@seller", "secret", {{"newname", "Trader"}});
        buyer = SignIn("mob@buyer", "secret");
        Change([&](Database& database) {
            SetHolding(database, seller.id, "wskin", 2, 2);
            SetHolding(database, seller.id, "wskin", kStattrack3, 1);
        });
    }

    /// Writes the database while the backend is stopped.
    void Change(const std::function<void(Database&)>& change) {
        backend.reset();
        change(*Database::Open(options.dataFolder / "backend.sqlite"));
        Restart();
    }

    struct Holds {
        std::int64_t gold = 0;
        std::int64_t skin = 0;
        bool operator==(const Holds&) const = default;
    };
    Holds Of(const Login& login, int skin = 2) {
        backend.reset();
        auto database = Database::Open(options.dataFolder / "backend.sqlite");
        Holds holds{ReadBalances(*database, login.id).gold, Holding(*database, login.id, "wskin", skin)};
        database.reset();
        Restart();
        return holds;
    }

    std::string Sell(const Login& login, std::string_view skin, std::string_view price) {
        return SendAs(login, 1801, {{"sid", std::string(skin)}, {"price", std::string(price)}}).body;
    }
    engine::Value Json(const HttpReply& reply) { return engine::ParseJson(reply.body).value_or(engine::Value()); }
    std::string FirstOffer(std::string_view skin) {
        engine::Value offers = Json(SendAs(buyer, 1803, {{"sid", std::string(skin)}}));
        return offers.isArray() && !offers.AsArray().empty() ? offers.AsArray()[0]["id"].ToString() : "";
    }

    Login seller, buyer;
};

TEST_F(MarketTest, ASkinSoldMovesToItsBuyerAndTheGoldLessTheCommissionToItsSeller) {
    EXPECT_EQ(Sell(seller, "2", "11.00"), "1");
    EXPECT_EQ(Sell(seller, "2", "30"), "1");
    EXPECT_EQ(Of(seller), (Holds{100, 0}));  // both copies are off the seller while on sale

    engine::Value list = Json(SendAs(buyer, 1800));
    ASSERT_EQ(list.AsArray().size(), 1u) << list.ToString();
    EXPECT_EQ(list[0]["item"].ToString(), "2");
    EXPECT_EQ(list[0]["mp"].AsInt(), 11);
    EXPECT_EQ(list[0]["cnt"].AsInt(), 2);
    EXPECT_EQ(list[0]["mxt"].ToString(), "2027-01-15 08:00:00");

    engine::Value offers = Json(SendAs(buyer, 1803, {{"sid", "2"}}));
    ASSERT_EQ(offers.AsArray().size(), 2u);
    EXPECT_EQ(offers[0]["price"].ToString(), "11.00");  // cheapest first
    EXPECT_EQ(offers[1]["price"].ToString(), "30.00");
    std::string cheapest = offers[0]["id"].ToString();

    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", cheapest}, {"price", "11.00"}}).body, "1");
    EXPECT_EQ(Of(buyer), (Holds{89, 1}));
    EXPECT_EQ(Of(seller), (Holds{110, 0}));  // 11 / 1.1
    // A second buyer of the same offer, or the same buyer again, is told that it is gone.
    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", cheapest}, {"price", "11.00"}}).body, "-1");
    Login third = SignIn("mob@third", "secret");
    EXPECT_EQ(SendAs(third, 1802, {{"oid", cheapest}, {"price", "11.00"}}).body, "-1");
    EXPECT_EQ(Of(third), (Holds{100, 0}));
    EXPECT_EQ(Of(buyer), (Holds{89, 1}));

    // Both histories hold the order: the seller's as its own, the buyer's as another's with the seller's name.
    for (const Login* login : {&seller, &buyer}) {
        engine::Value history = Json(SendAs(*login, 1804, {{"m3", "1"}, {"sid", "9223372036854775807"}}));
        ASSERT_TRUE(history["items"].isArray()) << history.ToString();
        bool found = false;
        for (const engine::Value& item : history["items"].AsArray()) {
            if (item["id"].ToString() != cheapest) continue;
            found = true;
            EXPECT_EQ(item["state"].AsInt(), 1);
            EXPECT_EQ(item["p0"].AsInt64(), seller.id);
            EXPECT_EQ(item["price"].ToString(), "11.00");
            EXPECT_EQ(item["seller"].ToString(), "Trader");
        }
        EXPECT_TRUE(found) << history.ToString();
        EXPECT_EQ(history["prow"]["money3"].AsInt(), login == &seller ? 110 : 89);
    }
    EXPECT_EQ(Json(SendAs(seller, 1804))["items"].AsArray().size(), 2u);  // the other is still on sale
    EXPECT_EQ(Json(SendAs(third, 1804))["items"].AsArray().size(), 0u);
}

TEST_F(MarketTest, AStattrackCopyIsSoldAndListedByItsCode) {
    std::string code = WeaponSkinCode(kStattrack3);
    EXPECT_EQ(Sell(seller, code, "5"), "1");
    EXPECT_EQ(Json(SendAs(buyer, 1800))[0]["item"].ToString(), code);
    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", FirstOffer(code)}, {"price", "5.00"}}).body, "1");
    EXPECT_EQ(Of(buyer, kStattrack3), (Holds{95, 1}));
    EXPECT_EQ(Of(seller, kStattrack3), (Holds{104, 0}));
    EXPECT_EQ(Of(seller), (Holds{104, 2}));  // the catalogue skin is another holding
}

TEST_F(MarketTest, AnOfferIsWithdrawnOnlyByItsSellerAndOnlyOnce) {
    ASSERT_EQ(Sell(seller, "2", "20"), "1");
    std::string offer = FirstOffer("2");
    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", offer}, {"revert", "1"}}).body, "0");
    EXPECT_EQ(Of(buyer), (Holds{100, 0}));
    EXPECT_EQ(SendAs(seller, 1802, {{"oid", offer}, {"revert", "1"}}).body, "1");
    EXPECT_EQ(Of(seller), (Holds{100, 2}));
    EXPECT_EQ(SendAs(seller, 1802, {{"oid", offer}, {"revert", "1"}}).body, "-1");
    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", offer}, {"price", "20"}}).body, "-1");
    EXPECT_EQ(Of(seller), (Holds{100, 2}));
    EXPECT_EQ(Json(SendAs(buyer, 1800)).AsArray().size(), 0u);
    engine::Value history = Json(SendAs(seller, 1804));
    EXPECT_EQ(history["items"][0]["state"].AsInt(), 2);
}

// A cheat fits the pistol's skin 2 and its holo sight 12, and the charm 9, of which he holds two, on the pistol and
// the rifle; then he sells and tries to keep them fitted. Each fitted slot wears a copy: a sale takes the piece out
// of the slots that the copies left no longer cover, the lowest-numbered weapon first, so the sight goes with its
// only copy, the charm leaves the pistol with the first and the rifle with the second, and the skin stays until its
// second copy is sold too. The honest buyer pays as before and fits what he bought. A slot that the holdings do not
// cover, as in a setup stored before sales emptied setups, comes back empty at the login.
TEST_F(MarketTest, APieceSoldLeavesTheSetupsThatItsCopiesNoLongerCover) {
    constexpr int kSight = 12, kCharm = 9;
    Change([&](Database& database) {
        SetHolding(database, seller.id, "wskin", kSight, 1);
        SetHolding(database, seller.id, "wskin", kCharm, 2);
        SetHolding(database, buyer.id, "weapon", 0, 1);
    });
    auto fit = [&](const Login& login, std::string_view weapon, std::string_view setup) {
        return SendAs(login, 702, {{"weaponId", std::string(weapon)}, {"index", std::string(setup)}}).body;
    };
    auto setups = [&] {
        seller = SignIn("mob@seller", "secret");
        return seller.reply["wpu"]["w0"].ToString() + " " + seller.reply["wpu"]["w5"].ToString();
    };
    ASSERT_EQ(fit(seller, "0", "2;12;-1;-1;-1;9;-1"), "{}");
    ASSERT_EQ(fit(seller, "5", "-1;-1;-1;-1;-1;9;-1"), "{}");

    ASSERT_EQ(Sell(seller, "12", "10"), "1");
    EXPECT_EQ(setups(), "2;-1;-1;-1;-1;9;-1 -1;-1;-1;-1;-1;9;-1");
    EXPECT_NE(fit(seller, "0", "2;12;-1;-1;-1;9;-1").find("error"), std::string::npos);
    ASSERT_EQ(Sell(seller, "9", "5"), "1");
    EXPECT_EQ(setups(), "2;-1;-1;-1;-1;-1;-1 -1;-1;-1;-1;-1;9;-1");
    ASSERT_EQ(Sell(seller, "9", "5"), "1");
    EXPECT_EQ(setups(), "2;-1;-1;-1;-1;-1;-1 -1;-1;-1;-1;-1;-1;-1");
    ASSERT_EQ(Sell(seller, "2", "20"), "1");
    EXPECT_EQ(setups(), "2;-1;-1;-1;-1;-1;-1 -1;-1;-1;-1;-1;-1;-1");
    ASSERT_EQ(Sell(seller, "2", "20"), "1");
    EXPECT_EQ(setups(), "-1;-1;-1;-1;-1;-1;-1 -1;-1;-1;-1;-1;-1;-1");

    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", FirstOffer("12")}, {"price", "10"}}).body, "1");
    EXPECT_EQ(Of(buyer, kSight), (Holds{90, 1}));
    EXPECT_EQ(Of(seller, kSight), (Holds{109, 0}));
    EXPECT_EQ(fit(buyer, "0", "-1;12;-1;-1;-1;-1;-1"), "{}");
    buyer = SignIn("mob@buyer", "secret");
    EXPECT_EQ(buyer.reply["wpu"]["w0"].ToString(), "-1;12;-1;-1;-1;-1;-1");

    Change([&](Database& database) {
        database.Prepare("UPDATE weapon_setups SET setup = ? WHERE account_id = ? AND weapon = 5")
            .Bind(1, "1;4;-1;-1;-1;9;AQC")
            .Bind(2, seller.id)
            .Run();
        SetHolding(database, seller.id, "wskin", 4, 1);
    });
    EXPECT_EQ(setups(), "-1;-1;-1;-1;-1;-1;-1 -1;4;-1;-1;-1;-1;-1");
}

TEST_F(MarketTest, WhatAPlayerCannotPayOrDoesNotOwnIsRefusedAndChangesNothing) {
    // The seller also holds a case, which the market does not trade: its number names no skin the seller holds.
    constexpr int kCase = 114;
    Change([&](Database& database) { SetHolding(database, seller.id, "item", kCase, 1); });
    ASSERT_EQ(Sell(seller, "2", "60"), "1");
    std::string offer = FirstOffer("2");
    const struct {
        const Login* who;
        int code;
        wire::RequestFields fields;
        std::string_view answer;
    } cases[] = {
        // Sales of what is not held, or at prices that are no whole gold from 1 to the highest.
        {&buyer, 1801, {{"sid", "2"}, {"price", "10"}}, "0"},
        {&seller, 1801, {{"sid", "7"}, {"price", "10"}}, "0"},
        {&seller, 1801, {{"sid", std::to_string(kCase)}, {"price", "10"}}, "0"},
        {&seller, 1801, {{"sid", "-1"}, {"price", "10"}}, "0"},
        {&seller, 1801, {{"sid", "x!"}, {"price", "10"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "-5"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "0"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "0.02"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "2.50"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "5001"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "1e300"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", "nan"}}, "0"},
        {&seller, 1801, {{"sid", "2"}, {"price", ""}}, "0"},
        // Purchases below the asking price, beyond the balance, of one's own offer or of no offer.
        {&buyer, 1802, {{"oid", offer}, {"price", "59.99"}}, "0"},
        {&buyer, 1802, {{"oid", offer}, {"price", "-60"}}, "0"},
        {&buyer, 1802, {{"oid", offer}}, "0"},
        {&seller, 1802, {{"oid", offer}, {"price", "60"}}, "0"},
        {&buyer, 1802, {{"oid", "999999"}, {"price", "60"}}, "0"},
        {&buyer, 1802, {{"oid", "-1"}, {"price", "60"}}, "0"},
        {&buyer, 1802, {{"oid", "99999999999999999999"}, {"price", "60"}}, "0"},
        {&buyer, 1803, {{"sid", "-5"}}, "[]"},
    };
    Holds sellerBefore = Of(seller), buyerBefore = Of(buyer);
    for (const auto& [who, code, fields, answer] : cases) {
        EXPECT_EQ(SendAs(*who, code, fields).body, answer) << code;
    }
    EXPECT_EQ(Of(seller), sellerBefore);
    EXPECT_EQ(Of(buyer), buyerBefore);
    backend.reset();
    EXPECT_EQ(Holding(*Database::Open(options.dataFolder / "backend.sqlite"), seller.id, "item", kCase), 1);
    Restart();

    // A buyer short of gold is refused; once it has the gold it buys.
    Change([&](Database& database) { WriteBalances(database, buyer.id, {0, 59}); });
    EXPECT_EQ(SendAs(buyer, 1802, {{"oid", offer}, {"price", "60"}}).body, "0");
    EXPECT_EQ(Of(buyer), (Holds{59, 0}));
    EXPECT_EQ(Json(SendAs(buyer, 1800))[0]["cnt"].AsInt(), 1);
}

TEST_F(MarketTest, TheLoginCarriesTheCommissionAndTheCopyLevel) {
    EXPECT_FLOAT_EQ(seller.reply["market_com"].AsFloat(), 0.1f);
    EXPECT_EQ(seller.reply["mincopy"].AsInt(), 7);
}

}  // namespace
}  // namespace services
