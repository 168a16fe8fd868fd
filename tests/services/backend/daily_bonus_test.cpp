#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// From the game's config/prices.yaml: the track pays 200, 400 and 600 silver, then 5 and 15 gold. The test clock
// starts at 08:00 UTC.
class DailyBonusTest : public BackendTest {
protected:
    DailyBonusTest() { player = SignIn("mob@daily", "secret"); }

    std::vector<std::string> Take(std::string_view day) {
        return engine::Split(SendAs(player, 1003, {{"day", std::string(day)}}).body, '^');
    }
    /// The day that the login offers, -1 when the day's bonus is taken.
    int Offered() {
        player = SignIn("mob@daily", "secret");
        return player.reply["bd"].AsInt();
    }
    std::pair<std::int64_t, std::int64_t> Balances() {
        engine::Value row = RowOf("mob@daily", "secret");
        player = SignIn("mob@daily", "secret");
        return {row[5].AsInt(), row[39].AsInt()};
    }

    static constexpr int kDay = 86400;
    Login player;
};

TEST_F(DailyBonusTest, OneTakeADayWalksTheTrackAndStartsAgainAfterItsEndOrAMissedDay) {
    auto [silver, gold] = Balances();
    const struct {
        int paidSilver, paidGold;
    } track[] = {{200, 0}, {400, 0}, {600, 0}, {0, 5}, {0, 15}, {200, 0}};
    for (int day = 0; day < std::ssize(track); ++day) {
        int index = day % 5;
        ASSERT_EQ(Offered(), index) << "day " << day;
        std::string body = SendAs(player, 1003, {{"day", std::to_string(index)}}).body;
        EXPECT_TRUE(wire::HasValidAnswerSignature(body, player.id, kTestKey)) << body;
        std::vector<std::string> answer = engine::Split(body, '^');
        ASSERT_EQ(answer.size(), 7u) << "day " << day;
        silver += track[day].paidSilver;
        gold += track[day].paidGold;
        EXPECT_EQ(answer[0], "0");
        EXPECT_EQ(answer[2], std::to_string(silver)) << "day " << day;
        EXPECT_EQ(answer[3], std::to_string(gold)) << "day " << day;
        EXPECT_EQ(Offered(), -1) << "day " << day;
        // Late in the same UTC day it is still taken.
        engine::Clock::Advance(15 * 3600);
        EXPECT_EQ(Offered(), -1) << "day " << day;
        engine::Clock::Advance(kDay - 15 * 3600);
    }
    EXPECT_EQ(Balances(), std::pair(silver, gold));

    // A day without a take starts the track again.
    ASSERT_EQ(Take("1")[0], "0");
    engine::Clock::Advance(2 * kDay);
    EXPECT_EQ(Offered(), 0);
}

// A second client asks again the same day, for a later and richer day, or for a day that is no number.
TEST_F(DailyBonusTest, ASecondTakeTheSameDayOrOfAnotherDayIsRefused) {
    ASSERT_EQ(Offered(), 0);
    std::pair<std::int64_t, std::int64_t> before = Balances();
    for (std::string_view day : {"4", "1", "-1", "", "0x0", "99999999999"}) {
        EXPECT_EQ(SendAs(player, 1003, {{"day", std::string(day)}}).body, "1") << day;
    }
    EXPECT_EQ(SendAs(player, 1003, {}).body, "1");
    EXPECT_EQ(Balances(), before);
    ASSERT_EQ(Take("0")[0], "0");
    before = Balances();
    EXPECT_EQ(SendAs(player, 1003, {{"day", "0"}}).body, "1");
    EXPECT_EQ(SendAs(player, 1003, {{"day", "1"}}).body, "1");
    Restart();
    player = SignIn("mob@daily", "secret");
    EXPECT_EQ(SendAs(player, 1003, {{"day", "0"}}).body, "1") << "the take is kept over a restart";
    EXPECT_EQ(Balances(), before);
}

}  // namespace
}  // namespace services
