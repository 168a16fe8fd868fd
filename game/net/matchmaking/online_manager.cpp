#include "game/net/matchmaking/online_manager.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/backend/service_start.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/net/realtime_peer.h"
#include "game/platform/i_platform.h"
#include "game/social/clans.h"

namespace velk {

using engine::Table;
using engine::Value;

namespace {

constexpr float kReconnectWindow = 120;  // seconds in which a disconnection of our own ends nothing
constexpr int kSurvival = 1;
constexpr int kMission = 5;
constexpr int kSurvivalTtl = 10000;  // milliseconds
constexpr int kPlayerTtl = 60000;

int ClanId() { return Velk::GPS && Velk::GPS->clan() ? Velk::GPS->clan()->id : 0; }

/// The realtime server that this run's services named, as the settings of the peer.
std::shared_ptr<RealtimeSettings> ServiceSettings() {
    const ServiceStart& start = GetServiceStart();
    if (start.realtimePort <= 0) return nullptr;
    auto settings = std::make_shared<RealtimeSettings>();
    settings->Address = start.realtimeHost;
    settings->Port = static_cast<std::uint16_t>(start.realtimePort);
    settings->priority = 1;
    return settings;
}

std::string QueryPair(std::string_view key, std::string_view value) {
    return engine::UrlEncode(key) + "=" + engine::UrlEncode(value);
}

}  // namespace

void OnlineManager::Describe(engine::Type<OnlineManager>& type) {
    type.Field("newGamePlayersMax", &OnlineManager::newGamePlayersMax)
        .Field("popup", &OnlineManager::popup)
        .Message("CancelPopup", &OnlineManager::CancelPopup)
        .Message("OnConnectedToKelvor", &OnlineManager::OnConnectedToKelvor)
        .Message("OnJoinedRoom", &OnlineManager::OnJoinedRoom)
        .Message("OnKelvorJoinRoomFailed", &OnlineManager::OnKelvorJoinRoomFailed)
        .Message("OnKelvorCreateRoomFailed", &OnlineManager::OnKelvorCreateRoomFailed);
}

void OnlineManager::Wake() {
    Instance = this;
    clanId = ClanId();
}

void OnlineManager::Update() {
    if (ClanId() != clanId && OrdaneNetwork::connectedAndReady()) {
        clanId = ClanId();
        SetPlayerCustomProps();
    }
    if (popup && popup->activeSelf() && !processName.empty()) {
        if (!process.running()) ShowPopup(false);
        if (OrdaneNetwork::connectionState() == ConnectionState::Disconnected && reconnectTimeout < engine::Time::now())
            EndAllActivity(true);
    }
}

void OnlineManager::StartProcess(std::string name, engine::Routine routine) {
    process.Stop();
    leaveOnJoin = false;
    processName = std::move(name);
    process = StartRoutine(std::move(routine));
}

void OnlineManager::ShowPopup(bool shown) {
    if (popup) popup->SetActive(shown);
}

void OnlineManager::Connect() {
    if (process.running()) return;
    StartProcess("_Connect", _Connect());
}

void OnlineManager::joinRoom(const std::string& name) {
    ShowPopup(true);
    StartProcess("_JoinRoom", _JoinRoom(name));
}

void OnlineManager::CreateRoom(RoomCreateOptions options) {
    ShowPopup(true);
    StartProcess("_CreateRoom", _CreateRoom(std::move(options)));
}

void OnlineManager::EndAllActivity(bool leaveRoom) {
    if (leaveRoom && OrdaneNetwork::room()) OrdaneNetwork::LeaveRoom(false);
    // A join that the server has not answered yet would otherwise land the player in a room after all.
    if (leaveRoom && !OrdaneNetwork::room() && process.running()) leaveOnJoin = true;
    process.Stop();
    StopAllRoutines();
    ShowPopup(false);
}

void OnlineManager::CancelPopup() {
    std::vector<engine::Action> handlers = std::exchange(OnCancel, {});
    for (engine::Action& handler : handlers) handler();
    EndAllActivity(true);
}

void OnlineManager::ConnectUsingSettings() {
    if (OrdaneNetwork::offlineMode()) OrdaneNetwork::SetOfflineMode(false);
    clanId = ClanId();
    if (auto settings = ServiceSettings()) OrdaneNetwork::SwitchSettings(settings);
    std::string name = Velk::GPS ? Velk::GPS->playerName : std::string();
    if (Velk::GPS && Velk::GPS->clan()) name = "[" + engine::ToUpper(Velk::GPS->clan()->shortName) + "]" + name;
    OrdaneNetwork::SetPlayerName(name);
    SetPlayerCustomProps();
    std::string id = Velk::SS ? std::to_string(Velk::SS->serverId()) : std::string();
    std::string get = QueryPair("id", id);
    get += "&" + QueryPair("uid", Velk::SN ? Velk::SN->playerUID() : std::string());
    get += "&" + QueryPair("token", Velk::SS ? Velk::SS->secret_token : std::string());
    get += "&" + QueryPair("v", OrdaneNetwork::gameVersion());
    get += "&" + QueryPair("from", Velk::SS ? Velk::SS->phpServer : std::string());
    OrdaneNetwork::SetAuthValues({CustomAuthenticationType::Custom, std::move(get), id});
    OrdaneNetwork::ConnectUsingSettings(OrdaneNetwork::gameVersion().empty() ? "1" : OrdaneNetwork::gameVersion());
}

engine::Routine OnlineManager::_Connect() {
    if (OrdaneNetwork::offlineMode()) {
        OrdaneNetwork::Disconnect();
        co_await engine::NextFrame();
    }
    if (!OrdaneNetwork::connected()) {
        ConnectUsingSettings();
        ShowPopup(true);
    }
    while (!OrdaneNetwork::connectedAndReady()) {
        engine::Log("online: {}", ClientStateName(OrdaneNetwork::connectionStateDetailed()));
        co_await engine::Seconds(1);
    }
    SetPlayerCustomProps();
    co_await engine::Seconds(1);
    if (processName == "_Connect") {
        ShowPopup(false);
        processName.clear();
    }
}

engine::Routine OnlineManager::_JoinRoom(std::string name) {
    if (!OrdaneNetwork::connectedAndReady()) co_await _Connect();
    if (!OrdaneNetwork::JoinRoom(name)) {
        ShowPopup(false);
        co_return;
    }
    co_await _WaitTillInRoom();
}

engine::Routine OnlineManager::_WaitTillInRoom() {
    while (!OrdaneNetwork::room()) co_await engine::NextFrame();
    ShowPopup(false);
}

engine::Routine OnlineManager::_CreateRoom(RoomCreateOptions options) {
    engine::Log("New server, gameType={} mapNum={}", options.newGameType, options.newGameMap);
    if (options.offline) {
        reconnectTimeout = engine::Time::now() + kReconnectWindow;
        OrdaneNetwork::Disconnect();
        co_await engine::NextFrame();
        OrdaneNetwork::SetOfflineMode(true);
    } else if (!OrdaneNetwork::connectedAndReady()) {
        co_await _Connect();
    }
    JoinOrCreateRoom(options);
    co_await _WaitTillInRoom();
    co_await engine::Seconds(1);
}

void OnlineManager::JoinOrCreateRoom(const RoomCreateOptions& options) {
    int levelIndex = Velk::GPS ? Velk::GPS->playerLevelIndex : 0;
    std::string roomName =
        options.roomName.value_or(RoomKey::Encode(std::nullopt, options.newGameType, options.subGameType, levelIndex));
    Table properties;
    if (options.newGameMap != RoomCreateOptions::kNoMap) properties.Set("m", options.newGameMap);
    properties.Set("mcfg", Value());
    properties.Set("r", Velk::GPS ? Velk::GPS->playerRating : 0);
    Value pw = RoomKey::PackPassword(roomName, options.roomPassword, options.ids);
    if (!pw.isNull()) properties.Set(std::string(RoomCustomProperties::PASSWORD), pw);
    if (options.newGameType != kSurvival && options.newGameType != kMission)
        properties.Set(std::string(RoomCustomProperties::WARMUP), 0.0);
    if (options.offline) {
        if (OrdaneNetwork::connected() && !OrdaneNetwork::offlineMode()) OrdaneNetwork::Disconnect();
        OrdaneNetwork::SetOfflineMode(true);
    }
    int places = Instance ? Instance->newGamePlayersMax : 10;
    std::vector<std::string> expected = options.ids;
    if (options.numSpectator > 0) {
        places += options.numSpectator;
        properties.Set("spectator", Velk::SN ? Velk::SN->playerUID() : std::string());
        if (expected.empty() && Velk::SS) expected.push_back(std::to_string(Velk::SS->serverId()));
    }
    RoomOptions room;
    room.CustomRoomProperties = std::move(properties);
    room.CustomRoomPropertiesForLobby = {"m", "pw", "r"};
    room.MaxPlayers =
        static_cast<std::uint8_t>(std::clamp(options.subGameType == SubGameType::BotPve ? places / 2 : places, 0, 255));
    room.PlayerTtl = options.newGameType == kSurvival ? kSurvivalTtl : kPlayerTtl;
    room.IsVisible = options.isVisible;
    OrdaneNetwork::JoinOrCreateRoom(roomName, room, expected);
}

void OnlineManager::SetPlayerCustomProps() {
    Table properties;
    if (GameParamsScript* gps = Velk::GPS.get()) {
        properties.Set("l", static_cast<std::int16_t>(gps->playerLevelIndex));
        properties.Set("r0", static_cast<std::int16_t>(gps->playerRating));
        properties.Set("wr", static_cast<std::int16_t>(gps->playerWinrate()));
        properties.Set("sig", gps->InventorySignature);
        if (gps->clan()) properties.Set("clan", gps->clan()->id);
    }
    properties.Set("@w", "-");
    if (OrdaneNetwork::player()->CustomProperties().Has(Value("t"))) properties.Set("t", Value());
    OrdaneNetwork::SetPlayerCustomProperties(Value(std::move(properties)));
}

std::string OnlineManager::CurrentRoomPasswordDigest(bool& invited) {
    Room* room = OrdaneNetwork::room();
    if (!room) return {};
    const Value* pw = room->CustomProperties().Find(Value(RoomCustomProperties::PASSWORD));
    if (!pw) return {};
    return RoomKey::DigestOf(*pw, Velk::SS ? Velk::SS->serverId() : 0, invited);
}

void OnlineManager::OnConnectedToKelvor() { engine::Log("Connected as : {} ", OrdaneNetwork::player()->UserId()); }

void OnlineManager::OnJoinedRoom() {
    if (!std::exchange(leaveOnJoin, false)) return;
    engine::Log("online: the join was cancelled, so the room is left again");
    OrdaneNetwork::LeaveRoom(false);
}

void OnlineManager::OnKelvorJoinRoomFailed() {
    leaveOnJoin = false;
    StopAllRoutines();
    process.Stop();
    ShowPopup(false);
}

void OnlineManager::OnKelvorCreateRoomFailed() {
    StopAllRoutines();
    ShowPopup(false);
}

}  // namespace velk
