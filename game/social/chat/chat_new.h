#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/social/chat/chat_filter.h"
#include "game/social/chat/chat_item.h"

/// The main menu's slide-out chat window: one tab per kind of conversation, the open and closed state, the unread
/// counters, the send button with its throttle, the keyboard, the cleaning of what is sent and the filter of what
/// others write.
namespace velk {

class IChatManager;
class ChatNew;

/// One tab of the chat window: its message rows, its member rows and its unread count.
class MenuChatTab : public engine::Component {
public:
    static void Describe(engine::Type<MenuChatTab>& type);

    engine::Ref<engine::Grid> _grid;                                       // the message rows
    engine::Ref<engine::Grid> _membersGrid;                                // the member rows
    engine::Ref<engine::Object> memberTemplate;                            // ChatMemberItem
    engine::Ref<engine::Object> otherMessageTemplate, ownMessageTemplate;  // ChatItem
    engine::Ref<engine::Label> _messageCountLabel;                         // its parent is the badge
    float SendingDelay = 2;                                                // seconds between two sends on this tab

    void Bind(ChatNew& chatManager);
    virtual std::string GetChatLockText() = 0;
    virtual void SendToChat(const std::string& text) = 0;
    /// Stops hearing the chat service.
    virtual void RemoveKelvorClient() = 0;
    virtual void InvalidateMembers() = 0;
    virtual void OnSendingSquadInvite(const std::string& friendId, const std::string& squadId);
    /// False when it was done already.
    virtual bool Initialize();

    int UnreadedMessagesCount() const { return m_messageCount; }
    void SetUnreadedMessagesCount(int count);
    /// Online first, then in battle, then offline.
    static bool FriendStatusSorting(engine::Object& a, engine::Object& b);

    /// Also when the window opens on this tab: the members are rebuilt.
    void Enable() override;
    /// Also when the window closes: the member rows hide.
    void Disable() override;

protected:
    /// Nobody's message of fewer than two elements is shown; element 1 is the text and element 0 the nickname.
    static bool Readable(const engine::Array& message);
    /// A row of the own or the other template under the message table, its text and name stripped of markup.
    engine::Ref<ChatItem> MakeRow(const ChatMessage& message, bool own);
    std::vector<ChatMessage> Messages(const std::vector<engine::Ref<ChatItem>>& rows) const;
    static std::string OwnId();
    /// Another player's name as a label shows it: without markup, nor a bracket that could start it.
    static std::string PlayerName(const std::string& name);

    std::map<std::string, engine::Ref<ChatMemberItem>> _chatMembers;
    engine::Ref<ChatNew> _chatManager;
    IChatManager* chat = nullptr;
    int m_messageCount = 0;
    bool _initialized = false;
};

class ChatNew : public engine::Component {
public:
    static void Describe(engine::Type<ChatNew>& type);

    using Message = ChatMessage;
    using ChatFilter = velk::ChatFilter;
    /// The chat service's channel slots.
    enum class ChatType { chatClan = 0, chatVoice = 1, chatSquad = 2, competitiveLobby = 3 };

    std::vector<engine::Ref<engine::Toggle>> toggles;  // one per tab
    std::vector<engine::Ref<engine::Object>> tables;   // each carries its tab, in the toggles' order
    engine::Ref<engine::Object> window;                // shown while open
    engine::Ref<engine::Object> openButton;            // outside the window, and yet no click that closes it
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::TextInput> input;  // the keyboard: hidden until the send button asks for a line
    engine::Ref<engine::Object> loadingSprite;
    engine::Ref<engine::Object> sendButton;
    engine::Ref<engine::Label> chatLockedLabel;
    engine::Ref<engine::Label> unreadLabel;  // its parent is the badge
    float slideSeconds = 0.2f;

    void OpenOrCloseChat();
    /// As a click outside would.
    void Hide();
    /// The send button: opens the keyboard, at most once per the current tab's sending delay.
    void SendToChat();
    /// Cleans the line and gives it to the current tab.
    void _SendToChat(const std::string& text);
    /// The send button, or the text of why sending is not possible.
    void ActivateChat(bool canChat);
    void SwitchLoadingVisibility(bool isVisible);
    /// On the next frame: the newest rows in view.
    void ResetScroll();
    void OnSendSquadInvite(const std::string& user, const std::string& squadId);

    int UnreadedMessages() const { return unreaded; }
    void SetUnreadedMessages(int count);
    bool IsOpened() const { return opened; }
    float _sendingDelay() const;
    ChatFilter& chatFilter() { return filter; }
    int inputLimit() const { return input && input->maxLength > 0 ? input->maxLength : kInputLimit; }
    MenuChatTab* CurrentTab() const;
    bool IsCurrent(const MenuChatTab& tab) const { return CurrentTab() == &tab; }

    /// Blanks for line breaks, none at either end, no two together, and no more than the input takes.
    static std::string CleanLine(const std::string& text, int limit);

    void Wake() override;
    void Start() override;
    void Disable() override;
    void Destroy() override;

private:
    static constexpr int kInputLimit = 100;  // characters

    void SetOpened(bool open);
    void OnTab(std::size_t index, bool on);
    void OnGlobalClick(const engine::Ref<engine::Object>& clicked);
    void OnGlobalPress(const engine::Ref<engine::Object>& pressed, bool down);
    void StopListening();
    /// Waits for the keyboard: done sends the line, cancelled ends the wait.
    engine::Routine ReadKeyboard();
    engine::Routine ScrollToNewest();

    std::vector<engine::Ref<MenuChatTab>> tabs;
    std::size_t current = 0;
    int unreaded = 0;
    bool opened = false;
    double nextSend = 0;  // game time
    bool keyboardDone = false;
    engine::RoutineHandle keyboard;
    ChatFilter filter;
};

}  // namespace velk
