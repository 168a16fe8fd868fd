/*
 * Fills the tab from a copy of one MissionBox record. Enable refreshes the list and picks an
 * index; display, which the arrows and UnlockEvent also go through, copies the record at that
 * index into mi and writes the widgets from it. The counter, the play button and the unlock button
 * then work from mi, so a change in the list reaches them only through another display.
 */
#include "game/progression/mission_tab.h"

#include "engine/base/format.h"
#include "engine/render/texture.h"
#include "engine/widgets/label.h"
#include "game/core/text/localize.h"
#include "game/hud/hud_values.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/progression/missions_menu.h"
#include "game/progression/unlock_dialog.h"
#include "game/ui/framework/dialogs.h"

namespace velk {

namespace {

constexpr float kCounterDelay = 0.1f;  // seconds
constexpr float kCounterPeriod = 0.5f;
constexpr std::string_view kUnlockDialog = "dialog_unlock_mission";
constexpr int kMissionGameType = 5;

// The static empty value gives the returned reference something to refer to while there is no
// OnlineManager.
const std::optional<std::vector<RoomsInfo>>& ListedRooms() {
    static const std::optional<std::vector<RoomsInfo>> none;
    return OnlineManager::Instance ? OnlineManager::Instance->rooms : none;
}

bool IsMissionRoom(const RoomsInfo& room) {
    return room.gameType == kMissionGameType && room.hasMap() && room.roomMapNumber < 0;
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void MissionTab::Describe(engine::Type<MissionTab>& type) {
    type.Field("title", &MissionTab::title)
        .Field("desc", &MissionTab::desc)
        .Field("mission", &MissionTab::mission)
        .Field("money", &MissionTab::money)
        .Field("gold", &MissionTab::gold)
        .Field("missionType", &MissionTab::missionType)
        .Field("preview", &MissionTab::preview)
        .Field("play", &MissionTab::play)
        .Field("mlock", &MissionTab::mlock)
        .Field("players", &MissionTab::players)
        .Field("stars", &MissionTab::stars)
        .Field("rewardTemplate", &MissionTab::rewardTemplate)
        .Field("rewards", &MissionTab::rewards)
        .Field("index", &MissionTab::index)
        .Message("onLeft", &MissionTab::onLeft)
        .Message("onRight", &MissionTab::onRight)
        .Message("onPlay", &MissionTab::onPlay)
        .Message("onUnlock", &MissionTab::onUnlock)
        .Message("UnlockEvent", &MissionTab::UnlockEvent);
}

void MissionTab::Start() {
    CallRepeatedly(kCounterDelay, kCounterPeriod, [this] { UpdateCounter(); });
}

int MissionTab::OpeningIndex(const std::optional<std::vector<RoomsInfo>>& rooms) {
    if (rooms) {
        for (const RoomsInfo& room : *rooms) {
            if (!IsMissionRoom(room)) continue;
            // Undoes the negation of the room's map number: map -3 gives id 3, and indexOf turns
            // the record found into the list position that display takes.
            int found =
                data::MissionBox::indexOf(data::MissionBox::FindMissionById(static_cast<int>(-room.roomMapNumber)));
            if (found >= 0) return found;
        }
    }
    return data::MissionBox::selectMissionId();
}

int MissionTab::PlayersIn(const std::vector<RoomsInfo>& rooms, int missionId) {
    int count = 0;
    for (const RoomsInfo& room : rooms) {
        // The id is widened before it is negated, since negating the lowest int would overflow.
        // Rooms of 2 and 3 players on map -4 give 5 for mission 4.
        if (room.hasMap() && room.roomMapNumber == -static_cast<std::int64_t>(missionId)) count += room.players;
    }
    return count;
}

void MissionTab::Enable() {
    // Must come before display, which copies the open flag and the rewards that this sets.
    data::MissionBox::updateMissions();
    if (data::MissionBox::missions().empty()) return;
    index = OpeningIndex(ListedRooms());
    display(index);
}

void MissionTab::display(int at) {
    if (data::MissionBox::missions().empty()) return;
    // Kept as given, unwrapped: three presses of the left arrow from 0 leave -3 here, and
    // selectMission wraps it at each lookup.
    index = at;
    mi = data::MissionBox::selectMission(index);
    SetShown(mlock, !mi.enabled);
    SetShown(play, mi.enabled);
    if (title) title->SetText(Localize::T(mi.title));
    if (desc) desc->SetText(Localize::T(mi.desc));
    if (mission) mission->SetText(data::MissionBox::GetMissionDesc(mi));
    ShowMissionKind(mi, missionType);
    if (preview) preview->texture = mi.ico.empty() ? nullptr : engine::Texture::Load(mi.ico);
    if (players) players->object()->SetActive(!mi.offline);
    ShowMissionStars(mi, stars);
    ShowRewards();
    // Without this the count of the mission shown before would stay until the next timed update,
    // up to half a second.
    UpdateCounter();
}

void MissionTab::ShowRewards() {
    if (money) money->SetText(std::to_string(mi.money));
    if (gold) {
        gold->SetText(std::to_string(mi.gold));
        // Hides the label's parent, so that whatever shares it goes too when no gold is paid, as
        // for a repeat.
        if (engine::Ref<engine::Object> parent = gold->object()->parent()) parent->SetActive(mi.gold > 0);
    }
    ShowMissionRewards(mi, rewardTemplate, rewards);
}

void MissionTab::UpdateCounter() {
    const std::optional<std::vector<RoomsInfo>>& rooms = ListedRooms();
    if (!players || !rooms) return;
    players->SetValue(engine::Value(Localize::Format("ui_gametypeplayers", PlayersIn(*rooms, mi.id))));
}

void MissionTab::onPlay() {
    if (OnlineManager::Instance && mi.enabled) OnlineManager::Instance->PlayMission(mi);
}

void MissionTab::onUnlock() {
    engine::Ref<UnlockMissionDialog> dialog = Lox2UI::FindDialog<UnlockMissionDialog>(kUnlockDialog);
    if (!dialog) return;
    // Set before the dialog opens, so that it is in place by then; mission 7 gives "m7".
    dialog->itemCode = fmt::format("m{}", mi.id);
    Lox2UI::FindAndOpenDialog(kUnlockDialog);
}

// mi is a copy, so refreshing the list alone would leave the lock on screen; display takes the
// record again at the same index.
void MissionTab::UnlockEvent() {
    data::MissionBox::updateMissions();
    display(index);
}

}  // namespace velk
