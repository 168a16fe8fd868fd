#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/value.h"

namespace services::realtime {
class RealtimeClient;
}

/// The chat, riding on the realtime peer's connection: a channel is a chat room of the server, public messages are its
/// room messages, private messages the server's private messages. The client keeps the joined channels with their
/// members and messages, one private channel per correspondent, and tells everything to one listener. A message is a
/// text array, [sender's display name, text] or [name, text, namespace, body] for a command, or a plain text.
namespace velk {

enum class ChatState : std::uint8_t { Uninitialized = 0, ConnectedToFrontEnd = 7, Disconnected = 11 };

namespace ChatUserStatus {
inline constexpr int Offline = 0;
inline constexpr int Online = 2;
}  // namespace ChatUserStatus

enum class ChatDebugLevel : std::uint8_t { Off = 0, Error = 1, Warning = 2, Info = 3, All = 5 };

/// Byte keys of a channel's properties.
namespace ChannelWellKnownProperties {
inline constexpr std::uint8_t MaxSubscribers = 255;
inline constexpr std::uint8_t PublishSubscribers = 254;
inline constexpr std::uint8_t UserList = 253;
}  // namespace ChannelWellKnownProperties

class ChatChannel {
public:
    ChatChannel(std::string name, bool isPrivate, int messageLimit)
        : Name(std::move(name)), MessageLimit(messageLimit), IsPrivate(isPrivate) {}

    std::string Name;
    std::vector<std::string> Senders;
    std::vector<engine::Value> Messages;
    int MessageLimit = 0;  // 0 or less: no limit
    bool IsPrivate = false;
    int LastMsgId = 0;
    engine::Table properties;
    bool PublishSubscribers = false;
    int MaxSubscribers = 0;
    std::set<std::string> Subscribers;

    int MessageCount() const { return static_cast<int>(Messages.size()); }
    void Add(const std::string& sender, const engine::Value& message, int msgId);
    void ClearMessages();
    void ReadProperties(const engine::Table& newProperties);
    void ClearProperties() { properties.Clear(); }
    /// "sender: message", one line each.
    std::string ToStringMessages() const;

private:
    void TruncateMessages();
};

class IChatClientListener {
public:
    virtual ~IChatClientListener() = default;
    virtual void DebugReturn(ChatDebugLevel level, const std::string& message) = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnConnected() = 0;
    virtual void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                               const std::vector<engine::Value>& messages) = 0;
    virtual void OnPrivateMessage(const std::string& sender, const engine::Value& message,
                                  const std::string& channelName) = 0;
    virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
    virtual void OnUserSubscribed(const std::string& channel, const std::string& user) = 0;
    virtual void OnUserUnsubscribed(const std::string& channel, const std::string& user) = 0;
    /// A followed user's presence: `ChatUserStatus`.
    virtual void OnStatusUpdate(const std::string& user, int status) = 0;
};

class ChatClient {
public:
    static constexpr std::string_view CHAT_ROOMS_GROUP_NAME = "chats";

    explicit ChatClient(IChatClientListener& listener) : listener(listener) {}
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;

    /// Rides on that connection from now on; the channels of an earlier one are forgotten.
    void Connect(services::realtime::RealtimeClient* connection);
    services::realtime::RealtimeClient* Connection() const { return rts; }
    bool HasPeer() const { return rts != nullptr; }
    bool CanChat() const;
    bool CanChatInChannel(const std::string& channelName) const;

    /// Joins the channel, making it when nobody is in it.
    bool Subscribe(const std::string& channel);
    /// Leaves at once, before the server confirms.
    bool Unsubscribe(const std::string& channel);
    /// False while the connection is down.
    bool PublishMessage(const std::string& channelName, const engine::Value& message);
    /// To the user of that name (the player's id), whether or not he shares a room with us.
    bool SendPrivateMessage(const std::string& target, const engine::Value& message);
    bool SetOnlineStatus(int status);
    /// Follows their presence: the server tells their status now and whenever it changes.
    bool AddFriends(const std::vector<std::string>& friends);

    ChatChannel* TryGetChannel(const std::string& channelName, bool isPrivate);
    ChatChannel* TryGetChannel(const std::string& channelName);
    ChatChannel* TryGetPrivateChannelByUser(const std::string& userId);

    ChatState State = ChatState::Uninitialized;
    int MessageLimit = 0;
    std::map<std::string, ChatChannel> PublicChannels;
    std::map<std::string, ChatChannel> PrivateChannels;

private:
    void RegisterListeners();
    const std::string* ChatRoomName(int roomId) const;
    void OnRoomJoined(const engine::Value& event);
    void OnUserEntered(const engine::Value& event);
    void OnUserLeft(const engine::Value& event);
    void OnPublicMessage(const engine::Value& event);
    void OnPrivateMessage(const engine::Value& event);
    void OnExtensionResponse(const engine::Value& event);
    void HandleChatMessages(const std::vector<engine::Value>& messages, const std::vector<std::string>& senders,
                            const std::string& channelName, int lastMsgId);
    void Warn(const std::string& message) { listener.DebugReturn(ChatDebugLevel::Warning, message); }

    IChatClientListener& listener;
    services::realtime::RealtimeClient* rts = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // the connection's listeners outlive this client
};

/// The message as it arrived: the "s0" array of its parameters, else its text.
engine::Value ChatMessageOf(const engine::Value& text, const engine::Value& data);

}  // namespace velk
