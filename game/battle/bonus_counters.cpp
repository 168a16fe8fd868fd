/*
 * Reports each change of a battle counter to a listener and works out which bonus rows that change
 * earns. Assigning a counter passes its type, old value and new value to the record's own hook, or
 * to the shared default when the record has none. AwardedBonuses compares two such values with the
 * rows and returns row indexes as ids, so ids hold only for the list they came from.
 */
#include "game/battle/bonus_counters.h"

namespace velk {

void BonusParams::Describe(engine::Type<BonusParams>& type) {
    type.Field("name", &BonusParams::name)
        .Field("experience", &BonusParams::experience)
        .Field("bonusVariable", &BonusParams::bonusVariable)
        .Field("needForGetBonus", &BonusParams::needForGetBonus)
        .Field("trigger", &BonusParams::trigger)
        .Field("icon", &BonusParams::icon);
}

std::string BonusIcon(std::span<const BonusParams> rows, int id) {
    constexpr std::string_view kNoIcon = "star";
    if (id < 0 || id >= static_cast<int>(rows.size())) return std::string(kNoIcon);
    const std::string& icon = rows[static_cast<std::size_t>(id)].icon;
    return icon.empty() ? std::string(kNoIcon) : icon;
}

std::string BonusText(const std::string& name, int count) {
    constexpr std::string_view kCountSign = " \u00d7";
    return name + std::string(kCountSign) + std::to_string(count);
}

void RewardBattleConfigObj::Describe(engine::Type<RewardBattleConfigObj>& type) {
    type.Field("baseBucksReward", &RewardBattleConfigObj::baseBucksReward)
        .Field("baseExpReward", &RewardBattleConfigObj::baseExpReward)
        .Field("maxBucksReward", &RewardBattleConfigObj::maxBucksReward);
}

std::vector<int> AwardedBonuses(std::span<const BonusParams> rows, BonusVariableType type, int oldValue, int newValue) {
    std::vector<int> awarded;
    // Without this, a reset from 3 to 0 would satisfy a trigger row, since -3 is below a need of
    // 1.
    if (newValue == 0) return awarded;
    for (std::size_t id = 0; id < rows.size(); ++id) {
        const BonusParams& row = rows[id];
        if (row.bonusVariable != type) continue;
        bool stepped = row.trigger && row.needForGetBonus >= newValue - oldValue;
        // With a need of 5, going from 4 to 5 or from 3 to 7 earns the row, while 5 to 6 does not.
        bool crossed = oldValue < row.needForGetBonus && row.needForGetBonus <= newValue;
        if (stepped || crossed) awarded.push_back(static_cast<int>(id));
    }
    return awarded;
}

BonusCounters::Counter& BonusCounters::Counter::operator=(int newValue) {
    const Recount& hear = owner->recount ? owner->recount : defaultRecount();
    // The hook runs before the store, so code in it that reads this counter still gets the old
    // value.
    if (hear) hear(type_, value, newValue);
    value = newValue;
    return *this;
}

BonusCounters::Recount& BonusCounters::defaultRecount() {
    // Built on first use, so it is ready even for counters set during static initialization.
    static Recount hook;
    return hook;
}

BonusCounters& BonusCounters::operator=(const BonusCounters& other) {
    if (this == &other) return *this;
    std::vector<Counter*> mine = all();
    std::vector<Counter*> theirs = const_cast<BonusCounters&>(other).all();
    // Assigning the int and not the Counter leaves each owner pointer on its own record and
    // reports the change.
    for (std::size_t i = 0; i < mine.size(); ++i) *mine[i] = theirs[i]->value;
    return *this;
}

// A counter missing from this list would be neither copied nor reset.
std::vector<BonusCounters::Counter*> BonusCounters::all() {
    return {&kills,
            &headshots,
            &saves,
            &nearFights,
            &selfKill,
            &explosions,
            &grenades,
            &winnerTeam,
            &firstPlace,
            &secondPlace,
            &thirdPlace,
            &capturedTheFlag,
            &missionComplited,
            &placedItem,
            &transportKilled,
            &zombieKill,
            &zombieExplosion,
            &demonKilled,
            &mecanismPlaced,
            &survivalWave,
            &helpKill,
            &dominating,
            &bombRoundWin};
}

}  // namespace velk
