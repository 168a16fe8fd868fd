#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// What rewarded videos may pay, by the reason code that a grant names: the reward lists of
/// `catalogues/video_rewards.yaml`, which the game shows, and the rules of `config/video_rewards.yaml`, which say which
/// list pays each reason and how often. A client only asks for a reason's reward; it never chooses its own goods.
namespace services {

struct VideoReason {
    enum class Pays {
        Entry,   // the list's entry at `entry`
        Any,     // any one entry of the list
        Whole,   // every entry of the list at once
        InTurn,  // the list's entries one by one, each once a day of the player's own calendar
    };
    Pays pays = Pays::Entry;
    std::vector<std::string> list;  // item texts with their counts, "*;5"
    int entry = 0;
    std::int64_t rest = 0;    // seconds after a take before the reason pays again
    bool once = false;        // pays one time only
    int limit = 0;            // with a period: takes that a period allows; 0 for no such count
    std::int64_t period = 0;  // seconds from a period's first take until the next period may begin
};

struct VideoRewards {
    std::map<int, VideoReason> reasons;
};

/// No reasons for content without the catalogue. Nothing, with each fault logged, for missing rules, a malformed file,
/// a list that is not there, an entry outside its list, or an entry that is no item text with its count.
std::optional<VideoRewards> ReadVideoRewards(const std::filesystem::path& contentFolder);

}  // namespace services
