// The room side of RealtimePeer: joining, members, the master client, leaving, the room list, the mapping of property
// tables onto the server's variables, and the friend search.
#include <charconv>
#include <limits>

#include "engine/base/log.h"
#include "game/core/text/localize.h"
#include "game/net/realtime_peer.h"
#include "game/net/value_serializer.h"
#include "game/ui/framework/menu_roots.h"
#include "services/realtime/client/realtime_client.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;
using services::realtime::RealtimeClient;

namespace {

constexpr int kWrongPassword = 23;  // the server's join error

// Stands in when the creator sets no limit: MaxPlayers 0 asks for 32 places, while 8 asks for 8.
constexpr int kMaxRoomUsers = 32;
// Shorter names cannot hold the kind of room that the game writes into them, so they are no game's.
constexpr std::size_t kMinGameRoomName = 6;

}  // namespace

namespace RealtimeVariables {

// Text keys keep their text. A byte key becomes a newline and the hex digits of 255 minus the
// byte, so 255 gives "\n0", 253 gives "\n2" and 0 gives "\nFF"; the newline keeps these names
// apart from ordinary text keys. A key of another kind has no name, and ToVariables leaves its
// entry out.
std::optional<std::string> NameOf(const Value& key) {
    if (key.isText()) return key.AsText();
    if (key.kind() != Value::Kind::Byte) return std::nullopt;
    return "\n" + fmt::format("{:X}", 255 - key.AsInt());
}

// Undoes NameOf: for "\n2" the digits give 2, and inverting the low eight bits gives the byte 253
// again. A name without the leading newline, or with something after it that is not a hex number
// to its end, stays a text key, so a lone newline comes back as text too.
Value KeyOf(std::string_view name) {
    if (name.empty() || name.front() != '\n') return Value(std::string(name));
    // Two newlines are a second spelling of byte 255, which NameOf itself writes as "\n0". The
    // test has to come before the parsing, which would find no digit and keep the name as text.
    if (name.size() >= 2 && name[1] == '\n') return Value(std::uint8_t{255});
    unsigned x = 0;
    auto digits = name.substr(1);
    auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), x, 16);
    if (fault != std::errc() || end != digits.data() + digits.size()) return Value(std::string(name));
    return Value(static_cast<std::uint8_t>(~x & 0xFF));
}

// The kinds listed here travel as they are. Anything else is serialized and wrapped in an array of
// one element, and that shape is what Decode recognises; change the two together. A value that
// cannot be serialized becomes null.
Value Encode(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
        case Value::Kind::Text:
        case Value::Kind::Int32:
        case Value::Kind::Double:
        case Value::Kind::Bool: return value;
        default: break;
    }
    std::optional<engine::Bytes> bytes = SimpleValueSerialize::Serialize(value);
    return bytes ? Value(Array{Value(std::move(*bytes))}) : Value();
}

// Takes serialized bytes from an array of one element or from a table's "o" entry, and hands every
// other shape back unchanged. Bytes that do not deserialize give null rather than an error.
Value Decode(const Value& variable) {
    const Value* bytes = nullptr;
    if (variable.isArray() && variable.size() == 1) bytes = &variable.AsArray()[0];
    if (variable.isTable()) bytes = variable.AsTable().Find(Value("o"));
    if (!bytes) return variable;
    if (bytes->kind() != Value::Kind::Bytes) {
        engine::LogWarning("realtime: a variable that should hold serialized bytes holds {}", bytes->kindName());
        return {};
    }
    return SimpleValueSerialize::Deserialize(bytes->AsBytes()).value_or(Value());
}

Table ToVariables(const Table& properties) {
    Table variables;
    for (const auto& [key, value] : properties) {
        std::optional<std::string> name = NameOf(key);
        if (!name) continue;
        // The server reads the password's list of invited ids, so it travels as a plain array.
        bool password = *name == RoomCustomProperties::PASSWORD && value.isArray() && value.size() >= 2;
        // The plain form needs at least two elements, because Decode would take an array of one
        // for wrapped bytes and lose a text in it. A shorter password array is therefore encoded
        // like other values.
        variables.Set(*name, password ? value : Encode(value));
    }
    return variables;
}

// Without `selected` all variables are converted; with it, only those whose names are in that
// array. A selected name that has no variable adds nothing here, so the update handlers put in the
// removed ones themselves.
Table ToProperties(const Table& variables, const Value* selected) {
    Table properties;
    for (const auto& [name, value] : variables) {
        if (!name.isText()) continue;
        if (selected && std::ranges::find(selected->AsArray(), name) == selected->AsArray().end()) continue;
        properties.Set(KeyOf(name.AsText()), Decode(value));
    }
    return properties;
}

}  // namespace RealtimeVariables

using namespace RealtimeVariables;

// False also without a client or for an unknown id. Handlers that have passed this test
// dereference GetRoomById for the same id without another null check.
bool RealtimePeer::IsGameRoom(int roomId) const {
    const RealtimeClient::Room* room = rts ? rts->GetRoomById(roomId) : nullptr;
    return room && room->isGame && room->groupId == GAME_ROOMS_GROUP_NAME;
}

std::shared_ptr<KelvorPlayer> RealtimePeer::GetPlayerWithId(int actorId) const {
    auto found = mActors.find(actorId);
    return found == mActors.end() ? nullptr : found->second;
}

// Only sends the request; the room is set up later in OnRoomJoined. The parameters are cached
// before anything is sent, and OpLeaveRoom drops them again.
bool RealtimePeer::OpJoinRoom(const EnterRoomParams& params) {
    if (!rts) return false;
    services::realtime::RoomSettings room{
        .name = params.RoomName,
        .groupId = std::string(GAME_ROOMS_GROUP_NAME),
        .isGame = true,
        .maxUsers = params.Options.MaxPlayers > 0 ? params.Options.MaxPlayers : kMaxRoomUsers,
    };
    enterRoomParamsCache = params;
    // A creator who loses his room comes back by a plain join, with the password he made it with.
    if (const Value* pw = params.Options.CustomRoomProperties.FindText(RoomCustomProperties::PASSWORD)) {
        // In an array the password is the last element, after the invited ids: from [id, id,
        // password] the third is taken. Only the cached copy gets it; `params` stays as the caller
        // gave it.
        const Value& digest = pw->isArray() && pw->size() > 0 ? pw->AsArray().back() : *pw;
        if (digest.isText()) enterRoomParamsCache->Password = digest.AsText();
    }
    // The player's properties go out ahead of the join, because OnUserEnterRoom on the other
    // clients builds the new player from the user's variables at that moment. The -1 means the
    // local player, whatever his id is now.
    OpSetPropertiesOfActor(-1, params.PlayerProperties, {});
    if (shouldSendName) SendPlayerName();
    if (params.CreateIfNotExists) {
        room.variables = ToVariables(params.Options.CustomRoomProperties);
        rts->QuickJoinOrCreateRoom({.isGame = true, .name = params.RoomName}, {std::string(GAME_ROOMS_GROUP_NAME)},
                                   room, GameLastJoinedRoom);
        return true;
    }
    rts->JoinRoom(params.RoomName, params.Password);
    return false;
}

// Builds the local picture of the room in a fixed order: the actors, then currentRoom, then the
// master client, and only then the Joined state and the messages, so that listeners find
// everything in place.
void RealtimePeer::OnRoomJoined(const Value& event) {
    int roomId = event["room"].AsInt();
    if (!IsGameRoom(roomId)) return;
    const RealtimeClient::Room& room = *rts->GetRoomById(roomId);
    insideLobby = false;
    GameLastJoinedRoom = roomId;
    GameServerAddress = ServerAddress;
    State = ClientState::ConnectedToGameserver;
    int me = rts->MySelf() ? rts->MySelf()->id : 0;
    for (const RealtimeClient::Member& member : room.members) {
        const RealtimeClient::User* user = rts->GetUserById(member.userId);
        if (!user || mActors.contains(member.playerId)) continue;
        // The local player gets no new KelvorPlayer here, only the id that the room gave him.
        // CheckMasterClient and the test for id 1 below read that id from localPlayer, so it has
        // to be set before them.
        if (member.userId == me) {
            ChangeLocalID(member.playerId, user->name);
            continue;
        }
        Table properties = ToProperties(user->variables);
        // Set after the conversion, so the user's name replaces a UserId that came with the
        // variables.
        properties.Set(Value(ActorProperties::UserId), user->name);
        AddNewPlayer(member.playerId, std::make_shared<KelvorPlayer>(false, member.playerId, properties));
    }
    RoomOptions options;
    options.CustomRoomProperties = ToProperties(room.variables);
    // MaxPlayers is a byte: clamping turns 300 into 255, where a bare cast would wrap it to 44.
    options.MaxPlayers = static_cast<std::uint8_t>(std::clamp(room.maxUsers, 0, 255));
    currentRoom = std::make_shared<Room>(room.name, options);
    currentRoom->SetIsLocalClientInside(true);
    // Needs currentRoom, without which it returns at once. With -1 it chooses a master but sends
    // no OnMasterClientSwitched.
    CheckMasterClient(-1);
    State = ClientState::Joined;
    // The actor with id 1 counts as the room's creator, and he gets OnCreatedRoom ahead of
    // OnJoinedRoom.
    if (localPlayer->ID() == 1) SendMonoMessage(OrdaneNetworkingMessage::OnCreatedRoom);
    SendMonoMessage(OrdaneNetworkingMessage::OnJoinedRoom);
    if (OrdaneNetwork::isMessageQueueRunning()) {
        SendMonoMessage(OrdaneNetworkingMessage::OnKelvorCustomRoomPropertiesChanged,
                        {Value(currentRoom->CustomProperties())});
    } else {
        // With the message queue stopped, the properties message is not sent now; this flag
        // records that it was held back.
        propsNotChanged = true;
    }
}

// Tells the player by a message box and the game by a message. Only the wrong password has its own
// text; other codes show the general error, while the message carries the code itself, narrowed to
// 16 bits.
void RealtimePeer::OnRoomJoinError(const Value& event) {
    engine::LogWarning("realtime: the join failed: {}", event["errorMessage"].AsText());
    Lox2UI::MessageBox(
        Localize::T(event["errorCode"].AsInt() == kWrongPassword ? "ui_wrongpassword" : "ui_unknownerror"), {});
    SendMonoMessage(OrdaneNetworkingMessage::OnKelvorJoinRoomFailed,
                    {Value(static_cast<std::int16_t>(event["errorCode"].AsInt())), event["errorMessage"]});
}

void RealtimePeer::OnRoomCreationError(const Value& event) {
    engine::LogWarning("realtime: the room could not be made: {}", event["errorMessage"].AsText());
    SendMonoMessage(OrdaneNetworkingMessage::OnKelvorCreateRoomFailed,
                    {Value(static_cast<std::int16_t>(event["errorCode"].AsInt())), event["errorMessage"]});
}

// The room must be both a game room and the one joined last, so that users entering other rooms do
// not become actors here.
void RealtimePeer::OnUserEnterRoom(const Value& event) {
    int roomId = event["room"].AsInt();
    if (!IsGameRoom(roomId) || GameLastJoinedRoom != roomId) return;
    const RealtimeClient::Room& room = *rts->GetRoomById(roomId);
    const RealtimeClient::User* user = rts->GetUserById(event["user"].AsInt());
    const RealtimeClient::Member* member = room.MemberOf(event["user"].AsInt());
    if (!user || !member) return;
    Table properties = ToProperties(user->variables);
    properties.Set(Value(ActorProperties::UserId), user->name);
    // An actor who is known already keeps his object, and with it the references that others hold
    // to it. The connected message below is sent for him all the same, unless he is the local
    // user.
    if (!mActors.contains(member->playerId)) {
        bool local = member->playerId == localPlayer->ID();
        AddNewPlayer(member->playerId, std::make_shared<KelvorPlayer>(local, member->playerId, properties));
        ResetKelvorViewsOnSerialize();
    }
    if (!user->isItMe)
        SendMonoMessage(OrdaneNetworkingMessage::OnKelvorPlayerConnected,
                        {Value::Record(GetPlayerWithId(member->playerId))});
}

// `leaving` keeps the player alive through RemovePlayer, since the message at the end still
// carries him. His objects are destroyed before he is removed, while his id is still known.
void RealtimePeer::OnUserExitRoom(const Value& event) {
    if (GameLastJoinedRoom != event["room"].AsInt()) return;
    bool me = event["isItMe"].AsBool();
    std::shared_ptr<KelvorPlayer> leaving = me ? localPlayer : GetPlayerWithId(event["player"].AsInt());
    if (!leaving) return;
    int actor = leaving->ID();
    if (currentRoom && OrdaneNetwork::autoCleanUpPlayerObjects()) DestroyPlayerObjects(actor, true);
    RemovePlayer(actor, *leaving);
    // When the local player is the one who left, the whole room state goes and the lobby follows,
    // so neither a new master nor a disconnected player is announced.
    if (me) {
        LeftRoomCleanup();
        EnterLobby();
        return;
    }
    // The new master is settled before the disconnect is announced, so listeners already see him
    // in the room.
    CheckMasterClient(actor);
    SendMonoMessage(OrdaneNetworkingMessage::OnKelvorPlayerDisconnected, {Value::Record(leaving)});
}

// The master is the lowest actor id still present. An id below 1 forces a fresh choice; otherwise
// the choice is made only when the master himself leaves. With actors 2, 3 and 5 and master 2
// leaving, 3 takes over; if 5 leaves, nothing changes.
void RealtimePeer::CheckMasterClient(int leavingPlayerId) {
    if (!currentRoom) return;
    if (leavingPlayerId >= 1 && leavingPlayerId != currentRoom->MasterClientId()) return;
    int master = std::numeric_limits<int>::max();
    if (mActors.size() < 2) {
        master = localPlayer->ID();
    } else {
        // The leaving id is skipped here as well, so the result does not depend on whether he has
        // been removed from mActors yet.
        for (const auto& [id, player] : mActors)
            if (id != leavingPlayerId && id < master) master = id;
    }
    currentRoom->SetMasterClientId(master);
    if (leavingPlayerId >= 1 && GetPlayerWithId(master))
        SendMonoMessage(OrdaneNetworkingMessage::OnMasterClientSwitched, {Value::Record(GetPlayerWithId(master))});
}

// Whether there was a room is noted before the reset, so a second call sends no second OnLeftRoom.
// The message goes last, when listeners can no longer see the old room or its actors.
void RealtimePeer::LeftRoomCleanup() {
    bool hadRoom = currentRoom != nullptr;
    bool cleanUp = OrdaneNetwork::autoCleanUpPlayerObjects();
    currentRoom.reset();
    // With no room id left, late events of the old room fail the comparisons in the handlers and
    // are ignored.
    GameLastJoinedRoom.reset();
    mActors.clear();
    allowedReceivingGroups.clear();
    blockSendingGroups.clear();
    mGameListCopy.clear();
    serverTimeInMilliSeconds = 0;
    ChangeLocalID(-1, "-1");
    if (cleanUp) OrdaneNetwork::ForgetAllocatedViewIds();
    if (hadRoom) SendMonoMessage(OrdaneNetworkingMessage::OnLeftRoom);
}

// The cached parameters go first, even when a leave is already under way, so they cannot serve to
// come back. While the state is Leaving, a repeated call sends no second request.
bool RealtimePeer::OpLeaveRoom(bool) {
    enterRoomParamsCache.reset();
    if (State == ClientState::Leaving) return true;
    if (rts && GameLastJoinedRoom) rts->LeaveRoom(*GameLastJoinedRoom);
    State = ClientState::Leaving;
    return true;
}

// Does not touch currentRoom; its cached properties change when OnRoomVariablesUpdate reports the
// new variables. With expected values, both tables go to the server in one request instead of a
// plain set.
bool RealtimePeer::OpSetPropertiesOfRoom(const Table& properties, const Table& expected) {
    if (!rts || !GameLastJoinedRoom) return true;
    Table variables = ToVariables(properties);
    if (!expected.empty()) {
        rts->ExtensionRequest("cas", Table{{"p", std::move(variables)}, {"e", ToVariables(expected)}},
                              GameLastJoinedRoom);
    } else {
        rts->SetRoomVariables(*GameLastJoinedRoom, std::move(variables));
    }
    return true;
}

// Sends for the local player only, named by -1 or by his own id; a call for another actor is
// ignored.
void RealtimePeer::OpSetPropertiesOfActor(int actorId, const Table& properties, const Table&) {
    if (properties.empty() || (actorId != -1 && actorId != localPlayer->ID())) return;
    if (PeerState() != PeerStateValue::Connected) return;
    rts->SetUserVariables(ToVariables(properties));
}

void RealtimePeer::OnRoomVariablesUpdate(const Value& event) {
    int roomId = event["room"].AsInt();
    // Outside a room the update can only concern the room list, which is rebuilt whole.
    if (!currentRoom) {
        RebuildRoomList();
        SendMonoMessage(OrdaneNetworkingMessage::OnReceivedRoomListUpdate);
        return;
    }
    if (GameLastJoinedRoom != roomId) return;  // another room's variables are not this one's
    const RealtimeClient::Room* room = rts->GetRoomById(roomId);
    if (!room) return;
    Table changed = ToProperties(room->variables, &event["changedVars"]);
    // If "a" and "b" changed and "b" is no longer in the room, the result holds the new value of
    // "a" and null for "b". Without this step the removal would go unnoticed.
    for (const Value& name : event["changedVars"].AsArray())  // a removed variable is a key set to null
        if (name.isText() && !room->variables.Has(name)) changed.Set(KeyOf(name.AsText()), Value());
    currentRoom->InternalCacheProperties(changed);
    SendMonoMessage(OrdaneNetworkingMessage::OnKelvorCustomRoomPropertiesChanged, {Value(changed)});
}

// Goes from the server's user id through the room's member to the actor id, as mActors is keyed by
// the latter. The local user's own changes are skipped, and so are users who are not in the joined
// room.
void RealtimePeer::OnUserVariablesUpdate(const Value& event) {
    int userId = event["user"].AsInt();
    const RealtimeClient::User* user = rts->GetUserById(userId);
    if (!user || user->isItMe || !currentRoom || !GameLastJoinedRoom) return;
    const RealtimeClient::Room* room = rts->GetRoomById(*GameLastJoinedRoom);
    const RealtimeClient::Member* member = room ? room->MemberOf(userId) : nullptr;
    if (!member) return;
    std::shared_ptr<KelvorPlayer> player = GetPlayerWithId(member->playerId);
    if (!player) return;
    Table changed = ToProperties(user->variables, &event["changedVars"]);
    for (const Value& name : event["changedVars"].AsArray())
        if (name.isText() && !user->variables.Has(name)) changed.Set(KeyOf(name.AsText()), Value());
    player->InternalCacheProperties(changed);
    SendMonoMessage(OrdaneNetworkingMessage::OnKelvorPlayerPropertiesChanged, {Value::Record(player), Value(changed)});
}

void RealtimePeer::RebuildRoomList() {
    mGameListCopy.clear();
    if (!rts) return;
    for (const RealtimeClient::Room& room : rts->RoomList()) {
        if (!room.isGame || room.groupId != GAME_ROOMS_GROUP_NAME || room.name.size() < kMinGameRoomName) continue;
        Table properties = ToProperties(room.variables);
        // The limit and the count come from the room itself and are set after the conversion, so
        // they win over variables of the same keys.
        properties.Set(Value(GamePropertyKey::MaxPlayers),
                       static_cast<std::uint8_t>(std::clamp(room.maxUsers, 0, 255)));
        properties.Set(Value(GamePropertyKey::PlayerCount),
                       static_cast<std::uint8_t>(std::clamp(room.userCount, 0, 255)));
        // A room that is closed is also listed as not visible. One without the property, or with a
        // value that is not a bool, keeps the visibility it came with.
        const Value* open = properties.Find(Value(GamePropertyKey::IsOpen));
        if (open && open->isBool() && !open->AsBool()) properties.Set(Value(GamePropertyKey::IsVisible), false);
        mGameListCopy.emplace_back(room.name, properties);
    }
}

// One search runs at a time: the flag refuses another until OnFriendList has taken the answer.
bool RealtimePeer::OpFindFriends(const std::vector<std::string>& userIds) {
    if (isFetchingFriendList || PeerState() != PeerStateValue::Connected) return false;
    Array names(userIds.begin(), userIds.end());
    rts->ExtensionRequest("buds", Table{{"buds", std::move(names)}}, std::nullopt);
    isFetchingFriendList = true;
    return true;
}

// 0 stands for no list yet. A list taken at tick 3000 has the age 2000 at tick 5000.
int RealtimePeer::FriendListAge() const { return friendListTimestamp == 0 ? 0 : TickCount() - friendListTimestamp; }

void RealtimePeer::OnFriendList(const Value& parameters) {
    Friends.clear();
    for (const Value& buddy : parameters["buds"].AsArray()) {
        const std::string& name = buddy["n"].AsText();
        // Entries without a name are dropped, and of several with the same name the first one
        // stays.
        if (name.empty() || std::ranges::find(Friends, name, &FriendInfo::UserId) != Friends.end()) continue;
        const Value& room = buddy["r"];
        Friends.push_back(
            {.UserId = name, .IsOnline = buddy["o"].AsBool(), .Room = room.isText() ? room.AsText() : ""});
    }
    // At least 1, because a timestamp of 0 would read as no list in FriendListAge.
    friendListTimestamp = std::max(TickCount(), 1);
    isFetchingFriendList = false;
    SendMonoMessage(OrdaneNetworkingMessage::OnUpdatedFriendList);
}

}  // namespace velk
