#pragma once

#include <optional>
#include <string_view>

#include "engine/base/text.h"

/// What the client and the backend agree on about a task: the text form of one part of a daily task or a contract,
/// and the scores that mark a claim.
namespace services::wire {

/// The score that a claim of a story or clan task sends, and the one of a contract; both positive, as a claimed
/// task's score is.
inline constexpr int kStoryClaimMarker = 1;
inline constexpr int kContractClaimMarker = 2;

struct TaskGoal {
    int type = 0;  // the letter's distance from a
    int kind = 0;
    int target = 0;
};

/// "b3:20": type 1 with kind 3 and target 20; "a15": type 0, target 15. Nothing for any other text.
inline std::optional<TaskGoal> ParseTaskGoal(std::string_view text) {
    if (text.empty() || text[0] < 'a' || text[0] > 'z') return std::nullopt;
    std::string_view rest = text.substr(1);
    std::size_t colon = rest.find(':');
    std::optional<int> kind = colon == rest.npos ? std::optional<int>(0) : engine::ParseInt(rest.substr(0, colon));
    std::optional<int> target = engine::ParseInt(colon == rest.npos ? rest : rest.substr(colon + 1));
    if (!kind || !target) return std::nullopt;
    return TaskGoal{text[0] - 'a', *kind, *target};
}

}  // namespace services::wire
