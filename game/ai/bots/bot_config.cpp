/*
 * Supplies the bots' tuning from the profile if it has one, else from content loaded once, else
 * from the defaults in the struct, so callers always get a configuration.
 */
#include "game/ai/bots/bot_config.h"

#include "engine/assets/assets.h"
#include "game/backend/game_params_script.h"
#include "game/core/velk.h"

namespace velk {

void BotConfig::Describe(engine::Type<BotConfig>& type) {
    type.Field("botNamesChina", &BotConfig::botNamesChina)
        .Field("maxOfflineRoundTimeMinutes", &BotConfig::maxOfflineRoundTimeMinutes)
        .Field("lostFocusAngle", &BotConfig::lostFocusAngle)
        .Field("rotationXTime", &BotConfig::rotationXTime)
        .Field("autoAimForce", &BotConfig::autoAimForce)
        .Field("autoAimForceStupid", &BotConfig::autoAimForceStupid)
        .Field("difAngle", &BotConfig::difAngle)
        .Field("stupidKd", &BotConfig::stupidKd)
        .Field("accuracy", &BotConfig::accuracy)
        .Field("accuracyStupid", &BotConfig::accuracyStupid)
        .Field("shootDist", &BotConfig::shootDist)
        .Field("distToFind", &BotConfig::distToFind)
        .Field("optimalDistance", &BotConfig::optimalDistance)
        .Field("distToFindForSniper", &BotConfig::distToFindForSniper)
        .Field("offsetDistanceFromWaypoint", &BotConfig::offsetDistanceFromWaypoint)
        .Field("navMeshQuery", &BotConfig::navMeshQuery)
        .Field("distantionDifuse", &BotConfig::distantionDifuse)
        .Field("BackwardsSpeedMultiplier", &BotConfig::BackwardsSpeedMultiplier)
        .Field("offlinePlayersMax", &BotConfig::offlinePlayersMax)
        .Field("onlineBotsPerPlayer", &BotConfig::onlineBotsPerPlayer)
        .Field("seeTime", &BotConfig::seeTime);
}

const BotConfig& BotConfig::botConfig() {
    // Checked on every call, so a profile that arrives later takes over from the content. Ask
    // again rather than keep the reference, which may belong to the profile.
    if (Velk::GPS && Velk::GPS->botConfig) return *Velk::GPS->botConfig;
    // Runs on the first call without a profile's configuration. A load that yields nothing is
    // remembered as the defaults and not tried again.
    static const std::shared_ptr<BotConfig> content = [] {
        std::shared_ptr<BotConfig> loaded = engine::LoadAsset<BotConfig>("config/bots");
        return loaded ? loaded : std::make_shared<BotConfig>();
    }();
    return *content;
}

BotConfig::RankConfig BotConfig::getRankConfig(int) const {
    // Follows the constructor's order, not that of the fields. Nearly all are floats, so two
    // swapped values would still compile.
    return RankConfig(autoAimForce, autoAimForceStupid, seeTime, stupidKd, accuracy, accuracyStupid, rotationXTime,
                      shootDist);
}

}  // namespace velk
