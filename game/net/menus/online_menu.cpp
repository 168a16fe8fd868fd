#include "game/net/menus/online_menu.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/ordane_network.h"

namespace velk {

namespace {

int PlayerLevel() { return Velk::GPS ? Velk::GPS->playerLevel() : 1; }

bool Inside(engine::Ref<engine::Object> object, const engine::Object& ancestor) {
    for (; object; object = object->parent())
        if (object.get() == &ancestor) return true;
    return false;
}

}  // namespace

void OnlineModePlay::Describe(engine::Type<OnlineModePlay>& type) {
    type.Field("ModeInPlayMenu", &OnlineModePlay::ModeInPlayMenu)
        .Field("needLevel", &OnlineModePlay::needLevel)
        .Field("startButton", &OnlineModePlay::startButton)
        .Field("Ranglock", &OnlineModePlay::Ranglock)
        .Field("servers", &OnlineModePlay::servers)
        .Field("players", &OnlineModePlay::players)
        .Field("lockLabel", &OnlineModePlay::lockLabel);
}

void OnlineModePlay::Start() {
    bool locked = CheckLock();
    if (startButton)
        if (auto button = startButton->Get<engine::Button>()) button->SetIsEnabled(!locked);
    if (Ranglock) Ranglock->SetActive(locked);
    if (lockLabel) lockLabel->SetText(Localize::Format("ui_needlvlformode", needLevel));
}

bool OnlineModePlay::CheckLock() const { return PlayerLevel() < needLevel; }

void OnlineMenu::Describe(engine::Type<OnlineMenu>& type) {
    type.Field("Gamemodes", &OnlineMenu::Gamemodes)
        .Field("onlineLabel", &OnlineMenu::onlineLabel)
        .Message("onGameTypeClick", &OnlineMenu::onGameTypeClick)
        .Message("onMatchMake", &OnlineMenu::onMatchMake)
        .Message("OnReceivedRoomListUpdate", &OnlineMenu::OnReceivedRoomListUpdate)
        .Message("OnJoinedLobby", &OnlineMenu::OnJoinedLobby);
}

void OnlineMenu::Enable() {
    if (OnlineManager::Instance) OnlineManager::Instance->Connect();
    valid = false;
}

void OnlineMenu::Update() {
    if (onlineLabel) {
        onlineLabel->SetText(OrdaneNetwork::connectedAndReady() ? Localize::T("ui_online_connected")
                                                                : Localize::T("ui_online_connecting"));
    }
    Recount();
}

void OnlineMenu::Recount() {
    if (valid) return;
    for (const engine::Ref<OnlineModePlay>& tile : Gamemodes) {
        if (!tile) continue;
        int rooms = 0, people = 0;
        for (const RoomInfo& room : OrdaneNetwork::GetRoomList()) {
            std::optional<RoomKey::Decoded> kind = RoomKey::Decode(room.name);
            if (!kind || kind->gameType != tile->ModeInPlayMenu) continue;
            ++rooms;
            people += room.playerCount;
        }
        bool shown = !tile->CheckLock();
        if (tile->players) {
            tile->players->SetText(Localize::Format("ui_gametypeplayers", people));
            tile->players->object()->SetActive(shown);
        }
        if (tile->servers) {
            tile->servers->SetText(Localize::Format("ui_gametypeservers", rooms));
            tile->servers->object()->SetActive(shown);
        }
    }
    valid = true;
}

void OnlineMenu::onGameTypeClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    if (!pressed || !OnlineManager::Instance) return;
    for (const engine::Ref<OnlineModePlay>& tile : Gamemodes) {
        if (!tile || !Inside(pressed->object(), *tile->object())) continue;
        valid = false;
        if (tile->CheckLock()) return;
        OnlineManager::Instance->QuickPlay(tile->ModeInPlayMenu);
        return;
    }
}

void OnlineMenu::onMatchMake() {
    if (OnlineManager::Instance) OnlineManager::Instance->QuickPlay(-1);
}

}  // namespace velk
