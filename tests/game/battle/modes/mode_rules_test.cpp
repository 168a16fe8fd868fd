/*
 * Checks the rules that the battle modes share, mostly as tables of inputs and expected results
 * and without a scene. They cover respawn places, score order and results, team choice, weapon
 * loadouts, kill feed lines, warm-up, bots, and the reading of ids and room names. The loadout
 * tests share a small weapon table, and their expectations are written against its ids. The kill
 * feed test first loads its texts into the table of Localize, since the lines are built from it.
 */
#include "game/battle/modes/mode_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/backend/game_types.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/room_code.h"
#include "game/core/text/localize.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk::modes {
namespace {

// The lowest double lies below every real time of death, and candidates without a pawn all tie on
// it, which leaves the actor number to order them.
constexpr double kNoPawn = std::numeric_limits<double>::lowest();

TEST(ModeRulesTest, WhoDiedFirstRespawnsFarthestFromTheLiving) {
    struct Case {
        const char* what;
        int count;
        std::vector<RespawnCandidate> waiting;
        int index;
    };
    // A candidate holds whether it has a pawn, its time of death, its actor number and whether it
    // is the local player. Places count from the nearest at 0 to the farthest. With 4 places the
    // death at 10 gets index 3 and the one at 12 gets 2; a local player behind both gets 1. With 2
    // places and two candidates ahead, the index would fall to -1 and is held at 0.
    const Case cases[] = {
        {"the first to die takes the farthest place", 4, {{true, 10, 2, true}, {true, 12, 3, false}}, 3},
        {"the second takes the next farthest", 4, {{true, 10, 2, false}, {true, 12, 3, true}}, 2},
        {"a local player who does not wait comes after those who do",
         4,
         {{true, 10, 2, false}, {true, 12, 3, false}},
         1},
        {"without pawns the actor number orders", 3, {{false, kNoPawn, 5, true}, {false, kNoPawn, 1, false}}, 1},
        {"more waiting than places keeps to the nearest",
         2,
         {{true, 1, 1, false}, {true, 2, 2, false}, {true, 3, 3, true}},
         0},
        {"one place is always the one", 1, {{true, 10, 2, true}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RespawnIndex(c.count, c.waiting), c.index) << c.what;
}

TEST(ModeRulesTest, ThePlayersTableGoesByFragsOrInTheCooperativeModesByKills) {
    auto row = [](int frags, int kills) {
        auto info = std::make_shared<PlayerInfo>();
        info->Frags = frags;
        info->Kills = kills;
        return info;
    };
    // The order by frags and the order by kills differ for these rows, the row with most frags
    // having no kills, so sorting by the wrong field shows.
    std::vector<std::shared_ptr<PlayerInfo>> table{row(1, 9), row(5, 0), row(3, 4)};
    SortPlayersByScore(table, false);
    EXPECT_EQ((std::vector<int>{table[0]->Frags, table[1]->Frags, table[2]->Frags}), (std::vector<int>{5, 3, 1}));
    SortPlayersByScore(table, true);
    EXPECT_EQ((std::vector<int>{table[0]->Kills, table[1]->Kills, table[2]->Kills}), (std::vector<int>{9, 4, 0}));
}

TEST(ModeRulesTest, TheFirstThreePlacesWinButTheLastOfATableNever) {
    struct Case {
        int place, rows;
        bool wins;
    };
    // Places count from 0, and the last one is rows - 1. Place 1 loses in a table of 2 but wins in
    // one of 3, and place 3 loses even among 8. A single row wins although it is also the last,
    // and a negative place, which is no place at all, loses.
    const Case cases[] = {{0, 1, true}, {0, 2, true},  {1, 2, false}, {1, 3, true},  {2, 3, false},
                          {2, 4, true}, {3, 8, false}, {0, 0, true},  {-1, 2, false}};
    for (const Case& c : cases) EXPECT_EQ(PlaceWins(c.place, c.rows), c.wins) << c.place << " of " << c.rows;
}

TEST(ModeRulesTest, RowsOfOneScoreShareTheirPlaceAndATableOfOneScoreIsADraw) {
    using EndGameType = EndGameStats::EndGameType;
    struct Case {
        std::vector<int> scores;
        int score, place;
        EndGameType end;
    };
    // A place is the number of rows with a higher score, so in 2, 2, 0 the last row has place 2
    // and place 1 stays empty. The lowest score loses even at a good place, as 1 does in 2, 1, 1,
    // while three rows tied at place 2 all win if someone is below them. A lone row wins and does
    // not draw.
    const Case cases[] = {
        {{0, 0}, 0, 0, EndGameType::draw},
        {{3, 3, 3}, 3, 0, EndGameType::draw},
        {{1, 0}, 1, 0, EndGameType::win},
        {{1, 0}, 0, 1, EndGameType::lose},
        {{2, 2, 0}, 2, 0, EndGameType::win},
        {{2, 2, 0}, 0, 2, EndGameType::lose},
        {{2, 1, 1}, 1, 1, EndGameType::lose},  // tied for the lowest score
        {{5, 4, 3, 3, 3, 0}, 3, 2, EndGameType::win},
        {{5, 4, 3, 2, 1}, 2, 3, EndGameType::lose},
        {{4}, 4, 0, EndGameType::win},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SharedPlace(c.scores, c.score), c.place) << c.score << " of " << c.scores.size();
        EXPECT_EQ(PlaceResult(c.scores, c.score), c.end) << c.score << " of " << c.scores.size();
    }
}

TEST(ModeRulesTest, AJoiningPlayerTakesTheSmallerTeamOrTheTeamOfItsSquad) {
    // The arguments are the sizes of team 0 and team 1 and a coin, which counts only when the
    // sizes are equal.
    EXPECT_EQ(TeamWithFewer(3, 2, 0), 1);
    EXPECT_EQ(TeamWithFewer(2, 3, 1), 0);
    EXPECT_EQ(TeamWithFewer(2, 2, 1), 1) << "a tie goes by the coin";
    std::vector<std::string> squads{"", "bb", "aa", "bb", "cc"};
    // Squads are numbered by first appearance and not by name: bb is 0, aa is 1 and cc is 2, which
    // wraps round to team 0. Players without a squad take no number, or the empty name in front
    // would shift all the others.
    EXPECT_EQ(TeamOfSquad(squads, "bb"), 0);
    EXPECT_EQ(TeamOfSquad(squads, "aa"), 1);
    EXPECT_EQ(TeamOfSquad(squads, "cc"), 0) << "the third squad plays as team 0 again";
    EXPECT_EQ(TeamOfSquad(squads, ""), std::nullopt);
    EXPECT_EQ(TeamOfSquad(squads, "zz"), std::nullopt);
}

std::shared_ptr<WeaponParamsObj> Weapon(int id, WeaponGroup group, int order, bool hidden = false,
                                        RareType rare = RareType::Standart) {
    auto row = std::make_shared<WeaponParamsObj>();
    row->id = id;
    row->weaponGroup = group;
    row->order = order;
    row->hidden = hidden;
    row->rareType = rare;
    return row;
}

// The expectations below name these ids: 0 is a pistol, 1 to 3 are shown assault weapons, 4 is a
// plain melee weapon, 5 a legendary one, and 6 is hidden.
std::vector<std::shared_ptr<WeaponParamsObj>> WeaponTable() {
    return {Weapon(0, WeaponGroup::Pistol, 1),       Weapon(1, WeaponGroup::Assault, 4),
            Weapon(2, WeaponGroup::Assault, 2),      Weapon(3, WeaponGroup::Assault, 9),
            Weapon(4, WeaponGroup::Melee, 1),        Weapon(5, WeaponGroup::Melee, 2, false, RareType::Legendary),
            Weapon(6, WeaponGroup::Assault, 1, true)};
}

TEST(ModeRulesTest, TheGunGameLadderIsTheSameForOneRoomAndEndsWithTheKnife) {
    std::vector<LadderStage> stages{{WeaponGroup::Assault, 2}, {WeaponGroup::Melee, 1}};
    // The 7 is the code of the room and 16 the id of the knife, which the weapon table does not
    // list. Two assault steps and one melee step make the three, with the knife as the last.
    std::vector<FastInventar> ladder = BuildGunGameLadder(stages, WeaponTable(), 7, 16);
    ASSERT_EQ(ladder.size(), 3u);
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(ladder[step].type, InventarType::Weapons);
        EXPECT_NE(ladder[step].num, 0);
        EXPECT_NE(ladder[step].num, 4);
    }
    EXPECT_EQ(ladder[2], FastInventar(InventarType::Weapons, 16));
    // The ladder must depend on nothing but its arguments, because clients that build it
    // separately for one room have to agree on each step.
    EXPECT_EQ(BuildGunGameLadder(stages, WeaponTable(), 7, 16), ladder) << "another client of the room";
    std::set<std::vector<int>> ladders;
    // Two codes may well give the same ladder, so the test asks only for more than one among the
    // sixteen.
    for (std::uint32_t code = 0; code < 16; ++code) {
        std::vector<FastInventar> other = BuildGunGameLadder(stages, WeaponTable(), code, 16);
        ladders.insert({other[0].num, other[1].num});
    }
    EXPECT_GT(ladders.size(), 1u) << "other rooms climb other ladders";

    // Filling the slots with an item tells a slot that the function leaves alone from one that it
    // empties or sets.
    std::vector<FastInventar> slots(10, FastInventar(InventarType::Items, 3));
    std::vector<FastInventar> first = GunGameSlots(slots, ladder, 0, 16);
    EXPECT_EQ(first[0], ladder[0]);
    EXPECT_EQ(first[1], FastInventar::NONE);
    EXPECT_EQ(first[2], FastInventar(InventarType::Weapons, 16));
    EXPECT_EQ(first[3], FastInventar::NONE);
    EXPECT_EQ(first[4], FastInventar(InventarType::Items, 3)) << "the other slots stay";
    EXPECT_EQ(GunGameSlots(slots, ladder, 1, 16)[0], ladder[1]);
    EXPECT_EQ(GunGameSlots(slots, ladder, 2, 16)[0], FastInventar::NONE) << "the last step holds the knife alone";
}

TEST(ModeRulesTest, EmptyQuickSlotsTakeTheStarterWeapons) {
    std::vector<FastInventar> never(10, FastInventar::NONE);
    std::vector<FastInventar> armed = WithStarterWeapons(never);
    EXPECT_EQ(armed[0], FastInventar(InventarType::Weapons, 5));
    EXPECT_EQ(armed[1], FastInventar(InventarType::Weapons, 0));
    EXPECT_EQ(armed[2], FastInventar(InventarType::Weapons, 16));
    EXPECT_EQ(armed[3], FastInventar::NONE) << "items are not given";
    // Only the empty slot 1 is filled, with weapon 0. The list is also shorter than the ten slots
    // above, and its length must be kept.
    std::vector<FastInventar> own{{InventarType::Weapons, 13}, FastInventar::NONE, {InventarType::Weapons, 11}};
    EXPECT_EQ(WithStarterWeapons(own), (std::vector<FastInventar>{own[0], {InventarType::Weapons, 0}, own[2]}))
        << "what the player chose stays";
}

TEST(ModeRulesTest, TheSmallModesHandOutTheirLoadouts) {
    std::vector<FastInventar> own{
        {InventarType::Weapons, 5}, {InventarType::Weapons, 0}, {InventarType::Weapons, 16}, {InventarType::Items, 2}};
    // The second argument is what goes into the slots that are cleared. Slot 2, the melee one, is
    // the only slot that survives; the item in slot 3 goes too.
    std::vector<FastInventar> melee = KeepOnlyMeleeSlot(own, FastInventar(InventarType::None, -1));
    EXPECT_EQ(melee[0], FastInventar(InventarType::None, -1));
    EXPECT_EQ(melee[1], FastInventar(InventarType::None, -1));
    EXPECT_EQ(melee[2], own[2]);
    EXPECT_EQ(melee[3], FastInventar(InventarType::None, -1));
    // Id 4 drops out as a melee weapon that is not legendary, and id 6 because it is hidden.
    EXPECT_EQ(RandomModeCandidates(WeaponTable()), (std::vector<int>{0, 1, 2, 3, 5}))
        << "shown weapons, and of the melee ones only the legendary";
}

TEST(ModeRulesTest, AKillFeedLineNamesBothSidesInTheirTeamColours) {
    // The first line names the language and each further line is a key and its text. This has to
    // be loaded before any line is made, or the causes of death below would have no words.
    Localize::table().Load(
        engine::AsBytes("en_US\ndead_himself;took their own life\ndead_by_zombie;was eaten\ndead_by_nature;died\n"));
    const engine::Color log{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const std::vector<engine::Color> teams{red, blue};
    const KillFeedParty ann{true, "Ann", 0}, bob{true, "Bob", 1}, none{};
    struct Case {
        const char* what;
        KillFeedParty killer, victim;
        bool self, teamsMode;
        int weaponType;
        KillFeedLine line;
    };
    // After the two parties come the self flag, the team mode flag and the weapon type. Without a
    // killing player the victim moves to the left and the cause, chosen by a negative type such as
    // -4 or -1, stands on the right in the log colour. Team colours show only in team mode, and
    // teams 9 and -7 fall back to the log colour since only two colours exist.
    const Case cases[] = {
        {"a kill in a team battle", ann, bob, false, true, 5, {"Ann", "Bob", red, blue}},
        {"a kill outside one", ann, bob, false, false, 5, {"Ann", "Bob", log, log}},
        {"a self-kill", ann, ann, true, true, -3, {"Ann", "took their own life", red, log}},
        {"a monster's kill", none, bob, false, true, -4, {"Bob", "was eaten", blue, log}},
        {"a fall", none, bob, false, false, -1, {"Bob", "died", log, log}},
        {"a killer without a victim", ann, none, false, true, 5, {"Ann", "", red, log}},
        {"a team beyond the colours counts as none",
         {true, "Cy", 9},
         {true, "Di", -7},
         false,
         true,
         5,
         {"Cy", "Di", log, log}},
    };
    for (const Case& c : cases) {
        KillFeedLine line = MakeKillFeedLine(c.killer, c.victim, c.self, c.weaponType, c.teamsMode, teams, log);
        EXPECT_EQ(line.left, c.line.left) << c.what;
        EXPECT_EQ(line.right, c.line.right) << c.what;
        EXPECT_EQ(line.leftColor, c.line.leftColor) << c.what;
        EXPECT_EQ(line.rightColor, c.line.rightColor) << c.what;
    }
}

TEST(ModeRulesTest, OnlyAMarkedRoomOfATypeWithAWarmupWaitsForPlayers) {
    // Only two types have a row. Knives has none and still warms up, so a missing row does not
    // switch the warm-up off; survival and mission have none either and never wait, so their type
    // alone must rule it out.
    std::vector<GameTypeConfig> rows(2);
    rows[0].gametype = GameType::shootingRange;
    rows[0].disableWarmUp = true;
    rows[1].gametype = GameType::teams;
    struct Case {
        GameType type;
        bool marked;
        bool warmup;
    };
    for (const Case& c : {Case{GameType::teams, true, true}, Case{GameType::teams, false, false},
                          Case{GameType::shootingRange, true, false}, Case{GameType::survival, true, false},
                          Case{GameType::mission, true, false}, Case{GameType::knives, true, true}}) {
        EXPECT_EQ(BattleHasWarmup(c.type, c.marked, rows), c.warmup) << static_cast<int>(c.type) << " " << c.marked;
    }
}

TEST(ModeRulesTest, BotsFillTheFightingModesButNeverTheRangeADuelAClanWarOrACooperativeRoom) {
    for (GameType type : {GameType::shooter, GameType::teams, GameType::captureTheFlag, GameType::knives}) {
        EXPECT_TRUE(TakesBots(type)) << static_cast<int>(type);
    }
    for (GameType type :
         {GameType::shootingRange, GameType::duel, GameType::clanwar, GameType::survival, GameType::mission}) {
        EXPECT_FALSE(TakesBots(type)) << static_cast<int>(type);
    }
}

TEST(ModeRulesTest, IdsAndRoomCodesReadFromTexts) {
    EXPECT_EQ(ServerIdOf("6699"), 6699);
    // The friend id is the server id in hexadecimal: 1A2B is 4096 + 2560 + 32 + 11 = 6699. A text
    // that is no number counts as 0 in both forms.
    EXPECT_EQ(FriendIdOf("6699"), "1A2B");
    EXPECT_EQ(ServerIdOf("guest"), 0);
    EXPECT_EQ(FriendIdOf("guest"), "0");
    EXPECT_EQ(CodeOfRoomName("4000"), 0u) << "too short for a code";
    // The code comes from the first six characters, so a name appended to them changes nothing,
    // while a different sixth character gives another code.
    EXPECT_EQ(CodeOfRoomName("42001A"), CodeOfRoomName("42001Aname"));
    EXPECT_NE(CodeOfRoomName("420010"), CodeOfRoomName("420011"));
}

}  // namespace
}  // namespace velk::modes
