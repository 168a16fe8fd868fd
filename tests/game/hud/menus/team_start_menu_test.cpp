/*
 * Checks the rules of the team menu: which teams a player may join, which one the random choice
 * takes, and how another player's profile text becomes an avatar and a title. The functions are
 * static and get all they need as arguments, so each test is a table of inputs and results.
 */
#include "game/hud/menus/team_start_menu.h"

#include "tests/support/scene_test.h"

namespace velk {
namespace {

TEST(TeamStartMenuTest, JoinButtonsKeepTheTeamsEven) {
    struct Case {
        std::array<int, 2> counts;
        bool hasPawn;
        int pawnTeam;
        bool team0, team1;
    };
    // In these cases a move is allowed if the teams then differ by at most one. At 2:2 a newcomer
    // makes 3:2, but a pawn of team 0 changing sides would make 1:3. A player's own team stays
    // open.
    for (const Case& c :
         {Case{{2, 2}, false, -1, true, true}, Case{{3, 2}, false, -1, false, true}, Case{{2, 2}, true, 0, true, false},
          Case{{3, 2}, true, 0, true, true}, Case{{2, 3}, true, 1, true, true}, Case{{0, 0}, false, -1, true, true}}) {
        EXPECT_EQ(TeamStartMenu::MayJoin(0, c.counts, c.pawnTeam, c.hasPawn), c.team0)
            << c.counts[0] << ":" << c.counts[1] << " pawn " << c.pawnTeam;
        EXPECT_EQ(TeamStartMenu::MayJoin(1, c.counts, c.pawnTeam, c.hasPawn), c.team1)
            << c.counts[0] << ":" << c.counts[1] << " pawn " << c.pawnTeam;
    }
    // Even teams give team 0; otherwise the smaller team is taken.
    EXPECT_EQ(TeamStartMenu::RandomTeam({2, 2}), 0);
    EXPECT_EQ(TeamStartMenu::RandomTeam({3, 2}), 1);
    EXPECT_EQ(TeamStartMenu::RandomTeam({1, 2}), 0);
}

// Another player's profile text comes from the network: whatever it holds, the row shows an avatar and a title.
TEST(TeamStartMenuTest, AnotherPlayersProfileTextNeverFailsTheRow) {
    using Profile = TeamStartMenu::Profile;
    std::string text;
    struct Case {
        const char* text;  // null: the player has none
        Profile shown;
    };
    // A missing or empty part takes the default passed in, avatar 0 or title 24. A title that is
    // present but is no number, or is too large for an int, becomes 0 instead, and parts after the
    // second are ignored.
    for (const Case& c : {Case{"ava3;12", {"ava3", 12}}, Case{nullptr, {"0", 24}}, Case{"", {"0", 24}},
                          Case{"ava3;king", {"ava3", 0}}, Case{"ava3", {"ava3", 24}}, Case{"ava3;7;x;y", {"ava3", 7}},
                          Case{";", {"0", 24}}, Case{"ava3;99999999999", {"ava3", 0}}}) {
        if (c.text) text = c.text;
        EXPECT_EQ(TeamStartMenu::ParseProfile(c.text ? &text : nullptr, 0, 24), c.shown) << (c.text ? c.text : "none");
    }
}

}  // namespace
}  // namespace velk
