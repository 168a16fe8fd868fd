#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/scene/object.h"
#include "game/net/kelvor_player.h"
#include "game/net/net_types.h"

/// The transport-neutral peer behind OrdaneNetwork. It owns what every transport shares: the players of the room, the
/// local player, the view table, the remote-call name list, and the wire-free logic of remote calls and of network
/// instantiation and destruction. What talks to a server is virtual; used by itself it is the offline peer, with which
/// connecting and joining succeed at once and nothing is sent. A transport hands each incoming layer event to
/// HandleEvent, which checks it before anything acts on it.
namespace velk {

class KelvorView;

/// Makes and takes back the objects of network instantiation instead of plain copying and destruction.
class IKvnPrefabPool {
public:
    virtual ~IKvnPrefabPool() = default;
    virtual engine::Ref<engine::Object> Instantiate(std::string_view prefabId, engine::Vec3 position,
                                                    engine::Quat rotation) = 0;
    virtual void Destroy(const engine::Ref<engine::Object>& object) = 0;
};

class NetworkingPeerBase {
public:
    explicit NetworkingPeerBase(std::string playerName, std::vector<std::string> rpcList = {});
    virtual ~NetworkingPeerBase() = default;
    NetworkingPeerBase(const NetworkingPeerBase&) = delete;

    // What a transport replaces. The offline peer answers at once.

    virtual PeerStateValue PeerState() const { return PeerStateValue::InitializingApplication; }
    /// The offline peer has only the local player, whatever the id.
    virtual std::shared_ptr<KelvorPlayer> GetPlayerWithId(int actorId) const;
    virtual const std::string& PlayerName() const { return playerName; }
    /// An empty name or the current one changes nothing.
    virtual void SetPlayerName(const std::string& name);
    virtual int ServerTimeInMilliSeconds() const { return 0; }
    /// Sends the change; the offline peer sends nothing and agrees.
    virtual bool OpSetPropertiesOfRoom(const engine::Table& properties, const engine::Table& expected);
    virtual void OpSetPropertiesOfActor(int actorId, const engine::Table& properties, const engine::Table& expected);
    virtual bool OpRaiseEvent(std::uint8_t code, const engine::Value& content, bool reliable,
                              const RaiseEventOptions& options);
    virtual bool OpJoinRoom(const EnterRoomParams& params);
    virtual bool OpLeaveRoom(bool becomeInactive);
    virtual bool ConnectAsSetup();
    virtual bool ReconnectToMaster() { return ConnectAsSetup(); }
    /// Connects again and goes back into the room of `enterRoomParamsCache`; the offline peer cannot.
    virtual bool ReconnectAndRejoin() { return NotSupported("ReconnectAndRejoin"); }
    virtual void Disconnect() {}
    /// Once a frame, from the handler.
    virtual void UpdatePeer() {}
    virtual void ServerCleanInstantiateAndDestroy(int instantiationId, int creatorId, bool isRuntimeInstantiated);
    /// Asks which of these users are online; the answer fills Friends and raises OnUpdatedFriendList.
    virtual bool OpFindFriends(const std::vector<std::string>& userIds);
    /// Milliseconds since the last friend list came; 0 for none.
    virtual int FriendListAge() const { return 0; }
    virtual void FetchServerTimestamp() {}
    /// The pass that streams the owned views' state.
    virtual void RunViewUpdate() {}
    virtual engine::Table SendInstantiate(std::string_view prefabName, engine::Vec3 position, engine::Quat rotation,
                                          std::uint8_t group, const std::vector<int>& viewIds,
                                          const engine::Array& data, bool isGlobalObject);

    // State.

    ClientState State = ClientState::PeerCreated;
    ServerConnection Server = ServerConnection::NameServer;
    bool IsInitialConnect = false;
    std::shared_ptr<IKvnPrefabPool> ObjectPool;
    bool insideLobby = false;
    int RoundTripTime = 0;  // milliseconds
    AuthenticationValues AuthValues;
    std::vector<FriendInfo> Friends;
    /// Where the peer connected last, and the server of the room it was in last; empty before either.
    std::string ServerAddress;
    std::string GameServerAddress;
    /// The room entered last, until it is left on purpose.
    std::optional<EnterRoomParams> enterRoomParamsCache;
    const std::vector<RoomInfo>& RoomList() const { return mGameListCopy; }

    // Players and the room.

    const std::shared_ptr<KelvorPlayer>& LocalPlayer() const { return localPlayer; }
    const std::map<int, std::shared_ptr<KelvorPlayer>>& Actors() const { return mActors; }
    const std::vector<std::shared_ptr<KelvorPlayer>>& PlayerList() const { return mPlayerListCopy; }
    const std::vector<std::shared_ptr<KelvorPlayer>>& OtherPlayers() const { return mOtherPlayerListCopy; }
    /// Logged and ignored for an id that is taken.
    void AddNewPlayer(int actorId, std::shared_ptr<KelvorPlayer> player);
    void RemovePlayer(int actorId, const KelvorPlayer& player);
    void ChangeLocalID(int newId, const std::string& userId);
    /// While the local client is inside it.
    Room* CurrentRoom() const;
    void SetCurrentRoom(std::shared_ptr<Room> room) { currentRoom = std::move(room); }
    /// Offline the local actor; else the room's; 0 without a room.
    int MasterClientId() const;

    // Views.

    /// A view id of 0 is never registered; a view that takes another's id replaces it, removing the old one's object.
    void RegisterKelvorView(KelvorView& view);
    bool LocalCleanKelvorView(KelvorView& view);
    engine::Ref<KelvorView> GetKelvorView(int viewId) const;
    const std::map<int, engine::Ref<KelvorView>>& Views() const { return kelvorViewList; }
    /// Every view's next update goes out in full.
    void ResetKelvorViewsOnSerialize();
    /// Forgets views whose objects went with the last scene, and resumes a queue paused for the load.
    void NewSceneLoaded();
    bool loadingLevelAndPausedNetwork = false;

    // Remote calls.

    /// A player selects the single-player target, and `target` is then ignored.
    void RPC(KelvorView& view, std::string_view methodName, KelvorTargets target,
             const std::shared_ptr<KelvorPlayer>& player, bool encrypt, const engine::Array& arguments);
    void ExecuteRpc(const engine::Value& content, int senderId);
    /// Takes the calls buffered for the view out of the room's cache, which offline keeps none.
    void OpCleanRpcBuffer(const KelvorView& view);
    /// The buffered calls of every view that the player made or owns.
    void OpCleanRpcBuffer(int actorId);
    /// Only the client that simulates the view takes its calls out.
    void CleanRpcBufferIfMine(const KelvorView& view);
    void SetSendingEnabled(std::uint8_t group, bool enabled);
    const std::vector<std::string>& RpcList() const { return rpcList; }

    // Instantiation and destruction.

    /// Null when nothing was made. `prefab` is the template when the facade has it loaded; null for the network's.
    engine::Ref<engine::Object> DoInstantiate(const engine::Table& content, const std::shared_ptr<KelvorPlayer>& sender,
                                              engine::Ref<engine::Object> prefab);
    void RemoveInstantiatedGO(const engine::Ref<engine::Object>& object, bool localOnly);
    void DestroyPlayerObjects(int actorId, bool localOnly);
    /// Hands a view that this client simulates to another player, here and on every other client.
    void TransferOwnership(KelvorView& view, int newOwnerId);
    void StoreInstantiationData(int instantiationId, engine::Array data);
    engine::Array FetchInstantiationData(int instantiationId) const;
    void RemoveInstantiationData(int instantiationId) { tempInstantiationData.erase(instantiationId); }

    /// One event of the layer (200 and above) or of the game (below 200) from a member. A damaged one is logged and
    /// dropped; the caller goes on with the next.
    void HandleEvent(std::uint8_t code, const engine::Value& content, int senderId);

    /// Raises a callback by name on every active object of the scene. One argument is passed as itself.
    static void SendMonoMessage(OrdaneNetworkingMessage message, const engine::Array& arguments = {});

    /// A template that network instantiation may use: a plain name of content whose root carries a view. Anything
    /// else is logged and null, since names also come from other clients.
    static engine::Ref<engine::Object> LoadNetworkTemplate(std::string_view name);

protected:
    bool NotSupported(std::string_view operation) const;
    /// A peer's malformed event, logged by its kind and size, through the log's throttle of what peers send: a peer
    /// may send many, and large ones.
    void LogMalformed(std::string_view kind, int senderId, const engine::Value& content,
                      engine::LogLevel level = engine::LogLevel::Error);
    void RebuildPlayerListCopies();

    std::shared_ptr<KelvorPlayer> localPlayer;
    std::map<int, std::shared_ptr<KelvorPlayer>> mActors;
    std::vector<std::shared_ptr<KelvorPlayer>> mPlayerListCopy;
    std::vector<std::shared_ptr<KelvorPlayer>> mOtherPlayerListCopy;
    std::shared_ptr<Room> currentRoom;
    std::vector<RoomInfo> mGameListCopy;
    std::string playerName;
    std::map<int, engine::Ref<KelvorView>> kelvorViewList;
    std::map<std::string, int, std::less<>> rpcShortcuts;
    std::vector<std::string> rpcList;
    std::map<int, engine::Array> tempInstantiationData;
    std::set<std::uint8_t> blockSendingGroups;
    std::set<std::uint8_t> allowedReceivingGroups;  // interest groups are not used: always empty

private:
    void DispatchRpc(KelvorView& view, std::string_view name, const engine::Array& arguments,
                     const engine::Value& info);
    void HandleDestroyEvent(const engine::Value& content, int senderId);
    void HandleOwnershipTransfer(const engine::Value& content, int senderId);
    void ApplyOwnership(KelvorView& view, int newOwnerId);
};

}  // namespace velk
