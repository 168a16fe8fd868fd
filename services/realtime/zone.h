#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "services/realtime/room_roster.h"
#include "services/wire/realtime_frame.h"

/// The realtime server's one zone: users, the room groups "games" and "chats", variables, and the extensions of game
/// rooms, chat rooms and the zone. It relays and stores and knows no game rules. It does not touch sockets: the
/// transport hands it the frames of each connection and sends what it puts into the outbox, so that one thread
/// runs it and every member of a room sees the same order of events.
namespace services::realtime {

struct LoginRequest {
    std::string name;  // the name the client asked for; the user is named by the verified player id instead
    std::string zone;
    int authType = 0;  // "t"
    std::string get;   // "get": the custom-authentication text, with the player's id and login token
};

/// The embedding program's check of a login against the backend. It runs on the server's thread and blocks it.
class LoginCheck {
public:
    virtual ~LoginCheck() = default;
    /// The verified player id, which names the user; nothing refuses the login.
    virtual std::optional<std::string> Verify(const LoginRequest& request) = 0;
};

class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void Send(int connection, engine::Bytes frame, bool reliable) = 0;
    /// One frame to several connections, which a transport may share between them instead of copying it.
    virtual void SendToMany(std::span<const int> connections, const engine::Bytes& frame, bool reliable) {
        for (int connection : connections) Send(connection, frame, reliable);
    }
    /// Ends a connection that the zone has already forgotten.
    virtual void Close(int connection) = 0;
};

struct ZoneSettings {
    std::string name = "velk";
    std::shared_ptr<LoginCheck> loginCheck;  // none refuses every login
    double loginWindow = 5;                  // seconds a connection may stay without logging in
    std::shared_ptr<RoomRoster> roster;      // told who enters and leaves each game room, when given
    /// The names (player ids) of the player's confirmed friends, as the backend stores them. They alone hear his
    /// presence and the game room he plays in; none makes nobody a friend. It runs on the server's thread.
    std::function<std::set<std::string, std::less<>>(std::string_view player)> friendsOf;
};

class Zone {
public:
    static constexpr int kMaxActor = 31;  // killer ids travel in 16 bits, five of them an actor number
    static constexpr int kMaxUsersPerRoom = 32;
    static constexpr int kMaxSquad = 5;                   // members of a squad's chat room, "sq" and its code
    static constexpr std::size_t kMaxRoomVariables = 32;  // and as many for each user
    // So that a room with all its users fits into one frame of "room joined".
    static constexpr std::size_t kMaxRoomVariableBytes = 64 * 1024;
    static constexpr std::size_t kMaxUserVariableBytes = 4 * 1024;
    static constexpr std::size_t kMaxCachedEvents = 4096;
    static constexpr std::size_t kMaxCacheBytes = 4 * 1024 * 1024;  // of content, in one room
    static constexpr std::size_t kChatHistory = 50;
    static constexpr std::size_t kMaxChatMessage = 4096;  // bytes of text and parameters
    // A user's chat messages, public and private together: this many at once, then so many a second.
    static constexpr double kChatBurst = 20;
    static constexpr double kChatPerSecond = 2;
    static constexpr std::size_t kMaxWatched = 256;  // users whose presence one user follows
    static constexpr std::size_t kMaxEventContent = 64 * 1024;
    static constexpr std::size_t kMaxRoomName = 64;
    static constexpr std::size_t kMaxRoomsPerUser = 8;  // chat rooms and game rooms together
    static constexpr std::size_t kMaxGameRoomsPerUser = 2;
    // The room list carries of each room only the variables that take at most this many bytes, and stops short of
    // a frame: every lobby client reads it.
    static constexpr std::size_t kMaxListedVariable = 256;
    static constexpr std::size_t kMaxRoomListBytes = 192 * 1024;

    Zone(ZoneSettings settings, Outbox& outbox);

    void Connected(int connection);
    /// Ends the connections that have not logged in within the login window.
    void DropIdle();
    void Disconnected(int connection);
    /// A malformed frame, or a request that its sender may not make, is logged and dropped.
    void Receive(int connection, engine::ByteView frame, bool reliable);
    /// Sends the "rpcs" batches gathered since the last flush.
    void Flush();
    /// Milliseconds on the server's clock: small, and above 0 from the start.
    std::int64_t Now() const;

private:
    struct User {
        int id = 0;
        int connection = 0;
        std::string name;
        bool online = true;
        engine::Table variables;
        std::set<int> rooms;
        double chatAllowance = kChatBurst;  // messages he may send now
        double chatCountedAt = 0;           // monotonic seconds
        std::set<std::string, std::less<>> watched;
    };
    struct Member {
        int userId = 0;
        int actor = 0;
    };
    struct Cached {
        engine::Value event;  // {"e", "u", "o", "p"}
        int option = 0;
        int senderId = 0;
        std::optional<int> key;  // "i"
    };
    struct Batch {
        std::vector<std::size_t> reliable, unreliable;  // places in the room's pending events
        bool wanted = false;                            // sent even when empty: it carries the clock
    };
    struct Room {
        int id = 0;
        std::string name, group;
        bool isGame = false;
        int maxUsers = kMaxUsersPerRoom;
        engine::Table variables;
        std::vector<Member> members;  // in the order they joined
        int nextActor = 1;
        std::vector<Cached> cache;
        std::vector<engine::Value> history;
        int lastMessageId = 0;
        std::vector<engine::Bytes> pending;  // the events relayed since the last flush, each written once
        std::map<int, Batch> batches;        // by user id
        std::size_t cachedBytes = 0;         // of the cached events' contents
        // The password's check, which never leaves the server: a salted digest of what the creator sent in "pw".
        std::string passwordSalt, passwordDigest;
    };

    using Code = wire::RealtimeCode;

    void Send(const User& user, Code code, const engine::Value& parameters, bool reliable = true);
    void SendToRoom(Room& room, Code code, const engine::Value& parameters);
    User* UserOf(int connection);
    Room* RoomOf(const engine::Value& id, const User& user);

    void Login(int connection, const engine::Value& parameters);
    void JoinOrCreate(User& user, const engine::Value& parameters);
    void JoinByName(User& user, const engine::Value& parameters);
    /// The password is checked unless there is none: the creator's.
    void Enter(User& user, Room& room, std::optional<int> leaving, const engine::Value* password);
    bool HasRoomFor(const User& user, bool isGame, std::optional<int> leaving) const;
    bool MayEnter(const User& user, const Room& room, const engine::Value& password) const;
    bool MayWrite(const User& user, const Room& room, const engine::Table& variables) const;
    void Leave(User& user, Room& room, bool tellLeaver);
    void SetRoomVariables(User& user, Room& room, const engine::Table& variables);
    void SetUserVariables(User& user, const engine::Value& parameters);
    void Extension(User& user, const engine::Value& parameters, bool reliable);
    void RoomCall(User& user, Room& room, const engine::Value& parameters, bool reliable);
    void CompareAndSet(User& user, Room& room, const engine::Value& parameters);
    template <class Predicate>
    void EraseCached(Room& room, Predicate&& erased);
    void ZoneCall(User& user, const std::string& command, const engine::Value& parameters);
    void PublicMessage(User& user, const engine::Value& parameters);
    void PrivateMessage(User& user, const engine::Value& parameters);
    /// Takes one message from the sender's allowance; false, logged, when he has spent it.
    bool MayChat(User& user);
    /// Follows the presence of the named users: their status now, and every change after it.
    void Watch(User& user, const engine::Value& names);
    /// Tells the user's followers that he has come, gone or changed his status.
    void TellPresence(const std::string& name, int status);
    int PresenceOf(std::string_view name) const;
    std::set<std::string, std::less<>> FriendsOf(std::string_view name) const;

    void FlushRoom(Room& room);
    void SendEvents(std::span<const int> connections, const Room& room, std::span<const engine::Bytes* const> events,
                    bool reliable);
    void SendRoomList(const User& user);
    engine::Bytes RoomListFrame() const;
    void RoomListChanged() { roomListDirty = true; }
    engine::Value RoomForm(const Room& room, bool withUsers) const;
    engine::Value UserForm(const User& user, int actor) const;
    int MasterActor(const Room& room) const;

    ZoneSettings settings;
    Outbox& outbox;
    double startTime;
    std::map<int, int> userOfConnection;  // 0 before login
    std::map<int, double> connectedAt;    // of the connections that have not logged in yet
    std::map<int, User> users;
    std::map<std::string, int, std::less<>> userByName;
    std::map<std::string, std::set<int>, std::less<>> watchers;  // by the name followed, the followers' user ids
    std::map<int, Room> rooms;
    std::map<std::pair<std::string, std::string>, int> roomByKey;  // group and name
    int nextUserId = 1;
    int nextRoomId = 1;
    bool roomListDirty = false;
};

}  // namespace services::realtime
