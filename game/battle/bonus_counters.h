#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/type.h"

/// The battle bonuses: rows that say which counter of the local player's deeds earns a bonus and when, and the
/// counters themselves, which award through the battle controller whenever one of them is set.
namespace velk {

/// The counter that a bonus watches. The numbers are the rows' data.
enum class BonusVariableType {
    none = -1,
    kills = 0,
    headshots = 1,
    saves = 2,
    nearFights = 3,
    selfKill = 4,
    explosions = 5,
    grenades = 6,
    winnerTeam = 7,
    firstPlace = 8,
    secondPlace = 9,
    thirdPlace = 10,
    capturedTheFlag = 11,
    missionComplited = 12,
    placedItem = 13,
    transportKilled = 14,
    survivalWave = 15,
    zombieKill = 16,
    zombieExplosion = 17,
    demonKilled = 18,
    cubesPlaced = 19,
    mecanismPlaced = 20,
    killhelp = 21,
    dominating = 22,
    bombRoundWin = 23,
};

/// One bonus; its id is its place in the profile's list.
struct BonusParams {
    static void Describe(engine::Type<BonusParams>& type);

    std::string name;    // shown when the locale's list of bonus names is shorter
    int experience = 0;  // battle points added when it is awarded
    BonusVariableType bonusVariable = BonusVariableType::none;
    int needForGetBonus = 0;  // the threshold, or the step of a trigger
    bool trigger = false;     // awarded on every step, not once
    std::string icon;         // its picture, a glyph of the icon font
};

/// The picture of bonus `id` of those rows, a star where the row has none or there is no such row.
std::string BonusIcon(std::span<const BonusParams> rows, int id);
/// A bonus's name with its count where it counts: "Headshot ×3".
std::string BonusText(const std::string& name, int count);

/// What finishing a battle pays.
struct RewardBattleConfigObj {
    static void Describe(engine::Type<RewardBattleConfigObj>& type);

    int baseBucksReward = 0;
    int baseExpReward = 0;
    int maxBucksReward = 0;  // silver per battle at most
};

/// The ids of the bonuses that a counter's change from `oldValue` to `newValue` earns, in the rows' order. A reset to
/// 0 earns nothing.
std::vector<int> AwardedBonuses(std::span<const BonusParams> rows, BonusVariableType type, int oldValue, int newValue);

/// The local player's counters within one life. Setting a counter first tells `recount` of the change, then stores
/// the value; assigning a whole record sets each counter that way and keeps this record's `recount`.
class BonusCounters {
public:
    class Counter {
    public:
        Counter(BonusCounters& owner, BonusVariableType type) : owner(&owner), type_(type) {}

        operator int() const { return value; }
        Counter& operator=(int newValue);
        Counter& operator+=(int delta) { return *this = value + delta; }
        Counter& operator++() { return *this += 1; }
        int operator++(int) {
            int old = value;
            *this += 1;
            return old;
        }
        BonusVariableType type() const { return type_; }

    private:
        friend class BonusCounters;
        BonusCounters* owner;
        BonusVariableType type_;
        int value = 0;
    };

    BonusCounters() = default;
    BonusCounters(const BonusCounters& other) { *this = other; }
    BonusCounters& operator=(const BonusCounters& other);

    /// Sets every counter to 0.
    void Reset() { *this = BonusCounters(); }
    /// All 23, in their order.
    std::vector<Counter*> all();

    using Recount = std::function<void(BonusVariableType, int, int)>;  // type, old value, new value
    /// Hears this record's changes; without one they go to `defaultRecount`, the battle controller's.
    Recount recount;
    static Recount& defaultRecount();

    Counter kills{*this, BonusVariableType::kills};
    Counter headshots{*this, BonusVariableType::headshots};
    Counter saves{*this, BonusVariableType::saves};
    Counter nearFights{*this, BonusVariableType::nearFights};
    Counter selfKill{*this, BonusVariableType::selfKill};
    Counter explosions{*this, BonusVariableType::explosions};
    Counter grenades{*this, BonusVariableType::grenades};
    Counter winnerTeam{*this, BonusVariableType::winnerTeam};
    Counter firstPlace{*this, BonusVariableType::firstPlace};
    Counter secondPlace{*this, BonusVariableType::secondPlace};
    Counter thirdPlace{*this, BonusVariableType::thirdPlace};
    Counter capturedTheFlag{*this, BonusVariableType::capturedTheFlag};
    Counter missionComplited{*this, BonusVariableType::missionComplited};
    Counter placedItem{*this, BonusVariableType::placedItem};
    Counter transportKilled{*this, BonusVariableType::transportKilled};
    Counter zombieKill{*this, BonusVariableType::zombieKill};
    Counter zombieExplosion{*this, BonusVariableType::zombieExplosion};
    Counter demonKilled{*this, BonusVariableType::demonKilled};
    Counter mecanismPlaced{*this, BonusVariableType::mecanismPlaced};
    Counter survivalWave{*this, BonusVariableType::survivalWave};
    Counter helpKill{*this, BonusVariableType::killhelp};
    Counter dominating{*this, BonusVariableType::dominating};
    Counter bombRoundWin{*this, BonusVariableType::bombRoundWin};
};

}  // namespace velk
