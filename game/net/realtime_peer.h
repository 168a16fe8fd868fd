#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "game/net/kelvor_view.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"

namespace services::realtime {
class RealtimeClient;
}

/// The multiplayer layer's transport to the realtime server. It turns the peer's operations into requests of the
/// server's client library, and the library's events into the peer's players, rooms, views and the callbacks by name.
/// Everything of the layer that the server does not carry itself (remote calls, observed objects, instantiation,
/// destruction, custom events) travels inside the room extension's "rpc" and comes back in its "rpcs" batches. The
/// chat client rides on the same connection (RTS()).
namespace velk {

/// Where the realtime server is and which zone to log in to.
class RealtimeSettings : public Ord::ServerSettings {
public:
    std::unique_ptr<NetworkingPeerBase> CreatePeer(const std::string& playerName) const override;
    std::string ToString() const override;

    std::string Address = "127.0.0.1";
    std::uint16_t Port = 9933;
    std::string zone = "velk";
    bool debug = false;
};

class RealtimePeer : public NetworkingPeerBase {
public:
    static constexpr std::string_view GAME_ROOMS_GROUP_NAME = "games";
    /// The user variable that carries the nick name: byte key 255.
    static constexpr std::string_view kPlayerNameVariable = "\n\n";

    RealtimePeer(RealtimeSettings settings, const std::string& playerName);
    ~RealtimePeer() override;

    // Connection and login.

    PeerStateValue PeerState() const override;
    bool ConnectAsSetup() override;
    /// A new connection that logs in and joins the lost room by name, with the local player's properties as they
    /// were; what the old connection left of the room goes first.
    bool ReconnectAndRejoin() override;
    void Disconnect() override;
    void SetPlayerName(const std::string& name) override;
    void SendPlayerName();
    void UpdatePeer() override;
    bool DispatchIncomingCommands();
    /// The connection, for the chat client; null before the first connect.
    services::realtime::RealtimeClient* RTS() const { return rts.get(); }

    // Rooms, players, variables and friends.

    std::shared_ptr<KelvorPlayer> GetPlayerWithId(int actorId) const override;
    bool OpJoinRoom(const EnterRoomParams& params) override;
    bool OpLeaveRoom(bool becomeInactive) override;
    bool OpSetPropertiesOfRoom(const engine::Table& properties, const engine::Table& expected) override;
    void OpSetPropertiesOfActor(int actorId, const engine::Table& properties, const engine::Table& expected) override;
    bool OpFindFriends(const std::vector<std::string>& userIds) override;
    int FriendListAge() const override;
    /// The game room joined last, by the server's room id.
    std::optional<int> GameLastJoinedRoom;

    // Events, observed objects and the server clock.

    bool OpRaiseEvent(std::uint8_t code, const engine::Value& content, bool reliable,
                      const RaiseEventOptions& options) override;
    void FetchServerTimestamp() override;
    int ServerTimeInMilliSeconds() const override;
    void RunViewUpdate() override;
    /// The content of one owned view, or null when it has nothing to send.
    engine::Value OnSerializeWrite(KelvorView& view);
    void OnSerializeRead(const engine::Value& data, const std::shared_ptr<KelvorPlayer>& sender, int networkTime,
                         int correctPrefix);

private:
    // realtime_peer.cpp
    void RegisterListeners();
    void OnConnection(const engine::Value& event);
    void OnLogin();
    void OnLoginError(const engine::Value& event);
    void OnConnectionLost();
    void EnterLobby();
    void Rejoin();
    void RejoinFailed();
    static int TickCount();

    // realtime_peer_rooms.cpp
    bool IsGameRoom(int roomId) const;
    void OnRoomJoined(const engine::Value& event);
    void OnRoomJoinError(const engine::Value& event);
    void OnRoomCreationError(const engine::Value& event);
    void OnUserEnterRoom(const engine::Value& event);
    void OnUserExitRoom(const engine::Value& event);
    void OnRoomVariablesUpdate(const engine::Value& event);
    void OnUserVariablesUpdate(const engine::Value& event);
    void OnFriendList(const engine::Value& parameters);
    void CheckMasterClient(int leavingPlayerId);
    void LeftRoomCleanup();
    void RebuildRoomList();

    // realtime_peer_events.cpp
    void OnExtensionResponse(const engine::Value& event);
    void HandleResponse(const engine::Value& event);
    void HandleEventObject(const engine::Value& event);
    void HandleSerializeEvent(const engine::Value& content, const std::shared_ptr<KelvorPlayer>& sender);
    /// Only views of its own, or the room's from the master client: another's ids would replace his objects.
    bool MayInstantiate(const engine::Value& content, int actor) const;
    void SetServerTime(const engine::Value& stamp);
    void SendGroupSerialize(engine::Table& table, bool reliable);

    RealtimeSettings settings;
    std::unique_ptr<services::realtime::RealtimeClient> rts;
    std::unique_ptr<services::realtime::RealtimeClient> retired;  // replaced inside one of its own listeners
    bool shouldSendName = true;
    bool rejoining = false;
    bool isFetchingFriendList = false;
    int friendListTimestamp = 0;
    std::vector<engine::Value> pendingEvents;
    bool propsNotChanged = false;
    int nextSendTickCount = 0;
    int nextSendTickCountOnSerialize = 0;
    std::map<int, engine::Table> dataPerGroupReliable;
    std::map<int, engine::Table> dataPerGroupUnreliable;
    KelvorStream readStream{false};
    KelvorStream pStream{true};
    int serverTimeInMilliSeconds = 0;
    int lastServerTimeUpdate = 0;
};

/// How the layer's property tables map onto the server's variables: a text key is the variable's name, a byte key k a
/// line feed and the hexadecimal digits of 255 - k; values the server holds natively travel as themselves, others as
/// an array holding the value serializer's bytes.
namespace RealtimeVariables {
std::optional<std::string> NameOf(const engine::Value& key);
engine::Value KeyOf(std::string_view name);
engine::Value Encode(const engine::Value& value);
/// Null, with a warning, for damaged serializer bytes.
engine::Value Decode(const engine::Value& variable);
/// Keys that are neither texts nor bytes are skipped.
engine::Table ToVariables(const engine::Table& properties);
/// Only the names listed in `selected`, when it is given.
engine::Table ToProperties(const engine::Table& variables, const engine::Value* selected = nullptr);
}  // namespace RealtimeVariables

}  // namespace velk
