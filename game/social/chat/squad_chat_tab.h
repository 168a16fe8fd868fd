#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/net/chat/chat_manager.h"
#include "game/social/chat/chat_new.h"

/// The chat window's tab of the squad's channel: its plain lines, filtered, without the squad's commands that travel
/// on the same channel, and the other members.
namespace velk {

class SquadChatTab : public MenuChatTab, public IChatManagerClient {
public:
    static void Describe(engine::Type<SquadChatTab>& type);

    static constexpr int _squadChatId = static_cast<int>(ChatNew::ChatType::chatSquad);

    int _messagesLimit = 60;

    std::string GetChatLockText() override;
    void SendToChat(const std::string& messageText) override;
    void RemoveKelvorClient() override;
    void InvalidateMembers() override;
    bool Initialize() override;

    void OnTextMessageLogReceivedEvent(int channel, const std::string& sender, const engine::Value& message,
                                       int time) override;
    void OnChatJoint(int chatId, const std::string& sender) override;
    void OnChatLeave(int chatId, const std::string& sender) override;
    void OnDisconnected() override;

    void AddMessageToChat(const ChatMessage& message);
    void AddMessageToChat(const std::vector<ChatMessage>& messages);
    /// Joins the squad's channel again unless it is open.
    void TryReconnect();
    void PlayerJoinSquad();

    const std::deque<engine::Ref<ChatItem>>& messagesLog() const { return _messagesLog; }

    void Update() override;
    void Enable() override;
    void Destroy() override;

private:
    std::deque<engine::Ref<ChatItem>> _messagesLog;
    std::vector<ChatMessage> _cachedMessages;
};

}  // namespace velk
