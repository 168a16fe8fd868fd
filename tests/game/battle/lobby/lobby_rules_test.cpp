#include "game/battle/lobby/lobby_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>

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
    // A player without a clan is no side of the war.
    EXPECT_EQ(ClanwarIds({0, 7}), alone);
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

TEST(LobbyRulesTest, AClickOnTheRoyaleMapPicksADropPointWithinTheMap) {
    struct Case {
        engine::Vec2 fromCentre, size;
        engine::Vec3 drop;
    };
    const Case cases[] = {
        {{50, -25}, {200, 100}, {0.25f, 0, 0.25f}},   // right of and above the centre: east and north
        {{-100, 50}, {200, 100}, {-0.5f, 0, -0.5f}},  // the bottom left corner
        {{300, -90}, {200, 100}, {0.5f, 0, 0.5f}},    // beyond the edge, held to it
        {{10, 10}, {0, 100}, {0, 0, 0}},              // a picture without size gives no choice
        {{NAN, 10}, {200, 100}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::Vec3 drop = DropPoint(c.fromCentre, c.size);
        EXPECT_FLOAT_EQ(drop.x, c.drop.x) << c.fromCentre.x << "," << c.fromCentre.y;
        EXPECT_FLOAT_EQ(drop.y, 0);
        EXPECT_FLOAT_EQ(drop.z, c.drop.z) << c.fromCentre.x << "," << c.fromCentre.y;
    }
}

TEST(LobbyRulesTest, APeersDropPointCountsOnlyWithinTheMap) {
    const engine::Value inside(engine::Vec3{0.5f, 7, -0.25f});
    ASSERT_TRUE(PeerDropPoint(&inside));
    EXPECT_FLOAT_EQ(PeerDropPoint(&inside)->x, 0.5f);
    EXPECT_FLOAT_EQ(PeerDropPoint(&inside)->y, -0.25f);
    const engine::Value outside[] = {engine::Value(engine::Vec3{0.6f, 0, 0}),
                                     engine::Value(engine::Vec3{0, 0, -40}),
                                     engine::Value(engine::Vec3{INFINITY, 0, 0}),
                                     engine::Value(engine::Vec3{0, 0, NAN}),
                                     engine::Value(0.2),
                                     engine::Value("0.1")};
    for (const engine::Value& value : outside) EXPECT_FALSE(PeerDropPoint(&value));
    EXPECT_FALSE(PeerDropPoint(nullptr));
}

TEST(LobbyRulesTest, EachPlayersBotsTakeTheirNamesInTurn) {
    const std::vector<std::string> names{"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(LobbyBotName(names, 0, 1), "a");
    EXPECT_EQ(LobbyBotName(names, 1, 1), "d");  // 10 further on, round the seven names
    EXPECT_EQ(LobbyBotName(names, 3, 3), "e");
    EXPECT_EQ(LobbyBotName(names, 0, -3), "d") << "an odd actor number still names one";
    EXPECT_EQ(LobbyBotName({}, 0, 1), "");
}

}  // namespace
}  // namespace velk::lobby
