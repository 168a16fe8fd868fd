#pragma once

#include <optional>

#include "game/battle/bonus_counters.h"

/// The arithmetic of a battle's result, as plain functions over plain data: what a battle pays in experience and
/// silver, and how far it moves the player's rating.
namespace velk::BattleResult {

/// What the reward depends on besides the battle's points.
struct RewardRules {
    bool finished = true;  // any end but leaving pays the base reward and silver for points
    RewardBattleConfigObj battle;
    int maxBucksReward = 0;  // the cap, always the profile's
    float pointsToMoney = 0;
    std::optional<float> moneyPerk;  // the character's extra-money share
    std::optional<int> vipBonus;     // percent, for a VIP
    bool privateRoom = false;
    bool doubled = false;
};

struct Reward {
    int exp = 0;
    int money = 0;
};

Reward CalcReward(int points, const RewardRules& rules);

/// A rating change within the team, by the player's place among its `count` members: the best of a winning team
/// gains base + min, the last min; the best of a losing one loses min, the last base + min.
int TeamRatingChange(int index, int count, bool win, float base, float min);
/// A rating change by place among `rows` players: +base for the first, -base for the last, linear between.
int PlaceRatingChange(int index, int rows, float base);

struct RatingLimits {
    int rating = 0;                // before the battle
    bool poorKills = false;        // halves the change
    float cap = 0;                 // the largest change either way
    std::optional<float> rankMul;  // of the player's rank
};
/// The change after the caps; below 1500 the rating never falls, and a loss never takes it below 1500.
int LimitRatingChange(float change, const RatingLimits& limits);

}  // namespace velk::BattleResult
