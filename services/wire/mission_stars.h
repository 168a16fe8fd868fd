#pragma once

#include <algorithm>
#include <cstdint>

/// A mission's stars, as the backend pays them and the menus draw them: none without a score, else one to three by the
/// share of the best score reached, each third a star.
namespace services::wire {

inline constexpr int kMostMissionStars = 3;

constexpr int MissionStars(std::int64_t score, std::int64_t maxscore) {
    if (score < 1 || maxscore < 1) return 0;
    std::int64_t share = (std::min(score, maxscore) * kMostMissionStars + maxscore - 1) / maxscore;
    return static_cast<int>(std::clamp<std::int64_t>(share, 1, kMostMissionStars));
}

}  // namespace services::wire
