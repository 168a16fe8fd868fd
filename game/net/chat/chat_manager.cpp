/*
 * Keeps the game's chat running on the shared realtime connection, maps numbered slots to channel
 * names, and passes what the ChatClient reports on to the registered components. LoginToService
 * makes the ChatClient and ties it to the peer's connection; Update repeats that when the link is
 * missing or down, and also works off the queue of channel messages. OnConnected then joins the
 * slots that already have names, sends the private messages kept meanwhile and follows friends and
 * clan mates. Incoming private messages that carry a namespace run as commands before the
 * listeners hear them. ChatInstance gives callers this manager or a null one, depending on the
 * chat mode.
 */
#include "game/net/chat/chat_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/net/realtime_peer.h"
#include "game/social/clans.h"
#include "services/realtime/client/realtime_client.h"

namespace velk {

using engine::Array;
using engine::Value;
using services::realtime::RealtimeClient;

namespace {

constexpr double kMessageSpacing = 5;  // seconds between two made-up times of a batch
constexpr double kSameSenderSpacing = 3;

// The display name written into messages, unlike OwnId, which identifies the player to the server.
std::string OwnName() { return Velk::GPS ? Velk::GPS->playerName : OrdaneNetwork::playerName(); }

}  // namespace

std::string RealtimeChatManager::OwnId() const {
    // The server names every user by the player id that it verified.
    const RealtimeClient* connection = chatClient ? chatClient->Connection() : nullptr;
    // Empty until the connection has logged in, so callers that compare ids must expect no match
    // before then.
    return connection && connection->MySelf() ? connection->MySelf()->name : std::string();
}

void RealtimeChatManager::Describe(engine::Type<RealtimeChatManager>& type) {
    type.Field("autoReconnect", &RealtimeChatManager::autoReconnect);
}

// Forgets components that no longer exist, then walks a copy, so a client added during the round
// is first called in the next one.
template <class Call>
void RealtimeChatManager::EachClient(Call call) {
    std::erase_if(listeners, [](const auto& listener) { return !listener; });
    std::vector<engine::Ref<engine::Component>> heard = listeners;  // a client may remove itself
    for (const auto& listener : heard)
        if (auto* client = dynamic_cast<IChatManagerClient*>(listener.get())) call(*client);
}

// A separate list from EachClient's, so a component can hear private messages without hearing the
// channels.
template <class Call>
void RealtimeChatManager::EachPrivateListener(Call call) {
    std::erase_if(privateListeners, [](const auto& listener) { return !listener; });
    std::vector<engine::Ref<engine::Component>> heard = privateListeners;
    for (const auto& listener : heard)
        if (auto* heeding = dynamic_cast<IPrivateMessagesListener*>(listener.get())) call(*heeding);
}

Array RealtimeChatManager::OwnMessage(const std::string& text) const { return Array{Value(OwnName()), Value(text)}; }

// Two parts, name and text, keep the receiver from treating it as a command, which takes at least
// three.
void RealtimeChatManager::SendPrivateMessage(const std::string& playerId, const std::string& text) {
    SendOrKeep(playerId, Value(OwnMessage(text)));
}

// All four parts are sent even when the data is empty, so the receiver's test for a fourth part
// succeeds. An empty namespace makes it an ordinary message there.
void RealtimeChatManager::SendSystemMessage(const std::string& playerId, const std::string& ns, const std::string& text,
                                            const std::string& data) {
    SendOrKeep(playerId, Value(Array{Value(OwnName()), Value(text), Value(ns), Value(data)}));
}

// Without a client the message is dropped with a log line. While the chat is not up it waits for
// OnConnected; once the queue is full, newer messages are dropped and the older ones kept.
void RealtimeChatManager::SendOrKeep(const std::string& playerId, Value message) {
    if (!chatClient) return engine::Log("Chat client = null");
    if (chatClient->CanChat()) return static_cast<void>(chatClient->SendPrivateMessage(playerId, message));
    // Written before the chat rides on a connection: it goes once it does.
    if (pendingPrivate.size() < kMostPendingPrivate) pendingPrivate.emplace_back(playerId, std::move(message));
}

void RealtimeChatManager::SendTextMessage(int id, const std::string& text, const std::string& ns,
                                          const std::string& body) {
    if (!ValidSlot(id)) return engine::LogError("chat: no slot {}", id);
    Array message = OwnMessage(text);
    // Without a namespace the body is left out too, and the message keeps its two-part form.
    if (!ns.empty()) message.insert(message.end(), {Value(ns), Value(body)});
    // The channel's name is stored, not the slot number, so giving the slot another channel later
    // does not redirect this message.
    PendingSend send{channels[static_cast<std::size_t>(id)], Value(std::move(message))};
    // Sent at once only when nothing is queued, or it would overtake earlier messages. A failed
    // step has already marked the send as waited, and that mark goes into the queue with it.
    if (pending.empty() && StepSend(send)) return;
    pending.push_back(std::move(send));
}

// True means that the message is finished with and may leave the queue. A channel that is ready on
// the first step is published to immediately. Otherwise publishing comes one step after the
// channel is seen ready: not ready in step 1, ready in step 2, published in step 3.
bool RealtimeChatManager::StepSend(PendingSend& send) {
    auto publish = [&] {
        // The answer is not looked at, so a message gets one try at being published.
        if (chatClient) chatClient->PublishMessage(send.channel, send.message);
        return true;
    };
    if (!send.waited && CanChatChannel(send.channel)) return publish();
    if (send.waited && send.couldChat) return publish();
    if (SlotOf(send.channel) < 0) return publish();  // its channel was given up: it goes anyway
    send.couldChat = CanChatChannel(send.channel);
    send.waited = true;
    return false;
}

void RealtimeChatManager::Update() {
    // One message per call, and just the front one: while it waits, those behind it wait too,
    // which keeps their order.
    if (!pending.empty() && StepSend(pending.front())) pending.pop_front();
    double now = engine::Time::now();
    // A client that has never had a connection is handled apart; the code below is for one whose
    // connection may have dropped.
    if (chatClient && !chatClient->HasPeer()) return RideOnTheConnection(now);
    if (!chatClient || OrdaneNetwork::offlineMode()) return;
    // Either sign is enough: the game's network is disconnected, or the chat itself is not logged
    // in.
    bool down = OrdaneNetwork::connectionStateDetailed() == ClientState::Disconnected ||
                chatClient->State != ChatState::ConnectedToFrontEnd;
    // At most one attempt per kReconnectInterval. LoginToService ties the chat to a new connection
    // only if the peer has one by then; otherwise a later attempt does.
    if (autoReconnect && now >= nextReconnectTime && down && OnlineManager::Instance) {
        OnlineManager::Instance->Connect();
        LoginToService();
        nextReconnectTime = now + kReconnectInterval;
    }
}

// The client holds a reference to this manager as its listener, so it goes first; its destructor
// silences the handlers left on the connection.
void RealtimeChatManager::Destroy() { chatClient.reset(); }

void RealtimeChatManager::ConnectToService() {
    // Lets RideOnTheConnection open a connection by itself; without this wish the chat just waits
    // for one made elsewhere.
    connectionWanted = true;
    LoginToService();
}

// Signed in before the realtime connection was made, as in the menus, the chat rides on it from the moment it exists,
// so that it hears whatever comes after the login. Asked to (the home tab or the chat window), it makes the
// connection itself, without the matchmaking's wait popup; never in offline mode, in a room or in a battle, whose own
// rejoin would meet it.
void RealtimeChatManager::RideOnTheConnection(double now) {
    if (!autoReconnect || OrdaneNetwork::room() || OrdaneNetwork::offlineMode()) return;
    auto* peer = dynamic_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer());
    // An existing connection is taken at once, without regard to the retry interval, so that as
    // few events as possible are missed.
    if (peer && peer->RTS()) return LoginToService();
    if (!connectionWanted || now < nextReconnectTime || Velk::BCS) return;
    // Counted as an attempt even if the network turns out to be connected already, which spaces
    // the checks evenly.
    nextReconnectTime = now + kReconnectInterval;
    if (!OrdaneNetwork::connected() && OnlineManager::Instance) OnlineManager::Instance->ConnectUsingSettings();
}

// The empty name must be excluded because unused slots hold an empty string and would match it. If
// two slots hold the same name, the lower one is given.
int RealtimeChatManager::SlotOf(const std::string& channel) const {
    auto found = std::ranges::find(channels, channel);
    return channel.empty() || found == channels.end() ? -1 : static_cast<int>(found - channels.begin());
}

// A copy sorted by name, as the set keeps it; empty until the channel has been joined.
std::vector<std::string> RealtimeChatManager::GetMembers(int id) {
    if (!ValidSlot(id) || channels[static_cast<std::size_t>(id)].empty() || !chatClient) return {};
    ChatChannel* channel = chatClient->TryGetChannel(channels[static_cast<std::size_t>(id)], false);
    if (!channel) return {};
    return {channel->Subscribers.begin(), channel->Subscribers.end()};
}

void RealtimeChatManager::JoinChannel(int id, const std::string& channelName) {
    if (!ValidSlot(id)) return engine::LogError("chat: no slot {}", id);
    if (channelName.empty()) return engine::Log("empty channel");
    auto slot = static_cast<std::size_t>(id);
    // The old channel is left before the slot takes the new name, since DisconnectChannel reads
    // the name from the slot.
    if (!channels[slot].empty() && channels[slot] != channelName) DisconnectChannel(id);
    // Recorded before the checks on the connection, so that a slot named while the chat is down is
    // joined by OnConnected.
    channels[slot] = channelName;
    if (!chatClient || chatClient->State != ChatState::ConnectedToFrontEnd) return LoginToService();
    if (chatClient->TryGetChannel(channelName, false)) return;
    double now = engine::Time::now();
    // Subscribe only asks, and the channel is missing until the server answers; without this pause
    // per slot, repeated calls would send the same request again and again.
    if (channelNextJoin[slot] > now) return;
    channelNextJoin[slot] = now + kJoinInterval;
    if (chatClient->CanChatInChannel(channelName)) return;
    chatClient->Subscribe(channelName);
    engine::Log("Join channel {}", channelName);
}

void RealtimeChatManager::DisconnectChannel(int id) {
    if (!ValidSlot(id) || channels[static_cast<std::size_t>(id)].empty()) return;
    if (chatClient) chatClient->Unsubscribe(channels[static_cast<std::size_t>(id)]);
    // Cleared last, because Unsubscribe needs the name. Messages still queued for the channel then
    // find no slot and are handed over by StepSend without further waiting.
    channels[static_cast<std::size_t>(id)].clear();
}

bool RealtimeChatManager::CanChatChannel(const std::string& channelName) {
    return !channelName.empty() && chatClient && chatClient->CanChatInChannel(channelName);
}

bool RealtimeChatManager::CanChatChannel(int id) {
    return ValidSlot(id) && CanChatChannel(channels[static_cast<std::size_t>(id)]);
}

// May be called repeatedly: it makes the client the first time, does nothing while the chat is up,
// and otherwise looks for a connection to ride on.
void RealtimeChatManager::LoginToService() {
    if (!chatClient) {
        chatClient = std::make_unique<ChatClient>(*this);
    } else if (chatClient->Connection() && chatClient->CanChat()) {
        return;
    }
    auto* peer = dynamic_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer());
    // The connection already in use is no reason to act; its own events bring the chat up again.
    if (!peer || !peer->RTS() || peer->RTS() == chatClient->Connection()) return;
    chatClient->Connect(peer->RTS());
    // A connection that has logged in already says so no more: the chat is up from here.
    if (peer->RTS()->MySelf()) {
        // Connect has just reset the state. It must be raised before OnConnected, or JoinChannel
        // would turn back to LoginToService instead of subscribing.
        chatClient->State = ChatState::ConnectedToFrontEnd;
        OnConnected();
    }
}

// The interface is checked here, at registration, and a second registration is ignored, so a
// client hears each event once.
void RealtimeChatManager::AddClient(engine::Component& client) {
    if (!dynamic_cast<IChatManagerClient*>(&client))
        return engine::LogError("{} cannot hear the chat", client.type().name);
    if (std::ranges::find(listeners, engine::Ref<engine::Component>(&client)) == listeners.end())
        listeners.emplace_back(&client);
}

void RealtimeChatManager::RemoveClient(engine::Component& client) {
    auto found = std::ranges::find(listeners, engine::Ref<engine::Component>(&client));
    if (found == listeners.end()) return engine::Log("Client {} is not listener", client.object()->name());
    listeners.erase(found);
}

void RealtimeChatManager::AddFriends(const std::vector<std::string>& friends) {
    if (!chatClient) return engine::Log("Chat client = null");
    chatClient->AddFriends(friends);
}

// Empties the stored messages alone; the slot stays joined and the screens are not told.
void RealtimeChatManager::ClearChannelMessages(int chatId) {
    if (!ValidSlot(chatId) || !chatClient) return;
    ChatChannel* channel = chatClient->TryGetChannel(channels[static_cast<std::size_t>(chatId)]);
    if (!channel) return engine::Log("Channel not founded");
    channel->ClearMessages();
}

void RealtimeChatManager::AddPrivateMessagesListener(engine::Component& listener) {
    if (!dynamic_cast<IPrivateMessagesListener*>(&listener))
        return engine::LogError("{} cannot hear private messages", listener.type().name);
    if (std::ranges::find(privateListeners, engine::Ref<engine::Component>(&listener)) == privateListeners.end())
        privateListeners.emplace_back(&listener);
}

void RealtimeChatManager::RemovePrivateMessagesListener(engine::Component& listener) {
    std::erase(privateListeners, engine::Ref<engine::Component>(&listener));
}

// Null until a message from that user has arrived on this connection. The channel belongs to the
// chat client, so the pointer must not outlive it.
const ChatChannel* RealtimeChatManager::PrivateChannel(const std::string& userId) {
    return chatClient ? chatClient->TryGetPrivateChannelByUser(userId) : nullptr;
}

void RealtimeChatManager::DebugReturn(ChatDebugLevel level, const std::string& message) {
    // Only errors become warnings in the log; the client's own warnings are written as plain
    // lines.
    if (level == ChatDebugLevel::Error) return engine::LogWarning("Realtime: {}", message);
    engine::Log("Realtime: {}", message);
}

void RealtimeChatManager::OnDisconnected() {
    EachClient([](IChatManagerClient& client) { client.OnDisconnected(); });
    EachPrivateListener([](IPrivateMessagesListener& listener) { listener.OnDisconnected(); });
}

// Reached from the login event, or straight from LoginToService when the connection had logged in
// earlier.
void RealtimeChatManager::OnConnected() {
    // The slot's own string is passed as the new name; JoinChannel sees the two as equal and does
    // not leave the channel first, which would clear the string.
    if (!channels[0].empty()) JoinChannel(0, channels[0]);
    for (int slot = 1; slot < kSlots; ++slot)  // slots named while the chat was down join now
        if (!channels[static_cast<std::size_t>(slot)].empty())
            JoinChannel(slot, channels[static_cast<std::size_t>(slot)]);
    if (!chatClient) return;
    chatClient->SetOnlineStatus(ChatUserStatus::Online);
    // The queue is emptied before the loop starts, so a message kept during the sending cannot
    // disturb the iteration.
    for (auto& [to, message] : std::exchange(pendingPrivate, {})) chatClient->SendPrivateMessage(to, message);
    // The presence of the friends and clan mates is followed from now on.
    std::vector<std::string> followed;
    // Friends and clan mates are followed by player id written as text, the form in which the
    // server names its users.
    if (Velk::OH)
        for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends)
            if (record) followed.push_back(std::to_string(record->id));
    if (data::ClanInfo* clan = Velk::GPS ? Velk::GPS->clan().get() : nullptr)
        for (const data::ClanMember& member : clan->members) followed.push_back(std::to_string(member.id));
    // The clan's member list may contain this player, whose own presence need not be followed.
    std::erase(followed, OwnId());
    if (!followed.empty()) chatClient->AddFriends(followed);
}

void RealtimeChatManager::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                                        const std::vector<Value>& messages) {
    int slot = SlotOf(channelName);
    // A channel that no slot holds is not shown to the clients, though the chat client has stored
    // its messages.
    if (slot < 0) return;
    // The messages bring no times, so some are made up, ending before now. With now at 100 and
    // senders A, A, B the start is 85; the messages get 85, 88 and 93.
    double time = engine::Time::now() - kMessageSpacing * static_cast<double>(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EachClient([&](IChatManagerClient& client) {
            client.OnTextMessageLogReceivedEvent(slot, senders[i], messages[i], static_cast<int>(time));
        });
        bool same = i + 1 < messages.size() && senders[i + 1] == senders[i];
        time += same ? kSameSenderSpacing : kMessageSpacing;
    }
}

void RealtimeChatManager::OnPrivateMessage(const std::string& sender, const Value& message, const std::string&) {
    // The player's own messages and plain texts stop here; the code below relies on an array of
    // parts.
    if (sender == OwnId() || !message.isArray()) return;
    const Array& parts = message.AsArray();
    if (parts.size() >= 2) engine::Log("chat: {} says {}", sender, parts[1].AsText());
    // The command runs first, and the listeners still receive the message afterwards with all its
    // parts.
    if (parts.size() >= 3 && parts[2].isText() && !parts[2].AsText().empty()) HandleCommand(sender, parts);
    auto time = static_cast<int>(engine::Time::now());
    EachPrivateListener(
        [&](IPrivateMessagesListener& listener) { listener.OnPrivateMessageRecievedEvent(sender, parts, time); });
}

// The caller guarantees at least three parts and a text in the third. An unknown namespace does
// nothing.
void RealtimeChatManager::HandleCommand(const std::string& sender, const Array& message) {
    const std::string& ns = message[2].AsText();
    bool hasData = message.size() >= 4;
    // A command travels to the screens by name; the requester is always the sender, never what the body claims.
    if (ns == "inviteFriend" && hasData) {
        // The order changes on the way: sender's id, then the text, then the display name.
        Velk::SendMonoMessage("ExternalInvite", {Value(sender), message[1], message[0]});
    } else if (ns == "inviteSq") {
        // The invitation box reads the nickname and the squad's code: a message without them as texts is dropped.
        if (OnlineManager::Instance && message[0].isText() && message[1].isText())
            OnlineManager::Instance->ExternalSquadInvite(message[0].AsText(), message[1].AsText(), sender);
    } else if (ns == "deleteFriend") {
        Velk::SendMonoMessage("DeleteFriendRecord", {Value(sender)});
    } else if (ns == "acceptFriend") {
        // Whether he is a friend now is the backend's to say, which the friends' side asks at once.
        Velk::SendMonoMessage("AcceptFriend", {Value(sender)});
    } else if ((ns == "play mode" && hasData) || ns == "kick") {
        // Both commands act on the whole squad's behalf, so the sender's id must be the squad
        // master's; the display name in the message plays no part.
        if (sender != ChatManager::squadMaster) {
            return engine::LogWarning("chat: ignored \"{}\" from {}, who does not lead the squad", ns, sender);
        }
        if (ns == "kick") return Velk::SendMonoMessage("LeaveSquad");
        // The mode is the fourth part, which is why this command, unlike "kick", needs hasData.
        Velk::SendMonoMessage("SetModeLocal", {message[3]});
    }
}

void RealtimeChatManager::OnStatusUpdate(const std::string& user, int status) {
    // Any status other than Online counts as offline for the records, while the message below
    // passes on the number itself.
    bool online = status == ChatUserStatus::Online;
    if (Velk::OH)
        for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends) {
            if (!record || std::to_string(record->id) != user) continue;
            record->chatOnline = online;
            break;
        }
    if (data::ClanInfo* clan = Velk::GPS ? Velk::GPS->clan().get() : nullptr)
        for (data::ClanMember& member : clan->members)
            if (std::to_string(member.id) == user) member.chatOnline = online;
    // Sent after the records are updated, so that screens reading them see the new state, and sent
    // even if the user is in neither list.
    Velk::SendMonoMessage("OnChatStatusUpdate", {Value(user), Value(status)});
}

// The player's own join is reported like anyone else's, under OwnId. The slot is -1 if no slot
// holds the channel.
void RealtimeChatManager::OnSubscribed(const std::vector<std::string>& joined, const std::vector<bool>&) {
    for (const std::string& channel : joined)
        EachClient([&](IChatManagerClient& client) { client.OnChatJoint(SlotOf(channel), OwnId()); });
}

void RealtimeChatManager::OnUserSubscribed(const std::string& channel, const std::string& user) {
    EachClient([&](IChatManagerClient& client) { client.OnChatJoint(SlotOf(channel), user); });
}

// Clients must expect -1 here too, when the slot was emptied or renamed before the event came.
void RealtimeChatManager::OnUserUnsubscribed(const std::string& channel, const std::string& user) {
    EachClient([&](IChatManagerClient& client) { client.OnChatLeave(SlotOf(channel), user); });
}

namespace ChatManager {

// The mode is tested on each call, before the stored instance, so in any other mode callers get an
// object that they can use without a null check.
IChatManager& ChatInstance() {
    static NullChatManager none;
    if (chatMode != kRealtimeMode) return none;
    if (m_ChatInstance) return *m_ChatInstance;
    // An instance already in the scene is preferred; a new one is made only if there is none, on
    // an object that outlives scene changes.
    m_ChatInstance = engine::FindFirst<RealtimeChatManager>();
    if (!m_ChatInstance) {
        engine::Ref<engine::Object> holder = engine::Object::Create("ChatManager");
        holder->KeepAcrossScenes();
        m_ChatInstance = holder->Add<RealtimeChatManager>();
    }
    return *m_ChatInstance;
}

// Decodes UTF-8 into UTF-16 units, then keeps letters and digits and writes the rest as an
// underscore and hexadecimal: "a b" becomes "a_20b". An underscore itself becomes "_5F", so one in
// the result marks an escape.
std::string SafeEncodeRoomName(std::string_view name) {
    std::u16string units;
    for (std::size_t i = 0; i < name.size();) {
        auto lead = static_cast<unsigned char>(name[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask removes the length bits of the first byte. For C3 A9 the length is 2, C3 & 1F
        // gives 3, and the loop makes it 3 * 64 + 29 hexadecimal, which is E9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on the name's size stops a sequence that is cut off at the end from being read
        // past it.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < name.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        // Codes beyond 16 bits become a surrogate pair: 1F600 less 10000 is F600, which splits
        // into D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    std::string encoded;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        // The range test comes first, because isalnum is defined only for values that fit an
        // unsigned char.
        if (unit < 127 && std::isalnum(static_cast<unsigned char>(unit))) {
            encoded.push_back(static_cast<char>(unit));
            continue;
        }
        // At least two digits, more if needed: a space gives "_20", the unit 0416 gives "_416".
        encoded += fmt::format("_{:02X}", static_cast<unsigned>(unit));
        // A surrogate pair shares one underscore, as in "_D83DDE00"; the increment skips the
        // second unit, which would otherwise be written again.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size())
            encoded += fmt::format("{:02X}", static_cast<unsigned>(units[++i]));
    }
    return encoded;
}

}  // namespace ChatManager

}  // namespace velk
