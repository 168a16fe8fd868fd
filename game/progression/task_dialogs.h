#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/battle/end_game_stats.h"
#include "game/progression/task_box.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The dialogs of one task: "dialog_storytasks" for a story task, with its place in the chain, the chain's grand prize
/// and the claim, and "dialog_tasks" for the daily task's three parts and their claims. They read the task at every
/// opening.
namespace velk {

class UISubTaskItem;

class TaskDialogBase : public engine::Component {
public:
    static void Describe(engine::Type<TaskDialogBase>& type);

    void Open(const std::shared_ptr<data::TaskDesc>& task);
    /// "dialog_tasks" for a daily task, else "dialog_storytasks".
    static void ShowTask(const std::shared_ptr<data::TaskDesc>& task);

    std::shared_ptr<data::TaskDesc> taskDesc;
};

class TaskDialogStory : public TaskDialogBase {
public:
    static void Describe(engine::Type<TaskDialogStory>& type);

    void Enable() override;
    void Show();
    /// The claim button.
    void onClick();
    /// The play button: a battle for the task, whose counters are made first.
    void onPlay();

    engine::Ref<engine::Label> title, desc, allprogress, allgift, progress, money;
    engine::Ref<engine::Object> done, play;
    engine::Ref<engine::Sprite> spriteProgress, spriteAllProgress;
};

class TaskDialogDaily3 : public TaskDialogBase {
public:
    static void Describe(engine::Type<TaskDialogDaily3>& type);

    void Enable() override;
    void Show();
    /// A row's claim button.
    void onBtn();

    std::vector<engine::Ref<UISubTaskItem>> items;
};

/// "dialog_task_done": a menu task done. It shows the task's rewards and silver (a tenth once claimed), gives them
/// and claims the task; the backend's answer sets its score.
class TaskDoneDialog : public engine::Component {
public:
    static void Describe(engine::Type<TaskDoneDialog>& type);

    static constexpr int MAX_ITEMS_IN_GUIROW = 4;

    /// Finds the dialog and opens it on the task.
    static void ShowFor(const std::shared_ptr<data::TaskDesc>& task, std::optional<EndGameStats> stats);
    void Open(const std::shared_ptr<data::TaskDesc>& task, std::optional<EndGameStats> stats);
    void Enable() override;
    /// The close button: in a battle it leaves it, else the dialog closes.
    void postAndExit();

    engine::Ref<engine::Label> money1;
    engine::Ref<engine::Object> rewardTemplate;  // carries an ItemDescIcon
    engine::Ref<engine::Object> container;       // the rewards' parent, laid out by its grid
    std::shared_ptr<data::TaskDesc> tadskDesc;
    int _taskId = 0;

private:
    std::optional<EndGameStats> _endGameStats;
};

}  // namespace velk
