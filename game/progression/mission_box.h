#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/callback.h"

/// The PvE missions: a fixed list in play order that the login's "mss" sends. It decides which missions are open
/// (each opens once the one before it has a score), what a repeat pays, each mission's goal text, the mission the
/// menus show first, and it reports a finished mission to the backend (request 667).
namespace velk::data {

enum class MissionType {
    reachTheExit = 1,
    holdNSeconds = 2,
    killNMonsters = 3,
    findNitems = 4,
    findNitemsInMSeconds = 5,
    killNMonstersInMSeconds = 6,
    reachTheExitInTime = 7,
    survival = 8,
};

/// A reward thing: a weapon (type 1) or an item (type 0).
struct BonusDesc {
    int type = 0;
    int id = 0;
    auto operator<=>(const BonusDesc&) const = default;
};

using MissionBonus = std::map<BonusDesc, int>;

struct MissionDesc {
    int id = 0;  // a mission room's map number is the negated id
    std::string title;
    std::string desc;
    std::string mapId;
    int score = 0;  // below 1: not completed
    int maxscore = 0;
    std::string ico;  // the preview's path in the content base
    MissionType type = MissionType::reachTheExit;
    std::vector<int> config;
    int gold = 0;                     // shown: nothing for a repeat
    int money = 0;                    // shown: a tenth for a repeat
    int listGold = 0, listMoney = 0;  // as the list gave them
    std::optional<MissionBonus> bonus;
    bool enabled = false;
    bool offline = false;  // its room is made offline, for the player alone
    std::optional<std::vector<int>> wave;

    bool operator==(const MissionDesc&) const = default;
};

namespace MissionHelper {
/// Pairs of a key and a count: "w12" a weapon, "i5" or "5" an item. An odd last field is ignored.
MissionBonus parseBonus(std::string_view text);
}  // namespace MissionHelper

/// What request 667 answers.
struct MissionEndAnswer {
    int mission = 0;
    int score = 0;
    std::vector<int> avail;
    bool firsttime = false;  // the report that completed the mission for the first time
};

class MissionBox {
public:
    /// Replaces the list. False, logged, for a mission that cannot be read: the list then holds the missions
    /// before it, and the list stays invalid.
    static bool parse(const engine::Value& data);
    static void init(std::vector<MissionDesc> list) { missions_ = std::move(list); }
    /// Opens each mission after a scored one (or an unlocked one) and sets what a repeat pays.
    static void updateMissions();
    /// The first mission without a score; the last when all have one; -1 for an empty list.
    static int selectMissionId();
    /// The index wraps both ways. The list must not be empty.
    static MissionDesc selectMission(int index);
    static std::vector<MissionDesc> selectMissions(int) { return missions_; }
    static int indexOf(const MissionDesc& mission);
    /// The first mission when none has the id; an empty record for an empty list.
    static MissionDesc FindMissionById(int id);
    static bool isEnabled(int id) { return FindMissionById(id).enabled; }
    static MissionDesc RandomMission();
    static void updateMission(int id, int score);
    static void invalidate() { isValid_ = false; }
    static bool isValid() { return isValid_; }
    static void OnNextParse(std::function<void()> callback) { _eventStack.push_back(std::move(callback)); }
    /// The goal text, from the localized list "MissionType".
    static std::string GetMissionDesc(const MissionDesc& mission);
    /// "{0} {1} ": whole minutes above 60 seconds, else seconds, with the word of the number's form.
    static std::string formatTime(int seconds);
    /// 0 for 10 to 20, else the last digit.
    static int calcNameIndex(int count) { return count >= 10 && count <= 20 ? 0 : count % 10; }

    /// Request 667 with the battle's experience as the score; without a callback the answer only updates the scores.
    static void End(int missionId, int battleExp, engine::Callback<void(const MissionEndAnswer&)> callback);
    /// The answer: the balances from "avail", then the mission's and the task's score. False, logged, for an
    /// answer that cannot be read, which changes nothing.
    static bool onMissionEnd(const engine::Value& answer, const engine::Callback<void(const MissionEndAnswer&)>& cb);

    static const std::vector<MissionDesc>& missions() { return missions_; }

private:
    static std::vector<MissionDesc> missions_;
    static bool isValid_;
    static std::vector<std::function<void()>> _eventStack;
};

}  // namespace velk::data
