// The connection to the room: a lost one is rejoined up to three times with the pawns' state kept, else the battle
// ends as a network error; the pause marker, the battle's voice channel and the ping limit.
#include <utility>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/team_controllers.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr int kMostReconnects = 3;
constexpr int kVoiceSlot = 1;            // the chat service's slot of the battle's voice
constexpr int kDisconnectReport = 2404;  // the backend's request for a server-side disconnect
constexpr std::string_view kDisconnectByServerLogic = "DisconnectByServerLogic";
constexpr std::string_view kDisconnectDialog = "dialog_disconnect";

}  // namespace

void BattleControllerScript::OnDisconnectedFromKelvor() {
    RemoveBots();
    if (isLoadingWorldChanges && !OrdaneNetwork::offlineMode()) {
        LoadMainMenu();
        return;
    }
    if (gameTypeController) {
        // The loss stops the warm-up, which only the rejoined room may go on with.
        _warmupLost = _warmupLost || gameTypeController->isWarmup();
        gameTypeController->OnKelvorDisconnected();
    }
    // A battle that has ended is left from its result, not rejoined; an offline one has no room to rejoin.
    bool mayRejoin = !_endGame && !OrdaneNetwork::offlineMode() && _reconnectCnt < kMostReconnects;
    if (mayRejoin && OrdaneNetwork::ReconnectAndRejoin()) {
        rejoin = true;
        _reconnectCnt += 1;
        if (gameProcess == GameProcess::game) DisconnectDialog::ShowReconnect();
        return;
    }
    // Between rounds nothing restarts a round once the room is gone, so the battle ends there too.
    if (gameProcess == GameProcess::game || gameProcess == GameProcess::restart) EndGame(EndGameType::netError);
}

void BattleControllerScript::OnKelvorJoinRoomFailed() {
    if (rejoin) EndGame(EndGameType::netError);
}

void BattleControllerScript::OnJoinedRoom() {
    // The menus joined the battle's room before the battle began, so here a rejoin has brought it back. The lost room
    // took the own pawn with it, as it did on the other clients, and the player is back under a new actor number.
    if (!rejoin || _endGame || ps || !gameTypeController) return;
    gameTypeController->EnterAfterRejoin();
    if (std::exchange(_warmupLost, false)) gameTypeController->StartWarmup();
    // A spectator gets no pawn whose spawn would complete the rejoin.
    if (!ps) RejoinCompleted();
}

void BattleControllerScript::RejoinCompleted() {
    rejoin = false;
    _reconnectCnt = 0;
    engine::Ref<engine::Object> found = FindEndScreen(kDisconnectDialog);
    engine::Ref<DisconnectDialog> dialog = found ? found->Get<DisconnectDialog>() : engine::Ref<DisconnectDialog>();
    if (dialog && !dialog->cantReconnect) dialog->object()->SetActive(false);
}

void BattleControllerScript::OnConnectionFail(const engine::Value& cause) {
    if (cause.ToString() != kDisconnectByServerLogic) return;
    engine::Log("Connection fail");
    std::string players;
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        int serverId = row->pp ? std::atoi(row->pp->UserId().c_str()) : 0;
        players += "!" + ServerScript::GetServerCode(serverId, 8);
    }
    if (Velk::SS) {
        std::string room = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap->roomName : std::string();
        Velk::SS->Request(kDisconnectReport, {{"roomname", room}, {"plist", players}}, ServerCallback{}, false);
    }
    CMD_plist({});
}

void BattleControllerScript::ReconnectSerialize(bool write, PlayerScript& pawn) {
    int id = pawn.onlineId;
    engine::Ref<KelvorView> view = KelvorView::Find(id);
    if (pawn.viewType == 0) {
        if (write) {
            KelvorStream stream(true);
            if (!pawn.bot) pawn.OnReconnectSerialize(stream);
            pawn.OnKelvorSerializeView(stream, KelvorMessageInfo::ForView(view));
            _reconnectLocal[id] = stream.ToArray();
            return;
        }
        auto kept = _reconnectLocal.find(id);
        if (kept == _reconnectLocal.end()) return;
        KelvorStream stream(false, kept->second);
        if (!pawn.bot) pawn.OnReconnectSerialize(stream);
        pawn.OnKelvorSerializeView(stream, KelvorMessageInfo::ForView(view));
        _reconnectLocal.erase(kept);
        pawn.object()->SetPosition(pawn.correctPlayerPos);
        pawn.object()->SetRotation(pawn.correctPlayerRot);
        return;
    }
    if (!view) return;
    if (write) {
        if (view->lastOnSerializeDataReceived) _reconnectRemote[id] = *view->lastOnSerializeDataReceived;
        return;
    }
    auto kept = _reconnectRemote.find(id);
    if (kept == _reconnectRemote.end()) return;
    view->lastOnSerializeDataReceived = kept->second;
    _reconnectRemote.erase(kept);
}

void GameTypeControllerBase::EnterAfterRejoin() {
    if (Velk::BCS) Velk::BCS->EnterGame();
}

void TeamControllerBase::EnterAfterRejoin() {
    std::shared_ptr<KelvorPlayer> own = OrdaneNetwork::player();
    const engine::Value* kept = own ? own->CustomProperties().FindText("t") : nullptr;
    int team = kept && kept->isNumber() ? kept->AsInt() : -1;
    EnterGame(team == 0 || team == 1 ? team : DetectTeam());
}

void BattleControllerScript::OnApplicationPause(bool /*paused*/) {
    if (gameProcess != GameProcess::game) return;
    std::string map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap->mapName : std::string();
    int battles = Velk::GPS ? Velk::GPS->battleCount : 0;
    engine::Preferences::SetText("game_closed", fmt::format("{};{};{};game_closed;{}", _gameTypeStr, map, battles,
                                                            static_cast<int>(gameTime())));
}

std::string BattleControllerScript::VoiceChannelName(const std::string& roomName, std::optional<int> team) {
    std::string name = roomName;
    if (team) name += "-" + std::to_string(*team);
    return ChatManager::SafeEncodeRoomName(name);
}

void BattleControllerScript::RealJoinChannel() {
    if (OrdaneNetwork::offlineMode()) return;
    Room* room = OrdaneNetwork::room();
    if (!room) return;
    std::optional<int> team;
    if (gameMode == GameMode::teams && ps) team = ps->team;
    std::string name = VoiceChannelName(room->Name(), team);
    if (voiceChannel == name) return;
    IChatManager& chat = ChatManager::ChatInstance();
    if (voiceChannel) chat.DisconnectChannel(kVoiceSlot);
    chat.JoinChannel(kVoiceSlot, name);
    voiceChannel = name;
}

void BattleControllerScript::JoinChannel() {
    if (voiceChannel) RealJoinChannel();
    voiceJoinPending = true;
}

void BattleControllerScript::ChannelApplyMutes(bool audio, bool microphone) {
    if (voiceJoinPending && !(audio && microphone)) RealJoinChannel();
}

void BattleControllerScript::DisconnectChannel() {
    if (voiceChannel) ChatManager::ChatInstance().DisconnectChannel(kVoiceSlot);
}

}  // namespace velk
