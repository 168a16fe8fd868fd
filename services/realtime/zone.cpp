/*
 * Holds the state of the realtime zone in memory and answers its clients: logins, game and chat
 * rooms, relayed events, chat and presence. Receive decodes a frame, finds the user of its
 * connection and hands it to one handler, which checks the request, changes the state and answers
 * through the outbox. Events for a game room wait in its pending list until Flush, or until the
 * room has to be told something else, so that members hear things in order. Users, rooms, names
 * and followers point at each other by id, so entering, leaving and disconnecting must update both
 * sides. Nothing here locks; the server runs one pass at a time.
 */
#include "services/realtime/zone.h"

#include <algorithm>
#include <charconv>

#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"

namespace services::realtime {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;
using Kind = engine::Value::Kind;

// A room's group and its kind go together: JoinOrCreate makes game rooms in this group only and
// chat rooms in the other only, and JoinByName looks only here.
constexpr std::string_view kGames = "games";
constexpr std::string_view kChats = "chats";
constexpr std::size_t kBatchBytes = 64 * 1024;  // a batch holds at least one event, and stops growing past this
constexpr std::string_view kPassword = "pw";
constexpr std::size_t kMaxPassword = 256;  // bytes of what a client sends as the password
// Stored as hex text, so a salt takes 32 characters in the room.
constexpr std::size_t kSaltBytes = 16;
// The variables that the room's master alone writes: the map and the one asked for at the start, the game type that
// the lobby's vote chose, a clan battle's clans and its war, the battle's start, length and warm-up, the sequence of
// its state changes, the password, and the survival battle's state and wave; those of a mode's shared state, which
// begin with this; and a clan war's ratings, "rc" and a clan id.
constexpr std::string_view kMasterVariables[] = {"m",    "_m",   "!g",      "cids",  "warid", "!t",       "!et",
                                                 "wrmu", "!sqn", kPassword, "state", "wave",  "nextwave", "time"};
constexpr std::string_view kModeStatePrefix = "@";
constexpr std::string_view kClanRatingPrefix = "rc";
constexpr int kOffline = 0, kOnline = 2;  // the chat's statuses

// A squad's channel is the chat room "sq" and its code: the squad is whoever is in it, so however its creator asks
// it to be made, it holds no more than a squad.
constexpr std::string_view kSquadPrefix = "sq";

// Measures by encoding into a scratch buffer, so the limits count the bytes a value takes on the
// wire; each call costs a whole encoding.
std::size_t EncodedSize(const Value& value) {
    engine::Bytes bytes;
    wire::WriteRealtimeValue(bytes, value);
    return bytes.size();
}

// Login is refused with codes 1 to 3, the making of a room with 10, and entering one with 20 to
// 24.
Value Error(int code, std::string_view message) { return Table{{"errorCode", code}, {"errorMessage", message}}; }

// All or nothing: false, with the variables as they were, when the changes would pass the count or the bytes.
bool ApplyVariables(Table& variables, const Table& changes, std::size_t byteLimit, Array& changed, Table& values) {
    // The changes go into a copy, which replaces the original only after the limits hold. The two
    // output lists are filled on the way, so after a false return the caller must not use them.
    Table next = variables;
    for (const auto& [name, value] : changes) {
        // Null removes a variable. The name is reported in "changed" but has no entry in "values",
        // which is how clients tell a removal; removing a name that was not there reports nothing.
        if (value.isNull()) {
            if (next.Remove(name)) changed.push_back(name);
            continue;
        }
        // Setting a variable to the value it already has still counts as a change and is
        // announced.
        next.Set(name, value);
        changed.push_back(name);
        values.Set(name, value);
    }
    // The limits are held against the final state, not each step, so one request may remove a
    // variable and add another while the table is full.
    if (next.size() > Zone::kMaxRoomVariables || EncodedSize(Value(next)) > byteLimit) return false;
    variables = std::move(next);
    return true;
}

// What a request does to the password: does not mention it, gives a new one, writes back the
// listed true, empties it, or has a form that is refused.
enum class PasswordChange { None, Set, Kept, Cleared, Malformed };

// A room's "pw" is the password, or the invited players' ids followed by it. The password stays on the server: the
// listed value holds true in its place, the room's lock, and a client that writes back what it read keeps it. The
// list, which every client in the lobby is sent, invites no more players than the room has places, each by number.
PasswordChange TakePassword(Table& changes, std::string& secret, int places) {
    if (!changes.FindText(kPassword)) return PasswordChange::None;
    // The entry is rewritten in place, so callers pass a copy of what the client sent.
    Value* pw = &changes.Edit(Value(kPassword));
    if (pw->isArray()) {
        const Array& listed = pw->AsArray();
        // The last element is the password's place and is left out of the check; the condition
        // keeps an empty list from stepping before its beginning.
        bool idsOnly = std::all_of(listed.begin(), listed.end() - (listed.empty() ? 0 : 1),
                                   [](const Value& id) { return id.kind() == Kind::Int32; });
        // One id per place and the password at the end: a room of 8 places takes a list of at most
        // 9 entries.
        if (std::ssize(listed) > places + 1 || !idsOnly) return PasswordChange::Malformed;
    }
    // Points at the password wherever it stands. An empty list points at itself and, being neither
    // null, true nor text, ends as Malformed below.
    Value* last = pw->isArray() && pw->size() > 0 ? &pw->EditArray().back() : pw;
    if (last->isNull() || (last->isText() && last->AsText().empty())) {
        // A lone empty password becomes null, which ApplyVariables takes as a removal. In a list
        // the ids stay, with the empty entry at the end.
        if (last == pw) *pw = Value();
        return PasswordChange::Cleared;
    }
    // Only true means "keep it"; false falls through to Malformed.
    if (last->isBool() && last->AsBool()) return PasswordChange::Kept;
    if (!last->isText() || last->AsText().size() > kMaxPassword) return PasswordChange::Malformed;
    // The text has to be taken out before true overwrites it: this is the only place where the
    // password leaves the variables.
    secret = last->AsText();
    *last = true;
    return PasswordChange::Set;
}

// Hashes the salt followed by the password. The salt goes in as the hex text the room stores, both
// when the password is set and when it is checked, or the digests would not match.
std::string PasswordDigest(std::string_view salt, std::string_view password) {
    return engine::Sha256Hex(std::string(salt) + std::string(password));
}

}  // namespace

Zone::Zone(ZoneSettings settings, Outbox& outbox)
    : settings(std::move(settings)), outbox(outbox), startTime(engine::Clock::Monotonic()) {}

// Milliseconds since the zone was made, plus one, so that the first moment is already 1 and not 0:
// a quarter of a second in, this gives 251. Batches carry it as their time.
std::int64_t Zone::Now() const {
    return static_cast<std::int64_t>((engine::Clock::Monotonic() - startTime) * 1000) + 1;
}

void Zone::Connected(int connection) {
    // User id 0 marks a connection that has not logged in; Login puts the real id in its place.
    userOfConnection[connection] = 0;
    connectedAt[connection] = engine::Clock::Monotonic();
}

// Runs at each Flush and closes connections whose login window has passed. A connection leaves
// connectedAt when it logs in, so logged-in users are not touched.
void Zone::DropIdle() {
    double now = engine::Clock::Monotonic();
    std::erase_if(connectedAt, [&](const auto& entry) {
        if (now - entry.second < settings.loginWindow) return false;
        engine::LogWarning("realtime: connection {} did not log in within {} s and was dropped", entry.first,
                           settings.loginWindow);
        // The server forgets a connection in Close and does not report its end back through
        // Disconnected, so the zone has to drop its own record here.
        userOfConnection.erase(entry.first);
        outbox.Close(entry.first);
        return true;
    });
}

// Undoes all that Login, Enter and Watch recorded for the connection's user. Login also calls it
// directly, to put out an older session of the same player.
void Zone::Disconnected(int connection) {
    connectedAt.erase(connection);
    auto found = userOfConnection.find(connection);
    if (found == userOfConnection.end()) return;
    int userId = found->second;
    userOfConnection.erase(found);
    auto user = users.find(userId);
    // A connection that had not logged in has no user and is done once its own records are gone.
    if (user == users.end()) return;
    // Iterates over a copy, since Leave erases the room from the very set it comes from. The
    // leaver is not told, as his connection is gone.
    for (int roomId : std::set<int>(user->second.rooms)) Leave(user->second, rooms.at(roomId), false);
    // Takes the user off the list of each player he followed. TellPresence looks up every follower
    // with users.at, which would throw on an id left behind.
    for (const std::string& name : user->second.watched) {
        auto followers = watchers.find(name);
        if (followers == watchers.end()) continue;
        followers->second.erase(userId);
        if (followers->second.empty()) watchers.erase(followers);
    }
    // Copied because the user is erased before his followers are told, and telling needs the name.
    std::string name = user->second.name;
    userByName.erase(name);
    users.erase(user);
    TellPresence(name, kOffline);
}

void Zone::Receive(int connection, engine::ByteView bytes, bool reliable) {
    // Frames of a connection that the zone has already dropped are ignored without a log line.
    if (!userOfConnection.contains(connection)) return;
    std::optional<wire::RealtimeFrame> frame = wire::ReadRealtimeFrame(bytes);
    // A frame that cannot be decoded costs only itself; the connection stays open.
    if (!frame) {
        engine::LogPeerWarning(connection, "realtime: a malformed frame of {} bytes from connection {} was dropped",
                               bytes.size(), connection);
        return;
    }
    const Value& parameters = frame->parameters;
    // Login is the one request taken before there is a user, so it comes ahead of the lookup.
    if (frame->code == Code::Login) return Login(connection, parameters);
    User* user = UserOf(connection);
    if (!user) {
        engine::LogPeerWarning(connection, "realtime: connection {} sent a request before logging in", connection);
        return;
    }
    switch (frame->code) {
        case Code::JoinOrCreate: return JoinOrCreate(*user, parameters);
        case Code::Join: return JoinByName(*user, parameters);
        case Code::Leave:
            if (Room* room = RoomOf(parameters["room"], *user)) Leave(*user, *room, true);
            return;
        case Code::SetRoomVariables:
            if (Room* room = RoomOf(parameters["room"], *user))
                SetRoomVariables(*user, *room, parameters["vars"].AsTable());
            return;
        case Code::SetUserVariables: return SetUserVariables(*user, parameters);
        case Code::Extension: return Extension(*user, parameters, reliable);
        case Code::PublicMessage: return PublicMessage(*user, parameters);
        case Code::PrivateMessage: return PrivateMessage(*user, parameters);
        case Code::GoOnline:
            // Followers are told only of a real change, so repeating the same status sends
            // nothing.
            if (user->online == parameters["online"].AsBool()) return;
            user->online = !user->online;
            return TellPresence(user->name, PresenceOf(user->name));
        default: engine::LogPeerWarning(user->id, "realtime: user {} sent an event code as a request", user->name);
    }
}

// Null both for an unknown connection and for one that has not logged in, whose id 0 belongs to no
// user.
Zone::User* Zone::UserOf(int connection) {
    auto found = userOfConnection.find(connection);
    if (found == userOfConnection.end()) return nullptr;
    auto user = users.find(found->second);
    return user == users.end() ? nullptr : &user->second;
}

// Finds a room only among those the user is in, so handlers that go through it need no membership
// check of their own. The lookup with at() relies on user.rooms naming only open rooms, which
// Leave keeps true by erasing the id before the room.
Zone::Room* Zone::RoomOf(const Value& id, const User& user) {
    if (id.kind() == Kind::Int32 && user.rooms.contains(id.AsInt())) return &rooms.at(id.AsInt());
    engine::LogPeerWarning(user.id, "realtime: user {} addressed room {}, which he is not in", user.name,
                           id.ToString());
    return nullptr;
}

void Zone::Send(const User& user, Code code, const Value& parameters, bool reliable) {
    outbox.Send(user.connection, wire::WriteRealtimeFrame(code, parameters), reliable);
}

// Encodes the frame once for all members and sends it reliably. Callers flush the room first, so
// that events said before this one also arrive before it.
void Zone::SendToRoom(Room& room, Code code, const Value& parameters) {
    std::vector<int> connections;
    for (const Member& member : room.members) connections.push_back(users.at(member.userId).connection);
    outbox.SendToMany(connections, wire::WriteRealtimeFrame(code, parameters), true);
}

void Zone::Login(int connection, const Value& parameters) {
    // A login refused with 2 or 3 leaves the connection open and its login window running, so the
    // client may try again until DropIdle closes it.
    auto refuse = [&](int code, std::string_view message) {
        outbox.Send(connection, wire::WriteRealtimeFrame(Code::LoginError, Error(code, message)), true);
    };
    if (userOfConnection.at(connection) != 0) return refuse(1, "already logged in");
    LoginRequest request{
        .name = parameters["name"].AsText(),
        .zone = parameters["zone"].AsText(),
        .authType = parameters["params"]["t"].AsInt(),
        .get = parameters["params"]["get"].AsText(),
    };
    if (request.zone != settings.name) return refuse(2, "no such zone");
    // Without a login check nobody gets in: a missing check counts as a failed one.
    std::optional<std::string> playerId = settings.loginCheck ? settings.loginCheck->Verify(request) : std::nullopt;
    if (!playerId || playerId->empty()) {
        engine::LogWarning("realtime: a login as {} was refused", request.name);
        return refuse(3, "login refused");
    }
    // A player has one session, and the newer wins. The older one is taken down first, leaving its
    // rooms and its name, because Disconnected erases the name's entry and would otherwise erase
    // the new one.
    if (auto older = userByName.find(*playerId); older != userByName.end()) {
        int olderConnection = users.at(older->second).connection;
        Disconnected(olderConnection);
        outbox.Close(olderConnection);
    }
    // Ids grow with each login and are not handed out again, so a player who logs in twice is a
    // new user to the rooms.
    User& user = users[nextUserId];
    user.id = nextUserId++;
    user.connection = connection;
    // The name is the player id that the check returned, not the name the client asked for;
    // friends, invitations and the roster go by it.
    user.name = *playerId;
    userByName[user.name] = user.id;
    userOfConnection[connection] = user.id;
    // Ends the login window; left in place, this entry would have DropIdle close a logged-in
    // connection.
    connectedAt.erase(connection);
    Send(user, Code::LoginDone, Table{{"user", UserForm(user, 0)}, {"zone", settings.name}});
    SendRoomList(user);
    // Comes last because PresenceOf finds the user through userByName, which has to be filled by
    // now.
    TellPresence(user.name, PresenceOf(user.name));
}

// Enters the first room of that name and kind in the groups the client lists, in his order, or
// makes one when none is found.
void Zone::JoinOrCreate(User& user, const Value& parameters) {
    const Value& match = parameters["match"];
    const std::string& name = match["name"].AsText();
    bool isGame = match["game"].AsBool();
    // The room to give up in exchange. It is left only once entering the new one is certain.
    std::optional<int> leaving;
    if (parameters["leave"].kind() == Kind::Int32) leaving = parameters["leave"].AsInt();
    for (const Value& group : parameters["groups"].AsArray()) {
        auto found = roomByKey.find({group.AsText(), name});
        if (found == roomByKey.end() || rooms.at(found->second).isGame != isGame) continue;
        // The first match decides. If that room is full or locked the user gets the error; neither
        // a later group nor a new room is tried.
        return Enter(user, rooms.at(found->second), leaving, &parameters[kPassword]);
    }
    const Value& form = parameters["settings"];
    const std::string& group = form["group"].AsText();
    // The new room's group must be one of those just searched. Together with the equal name and
    // the fitting kind, this means no open room has the same key, so roomByKey is not overwritten
    // below.
    bool groupListed = std::ranges::count(parameters["groups"].AsArray(), Value(group)) > 0;
    bool kindFits = (group == kGames && isGame) || (group == kChats && !isGame);
    int maxUsers = form["max"].AsInt(kMaxUsersPerRoom);
    // Applied before the password is read, so that a squad's list of invited players is also held
    // to the smaller size.
    if (group == kChats && name.starts_with(kSquadPrefix)) maxUsers = std::min(maxUsers, kMaxSquad);
    Table variables, asked = form["vars"].AsTable();
    Array changed;
    Table values;
    std::string password;
    PasswordChange sealed = TakePassword(asked, password, maxUsers);
    // Kept is refused as well: a new room has no earlier password that a bare true could stand
    // for.
    bool variablesFit = sealed != PasswordChange::Malformed && sealed != PasswordChange::Kept &&
                        ApplyVariables(variables, asked, kMaxRoomVariableBytes, changed, values);
    // Asked before the room is made. Enter would refuse the user for the same reason and leave an
    // empty room behind, and rooms are erased only when a member leaves.
    if (!HasRoomFor(user, isGame, leaving)) return Send(user, Code::RoomJoinError, Error(24, "in too many rooms"));
    if (name.empty() || name.size() > kMaxRoomName || form["name"].AsText() != name ||
        form["game"].AsBool() != isGame || !groupListed || !kindFits || maxUsers < 1 || maxUsers > kMaxUsersPerRoom ||
        !variablesFit) {
        engine::LogPeerWarning(user.id, "realtime: user {} asked for a room that cannot be made: {}", user.name,
                               form.ToString());
        return Send(user, Code::RoomCreationError, Error(10, "bad room settings"));
    }
    Room& room = rooms[nextRoomId];
    room.id = nextRoomId++;
    room.name = name;
    room.group = group;
    room.isGame = isGame;
    room.maxUsers = maxUsers;
    room.variables = std::move(variables);
    // Only the salt and the digest are stored; the variables already hold true where the password
    // was.
    if (sealed == PasswordChange::Set) {
        room.passwordSalt = engine::ToHex(engine::RandomBytes(kSaltBytes));
        room.passwordDigest = PasswordDigest(room.passwordSalt, password);
    }
    roomByKey[{group, name}] = room.id;
    // Null skips the password check, since the creator has just set the password himself.
    Enter(user, room, leaving, nullptr);
}

// Searches game rooms only and gives up no other room, so a user at his limit gets error 24.
void Zone::JoinByName(User& user, const Value& parameters) {
    auto found = roomByKey.find({std::string(kGames), parameters["name"].AsText()});
    if (found == roomByKey.end()) return Send(user, Code::RoomJoinError, Error(20, "no such room"));
    Enter(user, rooms.at(found->second), std::nullopt, &parameters[kPassword]);
}

// Counts the user's rooms without the one he is giving up, so that someone at the limit can still
// swap one room for another. An id of a room he is not in changes nothing.
bool Zone::HasRoomFor(const User& user, bool isGame, std::optional<int> leaving) const {
    std::size_t all = 0, games = 0;
    for (int id : user.rooms) {
        if (leaving == id) continue;
        ++all;
        games += rooms.at(id).isGame;
    }
    return all < kMaxRoomsPerUser && (!isGame || games < kMaxGameRoomsPerUser);
}

// The creator and the players invited by id enter without the password.
bool Zone::MayEnter(const User& user, const Room& room, const Value& password) const {
    // An empty digest means the room has no password.
    if (room.passwordDigest.empty()) return true;
    // The length is checked before hashing, so an oversized text costs no digest.
    if (password.isText() && password.AsText().size() <= kMaxPassword &&
        engine::SecretsEqual(PasswordDigest(room.passwordSalt, password.AsText()), room.passwordDigest))
        return true;
    const Value* pw = room.variables.FindText(kPassword);
    int playerId = 0;
    // The list holds player ids as numbers, while a user's name is text. All of the name has to be
    // digits of a number: "12" matches an invited 12, but "12x" stops early and matches nobody.
    auto [end, fault] = std::from_chars(user.name.data(), user.name.data() + user.name.size(), playerId);
    if (!pw || !pw->isArray() || fault != std::errc() || end != user.name.data() + user.name.size()) return false;
    return std::ranges::count(pw->AsArray(), Value(playerId)) > 0;
}

// All checks come before the first change, so a refused user keeps his place in the room he meant
// to leave. A null password means that none is asked for.
void Zone::Enter(User& user, Room& room, std::optional<int> leaving, const Value* password) {
    if (user.rooms.contains(room.id)) return Send(user, Code::RoomJoinError, Error(21, "already in the room"));
    if (password && !MayEnter(user, room, *password)) {
        engine::LogPeerWarning(user.id, "realtime: user {} gave no right password for room {}", user.name, room.name);
        return Send(user, Code::RoomJoinError, Error(23, "wrong password"));
    }
    if (!HasRoomFor(user, room.isGame, leaving)) return Send(user, Code::RoomJoinError, Error(24, "in too many rooms"));
    // Actor numbers only grow, so that a newcomer never takes the master's place; past 31 the room is closed.
    if (std::ssize(room.members) >= room.maxUsers || (room.isGame && room.nextActor > kMaxActor))
        return Send(user, Code::RoomJoinError, Error(22, "the room is full"));
    // The room being left is a different one from the room being entered, so Leave may erase it,
    // when it becomes empty, without touching the latter.
    if (leaving && *leaving != room.id && user.rooms.contains(*leaving)) Leave(user, rooms.at(*leaving), true);
    // What was said before goes out to the old members first. The newcomer is in none of these
    // batches and gets the cached events below, so he does not hear one twice.
    FlushRoom(room);
    Member member{user.id, room.nextActor++};
    Value entered = Table{{"room", room.id}, {"user", UserForm(user, member.actor)}};
    // Sent before the newcomer joins the members, so only the others hear it; he learns of himself
    // from the user list in RoomJoined.
    SendToRoom(room, Code::UserEntered, entered);
    room.members.push_back(member);
    user.rooms.insert(room.id);
    if (room.isGame && settings.roster) settings.roster->Entered(room.name, user.name);
    Send(user, Code::RoomJoined, Table{{"room", RoomForm(room, true)}});
    if (room.isGame) {
        // Sized once and not grown afterwards, because the events point at its elements. With an
        // empty cache SendEvents still sends one batch without events.
        std::vector<engine::Bytes> cached(room.cache.size());
        std::vector<const engine::Bytes*> events;
        for (std::size_t i = 0; i < cached.size(); ++i) {
            wire::WriteRealtimeValue(cached[i], room.cache[i].event);
            events.push_back(&cached[i]);
        }
        int connection[] = {user.connection};
        SendEvents(connection, room, events, true);
    } else {
        // A chat room keeps no events; the newcomer gets its recent history instead.
        Send(user, Code::ExtensionResponse,
             Table{{"cmd", "plog"}, {"room", room.id}, {"params", Table{{"o", Array(room.history)}}}});
    }
    if (room.isGame) RoomListChanged();
}

// Takes the user out and closes the room when he was the last. The room may be gone on return, so
// callers must not use their reference afterwards.
void Zone::Leave(User& user, Room& room, bool tellLeaver) {
    auto member = std::ranges::find(room.members, user.id, &Member::userId);
    if (member == room.members.end()) return;
    // Has to come before the member is erased: the leaver still hears what was addressed to him,
    // and no batch stays under his id, which a later flush would look up in users.
    FlushRoom(room);
    engine::Bytes left = wire::WriteRealtimeFrame(Code::UserLeft, Table{{"room", room.id}, {"user", user.id}});
    room.members.erase(member);
    if (room.isGame && settings.roster) settings.roster->Left(room.name, user.name);
    for (const Member& other : room.members) outbox.Send(users.at(other.userId).connection, left, true);
    if (tellLeaver) outbox.Send(user.connection, std::move(left), true);
    user.rooms.erase(room.id);
    // Events cached with option 4 go with their sender; those with option 5 stay for later
    // newcomers.
    EraseCached(room, [&](const Cached& entry) { return entry.option == 4 && entry.senderId == user.id; });
    // Kept aside because the room may be erased before it is asked for.
    bool wasGame = room.isGame;
    if (room.members.empty()) {
        int roomId = room.id;
        roomByKey.erase({room.group, room.name});
        rooms.erase(roomId);
    }
    if (!wasGame) return;
    RoomListChanged();
    bool inGame = std::ranges::any_of(user.rooms, [&](int id) { return rooms.at(id).isGame; });
    // Flush sends the list only to users outside game rooms, so one who has just come out gets the
    // current list at once instead of waiting for the next change.
    if (tellLeaver && !inGame) SendRoomList(user);
}

// The master may write everything. Anyone else may write only if no name in the request is
// reserved; a single reserved one refuses the whole request.
bool Zone::MayWrite(const User& user, const Room& room, const Table& variables) const {
    auto member = std::ranges::find(room.members, user.id, &Member::userId);
    if (member != room.members.end() && member->actor == MasterActor(room)) return true;
    bool modeState = std::ranges::any_of(variables, [](const Table::Entry& entry) {
        if (!entry.key.isText()) return false;
        std::string_view name = entry.key.AsText();
        if (name.starts_with(kModeStatePrefix)) return true;
        // Reserved only with digits and nothing else after the prefix: "rc12" is, while "rc" and
        // "rcx" are free to all members.
        return name.starts_with(kClanRatingPrefix) && name.size() > kClanRatingPrefix.size() &&
               std::ranges::all_of(name.substr(kClanRatingPrefix.size()), [](char c) { return c >= '0' && c <= '9'; });
    });
    return !modeState && std::ranges::none_of(kMasterVariables, [&](std::string_view name) {
        return variables.FindText(name) != nullptr;
    });
}

void Zone::SetRoomVariables(User& user, Room& room, const Table& asked) {
    if (!MayWrite(user, room, asked)) {
        engine::LogPeerWarning(user.id, "realtime: user {} is not the master of room {} and may not set its {}",
                               user.name, room.name, Value(asked).ToString().substr(0, 200));
        return;
    }
    // Copied because TakePassword replaces the password in it with true.
    Table variables = asked;
    std::string password;
    PasswordChange sealed = TakePassword(variables, password, room.maxUsers);
    Array changed;
    Table values;
    // True with no password set would list a lock on a room that anyone can enter.
    bool lockless = sealed == PasswordChange::Kept && room.passwordDigest.empty();
    // ApplyVariables stands last because it is the one that changes the room; the tests before it
    // keep it from running on a refused password.
    if (sealed == PasswordChange::Malformed || lockless ||
        !ApplyVariables(room.variables, variables, kMaxRoomVariableBytes, changed, values)) {
        engine::LogPeerWarning(user.id, "realtime: user {} went past the variables of room {}", user.name, room.name);
        return;
    }
    // Each new password gets a fresh salt. Kept and None leave salt and digest as they are.
    if (sealed == PasswordChange::Set) {
        room.passwordSalt = engine::ToHex(engine::RandomBytes(kSaltBytes));
        room.passwordDigest = PasswordDigest(room.passwordSalt, password);
    } else if (sealed == PasswordChange::Cleared) {
        // The empty digest is what opens the room in MayEnter.
        room.passwordSalt.clear();
        room.passwordDigest.clear();
    }
    if (changed.empty()) return;
    FlushRoom(room);
    SendToRoom(room, Code::RoomVariables, Table{{"room", room.id}, {"changed", changed}, {"vars", values}});
    if (room.isGame) RoomListChanged();
}

void Zone::SetUserVariables(User& user, const Value& parameters) {
    Array changed;
    Table values;
    if (!ApplyVariables(user.variables, parameters["vars"].AsTable(), kMaxUserVariableBytes, changed, values)) {
        engine::LogPeerWarning(user.id, "realtime: user {} went past the variables of a user", user.name);
        return;
    }
    if (changed.empty()) return;
    // A set, so that someone who shares several rooms with the user hears the change once; the
    // user himself hears it even when he is in no room.
    std::set<int> audience{user.id};
    for (int roomId : user.rooms) {
        Room& room = rooms.at(roomId);
        FlushRoom(room);
        for (const Member& member : room.members) audience.insert(member.userId);
    }
    Value event = Table{{"user", user.id}, {"changed", changed}, {"vars", values}};
    for (int id : audience) Send(users.at(id), Code::UserVariables, event);
}

// A request that names a room goes to that room, if the user is in it; one without goes to the
// zone.
void Zone::Extension(User& user, const Value& parameters, bool reliable) {
    const std::string& command = parameters["cmd"].AsText();
    if (!parameters.Has("room")) return ZoneCall(user, command, parameters["params"]);
    Room* room = RoomOf(parameters["room"], user);
    if (!room) return;
    if (!room->isGame) {
        engine::LogWarning("realtime: chat room {} has no command \"{}\"", room->name, command);
        return;
    }
    if (command == "rpc") return RoomCall(user, *room, parameters["params"], reliable);
    if (command == "cas") return CompareAndSet(user, *room, parameters["params"]);
    if (command == "tck") {
        // Asks for a batch at the next flush even if nobody has said anything. Its time is then
        // the answer.
        room->batches[user.id].wanted = true;
        return;
    }
    engine::LogWarning("realtime: game rooms have no command \"{}\"", command);
}

// Relays one event to members of the room and, if asked, caches it for newcomers. Option 4 caches
// it until the sender leaves, 5 until it is removed or the room closes; 6 removes cached events, 7
// only those whose sender has left.
void Zone::RoomCall(User& user, Room& room, const Value& parameters, bool reliable) {
    const Value& code = parameters["e"];
    const Value& content = parameters["o"];
    const Value& receivers = parameters["p"];
    const Value& option = parameters["c"];
    const Value& key = parameters["i"];
    const Value& targets = parameters["r"];
    // Everything is checked before use, so the code below can read the fields without looking at
    // their kinds again.
    bool wellFormed =
        code.kind() == Kind::Byte && content.kind() == Kind::Bytes && receivers.kind() == Kind::Byte &&
        receivers.AsInt() <= 2 && content.AsBytes().size() <= kMaxEventContent &&
        (option.isNull() || (option.kind() == Kind::Byte && option.AsInt() >= 4 && option.AsInt() <= 7)) &&
        (key.isNull() || key.kind() == Kind::Int32) && (targets.isNull() || targets.isArray());
    if (!wellFormed) {
        engine::LogPeerWarning(user.id, "realtime: user {} sent a malformed \"rpc\" to room {}", user.name, room.name);
        return;
    }
    int caching = option.AsInt();
    std::optional<int> cacheKey = key.isNull() ? std::nullopt : std::optional(key.AsInt());
    if (caching == 6 || caching == 7) {
        // A removal names what it removes: the code and the key, or without a key the very content.
        EraseCached(room, [&](const Cached& entry) {
            bool named = entry.event["e"] == code && (cacheKey ? entry.key == cacheKey : entry.event["o"] == content);
            bool gone = std::ranges::find(room.members, entry.senderId, &Member::userId) == room.members.end();
            return named && (caching == 6 || gone);
        });
        // A removal touches the cache alone and is not relayed.
        return;
    }
    // The sender's id is filled in here, so a client cannot speak as another.
    Value event = Table{{"e", code}, {"u", user.id}, {"o", content}, {"p", receivers}};
    // Batches refer to the event by its index, not its address, since the pending list may move
    // its elements as it grows.
    std::size_t place = room.pending.size();
    // Encoded once, whoever hears it, and before the cache may take the event by move.
    wire::WriteRealtimeValue(room.pending.emplace_back(), event);
    if (caching == 4 || caching == 5) {
        std::size_t bytes = content.AsBytes().size();
        // A full cache keeps what it has and turns the new event away; the members present still
        // hear it.
        if (room.cache.size() < kMaxCachedEvents && room.cachedBytes + bytes <= kMaxCacheBytes) {
            room.cache.push_back({std::move(event), caching, user.id, cacheKey});
            room.cachedBytes += bytes;
        } else {
            engine::LogWarning("realtime: the cache of room {} is full; an event of {} is relayed only", room.name,
                               user.name);
        }
    }
    int master = MasterActor(room);
    for (const Member& member : room.members) {
        // Receivers 0 means everyone but the sender, 1 everyone, 2 the master, who may be the
        // sender.
        bool addressed = receivers.AsInt() == 1 || (receivers.AsInt() == 0 && member.userId != user.id) ||
                         (receivers.AsInt() == 2 && member.actor == master);
        // A list of actor numbers overrides the receivers: with [2, 3] only actors 2 and 3 hear
        // the event, the sender too if he is one of them.
        if (targets.isArray()) addressed = std::ranges::count(targets.AsArray(), Value(member.actor)) > 0;
        if (!addressed) continue;
        Batch& batch = room.batches[member.userId];
        (reliable ? batch.reliable : batch.unreliable).push_back(place);
    }
}

// Every removal from the cache goes through here, so that cachedBytes falls by the same content
// size that RoomCall added; otherwise the byte limit would drift.
template <class Predicate>
void Zone::EraseCached(Room& room, Predicate&& erased) {
    std::erase_if(room.cache, [&](const Cached& entry) {
        if (!erased(entry)) return false;
        room.cachedBytes -= entry.event["o"].AsBytes().size();
        return true;
    });
}

// Sets variables only if all the expected ones hold now. Requests are handled one by one, so of
// two clients that both expect 1 and write 2, the first succeeds and the second finds 2. The loser
// gets no answer.
void Zone::CompareAndSet(User& user, Room& room, const Value& parameters) {
    const Value& expected = parameters["e"];
    if (!parameters["p"].isTable() || !expected.isTable()) {
        engine::LogPeerWarning(user.id, "realtime: user {} sent a malformed \"cas\" to room {}", user.name, room.name);
        return;
    }
    for (const auto& [name, value] : expected.AsTable()) {
        const Value* current = room.variables.Find(name);
        // An expected null means that the variable must not exist.
        if (value.isNull() ? current != nullptr : (!current || !(*current == value))) return;
    }
    // The usual rules still apply: a reserved name is refused to anyone but the master even when
    // the comparison holds.
    SetRoomVariables(user, room, parameters["p"].AsTable());
}

void Zone::ZoneCall(User& user, const std::string& command, const Value& parameters) {
    if (command == "buds") {
        // Of a player who is not the asker's friend he hears what he would of one offline.
        std::set<std::string, std::less<>> friends = FriendsOf(user.name);
        Array buddies;
        for (const Value& name : parameters["buds"].AsArray()) {
            if (!name.isText()) continue;
            auto found = userByName.find(name.AsText());
            // Three things must hold: the player is logged in, shows himself online, and is a
            // friend of the asker.
            bool online =
                found != userByName.end() && users.at(found->second).online && friends.contains(name.AsText());
            Table buddy{{"n", name}, {"o", online}};
            if (online)  // the game room he plays in, so that friends can follow him there
                for (int id : users.at(found->second).rooms)
                    if (const Room& room = rooms.at(id); room.isGame) {
                        buddy.Set("r", room.name);
                        break;
                    }
            buddies.push_back(std::move(buddy));
        }
        return Send(user, Code::ExtensionResponse, Table{{"cmd", "buds"}, {"params", Table{{"buds", buddies}}}});
    }
    if (command == "presence") return Watch(user, parameters["users"]);
    if (command == "priv") {
        auto found = userByName.find(parameters["l"].AsText());
        if (found == userByName.end()) return;
        // The client names a player, while PrivateMessage wants a user id; the other fields pass
        // unchecked, as they are checked there. A player who is not logged in gets nothing, and
        // the sender is not told.
        Value message = Table{{"to", found->second}, {"text", parameters["m"]}, {"params", parameters["d"]}};
        return PrivateMessage(user, message);
    }
    engine::LogWarning("realtime: the zone has no command \"{}\"", command);
}

void Zone::PublicMessage(User& user, const Value& parameters) {
    Room* room = RoomOf(parameters["room"], user);
    if (!room) return;
    const Value& text = parameters["text"];
    const Value& extra = parameters["params"];
    // Only chat rooms take messages. The limit covers the text and the extra table together.
    if (room->isGame || !text.isText() || !(extra.isNull() || extra.isTable()) ||
        EncodedSize(text) + EncodedSize(extra) > kMaxChatMessage) {
        engine::LogPeerWarning(user.id, "realtime: user {} sent a message that room {} does not take", user.name,
                               room->name);
        return;
    }
    // Asked after the checks, so a malformed message does not use up allowance.
    if (!MayChat(user)) return;
    FlushRoom(*room);
    Value message =
        Table{{"room", room->id}, {"user", user.id}, {"name", user.name}, {"text", text}, {"params", extra}};
    SendToRoom(*room, Code::PublicMessageIn, message);
    // Numbers grow by one per message for as long as the room is open, also after older entries
    // have dropped out. A missing extra table is stored as an empty one.
    room->history.push_back(Array{user.id, user.name, extra.isTable() ? extra : Table{}, ++room->lastMessageId});
    if (room->history.size() > kChatHistory) room->history.erase(room->history.begin());
}

void Zone::PrivateMessage(User& user, const Value& parameters) {
    const Value& text = parameters["text"];
    const Value& extra = parameters["params"];
    if (!text.isText() || !(extra.isNull() || extra.isTable()) ||
        EncodedSize(text) + EncodedSize(extra) > kMaxChatMessage) {
        engine::LogPeerWarning(user.id, "realtime: user {} sent a malformed private message", user.name);
        return;
    }
    if (!MayChat(user)) return;
    auto recipient = users.find(parameters["to"].AsInt());
    // The recipient may have gone since the sender learned his id; the message is then dropped
    // silently, though it has counted against the allowance.
    if (recipient == users.end()) return;
    Send(recipient->second, Code::PrivateMessageIn,
         Table{{"user", user.id}, {"name", user.name}, {"text", text}, {"params", extra}});
}

// An allowance that refills with time and pays one unit per message. If the rate were 2 a second,
// 0.5 left would grow to 1.5 after half a second: the message passes and leaves 0.5.
bool Zone::MayChat(User& user) {
    double now = engine::Clock::Monotonic();
    // Zero means that nothing was counted yet; without this the first message would be credited
    // with all the time on the clock.
    if (user.chatCountedAt == 0) user.chatCountedAt = now;
    // The cap keeps a long silence from saving up more than one burst.
    user.chatAllowance = std::min(kChatBurst, user.chatAllowance + (now - user.chatCountedAt) * kChatPerSecond);
    // Moved on even when the message is refused, so that the same stretch of time is not credited
    // twice.
    user.chatCountedAt = now;
    if (user.chatAllowance < 1) {
        engine::LogPeerWarning(user.id, "realtime: user {} chats faster than {} messages a second; dropped", user.name,
                               kChatPerSecond);
        return false;
    }
    user.chatAllowance -= 1;
    return true;
}

// A user who is logged in but has gone offline by choice looks the same as one who is absent.
// Friendship is not considered here; Watch and TellPresence see to that.
int Zone::PresenceOf(std::string_view name) const {
    auto found = userByName.find(name);
    return found != userByName.end() && users.at(found->second).online ? kOnline : kOffline;
}

std::set<std::string, std::less<>> Zone::FriendsOf(std::string_view name) const {
    // With no source of friendships nobody has friends, so everyone appears offline to everyone
    // else.
    return settings.friendsOf ? settings.friendsOf(name) : std::set<std::string, std::less<>>{};
}

// A follower hears "presence" with the statuses he asked for at once, and each change later. What one user follows
// is bounded; names past the bound, and those that are no texts, are left out. Only friends hear the truth: of anyone
// else the follower hears offline, now and at every change, and a friendship made or ended counts from the next one.
void Zone::Watch(User& user, const Value& names) {
    std::set<std::string, std::less<>> friends = FriendsOf(user.name);
    Array told;
    for (const Value& name : names.AsArray()) {
        if (!name.isText() || name.AsText().empty() || name.AsText().size() > kMaxRoomName) continue;
        // Asking again about a player already followed only repeats his status and does not count
        // towards the bound.
        if (!user.watched.contains(name.AsText())) {
            if (user.watched.size() >= kMaxWatched) {
                engine::LogPeerWarning(user.id, "realtime: user {} follows more than {} users", user.name, kMaxWatched);
                // Ends the answer as well: names further down the list get no status, even those
                // already followed.
                break;
            }
            // Both sides are recorded together, since Disconnected uses the user's own list to
            // find the entries to undo.
            user.watched.insert(name.AsText());
            watchers[name.AsText()].insert(user.id);
        }
        told.push_back(
            Table{{"n", name}, {"s", friends.contains(name.AsText()) ? PresenceOf(name.AsText()) : kOffline}});
    }
    Send(user, Code::ExtensionResponse, Table{{"cmd", "presence"}, {"params", Table{{"users", std::move(told)}}}});
}

void Zone::TellPresence(const std::string& name, int status) {
    auto followers = watchers.find(name);
    if (followers == watchers.end()) return;
    // Asked from the side of the player whose status changed, so one lookup serves all followers.
    std::set<std::string, std::less<>> friends = FriendsOf(name);
    std::vector<int> connections;
    for (int id : followers->second)
        if (const User& follower = users.at(id); friends.contains(follower.name))
            connections.push_back(follower.connection);
    if (connections.empty()) return;
    engine::Bytes frame = wire::WriteRealtimeFrame(
        Code::ExtensionResponse,
        Table{{"cmd", "presence"}, {"params", Table{{"users", Array{Table{{"n", name}, {"s", status}}}}}}});
    outbox.SendToMany(connections, frame, true);
}

// Splits the events over as many batches as their size needs, all with the same time. Even without
// events one batch goes out, which "tck" and the entering of a room with an empty cache rely on.
void Zone::SendEvents(std::span<const int> connections, const Room& room, std::span<const engine::Bytes* const> events,
                      bool reliable) {
    std::int64_t now = Now();
    std::size_t next = 0;
    do {
        // The size is tested before an event is added, so the last one may carry a batch past the
        // limit: of three events of 40 KB the first batch takes two and the second batch the
        // third.
        std::size_t first = next, bytes = 0;
        while (next < events.size() && (next == first || bytes < kBatchBytes)) bytes += events[next++]->size();
        outbox.SendToMany(connections, wire::WriteRealtimeBatch(room.id, now, events.subspan(first, next - first)),
                          reliable);
    } while (next < events.size());
}

// Members who hear the same events share one frame: most of a room hears all that the others said.
void Zone::FlushRoom(Room& room) {
    // Keyed by the places heard and by reliability. If two members hear events 0 and 1 and a third
    // hears only 1, two frames are written, not three.
    std::map<std::pair<std::vector<std::size_t>, bool>, std::vector<int>> audiences;
    for (const auto& [userId, batch] : room.batches) {
        int connection = users.at(userId).connection;
        // A member who asked for a batch but has nothing to hear gets an empty reliable one; if
        // unreliable events wait for him, their batch is answer enough.
        if (!batch.reliable.empty() || (batch.wanted && batch.unreliable.empty()))
            audiences[{batch.reliable, true}].push_back(connection);
        if (!batch.unreliable.empty()) audiences[{batch.unreliable, false}].push_back(connection);
    }
    for (const auto& [heard, connections] : audiences) {
        std::vector<const engine::Bytes*> events;
        events.reserve(heard.first.size());
        // These addresses hold because nothing is added to the pending list until it is cleared
        // below.
        for (std::size_t place : heard.first) events.push_back(&room.pending[place]);
        SendEvents(connections, room, events, heard.second);
    }
    // Both go together: the batches hold indexes into the pending list and mean nothing without
    // it.
    room.batches.clear();
    room.pending.clear();
}

// Everyone outside a game room hears the one list, written once.
void Zone::Flush() {
    // Comes first, so that connections past their login window are gone before anything is sent.
    DropIdle();
    for (auto& [id, room] : rooms) FlushRoom(room);
    if (!roomListDirty) return;
    // However many rooms changed since the last flush, one list covers them all.
    roomListDirty = false;
    std::vector<int> outside;
    for (const auto& [id, user] : users) {
        bool inGame = std::ranges::any_of(user.rooms, [&](int roomId) { return rooms.at(roomId).isGame; });
        if (!inGame) outside.push_back(user.connection);
    }
    if (!outside.empty()) outbox.SendToMany(outside, RoomListFrame(), true);
}

// Gives one user the list right away, after his login or when he leaves his last game room,
// whether or not it has changed.
void Zone::SendRoomList(const User& user) {
    int connection[] = {user.connection};
    outbox.SendToMany(connection, RoomListFrame(), true);
}

engine::Bytes Zone::RoomListFrame() const {
    Array list;
    std::size_t bytes = 0;
    for (const auto& [id, room] : rooms) {
        if (!room.isGame) continue;
        Value form = RoomForm(room, false);
        bytes += EncodedSize(form);
        // The room that would pass the limit is left out and ends the list, so a smaller one after
        // it is not listed either.
        if (bytes > kMaxRoomListBytes) {
            engine::LogWarning("realtime: the room list is full; {} of {} rooms are listed", list.size(), rooms.size());
            break;
        }
        list.push_back(std::move(form));
    }
    return wire::WriteRealtimeFrame(Code::ExtensionResponse,
                                    Table{{"cmd", "rlr"}, {"params", Table{{"a", std::move(list)}}}});
}

// With users it is the full form that someone entering receives. Without, it is the entry of the
// room list: no members, and variables too large for a listing are left out one by one.
Value Zone::RoomForm(const Room& room, bool withUsers) const {
    Table variables;
    if (withUsers) {
        variables = room.variables;
    } else {
        for (const auto& [name, value] : room.variables)
            if (EncodedSize(value) <= kMaxListedVariable) variables.Set(name, value);
    }
    Table form{{"id", room.id},
               {"name", room.name},
               {"group", room.group},
               {"game", room.isGame},
               {"max", room.maxUsers},
               {"count", static_cast<int>(room.members.size())},
               {"vars", std::move(variables)}};
    if (withUsers) {
        Array members;
        for (const Member& member : room.members) members.push_back(UserForm(users.at(member.userId), member.actor));
        form.Set("users", std::move(members));
    }
    return form;
}

Value Zone::UserForm(const User& user, int actor) const {
    Table form{{"id", user.id}, {"name", user.name}, {"vars", user.variables}};
    // The actor number exists only inside a room; Login passes 0 and the field is left out.
    if (actor > 0) form.Set("player", actor);
    return form;
}

// The master is the member with the lowest actor number, and as numbers only grow, that is the one
// who has been in the room longest. Of actors 2, 3 and 5 it is 2, and once he leaves, 3. An empty
// room gives 0.
int Zone::MasterActor(const Room& room) const {
    int master = 0;
    for (const Member& member : room.members)
        if (master == 0 || member.actor < master) master = member.actor;
    return master;
}

}  // namespace services::realtime
