/*
 * Shows a task in its dialog and lets the player start it or claim its rewards. Opening stores the
 * task and then activates the object, and the Enable that follows draws from what was stored. The
 * story and daily dialogs redraw through Show after each claim and leave the claiming to
 * TaskClaims. The done dialog differs: enabling it also hands out the rewards of an unclaimed
 * task, records its score and tells the server.
 */
#include "game/progression/task_dialogs.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/progression/task_claims.h"
#include "game/progression/task_counters.h"
#include "game/progression/task_texts.h"
#include "game/progression/tasks_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

constexpr std::string_view kStoryDialog = "dialog_storytasks";
constexpr std::string_view kDailyDialog = "dialog_tasks";
constexpr std::size_t kGrandPrize = 1;  // the chain's last task names its weapon as its second reward

// A label not wired up in the scene is skipped, so the callers need no checks.
void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void TaskDialogBase::Describe(engine::Type<TaskDialogBase>&) {}

void TaskDialogBase::Open(const std::shared_ptr<data::TaskDesc>& task) {
    // Stored before activation, because Enable draws from taskDesc and shows nothing without one.
    taskDesc = task;
    object()->SetActive(true);
}

void TaskDialogBase::ShowTask(const std::shared_ptr<data::TaskDesc>& task) {
    if (!task) return;
    // Only the three-part daily has a dialog of its own; every other type goes to the story
    // dialog.
    bool daily = task->type == data::TaskType::daily3;
    engine::Ref<TaskDialogBase> dialog = Lox2UI::FindDialog<TaskDialogBase>(daily ? kDailyDialog : kStoryDialog);
    if (dialog) dialog->Open(task);
}

// The story dialog.

void TaskDialogStory::Describe(engine::Type<TaskDialogStory>& type) {
    type.Base<TaskDialogBase>()
        .Field("title", &TaskDialogStory::title)
        .Field("desc", &TaskDialogStory::desc)
        .Field("allprogress", &TaskDialogStory::allprogress)
        .Field("allgift", &TaskDialogStory::allgift)
        .Field("progress", &TaskDialogStory::progress)
        .Field("money", &TaskDialogStory::money)
        .Field("done", &TaskDialogStory::done)
        .Field("play", &TaskDialogStory::play)
        .Field("spriteProgress", &TaskDialogStory::spriteProgress)
        .Field("spriteAllProgress", &TaskDialogStory::spriteAllProgress)
        .Message("onClick", &TaskDialogStory::onClick)
        .Message("onPlay", &TaskDialogStory::onPlay);
}

void TaskDialogStory::Enable() { Show(); }

// Redraws everything from the record and changes no task state, so it can run on enabling, on a
// click and when a claim is answered.
void TaskDialogStory::Show() {
    if (!taskDesc) return;
    const data::TaskDesc& task = *taskDesc;
    data::TaskStoryDesc story = data::TaskBox::FindStory(task.grp_id);
    SetText(title, Localize::T(task.title));
    // The text key is made from the id, so task 12 looks up "StoryTaskDesc12"; the generated
    // description goes along as the second argument.
    SetText(desc, Localize::T(fmt::format("StoryTaskDesc{}", task.id), TaskTexts::GetTaskDesc(task)));
    // Found by pointer, so taskDesc must be the very record in the chain. The third of eight shows
    // "3/8" and fills the bar to 0.375.
    auto at = std::find(story.story.begin(), story.story.end(), taskDesc);
    int place = static_cast<int>(at - story.story.begin()), length = static_cast<int>(story.story.size());
    SetText(allprogress, fmt::format("{}/{}", place + 1, length));
    if (spriteAllProgress && length > 0) spriteAllProgress->fillAmount = static_cast<float>(place + 1) / length;
    std::string prize;
    if (!story.story.empty()) {
        // The prize of the whole chain is read from its last task, and only when the second reward
        // there is a weapon; otherwise the label is blanked.
        const std::vector<FastInventarCnt>& last = story.story.back()->bonusFic();
        if (last.size() > kGrandPrize && last[kGrandPrize].fi.type == InventarType::Weapons) {
            prize = TaskRows::RewardText(last[kGrandPrize].fi, last[kGrandPrize].cnt);
        }
    }
    SetText(allgift, prize);
    auto [reached, target] = TaskClaims::StoryProgress(task);
    SetText(progress, fmt::format("{}/{}", reached, target));
    // A target of 0 leaves the bar empty instead of dividing by zero; 3 of 12 gives 0.25.
    if (spriteProgress) spriteProgress->fillAmount = target > 0 ? static_cast<float>(reached) / target : 0.f;
    // Money always leads the list, and the other rewards follow it, separated by commas.
    std::string reward = TaskRows::RewardText({InventarType::Money, 0}, task.money);
    for (const FastInventarCnt& item : task.bonusFic()) reward += ", " + TaskRows::RewardText(item.fi, item.cnt);
    SetText(money, reward);
    bool claimable = task.bonus && TaskClaims::CanClaimStory(task);
    if (done) done->SetActive(claimable);
    // Play is offered only while there is nothing to claim, the task has no score yet and it is
    // not one that is met in the menus.
    if (play) play->SetActive(!claimable && task.score <= 0 && !data::TaskBox::isMenuTask(static_cast<int>(task.type)));
}

void TaskDialogStory::onPlay() {
    if (!taskDesc || !OnlineManager::Instance) return;
    // The task is chosen and the counters are brought up to date before play starts, so that its
    // counter exists when the battle's messages begin.
    if (Velk::OH) Velk::OH->task = taskDesc;
    TaskBase::Validate();
    object()->SetActive(false);
    OnlineManager::Instance->PlayTask(taskDesc);
}

void TaskDialogStory::onClick() {
    // Tested again on the click, since the button's state dates from the last Show.
    if (!taskDesc || !TaskClaims::CanClaimStory(*taskDesc)) return;
    // The answer may come after the dialog is gone, so the callback holds a reference it can test
    // instead of a bare pointer.
    engine::Ref<TaskDialogStory> self(this);
    TaskClaims::ClaimStory(taskDesc, [self] {
        if (self) self->Show();
    });
    // Redraws right away for what the claim changed locally; the callback redraws again on the
    // answer.
    Show();
}

// The daily dialog.

void TaskDialogDaily3::Describe(engine::Type<TaskDialogDaily3>& type) {
    type.Base<TaskDialogBase>().Field("items", &TaskDialogDaily3::items).Message("onBtn", &TaskDialogDaily3::onBtn);
}

void TaskDialogDaily3::Enable() { Show(); }

void TaskDialogDaily3::Show() {
    if (taskDesc) TaskRows::ShowDaily(*taskDesc, items);
}

void TaskDialogDaily3::onBtn() {
    // One handler serves the buttons of all rows, and the pressed one is worked out from the rows;
    // without one nothing is claimed.
    std::optional<int> part = TaskRows::PressedPart(items);
    if (!taskDesc || !part) return;
    engine::Ref<TaskDialogDaily3> self(this);
    TaskClaims::ClaimDailyPart(taskDesc, *part, [self] {
        if (self) self->Show();
    });
    Show();
}

// The menu task's done dialog.

namespace {
constexpr std::string_view kDoneDialog = "dialog_task_done";
constexpr int kFallbackScore = 100;  // sent when the battle gave no experience
constexpr int kRepeatDivisor = 10;
}  // namespace

void TaskDoneDialog::Describe(engine::Type<TaskDoneDialog>& type) {
    type.Field("money1", &TaskDoneDialog::money1)
        .Field("rewardTemplate", &TaskDoneDialog::rewardTemplate)
        .Field("container", &TaskDoneDialog::container)
        .Message("postAndExit", &TaskDoneDialog::postAndExit);
}

void TaskDoneDialog::ShowFor(const std::shared_ptr<data::TaskDesc>& task, std::optional<EndGameStats> stats) {
    if (engine::Ref<TaskDoneDialog> dialog = Lox2UI::FindDialog<TaskDoneDialog>(kDoneDialog)) dialog->Open(task, stats);
}

// A null task still opens the dialog, with id 0, but Enable then returns before drawing or
// granting anything.
void TaskDoneDialog::Open(const std::shared_ptr<data::TaskDesc>& task, std::optional<EndGameStats> stats) {
    tadskDesc = task;
    _taskId = task ? task->id : 0;
    _endGameStats = std::move(stats);
    object()->SetActive(true);
}

// Does more than draw: for an unclaimed task it grants the rewards and reports the task, so
// activating this object has lasting effects.
void TaskDoneDialog::Enable() {
    if (!tadskDesc) return;
    std::shared_ptr<data::TaskDesc> task = tadskDesc;
    if (container) {
        for (const engine::Ref<engine::Object>& old : container->children()) {
            // Switched off as well as destroyed, so no old row is active when the new ones are
            // laid out.
            old->SetActive(false);
            engine::Destroy(old);
        }
    }
    // A score above 0 marks a task whose rewards were given; it is then only displayed, with
    // nothing granted or sent.
    bool claimed = task->score > 0;
    int shown = 0;
    for (const FastInventarCnt& reward : task->bonusFic()) {
        if (rewardTemplate && container) {
            engine::Ref<engine::Object> made = engine::Instantiate(rewardTemplate, container);
            made->SetActive(true);
            made->SetName(fmt::format("reward{}", shown++));
            if (engine::Ref<ItemDescIcon> icon = made->Get<ItemDescIcon>()) {
                icon->SetFi(reward.fi);
                icon->SetCount(reward.cnt);
            }
        }
        // Kept outside the template check, so the reward is given even if no row can be drawn for
        // it. A weapon is passed -1 in place of its count.
        if (!claimed && Velk::IS)
            Velk::IS->GiveItem(reward.fi, reward.fi.type == InventarType::Weapons ? -1 : reward.cnt);
    }
    // A task already claimed shows a tenth of its money in whole numbers: 250 becomes 25, and 255
    // does too.
    SetText(money1, std::to_string(claimed ? task->money / kRepeatDivisor : task->money));
    if (container)
        if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
    if (claimed || !Velk::GPS) return;
    int experience = _endGameStats ? _endGameStats->deltaExp : 0;
    // The score is always at least 1: experience 350 is sent as 350, while 0, a loss or missing
    // statistics become 100.
    int score = experience < 1 ? kFallbackScore : experience;
    // The local record is updated before the request goes out, without waiting for the answer.
    data::TaskBox::updateTask(task->id, score);
    Velk::GPS->Request(ServerRequestCode::Score,
                       {{"id", std::to_string(Velk::GPS->playerId)},
                        {"score", std::to_string(score)},
                        {"task", std::to_string(task->id)}},
                       ServerCallback(Velk::GPS.get(),
                                      [](const std::string& answer) {
                                          // Tested again because the answer comes later, when the
                                          // script may no longer exist.
                                          if (Velk::GPS) Velk::GPS->TaskEnd(answer);
                                      }),
                       false);
}

void TaskDoneDialog::postAndExit() {
    // In a battle, closing the dialog leaves the game; in the menus it only hides the dialog.
    if (Velk::BCS) {
        Velk::BCS->ExitGame();
        return;
    }
    object()->SetActive(false);
}

}  // namespace velk
