#pragma once

#include <string>

#include "game/progression/task_box.h"

/// The texts of tasks: a task's goal by its type and parameters, a part of a daily task or a contract, and the word
/// forms and durations they use. The cards, rows and dialogs of the tasks all show them.
namespace velk::TaskTexts {

/// The word form's index of a count: 0 from 10 to 20, else the count's last digit.
int calcNameIndex(int n);
/// Whole minutes above 60 seconds, else seconds; with a trailing blank.
std::string formatTime(int seconds);
/// "TaskType4_g3_1_*": the type, then each parameter after the first up to the first empty one, -1 written as "*".
std::string TaskKey(const data::TaskDesc& task);
/// A locale entry under the task's key, else the builder of its type, else the type's name.
std::string GetTaskDesc(const data::TaskDesc& task);
/// The goal of one part, with its target and what it names: a weapon group, a game type or a weapon.
std::string SubTaskText(const data::SubTaskDesc& part);

}  // namespace velk::TaskTexts
