#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// The game's promo codes: VELKSTART gives 50 gold and two of item 0 to each player once, VELKCASE the case 114,
// LAUNCHDAY is used up. The test adds a code that two players in all may use.
class StoreTest : public BackendTest {
protected:
    StoreTest() {
        auto prices = std::make_shared<PriceList>(*GamePrices());
        prices->promoCodes.push_back({.code = "TWICE", .uses = 2, .give = {{"$0", 300}, {"w12", 1}}});
        // A market of three skins of the group "other": on 2027-01-15 it offers skins 1 and 2, on the 16th 3 and 2.
        prices->marketPacks = {{1, 3}, {2, 3}, {3, 3}};
        options.prices = prices;
        options.settings.newPlayer.silver = 1000;
        options.settings.newPlayer.gold = 1000;
        Restart();
    }

    std::string Use(const Login& login, std::string code) { return SendAs(login, 3100, {{"c", std::move(code)}}).body; }

    struct Held {
        Balances balances;
        std::int64_t item0 = 0, weapon12 = 0;
        bool operator==(const Held& other) const {
            return balances.silver == other.balances.silver && balances.gold == other.balances.gold &&
                   item0 == other.item0 && weapon12 == other.weapon12;
        }
    };
    Held HeldBy(const Login& login) {
        backend.reset();
        std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
        Held held{ReadBalances(*database, login.id), Holding(*database, login.id, "item", 0),
                  Holding(*database, login.id, "weapon", 12)};
        database.reset();
        Restart();
        return held;
    }
};

TEST_F(StoreTest, APromoCodeGivesOnceToEachPlayer) {
    Login first = SignIn("mob@first", "secret");
    EXPECT_EQ(Use(first, "VELKSTART"), "*0;50;i0;2");
    Held after = HeldBy(first);
    EXPECT_EQ(after.balances.gold, 1050);
    EXPECT_EQ(after.item0, 2);
    // The same player again, from a new session too: refused, nothing more given.
    EXPECT_EQ(Use(first, "VELKSTART"), "0");
    first = SignIn("mob@first", "secret");
    EXPECT_EQ(Use(first, "VELKSTART"), "0");
    EXPECT_EQ(HeldBy(first), after);
    // Another player has it once too.
    Login second = SignIn("mob@second", "secret");
    EXPECT_EQ(Use(second, "VELKSTART"), "*0;50;i0;2");
    // The case code gives its case into the holdings, from which the game opens it.
    EXPECT_EQ(Use(second, "VELKCASE"), "i114;1");
    EXPECT_EQ(Use(second, "VELKCASE"), "0");
    backend.reset();
    EXPECT_EQ(Holding(*Database::Open(options.dataFolder / "backend.sqlite"), second.id, "item", 114), 1);
}

TEST_F(StoreTest, UnknownAndUsedUpCodesGiveNothing) {
    Login player = SignIn("mob@player", "secret");
    Held before = HeldBy(player);
    for (std::string code : std::vector<std::string>{"", "velkstart", " VELKSTART", "VELKSTART ", "LAUNCHDAY",
                                                     "FREEGOLD", std::string(100000, 'A'), "VELKSTART' OR 1=1 --"}) {
        EXPECT_EQ(Use(player, code), "0") << code.substr(0, 40);
    }
    EXPECT_EQ(HeldBy(player), before);
}

TEST_F(StoreTest, ACodeOfLimitedUsesIsUsedUpByItsLastPlayer) {
    Login a = SignIn("mob@a", "secret"), b = SignIn("mob@b", "secret"), c = SignIn("mob@c", "secret");
    EXPECT_EQ(Use(a, "TWICE"), "$0;300;w12;1");
    EXPECT_EQ(Use(a, "TWICE"), "0");  // a player's second use takes none of the others'
    EXPECT_EQ(Use(b, "TWICE"), "$0;300;w12;1");
    Held before = HeldBy(c);
    EXPECT_EQ(Use(c, "TWICE"), "0");
    EXPECT_EQ(HeldBy(c), before);
    Held given = HeldBy(b);
    EXPECT_EQ(given.balances.silver, 1300);
    EXPECT_EQ(given.weapon12, 1);
}

TEST_F(StoreTest, TheBlackMarketSellsOnlyTheDaysSkins) {
    Login player = SignIn("mob@market", "secret");
    auto buy = [&](std::string_view skin) { return SendAs(player, 701, {{"index", std::string(skin)}}).body; };
    auto held = [&](int skin) {
        backend.reset();
        std::int64_t count = Holding(*Database::Open(options.dataFolder / "backend.sqlite"), player.id, "wskin", skin);
        Restart();
        return count;
    };
    EXPECT_EQ(buy("2"), R"({"count":1,"gold":800})");
    // Skin 3 waits for its day, also under a code with a serial; the stattrack copy of skin 73, which only the market
    // would sell, is never offered here.
    for (std::string_view refused : {"3", "ABAD", "73", "ARJ"})
        EXPECT_NE(buy(refused).find("error"), std::string::npos) << refused;
    EXPECT_EQ(held(3), 0);
    engine::Clock::Advance(86'400);
    EXPECT_EQ(buy("3"), R"({"count":1,"gold":300})");
    EXPECT_EQ(held(3), 1);
}

}  // namespace
}  // namespace services
