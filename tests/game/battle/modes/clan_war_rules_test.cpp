/*
 * Checks the plain rules of a clan war without a scene: how a result moves a rating, how the
 * room's clan string splits into two ids, and which team a player's clan gives. The ids that
 * decoding yields are the input of the team lookup, and 0 stands for an absent clan in both.
 */
#include <gtest/gtest.h>

#include "game/backend/server_script.h"
#include "game/battle/modes/clanwar/clan_war_controller.h"

namespace velk {
namespace {

TEST(ClanWarRulesTest, RatingMovesByTheResultAndTheRivalsRating) {
    struct Case {
        float own, other;
        int lsa, expected;
    };
    // Between equals a result of 1 gains 15 and one of -5 loses 15, so the size of the last
    // argument does not scale the step. A favourite's win or an underdog's loss at a gap of 400
    // moves only 3.
    for (const Case& c : {Case{1000, 1000, 1, 1015}, Case{1000, 1000, 0, 1000}, Case{1000, 1400, -2, 997},
                          Case{1000, 1000, -5, 985}, Case{1400, 1000, 3, 1403}}) {
        EXPECT_EQ(GTClanWar::calcRating(c.own, c.other, c.lsa), c.expected) << c.own << " " << c.other << " " << c.lsa;
    }
    // Alike clans: the winner gains what the loser gives.
    EXPECT_GT(GTClanWar::calcRating(1200, 1200, 2) - 1200, 0);
    EXPECT_LT(GTClanWar::calcRating(1200, 1200, -2) - 1200, 0);
}

TEST(ClanWarRulesTest, ClanIdsAreTwoFourDigitNumerals) {
    std::string cids = ServerScript::GetServerCode(17, 4) + ServerScript::GetServerCode(4242, 4);
    EXPECT_EQ(DecodeClanwarIds(cids), (std::array<int, 2>{17, 4242}));
    EXPECT_EQ(DecodeClanwarIds(ServerScript::GetServerCode(17, 4) + ServerScript::GetServerCode(0, 4)),
              (std::array<int, 2>{17, 0}));
    EXPECT_EQ(DecodeClanwarIds(""), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(DecodeClanwarIds(ServerScript::GetServerCode(17, 4)), (std::array<int, 2>{17, 0}));
}

TEST(ClanWarRulesTest, EachClanHasItsTeamAndNoClanIsNeither) {
    std::array<int, 2> ids{17, 4242};
    EXPECT_EQ(ClanwarTeam(17, ids), 0);
    EXPECT_EQ(ClanwarTeam(4242, ids), 1);
    EXPECT_EQ(ClanwarTeam(5, ids), std::nullopt);
    // A room of one clan pads the second id with 0, which a player without a clan must not match.
    EXPECT_EQ(ClanwarTeam(0, {17, 0}), std::nullopt);
    EXPECT_EQ(ClanwarTeam(0, {0, 0}), std::nullopt);
}

}  // namespace
}  // namespace velk
