#pragma once

#include <map>
#include <optional>
#include <vector>

/// The result of one battle for the local player, as the battle's end fills it: what the end-of-battle report
/// sends to the backend and the end-of-battle screens show.
namespace velk {

struct EndGameStats {
    enum class EndGameType { exit = 0, netError = 1, win = 2, lose = 3, draw = 4 };

    EndGameType endGameType = EndGameType::exit;
    int playerExp = 0;  // before the battle
    int deltaExp = 0;
    int playerFrags = 0;
    int deltaFrags = 0;
    int deltaKills = 0;
    int playerMoney1 = 0;  // silver before the battle
    int deltaMoney = 0;
    int playerLevel = 0;
    int newLevel = 0;
    int deadTimes = 0;
    int win = 0;
    int place = 0;
    int deltaRating = 0;
    std::vector<int> bonuses;
    std::optional<std::map<int, int>> wexp;  // weapon number to the weapon experience gained
};

}  // namespace velk
