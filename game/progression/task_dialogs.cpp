#include "game/progression/task_dialogs.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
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

namespace velk {
namespace {

constexpr std::string_view kStoryDialog = "dialog_storytasks";
constexpr std::string_view kDailyDialog = "dialog_tasks";
constexpr std::size_t kGrandPrize = 1;  // the chain's last task names its weapon as its second reward

int IntAt(const engine::Array& values, std::size_t index) {
    return index < values.size() ? data::TryConvert::StrictInt32(values[index]).value_or(0) : 0;
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void TaskDialogBase::Describe(engine::Type<TaskDialogBase>&) {}

void TaskDialogBase::Open(const std::shared_ptr<data::TaskDesc>& task) {
    taskDesc = task;
    object()->SetActive(true);
}

void TaskDialogBase::ShowTask(const std::shared_ptr<data::TaskDesc>& task) {
    if (!task) return;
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

void TaskDialogStory::Show() {
    if (!taskDesc) return;
    const data::TaskDesc& task = *taskDesc;
    data::TaskStoryDesc story = data::TaskBox::FindStory(task.grp_id);
    SetText(title, Localize::T(task.title));
    SetText(desc, Localize::T(fmt::format("StoryTaskDesc{}", task.id), TaskTexts::GetTaskDesc(task)));
    auto at = std::find(story.story.begin(), story.story.end(), taskDesc);
    int place = static_cast<int>(at - story.story.begin()), length = static_cast<int>(story.story.size());
    SetText(allprogress, fmt::format("{}/{}", place + 1, length));
    if (spriteAllProgress && length > 0) spriteAllProgress->fillAmount = static_cast<float>(place + 1) / length;
    std::string prize;
    if (!story.story.empty()) {
        const std::vector<FastInventarCnt>& last = story.story.back()->bonusFic();
        if (last.size() > kGrandPrize && last[kGrandPrize].fi.type == InventarType::Weapons) {
            prize = TaskRows::RewardText(last[kGrandPrize].fi, last[kGrandPrize].cnt);
        }
    }
    SetText(allgift, prize);
    int target = IntAt(task.config, 0), reached = std::min(IntAt(task.progress, 0), target);
    if (task.score > 0) reached = target;
    SetText(progress, fmt::format("{}/{}", reached, target));
    if (spriteProgress) spriteProgress->fillAmount = target > 0 ? static_cast<float>(reached) / target : 0.f;
    std::string reward = TaskRows::RewardText({InventarType::Money, 0}, task.money);
    for (const FastInventarCnt& item : task.bonusFic()) reward += ", " + TaskRows::RewardText(item.fi, item.cnt);
    SetText(money, reward);
    bool claimable = task.bonus && TaskClaims::CanClaimStory(task);
    if (done) done->SetActive(claimable);
    if (play) play->SetActive(!claimable && task.score <= 0 && !data::TaskBox::isMenuTask(static_cast<int>(task.type)));
}

void TaskDialogStory::onPlay() {
    if (!taskDesc || !OnlineManager::Instance) return;
    if (Velk::OH) Velk::OH->task = taskDesc;
    TaskBase::Validate();
    object()->SetActive(false);
    OnlineManager::Instance->PlayTask(taskDesc);
}

void TaskDialogStory::onClick() {
    if (!taskDesc || !TaskClaims::CanClaimStory(*taskDesc)) return;
    engine::Ref<TaskDialogStory> self(this);
    TaskClaims::ClaimStory(taskDesc, *this, [self] {
        if (self) self->Show();
    });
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
    std::optional<int> part = TaskRows::PressedPart(items);
    if (!taskDesc || !part) return;
    engine::Ref<TaskDialogDaily3> self(this);
    TaskClaims::ClaimDailyPart(taskDesc, *part, [self] {
        if (self) self->Show();
    });
    Show();
}

}  // namespace velk
