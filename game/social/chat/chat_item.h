#pragma once

#include <array>
#include <string>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/social/chat/chat_filter.h"

/// The rows of the menu's chat window: a line of a conversation, and a player of a tab's member list with his status.
namespace velk {

class ChatItem : public engine::Component {
public:
    static void Describe(engine::Type<ChatItem>& type);

    engine::Ref<engine::Label> text;
    engine::Ref<engine::Label> name;
    ChatMessage message;

    /// Shows the line; `callback`, when given, runs on a click of the row.
    void Bind(const ChatMessage& bound, engine::Callback<void()> callback = {});
    void OnClick();

private:
    engine::Callback<void()> action;
};

class ChatMemberItem : public engine::Component {
public:
    static void Describe(engine::Type<ChatMemberItem>& type);

    enum class Status { Online = 0, InBattle = 1, Offline = 2 };
    struct StatusColor {
        Status status = Status::Online;
        engine::Color color;
    };

    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Label> onlineLabel;
    engine::Ref<engine::Label> messageCountLabel;  // its parent is the badge
    engine::Ref<engine::Sprite> avatar;
    engine::Ref<engine::Sprite> highlight;
    std::array<StatusColor, 3> colors{{{Status::Online, {0, 1, 0, 1}},
                                       {Status::InBattle, {1, 235.f / 255, 4.f / 255, 1}},
                                       {Status::Offline, {1, 0, 0, 1}}}};
    /// Carries the row's `UserId`.
    engine::Signal<std::string> OnClickEvent;

    /// The name is another player's: it is shown without markup.
    void Bind(const std::string& userId, const std::string& playerName, const std::string& profileCustoms,
              bool needCheckOnlineStatus);
    /// From the friends list, then the own clan's members; nobody found is offline.
    void CheckOnlineStatus();
    /// The chat's presence of one player: 2 is online, anything else asks the lists again.
    void CheckOnlineStatus(const std::string& userId, int status);
    void OnClick();
    /// The chat's broadcast of a presence change: the user and his status.
    void OnChatStatusUpdate(const engine::Array& arguments);

    Status status() const { return status_; }
    void SetStatus(Status status);
    int MessagesCount() const { return messagesCount; }
    void SetMessagesCount(int count);
    const std::string& UserId() const { return userId_; }
    void SetSelected(bool selected);
    engine::Color GetColorFromStatus(Status status) const;

    void Enable() override;
    void Disable() override;

private:
    std::string userId_;
    Status status_ = Status::Offline;
    int messagesCount = 0;
    bool checksOnline = true;
};

}  // namespace velk
