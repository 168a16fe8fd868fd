// The squad's side of matchmaking: the master asks for the whole squad, the members wait, and then follow him into
// the room that he names.

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "game/core/text/localize.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/popup_online.h"
#include "game/net/ordane_network.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr float kFakeWait = 120;       // seconds that a member waits for his master's room
constexpr float kRoomAppearWait = 10;  // seconds for the master's room to show in the list
constexpr float kRoomListLook = 0.2f;  // seconds between two looks
constexpr int kSquadChannel = 2;

}  // namespace

void OnlineManager::QuickPlaySquad(int type, KeyCallback ended, KeyCallback started, int playersCount, int) {
    gameType = type < 0 ? 0 : type;
    engine::Log("START SQUAD MATCHMAKE. PLAYERS COUNT: {}", playersCount);
    ShowPopup(true);
    StartProcess("_NewMatchMake", _NewMatchMake());
    // After the start, which forgets the callbacks of a matchmaking that ran before.
    squadEnded = std::move(ended);
    squadStarted = std::move(started);
    squadPlayers = playersCount;
}

void OnlineManager::QuickPlayFake(int type) {
    gameType = type;
    StartProcess("_FakeLoop", _FakeLoop());
}

engine::Routine OnlineManager::_FakeLoop() {
    if (engine::Ref<PopupOnline> panels = popup ? popup->Get<PopupOnline>() : engine::Ref<PopupOnline>())
        panels->MatchmakePopup();
    ShowPopup(true);
    co_await engine::Seconds(kFakeWait);
}

void OnlineManager::joinAnyRoom(int region, std::string room) {
    StartProcess("_JoinAnyRoom", _JoinAnyRoom(region, std::move(room)));
}

engine::Routine OnlineManager::_JoinAnyRoom(int region, std::string room) {
    // The master's room is in his region; one that the login did not list ends the process there.
    co_await _ConnectRegion(region);
    if (!OrdaneNetwork::connectedAndReady()) co_return;
    ShowPopup(true);
    auto found = std::make_shared<bool>(false);
    co_await _WaitForRoomToAppear(room, kRoomAppearWait, found);
    if (!*found) {
        engine::LogWarning("Room '{}' has not appeared within {} seconds!", room, kRoomAppearWait);
        EndAllActivity(true);
        ChatManager::ChatInstance().SendTextMessage(kSquadChannel, Localize::T("qd_chatoutsquad"), "", "");
        if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->LeaveSquad();
        co_return;
    }
    OrdaneNetwork::SetPlayerCustomProperties(engine::Value(engine::Table{{"t", engine::Value()}}));
    co_await _JoinRoom(room);
}

engine::Routine OnlineManager::_WaitForRoomToAppear(std::string room, float seconds, std::shared_ptr<bool> found) {
    for (float waited = 0; waited < seconds; waited += kRoomListLook) {
        for (const RoomInfo& listed : OrdaneNetwork::GetRoomList()) {
            if (listed.name != room) continue;
            *found = true;
            co_return;
        }
        co_await engine::Seconds(kRoomListLook);
    }
}

}  // namespace velk
