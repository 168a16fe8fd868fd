#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/net/chat/chat_manager.h"
#include "game/social/chat/chat_new.h"
#include "game/social/friend_record.h"

/// The chat window's tab of private conversations, one confirmed friend at a time: the friends as member rows with
/// their status and unread counts, one log per friend, and squad invitations as cards that join with one click and
/// expire after five minutes.
namespace velk {

class FriendsChatTab : public MenuChatTab, public IPrivateMessagesListener {
public:
    static void Describe(engine::Type<FriendsChatTab>& type);

    static constexpr std::string_view kSquadInvite = "inviteSq";
    static constexpr float kInviteLife = 300;      // seconds
    static constexpr float kChannelWait = 3;       // seconds before sending is unlocked without the private channel
    static constexpr float kInviteCheckEvery = 1;  // seconds

    struct UserMessages {
        std::vector<engine::Ref<ChatItem>> Log;  // shown, oldest first
        std::vector<ChatMessage> Cached;         // come while the conversation was not on screen
    };

    engine::Ref<engine::Object> acceptInviteTemplate, ownInviteTemplate;  // ChatItem
    int _messagesLimit = 60;
    float _friendsUpdateTime = 30;  // seconds

    std::string GetChatLockText() override;
    void SendToChat(const std::string& messageText) override;
    void RemoveKelvorClient() override {}
    void InvalidateMembers() override;
    void OnSendingSquadInvite(const std::string& friendId, const std::string& squadId) override;
    bool Initialize() override;
    void OnPrivateMessageRecievedEvent(const std::string& senderId, const engine::Array& message, int time) override;
    void OnDisconnected() override;

    void AddMessage(const ChatMessage& message, const std::string& senderId);
    void AddMessageToChat(ChatMessage message);
    void AddMessageToChat(const std::vector<ChatMessage>& messages);
    void HandleCommandMessage(const ChatMessage& message);
    void RemoveSquadInvite(const std::string& userId, bool isMyInvite);
    void OpenDialogWithFriend(const std::string& playerId);
    void ToggleMessagesWithUser(const std::string& userId, bool isActive);
    void CheckSquadInvites();
    /// A friend's presence changed: the member rows, which go by status, are laid out again.
    void MemberStatusUpdate(const std::string& userId, int status);
    /// The chat's broadcast of a presence: the user id and his status.
    void OnChatStatusUpdate(const engine::Array& arguments);

    const std::optional<std::string>& selectedUserId() const { return _selectedUserId; }
    const UserMessages* MessagesOf(const std::string& userId) const;

    void Update() override;
    void Enable() override;
    void Disable() override;
    void Destroy() override;

private:
    /// The first record of that id on the friends list whose friendship is confirmed; none for anybody else.
    static const FriendRecord* ConfirmedFriend(const std::string& id);
    void Append(const std::string& userId, const engine::Ref<ChatItem>& row);
    bool Shown() const;

    float _lastFriendsUpdateTime = 0;
    std::optional<std::string> _selectedUserId;
    std::map<std::string, UserMessages> _userMessages;
    float _openDialogTime = 0;
    float _lastInvitesCheckTime = 0;
};

}  // namespace velk
