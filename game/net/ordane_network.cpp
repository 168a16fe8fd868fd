/*
 * Keeps the current network peer together with the settings that made it, and answers connection,
 * rate, time and scene calls through it. The peer sits in one shared State and is made at the
 * first call that needs it. Switching to other settings replaces it, so a reference to the peer
 * must not be held across a switch. Offline mode is a flag that the connection queries test before
 * they look at the peer. One frame hook drives the peer, another drops it and restores the
 * defaults.
 */
#include "game/net/ordane_network.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/net/kelvor_view.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;

namespace {

struct State {
    std::vector<std::shared_ptr<Ord::ServerSettings>> settings;
    std::shared_ptr<Ord::ServerSettings> offlineSettings = std::make_shared<Ord::ServerSettings>();
    std::shared_ptr<Ord::ServerSettings> current;
    std::unique_ptr<NetworkingPeerBase> peer;
    double startupTime = 0;
    bool listensToScenes = false;
};

// A function-local static is built at its first use, so the state exists whichever caller comes
// first.
State& Shared() {
    static State state;
    return state;
}

// The peer is driven once a frame.
const engine::FrameHook kDrive(engine::FramePhase::Network, [] {
    // Reads the pointer instead of calling Peer(), so a frame without a peer does not create one.
    if (Shared().peer) Shared().peer->UpdatePeer();
});
}  // namespace

/// A reset of the world starts the layer afresh.
struct NetworkReset {
    // Stands outside the unnamed namespaces because the class befriends velk::NetworkReset, and
    // that friendship opens the private fields. The values repeat the initialisers in the header,
    // so a changed default has to change in both places.
    static void Run() {
        // Also destroys the peer; the next Peer() call makes another.
        Shared() = State();
        OrdaneNetwork::isOfflineMode = false;
        OrdaneNetwork::offlineModeRoom.reset();
        OrdaneNetwork::autoCleanUp = true;
        OrdaneNetwork::messageQueueRunning = true;
        OrdaneNetwork::sendIntervalMs = 50;
        OrdaneNetwork::sendIntervalOnSerializeMs = 100;
        OrdaneNetwork::lastUsedViewSubId = 0;
        OrdaneNetwork::lastUsedViewSubIdStatic = 0;
        OrdaneNetwork::manuallyAllocatedViewIds.clear();
        OrdaneNetwork::logLevel = KelvorLogLevel::ErrorsOnly;
        OrdaneNetwork::precisionForVectorSynchronization = 0.000099f;
        OrdaneNetwork::precisionForQuaternionSynchronization = 1.0f;
        OrdaneNetwork::precisionForFloatSynchronization = 0.01f;
        OrdaneNetwork::InstantiateInRoomOnly = true;
    }
};

namespace {
const engine::FrameHook kReset(engine::FramePhase::Reset, &NetworkReset::Run);
}  // namespace

std::unique_ptr<NetworkingPeerBase> Ord::ServerSettings::CreatePeer(const std::string& playerName) const {
    return std::make_unique<NetworkingPeerBase>(playerName);
}

void OrdaneNetwork::AddServerSettings(std::shared_ptr<Ord::ServerSettings> settings) {
    auto& all = Shared().settings;
    // Finds the first entry of lower priority, which keeps the list in falling order and equals in
    // the order of adding. With 5, 3, 3 in the list, a 4 goes in after the 5 and another 3 goes to
    // the end.
    auto after =
        std::find_if(all.begin(), all.end(), [&](auto& other) { return other->priority < settings->priority; });
    all.insert(after, std::move(settings));
}

std::vector<std::shared_ptr<Ord::ServerSettings>>& OrdaneNetwork::AllKelvorServerSettings() {
    return Shared().settings;
}

NetworkingPeerBase& OrdaneNetwork::Peer() {
    State& state = Shared();
    // The front entry has the highest priority. SwitchSettings works on state.peer directly;
    // calling Peer() there before a peer exists would recurse.
    if (!state.peer) SwitchSettings(state.settings.empty() ? state.offlineSettings : state.settings.front());
    return *state.peer;
}

NetworkingPeerBase* OrdaneNetwork::networkingPeer() { return &Peer(); }

// Settings other than the current ones end the old peer and make a new one; the same settings keep
// the peer and just restart the offline clock. What has to outlive the old peer is copied out
// before it is destroyed.
void OrdaneNetwork::SwitchSettings(std::shared_ptr<Ord::ServerSettings> settings) {
    State& state = Shared();
    std::shared_ptr<IKvnPrefabPool> pool;
    Table kept;
    std::string name;
    AuthenticationValues auth;
    if (settings != state.current && state.peer) {
        pool = state.peer->ObjectPool;
        auth = state.peer->AuthValues;
        kept = state.peer->LocalPlayer()->CustomProperties();
        name = state.peer->PlayerName();
        // The name joins the table under its own key, so the table is not empty after a
        // replacement and the new local player is given the name along with the other properties.
        kept.Set(Value(ActorProperties::PlayerName), name);
        state.peer->Disconnect();
        state.peer.reset();
    }
    state.current = std::move(settings);
    if (!state.peer) state.peer = state.current->CreatePeer(name);
    if (!kept.empty()) state.peer->LocalPlayer()->InternalCacheProperties(kept);
    // A null pool is not carried over, so the new peer then keeps whatever pool it was made with.
    // The same goes for authentication values of type None.
    if (pool) state.peer->ObjectPool = pool;
    if (auth.AuthType != CustomAuthenticationType::None) state.peer->AuthValues = std::move(auth);
    state.startupTime = engine::Time::unscaledNow();
}

bool OrdaneNetwork::ConnectUsingSettings(const std::string& version) {
    State& state = Shared();
    return ConnectUsingSettings(state.settings.empty() ? state.offlineSettings : state.settings.front(), version);
}

bool OrdaneNetwork::ConnectUsingSettings(std::shared_ptr<Ord::ServerSettings> settings, const std::string& version) {
    State& state = Shared();
    // Tests state.peer directly, since a missing peer is no obstacle to connecting.
    if (state.peer && state.peer->PeerState() != PeerStateValue::Disconnected &&
        state.peer->PeerState() != PeerStateValue::InitializingApplication) {
        engine::LogWarning(
            "ConnectUsingSettings() failed. Can only connect while in state 'Disconnected'. Current "
            "state: {}",
            static_cast<int>(state.peer->PeerState()));
        return false;
    }
    // SwitchSettings calls CreatePeer through this pointer, so null has to stop here, before the
    // old peer is given up.
    if (!settings) return engine::LogError("Can't connect: loading the server settings failed."), false;
    SwitchSettings(std::move(settings));
    // An empty version leaves the stored one in place.
    if (!version.empty()) storedGameVersion = version;
    return state.peer->ConnectAsSetup();
}

bool OrdaneNetwork::ReconnectAndRejoin() {
    if (Peer().PeerState() != PeerStateValue::Disconnected) {
        engine::LogWarning(
            "ReconnectAndRejoin() failed. Can only connect while in state 'Disconnected'. Current state: {}",
            static_cast<int>(Peer().PeerState()));
        return false;
    }
    if (isOfflineMode) {
        SetOfflineMode(false);
        engine::LogWarning("ReconnectAndRejoin() disabled the offline mode. No longer offline.");
    }
    // Fetched only now because SetOfflineMode replaces the peer; a reference taken at the top
    // would dangle. SwitchSettings does not carry over the game server address or the room
    // parameters checked below.
    NetworkingPeerBase& peer = Peer();
    if (peer.GameServerAddress.empty()) {
        engine::LogWarning(
            "ReconnectAndRejoin() failed. It seems the client wasn't connected to a game server before (no address).");
        return false;
    }
    if (!peer.enterRoomParamsCache) {
        engine::LogWarning(
            "ReconnectAndRejoin() failed. It seems the client doesn't have any previous room to re-join.");
        return false;
    }
    if (!messageQueueRunning) {
        messageQueueRunning = true;
        engine::LogWarning(
            "ReconnectAndRejoin() enabled isMessageQueueRunning. Needs to be able to dispatch incoming messages.");
    }
    return peer.ReconnectAndRejoin();
}

// Entering is refused while connected, leaving is not. The flag changes before the new peer is
// made, so code that runs during the switch already sees the new mode.
void OrdaneNetwork::SetOfflineMode(bool value) {
    if (value == isOfflineMode) return;
    if (value && connected()) return engine::LogError("Can't start OFFLINE mode while connected!");
    State& state = Shared();
    if (state.peer && state.peer->PeerState() != PeerStateValue::Disconnected) state.peer->Disconnect();
    isOfflineMode = value;
    offlineModeRoom.reset();
    // With no settings added, the offline settings serve both modes. Without this line
    // SwitchSettings would find them unchanged and keep the old peer.
    state.current = nullptr;  // either way the peer is a new one
    if (value) {
        ConnectUsingSettings(state.offlineSettings, "0.0");
    } else {
        SwitchSettings(state.settings.empty() ? state.offlineSettings : state.settings.front());
    }
}

void OrdaneNetwork::Disconnect() {
    // Leaving offline mode stands for the disconnect: it installs an unconnected peer for the
    // first settings in the list.
    if (isOfflineMode) {
        SetOfflineMode(false);
        return;
    }
    Peer().Disconnect();
}

bool OrdaneNetwork::connected() {
    if (isOfflineMode) return true;
    NetworkingPeerBase& peer = Peer();
    // During the initial connect the answer is false whatever the state says.
    if (peer.IsInitialConnect) return false;
    switch (peer.State) {
        case ClientState::PeerCreated:
        case ClientState::Disconnected:
        case ClientState::Disconnecting:
        case ClientState::ConnectingToNameServer: return false;
        // States not listed count as connected, including those in transit such as Joining. A new
        // ClientState falls in here unless it is added above.
        default: return true;
    }
}

// Narrower than connected(): it also rejects the states in transit. While Joining, connected() is
// true and this is false.
bool OrdaneNetwork::connectedAndReady() {
    if (!connected()) return false;
    if (isOfflineMode) return true;
    switch (Peer().State) {
        case ClientState::PeerCreated:
        case ClientState::ConnectingToGameserver:
        case ClientState::Joining:
        case ClientState::ConnectingToMasterserver:
        case ClientState::Disconnecting:
        case ClientState::Disconnected:
        case ClientState::ConnectingToNameServer:
        case ClientState::Authenticating: return false;
        default: return true;
    }
}

ClientState OrdaneNetwork::connectionStateDetailed() {
    // The offline room alone decides, not the peer's State, which EnterOfflineRoom sets to
    // ConnectedToGameserver. That is why inRoom() holds offline as well.
    if (isOfflineMode) return offlineModeRoom ? ClientState::Joined : ClientState::ConnectedToMaster;
    return Peer().State;
}

ConnectionState OrdaneNetwork::connectionState() {
    if (isOfflineMode) return ConnectionState::Connected;
    switch (Peer().PeerState()) {
        case PeerStateValue::Connecting: return ConnectionState::Connecting;
        case PeerStateValue::Connected: return ConnectionState::Connected;
        case PeerStateValue::Disconnecting: return ConnectionState::Disconnecting;
        case PeerStateValue::InitializingApplication: return ConnectionState::InitializingApplication;
        default: return ConnectionState::Disconnected;
    }
}

bool OrdaneNetwork::VerifyCanUseNetwork() {
    if (connected()) return true;
    engine::LogError("Cannot send messages when not connected. Either connect to Kelvor OR use offline mode!");
    return false;
}

bool OrdaneNetwork::FindFriends(const std::vector<std::string>& userIds) {
    if (offlineMode()) return engine::LogError("FindFriends failed. In offline mode."), false;
    return Peer().OpFindFriends(userIds);
}

std::string OrdaneNetwork::playerName() { return Peer().PlayerName(); }
void OrdaneNetwork::SetPlayerName(const std::string& name) { Peer().SetPlayerName(name); }

// Whole-number division both ways, so a rate may read back higher than it was set: 60 is stored as
// 16 ms and reads as 62.
int OrdaneNetwork::sendRate() { return sendIntervalMs == 0 ? 0 : 1000 / sendIntervalMs; }

void OrdaneNetwork::SetSendRate(int rate) {
    sendIntervalMs = rate <= 0 ? 0 : 1000 / rate;
    // The serialize rate may not exceed the send rate, so it is pulled down too. The new send
    // interval must be stored first, as the called setter checks against it: from 20 and 10, a
    // rate of 5 makes both intervals 200 ms.
    if (rate < sendRateOnSerialize()) SetSendRateOnSerialize(rate);
}

int OrdaneNetwork::sendRateOnSerialize() {
    return sendIntervalOnSerializeMs == 0 ? 0 : 1000 / sendIntervalOnSerializeMs;
}

void OrdaneNetwork::SetSendRateOnSerialize(int rate) {
    if (rate > sendRate()) {
        engine::LogError("Error: Can not set the OnSerialize rate higher than the overall SendRate.");
        // The request is lowered, not dropped: 50 against a send rate of 20 is logged and stored
        // as 50 ms.
        rate = sendRate();
    }
    sendIntervalOnSerializeMs = rate <= 0 ? 0 : 1000 / rate;
}

int OrdaneNetwork::ServerTimestamp() {
    if (isOfflineMode) {
        // Going through 32 unsigned bits makes a long run wrap instead of overflowing the int.
        // After 3,000,000,000 ms the result is -1,294,967,296, which time() casts back to read
        // 3,000,000 seconds.
        auto elapsed = static_cast<std::int64_t>((engine::Time::unscaledNow() - Shared().startupTime) * 1000);
        return static_cast<int>(static_cast<std::uint32_t>(elapsed));
    }
    return Peer().ServerTimeInMilliSeconds();
}

void OrdaneNetwork::SetAutoCleanUpPlayerObjects(bool value) {
    if (room()) return engine::LogError("Setting autoCleanUpPlayerObjects while in a room is not supported.");
    autoCleanUp = value;
}

void OrdaneNetwork::LoadLevel(std::string_view sceneName) {
    State& state = Shared();
    // Registered once, however many levels are loaded. The handler looks the peer up when a scene
    // arrives, so it reaches the current peer even after a switch.
    if (!state.listensToScenes) {
        state.listensToScenes = true;
        engine::OnSceneLoaded([](const std::string&) {
            if (Shared().peer) Shared().peer->NewSceneLoaded();
        });
    }
    // Both flags are set before the load starts, so the handler finds them in place even if
    // loading finishes inside the call.
    SetIsMessageQueueRunning(false);
    Peer().loadingLevelAndPausedNetwork = true;
    engine::LoadScene(sceneName);
}

std::shared_ptr<IKvnPrefabPool> OrdaneNetwork::PrefabPool() { return Peer().ObjectPool; }
// The pool belongs to the current peer; SwitchSettings hands it to the next one.
void OrdaneNetwork::SetPrefabPool(std::shared_ptr<IKvnPrefabPool> pool) { Peer().ObjectPool = std::move(pool); }

}  // namespace velk
