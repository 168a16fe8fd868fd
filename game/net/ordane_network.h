#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/callback.h"
#include "engine/scene/object.h"
#include "game/net/kelvor_player.h"
#include "game/net/net_types.h"
#include "game/net/networking_peer_base.h"

/// The one entry point of the multiplayer layer. Game code never talks to a transport: it reads and changes the
/// connection, the room, players, properties, custom events, remote calls and networked objects here, and this
/// forwards to the current peer. Refusals are logged with a false, null or -1 result.
namespace velk {

class KelvorView;

namespace Ord {

/// Knows which peer to make. This base makes the bare, offline one.
class ServerSettings {
public:
    virtual ~ServerSettings() = default;
    virtual std::unique_ptr<NetworkingPeerBase> CreatePeer(const std::string& playerName) const;
    virtual std::string ToString() const { return "ServerSettings: Offline"; }

    int priority = 0;
};

}  // namespace Ord

/// The network layer's own settings.
struct RPCSettings {
    /// The realtime protocol's version text; the login reply's "pha" replaces it.
    std::string OnlineVersion = "28";
};

class OrdaneNetwork {
public:
    static constexpr int MAX_VIEW_IDS = 1000;
    static constexpr std::string_view versionKVN = "1.101";

    // Settings, peer and connection.

    /// Candidates for the peer, highest priority first. The offline settings are always among them.
    static void AddServerSettings(std::shared_ptr<Ord::ServerSettings> settings);
    /// The candidates in their order; entries may be replaced, as the login does with the realtime address.
    static std::vector<std::shared_ptr<Ord::ServerSettings>>& AllKelvorServerSettings();
    static bool ConnectUsingSettings(const std::string& gameVersion);
    static bool ConnectUsingSettings(std::shared_ptr<Ord::ServerSettings> settings, const std::string& gameVersion);
    /// Makes the settings current with a peer of their own; the pool and the local player's properties move over.
    static void SwitchSettings(std::shared_ptr<Ord::ServerSettings> settings);
    static NetworkingPeerBase* networkingPeer();
    static void Disconnect();
    /// Connects again and goes back into the room that the connection lost; OnJoinedRoom, or
    /// OnKelvorJoinRoomFailed, tells how it went.
    static bool ReconnectAndRejoin();

    static bool offlineMode() { return isOfflineMode; }
    static void SetOfflineMode(bool value);
    static bool connected();
    static bool connectedAndReady();
    static ClientState connectionStateDetailed();
    static ConnectionState connectionState();
    static bool VerifyCanUseNetwork();

    static std::string playerName();
    static void SetPlayerName(const std::string& name);
    static const std::string& gameVersion() { return storedGameVersion; }
    static RPCSettings& clientSettings() {
        static RPCSettings settings;
        return settings;
    }

    /// Per second; they are kept as intervals in milliseconds.
    static int sendRate();
    static void SetSendRate(int rate);
    static int sendRateOnSerialize();
    static void SetSendRateOnSerialize(int rate);
    static int sendInterval() { return sendIntervalMs; }
    static int sendIntervalOnSerialize() { return sendIntervalOnSerializeMs; }
    static bool isMessageQueueRunning() { return messageQueueRunning; }
    static void SetIsMessageQueueRunning(bool running) { messageQueueRunning = running; }

    /// Offline: milliseconds since the settings were switched; else the server's.
    static int ServerTimestamp();
    static double time() { return static_cast<std::uint32_t>(ServerTimestamp()) / 1000.0; }

    /// What counts as unchanged in observed updates: a squared distance, degrees, and a float difference.
    static inline float precisionForVectorSynchronization = 0.000099f;
    static inline float precisionForQuaternionSynchronization = 1.0f;
    static inline float precisionForFloatSynchronization = 0.01f;

    static const AuthenticationValues& AuthValues() { return Peer().AuthValues; }
    static void SetAuthValues(AuthenticationValues values) { Peer().AuthValues = std::move(values); }
    /// Round trip to the server, milliseconds.
    static int GetPing() { return Peer().RoundTripTime; }
    static bool insideLobby() { return Peer().insideLobby; }
    /// Game rooms as the server last listed them.
    static const std::vector<RoomInfo>& GetRoomList() { return Peer().RoomList(); }
    static bool FindFriends(const std::vector<std::string>& userIds);
    static const std::vector<FriendInfo>& Friends() { return Peer().Friends; }
    static int FriendsListAge() { return Peer().FriendListAge(); }

    static inline KelvorLogLevel logLevel = KelvorLogLevel::ErrorsOnly;
    static inline bool InstantiateInRoomOnly = true;
    static bool autoCleanUpPlayerObjects() { return autoCleanUp; }
    /// Not while in a room.
    static void SetAutoCleanUpPlayerObjects(bool value);
    static std::shared_ptr<IKvnPrefabPool> PrefabPool();
    static void SetPrefabPool(std::shared_ptr<IKvnPrefabPool> pool);

    // Rooms, players, properties and events.

    static bool CreateRoom(const std::string& roomName, const RoomOptions& options = {});
    static bool JoinRoom(const std::string& roomName, const std::vector<std::string>& expectedUsers = {},
                         const std::string& password = {});
    static bool JoinOrCreateRoom(const std::string& roomName, const RoomOptions& options = {},
                                 const std::vector<std::string>& expectedUsers = {});
    static bool JoinRandomRoom();
    static bool LeaveRoom(bool becomeInactive = true);
    static Room* room();
    static bool inRoom() { return connectionStateDetailed() == ClientState::Joined; }
    static std::shared_ptr<KelvorPlayer> player();
    static std::vector<std::shared_ptr<KelvorPlayer>> playerList();
    static std::vector<std::shared_ptr<KelvorPlayer>> otherPlayers();
    static std::shared_ptr<KelvorPlayer> masterClient();
    static bool isMasterClient();
    static bool isNonMasterClientInRoom() { return !isMasterClient() && room() != nullptr; }
    /// Null deletes every current key.
    static void SetPlayerCustomProperties(const engine::Value& properties);
    /// Local only; no keys empties the table.
    static void RemovePlayerCustomProperties(const std::vector<std::string>& keys);
    /// Codes 0 to 199, in a room.
    static bool RaiseEvent(std::uint8_t eventCode, const engine::Value& content, bool sendReliable,
                           const RaiseEventOptions& options = {});

    /// Replaces the scene, with incoming messages paused until it has loaded.
    static void LoadLevel(std::string_view sceneName);

    /// Hears (code, content, sender actor number). It ends with its owner.
    using EventListener = engine::Callback<void(std::uint8_t code, const engine::Value& content, int senderId)>;
    /// The key removes it again.
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int key);
    /// Every listener in the order of adding; false when there is none.
    static bool CallEvent(std::uint8_t eventCode, const engine::Value& content, int senderId);

    // View ids, instantiation, destruction and remote calls.

    /// A free id of the local player, recorded until UnAllocateViewID.
    static int AllocateViewID();
    /// A free id of that owner (0: of the room), not recorded. 0, with an error, when all are used.
    static int AllocateViewID(int ownerId);
    /// The master client's, or anyone's with `overrideMaster`; -1 when refused.
    static int AllocateSceneViewID(bool overrideMaster = false);
    static std::vector<int> AllocateSceneViewIDs(int count);
    static void UnAllocateViewID(int viewId);
    /// When a room is left and its players' objects went with it.
    static void ForgetAllocatedViewIds() { manuallyAllocatedViewIds.clear(); }

    static engine::Ref<engine::Object> Instantiate(std::string_view prefabName, engine::Vec3 position,
                                                   engine::Quat rotation, std::uint8_t group = 0,
                                                   const engine::Array& data = {});
    static engine::Ref<engine::Object> InstantiateSceneObject(std::string_view prefabName, engine::Vec3 position,
                                                              engine::Quat rotation, std::uint8_t group = 0,
                                                              const engine::Array& data = {});
    /// In a room the removal reaches everyone; outside one it is local.
    static void Destroy(const engine::Ref<KelvorView>& view);
    static void Destroy(const engine::Ref<engine::Object>& object);
    static void DestroyPlayerObjects(const std::shared_ptr<KelvorPlayer>& player);
    static void DestroyPlayerObjects(int actorNumber);

    /// Takes a player's buffered calls out of the room's cache: one's own, or anyone's from the master client.
    static void RemoveRPCs(const std::shared_ptr<KelvorPlayer>& player);
    /// Those of a view that this client simulates.
    static void RemoveRPCs(const KelvorView& view);

    static void RPC(KelvorView& view, std::string_view methodName, KelvorTargets target, bool encrypt,
                    const engine::Array& parameters);
    static void RPC(KelvorView& view, std::string_view methodName, const std::shared_ptr<KelvorPlayer>& targetPlayer,
                    bool encrypt, const engine::Array& parameters);
    static void SetSendingEnabled(std::uint8_t group, bool enabled);

private:
    friend struct NetworkReset;

    static NetworkingPeerBase& Peer();
    static engine::Ref<engine::Object> InstantiateAs(std::string_view what, std::string_view prefabName,
                                                     engine::Vec3 position, engine::Quat rotation, std::uint8_t group,
                                                     const engine::Array& data, bool sceneObject);
    static bool EnterChecks(std::string_view operation, const std::string& roomName, bool needsName,
                            const RoomOptions& options, bool& entered);
    static void EnterOfflineRoom(const std::string& roomName, const RoomOptions& options, bool createdRoom);

    static inline bool isOfflineMode = false;
    static inline bool autoCleanUp = true;
    static inline bool messageQueueRunning = true;
    static inline int sendIntervalMs = 50;
    static inline int sendIntervalOnSerializeMs = 100;
    static inline std::string storedGameVersion;
    static inline std::shared_ptr<Room> offlineModeRoom;
    static inline int lastUsedViewSubId = 0;
    static inline int lastUsedViewSubIdStatic = 0;
    static inline std::vector<int> manuallyAllocatedViewIds;
};

}  // namespace velk
