#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/items/fast_inventar.h"
#include "game/progression/task_box.h"

/// The claims of reached tasks. A claim marks the task's score, which stays whatever the backend answers, sends the
/// claim and applies what the answer pays to the profile: silver, items one by one in the received-item dialog, and
/// for a contract its gold. Each kind of reward is given as the item catalogue gives it.
namespace velk::TaskClaims {

/// A story or clan task: not yet claimed and its count reached. A task done in the menus is claimed by its done
/// dialog instead.
bool CanClaimStory(const data::TaskDesc& task);
/// How far a story or clan task is, and its goal: a task done in the menus is 1 once claimed, of 1.
std::pair<int, int> StoryProgress(const data::TaskDesc& task);
/// Request 300 with the story claim marker; the rewards are then shown one by one. `after` runs once the answer is
/// applied. Nothing happens when the task cannot be claimed.
void ClaimStory(const std::shared_ptr<data::TaskDesc>& task, std::function<void()> after);
/// Request 301 with bit `part` set; the answer's silver and gifts are given, the gift shown.
void ClaimDailyPart(const std::shared_ptr<data::TaskDesc>& task, int part, std::function<void()> after);
/// Request 300 with the contract claim marker: silver, the item and the gold of the answer.
void ClaimContract(const std::shared_ptr<data::TaskDesc>& task, std::function<void()> after);

/// "w12;1;i3;5": the pairs of a reward text; an odd last field is passed over, and a count that does not read is 0.
std::vector<std::pair<FastInventar, int>> RewardPairs(std::string_view text);
/// Gives each reward with the received-item dialog, waiting for it to close before the next.
engine::Routine ShowRewards(std::vector<std::pair<FastInventar, int>> rewards);

}  // namespace velk::TaskClaims
