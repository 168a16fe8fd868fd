#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/progression/task_box.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The tasks tab "Tasks_menuQD": the story chains as strips of cards, the daily task's rows and the contracts, each
/// with its claim; and the home view's task items, which open a task's dialog. All read the active tasks and redraw
/// on "InvalidateTasks".
namespace velk {

/// One story task of a chain.
class TaskCard : public engine::Component {
public:
    static void Describe(engine::Type<TaskCard>& type);

    void Show(const std::shared_ptr<data::TaskDesc>& task, int at, bool current);
    /// The claim button.
    void onClick();

    engine::Ref<engine::Label> titleLabel, taskLabel, progressLabel, rewardLabel;
    engine::Ref<engine::Object> complete, completeButton, activeSprite;
    engine::Ref<engine::Sprite> spriteInProgress;
    std::shared_ptr<data::TaskDesc> taskDesc;
    bool isCurrent = false;
    int index = 0;
};

/// One story chain: a card per task and a line filled by the share claimed.
class StoryTaskBox : public engine::Component {
public:
    static void Describe(engine::Type<StoryTaskBox>& type);

    void Show(const data::TaskStoryDesc& story);

    engine::Ref<engine::Object> cardTemplate;  // carries a TaskCard
    engine::Ref<engine::Object> container;     // the cards' parent, laid out by its grid
    engine::Ref<engine::Label> chainLabel;
    engine::Ref<engine::Sprite> lineFore;
    std::vector<engine::Ref<TaskCard>> cards;
};

/// A row of a part of a daily task or of a contract.
class UISubTaskItem : public engine::Component {
public:
    static void Describe(engine::Type<UISubTaskItem>& type);

    /// A target of -1 progress shows the target alone.
    void Show(const data::SubTaskDesc& part, int progressValue, int reward, bool claimed);

    engine::Ref<engine::Label> TextTask, ProgressTask, PriseTask;
    engine::Ref<engine::Object> btn, complete, progress;
    engine::Ref<engine::Sprite> progressSprite;
};

/// The daily task: a row per part and the time until the next is drawn.
class DailyTaskBox : public engine::Component {
public:
    static void Describe(engine::Type<DailyTaskBox>& type);

    void Enable() override;
    void Update() override;
    void Show();
    /// A row's claim button.
    void onBtn();

    std::vector<engine::Ref<UISubTaskItem>> items;
    engine::Ref<engine::Object> allTaskComplete, noTask;
    engine::Ref<engine::Label> timerLabel;
    std::shared_ptr<data::TaskDesc> taskDesc;

private:
    std::int64_t _sec = -1;
};

/// One contract, with its silver and gold and the time left.
class UIContractTaskItem : public UISubTaskItem {
public:
    static void Describe(engine::Type<UIContractTaskItem>& type);

    void Set(const std::shared_ptr<data::TaskDesc>& task);
    void Update() override;
    void onBtn();

    engine::Ref<engine::Label> silverLabel, goldLabel, timerLabel;
    std::shared_ptr<data::TaskDesc> _td;

private:
    std::int64_t _sec = -1;
};

/// The contracts shown now, newest marked as seen.
class ContractsTaskPage : public engine::Component {
public:
    static void Describe(engine::Type<ContractsTaskPage>& type);

    void Show();

    engine::Ref<engine::Object> rowTemplate;  // carries a UIContractTaskItem
    engine::Ref<engine::Object> grid;
    engine::Ref<engine::Object> noContracts;
    std::vector<std::shared_ptr<data::TaskDesc>> tasksList;
};

class TasksMenu : public engine::Component {
public:
    static void Describe(engine::Type<TasksMenu>& type);

    void Enable() override;
    void InvalidateTasks();

    std::vector<engine::Ref<StoryTaskBox>> strips;  // the first story chains, one strip each
    engine::Ref<DailyTaskBox> daily;
    engine::Ref<ContractsTaskPage> contracts;
};

/// A task's icon in the home view; without a task it opens the tasks tab.
class UITaskItem : public engine::Component {
public:
    static void Describe(engine::Type<UITaskItem>& type);

    void Invalidate();
    void OnClick();

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Object> newone;  // lit when the task has something to claim
    std::shared_ptr<data::TaskDesc> desc;
};

}  // namespace velk

namespace velk::TaskRows {

/// Fills one row per part of a daily task: its goal, progress, reward and claim.
void ShowDaily(const data::TaskDesc& task, const std::vector<engine::Ref<UISubTaskItem>>& items);
/// The part whose claim button was pressed; nothing when none of the rows' was.
std::optional<int> PressedPart(const std::vector<engine::Ref<UISubTaskItem>>& items);
/// "2 Grenade": a reward's count and name.
std::string RewardText(FastInventar item, int count);

}  // namespace velk::TaskRows
