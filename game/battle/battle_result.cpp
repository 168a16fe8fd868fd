/*
 * Registers the fields of the battle's result record by name and works out the numbers of a
 * result: experience, money and rating change. The calculations depend on their arguments alone
 * and keep no state. Two of them derive a rating change from a position, in a team or in the whole
 * table, and a third limits a change handed to it.
 */
#include "game/battle/battle_result.h"

#include "engine/base/math.h"
#include "game/battle/end_game_stats.h"

#include <algorithm>
#include <cmath>

namespace velk {

void EndGameStats::Describe(engine::Type<EndGameStats>& type) {
    type.Field("gameType", &EndGameStats::gameType)
        .Field("endGameType", &EndGameStats::endGameType)
        .Field("playerExp", &EndGameStats::playerExp)
        .Field("deltaExp", &EndGameStats::deltaExp)
        .Field("playerFrags", &EndGameStats::playerFrags)
        .Field("deltaFrags", &EndGameStats::deltaFrags)
        .Field("deltaKills", &EndGameStats::deltaKills)
        .Field("playerMoney1", &EndGameStats::playerMoney1)
        .Field("deltaMoney", &EndGameStats::deltaMoney)
        .Field("playerLevel", &EndGameStats::playerLevel)
        .Field("newLevel", &EndGameStats::newLevel)
        .Field("bonuses", &EndGameStats::bonuses)
        .Field("wexp", &EndGameStats::wexp)
        .Field("win", &EndGameStats::win)
        .Field("place", &EndGameStats::place)
        .Field("deadTimes", &EndGameStats::deadTimes)
        .Field("deltaRating", &EndGameStats::deltaRating)
        .Field("newRating", &EndGameStats::newRating);
}

}  // namespace velk

namespace velk::BattleResult {
namespace {

constexpr int kRatingFloor = 1500;

}  // namespace

// The order of steps decides the result: the cap on money comes before the VIP share and the
// doubling, which may therefore exceed it. For 100 points, finished, base rewards of 20 money and
// 50 experience, 0.5 money per point, a cap of 60, VIP 50 and doubling: money 70, 60, 90, 180;
// experience 150, 225, 450.
Reward CalcReward(int points, const RewardRules& rules) {
    int exp = points;
    int money = 0;
    if (rules.finished) {
        money = rules.battle.baseBucksReward + static_cast<int>(rules.pointsToMoney * static_cast<float>(points));
        exp = points + rules.battle.baseExpReward;
    }
    if (rules.moneyPerk) money += engine::RoundToInt(*rules.moneyPerk * static_cast<float>(money));
    money = std::min(money, rules.maxBucksReward);
    if (rules.vipBonus) {
        float share = static_cast<float>(*rules.vipBonus) / 100.f;
        exp += engine::RoundToInt(share * static_cast<float>(exp));
        money += engine::RoundToInt(share * static_cast<float>(money));
    }
    exp = std::max(exp, 0);
    // A private room pays no experience, but its money stays.
    if (rules.privateRoom) exp = 0;
    money = std::max(money, 0);
    if (rules.doubled) {
        exp *= 2;
        money *= 2;
    }
    return {exp, money};
}

// Index 0 gains most and loses least. With 5 players, base 25 and min 5, index 0 gets +30 or -5
// and index 4 gets +5 or -30. Counting at least 2 players avoids a division by zero.
int TeamRatingChange(int index, int count, bool win, float base, float min) {
    int e = engine::RoundToInt(static_cast<float>(index) / static_cast<float>(std::max(2, count) - 1) * base);
    if (win) return std::max(0, static_cast<int>(min) + static_cast<int>(base) - e);
    return -(e + static_cast<int>(min));
}

// Spreads the change evenly from +base to -base: 5 rows with base 20 give 20, 10, 0, -10, -20.
int PlaceRatingChange(int index, int rows, float base) {
    int c = std::max(2, rows);
    return engine::RoundToInt(2 * base * (1 - static_cast<float>(index) / static_cast<float>(c - 1)) - base);
}

int LimitRatingChange(float change, const RatingLimits& limits) {
    float r = change;
    if (limits.poorKills) r *= 0.5f;
    float sign = r > 0 ? 1.f : r < 0 ? -1.f : 0.f;
    r = sign * std::min(std::abs(r), limits.cap);
    // Applied after the cap, so a multiplier above 1 can exceed it.
    if (limits.rankMul) r *= *limits.rankMul;
    // A loss stops at the floor: at rating 1510 a change of -25 becomes -10, and at or below 1500
    // nothing is lost.
    r = std::max(r, static_cast<float>(std::min(0, kRatingFloor - limits.rating)));
    return engine::RoundToInt(r);
}

}  // namespace velk::BattleResult
