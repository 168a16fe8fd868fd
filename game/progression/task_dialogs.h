#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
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

}  // namespace velk
