#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"

/// A player's statistics as the profile screens and the squad panel show them: the local player's from the profile,
/// anyone's from the backend's statistics answer (request 200).
namespace velk {

class GameParamsScript;
namespace data {
struct ClanInfo;
}

struct UserStatistic {
    /// "name [tag]", or nothing without a clan.
    std::string clanfullName() const;

    int playerId = 0;
    int playerRating = 0;
    int playerFrags = 0;
    int playerDead = 0;
    int battles = 0;
    int wins = 0;
    std::string playerName;
    int playerLevel = 0;
    int playTime = 0;
    int playerLevelIndex = 0;
    int playerExp = 0;
    int fiChar = 0;
    int curskin = 0;
    std::vector<int> curclothes;
    std::optional<std::vector<std::string>> weaponsSetup;  // per weapon number
    std::shared_ptr<data::ClanInfo> clan;
    int imhere = 0;
    std::string curProfileItems;  // "avatar;title"
};

namespace PlayerStatistics {
UserStatistic GetLocalStatistic(GameParamsScript& profile);
/// The answer's "data" over the local record; an empty record when there is none.
UserStatistic Decode(const engine::Value& answer, GameParamsScript& profile);
/// One setup text per catalogue weapon, from members "w" weapon; weapons outside the catalogue are logged and
/// skipped.
std::vector<std::string> parseWeaponsJson(const engine::Value& data);
/// Seven clothes ids, -1 where the text has none.
std::vector<int> parseClothesString(std::string_view text);
}  // namespace PlayerStatistics

}  // namespace velk
