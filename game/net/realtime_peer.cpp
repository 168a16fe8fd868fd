// Connecting, logging in, losing the connection and the per-frame drive of RealtimePeer.
#include "game/net/realtime_peer.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "services/realtime/client/realtime_client.h"

namespace velk {

using engine::Table;
using engine::Value;
using services::realtime::RealtimeClient;

// Takes a RealtimePeer from connecting to the lobby or back into a lost room, and drives it from
// frame to frame. ConnectAsSetup makes a client and registers the listeners; from there the
// library's events lead on, OnConnection to the login and OnLogin to the lobby or, while rejoining
// is set, to Rejoin. UpdatePeer hands on stored and new events and runs the view pass when it is
// due. State and rejoining are shared by these steps, so they are set before the call or message
// that may lead to the next one.
std::unique_ptr<NetworkingPeerBase> RealtimeSettings::CreatePeer(const std::string& playerName) const {
    return std::make_unique<RealtimePeer>(*this, playerName);
}

std::string RealtimeSettings::ToString() const {
    return "RealtimeSettings: " + Address + ":" + std::to_string(Port) + " zone " + zone;
}

RealtimePeer::RealtimePeer(RealtimeSettings mySettings, const std::string& playerName)
    : NetworkingPeerBase(playerName), settings(std::move(mySettings)) {}

RealtimePeer::~RealtimePeer() = default;

// The seconds go through a 64-bit integer because converting a floating value too large for an int
// is undefined. The narrowing then wraps, first after about 24.8 days (2^31 ms).
int RealtimePeer::TickCount() {
    return static_cast<int>(static_cast<std::int64_t>(engine::Time::unscaledNow() * 1000));
}

// A missing client and one that is neither connecting nor connected both count as Disconnected, so
// any other result means that rts is set.
PeerStateValue RealtimePeer::PeerState() const {
    if (!rts) return PeerStateValue::Disconnected;
    if (rts->IsConnecting()) return PeerStateValue::Connecting;
    if (rts->IsConnected()) return PeerStateValue::Connected;
    return PeerStateValue::Disconnected;
}

bool RealtimePeer::ConnectAsSetup() {
    // The old client is parked, not destroyed, because destroying it would pull the running
    // listener away from under itself. The next UpdatePeer frees it.
    if (rts) retired = std::move(rts);  // its own listener may be what reconnects
    rts = std::make_unique<RealtimeClient>();
    // Registered before Connect, so that no early event is missed.
    RegisterListeners();
    ServerAddress = settings.Address + ":" + std::to_string(settings.Port);
    rts->Connect({.host = settings.Address, .port = settings.Port, .zone = settings.zone, .debug = settings.debug});
    if (rts) State = ClientState::ConnectingToMasterserver;
    // True means only that the attempt has begun; its outcome arrives in OnConnection.
    return true;
}

bool RealtimePeer::ReconnectAndRejoin() {
    // Without the parameters of an earlier join there is no room to return to, and Rejoin relies
    // on this check when it reads the cache.
    if (!enterRoomParamsCache) return false;
    // The others have already dropped the lost player's objects, and the room's cache brings theirs back.
    for (const auto& [actor, player] : std::map(mActors)) DestroyPlayerObjects(actor, true);
    LeftRoomCleanup();
    // Set before connecting, since OnConnection and OnLogin choose their path by it.
    rejoining = true;
    return ConnectAsSetup();
}

void RealtimePeer::Rejoin() {
    rejoining = false;
    // Works on a copy, so the cached parameters keep their own settings for a later rejoin. With
    // creation off, a room that has gone gives a failed join instead of a new, empty room.
    EnterRoomParams params = *enterRoomParamsCache;
    params.CreateIfNotExists = false;
    params.RejoinOnly = true;
    // The properties as they are now, not as they were at the first join.
    params.PlayerProperties = localPlayer->CustomProperties();
    OpJoinRoom(params);
}

void RealtimePeer::RejoinFailed() {
    rejoining = false;
    engine::LogWarning("realtime: the lost room could not be rejoined");
    SendMonoMessage(OrdaneNetworkingMessage::OnKelvorJoinRoomFailed);
}

void RealtimePeer::RegisterListeners() {
    RealtimeClient& client = *rts;
    // The helper's references serve only during this method. Each listener keeps this and its
    // handler by value, so it can run long after the method has returned.
    auto on = [&](std::string type, void (RealtimePeer::*handler)(const Value&)) {
        client.AddEventListener(std::move(type), [this, handler](const Value& event) { (this->*handler)(event); });
    };
    on("connection", &RealtimePeer::OnConnection);
    client.AddEventListener("login", [this](const Value&) { OnLogin(); });
    on("loginError", &RealtimePeer::OnLoginError);
    client.AddEventListener("connectionLost", [this](const Value&) { OnConnectionLost(); });
    on("roomJoin", &RealtimePeer::OnRoomJoined);
    on("roomJoinError", &RealtimePeer::OnRoomJoinError);
    on("roomCreationError", &RealtimePeer::OnRoomCreationError);
    on("userEnterRoom", &RealtimePeer::OnUserEnterRoom);
    on("userExitRoom", &RealtimePeer::OnUserExitRoom);
    on("roomVariablesUpdate", &RealtimePeer::OnRoomVariablesUpdate);
    on("userVariablesUpdate", &RealtimePeer::OnUserVariablesUpdate);
    on("extensionResponse", &RealtimePeer::OnExtensionResponse);
    // SetServerTime adds half of this value to the server's stamps.
    client.AddEventListener("pingPong", [this](const Value& event) { RoundTripTime = event["lagValue"].AsInt(); });
}

void RealtimePeer::OnConnection(const Value& event) {
    if (!event["success"].AsBool()) {
        // Callers wait with time-outs of their own, but a battle that rejoins waits for this word.
        State = ClientState::Disconnected;
        if (rejoining) RejoinFailed();
        return;
    }
    engine::Log("realtime: connected to {}:{}", settings.Address, settings.Port);
    std::string name = AuthValues.UserId;
    // A player without a user id logs in under a random number. Nothing here checks whether
    // another guest has drawn the same one.
    if (name.empty()) name = std::to_string(engine::Rng().Range(10000, 999999));
    Table parameters{{"t", static_cast<std::uint8_t>(AuthValues.AuthType)}, {"get", AuthValues.AuthGetParameters}};
    rts->Login(name, settings.zone, std::move(parameters));
}

void RealtimePeer::OnLogin() {
    rts->StartLagMonitor();
    if (!rejoining) return EnterLobby();
    // Straight back into the room: the lobby's callbacks would reset what the player had there.
    State = ClientState::JoinedLobby;
    Server = ServerConnection::MasterServer;
    insideLobby = true;
    IsInitialConnect = false;
    Rejoin();
}

void RealtimePeer::EnterLobby() {
    State = ClientState::JoinedLobby;
    Server = ServerConnection::MasterServer;
    insideLobby = true;
    IsInitialConnect = false;
    // The list is rebuilt and State set before the messages go out, so their handlers find the
    // lobby ready.
    RebuildRoomList();
    SendMonoMessage(OrdaneNetworkingMessage::OnJoinedLobby);
    SendMonoMessage(OrdaneNetworkingMessage::OnReceivedRoomListUpdate);
}

void RealtimePeer::OnLoginError(const Value& event) {
    engine::LogError("realtime: the login was refused. Error Code: {} Error Message: {}", event["errorCode"].AsInt(),
                     event["errorMessage"].AsText());
    rts->Disconnect();
}

void RealtimePeer::OnConnectionLost() {
    // Disconnect() hears the same event; only a connection that went without being asked to is worth a warning.
    bool asked = State == ClientState::Disconnecting;
    rejoining = false;
    Server = ServerConnection::MasterServer;
    State = ClientState::Disconnected;
    IsInitialConnect = true;
    if (asked) {
        engine::Log("realtime: disconnected");
    } else {
        engine::LogWarning("realtime: the connection is lost");
    }
    // Sent last because a handler may reconnect at once. That sets State and rejoining anew, and
    // the assignments above would wipe them if they came later.
    SendMonoMessage(OrdaneNetworkingMessage::OnDisconnectedFromKelvor);
}

void RealtimePeer::Disconnect() {
    // This also covers a null rts, so the call below has a client. An attempt that is still
    // connecting is broken off as well.
    if (PeerState() == PeerStateValue::Disconnected) {
        engine::Log("Can't execute Disconnect() while not connected. Nothing changed. State: {}",
                    ClientStateName(State));
        return;
    }
    // Set before the call, because OnConnectionLost reads it to tell a wanted end from a loss.
    State = ClientState::Disconnecting;
    rts->Disconnect();
}

void RealtimePeer::SetPlayerName(const std::string& name) {
    if (name.empty() || name == playerName) return;
    NetworkingPeerBase::SetPlayerName(name);
    SendPlayerName();
}

void RealtimePeer::SendPlayerName() {
    // Without a connection the name is only marked as unsent.
    if (PeerState() != PeerStateValue::Connected) {
        shouldSendName = true;
        return;
    }
    rts->SetUserVariables(Table{{kPlayerNameVariable, localPlayer->NickName()}});
}

void RealtimePeer::UpdatePeer() {
    // Freed here and not in ConnectAsSetup, so that the listener that asked for the new connection
    // can return first.
    retired.reset();
    // Nothing is handed on while the game's messages pause for a level load, but the server must hear from the
    // connection all the same, or it gives the player up after a few seconds.
    if (!OrdaneNetwork::isMessageQueueRunning() && rts) rts->KeepAlive();
    if (State == ClientState::PeerCreated || State == ClientState::Disconnected || OrdaneNetwork::offlineMode() ||
        !OrdaneNetwork::isMessageQueueRunning())
        return;
    DispatchIncomingCommands();
    int now = TickCount();
    // The queue is asked about again because an event handled just above may have paused it, for
    // instance by starting a level load. With an interval of 100 and a pass at tick 5000, the next
    // pass runs in the first frame past 5100.
    if (OrdaneNetwork::isMessageQueueRunning() && nextSendTickCountOnSerialize < now) {
        RunViewUpdate();
        nextSendTickCount = 0;
        nextSendTickCountOnSerialize = now + OrdaneNetwork::sendIntervalOnSerialize();
    }
    // The library sends each request at once, so there is no outgoing queue to flush here.
    if (nextSendTickCount < now) nextSendTickCount = now + OrdaneNetwork::sendInterval();
}

bool RealtimePeer::DispatchIncomingCommands() {
    // The queue is emptied before the loop, so handlers can store new events without disturbing
    // it. Stored events go before ProcessEvents, which keeps the order of arrival.
    std::vector<Value> pending = std::exchange(pendingEvents, {});
    for (const Value& event : pending) HandleResponse(event);
    if (rts) rts->ProcessEvents();
    if (!rts) return false;
    // HandleEventObject clears GameLastJoinedRoom when the library no longer has the room as
    // joined. The peer then still believes it is inside, and this is where it tidies up and
    // returns to the lobby. A Joined state without a room is treated the same way.
    bool believesInside = CurrentRoom() && !GameLastJoinedRoom;
    if (believesInside || (!currentRoom && State == ClientState::Joined)) {
        LeftRoomCleanup();
        EnterLobby();
    }
    return false;
}

}  // namespace velk
