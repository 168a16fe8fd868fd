#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"

/// The game's side of the realtime server: one connection that logs in to the zone, joins rooms, sends requests and
/// extension requests, and keeps what it has learnt of the rooms it is in and of their users. Nothing runs behind the
/// game's back: the game calls ProcessEvents from its frame, and the listeners hear each event there, as a table
/// whose "type" names it (docs/protocol.md, "Realtime server", lists them with their fields).
namespace services::realtime {

struct ClientConfig {
    std::string host = "127.0.0.1";
    int port = 9933;
    std::string zone;
    bool debug = false;  // logs every frame
};

/// What the join-or-create request matches against: the game flag and the room name.
struct MatchExpression {
    bool isGame = true;
    std::string name;
};

struct RoomSettings {
    std::string name;
    std::string groupId;
    bool isGame = true;
    int maxUsers = 32;
    engine::Table variables;  // names to values
};

class RealtimeClient {
public:
    struct User {
        int id = 0;
        std::string name;  // the verified player id
        engine::Table variables;
        bool isItMe = false;
    };
    struct Member {
        int userId = 0;
        int playerId = 0;  // the actor number, 1 and up
    };
    struct Room {
        int id = 0;
        std::string name, groupId;
        bool isGame = false;
        int maxUsers = 0;
        int userCount = 0;
        engine::Table variables;
        std::vector<Member> members;  // only for a joined room
        bool isJoined = false;

        const Member* MemberOf(int userId) const;
    };
    using Listener = std::function<void(const engine::Value& event)>;

    RealtimeClient();
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;

    void AddEventListener(std::string type, Listener listener);

    /// Starts connecting; "connection" with "success" follows from ProcessEvents.
    void Connect(ClientConfig config);
    /// Leaves at once: the client is disconnected and "connectionLost" has been heard when this returns.
    void Disconnect();
    bool IsConnected() const;
    bool IsConnecting() const;
    /// The real seconds from Connect until the server took the connection, which is one round trip; nothing before.
    std::optional<double> HandshakeSeconds() const;
    /// Receives what has arrived and tells the listeners, on the calling thread.
    void ProcessEvents();
    /// Acknowledges what arrives and answers the server's pings, so that the connection outlives a pause of the
    /// game's messages; what arrived waits for the next ProcessEvents.
    void KeepAlive();
    /// "pingPong" with "lagValue", the round trip in milliseconds, every interval from the next ProcessEvents on.
    void StartLagMonitor(double intervalSeconds = 2);

    void Login(std::string_view userName, std::string_view zone, engine::Table parameters);
    void QuickJoinOrCreateRoom(const MatchExpression& match, const std::vector<std::string>& groupIds,
                               const RoomSettings& settings, std::optional<int> roomToLeave);
    /// A game room, by name.
    /// A locked room asks the password that its creator sent in "pw".
    void JoinRoom(std::string_view name, std::string_view password = {});
    void LeaveRoom(int roomId);
    /// A null value removes the variable.
    void SetRoomVariables(int roomId, engine::Table variables);
    void SetUserVariables(engine::Table variables);
    /// To the room's extension, or without a room to the zone's. Over UDP the request may be lost.
    void ExtensionRequest(std::string_view command, engine::Table parameters, std::optional<int> roomId,
                          bool useUdp = false);
    void PublicMessage(int roomId, std::string_view message, engine::Value parameters = {});
    void PrivateMessage(int userId, std::string_view message, engine::Value parameters = {});
    void GoOnline(bool online);

    const User* MySelf() const;
    const User* GetUserById(int id) const;
    /// Among the joined rooms, then the room list.
    const Room* GetRoomById(int id) const;
    const Room* GetRoomByName(std::string_view name) const;
    std::vector<const Room*> JoinedRooms() const;
    /// Every game room, as the last "rlr" listed them.
    const std::vector<Room>& RoomList() const { return roomList; }

    struct Connection;

private:
    void Send(std::uint8_t code, engine::Value parameters, bool reliable = true);
    void Dispatch(std::string_view type, engine::Value event);
    void Receive(engine::ByteView bytes);
    void Forget();
    void Lost(std::string_view reason);

    std::unique_ptr<Connection> connection;
    ClientConfig config;
    std::map<std::string, std::vector<Listener>, std::less<>> listeners;
    int myId = 0;
    std::map<int, User> users;
    std::map<int, Room> joined;
    std::vector<Room> roomList;
    double lagInterval = 0;
    double nextLag = 0;
};

}  // namespace services::realtime
