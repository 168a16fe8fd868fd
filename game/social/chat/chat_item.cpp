/*
 * Fills two kinds of chat row: a message that runs a callback when clicked, and a member with a
 * name, avatar, message count and online status. The member's status is worked out anew from the
 * friend and clan lists when the row is bound or enabled, when those lists are rebuilt, and when a
 * chat status arrives for its user. Each of these ends in SetStatus, which updates the label.
 */
#include "game/social/chat/chat_item.h"

#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/social/clans.h"

namespace velk {

void ChatItem::Describe(engine::Type<ChatItem>& type) {
    type.Field("text", &ChatItem::text).Field("name", &ChatItem::name).Message("OnClick", &ChatItem::OnClick);
}

// The message and callback are kept even without labels; the texts are set only when both labels
// are there.
void ChatItem::Bind(const ChatMessage& bound, engine::Callback<void()> callback) {
    message = bound;
    if (text && name) {
        text->SetText(message.text);
        name->SetText(message.username);
    }
    action = std::move(callback);
}

void ChatItem::OnClick() {
    if (action) action();
}

void ChatMemberItem::Describe(engine::Type<ChatMemberItem>& type) {
    type.Field("nameLabel", &ChatMemberItem::nameLabel)
        .Field("onlineLabel", &ChatMemberItem::onlineLabel)
        .Field("messageCountLabel", &ChatMemberItem::messageCountLabel)
        .Field("avatar", &ChatMemberItem::avatar)
        .Field("highlight", &ChatMemberItem::highlight)
        .Message("OnClick", &ChatMemberItem::OnClick)
        .Message("OnChatStatusUpdate", &ChatMemberItem::OnChatStatusUpdate);
}

// Ignored unless this row checks status and there are exactly two arguments, the first being the
// user id as text.
void ChatMemberItem::OnChatStatusUpdate(const engine::Array& arguments) {
    if (checksOnline && arguments.size() == 2 && arguments[0].isText())
        CheckOnlineStatus(arguments[0].AsText(), arguments[1].AsInt());
}

void ChatMemberItem::Bind(const std::string& userId, const std::string& playerName, const std::string& profileCustoms,
                          bool needCheckOnlineStatus) {
    userId_ = userId;
    object()->SetName(userId);  // so that a list of members can be told apart by path
    checksOnline = needCheckOnlineStatus;
    if (onlineLabel) onlineLabel->object()->SetActive(checksOnline);
    if (checksOnline) CheckOnlineStatus();
    if (nameLabel) nameLabel->SetText(engine::WithoutBrackets(engine::StripMarkup(playerName)));
    // The part before the first semicolon names the sprite: "a7;b2" gives "a7", and a text without
    // one is taken whole.
    if (avatar && !profileCustoms.empty()) avatar->sprite = profileCustoms.substr(0, profileCustoms.find(';'));
    // Draws the count already held, so binding again does not reset it.
    SetMessagesCount(messagesCount);
}

// Friends are searched first, the clan only when no friend matches; ids are compared as decimal
// text. Being in battle outranks being online, and a player in neither list is offline.
void ChatMemberItem::CheckOnlineStatus() {
    const FriendRecord* found = nullptr;
    if (Velk::OH)
        for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends)
            if (record && std::to_string(record->id) == userId_) {
                found = record.get();
                break;
            }
    if (data::ClanInfo* clan = !found && Velk::GPS ? Velk::GPS->clan().get() : nullptr)
        for (const data::ClanMember& member : clan->members)
            if (std::to_string(member.id) == userId_) {
                found = &member;
                break;
            }
    if (!found) return SetStatus(Status::Offline);
    SetStatus(found->play ? Status::InBattle : found->online() ? Status::Online : Status::Offline);
}

// For this row's user, 2 means online without a search; any other value leaves the decision to the
// lists.
void ChatMemberItem::CheckOnlineStatus(const std::string& userId, int chatStatus) {
    if (userId != userId_) return;
    if (chatStatus == 2) return SetStatus(Status::Online);
    CheckOnlineStatus();
}

void ChatMemberItem::SetStatus(Status status) {
    status_ = status;
    if (!onlineLabel) return;
    // Indexed by the status number, so the order must follow the Status enumeration.
    constexpr std::string_view kTexts[] = {"ui_online", "ui_inbattle", "ui_offline"};
    onlineLabel->SetText(Localize::T(kTexts[static_cast<int>(status)]));
    onlineLabel->color = GetColorFromStatus(status);
}

engine::Color ChatMemberItem::GetColorFromStatus(Status status) const {
    for (const StatusColor& entry : colors)
        if (entry.status == status) return entry.color;
    return {0, 0, 0, 0};
}

void ChatMemberItem::SetMessagesCount(int count) {
    messagesCount = count;
    if (!messageCountLabel) return;
    // The label's parent is the badge, so at zero the whole badge is hidden, not just the number.
    if (engine::Ref<engine::Object> badge = messageCountLabel->object()->parent()) badge->SetActive(count > 0);
    messageCountLabel->SetText(std::to_string(count));
}

void ChatMemberItem::SetSelected(bool selected) {
    if (highlight) highlight->object()->SetActive(selected);
}

void ChatMemberItem::OnClick() { OnClickEvent(userId_); }

// Subscribes only if Bind has already turned the check on. The status is refreshed first, since
// the lists may have changed while the row was disabled.
void ChatMemberItem::Enable() {
    if (!checksOnline) return;
    CheckOnlineStatus();
    OnlineManager::OnFriendRebuildEvent.Set(this, [this] { CheckOnlineStatus(); });
}

// Done whatever checksOnline says, because Bind may have changed it since Enable and the callback
// holds a pointer to this row.
void ChatMemberItem::Disable() { OnlineManager::OnFriendRebuildEvent.Remove(this); }

}  // namespace velk
