/*
 * Claims reached tasks: each claim marks the score at once, sends the task's id, score and
 * progress to the backend, and applies the answer when it comes. The claims share Send, which
 * hands the answer to a callback of their own, and that callback adds the silver first. Items of
 * story and daily tasks go through ShowRewards, a routine that opens one dialog after another,
 * while a contract's item is given directly. Each applied answer also sends the InvalidateTasks
 * message.
 */
#include "game/progression/task_claims.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/objects_holder_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/open_boxes_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "services/wire/task_goal.h"

namespace velk::TaskClaims {
namespace {

constexpr float kDialogWait = 1;  // seconds between looks at the received-item dialog
constexpr int kWeaponWithoutEnd = -1;

int IntAt(const engine::Array& values, std::size_t index) {
    // An index past the end, or a value that is no whole number, counts as 0.
    return index < values.size() ? data::TryConvert::StrictInt32(values[index]).value_or(0) : 0;
}

services::wire::RequestFields ClaimFields(const data::TaskDesc& task) {
    return {{"task", std::to_string(task.id)},
            {"score", std::to_string(task.score)},
            {"progress", data::TaskBox::EncodeProgress(task.progress)}};
}

/// Weapons are owned without end; everything else is added as the catalogue adds it.
void Give(FastInventar item, int count) {
    if (!Velk::IS) return;
    Velk::IS->GiveItem(item, item.type == InventarType::Weapons ? kWeaponWithoutEnd : count);
}

bool IsCase(FastInventar item) {
    // An item's num is its index into the item catalogue, so it is checked against the bounds, and
    // the entry for being there, before use. Without the inventory nothing counts as a case.
    if (item.type != InventarType::Items || !Velk::IS || item.num < 0) return false;
    const auto& items = Velk::IS->itemDesc;
    std::size_t at = static_cast<std::size_t>(item.num);
    return at < items.size() && items[at] && items[at]->itemType == ShopItemType::Cases;
}

void AddSilver(const engine::Value& answer) {
    if (Velk::GPS && answer.Has("money")) Velk::GPS->playerMoney += data::TryConvert::ToInt32(answer["money"]);
}

/// The first item of a reward text and its count, 1 when it does not read.
std::optional<std::pair<FastInventar, int>> FirstReward(const engine::Value& text) {
    std::vector<std::string> fields = engine::Split(text.ToString(), ';');
    if (fields.empty()) return std::nullopt;
    std::optional<FastInventar> item = FastInventar::Parse(fields[0]);
    if (!item) return std::nullopt;
    // A lone item without a count field also gives 1: "i3;5" is five of i3, "i3" is one.
    return std::pair{*item, fields.size() > 1 ? data::TryConvert::ToInt32(fields[1], 1) : 1};
}

void Send(int code, services::wire::RequestFields fields, std::function<void(const engine::Value&)> apply) {
    if (!Velk::GPS) return;
    Velk::GPS->RequestJSON(static_cast<ServerRequestCode>(code), std::move(fields),
                           JSONServerCallback(Velk::GPS.get(),
                                              [apply](const engine::Value& answer) {
                                                  // An answer that is no table is dropped whole:
                                                  // apply, and with it the caller's after, does not
                                                  // run, while the score marked before sending stays.
                                                  if (!answer.isTable()) return;
                                                  apply(answer);
                                              }),
                           false);
}

/// The rewards are shown one after another by a routine of the application state holder, which outlives the card or
/// dialog that claimed them, for the claim redraws the tasks tab.
void RunOnHolder(engine::Routine routine) {
    if (Velk::OH) Velk::OH->StartRoutine(std::move(routine));
}

void SendDone(std::string what) {
    GameParamsScript::SendAnalyticsMobile(
        "tasks", engine::Table{{engine::Value("tasks_complete"), engine::Value(std::move(what))}});
}

constexpr int kScore = static_cast<int>(ServerRequestCode::Score);
constexpr int kTask = static_cast<int>(ServerRequestCode::Task);

}  // namespace

bool CanClaimStory(const data::TaskDesc& task) {
    if (data::TaskBox::isMenuTask(static_cast<int>(task.type))) return false;
    return task.score <= 0 && IntAt(task.progress, 0) >= IntAt(task.config, 0);
}

std::pair<int, int> StoryProgress(const data::TaskDesc& task) {
    if (data::TaskBox::isMenuTask(static_cast<int>(task.type))) return {task.score > 0 ? 1 : 0, 1};
    int target = IntAt(task.config, 0);
    // Progress is capped at the target, and a claimed task shows as full whatever its counter
    // says. With a target of 20, a count of 23 shows 20 and a count of 7 shows 7.
    return {task.score > 0 ? target : std::min(IntAt(task.progress, 0), target), target};
}

std::vector<std::pair<FastInventar, int>> RewardPairs(std::string_view text) {
    std::vector<std::string> fields = engine::Split(text, ';');
    std::vector<std::pair<FastInventar, int>> pairs;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        // Unlike in TaskHelper::parseBonus, a repeated item is not merged: "i3;5;i3;2" gives two
        // pairs, each given and shown on its own.
        if (std::optional<FastInventar> item = FastInventar::Parse(fields[i])) {
            pairs.emplace_back(*item, data::TryConvert::ToInt32(fields[i + 1], 0));
        }
    }
    return pairs;
}

// The list is taken by value so that the routine holds its own copy across each co_await, when the
// caller's vector is long gone.
engine::Routine ShowRewards(std::vector<std::pair<FastInventar, int>> rewards) {
    for (const auto& [item, count] : rewards) {
        // The item is given before the dialog opens, so it does not depend on one being found.
        // Without a dialog the loop goes on to the next reward with no wait.
        Give(item, count);
        engine::Ref<CaseGiftDialog> dialog = Lox2UI::FindAndOpenDialog<CaseGiftDialog>(CaseGiftDialog::kName);
        if (!dialog) continue;
        dialog->fi = item;
        dialog->giveCnt = count;
        // The dialog names an item a case unless told that it is none.
        dialog->Open(!IsCase(item));
        // The reference is tested again after each wait, because the dialog may be gone by then.
        co_await engine::Seconds(kDialogWait);
        while (dialog && dialog->object()->active()) co_await engine::Seconds(kDialogWait);
    }
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

void ClaimStory(const std::shared_ptr<data::TaskDesc>& task, std::function<void()> after) {
    if (!task || !CanClaimStory(*task)) return;
    // The marker must be set before ClaimFields reads the score, so that the request carries it.
    // As a claimed score is positive, CanClaimStory then also refuses a second claim while the
    // first is under way.
    task->score = services::wire::kStoryClaimMarker;
    Send(kScore, ClaimFields(*task), [after](const engine::Value& answer) {
        AddSilver(answer);
        // Here after runs before the reward routine is started, so it can rely on the silver but
        // not on the items.
        if (after) after();
        if (answer.Has("bonus")) RunOnHolder(ShowRewards(RewardPairs(answer["bonus"].ToString())));
        Velk::SendMonoMessage("InvalidateTasks");
    });
}

void ClaimDailyPart(const std::shared_ptr<data::TaskDesc>& task, int part, std::function<void()> after) {
    // Only the part number is checked here; that the part is reached and still open is up to the
    // caller.
    if (!task || part < 0 || part >= 3) return;
    task->score |= 1 << part;
    // Counted now and captured by value, since the answer arrives later. With score 1 and part 2
    // the score becomes 5, two parts count as claimed and the report reads "2/3_daily_complete".
    int claimed = 0;
    for (std::size_t i = 0; i < task->config.size(); ++i) {
        if (!task->config[i].isNull() && (task->score & (1 << i)) != 0) ++claimed;
    }
    Send(kTask, ClaimFields(*task), [after, claimed](const engine::Value& answer) {
        AddSilver(answer);
        if (answer.Has("gift")) {
            std::string gifts = answer["gift"].isArray() ? std::string() : answer["gift"].ToString();
            // An array of gifts is joined into one reward text: "w12;1" and "i3;5" become
            // "w12;1;i3;5", so RewardPairs can read both forms alike.
            if (answer["gift"].isArray()) {
                for (const engine::Value& gift : answer["gift"].AsArray()) {
                    gifts += (gifts.empty() ? "" : ";") + gift.ToString();
                }
            }
            std::vector<std::pair<FastInventar, int>> rewards = RewardPairs(gifts);
            if (!rewards.empty()) RunOnHolder(ShowRewards(std::move(rewards)));
        }
        if (after) after();
        Velk::SendMonoMessage("InvalidateTasks");
        Velk::SendMonoMessage("ItemsCubesUpdate");
        SendDone(fmt::format("{0}/3_daily_complete", claimed));
    });
}

void ClaimContract(const std::shared_ptr<data::TaskDesc>& task, std::function<void()> after) {
    // A score other than 0 means that the contract was already claimed, so a second call does
    // nothing. Whether its target is reached is up to the caller.
    if (!task || task->score != 0) return;
    task->score = services::wire::kContractClaimMarker;
    Send(kScore, ClaimFields(*task), [after](const engine::Value& answer) {
        AddSilver(answer);
        if (answer.Has("bonus")) {
            if (std::optional<std::pair<FastInventar, int>> reward = FirstReward(answer["bonus"])) {
                Give(reward->first, reward->second);
            }
        }
        if (answer.Has("gift") && Velk::GPS) {
            std::vector<std::string> fields = engine::Split(answer["gift"].ToString(), ';');
            // Only the second field of the gift is used, as the amount to add; a gift without it
            // adds 1.
            Velk::GPS->playerMoney3 +=
                static_cast<float>(fields.size() > 1 ? data::TryConvert::ToInt32(fields[1], 1) : 1);
        }
        Velk::SendMonoMessage("InvalidateTasks");
        Velk::SendMonoMessage("ItemsCubesUpdate");
        SendDone("contract_complete");
        // Unlike in the story claim, after comes last here, when money and item have been handed
        // out and the update messages sent.
        if (after) after();
    });
}

}  // namespace velk::TaskClaims
