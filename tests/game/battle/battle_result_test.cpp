/*
 * Checks the arithmetic that settles a battle: which bonuses a counter's step earns, how points
 * become experience and silver, and how a rating moves afterwards. The bonus tests start with the
 * bare rule and then run it through the counters, which report their changes to a listener. The
 * reward test feeds one function from a table of rule sets, and the rating tests take the raw
 * change by place or team apart from the limits put on it. No scene or room is needed.
 */
#include "game/battle/battle_result.h"

#include <gtest/gtest.h>

#include "game/battle/bonus_counters.h"

namespace velk {
namespace {

using BattleResult::CalcReward;
using BattleResult::LimitRatingChange;
using BattleResult::PlaceRatingChange;
using BattleResult::RatingLimits;
using BattleResult::RewardRules;
using BattleResult::TeamRatingChange;

TEST(AwardedBonuses, AThresholdAwardsOnceAndATriggerOnEveryStep) {
    // The answers are indices into these rows, so their order matters. The headshots row is there
    // to stay out: the cases step kills, so index 2 must not turn up.
    std::vector<BonusParams> rows{
        {.name = "five", .bonusVariable = BonusVariableType::kills, .needForGetBonus = 5},
        {.name = "each", .bonusVariable = BonusVariableType::kills, .needForGetBonus = 1, .trigger = true},
        {.name = "heads", .bonusVariable = BonusVariableType::headshots, .needForGetBonus = 1},
    };
    struct Case {
        int from, to;
        std::vector<int> awarded;
    };
    for (const Case& c : std::vector<Case>{
             {4, 5, {0, 1}},  // the threshold is crossed, and a step of one
             {5, 6, {1}},     // past the threshold only the trigger
             {3, 5, {0}},     // a jump of two crosses five but is no step of one
             {7, 0, {}},      // a reset awards nothing
         }) {
        EXPECT_EQ(AwardedBonuses(rows, BonusVariableType::kills, c.from, c.to), c.awarded) << c.from << "->" << c.to;
    }
}

TEST(BonusCounters, SettersReportChangesAndAResetToZeroAwardsNothing) {
    std::vector<BonusParams> rows{{.bonusVariable = BonusVariableType::kills, .needForGetBonus = 2}};
    std::vector<int> awards;
    BonusCounters counters;
    // The listener gets the old and the new value of each change. The second increment reports 1
    // to 2, which reaches the need of 2 and appends row index 0.
    counters.recount = [&](BonusVariableType type, int from, int to) {
        for (int id : AwardedBonuses(rows, type, from, to)) awards.push_back(id);
    };
    ++counters.kills;
    ++counters.kills;
    EXPECT_EQ(awards, std::vector<int>{0});
    counters.Reset();
    EXPECT_EQ(counters.kills, 0);
    ++counters.kills;  // a new life counts afresh
    EXPECT_EQ(awards.size(), 1u);
    ++counters.kills;
    EXPECT_EQ(awards.size(), 2u);
    // The fresh object on the right has had no listener set, so an assignment that copied it whole
    // would silence the counters and the third award would not come.
    counters = BonusCounters();  // what a spawn does keeps the listener
    ++counters.kills;
    ++counters.kills;
    EXPECT_EQ(awards.size(), 3u);
}

TEST(CalcReward, Table) {
    RewardBattleConfigObj battle{.baseBucksReward = 50, .baseExpReward = 20, .maxBucksReward = 1000};
    struct Case {
        const char* what;
        int points;
        RewardRules rules;
        int exp, money;
    };
    // The first row earns 20 + 100 = 120 experience and 50 + 100 * 0.4 = 90 silver. VIP is a
    // percentage, 100 * 1.5 = 150, and the perk raises the whole sum: (50 + 100 * 0.5) * 1.5 =
    // 150. Rows that leave out .finished rely on it being true by default.
    for (const Case& c : std::vector<Case>{
             {"a finished battle", 100, {.battle = battle, .maxBucksReward = 1000, .pointsToMoney = 0.4f}, 120, 90},
             {"leaving keeps only the points",
              100,
              {.finished = false, .battle = battle, .maxBucksReward = 1000, .pointsToMoney = 0.4f},
              100,
              0},
             {"the cap", 100, {.battle = battle, .maxBucksReward = 60, .pointsToMoney = 0.4f}, 120, 60},
             {"VIP 50", 100, {.finished = false, .maxBucksReward = 1000, .vipBonus = 50}, 150, 0},
             {"VIP 50 doubled",
              100,
              {.finished = false, .maxBucksReward = 1000, .vipBonus = 50, .doubled = true},
              300,
              0},
             {"a private room keeps the silver",
              100,
              {.battle = battle, .maxBucksReward = 1000, .pointsToMoney = 0.4f, .privateRoom = true},
              0,
              90},
             {"the money perk",
              100,
              {.battle = battle, .maxBucksReward = 1000, .pointsToMoney = 0.5f, .moneyPerk = 0.5f},
              120,
              150},
             {"negative points", -30, {.finished = false, .maxBucksReward = 1000}, 0, 0},
         }) {
        BattleResult::Reward reward = CalcReward(c.points, c.rules);
        EXPECT_EQ(reward.exp, c.exp) << c.what;
        EXPECT_EQ(reward.money, c.money) << c.what;
    }
}

TEST(RatingChange, ByPlaceAndInTeam) {
    EXPECT_EQ(PlaceRatingChange(0, 5, 25), 25);
    EXPECT_EQ(PlaceRatingChange(2, 5, 25), 0);
    EXPECT_EQ(PlaceRatingChange(4, 5, 25), -25);
    EXPECT_EQ(PlaceRatingChange(0, 1, 25), 25);  // alone in the table
    // Winners get 25 down to 0 by place plus 5, losers 0 down to -25 minus 5, so even the best
    // loser drops.
    EXPECT_EQ(TeamRatingChange(0, 4, true, 25, 5), 30);
    EXPECT_EQ(TeamRatingChange(3, 4, true, 25, 5), 5);
    EXPECT_EQ(TeamRatingChange(0, 4, false, 25, 5), -5);
    EXPECT_EQ(TeamRatingChange(3, 4, false, 25, 5), -30);
}

TEST(RatingChange, LimitsAndTheFloorAt1500) {
    EXPECT_EQ(LimitRatingChange(-25, {.rating = 1400, .cap = 30}), 0);
    // Only the 10 points above 1500 can be lost; a rating already below it, as in the line before,
    // loses none.
    EXPECT_EQ(LimitRatingChange(-25, {.rating = 1510, .cap = 30}), -10);
    EXPECT_EQ(LimitRatingChange(-25, {.rating = 1600, .cap = 30}), -25);
    EXPECT_EQ(LimitRatingChange(40, {.rating = 1600, .cap = 30}), 30);
    // Poor kills halve the gain, 20 to 10, and the rank multiplier gives 20 * 1.5 = 30, just
    // within the cap.
    EXPECT_EQ(LimitRatingChange(20, {.rating = 10, .poorKills = true, .cap = 30}), 10);
    EXPECT_EQ(LimitRatingChange(20, {.rating = 10, .cap = 30, .rankMul = 1.5f}), 30);
}

}  // namespace
}  // namespace velk
