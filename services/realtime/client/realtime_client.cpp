/*
 * Turns ENet traffic into events for the game and the game's requests into frames, keeping a copy
 * of rooms and users in step with the server. Connection owns the socket and queues what Pump
 * takes off it, and ProcessEvents drains that queue and hands each frame to Receive. Receive
 * updates the kept state first and dispatches afterwards, so a listener that looks up an id from
 * an event finds the new state. Requests go out through Send, which drops them until ProcessEvents
 * has handled the connect event. Nothing here locks, so calls must not overlap across threads.
 */
#include "services/realtime/client/realtime_client.h"

#include <enet/enet.h>

#include <algorithm>
#include <deque>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/subscription.h"
#include "services/wire/realtime_frame.h"

namespace services::realtime {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;
using Code = wire::RealtimeCode;

// The function-local static runs the initialisation once per process and keeps its result, so a
// failure is not retried by later connects.
bool StartNetworking() {
    static const bool started = enet_initialize() == 0;
    return started;
}

// Reads both a room being joined and an entry of the room list. isJoined stays false here; the
// RoomJoined case sets it.
RealtimeClient::Room ReadRoom(const Value& form) {
    RealtimeClient::Room room{
        .id = form["id"].AsInt(),
        .name = form["name"].AsText(),
        .groupId = form["group"].AsText(),
        .isGame = form["game"].AsBool(),
        .maxUsers = form["max"].AsInt(),
        .userCount = form["count"].AsInt(),
        .variables = form["vars"].AsTable(),
    };
    for (const Value& user : form["users"].AsArray())
        room.members.push_back({user["id"].AsInt(), user["player"].AsInt()});
    return room;
}

// Merges a partial update: names outside "changed" keep their values, and a changed name that has
// no entry in "values" is removed. With changed [a, b] and values {a: 1}, a becomes 1, b goes and
// c stays as it was.
void Apply(Table& variables, const Value& changed, const Value& values) {
    for (const Value& name : changed.AsArray()) {
        const Value* value = values.AsTable().Find(name);
        if (value)
            variables.Set(name, *value);
        else
            variables.Remove(name);
    }
}

}  // namespace

// Lives behind a unique_ptr and must not move in memory, as the clock's hold keeps a plain pointer
// to it.
struct RealtimeClient::Connection {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    std::deque<ENetEvent> arrived;  // taken off the socket, not yet heard by the game
    bool wasBusy = false;
    engine::Subscription hold;
    double started = 0;               // wall seconds of the connect
    std::optional<double> handshake;  // seconds until it was taken

    ~Connection() {
        // The hold goes first, so that the clock can no longer call Busy on an object being torn
        // down.
        hold = {};
        // Packets still queued belong to this object, since ENet hands over ownership with the
        // receive event.
        for (ENetEvent& event : arrived)
            if (event.packet) enet_packet_destroy(event.packet);
        if (peer) enet_peer_disconnect_now(peer, 0);
        if (host) enet_host_flush(host), enet_host_destroy(host);
    }

    void Pump() {
        ENetEvent event;
        // A zero timeout makes this a poll that does not wait. Both an empty socket (0) and an
        // error (negative) end the loop.
        while (peer && enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) peer = nullptr;  // ENet has reset it
            // The handshake is timed here and not when the game hears of it. Started at 100.00,
            // pumped at 100.04 and processed at 100.30, it reads 0.04.
            if (event.type == ENET_EVENT_TYPE_CONNECT && !handshake) handshake = engine::Clock::Wall() - started;
            arrived.push_back(event);
        }
    }

    // True while the peer is still connecting, while commands wait to go out, or while reliable
    // ones are unacknowledged. Without a peer nothing can be under way.
    bool Sending() const {
        if (!peer) return false;
        if (peer->state != ENET_PEER_STATE_CONNECTED) return true;
        return !enet_list_empty(&peer->sentReliableCommands) || !enet_list_empty(&peer->outgoingCommands);
    }

    // Time stands while the connection is being made or the server has not acknowledged a request, and for one more
    // check after that: the server acknowledges before it has answered, and its own hold then covers the answer.
    bool Busy() {
        // A connection that could not be made is told by the "connection" event alone.
        bool requesting = Sending() && peer->state == ENET_PEER_STATE_CONNECTED;
        // Pump may clear the peer, so whether a request was pending has to be read before it.
        Pump();
        if (requesting && !peer) engine::LogError("realtime: the server went away with a request under way");
        bool busy = Sending();
        // Successive readings of busy, idle, idle give held, held, released: the previous reading
        // stretches the hold by one check.
        bool held = busy || wasBusy;
        wasBusy = busy;
        return held;
    }
};

// The pointer leads into the members vector and is good only until that vector changes.
const RealtimeClient::Member* RealtimeClient::Room::MemberOf(int userId) const {
    auto found = std::ranges::find(members, userId, &Member::userId);
    return found == members.end() ? nullptr : &*found;
}

// Defined here because destroying the unique_ptr needs the complete Connection type, which the
// header only declares.
RealtimeClient::RealtimeClient() = default;
RealtimeClient::~RealtimeClient() = default;

void RealtimeClient::AddEventListener(std::string type, Listener listener) {
    listeners[std::move(type)].push_back(std::move(listener));
}

// Replaces any earlier connection without a "connectionLost" event. Listeners and the lag interval
// carry over to the new one.
void RealtimeClient::Connect(ClientConfig newConfig) {
    connection.reset();
    Forget();
    config = std::move(newConfig);
    auto fresh = std::make_unique<Connection>();
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(config.port);
    // The range is checked on the configured number, since the cast above wraps: 70000 would turn
    // into port 4464.
    bool addressed =
        config.port > 0 && config.port <= 65535 && enet_address_set_host(&address, config.host.c_str()) == 0;
    // One outgoing peer and two channels, 0 for reliable frames and 1 for the others, as Send
    // picks them; the zeros leave bandwidth unlimited.
    if (StartNetworking() && addressed) fresh->host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (fresh->host) fresh->peer = enet_host_connect(fresh->host, &address, 2, 0);
    if (!fresh->peer) {
        engine::LogError("realtime: cannot connect to {}:{}", config.host, config.port);
        // This failure is heard inside Connect itself, before it returns, and leaves the client
        // without a connection.
        return Dispatch("connection", Table{{"success", false}});
    }
    fresh->started = engine::Clock::Wall();
    Connection* held = fresh.get();
    // Moving the unique_ptr below leaves the object where it is, so the captured pointer stays
    // good until the destructor drops the hold.
    fresh->hold = engine::Clock::HoldWhile([held] { return held->Busy(); });
    connection = std::move(fresh);
}

void RealtimeClient::Disconnect() {
    if (!connection) return;
    // Reset before the listeners hear of it, so IsConnected is already false for them and they may
    // call Connect. Events still queued are discarded unheard.
    connection.reset();
    Lost("manual");
}

bool RealtimeClient::IsConnected() const { return connection && connection->connected; }

// Can hold a value while IsConnected is still false, as Pump records it and ProcessEvents sets the
// connected flag.
std::optional<double> RealtimeClient::HandshakeSeconds() const {
    return connection ? connection->handshake : std::nullopt;
}
bool RealtimeClient::IsConnecting() const { return connection && !connection->connected; }

// The first measurement comes a full interval from now. An interval of zero or less switches the
// events off.
void RealtimeClient::StartLagMonitor(double intervalSeconds) {
    lagInterval = intervalSeconds;
    nextLag = engine::Clock::Monotonic() + intervalSeconds;
}

void RealtimeClient::KeepAlive() {
    if (connection) connection->Pump();
}

void RealtimeClient::ProcessEvents() {
    if (connection) connection->Pump();
    // The connection is tested again on each pass, because a listener may have disconnected or
    // replaced it. The event is copied and popped before it is dispatched for the same reason.
    while (connection && !connection->arrived.empty()) {
        ENetEvent event = connection->arrived.front();
        connection->arrived.pop_front();
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connection->connected = true;
                Dispatch("connection", Table{{"success", true}});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // The bytes are copied and the packet freed first, so a listener that drops the
                // connection inside Receive does not pull the data away.
                engine::Bytes bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                Receive(bytes);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // Read before the reset, as it decides the event: a peer lost before the connect
                // event was handled counts as a failed attempt, a later one as a lost connection.
                bool wasConnected = connection->connected;
                connection->peer = nullptr;
                connection.reset();
                if (wasConnected)
                    Lost("lost");
                else
                    Dispatch("connection", Table{{"success", false}});
                break;
            }
            default: break;
        }
    }
    if (IsConnected() && lagInterval > 0 && engine::Clock::Monotonic() >= nextLag) {
        // Counted from now and not from the missed deadline, so a long pause yields one event and
        // no burst: with an interval of 2, a gap of 7 seconds gives a single "pingPong".
        nextLag = engine::Clock::Monotonic() + lagInterval;
        Dispatch("pingPong", Table{{"lagValue", static_cast<int>(connection->peer->roundTripTime)}});
    }
}

// Requests made while still connecting are not queued for later; wait for "connection" with
// success before sending.
void RealtimeClient::Send(std::uint8_t code, Value parameters, bool reliable) {
    if (!IsConnected()) {
        engine::LogWarning("realtime: a request was not sent, for the client is not connected");
        return;
    }
    engine::Bytes frame = wire::WriteRealtimeFrame(static_cast<Code>(code), parameters);
    if (config.debug) engine::Log("realtime: sends {} {}", code, parameters.ToString());
    // ENet copies the frame, so the local buffer may end with this call. Reliable packets are
    // resent until acknowledged; unsequenced ones may be lost or overtake each other.
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (enet_peer_send(connection->peer, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
    // Puts the packet on the wire now instead of at the next Pump.
    enet_host_flush(connection->host);
}

void RealtimeClient::Dispatch(std::string_view type, Value event) {
    // Overwrites any "type" already in the event, which matters where Receive passes the server's
    // own table on.
    event.EditTable().Set("type", type);
    auto found = listeners.find(type);
    if (found == listeners.end()) return;
    // A listener added during this dispatch is in the original list only and first hears the next
    // event of its type.
    std::vector<Listener> heard = found->second;  // a listener may add another
    for (const Listener& listener : heard) listener(event);
}

// Clears what was learnt from the server; pointers handed out by the lookup methods dangle
// afterwards.
void RealtimeClient::Forget() {
    myId = 0;
    users.clear();
    joined.clear();
    roomList.clear();
}

// State is cleared before the event goes out, so its listeners find no rooms or users any more.
void RealtimeClient::Lost(std::string_view reason) {
    Forget();
    Dispatch("connectionLost", Table{{"reason", reason}});
}

void RealtimeClient::Login(std::string_view userName, std::string_view zone, Table parameters) {
    Send(static_cast<std::uint8_t>(Code::Login),
         Table{{"name", userName}, {"zone", zone}, {"params", std::move(parameters)}});
}

void RealtimeClient::QuickJoinOrCreateRoom(const MatchExpression& match, const std::vector<std::string>& groupIds,
                                           const RoomSettings& settings, std::optional<int> roomToLeave) {
    Array groups(groupIds.begin(), groupIds.end());
    Table parameters{
        {"match", Table{{"game", match.isGame}, {"name", match.name}}},
        {"groups", std::move(groups)},
        {"settings", Table{{"name", settings.name},
                           {"group", settings.groupId},
                           {"game", settings.isGame},
                           {"max", settings.maxUsers},
                           {"vars", settings.variables}}},
    };
    if (roomToLeave) parameters.Set("leave", *roomToLeave);
    Send(static_cast<std::uint8_t>(Code::JoinOrCreate), std::move(parameters));
}

void RealtimeClient::JoinRoom(std::string_view name, std::string_view password) {
    Table parameters{{"name", name}};
    if (!password.empty()) parameters.Set(Value("pw"), password);
    Send(static_cast<std::uint8_t>(Code::Join), std::move(parameters));
}

void RealtimeClient::LeaveRoom(int roomId) { Send(static_cast<std::uint8_t>(Code::Leave), Table{{"room", roomId}}); }

// The copy kept here is not touched; it changes when the server's RoomVariables frame arrives.
void RealtimeClient::SetRoomVariables(int roomId, Table variables) {
    Send(static_cast<std::uint8_t>(Code::SetRoomVariables), Table{{"room", roomId}, {"vars", std::move(variables)}});
}

void RealtimeClient::SetUserVariables(Table variables) {
    Send(static_cast<std::uint8_t>(Code::SetUserVariables), Table{{"vars", std::move(variables)}});
}

void RealtimeClient::ExtensionRequest(std::string_view command, Table parameters, std::optional<int> roomId,
                                      bool useUdp) {
    Table request{{"cmd", command}, {"params", std::move(parameters)}};
    if (roomId) request.Set("room", *roomId);
    Send(static_cast<std::uint8_t>(Code::Extension), std::move(request), !useUdp);
}

void RealtimeClient::PublicMessage(int roomId, std::string_view message, Value parameters) {
    Send(static_cast<std::uint8_t>(Code::PublicMessage),
         Table{{"room", roomId}, {"text", message}, {"params", std::move(parameters)}});
}

void RealtimeClient::PrivateMessage(int userId, std::string_view message, Value parameters) {
    Send(static_cast<std::uint8_t>(Code::PrivateMessage),
         Table{{"to", userId}, {"text", message}, {"params", std::move(parameters)}});
}

void RealtimeClient::GoOnline(bool online) {
    Send(static_cast<std::uint8_t>(Code::GoOnline), Table{{"online", online}});
}

void RealtimeClient::Receive(engine::ByteView bytes) {
    std::optional<wire::RealtimeFrame> frame = wire::ReadRealtimeFrame(bytes);
    if (!frame) {
        engine::LogWarning("realtime: a malformed frame of {} bytes from the server was dropped", bytes.size());
        return;
    }
    const Value& in = frame->parameters;
    if (config.debug) engine::Log("realtime: receives {} {}", static_cast<int>(frame->code), in.ToString());
    // Replaces the whole user, variables included, with what the form says. It compares with myId,
    // so LoginDone has to set that first.
    auto remember = [&](const Value& form) {
        User& user = users[form["id"].AsInt()];
        user = {form["id"].AsInt(), form["name"].AsText(), form["vars"].AsTable(), form["id"].AsInt() == myId};
    };
    // Meaningful only for frames whose "room" is a number. RoomJoined carries a whole room there
    // and takes the id from it.
    int roomId = in["room"].AsInt();
    auto room = joined.find(roomId);
    switch (frame->code) {
        case Code::LoginDone:
            myId = in["user"]["id"].AsInt();
            remember(in["user"]);
            return Dispatch("login", Table{{"user", myId}, {"zone", in["zone"]}});
        case Code::LoginError: return Dispatch("loginError", in);
        case Code::RoomJoined: {
            Room entered = ReadRoom(in["room"]);
            entered.isJoined = true;
            for (const Value& user : in["room"]["users"].AsArray()) remember(user);
            int id = entered.id;
            joined[id] = std::move(entered);
            return Dispatch("roomJoin", Table{{"room", id}});
        }
        case Code::RoomJoinError: return Dispatch("roomJoinError", in);
        case Code::RoomCreationError: return Dispatch("roomCreationError", in);
        case Code::UserEntered: {
            if (room == joined.end()) return;
            remember(in["user"]);
            int userId = in["user"]["id"].AsInt();
            // A user announced twice is not added twice, and the count is taken from the list, so
            // it stays right on a repeat.
            if (!room->second.MemberOf(userId)) room->second.members.push_back({userId, in["user"]["player"].AsInt()});
            room->second.userCount = static_cast<int>(room->second.members.size());
            return Dispatch("userEnterRoom", Table{{"room", roomId}, {"user", userId}});
        }
        case Code::UserLeft: {
            if (room == joined.end()) return;
            int userId = in["user"].AsInt();
            const Member* member = room->second.MemberOf(userId);
            const User* user = GetUserById(userId);
            if (!member || !user) return;
            // Built before anything is erased, as member and user point into the containers
            // changed below.
            Value left = Table{{"room", roomId},
                               {"user", userId},
                               {"name", user->name},
                               {"player", member->playerId},
                               {"isItMe", userId == myId}};
            std::erase_if(room->second.members, [&](const Member& other) { return other.userId == userId; });
            room->second.userCount = static_cast<int>(room->second.members.size());
            // This invalidates the iterator, so it must follow the last use of room.
            if (userId == myId) joined.erase(room);
            // Forgets users who share no joined room with the player. If the player (1) leaves a
            // room of 1, 2 and 3 but stays in another with 3, user 2 is dropped and 3 is kept.
            std::erase_if(users, [&](const auto& entry) {
                return entry.first != myId && std::ranges::none_of(joined, [&](const auto& other) {
                           return other.second.MemberOf(entry.first) != nullptr;
                       });
            });
            return Dispatch("userExitRoom", std::move(left));
        }
        case Code::RoomVariables:
            if (room == joined.end()) return;
            Apply(room->second.variables, in["changed"], in["vars"]);
            // Carries only the changed names; listeners read the new values from the room.
            return Dispatch("roomVariablesUpdate", Table{{"room", roomId}, {"changedVars", in["changed"]}});
        case Code::UserVariables: {
            auto user = users.find(in["user"].AsInt());
            if (user == users.end()) return;
            Apply(user->second.variables, in["changed"], in["vars"]);
            return Dispatch("userVariablesUpdate", Table{{"user", user->first}, {"changedVars", in["changed"]}});
        }
        case Code::ExtensionResponse:
            // The list is replaced as a whole before the response is passed on like any other, so
            // listeners already see the new one.
            if (in["cmd"].AsText() == "rlr") {
                roomList.clear();
                for (const Value& form : in["params"]["a"].AsArray()) roomList.push_back(ReadRoom(form));
            }
            return Dispatch("extensionResponse", in);
        case Code::PublicMessageIn:
            return Dispatch("publicMessage", Table{{"room", roomId},
                                                   {"sender", in["user"]},
                                                   {"senderName", in["name"]},
                                                   {"message", in["text"]},
                                                   {"data", in["params"]}});
        case Code::PrivateMessageIn:
            return Dispatch("privateMessage", Table{{"sender", in["user"]},
                                                    {"senderName", in["name"]},
                                                    {"message", in["text"]},
                                                    {"data", in["params"]}});
        default: engine::LogWarning("realtime: the server sent a request code {}", static_cast<int>(frame->code));
    }
}

// Null after a connect or a loss until the server has sent a user with the id in myId.
const RealtimeClient::User* RealtimeClient::MySelf() const { return GetUserById(myId); }

const RealtimeClient::User* RealtimeClient::GetUserById(int id) const {
    auto found = users.find(id);
    return found == users.end() ? nullptr : &found->second;
}

// The joined copy wins because it has the members and the variable updates. A pointer into the
// room list lasts only until the next list arrives.
const RealtimeClient::Room* RealtimeClient::GetRoomById(int id) const {
    if (auto found = joined.find(id); found != joined.end()) return &found->second;
    auto listed = std::ranges::find(roomList, id, &Room::id);
    return listed == roomList.end() ? nullptr : &*listed;
}

const RealtimeClient::Room* RealtimeClient::GetRoomByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    // Goes by ascending id, so of several joined rooms with one name the lowest id is returned.
    for (const auto& [id, room] : joined)
        if (room.name == name) return &room;
    auto listed = std::ranges::find(roomList, name, &Room::name);
    return listed == roomList.end() ? nullptr : &*listed;
}

// Ordered by room id. Each pointer holds until that room is left or the connection ends.
std::vector<const RealtimeClient::Room*> RealtimeClient::JoinedRooms() const {
    std::vector<const Room*> rooms;
    for (const auto& [id, room] : joined) rooms.push_back(&room);
    return rooms;
}

}  // namespace services::realtime
