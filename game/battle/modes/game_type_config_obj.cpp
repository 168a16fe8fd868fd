/*
 * Binds the members of the game-type configurations to the string keys they are read by; a mode's
 * own type takes the base's keys along.
 */
#include "game/battle/modes/game_type_config_obj.h"

#include "game/weapons/weapon_params_obj.h"

namespace velk {

void GameTypeConfigObj::Describe(engine::Type<GameTypeConfigObj>& type) {
    type.Field("ratingBase", &GameTypeConfigObj::ratingBase)
        .Field("ratingMin", &GameTypeConfigObj::ratingMin)
        .Field("rewardConfig", &GameTypeConfigObj::rewardConfig);
}

void GravityModeConfig::Describe(engine::Type<GravityModeConfig>& type) {
    // Base brings in the rating and reward keys, so a gravity configuration can set them beside
    // its own.
    type.Base<GameTypeConfigObj>().Field("gravity", &GravityModeConfig::gravity);
}

void GunGameConfigObj::Weapons::Describe(engine::Type<Weapons>& type) {
    // One stretch of the ladder: count adds that many steps to the final level.
    type.Field("weaponGroup", &Weapons::weaponGroup).Field("count", &Weapons::count);
}

void GunGameConfigObj::Describe(engine::Type<GunGameConfigObj>& type) {
    type.Base<GameTypeConfigObj>()
        .Field("weapon", &GunGameConfigObj::weapon)
        .Field("killsInRow", &GunGameConfigObj::killsInRow)
        .Field("knifetime", &GunGameConfigObj::knifetime)
        .Field("leadertime", &GunGameConfigObj::leadertime)
        .Field("youleadertime", &GunGameConfigObj::youleadertime)
        .Field("KnifeId", &GunGameConfigObj::KnifeId);
}

}  // namespace velk
