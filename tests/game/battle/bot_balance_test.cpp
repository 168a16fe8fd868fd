#include <gtest/gtest.h>

#include "game/battle/battle_controller_script.h"

namespace velk {
namespace {

TEST(BotBalanceTest, EachHostTakesItsShareAndTheLowestRanksTheRest) {
    struct Case {
        int needed, masters, perPlayer;
        std::vector<int> quotas;  // by rank
    };
    const Case cases[] = {
        {3, 4, 4, {1, 1, 1, 0}},  // four players, a team of five short of three
        {4, 3, 4, {2, 1, 1}},     // the remainder goes to the lowest actor number
        {4, 3, 1, {1, 1, 1}},     // one bot each at most: the team stays one short
        {0, 2, 4, {0, 0}},        // a full team needs none, and hosts remove theirs
        {9, 1, 4, {4}},           // alone, at most the per-player limit
    };
    for (const Case& test : cases) {
        for (int rank = 0; rank < test.masters; ++rank) {
            EXPECT_EQ(BattleControllerScript::BotQuota(test.needed, test.masters, rank, test.perPlayer),
                      test.quotas[static_cast<std::size_t>(rank)])
                << test.needed << " needed over " << test.masters << ", rank " << rank;
        }
    }
    EXPECT_EQ(BattleControllerScript::BotQuota(3, 0, 0, 4), 0) << "no masters, no bots";
}

TEST(BotBalanceTest, TheWarmUpLetsItsBotsInAsItRunsOut) {
    struct Case {
        double left;
        int target;
    };
    // A team of five and a warm-up of 30 s, whose bots come over 35 s.
    const Case cases[] = {{40, 0}, {35, 0}, {30, 0}, {27, 1}, {13, 3}, {0, 5}, {-2, 5}};
    for (const Case& test : cases) {
        EXPECT_EQ(BattleControllerScript::WarmupBotTarget(5, test.left, 30), test.target) << test.left << " s left";
    }
}

TEST(BotBalanceTest, TheMasterKeepsItsShareAndOffersTheRestInTurn) {
    using Offers = std::vector<int>;
    // 14 room bots over 2 players: 7 each; the further ones go to players 1, 0, 1, ...
    EXPECT_EQ(BattleControllerScript::BotTransferOffers(14, 2, 14),
              (Offers{-1, -1, -1, -1, -1, -1, -1, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(BattleControllerScript::BotTransferOffers(10, 2, 10).empty()) << "5 per player is below the hand-over";
    EXPECT_TRUE(BattleControllerScript::BotTransferOffers(9, 2, 9).empty()) << "4.5 rounds to even";
    EXPECT_EQ(BattleControllerScript::BotTransferOffers(11, 2, 7).size(), 7u) << "5.5 rounds to even, 6";
    EXPECT_EQ(BattleControllerScript::BotTransferOffers(13, 2, 8), (Offers{-1, -1, -1, -1, -1, -1, 1, 0}));
    EXPECT_TRUE(BattleControllerScript::BotTransferOffers(6, 0, 6).empty());
}

}  // namespace
}  // namespace velk
