#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// From the game's first season: card 1 needs 2 pass experience and pays 300 silver (VIP: 5 gold), card 2 needs 20
// and pays three of item 0, card 5 needs 140; the season has 31 cards above the first, and the pass costs 300 gold.
class PassRequestsTest : public BackendTest {
protected:
    PassRequestsTest() {
        options.settings.newPlayer.silver = 1000;
        options.settings.newPlayer.gold = 1000;
        Restart();
        player = SignIn("mob@pass", "secret");
    }

    std::string Collect(int experience, bool vip) {
        return SendAs(player, 3, {{"exp", std::to_string(experience)}, {"vip", vip ? "1" : "0"}}).body;
    }
    std::string BuyLevels(std::string_view experience) {
        return SendAs(player, 4, {{"deltaexp", std::string(experience)}}).body;
    }
    /// The stored profile row; the player signs in anew.
    engine::Value Row() {
        engine::Value row = RowOf("mob@pass", "secret");
        player = SignIn("mob@pass", "secret");
        return row;
    }

    Login player;
};

TEST_F(PassRequestsTest, ACardPaysOnceOnEachLineWhenReached) {
    EXPECT_EQ(Collect(2, false), "0^0^0^") << "not reached yet";
    EXPECT_EQ(BuyLevels("100"), "100;900");

    EXPECT_EQ(Collect(2, false), "2^0^1^$;300");
    EXPECT_EQ(Collect(2, false), "2^0^0^") << "collected already";
    EXPECT_EQ(Collect(140, false), "2^0^0^") << "above the player's pass experience";
    EXPECT_EQ(Collect(21, false), "2^0^0^") << "no card needs 21";
    EXPECT_EQ(Collect(0, false), "2^0^0^") << "the first card pays nothing";
    EXPECT_EQ(Collect(20, false), "20^0^1^i0;3");
    EXPECT_EQ(Collect(2, true), "0^1^0^") << "the VIP line needs the pass";
    for (auto [experience, line] : {std::pair{"x", "0"}, {"2", "2"}, {"", "1"}, {"2", ""}}) {
        EXPECT_EQ(SendAs(player, 3, {{"exp", experience}, {"vip", line}}).body, "error") << experience << line;
    }
    engine::Value refusedRow = Row();
    EXPECT_EQ(refusedRow[5].AsInt(), 1300);  // silver: only card 1 paid
    EXPECT_EQ(refusedRow[39].AsInt(), 900);
    EXPECT_EQ(refusedRow[15].ToString(), "20;0");

    std::string bought = SendAs(player, 28, {{"specitemnum", "1"}, {"tarif", "4"}}).body;
    EXPECT_EQ(engine::Split(bought, '^')[3], "600") << bought;
    EXPECT_EQ(Collect(2, true), "2^1^1^*;5");
    EXPECT_EQ(Collect(2, true), "2^1^0^");
    engine::Value row = Row();
    EXPECT_EQ(row[39].AsInt(), 605);
    EXPECT_EQ(row[15].ToString(), "20;2");
    EXPECT_EQ(row[40].AsInt(), 100);
}

TEST_F(PassRequestsTest, LevelsAreSoldWholeWithinTheSeasonAndTheGold) {
    for (std::string_view asked : {"-100", "0", "50", "150.5", "1e300", "-1e300", "3200", "100000"}) {
        EXPECT_EQ(BuyLevels(asked), "0;1000") << asked;
    }
    for (std::string_view unreadable : {"", "nan", "inf", "100x"}) EXPECT_EQ(BuyLevels(unreadable), "error");
    EXPECT_EQ(BuyLevels("3100"), "0;1000") << "31 levels cost more gold than the player has";
    EXPECT_EQ(BuyLevels("300"), "300;700");
    engine::Value row = Row();
    EXPECT_EQ(row[39].AsInt(), 700);
    EXPECT_EQ(row[40].AsInt(), 300);
    // 300 reaches cards 0 to 7, so 24 levels are ahead.
    EXPECT_EQ(BuyLevels("2500"), "300;700");
    EXPECT_EQ(BuyLevels("700"), "1000;0");
    EXPECT_EQ(BuyLevels("100"), "1000;0");
}

TEST_F(PassRequestsTest, ANewSeasonStartsThePassAnew) {
    EXPECT_EQ(BuyLevels("100"), "100;900");
    EXPECT_EQ(Collect(2, false), "2^0^1^$;300");
    SendAs(player, 28, {{"specitemnum", "1"}, {"tarif", "4"}});
    EXPECT_EQ(Collect(2, true), "2^1^1^*;5");

    engine::Clock::Advance(31 * 86400);
    engine::Value row = Row();
    EXPECT_EQ(row[40].AsInt(), 0);
    EXPECT_EQ(row[15].ToString(), "0;0");
    EXPECT_EQ(BuyLevels("100"), "100;505");
    EXPECT_EQ(Collect(2, false), "2^0^1^$;300");
    EXPECT_EQ(Collect(2, true), "0^1^0^") << "last season's pass";
}

// A cheat asks for the pass again in the season he bought it, at either of its prices: refused, with his gold and the
// time of his purchase as they were, while an honest player beside him buys it once. The next season sells it anew.
TEST_F(PassRequestsTest, ThePassIsSoldOnceInEachSeason) {
    Login honest = SignIn("mob@honest", "secret");
    auto buy = [&](const Login& login, std::string_view tariff) {
        std::string answer = SendAs(login, 28, {{"specitemnum", "1"}, {"tarif", std::string(tariff)}}).body;
        return engine::Split(answer, '^');
    };
    std::vector<std::string> bought = buy(player, "4");
    ASSERT_EQ(bought.size(), 6u);
    EXPECT_EQ(bought[0], "0");
    EXPECT_EQ(bought[3], "700");
    engine::Clock::Advance(86400);
    for (std::string_view tariff : {"4", "3", "4"}) {
        std::vector<std::string> again = buy(player, tariff);
        ASSERT_EQ(again.size(), 6u);
        EXPECT_EQ(again[0], "1") << tariff;
        EXPECT_EQ(again[3], "700") << tariff;
        EXPECT_EQ(again[4], bought[4]) << tariff;
    }
    EXPECT_EQ(buy(honest, "3")[3], "700");
    EXPECT_EQ(Row()[39].AsInt(), 700);
    EXPECT_EQ(Collect(0, true), "0^1^0^") << "the first card pays nothing, on either line";

    engine::Clock::Advance(31 * 86400);
    std::vector<std::string> next = buy(player, "4");
    EXPECT_EQ(next[0], "0");
    EXPECT_EQ(next[3], "400");
}

}  // namespace
}  // namespace services
