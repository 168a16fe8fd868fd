#pragma once

#include <memory>
#include <vector>

#include "engine/scene/type.h"
#include "game/battle/bonus_counters.h"

/// The configuration of a game type, named by its row of the game-type table: the base holds what every type has, a
/// mode with its own settings has a class of its own, which the configuration file names with `type:`.
namespace velk {

enum class WeaponGroup;

struct GameTypeConfigObj {
    static void Describe(engine::Type<GameTypeConfigObj>& type);
    virtual ~GameTypeConfigObj() = default;

    int ratingBase = 0;  // of a battle's rating change
    float ratingMin = 5;
    /// What finishing a battle of this type pays; none pays the profile's.
    std::shared_ptr<RewardBattleConfigObj> rewardConfig;
};

/// A battle under another gravity.
struct GravityModeConfig : GameTypeConfigObj {
    static void Describe(engine::Type<GravityModeConfig>& type);

    float gravity = -5;  // units per second squared
};

/// The ladder of the gun game.
struct GunGameConfigObj : GameTypeConfigObj {
    struct Weapons {
        static void Describe(engine::Type<Weapons>& type);

        WeaponGroup weaponGroup{};
        int count = 0;
    };
    static void Describe(engine::Type<GunGameConfigObj>& type);

    std::vector<Weapons> weapon;
    int killsInRow = 2;
    float knifetime = 3;      // seconds the knife message shows
    float leadertime = 3;     // seconds the new-leader message shows
    float youleadertime = 3;  // seconds the own-lead message shows
    int KnifeId = 19;
};

}  // namespace velk
