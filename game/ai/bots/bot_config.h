#pragma once

#include <string>
#include <vector>

#include "engine/scene/type.h"

/// All tuning of the bots: how far they look and shoot, how well they aim at either difficulty, how they keep their
/// distance, how many of them a room gets, and their names. The profile holds one (`GameParamsScript::botConfig`,
/// content `config/bots`). Angles in degrees, distances in units, times in seconds.
namespace velk {

struct BotConfig {
    /// The difficulty of one bot, as its brain reads it.
    struct RankConfig {
        RankConfig() = default;
        RankConfig(float autoAimForce, float autoAimForceStupid, float seeTime, int stupidKd, float accuracy,
                   float accuracyStupid, float rotationXTime, float shootDist)
            : stupidKd(stupidKd),
              autoAimForce(autoAimForce),
              autoAimForceStupid(autoAimForceStupid),
              seeTime(seeTime),
              accuracy(accuracy),
              accuracyStupid(accuracyStupid),
              rotationXTime(rotationXTime),
              shootDist(shootDist) {}

        int stupidKd = 0;
        float autoAimForce = 0, autoAimForceStupid = 0, seeTime = 0, accuracy = 0, accuracyStupid = 0;
        float rotationXTime = 0, shootDist = 0;
    };

    static void Describe(engine::Type<BotConfig>& type);
    /// The profile's, or else the content's own, so that a battle opened without a profile still has its bots.
    static const BotConfig& botConfig();

    /// Every rating gets the same record, made of this configuration's own values.
    RankConfig getRankConfig(int rating = 0) const;

    std::string botNamesChina;  // one name per line; "{0}" in one of the first 20 becomes the room's code
    float maxOfflineRoundTimeMinutes = 5;
    float lostFocusAngle = 15;
    float rotationXTime = 128;
    float autoAimForce = 50;
    float autoAimForceStupid = 2;
    float difAngle = 0;
    int stupidKd = 0;
    float accuracy = 0;
    float accuracyStupid = 0;
    float shootDist = 0;
    float distToFind = 15;
    float optimalDistance = 10;
    float distToFindForSniper = 25;
    float offsetDistanceFromWaypoint = 10;
    std::vector<int> navMeshQuery;  // the obstacle-avoidance level (0 to 4) for each graphics quality level
    float distantionDifuse = 1.5f;
    float BackwardsSpeedMultiplier = 0.5f;
    int offlinePlayersMax = 8;
    int onlineBotsPerPlayer = 4;
    float seeTime = 0.3f;
};

}  // namespace velk
