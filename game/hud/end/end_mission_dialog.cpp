/*
 * Reports a won mission to the backend and, when the answer marks a first completion, shows its
 * rewards before the battle is left. ReportWin sends the report, onEndMission takes the answer and
 * either leaves or opens the dialog, and Enable fills the dialog once it becomes active. Open
 * stores the mission id, the record and the earlier best score before activating the object,
 * because Enable reads all three. The dialog's buttons and the cases that skip it all end in
 * EndBattleMenu::LeaveBattle.
 */
#include "game/hud/end/end_mission_dialog.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/platform/i_platform.h"
#include "game/progression/missions_menu.h"

namespace velk {
namespace {

constexpr std::string_view kDialog = "mission_end";
constexpr int kRepeatDivisor = 10;
// The reward type that Enable enters as a weapon; the other types are counted as items.
constexpr int kWeaponReward = 1;

}  // namespace

void EndMissionDialog::Describe(engine::Type<EndMissionDialog>& type) {
    type.Field("money1", &EndMissionDialog::money1)
        .Field("gold", &EndMissionDialog::gold)
        .Field("container", &EndMissionDialog::container)
        .Field("itemTemplate", &EndMissionDialog::itemTemplate)
        .Field("_missionId", &EndMissionDialog::_missionId)
        .Field("MAX_ITEMS_IN_GUIROW", &EndMissionDialog::MAX_ITEMS_IN_GUIROW)
        .Message("postAndExit", &EndMissionDialog::postAndExit)
        .Message("exitDialog", &EndMissionDialog::exitDialog);
}

void EndMissionDialog::ReportWin(int missionId, const EndGameStats& stats) {
    // The answer moves the mission's best score, so what it was before this battle is kept for the dialog.
    int bestBefore = data::MissionBox::FindMissionById(missionId).score;
    // The answer arrives later, so the lambda copies the id, the record and the old score; the
    // references passed in need not outlive this call.
    data::MissionBox::End(missionId, WonScore(stats),
                          engine::Callback<void(const data::MissionEndAnswer&)>(
                              Velk::SS.get(), [missionId, stats, bestBefore](const data::MissionEndAnswer& answer) {
                                  onEndMission(answer, missionId, stats, bestBefore);
                              }));
}

void EndMissionDialog::onEndMission(const data::MissionEndAnswer& answer, int missionId, const EndGameStats& stats,
                                    int bestBefore) {
    if (!answer.firsttime) return EndBattleMenu::LeaveBattle();
    engine::Ref<engine::Object> found = engine::FindObject(kDialog, engine::Search::All);
    engine::Ref<EndMissionDialog> dialog = found ? found->Get<EndMissionDialog>() : engine::Ref<EndMissionDialog>();
    if (!dialog) {
        engine::LogError("end of battle: the battle scene has no {}", kDialog);
        return EndBattleMenu::LeaveBattle();
    }
    dialog->Open(missionId, false, stats, bestBefore);
}

int EndMissionDialog::WonScore(const EndGameStats& stats) { return std::max(stats.deltaExp, 1); }

int EndMissionDialog::ShownMoney(const data::MissionDesc& mission, int bestBefore) {
    // A mission listed at 500 silver shows 500 while the earlier best score is 0, and 500 / 10 =
    // 50 once it is 1 or more. The integer division drops the remainder, so 505 also shows 50.
    return bestBefore >= 1 ? mission.listMoney / kRepeatDivisor : mission.listMoney;
}

int EndMissionDialog::ShownGold(const data::MissionDesc& mission, int bestBefore) {
    return bestBefore >= 1 ? 0 : mission.listGold;
}

void EndMissionDialog::Open(int missionId, bool, const EndGameStats& endGameStats, int bestBefore) {
    _missionId = missionId;
    _endGameStats = endGameStats;
    _bestBefore = bestBefore;
    object()->SetActive(true);
}

void EndMissionDialog::Enable() {
    data::MissionDesc mission = data::MissionBox::FindMissionById(_missionId);
    // The look-up can answer an unknown id with another mission, so the id is compared; on a
    // mismatch nothing is shown, granted or reported.
    if (mission.id != _missionId) return;
    ShowMissionRewards(mission, itemTemplate, container);
    if (money1) money1->SetText(std::to_string(ShownMoney(mission, _bestBefore)));
    if (gold) {
        int paid = ShownGold(mission, _bestBefore);
        gold->SetText(std::to_string(paid));
        if (engine::Ref<engine::Object> row = gold->object()->parent()) row->SetActive(paid > 0);
    }
    // The profile holds the rewards at once; the backend paid them with the report.
    if (GameParamsScript* profile = Velk::GPS.get(); profile && mission.bonus) {
        for (const auto& [thing, count] : *mission.bonus) {
            // A weapon is marked in its expiry slot and not counted, while other items add to what
            // is held: 2 in the slot and a count of 3 make 5. Ids outside the profile's lists are
            // skipped.
            if (thing.type == kWeaponReward && engine::IsIndexOf(profile->inventarWeaponsExpireTime, thing.id)) {
                profile->inventarWeaponsExpireTime[static_cast<std::size_t>(thing.id)] = 1;
            } else if (thing.type != kWeaponReward && engine::IsIndexOf(profile->inventarItems, thing.id)) {
                profile->inventarItems[static_cast<std::size_t>(thing.id)] += count;
            }
        }
    }
    // A second report is answered with the kept one, which brings the mission's and the task's scores up to date.
    data::MissionBox::End(_missionId, WonScore(_endGameStats), {});
}

void EndMissionDialog::postAndExit() {
    // Without Velk::SN nothing is posted, but the button still closes the dialog and leaves.
    if (Velk::SN) Velk::SN->PostMissionOnWall(_missionId);
    exitDialog();
}

void EndMissionDialog::exitDialog() {
    object()->SetActive(false);
    EndBattleMenu::LeaveBattle();
}

}  // namespace velk
