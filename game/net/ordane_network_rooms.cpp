// The room side of OrdaneNetwork: entering and leaving rooms, the offline room, players and the master client, the
// local player's properties and custom events.
#include <map>

#include "engine/base/log.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Table;
using engine::Value;

namespace {

// Ordered by key, and keys only grow, so walking the map gives the order of adding. It is separate
// from the state that NetworkReset clears.
std::map<int, OrdaneNetwork::EventListener>& Listeners() {
    static std::map<int, OrdaneNetwork::EventListener> listeners;
    return listeners;
}

}  // namespace

// Gives three outcomes. False means refused, with the reason logged. True with `entered` set means
// the offline room is already entered and the caller is done. True without it means the caller
// still has to send its request. Callers therefore return `entered` in the first two cases, which
// is false for a refusal and true for the offline room.
bool OrdaneNetwork::EnterChecks(std::string_view operation, const std::string& roomName, bool needsName,
                                const RoomOptions& options, bool& entered) {
    entered = false;
    // Comes first because the server test below asks about a real connection. An offline room thus
    // also skips the name check and may have an empty name.
    if (isOfflineMode) {
        if (offlineModeRoom) {
            engine::LogError("{} failed. In offline mode you still have to leave a room to enter another.", operation);
            return false;
        }
        EnterOfflineRoom(roomName, options, true);
        return entered = true;
    }
    if (Peer().Server != ServerConnection::MasterServer || !connectedAndReady()) {
        engine::LogError(
            "{} failed. Client is not on Master Server or not yet ready to call operations. Wait for "
            "callback: OnJoinedLobby or OnConnectedToMaster.",
            operation);
        return false;
    }
    if (needsName && roomName.empty()) {
        engine::LogError("{} failed. A roomname is required. If you don't know one, how will you join?", operation);
        return false;
    }
    return true;
}

void OrdaneNetwork::EnterOfflineRoom(const std::string& roomName, const RoomOptions& options, bool createdRoom) {
    // The room is stored first, since room() and inRoom() read it offline.
    offlineModeRoom = std::make_shared<Room>(roomName, options);
    offlineModeRoom->SetIsLocalClientInside(true);
    NetworkingPeerBase& peer = Peer();
    peer.ChangeLocalID(1, "-1");
    peer.Server = ServerConnection::GameServer;
    peer.State = ClientState::ConnectedToGameserver;
    // Matches the actor number 1 given to the local player above, which makes that player the
    // master of the room.
    offlineModeRoom->SetMasterClientId(1);
    // Messages go out last, when room, player and peer state are complete, so a handler can use
    // them. OnCreatedRoom precedes OnJoinedRoom.
    if (createdRoom) NetworkingPeerBase::SendMonoMessage(OrdaneNetworkingMessage::OnCreatedRoom);
    NetworkingPeerBase::SendMonoMessage(OrdaneNetworkingMessage::OnJoinedRoom);
}

bool OrdaneNetwork::CreateRoom(const std::string& roomName, const RoomOptions& options) {
    bool entered = false;
    // Succeeds only offline; a connected client that passes the checks gets the error below.
    if (!EnterChecks("CreateRoom", roomName, false, options, entered) || entered) return entered;
    engine::LogError("CreateRoom is not supported by this peer; use JoinOrCreateRoom");
    return false;
}

bool OrdaneNetwork::JoinRoom(const std::string& roomName, const std::vector<std::string>& expectedUsers,
                             const std::string& password) {
    bool entered = false;
    // Offline, a room with default options is made under this name; the expected users and the
    // password are used only in the online request.
    if (!EnterChecks("JoinRoom", roomName, true, {}, entered) || entered) return entered;
    EnterRoomParams params{.RoomName = roomName,
                           .PlayerProperties = player()->CustomProperties(),
                           .ExpectedUsers = expectedUsers,
                           .Password = password};
    return Peer().OpJoinRoom(params);
}

bool OrdaneNetwork::JoinOrCreateRoom(const std::string& roomName, const RoomOptions& options,
                                     const std::vector<std::string>& expectedUsers) {
    bool entered = false;
    if (!EnterChecks("JoinOrCreateRoom", roomName, true, options, entered) || entered) return entered;
    // Differs from JoinRoom in carrying the options and CreateIfNotExists. The properties are
    // those the player has at this moment.
    EnterRoomParams params{.RoomName = roomName,
                           .Options = options,
                           .PlayerProperties = player()->CustomProperties(),
                           .CreateIfNotExists = true,
                           .ExpectedUsers = expectedUsers};
    return Peer().OpJoinRoom(params);
}

bool OrdaneNetwork::JoinRandomRoom() {
    bool entered = false;
    // The fixed text becomes the name of the offline room; online it is not used.
    if (!EnterChecks("JoinRandomRoom", "offline room", false, {}, entered) || entered) return entered;
    engine::LogError("JoinRandomRoom is not supported by this peer; use JoinOrCreateRoom");
    return false;
}

bool OrdaneNetwork::LeaveRoom(bool becomeInactive) {
    if (isOfflineMode) {
        // The room goes before the message, so a handler of OnLeftRoom finds room() null. The mode
        // stays offline, and connected() stays true.
        offlineModeRoom.reset();
        Peer().State = ClientState::PeerCreated;
        NetworkingPeerBase::SendMonoMessage(OrdaneNetworkingMessage::OnLeftRoom);
        return true;
    }
    if (Room* current = room()) {
        // Staying inactive needs a room that keeps players for a time: with a PlayerTtl of 0, a
        // request of true becomes false.
        becomeInactive = becomeInactive && current->PlayerTtl() != 0;
    } else {
        engine::LogWarning(
            "KelvorNetwork.room is null. You don't have to call LeaveRoom() when you're not in one. "
            "State: {}",
            ClientStateName(connectionStateDetailed()));
    }
    // Reached without a room as well; the warning does not stop the request, and the flag then
    // goes out as given.
    return Peer().OpLeaveRoom(becomeInactive);
}

// A borrowed pointer: offline, leaving the room or changing the mode frees what it points to, so
// callers should ask again instead of storing it.
Room* OrdaneNetwork::room() { return isOfflineMode ? offlineModeRoom.get() : Peer().CurrentRoom(); }

std::shared_ptr<KelvorPlayer> OrdaneNetwork::player() { return Peer().LocalPlayer(); }
std::vector<std::shared_ptr<KelvorPlayer>> OrdaneNetwork::playerList() { return Peer().PlayerList(); }
std::vector<std::shared_ptr<KelvorPlayer>> OrdaneNetwork::otherPlayers() { return Peer().OtherPlayers(); }

std::shared_ptr<KelvorPlayer> OrdaneNetwork::masterClient() {
    if (isOfflineMode) return player();
    return Peer().GetPlayerWithId(Peer().MasterClientId());
}

// Offline this holds even without a room, so isNonMasterClientInRoom() is false there.
bool OrdaneNetwork::isMasterClient() { return isOfflineMode || Peer().MasterClientId() == Peer().LocalPlayer()->ID(); }

void OrdaneNetwork::SetPlayerCustomProperties(const Value& properties) {
    Table table = properties.AsTable();
    if (properties.isNull()) {
        // Deletion is expressed as a null value for each key: with a and b set, the table sent is
        // a = null, b = null.
        for (const auto& [key, value] : player()->CustomProperties()) table.Set(key, nullptr);
    }
    player()->SetCustomProperties(table);
}

void OrdaneNetwork::RemovePlayerCustomProperties(const std::vector<std::string>& keys) {
    player()->RemoveCustomProperties(keys);
}

bool OrdaneNetwork::RaiseEvent(std::uint8_t eventCode, const Value& content, bool sendReliable,
                               const RaiseEventOptions& options) {
    // inRoom() also accepts the offline room, so events raised there reach the peer too.
    if (eventCode >= OrdEvent::RPC || !inRoom()) {
        engine::LogWarning(
            "RaiseEvent() failed. Your event is not being sent! Check if your are in a Room and the "
            "eventCode must be less than 200 (0..199).");
        return false;
    }
    return Peer().OpRaiseEvent(eventCode, content, sendReliable, options);
}

int OrdaneNetwork::AddEventListener(EventListener listener) {
    // Keys start at 1 and are not reused after removal, so an old key cannot remove a newer
    // listener.
    static int next = 1;
    Listeners()[next] = std::move(listener);
    return next++;
}

void OrdaneNetwork::RemoveEventListener(int key) { Listeners().erase(key); }

bool OrdaneNetwork::CallEvent(std::uint8_t eventCode, const Value& content, int senderId) {
    // Listeners whose callback has ended are dropped first, so they do not count when deciding
    // whether there are any.
    std::erase_if(Listeners(), [](const auto& entry) { return !entry.second; });
    if (Listeners().empty()) return false;
    // The copy also fixes the round: a listener added by another one first hears the next event,
    // and one removed midway is still in this copy.
    auto listeners = Listeners();  // a listener may remove itself
    for (auto& [key, listener] : listeners) listener(eventCode, content, senderId);
    // True says that there were listeners, not that one of them acted on the code.
    return true;
}

}  // namespace velk
