/*
 * Takes lines from the squad channel, cleans and filters them, then either lays them out as rows
 * at once or holds them until the tab is shown. OnTextMessageLogReceivedEvent makes that choice,
 * and Enable moves the held lines into the log. Initialize registers the tab with the chat as a
 * client and Destroy takes it off again. PlayerJoinSquad turns the loading indicator on, and
 * Update turns it off once the channel can be used.
 */
#include "game/social/chat/squad_chat_tab.h"

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/widgets/markup.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/social/squad/squad_panel.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

void SquadChatTab::Describe(engine::Type<SquadChatTab>& type) {
    type.Base<MenuChatTab>()
        .Field("_messagesLimit", &SquadChatTab::_messagesLimit)
        .Message("PlayerJoinSquad", &SquadChatTab::PlayerJoinSquad);
}

std::string SquadChatTab::GetChatLockText() { return Localize::T("ui_chatsquadlock"); }

bool SquadChatTab::Initialize() {
    // When the base reports false, the tab is not registered and the old rows stay.
    if (!MenuChatTab::Initialize()) return false;
    chat->AddClient(*this);
    for (const engine::Ref<ChatItem>& row : _messagesLog)
        if (row) engine::Destroy(row->object());
    _messagesLog.clear();
    return true;
}

void SquadChatTab::RemoveKelvorClient() {
    if (chat) chat->RemoveClient(*this);
}

// The squad's channel stays when the menu goes: the squad outlives the scene, and the menu rejoins it on return.
void SquadChatTab::Destroy() { RemoveKelvorClient(); }

void SquadChatTab::SendToChat(const std::string& messageText) {
    if (chat) chat->SendTextMessage(_squadChatId, messageText, "", "");
}

void SquadChatTab::OnTextMessageLogReceivedEvent(int channel, const std::string& sender, const engine::Value& message,
                                                 int time) {
    if (channel != _squadChatId || !message.isArray() || !Readable(message.AsArray())) return;
    const engine::Array& parts = message.AsArray();
    // Element 0 is the name, 1 the text, 2 the command slot: {"Ann", "hi"} and {"Ann", "hi", null}
    // go on as plain lines, while a third element with a value ends the call here.
    if (parts.size() >= 3 && !parts[2].isNull()) return;  // a squad command
    ChatMessage line;
    line.text =
        ChatNew::CleanLine(engine::StripMarkup(parts[1].AsText()), _chatManager ? _chatManager->inputLimit() : 0);
    line.username = PlayerName(parts[0].AsText());
    line.time = time;
    line.senderId = sender;
    if (!_chatManager) return;
    std::vector<ChatMessage> logged = Messages({_messagesLog.begin(), _messagesLog.end()});
    if (!_chatManager->chatFilter().PreFilter(line, logged)) return;
    if (_chatManager->IsOpened() && _chatManager->IsCurrent(*this)) {
        AddMessageToChat(line);
        _chatManager->ResetScroll();
        return;
    }
    // With a limit of 60 and 60 lines held, the 61st pushes out the first; 60 remain, so an unread
    // count of 60 is still right.
    bool full = std::ssize(_cachedMessages) >= _messagesLimit;  // the oldest goes, and the count stays
    if (full) _cachedMessages.erase(_cachedMessages.begin());
    _cachedMessages.push_back(line);
    if (!full) SetUnreadedMessagesCount(m_messageCount + 1);
}

void SquadChatTab::AddMessageToChat(const ChatMessage& message) {
    // The row is made before room is cleared, so a failure costs no older row. A full log of 60
    // then loses one and ends at 60 again.
    engine::Ref<ChatItem> row = MakeRow(message, message.senderId == OwnId());
    if (!row) return;
    while (std::ssize(_messagesLog) >= _messagesLimit) {
        if (_messagesLog.front()) engine::Destroy(_messagesLog.front()->object());
        _messagesLog.pop_front();
    }
    _messagesLog.push_back(row);
    if (_grid) _grid->RequestReposition();
}

void SquadChatTab::AddMessageToChat(const std::vector<ChatMessage>& messages) {
    for (const ChatMessage& message : messages) AddMessageToChat(message);
    if (_chatManager) _chatManager->ResetScroll();
}

// The other members as the squad panel knows them, with their names and looks.
void SquadChatTab::InvalidateMembers() {
    // Rows of members still present are carried over into this map; a row left out belongs to
    // somebody who has gone. Outside a squad nothing is listed, so the loop below destroys all the
    // rows.
    std::map<std::string, engine::Ref<ChatMemberItem>> listed;
    if (chat && memberTemplate && _membersGrid && MainMenu::isSquad())
        for (const UserStatistic& member : SquadPanel::SquadMembers()) {
            std::string id = std::to_string(member.playerId);
            if (id == OwnId()) continue;
            // For a new member this leaves a null entry in the old map, which is why the clean-up
            // loop tests the row.
            engine::Ref<ChatMemberItem> row = _chatMembers[id];
            if (!row) row = engine::Instantiate(memberTemplate, _membersGrid->object())->Get<ChatMemberItem>();
            if (!row) continue;
            row->object()->SetActive(true);
            row->Bind(id, member.playerName, member.curProfileItems, false);
            listed[id] = row;
        }
    for (auto& [id, row] : _chatMembers)
        if (row && !listed.contains(id)) engine::Destroy(row->object());
    _chatMembers = std::move(listed);
    if (_membersGrid) _membersGrid->RequestReposition();
}

void SquadChatTab::OnChatJoint(int chatId, const std::string&) {
    if (chatId == _squadChatId && object()->active()) InvalidateMembers();
}

void SquadChatTab::OnChatLeave(int chatId, const std::string& sender) {
    if (chatId == _squadChatId && sender != OwnId() && object()->active()) InvalidateMembers();
}

void SquadChatTab::OnDisconnected() {
    // Only the rows go; lines waiting in the cache are kept and come up at the next Enable.
    for (const engine::Ref<ChatItem>& row : _messagesLog)
        if (row) engine::Destroy(row->object());
    _messagesLog.clear();
    if (_chatManager) _chatManager->ResetScroll();
    if (MainMenu::isSquad()) TryReconnect();
}

void SquadChatTab::TryReconnect() {
    const std::optional<std::string>& code = MainMenu::SquadCode();
    if (!code || !chat) return;
    // Code "123" gives the channel "sq123". The numeric id is the same for whichever squad is
    // joined, so the handlers compare with one constant.
    std::string channel = "sq" + *code;
    if (!chat->CanChatChannel(channel)) chat->JoinChannel(_squadChatId, channel);
}

void SquadChatTab::PlayerJoinSquad() {
    InvalidateMembers();
    if (_chatManager && object()->active()) _chatManager->SwitchLoadingVisibility(true);
}

void SquadChatTab::Update() {
    if (_chatManager && chat && chat->CanChatChannel(_squadChatId)) _chatManager->SwitchLoadingVisibility(false);
}

void SquadChatTab::Enable() {
    MenuChatTab::Enable();
    if (_chatManager) _chatManager->ActivateChat(MainMenu::isSquad());
    // The exchange empties the cache before the rows are made, so the next Enable cannot show the
    // same lines again.
    AddMessageToChat(std::exchange(_cachedMessages, {}));
    SetUnreadedMessagesCount(0);
}

}  // namespace velk
