#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/type.h"

/// The result of one battle for the local player, as the battle's end fills it: what the end-of-battle report
/// sends to the backend and the end-of-battle screens show. A value: every screen keeps its own copy.
namespace velk {

struct EndGameStats {
    enum class EndGameType { exit = 0, netError = 1, win = 2, lose = 3, draw = 4 };

    /// A record may also be written in content, as the screens' test scenes do.
    static void Describe(engine::Type<EndGameStats>& type);

    EndGameStats() = default;
    /// The rating after the battle starts as the change; the caller adds the rating before it.
    EndGameStats(int playerExp, int deltaExp, int playerFrags, int deltaFrags, int playerMoney1, int deltaMoney,
                 int playerLevel, int newLevel, std::vector<int> bonuses, int deltaKills, int deltaRating)
        : playerExp(playerExp),
          deltaExp(deltaExp),
          playerFrags(playerFrags),
          deltaFrags(deltaFrags),
          deltaKills(deltaKills),
          playerMoney1(playerMoney1),
          deltaMoney(deltaMoney),
          playerLevel(playerLevel),
          newLevel(newLevel),
          bonuses(std::move(bonuses)),
          deltaRating(deltaRating),
          newRating(deltaRating) {}

    int gameType = 2;  // a GameType: the shooter's until the battle sets it
    EndGameType endGameType = EndGameType::exit;
    int playerExp = 0;  // before the battle
    int deltaExp = 0;
    int playerFrags = 0;
    int deltaFrags = 0;
    int deltaKills = 0;    // monsters
    int playerMoney1 = 0;  // silver before the battle
    int deltaMoney = 0;
    int playerLevel = 0;                     // level index before the battle
    int newLevel = 0;                        // level index after it
    std::vector<int> bonuses;                // per bonus id, how often it was awarded
    std::optional<std::map<int, int>> wexp;  // weapon number to the weapon experience gained; none without a pawn
    int win = 0;                             // 1: the local side won
    int place = 0;                           // from 0
    int deadTimes = 0;
    int deltaRating = 0;
    int newRating = 0;
    std::optional<engine::Array> customProps;  // the survival wave; a clan war's rating and its change
};

}  // namespace velk
