/*
 * Holds the private conversations with accepted friends, one store per friend in _userMessages:
 * Cached for messages not yet shown, Log for the rows already made. An arriving message is
 * checked, then becomes a row if its conversation is in view, or else waits in Cached and raises
 * the unread counts. Opening a conversation, or coming back to it, turns its Cached into rows and
 * takes its count off again. All rows share one grid, so changing friends means hiding one Log and
 * showing the other. Update handles what depends on time: the end of loading, old invites and the
 * refresh of the member list.
 */
#include "game/social/chat/friends_chat_tab.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

namespace {

constexpr int kAccepted = static_cast<int>(FriendRecord::FriendType::accepted);

// Whole seconds, the fraction cut off, to match the integer time of a message.
int Now() { return static_cast<int>(engine::Time::now()); }

}  // namespace

void FriendsChatTab::Describe(engine::Type<FriendsChatTab>& type) {
    type.Base<MenuChatTab>()
        .Field("acceptInviteTemplate", &FriendsChatTab::acceptInviteTemplate)
        .Field("ownInviteTemplate", &FriendsChatTab::ownInviteTemplate)
        .Field("_messagesLimit", &FriendsChatTab::_messagesLimit)
        .Field("_friendsUpdateTime", &FriendsChatTab::_friendsUpdateTime)
        .Message("OpenDialogWithFriend", &FriendsChatTab::OpenDialogWithFriend)
        .Message("OnChatStatusUpdate", &FriendsChatTab::OnChatStatusUpdate);
}

void FriendsChatTab::OnChatStatusUpdate(const engine::Array& arguments) {
    if (arguments.size() == 2 && arguments[0].isText() && arguments[1].isNumber())
        MemberStatusUpdate(arguments[0].AsText(), static_cast<int>(arguments[1].AsInt()));
}

// The status number is not used, as this method only has the grid sort its rows again. An id
// without a row changes nothing, and contains adds no empty entry for it.
void FriendsChatTab::MemberStatusUpdate(const std::string& userId, int) {
    if (_membersGrid && _chatMembers.contains(userId)) _membersGrid->RequestReposition();
}

std::string FriendsChatTab::GetChatLockText() { return Localize::T("ui_choosefriendtowrite"); }

// The first record with this id decides: a friend who is listed but not accepted gives null, just
// like a stranger. The pointer belongs to the friends list, so use it at once and do not keep it.
const FriendRecord* FriendsChatTab::ConfirmedFriend(const std::string& id) {
    if (!Velk::OH) return nullptr;
    for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends)
        if (record && std::to_string(record->id) == id) return record->friendType == kAccepted ? record.get() : nullptr;
    return nullptr;
}

// Looks up with find, because operator[] would create an empty store for each friend who is merely
// asked about.
const FriendsChatTab::UserMessages* FriendsChatTab::MessagesOf(const std::string& userId) const {
    auto found = _userMessages.find(userId);
    return found == _userMessages.end() ? nullptr : &found->second;
}

bool FriendsChatTab::Shown() const {
    return _chatManager && _chatManager->IsOpened() && _chatManager->IsCurrent(*this);
}

bool FriendsChatTab::Initialize() {
    if (!MenuChatTab::Initialize()) return false;
    chat->LoginToService();
    if (_chatManager) _chatManager->ActivateChat(false);
    if (Velk::OH)
        for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends) {
            // Messages that the service already holds are replayed as if they had just arrived. No
            // friend is selected yet, so they land in Cached and count as unread. Senders and
            // Messages run in parallel, and the same index gives a message and its author.
            if (!record) continue;
            const ChatChannel* channel = chat->PrivateChannel(std::to_string(record->id));
            if (!channel) continue;
            for (std::size_t i = 0; i < channel->Messages.size(); ++i)
                if (channel->Messages[i].isArray())
                    OnPrivateMessageRecievedEvent(channel->Senders[i], channel->Messages[i].AsArray(), Now());
        }
    // What arrives from now on comes here as it arrives.
    chat->AddPrivateMessagesListener(*this);
    return true;
}

// Two elements make a plain line. With three or more, the third has to be kSquadInvite or the
// message is dropped; the second is then the squad's code and not a text to read, and a fourth, if
// it is text, goes to nsData.
void FriendsChatTab::OnPrivateMessageRecievedEvent(const std::string& senderId, const engine::Array& parts, int time) {
    const FriendRecord* from = ConfirmedFriend(senderId);
    if (!from || !Readable(parts)) return;
    ChatMessage message;
    message.senderId = senderId;
    message.time = time;
    message.text = parts[1].AsText();
    // The name that the sender wrote into his message is his to choose; the friends list knows whom the server named.
    message.username = from->name.empty() ? parts[0].AsText() : from->name;
    if (parts.size() >= 3) {
        if (!parts[2].isText() || parts[2].AsText() != kSquadInvite) return;
        message.ns = kSquadInvite;
        if (parts.size() >= 4 && parts[3].isText()) message.nsData = parts[3].AsText();
    }
    AddMessage(message, senderId);
}

// Rows and waiting messages both go, but the selected friend stays selected; the next use of his
// id creates a new, empty store.
void FriendsChatTab::OnDisconnected() {
    for (auto& [id, messages] : _userMessages)
        for (const engine::Ref<ChatItem>& row : messages.Log)
            if (row) engine::Destroy(row->object());
    _userMessages.clear();
    if (chat) chat->LoginToService();
}

// An empty _selectedUserId equals no sender, so without an open conversation the message goes to
// the store.
void FriendsChatTab::AddMessage(const ChatMessage& message, const std::string& senderId) {
    if (Shown() && _selectedUserId == senderId) {
        AddMessageToChat(message);
        if (_chatManager) _chatManager->ResetScroll();
        return;
    }
    UserMessages& store = _userMessages[senderId];
    bool replaced = false;
    // One invite at most waits per friend: a new one takes the place of the earlier one. One goes
    // and one comes, so the unread counts stay as they are.
    if (message.ns == kSquadInvite) {
        auto earlier = std::ranges::find(store.Cached, std::string(kSquadInvite), &ChatMessage::ns);
        if (earlier != store.Cached.end()) {
            store.Cached.erase(earlier);
            replaced = true;
        }
    }
    // What waits is no more than the conversation would show: past that the oldest goes, and the count stays.
    if (std::ssize(store.Cached) >= _messagesLimit) {
        // Expects a _messagesLimit of at least 1, so that there is an oldest message to erase.
        // With a limit of 50 and 50 waiting, one goes and one comes, and 50 remain. If an earlier
        // invite was just taken out of those 50, 49 are left and this step is skipped.
        store.Cached.erase(store.Cached.begin());
        replaced = true;
    }
    store.Cached.push_back(message);
    if (replaced) return;
    auto member = _chatMembers.find(senderId);
    if (member != _chatMembers.end() && member->second)
        member->second->SetMessagesCount(member->second->MessagesCount() + 1);
    SetUnreadedMessagesCount(m_messageCount + 1);
}

// The row may belong to a conversation that is not open, so it is shown only for the selected
// friend. Past the limit the oldest rows are destroyed as well as erased, since erasing only the
// reference would leave them in the grid.
void FriendsChatTab::Append(const std::string& userId, const engine::Ref<ChatItem>& row) {
    if (!row) return;
    std::vector<engine::Ref<ChatItem>>& log = _userMessages[userId].Log;
    row->object()->SetActive(_selectedUserId == userId);
    log.push_back(row);
    while (std::ssize(log) > _messagesLimit) {
        if (log.front()) engine::Destroy(log.front()->object());
        log.erase(log.begin());
    }
}

void FriendsChatTab::AddMessageToChat(ChatMessage message) {
    if (!message.ns.empty()) {
        // An invite may have waited in Cached past its life, so its age is tested again when it is
        // about to be shown.
        if (engine::Time::now() > message.time + kInviteLife) return;
        HandleCommandMessage(message);
    } else if (_selectedUserId && _chatManager) {
        // The filter judges a line against those already logged in this conversation, so the log
        // is collected before the new row joins it.
        std::vector<ChatMessage> logged = Messages(_userMessages[*_selectedUserId].Log);
        if (!_chatManager->chatFilter().PreFilter(message, logged)) return;
        Append(*_selectedUserId, MakeRow(message, message.senderId == OwnId()));
    }
    if (_grid) _grid->RequestReposition();
    if (_chatManager) _chatManager->ResetScroll();
}

void FriendsChatTab::AddMessageToChat(const std::vector<ChatMessage>& messages) {
    for (const ChatMessage& message : messages) AddMessageToChat(message);
    if (_chatManager) _chatManager->ResetScroll();
}

void FriendsChatTab::HandleCommandMessage(const ChatMessage& message) {
    if (message.ns != kSquadInvite) return;
    const std::string& friendId = message.senderId;
    // The direction follows from nsData, since senderId names the friend either way. With own id 7
    // and friend 42, a sent invite carries 42 and nsData 7, so it is own; a received one without
    // nsData falls back to 42, which is not 7, and gets the card to accept.
    bool own = (message.nsData.empty() ? message.senderId : message.nsData) == OwnId();
    const engine::Ref<engine::Object>& original = own ? ownInviteTemplate : acceptInviteTemplate;
    if (!original || !_grid) return;
    engine::Ref<ChatItem> card = engine::Instantiate(original, _grid->object())->Get<ChatItem>();
    if (!card) return;
    ChatMessage shown = message;
    shown.username = PlayerName(message.username);
    if (own) {
        const FriendRecord* to = ConfirmedFriend(friendId);
        shown.text = Localize::Format("ui_sendinvite", PlayerName(to ? to->name : friendId));
        card->Bind(shown);
    } else {
        shown.text = Localize::Format("ui_getinvite", PlayerName(message.username));
        // The callback runs long after this call, so it holds its own copies of the code, the card
        // and the friend's id. It takes the card out of the log before destroying it, so that the
        // log keeps no destroyed row.
        std::string code = message.text;
        engine::Ref<ChatItem> clicked = card;
        card->Bind(shown, engine::Callback<void()>(this, [this, code, clicked, friendId] {
                       if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->JoinSquad(code, false);
                       auto& log = _userMessages[friendId].Log;
                       std::erase(log, clicked);
                       if (clicked) engine::Destroy(clicked->object());
                       if (_chatManager) _chatManager->ResetScroll();
                   }));
    }
    // nsData becomes the key by which RemoveSquadInvite finds a card: the own id for a sent
    // invite, the friend's for a received one. One of each can therefore stand side by side in a
    // conversation.
    card->message.nsData = own ? OwnId() : friendId;
    // The earlier card goes before the new one is appended; the other way round, a first invite
    // would find and remove itself.
    RemoveSquadInvite(friendId, own);
    Append(friendId, card);
}

void FriendsChatTab::RemoveSquadInvite(const std::string& userId, bool isMyInvite) {
    std::string key = isMyInvite ? OwnId() : userId;
    auto found = _userMessages.find(userId);
    if (found == _userMessages.end()) return;
    std::vector<engine::Ref<ChatItem>>& log = found->second.Log;
    auto card = std::ranges::find_if(log, [&](const engine::Ref<ChatItem>& row) {
        return row && row->message.ns == kSquadInvite && row->message.nsData == key;
    });
    if (card == log.end()) return;
    engine::Destroy((*card)->object());
    log.erase(card);
}

// Looks at the open conversation alone; another one has its turn after it is selected. The
// predicate also destroys the row, which works because erase_if calls it once per element. Empty
// references are dropped too, but do not cause a scroll.
void FriendsChatTab::CheckSquadInvites() {
    _lastInvitesCheckTime = static_cast<float>(engine::Time::now());
    if (!_selectedUserId) return;
    std::vector<engine::Ref<ChatItem>>& log = _userMessages[*_selectedUserId].Log;
    bool removed = false;
    std::erase_if(log, [&](const engine::Ref<ChatItem>& row) {
        bool old = row && row->message.ns == kSquadInvite && engine::Time::now() > row->message.time + kInviteLife;
        if (old) engine::Destroy(row->object());
        removed = removed || old;
        return old || !row;
    });
    if (removed && _chatManager) _chatManager->ResetScroll();
}

// The line gets its own row here, under the own id, before it is given to the service.
void FriendsChatTab::SendToChat(const std::string& messageText) {
    if (!_selectedUserId || !chat) return;
    ChatMessage own(messageText, "");
    own.senderId = OwnId();
    own.time = Now();
    AddMessageToChat(own);
    chat->SendPrivateMessage(*_selectedUserId, messageText);
}

// Adds the card for the own side only and sends nothing to the service. senderId holds the
// friend's id because it picks the conversation, while nsData marks the invite as the player's
// own.
void FriendsChatTab::OnSendingSquadInvite(const std::string& friendId, const std::string& squadId) {
    if (!ConfirmedFriend(friendId)) return;
    ChatMessage invite(squadId, std::string(kSquadInvite));
    invite.senderId = friendId;
    invite.time = Now();
    invite.nsData = OwnId();
    AddMessage(invite, friendId);
}

void FriendsChatTab::InvalidateMembers() {
    _lastFriendsUpdateTime = static_cast<float>(engine::Time::now());
    bool visible = Shown();
    std::map<std::string, engine::Ref<ChatMemberItem>> listed;
    if (Velk::OH && memberTemplate && _membersGrid)
        for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends) {
            if (!record || record->friendType != kAccepted || record->name.empty()) continue;
            std::string id = std::to_string(record->id);
            // An existing row is used again, and the click listener is added only to a new one, so
            // that a click does not open the dialog several times over.
            engine::Ref<ChatMemberItem> row = _chatMembers[id];
            if (!row) {
                row = engine::Instantiate(memberTemplate, _membersGrid->object())->Get<ChatMemberItem>();
                if (!row) continue;
                row->OnClickEvent.Add(this, [this](const std::string& user) { OpenDialogWithFriend(user); });
            }
            row->object()->SetActive(visible);
            row->Bind(id, record->name, record->curchar, true);
            if (const UserMessages* store = MessagesOf(id))
                row->SetMessagesCount(static_cast<int>(store->Cached.size()));
            listed[id] = row;
        }
    // What is left out of listed has no accepted, named friend any more, so its row is destroyed.
    // Without Velk::OH nothing is listed, and all rows go.
    for (auto& [id, row] : _chatMembers)
        if (row && !listed.contains(id)) engine::Destroy(row->object());
    _chatMembers = std::move(listed);
    if (_membersGrid) _membersGrid->RequestReposition();
}

void FriendsChatTab::ToggleMessagesWithUser(const std::string& userId, bool isActive) {
    auto found = _userMessages.find(userId);
    if (found == _userMessages.end()) return;
    for (const engine::Ref<ChatItem>& row : found->second.Log)
        if (row) row->object()->SetActive(isActive);
}

void FriendsChatTab::OpenDialogWithFriend(const std::string& playerId) {
    if (_selectedUserId == playerId) return;
    UserMessages& store = _userMessages[playerId];
    if (_selectedUserId) {
        ToggleMessagesWithUser(*_selectedUserId, false);
        if (auto row = _chatMembers.find(*_selectedUserId); row != _chatMembers.end() && row->second)
            row->second->SetSelected(false);
    }
    if (_chatManager) _chatManager->SwitchLoadingVisibility(true);
    // The selection changes before the waiting messages are added, because AddMessageToChat picks
    // the log by it and Append shows a row only for the selected friend.
    _selectedUserId = playerId;
    ToggleMessagesWithUser(playerId, true);
    std::vector<ChatMessage> cached = std::exchange(store.Cached, {});
    AddMessageToChat(cached);
    if (auto row = _chatMembers.find(playerId); row != _chatMembers.end() && row->second) {
        // The row's count is read before it is set to 0: with 5 unread on the tab and 3 of them
        // from this friend, 2 remain.
        SetUnreadedMessagesCount(m_messageCount - row->second->MessagesCount());
        row->second->SetMessagesCount(0);
        row->second->SetSelected(true);
    }
    _openDialogTime = static_cast<float>(engine::Time::now());
}

void FriendsChatTab::Update() {
    auto now = static_cast<float>(engine::Time::now());
    // Loading ends when the private channel exists, or after kChannelWait seconds without one, so
    // that a missing channel does not lock sending for good. From then on this repeats on each
    // update while a friend is selected.
    if (_selectedUserId && (chat->PrivateChannel(*_selectedUserId) || now - _openDialogTime > kChannelWait) &&
        _chatManager) {
        _chatManager->SwitchLoadingVisibility(false);
        _chatManager->ActivateChat(true);
    }
    if (_selectedUserId && now - _lastInvitesCheckTime > kInviteCheckEvery) CheckSquadInvites();
    if (now - _lastFriendsUpdateTime > _friendsUpdateTime) InvalidateMembers();
}

void FriendsChatTab::Enable() {
    // The base class rebuilds the members first, which sets each row's count from Cached. If
    // Cached were emptied before that, the row would count 0 and the tab's unread number would not
    // go down.
    MenuChatTab::Enable();
    if (_chatManager) _chatManager->ActivateChat(_selectedUserId.has_value());
    if (_selectedUserId) {
        std::vector<ChatMessage> cached = std::exchange(_userMessages[*_selectedUserId].Cached, {});
        AddMessageToChat(cached);
        if (auto row = _chatMembers.find(*_selectedUserId); row != _chatMembers.end() && row->second) {
            SetUnreadedMessagesCount(m_messageCount - row->second->MessagesCount());
            row->second->SetMessagesCount(0);
        }
        _openDialogTime = static_cast<float>(engine::Time::now());
    }
    OnlineManager::OnFriendRebuildEvent.Set(this, [this] {
        if (_membersGrid) _membersGrid->RequestReposition();
    });
}

// The event is static and outlives this tab, so the handler set in Enable has to come off here.
void FriendsChatTab::Disable() {
    MenuChatTab::Disable();
    OnlineManager::OnFriendRebuildEvent.Remove(this);
}

// The service holds this tab as a listener, and would otherwise go on calling it after it is
// destroyed.
void FriendsChatTab::Destroy() {
    Disable();
    if (chat) chat->RemovePrivateMessagesListener(*this);
}

}  // namespace velk
