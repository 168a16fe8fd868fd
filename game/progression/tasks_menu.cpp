/*
 * Fills the tasks tab and handles its claim buttons. TasksMenu::InvalidateTasks reloads the shared
 * list in Velk::OH, then has the chain strips, the daily panel and the contracts page redraw.
 * Story cards, contract rows and the daily panel keep a shared pointer to their task; an accepted
 * press hands it to TaskClaims, redraws at once and redraws again in the callback. The small
 * setters skip null widgets, so a layout may leave those out. TaskRows holds the row logic for any
 * view that has UISubTaskItem rows.
 */
#include "game/progression/tasks_menu.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/platform/velk_analytics.h"
#include "game/progression/task_claims.h"
#include "game/progression/task_dialogs.h"
#include "game/progression/task_texts.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::int64_t kDay = 86400;  // seconds
constexpr std::int64_t kHour = 3600;  // seconds
// Upper limit on the chains shown, even if the layout supplies more strips.
constexpr std::size_t kStrips = 2;
// Preference key of the highest contract id already listed.
constexpr std::string_view kContractMarker = "ContractMarker";
constexpr std::string_view kTasksTab = "Tasks_menuQD";

// The progress array may be shorter than the list of parts; a missing entry counts as the
// fallback.
int IntAt(const engine::Array& values, std::size_t index, int fallback = 0) {
    return index < values.size() ? data::TryConvert::StrictInt32(values[index]).value_or(fallback) : fallback;
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetFill(const engine::Ref<engine::Sprite>& sprite, int value, int target) {
    // A target of 0 or less gives an empty bar and avoids the division. Otherwise 3 of 4 fills
    // 0.75, and going beyond the target stays at 1.
    if (sprite) sprite->fillAmount = target > 0 ? std::clamp(static_cast<float>(value) / target, 0.f, 1.f) : 0.f;
}

void Clear(const engine::Ref<engine::Object>& container) {
    if (!container) return;
    for (const engine::Ref<engine::Object>& old : container->children()) {
        // Hidden before it is destroyed, so an old child is already inactive whenever the
        // destruction takes effect and new ones join the container.
        old->SetActive(false);
        engine::Destroy(old);
    }
}

void Reposition(const engine::Ref<engine::Object>& container) {
    if (container)
        if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
}

/// "1:02:03" under a day, else "1d 02h 03m".
std::string TimeLeft(std::int64_t seconds) {
    // A time already past counts as 0. 3723 seconds give 1, 2 and 3 for the clock form; 93784 give
    // 1 day, 26 % 24 = 2 hours and 3 minutes, with the seconds dropped.
    seconds = std::max<std::int64_t>(seconds, 0);
    std::int64_t hours = seconds / kHour, minutes = seconds % kHour / 60, rest = seconds % 60;
    if (seconds < kDay) return Localize::Format("ui_timer", hours, minutes, rest);
    return Localize::Format("ui_timerformatdays", seconds / kDay, hours % 24, minutes);
}

// The vector is a copy, so a loop over it is not disturbed when the list is replaced; the tasks
// themselves are shared.
std::vector<std::shared_ptr<data::TaskDesc>> ActiveTasks() {
    return Velk::OH ? Velk::OH->tasks : std::vector<std::shared_ptr<data::TaskDesc>>{};
}

// The first daily task in the list wins; null entries are passed over.
std::shared_ptr<data::TaskDesc> ActiveDaily() {
    for (const auto& task : ActiveTasks()) {
        if (task && task->daily) return task;
    }
    return nullptr;
}

// Weapons and items are looked up by number, silver and gold by type alone. Other types and
// numbers outside the list give an empty name, which RewardText turns into a bare count.
std::string ItemName(FastInventar item) {
    auto element = [](std::string_view list, int at) {
        const std::vector<std::string>& names = Localize::TT(list);
        return at >= 0 && static_cast<std::size_t>(at) < names.size() ? names[static_cast<std::size_t>(at)]
                                                                      : std::string();
    };
    switch (item.type) {
        case InventarType::Weapons: return element("weaponNames", item.num);
        case InventarType::Items: return element("gameItemsNames", item.num);
        case InventarType::Money: return Localize::T("ui_silver");
        case InventarType::Coin: return Localize::T("ui_gold");
        default: return {};
    }
}

}  // namespace

namespace TaskRows {

std::string RewardText(FastInventar item, int count) {
    std::string name = ItemName(item);
    return name.empty() ? fmt::format("{}", count) : fmt::format("{} {}", count, name);
}

// Row, config entry, progress, reward and score bit all share the index i. A row whose entry is
// missing or does not parse is hidden.
void ShowDaily(const data::TaskDesc& task, const std::vector<engine::Ref<UISubTaskItem>>& items) {
    const std::vector<FastInventarCnt>& rewards = task.bonusFic();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        // The conditional yields a temporary, whose life the const reference extends to the end of
        // the loop pass.
        const engine::Value& text = i < task.config.size() ? task.config[i] : engine::Value();
        std::optional<data::SubTaskDesc> part = text.isText() ? data::SubTaskDesc::Parse(text.AsText()) : std::nullopt;
        items[i]->object()->SetActive(part.has_value());
        if (!part) continue;
        int reward = i < rewards.size() ? rewards[i].cnt : 0;
        // The score is a bit set here, one bit per part: 5 is binary 101, so the first and third
        // parts are claimed.
        items[i]->Show(*part, IntAt(task.progress, i), reward, (task.score & (1 << i)) != 0);
        // Must follow Show, which writes the bare count into the same label.
        if (i < rewards.size()) SetText(items[i]->PriseTask, RewardText(rewards[i].fi, rewards[i].cnt));
    }
}

// Finds the row by comparing its btn with the object of the current button, which lets all rows
// share a single onBtn. The result counts from 0, like the config entries and score bits.
std::optional<int> PressedPart(const std::vector<engine::Ref<UISubTaskItem>>& items) {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    if (!pressed) return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] && items[i]->btn && items[i]->btn == pressed->object()) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace TaskRows

// A story card.

void TaskCard::Describe(engine::Type<TaskCard>& type) {
    type.Field("titleLabel", &TaskCard::titleLabel)
        .Field("taskLabel", &TaskCard::taskLabel)
        .Field("progressLabel", &TaskCard::progressLabel)
        .Field("rewardLabel", &TaskCard::rewardLabel)
        .Field("complete", &TaskCard::complete)
        .Field("completeButton", &TaskCard::completeButton)
        .Field("activeSprite", &TaskCard::activeSprite)
        .Field("spriteInProgress", &TaskCard::spriteInProgress)
        .Message("onClick", &TaskCard::onClick);
}

void TaskCard::Show(const std::shared_ptr<data::TaskDesc>& task, int at, bool current) {
    // Stored ahead of the null test, since onClick works from these fields later. A null task
    // leaves the widgets as they were.
    taskDesc = task;
    index = at;
    isCurrent = current;
    if (!task) return;
    auto [reached, target] = TaskClaims::StoryProgress(*task);
    // For a story task a positive score means claimed, unlike the daily task's bits.
    bool claimed = task->score > 0;
    SetText(titleLabel, Localize::T(task->title));
    SetText(taskLabel, TaskTexts::GetTaskDesc(*task));
    SetText(progressLabel, fmt::format("{}/{}", reached, target));
    std::string reward = task->money > 0 ? TaskRows::RewardText({InventarType::Money, 0}, task->money) : std::string();
    for (const FastInventarCnt& item : task->bonusFic()) {
        // The separator is added only when something is already there, so a task without silver
        // does not start with a comma.
        reward += (reward.empty() ? "" : ", ") + TaskRows::RewardText(item.fi, item.cnt);
    }
    SetText(rewardLabel, reward);
    SetFill(spriteInProgress, reached, target);
    SetActive(complete, claimed);
    SetActive(completeButton, !claimed && TaskClaims::CanClaimStory(*task));
    SetActive(activeSprite, current);
}

void TaskCard::onClick() {
    // The button's visibility dates from the last Show, so the condition is tested again on the
    // task as it is now.
    if (!taskDesc || !TaskClaims::CanClaimStory(*taskDesc)) return;
    std::shared_ptr<data::TaskDesc> task = taskDesc;
    engine::Ref<TaskCard> self(this);
    // A redraw of the strip can destroy this card before the callback runs, so the card is held by
    // a Ref and tested. The statistic is sent either way, from the captured task.
    TaskClaims::ClaimStory(task, [self, task] {
        if (self) self->Show(task, self->index, self->isCurrent);
        VelkAnalytics::SendStat("taskDone", task->id);
    });
    // Redraws without waiting for the callback.
    Show(task, index, isCurrent);
}

// A story chain.

void StoryTaskBox::Describe(engine::Type<StoryTaskBox>& type) {
    type.Field("cardTemplate", &StoryTaskBox::cardTemplate)
        .Field("container", &StoryTaskBox::container)
        .Field("chainLabel", &StoryTaskBox::chainLabel)
        .Field("lineFore", &StoryTaskBox::lineFore);
}

// Rebuilds the strip from scratch, one card per task. With scores 1, 1, 0, 0 the third card is the
// current one and the line fills to 2 / 4 = 0.5.
void StoryTaskBox::Show(const data::TaskStoryDesc& story) {
    if (!container || !cardTemplate) return;
    Clear(container);
    cards.clear();
    // The current task is the first unclaimed one. Once all are claimed this is the end iterator,
    // and no card is marked.
    auto current =
        std::find_if(story.story.begin(), story.story.end(), [](const auto& task) { return task->score <= 0; });
    int claimed = 0;
    for (std::size_t i = 0; i < story.story.size(); ++i) {
        engine::Ref<engine::Object> made = engine::Instantiate(cardTemplate, container);
        // Switched on explicitly, so the template itself can stay inactive in the layout.
        made->SetActive(true);
        made->SetName(fmt::format("card{}", i));
        engine::Ref<TaskCard> card = made->Get<TaskCard>();
        if (!card) continue;
        card->Show(story.story[i], static_cast<int>(i),
                   story.story.begin() + static_cast<std::ptrdiff_t>(i) == current);
        if (story.story[i]->score > 0) ++claimed;
        cards.push_back(card);
    }
    SetText(chainLabel, Localize::T(fmt::format("ui_task_chain{}", story.grp_id)));
    SetFill(lineFore, claimed, static_cast<int>(story.story.size()));
    // The grid is arranged last, when the new cards are in place.
    Reposition(container);
}

// Rows of parts.

void UISubTaskItem::Describe(engine::Type<UISubTaskItem>& type) {
    type.Field("TextTask", &UISubTaskItem::TextTask)
        .Field("ProgressTask", &UISubTaskItem::ProgressTask)
        .Field("PriseTask", &UISubTaskItem::PriseTask)
        .Field("btn", &UISubTaskItem::btn)
        .Field("complete", &UISubTaskItem::complete)
        .Field("progress", &UISubTaskItem::progress)
        .Field("progressSprite", &UISubTaskItem::progressSprite);
}

void UISubTaskItem::Show(const data::SubTaskDesc& part, int progressValue, int reward, bool claimed) {
    bool claimable = !claimed && progressValue >= part.target;
    SetText(TextTask, TaskTexts::SubTaskText(part));
    // Progress of -1 is shown as reached, and higher counts are capped: with a target of 5, both
    // -1 and 7 read "5/5".
    int shown = progressValue == -1 ? part.target : std::min(progressValue, part.target);
    SetText(ProgressTask, fmt::format("{}/{}", shown, part.target));
    SetText(PriseTask, std::to_string(reward));
    SetFill(progressSprite, shown, part.target);
    // Exactly one of complete and progress is switched on; btn joins progress when the target is
    // reached but the reward is unclaimed.
    SetActive(complete, claimed);
    SetActive(progress, !claimed);
    SetActive(btn, claimable);
}

// The daily panel.

void DailyTaskBox::Describe(engine::Type<DailyTaskBox>& type) {
    type.Field("items", &DailyTaskBox::items)
        .Field("allTaskComplete", &DailyTaskBox::allTaskComplete)
        .Field("noTask", &DailyTaskBox::noTask)
        .Field("timerLabel", &DailyTaskBox::timerLabel)
        .Message("onBtn", &DailyTaskBox::onBtn);
}

void DailyTaskBox::Enable() { Show(); }

void DailyTaskBox::Show() {
    // Looked up afresh at each redraw, so the panel follows a reloaded list instead of holding on
    // to an old task.
    taskDesc = ActiveDaily();
    SetActive(noTask, !taskDesc);
    // This settles the case without a task; with one, ShowDaily then hides the rows that have no
    // part.
    for (const engine::Ref<UISubTaskItem>& item : items) {
        if (item) item->object()->SetActive(taskDesc != nullptr);
    }
    SetActive(allTaskComplete, taskDesc && taskDesc->isCompleted());
    if (taskDesc) TaskRows::ShowDaily(*taskDesc, items);
}

void DailyTaskBox::Update() {
    if (!timerLabel) return;
    std::int64_t now = data::TaskBox::Now();
    // Update can run many times a second; the text is rebuilt only when the second changes.
    if (now == _sec) return;
    _sec = now;
    // Counts down to the next multiple of 86400 seconds. At 82800 into the day 3600 remain, shown
    // as one hour; exactly on the boundary a full day remains, not 0. The double modulo keeps the
    // result in range for a negative clock value.
    timerLabel->SetText(Localize::Format("ui_task_next_daily", TimeLeft(kDay - ((now % kDay) + kDay) % kDay)));
}

// Serves the buttons of all rows. Without a daily task or a matching row the press is ignored.
void DailyTaskBox::onBtn() {
    std::optional<int> part = TaskRows::PressedPart(items);
    if (!taskDesc || !part) return;
    engine::Ref<DailyTaskBox> self(this);
    TaskClaims::ClaimDailyPart(taskDesc, *part, [self] {
        if (self) self->Show();
    });
    Show();
}

// Contracts.

void UIContractTaskItem::Describe(engine::Type<UIContractTaskItem>& type) {
    type.Base<UISubTaskItem>()
        .Field("silverLabel", &UIContractTaskItem::silverLabel)
        .Field("goldLabel", &UIContractTaskItem::goldLabel)
        .Field("timerLabel", &UIContractTaskItem::timerLabel)
        .Message("onBtn", &UIContractTaskItem::onBtn);
}

// Shows the part in config[0] and the first bonus entry. If the text is missing or does not parse,
// a default part is shown and the row stays, unlike in the daily panel.
void UIContractTaskItem::Set(const std::shared_ptr<data::TaskDesc>& task) {
    _td = task;
    if (!task) return;
    const engine::Value& text = task->config.empty() ? engine::Value() : task->config[0];
    std::optional<data::SubTaskDesc> part = text.isText() ? data::SubTaskDesc::Parse(text.AsText()) : std::nullopt;
    const std::vector<FastInventarCnt>& rewards = task->bonusFic();
    Show(part.value_or(data::SubTaskDesc{}), IntAt(task->progress, 0), rewards.empty() ? 0 : rewards[0].cnt,
         task->score > 0);
    // Replaces the bare count that Show has just written, so it must come after it. Without
    // rewards the label is emptied.
    SetText(PriseTask, rewards.empty() ? std::string() : TaskRows::RewardText(rewards[0].fi, rewards[0].cnt));
    SetText(silverLabel, std::to_string(task->money));
    SetText(goldLabel, std::to_string(task->gold));
    // Hiding the timer also stops the countdown, as Update returns while the label's object is
    // inactive.
    if (timerLabel) timerLabel->object()->SetActive(!task->isFinished());
}

void UIContractTaskItem::Update() {
    if (!_td || !_td->endDate || !timerLabel || !timerLabel->object()->active()) return;
    std::int64_t now = data::TaskBox::Now();
    if (now == _sec) return;
    _sec = now;
    timerLabel->SetText(TimeLeft(*_td->endDate - now));
}

void UIContractTaskItem::onBtn() {
    if (!_td || !_td->isFinished()) return;
    engine::Ref<UIContractTaskItem> self(this);
    TaskClaims::ClaimContract(_td, [self] {
        // Reads _td when the callback runs, so a row that was given another task in the meantime
        // shows that one.
        if (self) self->Set(self->_td);
    });
    Set(_td);
}

void ContractsTaskPage::Describe(engine::Type<ContractsTaskPage>& type) {
    type.Field("rowTemplate", &ContractsTaskPage::rowTemplate)
        .Field("grid", &ContractsTaskPage::grid)
        .Field("noContracts", &ContractsTaskPage::noContracts);
}

void ContractsTaskPage::Show() {
    tasksList.clear();
    // Taken once, so that all contracts are judged at the same moment.
    std::int64_t now = data::TaskBox::Now();
    for (const auto& task : ActiveTasks()) {
        if (task && task->grp_id == data::TaskDesc::CONTRACTS && data::TaskBox::CheckShowContract(*task, now))
            tasksList.push_back(task);
    }
    // Tested only after the list is filled, so tasksList is current even when there is nothing to
    // draw into.
    if (!grid || !rowTemplate) return;
    Clear(grid);
    // Starts from the stored id, so the marker can only grow: with 12 stored and contracts 9 and
    // 14 listed, 14 is written. With nothing stored it begins at -1.
    int seen = engine::Preferences::GetInt(kContractMarker, -1);
    for (std::size_t i = 0; i < tasksList.size(); ++i) {
        engine::Ref<engine::Object> made = engine::Instantiate(rowTemplate, grid);
        made->SetActive(true);
        made->SetName(fmt::format("contract{}", i));
        engine::Ref<UIContractTaskItem> row = made->Get<UIContractTaskItem>();
        if (!row) continue;
        row->Set(tasksList[i]);
        seen = std::max(seen, tasksList[i]->id);
    }
    engine::Preferences::SetInt(kContractMarker, seen);
    // Drawing the page counts as having seen the contracts, so the mark goes out even when the
    // list is empty.
    HotMarker::ToggleMark("contract", false);
    SetActive(noContracts, tasksList.empty());
    Reposition(grid);
}

// The tab.

void TasksMenu::Describe(engine::Type<TasksMenu>& type) {
    type.Field("strips", &TasksMenu::strips)
        .Field("daily", &TasksMenu::daily)
        .Field("contracts", &TasksMenu::contracts)
        .Message("InvalidateTasks", &TasksMenu::InvalidateTasks);
}

void TasksMenu::Enable() { InvalidateTasks(); }

void TasksMenu::InvalidateTasks() {
    // A hidden tab does no work; Enable calls this method again, so the tab catches up when it is
    // shown.
    if (!object()->active()) return;
    // Must come before the panels are drawn: DailyTaskBox and ContractsTaskPage read this list
    // through ActiveTasks.
    if (Velk::OH) Velk::OH->tasks = data::TaskBox::selectTasks();
    std::vector<data::TaskStoryDesc> groups = data::TaskBox::selectGroups();
    // Strips are filled by position, so groups other than these two have to go first or they would
    // take up a strip.
    std::erase_if(groups, [](const data::TaskStoryDesc& group) {
        return group.grp_id != data::TaskDesc::UNKNOWN_1 && group.grp_id != data::TaskDesc::UNKNOWN_2;
    });
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (!strips[i]) continue;
        // With one group left and two strips, the second strip is hidden. The test also keeps
        // groups[i] within bounds.
        bool shown = i < groups.size() && i < kStrips;
        strips[i]->object()->SetActive(shown);
        if (shown) strips[i]->Show(groups[i]);
    }
    if (daily) daily->Show();
    if (contracts) contracts->Show();
}

// The home view's task items.

void UITaskItem::Describe(engine::Type<UITaskItem>& type) {
    type.Field("label", &UITaskItem::label)
        .Field("newone", &UITaskItem::newone)
        .Message("OnClick", &UITaskItem::OnClick);
}

void UITaskItem::Invalidate() {
    SetText(label, desc ? Localize::T(desc->title) : Localize::T("ui_menu_tasks"));
    // Lit only between reaching the goal and completion, that is while the task is finished but
    // not yet completed.
    SetActive(newone, desc && desc->isFinished() && !desc->isCompleted());
}

void UITaskItem::OnClick() {
    if (desc) {
        TaskDialogBase::ShowTask(desc);
        return;
    }
    Lox2Menu::OpenTab(kTasksTab, true);
}

}  // namespace velk
