#include "game/battle/lobby/lobby_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/backend/server_script.h"

namespace velk::lobby {
namespace {

using testing::ElementsAre;
using testing::Optional;

TEST(LobbyRulesTest, TheBalanceSplitsSquadsThenFillsTheTeamThatIsBehindHeaviestFirst) {
    struct Case {
        std::vector<BalanceEntry> players;
        std::vector<std::optional<int>> teams;
    };
    std::vector<Case> cases{
        // One player of each of two squads, then four alone.
        {{{"A", {}, 50}, {"B", {}, 50}, {"", {}, 900}, {"", {}, 500}, {"", {}, 300}, {"", {}, 1}}, {0, 1, 1, 0, 1, 0}},
        // Three alone: the last odd one joins the team whose rating sum is behind.
        {{{"", {}, 10}, {"", {}, 5}, {"", {}, 3}}, {1, 0, 0}},
        // A chosen team stays and counts, and ratings of 1 and below weigh 1: the two others go to team 1.
        {{{"", 0, 700}, {"", {}, 0}, {"", {}, 800}}, {std::nullopt, 1, 1}},
        // Two of one squad go together.
        {{{"A", {}, 1}, {"A", {}, 1}, {"", {}, 1}, {"", {}, 1}}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(BalanceTeams(c.players), c.teams);
}

TEST(LobbyRulesTest, AClanWarCarriesTwoClanIdsEvenWithOneClan) {
    EXPECT_EQ(ClanwarIds({7, 7, 9}), ServerScript::GetServerCode(7, 4) + ServerScript::GetServerCode(9, 4));
    std::string alone = ClanwarIds({7});
    EXPECT_EQ(alone.size(), 8u);
    EXPECT_EQ(alone, ServerScript::GetServerCode(7, 4) + ServerScript::GetServerCode(0, 4));
}

TEST(LobbyRulesTest, TheVoteGoesToTheMostVotedButtonAndATieToTheLowerOne) {
    EXPECT_EQ(CountVotes({2, 2, 0, 0}).best, 0);
    EXPECT_EQ(CountVotes({3, 1, 3}).best, 3);
    EXPECT_EQ(CountVotes({}).best, 0);
    VoteCount stray = CountVotes({1, 9, -1});
    EXPECT_THAT(stray.counts, ElementsAre(0, 1, 0, 0));
    EXPECT_EQ(stray.best, 1);
    // A lone player's room does not offer a duel on button 1: its votes are dropped and the vote goes elsewhere.
    const std::array<bool, 4> noDuel{true, false, true, true};
    VoteCount lone = CountVotes({1, 1, 3}, noDuel);
    EXPECT_THAT(lone.counts, ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(lone.best, 3);
    EXPECT_EQ(CountVotes({1}, noDuel).best, 0);
    EXPECT_EQ(CountVotes({}, {false, false, true, true}).best, 2) << "without votes the first button offered";
}

TEST(LobbyRulesTest, EveryClientOfARoomOffersTheSameFourGameTypes) {
    std::vector<int> playlist{4, 2, 10, 12, 11, 14};
    std::vector<int> modes = DynamicModes(playlist, 1234);
    EXPECT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes, DynamicModes(playlist, 1234));
    EXPECT_NE(modes, DynamicModes(playlist, 77));
    EXPECT_EQ(DynamicModes({4, 2}, 5).size(), 2u);
}

TEST(LobbyRulesTest, TheTimerShowsWholeSecondsWithinTheCountdown) {
    EXPECT_EQ(ShownSeconds(12.4f, 30), 12);
    EXPECT_EQ(ShownSeconds(2.5f, 30), 2);  // halves go to even
    EXPECT_EQ(ShownSeconds(-3, 30), 0);
    EXPECT_EQ(ShownSeconds(45, 30), 30);
}

}  // namespace
}  // namespace velk::lobby
