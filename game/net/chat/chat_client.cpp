/*
 * Turns events of the realtime connection into chat channels, members and messages, and turns chat
 * calls into requests on that connection. Connect registers the handlers; from then on room events
 * pass through ChatRoomName, which drops rooms outside the chat group, and update PublicChannels
 * before the listener is told. Subscribe merely asks: the channel appears once the join event
 * arrives. Messages enter a channel when they arrive, not when they are sent, with live ones and
 * room history both going through HandleChatMessages. Private messages take their own path into
 * PrivateChannels, keyed by sender.
 */
#include "game/net/chat/chat_client.h"

#include <algorithm>

#include "engine/base/log.h"
#include "services/realtime/client/realtime_client.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;
using services::realtime::RealtimeClient;

namespace {

// Applies to a room that Subscribe has to create; OnRoomJoined later reads the limit from the room
// itself.
constexpr int kChatRoomUsers = 32;

// The counterpart of ChatMessageOf: an array travels whole under "s0", while a plain text gives
// null parameters, so that the receiver falls back to the text.
Value Parameters(const Value& message) { return message.isArray() ? Value(Table{{"s0", message}}) : Value(); }

// For the array {"Ann", "hi"} this gives "Ann"; the rest of the array reaches the receiver through
// Parameters.
const std::string& TextOf(const Value& message) {
    return message.isArray() && message.size() > 0 ? message[0].AsText() : message.AsText();
}

}  // namespace

// A data value that is no table, or whose "s0" is no array, falls back to the text. History
// entries pass a null text, so one without an "s0" array becomes a null message.
Value ChatMessageOf(const Value& text, const Value& data) {
    if (data.isTable() && data["s0"].isArray()) return data["s0"];
    return text;
}

// Senders and Messages are parallel, index by index, so both grow here and are trimmed together.
void ChatChannel::Add(const std::string& sender, const Value& message, int msgId) {
    Senders.push_back(sender);
    Messages.push_back(message);
    LastMsgId = msgId;
    TruncateMessages();
}

// Drops the oldest entries: with a limit of 3 and 5 messages the surplus is 2, and the first two
// leave both vectors.
void ChatChannel::TruncateMessages() {
    if (MessageLimit < 1 || MessageCount() <= MessageLimit) return;
    auto surplus = static_cast<std::ptrdiff_t>(Messages.size()) - MessageLimit;
    Senders.erase(Senders.begin(), Senders.begin() + surplus);
    Messages.erase(Messages.begin(), Messages.begin() + surplus);
}

// LastMsgId is kept, so the numbering goes on where it was after the history is emptied.
void ChatChannel::ClearMessages() {
    Senders.clear();
    Messages.clear();
}

// Merges into the stored table rather than replacing it: a null value removes its key, and keys
// not mentioned stay.
void ChatChannel::ReadProperties(const Table& newProperties) {
    if (newProperties.empty()) return;
    for (const auto& [key, value] : newProperties) {
        if (value.isNull()) {
            properties.Remove(key);
        } else {
            properties.Set(key, value);
        }
    }
    // The two fields mirror the merged table, not just the new entries; a key absent from the
    // table leaves its field as it was.
    if (const Value* publish = properties.Find(Value(ChannelWellKnownProperties::PublishSubscribers)))
        PublishSubscribers = publish->AsBool();
    if (const Value* most = properties.Find(Value(ChannelWellKnownProperties::MaxSubscribers)))
        MaxSubscribers = most->AsInt();
}

std::string ChatChannel::ToStringMessages() const {
    std::string lines;
    for (std::size_t i = 0; i < Messages.size(); ++i) lines += Senders[i] + ": " + Messages[i].ToString() + "\n";
    return lines;
}

// The connection still holds the lambdas that captured this client; with the flag down they return
// before they touch it.
ChatClient::~ChatClient() { *alive = false; }

void ChatClient::Connect(RealtimeClient* connection) {
    if (!connection) return engine::LogError("Not-slave chatClient mode is not implemented");
    // Connecting again to the same connection must change nothing, or every listener would be
    // registered twice and the joined channels forgotten.
    if (connection == rts) return engine::Log("rts already exist");
    *alive = false;
    // Listeners on the previous connection stay registered there, but hold the old token and fall
    // silent. The new token must exist before RegisterListeners, which copies it.
    alive = std::make_shared<bool>(true);
    rts = connection;
    State = ChatState::Uninitialized;
    RegisterListeners();
    PublicChannels.clear();
    PrivateChannels.clear();
}

void ChatClient::RegisterListeners() {
    // A weak pointer, so that the lambdas stored in the connection do not keep the flag alive
    // after the client drops it.
    std::weak_ptr<bool> token = alive;
    auto on = [&](std::string type, void (ChatClient::*handler)(const Value&)) {
        rts->AddEventListener(std::move(type), [this, token, handler](const Value& event) {
            if (auto live = token.lock(); live && *live) (this->*handler)(event);
        });
    };
    // The lambda is stored by value because the events come long after this function has returned.
    auto state = [&](std::string type, auto&& then) {
        rts->AddEventListener(std::move(type), [token, then](const Value& event) {
            if (auto live = token.lock(); live && *live) then(event);
        });
    };
    // The state rises here already, but the listener hears nothing until the login succeeds.
    state("connection", [this](const Value& event) {
        if (event["success"].AsBool()) State = ChatState::ConnectedToFrontEnd;
    });
    state("login", [this](const Value&) {
        engine::Log("Login succed");
        // Set before OnConnected, because the listener calls back at once into methods such as
        // SetOnlineStatus that refuse to work in another state.
        State = ChatState::ConnectedToFrontEnd;
        listener.OnConnected();
        rts->GoOnline(true);
    });
    state("loginError", [this](const Value&) {
        engine::Log("Login error");
        State = ChatState::Disconnected;
        listener.OnDisconnected();
    });
    // The channels and their messages survive the loss; a later join event for the same channel
    // refreshes its members.
    state("connectionLost", [this](const Value&) {
        engine::Log("Connection lost");
        State = ChatState::Disconnected;
        listener.OnDisconnected();
    });
    on("publicMessage", &ChatClient::OnPublicMessage);
    on("privateMessage", &ChatClient::OnPrivateMessage);
    on("extensionResponse", &ChatClient::OnExtensionResponse);
    on("roomJoin", &ChatClient::OnRoomJoined);
    on("userEnterRoom", &ChatClient::OnUserEntered);
    on("userExitRoom", &ChatClient::OnUserLeft);
}

bool ChatClient::CanChat() const { return State == ChatState::ConnectedToFrontEnd && rts && rts->IsConnected(); }

// True only after the join event, since that is what puts a channel in PublicChannels; a Subscribe
// still under way does not count.
bool ChatClient::CanChatInChannel(const std::string& channelName) const {
    return CanChat() && PublicChannels.contains(channelName);
}

// Null for an unknown room, a game room or a room of another group, which is how the handlers
// ignore events that are not the chat's. The pointer refers to the connection's own room, so it
// should not be stored.
const std::string* ChatClient::ChatRoomName(int roomId) const {
    const RealtimeClient::Room* room = rts ? rts->GetRoomById(roomId) : nullptr;
    if (!room || room->isGame || room->groupId != CHAT_ROOMS_GROUP_NAME) return nullptr;
    return &room->name;
}

// True means that the request was handed over, not that the room was joined.
bool ChatClient::Subscribe(const std::string& channel) {
    if (!rts) return false;
    services::realtime::RoomSettings settings{
        .name = channel, .groupId = std::string(CHAT_ROOMS_GROUP_NAME), .isGame = false, .maxUsers = kChatRoomUsers};
    rts->QuickJoinOrCreateRoom({.isGame = false, .name = channel}, {std::string(CHAT_ROOMS_GROUP_NAME)}, settings,
                               std::nullopt);
    return true;
}

bool ChatClient::Unsubscribe(const std::string& channel) {
    const RealtimeClient::Room* room = nullptr;
    // The group is compared too, so that a room of the same name outside the chat is not left by
    // mistake.
    if (rts)
        for (const RealtimeClient::Room* joined : rts->JoinedRooms())
            if (joined->name == channel && joined->groupId == CHAT_ROOMS_GROUP_NAME) room = joined;
    if (!room) {
        engine::LogWarning("Room {} does not exist", channel);
        return false;
    }
    rts->LeaveRoom(room->id);
    PublicChannels.erase(channel);
    return true;
}

// Looks among the connection's joined rooms, not in PublicChannels, because sending needs the
// room's id.
bool ChatClient::PublishMessage(const std::string& channelName, const Value& message) {
    if (!rts || !rts->IsConnected()) return false;
    for (const RealtimeClient::Room* room : rts->JoinedRooms()) {
        if (room->name != channelName || room->groupId != CHAT_ROOMS_GROUP_NAME) continue;
        rts->PublicMessage(room->id, TextOf(message), Parameters(message));
        return true;
    }
    engine::LogWarning("chat: no channel {} to publish in", channelName);
    return false;
}

bool ChatClient::SendPrivateMessage(const std::string& target, const Value& message) {
    if (!rts) return false;
    // A direct message needs the user's numeric id, which is found through the members of any
    // joined room, game rooms included.
    for (const RealtimeClient::Room* room : rts->JoinedRooms()) {
        for (const RealtimeClient::Member& member : room->members) {
            const RealtimeClient::User* user = rts->GetUserById(member.userId);
            if (!user || user->name != target) continue;
            rts->PrivateMessage(user->id, TextOf(message), Parameters(message));
            // Stopping at the first match keeps a user who shares two rooms with us from getting
            // the message twice.
            return true;
        }
    }
    // With no shared room the name goes to the server extension instead: "l" is the target, "m"
    // the text, and "d" carries the array in the same "s0" form as a direct message.
    Table parameters{{"l", target}, {"m", TextOf(message)}};
    if (message.isArray()) parameters.Set("d", Table{{"s0", message}});
    rts->ExtensionRequest("priv", std::move(parameters), std::nullopt);
    return true;
}

bool ChatClient::SetOnlineStatus(int status) {
    if (!CanChat()) {
        listener.DebugReturn(ChatDebugLevel::Error, "SetOnlineStatus called while not connected to front end server.");
        return false;
    }
    // Online alone maps to true; every other status value goes offline.
    rts->GoOnline(status == ChatUserStatus::Online);
    return true;
}

bool ChatClient::AddFriends(const std::vector<std::string>& friends) {
    if (rts && rts->IsConnected())
        rts->ExtensionRequest("presence", Table{{"users", Array(friends.begin(), friends.end())}}, std::nullopt);
    return false;
}

// The pointer aims into a map node: adding other channels leaves it valid, but Unsubscribe of that
// channel or a Connect to another connection ends it.
ChatChannel* ChatClient::TryGetChannel(const std::string& channelName, bool isPrivate) {
    auto& channels = isPrivate ? PrivateChannels : PublicChannels;
    auto found = channels.find(channelName);
    return found == channels.end() ? nullptr : &found->second;
}

// A name present in both maps yields the public channel.
ChatChannel* ChatClient::TryGetChannel(const std::string& channelName) {
    if (ChatChannel* channel = TryGetChannel(channelName, false)) return channel;
    return TryGetChannel(channelName, true);
}

ChatChannel* ChatClient::TryGetPrivateChannelByUser(const std::string& userId) {
    return userId.empty() ? nullptr : TryGetChannel(userId, true);
}

void ChatClient::OnRoomJoined(const Value& event) {
    const std::string* name = ChatRoomName(event["room"].AsInt());
    if (!name) return;
    // ChatRoomName has just found this id, so the lookup cannot give null here.
    const RealtimeClient::Room& room = *rts->GetRoomById(event["room"].AsInt());
    engine::Log("Join room {}", *name);
    Array users;
    for (const RealtimeClient::Member& member : room.members)
        if (const RealtimeClient::User* user = rts->GetUserById(member.userId)) users.push_back(user->name);
    Table properties{{Value(ChannelWellKnownProperties::PublishSubscribers), true},
                     {Value(ChannelWellKnownProperties::MaxSubscribers), room.maxUsers},
                     {Value(ChannelWellKnownProperties::UserList), users}};
    // On a rejoin the existing channel is kept with its messages and its own limit, and just the
    // members and properties start afresh.
    auto [found, added] = PublicChannels.try_emplace(*name, *name, false, MessageLimit);
    ChatChannel& channel = found->second;
    if (!added) {
        channel.Subscribers.clear();
        channel.ClearProperties();
    }
    // Must precede the next test, since it sets PublishSubscribers from the table built above.
    channel.ReadProperties(properties);
    if (channel.PublishSubscribers)
        for (const Value& user : users) channel.Subscribers.insert(user.AsText());
    listener.OnSubscribed({*name}, {true});
}

// A missing channel or a member already listed merely causes a warning; the listener is told in
// both cases.
void ChatClient::OnUserEntered(const Value& event) {
    const std::string* name = ChatRoomName(event["room"].AsInt());
    const RealtimeClient::User* user = rts->GetUserById(event["user"].AsInt());
    if (!name || !user) return;
    auto found = PublicChannels.find(*name);
    if (found == PublicChannels.end()) {
        Warn("Channel " + *name + " for user " + user->name + " joining is not found");
    } else {
        ChatChannel& channel = found->second;
        if (!channel.Subscribers.insert(user->name).second) Warn("User " + user->name + " is already in " + *name);
        // The newcomer is counted already and stays: with a maximum of 32, the 33rd name warns but
        // is not turned away. A maximum of 0 turns the check off.
        if (channel.MaxSubscribers > 0 && static_cast<int>(channel.Subscribers.size()) > channel.MaxSubscribers)
            Warn("Channel " + *name + " holds more than its " + std::to_string(channel.MaxSubscribers) + " members");
    }
    listener.OnUserSubscribed(*name, user->name);
}

void ChatClient::OnUserLeft(const Value& event) {
    const std::string* name = ChatRoomName(event["room"].AsInt());
    if (!name) return;  // a game room, or a chat room that this client has just left
    // Read from the event rather than looked up by id, so it does not depend on the connection
    // still knowing the user.
    const std::string& user = event["name"].AsText();
    engine::Log("exit room {}, isGame false", *name);
    auto found = PublicChannels.find(*name);
    if (found == PublicChannels.end()) {
        Warn("Channel " + *name + " for user " + user + " leaving is not found");
    } else if (found->second.Subscribers.erase(user) == 0) {
        Warn("User " + user + " was not in " + *name);
    }
    listener.OnUserUnsubscribed(*name, user);
}

void ChatClient::OnPublicMessage(const Value& event) {
    const std::string* name = ChatRoomName(event["room"].AsInt());
    if (!name) return;
    // The -1 lets HandleChatMessages give the message the next number.
    HandleChatMessages({ChatMessageOf(event["message"], event["data"])}, {event["senderName"].AsText()}, *name, -1);
}

void ChatClient::OnPrivateMessage(const Value& event) {
    const std::string& sender = event["senderName"].AsText();
    if (sender.empty()) return;
    // The first message from a sender makes the channel; its messages are numbered locally 1, 2, 3
    // and so on.
    auto [found, added] = PrivateChannels.try_emplace(sender, sender, true, MessageLimit);
    ChatChannel& channel = found->second;
    Value message = ChatMessageOf(event["message"], event["data"]);
    channel.Add(sender, message, channel.LastMsgId + 1);
    listener.OnPrivateMessage(sender, message, sender);
}

// A response without a room can be a presence report, one with a chat room can be that room's
// history ("plog"); other commands change nothing.
void ChatClient::OnExtensionResponse(const Value& event) {
    if (!event.Has("room")) {
        if (event["cmd"].AsText() != "presence") return;
        for (const Value& user : event["params"]["users"].AsArray())
            if (user["n"].isText() && user["s"].kind() == Value::Kind::Int32)
                listener.OnStatusUpdate(user["n"].AsText(), user["s"].AsInt());
        return;
    }
    const std::string* name = ChatRoomName(event["room"].AsInt());
    if (!name) return;
    if (event["cmd"].AsText() != "plog") return engine::Log("evt rcvd, cmd {}", event["cmd"].AsText());
    // An entry holds user id, stored name, data and message id. For {7, "12", data, 41} the sender
    // is user 7's current name if known, else "12", and 41 becomes the channel's LastMsgId.
    for (const Value& entry : event["params"]["o"].AsArray()) {
        if (!entry.isArray() || entry.size() < 4) continue;
        const RealtimeClient::User* user = rts->GetUserById(entry[0].AsInt());
        std::string sender = user ? user->name : entry[1].isText() ? entry[1].AsText() : "???";
        HandleChatMessages({ChatMessageOf(Value(), entry[2])}, {sender}, *name, entry[3].AsInt());
    }
}

// Needs one sender per message. A batch for a channel not in PublicChannels is dropped with a
// warning, and the listener does not see it.
void ChatClient::HandleChatMessages(const std::vector<Value>& messages, const std::vector<std::string>& senders,
                                    const std::string& channelName, int lastMsgId) {
    auto found = PublicChannels.find(channelName);
    if (found == PublicChannels.end()) return Warn("Channel " + channelName + " for incoming message event not found.");
    ChatChannel& channel = found->second;
    // With -1 and a LastMsgId of 4, two messages get 5 and 6; an explicit id is given to the whole
    // batch.
    for (std::size_t i = 0; i < messages.size(); ++i)
        channel.Add(senders[i], messages[i], lastMsgId == -1 ? channel.LastMsgId + 1 : lastMsgId);
    listener.OnGetMessages(channelName, senders, messages);
}

}  // namespace velk
