#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/net/chat/chat_client.h"

/// Game code reaches the chat here, by slot numbers instead of channel names: slot 1 is the battle's channel, slot 2
/// the squad's. The manager builds the message arrays, holds public messages back until their channel is usable,
/// turns private command messages into calls of the screens, and tells registered clients of members and messages.
namespace velk {

/// Hears a chat manager. The channel is a slot number, -1 for a channel in no slot.
class IChatManagerClient {
public:
    virtual ~IChatManagerClient() = default;
    /// `time` in whole seconds of game time.
    virtual void OnTextMessageLogReceivedEvent(int channel, const std::string& sender, const engine::Value& message,
                                               int time) = 0;
    virtual void OnChatJoint(int chatId, const std::string& sender) = 0;
    virtual void OnChatLeave(int chatId, const std::string& sender) = 0;
    virtual void OnDisconnected() = 0;
};

/// Hears the private messages of others as they arrive, and the chat connection's loss.
class IPrivateMessagesListener {
public:
    virtual ~IPrivateMessagesListener() = default;
    /// `message` is the array as it came, from the sender that the server named; `time` in whole seconds of game time.
    virtual void OnPrivateMessageRecievedEvent(const std::string& senderId, const engine::Array& message, int time) = 0;
    virtual void OnDisconnected() = 0;
};

class IChatManager {
public:
    virtual ~IChatManager() = default;
    virtual void SendPrivateMessage(const std::string& playerId, const std::string& text) = 0;
    virtual void SendSystemMessage(const std::string& playerId, const std::string& ns, const std::string& text,
                                   const std::string& data) = 0;
    /// `ns` empty: a plain text message.
    virtual void SendTextMessage(int id, const std::string& text, const std::string& ns, const std::string& body) = 0;
    virtual std::vector<std::string> GetMembers(int id) = 0;
    virtual void JoinChannel(int id, const std::string& channelName) = 0;
    virtual void DisconnectChannel(int id) = 0;
    virtual bool CanChatChannel(const std::string& channelName) = 0;
    virtual bool CanChatChannel(int id) = 0;
    virtual void LoginToService() = 0;
    /// As LoginToService, and makes the realtime connection when there is none, without the matchmaking's popup.
    virtual void ConnectToService() = 0;
    /// The component must be an IChatManagerClient; it is dropped when destroyed.
    virtual void AddClient(engine::Component& client) = 0;
    virtual void RemoveClient(engine::Component& client) = 0;
    virtual void AddFriends(const std::vector<std::string>& friends) = 0;
    virtual void ClearChannelMessages(int chatId) = 0;
    /// The component must be an IPrivateMessagesListener; it is dropped when destroyed.
    virtual void AddPrivateMessagesListener(engine::Component& listener) = 0;
    virtual void RemovePrivateMessagesListener(engine::Component& listener) = 0;
    /// The messages kept from that correspondent, with their senders; none without a chat or such a channel.
    virtual const ChatChannel* PrivateChannel(const std::string& userId) = 0;
};

/// The chat when there is none: nothing is sent, and every channel may be chatted in.
class NullChatManager : public IChatManager {
public:
    void SendPrivateMessage(const std::string&, const std::string&) override {}
    void SendSystemMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void SendTextMessage(int, const std::string&, const std::string&, const std::string&) override {}
    std::vector<std::string> GetMembers(int) override { return {}; }
    void JoinChannel(int, const std::string&) override {}
    void DisconnectChannel(int) override {}
    bool CanChatChannel(const std::string&) override { return true; }
    bool CanChatChannel(int) override { return true; }
    void LoginToService() override {}
    void ConnectToService() override {}
    void AddClient(engine::Component&) override {}
    void RemoveClient(engine::Component&) override {}
    void AddFriends(const std::vector<std::string>&) override {}
    void ClearChannelMessages(int) override {}
    void AddPrivateMessagesListener(engine::Component&) override {}
    void RemovePrivateMessagesListener(engine::Component&) override {}
    const ChatChannel* PrivateChannel(const std::string&) override { return nullptr; }
};

class RealtimeChatManager : public engine::Component, public IChatManager, public IChatClientListener {
public:
    static void Describe(engine::Type<RealtimeChatManager>& type);
    static constexpr int kSlots = 4;
    static constexpr float kJoinInterval = 10;      // seconds between two joins of one slot
    static constexpr float kReconnectInterval = 5;  // seconds

    void Update() override;
    void Destroy() override;

    void SendPrivateMessage(const std::string& playerId, const std::string& text) override;
    void SendSystemMessage(const std::string& playerId, const std::string& ns, const std::string& text,
                           const std::string& data) override;
    void SendTextMessage(int id, const std::string& text, const std::string& ns, const std::string& body) override;
    std::vector<std::string> GetMembers(int id) override;
    void JoinChannel(int id, const std::string& channelName) override;
    void DisconnectChannel(int id) override;
    bool CanChatChannel(const std::string& channelName) override;
    bool CanChatChannel(int id) override;
    void LoginToService() override;
    void ConnectToService() override;
    void AddClient(engine::Component& client) override;
    void RemoveClient(engine::Component& client) override;
    void AddFriends(const std::vector<std::string>& friends) override;
    void ClearChannelMessages(int chatId) override;
    void AddPrivateMessagesListener(engine::Component& listener) override;
    void RemovePrivateMessagesListener(engine::Component& listener) override;
    const ChatChannel* PrivateChannel(const std::string& userId) override;

    ChatClient* Client() const { return chatClient.get(); }
    const std::string& Channel(int id) const { return channels.at(static_cast<std::size_t>(id)); }
    /// Asks the matchmaking to connect again when the connection is down; set false to stay down.
    bool autoReconnect = true;

    // As the chat client's listener.
    void DebugReturn(ChatDebugLevel level, const std::string& message) override;
    void OnDisconnected() override;
    void OnConnected() override;
    void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                       const std::vector<engine::Value>& messages) override;
    void OnPrivateMessage(const std::string& sender, const engine::Value& message,
                          const std::string& channelName) override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUserSubscribed(const std::string& channel, const std::string& user) override;
    void OnUserUnsubscribed(const std::string& channel, const std::string& user) override;
    /// The chat's presence of a friend or clan mate, by his user name (the player id).
    void OnStatusUpdate(const std::string& user, int status) override;

private:
    struct PendingSend {
        std::string channel;
        engine::Value message;
        bool couldChat = false;
        bool waited = false;
    };
    /// True when the message went out.
    bool StepSend(PendingSend& send);
    /// A private message, sent at once, or kept until the chat rides on a connection.
    void SendOrKeep(const std::string& playerId, engine::Value message);
    void RideOnTheConnection(double now);
    bool ValidSlot(int id) const { return id >= 0 && id < kSlots; }
    int SlotOf(const std::string& channel) const;
    engine::Array OwnMessage(const std::string& text) const;
    std::string OwnId() const;
    void HandleCommand(const std::string& sender, const engine::Array& message);
    template <class Call>
    void EachClient(Call call);
    template <class Call>
    void EachPrivateListener(Call call);

    std::array<std::string, kSlots> channels;
    std::array<double, kSlots> channelNextJoin{};
    std::vector<engine::Ref<engine::Component>> listeners;
    std::vector<engine::Ref<engine::Component>> privateListeners;
    std::deque<PendingSend> pending;
    std::vector<std::pair<std::string, engine::Value>> pendingPrivate;
    static constexpr std::size_t kMostPendingPrivate = 32;
    std::unique_ptr<ChatClient> chatClient;
    double nextReconnectTime = 0;
    bool connectionWanted = false;  // the chat window asked for it
};

namespace ChatManager {

/// The current chat: the realtime one, made on first use and kept across scenes, or the null one when
/// `chatMode` says so.
IChatManager& ChatInstance();
/// The realtime chat once made or found, until its object goes.
inline engine::Ref<RealtimeChatManager> m_ChatInstance;
inline constexpr int kRealtimeMode = 3;
inline int chatMode = kRealtimeMode;
/// The user name of the squad's leader, set by the squad's screens: only he may kick or choose the squad's mode.
inline std::string squadMaster;
/// Letters and digits stay; any other UTF-16 unit becomes "_" and its code in upper-case hexadecimal, at least two
/// digits, with a surrogate pair's second half following its first without another "_".
std::string SafeEncodeRoomName(std::string_view name);

}  // namespace ChatManager

}  // namespace velk
