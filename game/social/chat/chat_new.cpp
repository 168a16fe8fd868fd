/*
 * Runs the menu's sliding chat window and the part that its tabs share. Waking pairs toggles with
 * tables by index and binds the tabs, which from then on report their unread changes to the
 * window's total. Opening flips the state, switches the window on, slides it in and listens for
 * clicks elsewhere that close it. A line to send goes from the button through the keyboard routine
 * and the cleaning to the current tab, which decides where it goes. A tab needs Bind before other
 * use, since that gives it the window and the chat service.
 */
#include "game/social/chat/chat_new.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/tween.h"
#include "engine/widgets/ui_events.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/chat/chat_manager.h"

namespace velk {

namespace {

constexpr float kSlideDistance = 480;  // units that the window slides in from the left
constexpr float kSoftEdge = 12;        // units of the message list's faded edge, above its first row

}  // namespace

void MenuChatTab::Describe(engine::Type<MenuChatTab>& type) {
    type.Field("_grid", &MenuChatTab::_grid)
        .Field("_membersGrid", &MenuChatTab::_membersGrid)
        .Field("memberTemplate", &MenuChatTab::memberTemplate)
        .Field("otherMessageTemplate", &MenuChatTab::otherMessageTemplate)
        .Field("ownMessageTemplate", &MenuChatTab::ownMessageTemplate)
        .Field("_messageCountLabel", &MenuChatTab::_messageCountLabel)
        .Field("SendingDelay", &MenuChatTab::SendingDelay);
}

// The window is stored before Initialize runs, because a tab may already report to it there, as
// the friends tab does when it locks sending.
void MenuChatTab::Bind(ChatNew& chatManager) {
    _chatManager = engine::Ref<ChatNew>(&chatManager);
    Initialize();
}

// Ignored by default: ChatNew hands an invite to all its tabs, and a tab that has a use for it
// overrides this.
void MenuChatTab::OnSendingSquadInvite(const std::string&, const std::string&) {}

// The friends tab calls this first and goes on only when it returns true, so its own setup runs
// once and finds `chat` set.
bool MenuChatTab::Initialize() {
    if (_initialized) return false;
    chat = &ChatManager::ChatInstance();
    SetUnreadedMessagesCount(0);
    if (_grid)
        for (const engine::Ref<engine::Object>& row : _grid->object()->children())
            if (row->Get<ChatItem>()) engine::Destroy(row);
    for (auto& [id, member] : _chatMembers)
        if (member) member->object()->SetActive(false);
    _initialized = true;
    if (_membersGrid) {
        _membersGrid->sorting = engine::ChildSorting::Custom;
        _membersGrid->customSort = &MenuChatTab::FriendStatusSorting;
    }
    return true;
}

// The window's total moves by the difference and is not summed anew: with a total of 7, a tab
// going from 2 to 5 makes it 7 + 5 - 2 = 10. A change to m_messageCount that bypasses this method
// would leave the total wrong.
void MenuChatTab::SetUnreadedMessagesCount(int count) {
    int old = m_messageCount;
    m_messageCount = count;
    if (_messageCountLabel) {
        if (engine::Ref<engine::Object> badge = _messageCountLabel->object()->parent()) badge->SetActive(count >= 1);
        _messageCountLabel->SetText(std::to_string(count));
    }
    if (_chatManager) _chatManager->SetUnreadedMessages(_chatManager->UnreadedMessages() + count - old);
}

// Compares the enum's numbers: Online is 0, InBattle 1 and Offline 2. Equal statuses give false
// both ways round, as a strict order must.
bool MenuChatTab::FriendStatusSorting(engine::Object& a, engine::Object& b) {
    engine::Ref<ChatMemberItem> first = a.Get<ChatMemberItem>(), second = b.Get<ChatMemberItem>();
    if (!first || !second) return false;
    return static_cast<int>(first->status()) < static_cast<int>(second->status());
}

void MenuChatTab::Enable() { InvalidateMembers(); }

void MenuChatTab::Disable() {
    for (auto& [id, member] : _chatMembers)
        if (member) member->object()->SetActive(false);
}

bool MenuChatTab::Readable(const engine::Array& message) {
    return message.size() >= 2 && message[0].isText() && message[1].isText();
}

engine::Ref<ChatItem> MenuChatTab::MakeRow(const ChatMessage& message, bool own) {
    const engine::Ref<engine::Object>& original = own ? ownMessageTemplate : otherMessageTemplate;
    if (!original || !_grid) return {};
    engine::Ref<engine::Object> made = engine::Instantiate(original, _grid->object());
    engine::Ref<ChatItem> row = made->Get<ChatItem>();
    // A template without a ChatItem gives no usable row, so the copy is destroyed and does not
    // stay behind in the grid. The caller gets an empty reference and has to expect it.
    if (!row) {
        engine::Destroy(made);
        return {};
    }
    ChatMessage shown = message;
    shown.text = engine::StripMarkup(shown.text);
    shown.username = PlayerName(shown.username);
    row->Bind(shown);
    return row;
}

std::vector<ChatMessage> MenuChatTab::Messages(const std::vector<engine::Ref<ChatItem>>& rows) const {
    std::vector<ChatMessage> messages;
    for (const engine::Ref<ChatItem>& row : rows)
        if (row) messages.push_back(row->message);
    return messages;
}

// Markup goes first, while its brackets still mark it; with the brackets gone, its codes would
// stay in the name as plain letters.
std::string MenuChatTab::PlayerName(const std::string& name) {
    return engine::WithoutBrackets(engine::StripMarkup(name));
}

std::string MenuChatTab::OwnId() { return Velk::GPS ? std::to_string(Velk::GPS->playerId) : std::string(); }

void ChatNew::Describe(engine::Type<ChatNew>& type) {
    type.Field("toggles", &ChatNew::toggles)
        .Field("tables", &ChatNew::tables)
        .Field("window", &ChatNew::window)
        .Field("openButton", &ChatNew::openButton)
        .Field("scrollView", &ChatNew::scrollView)
        .Field("input", &ChatNew::input)
        .Field("loadingSprite", &ChatNew::loadingSprite)
        .Field("sendButton", &ChatNew::sendButton)
        .Field("chatLockedLabel", &ChatNew::chatLockedLabel)
        .Field("unreadLabel", &ChatNew::unreadLabel)
        .Field("slideSeconds", &ChatNew::slideSeconds)
        .Message("OpenOrCloseChat", &ChatNew::OpenOrCloseChat)
        .Message("Hide", &ChatNew::Hide)
        .Message("SendToChat", &ChatNew::SendToChat)
        .Message("OnSendSquadInvite", &ChatNew::OnSendSquadInvite);
}

void ChatNew::Wake() {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        if (!toggles[i]) continue;
        toggles[i]->changed.Clear();
        toggles[i]->changed.Add(this, [this, i](bool on) { OnTab(i, on); });
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // An empty reference is stored too, so that an index means the same in tabs, tables and
        // toggles. The push comes before Bind, because binding can reach CurrentTab, which reads
        // this list.
        engine::Ref<MenuChatTab> tab = tables[i] ? tables[i]->Get<MenuChatTab>() : engine::Ref<MenuChatTab>();
        tabs.push_back(tab);
        if (!tables[i]) continue;
        if (i > 0) tables[i]->SetActive(false);
        if (tab) tab->Bind(*this);
    }
    filter.SetSendingDelay(_sendingDelay());
    if (window) window->SetActive(false);
    SetUnreadedMessages(unreaded);
}

void ChatNew::Start() {
    if (!input) return;
    if (!input->placeholder.empty()) input->SetPlaceholder(Localize::T(input->placeholder));
    input->object()->SetActive(false);
}

MenuChatTab* ChatNew::CurrentTab() const { return current < tabs.size() ? tabs[current].get() : nullptr; }

float ChatNew::_sendingDelay() const {
    MenuChatTab* tab = CurrentTab();
    return tab ? tab->SendingDelay : 0;
}

// A toggle that goes off is ignored, since the one that goes on does both halves of the switch.
// current starts at 0 and takes only checked indexes, so tables[current] exists once index has
// passed the test.
void ChatNew::OnTab(std::size_t index, bool on) {
    if (!on || index == current || index >= tables.size()) return;
    if (tables[current]) tables[current]->SetActive(false);
    // current changes before the new table goes on: the friends tab asks during its Enable whether
    // it is the current one, and would hide its member rows if it were not.
    current = index;
    if (tables[current]) tables[current]->SetActive(true);
    ResetScroll();
}

void ChatNew::OpenOrCloseChat() {
    // The flag flips before the window goes on, because the friends tab reads it through IsOpened
    // during its Enable to decide whether its member rows show.
    SetOpened(!opened);
    if (!window) return;
    // The window's objects going on and off run the current tab's enable and disable operations.
    window->SetActive(opened);
    if (!opened) return;
    ChatManager::ChatInstance().ConnectToService();
    // The present position is where the slide ends: a window at x = 100 jumps to 100 - 480 = -380
    // and moves back to 100 in slideSeconds.
    engine::Vec3 at = window->localPosition();
    window->SetLocalPosition({at.x - kSlideDistance, at.y, at.z});
    engine::TweenPosition::Begin(*window, slideSeconds, at);
    ResetScroll();
}

// Every opening listens to the interface's global hooks and every closing stops, so no closed window is told of
// clicks, however often it opened.
void ChatNew::SetOpened(bool open) {
    opened = open;
    if (!open) return StopListening();
    engine::UiEvents::onPress().Set(this, &ChatNew::OnGlobalPress);
    engine::UiEvents::onClick().Set(this, &ChatNew::OnGlobalClick);
    engine::UiEvents::onDragStart().Set(this, &ChatNew::OnGlobalClick);
}

void ChatNew::StopListening() {
    engine::UiEvents::onPress().Remove(this);
    engine::UiEvents::onClick().Remove(this);
    engine::UiEvents::onDragStart().Remove(this);
}

// A click on no object arrives as an empty reference, passes both tests and closes the window. The
// walk up the parents makes a click on something inside openButton count as one on the button.
void ChatNew::OnGlobalClick(const engine::Ref<engine::Object>& clicked) {
    if (!opened) return;
    if (clicked && engine::FindAbove<ChatNew>(clicked.get()).get() == this) return;
    for (engine::Ref<engine::Object> above = clicked; above && openButton; above = above->parent())
        if (above == openButton) return;
    OpenOrCloseChat();
}

void ChatNew::OnGlobalPress(const engine::Ref<engine::Object>& pressed, bool down) {
    // The mouse closes on its click, so that the press that opens something else is not taken twice.
    if (down && engine::UiEvents::currentTouchId() != engine::UiEvents::kLeftMouse) OnGlobalClick(pressed);
}

// The test matters because OpenOrCloseChat toggles: without it, hiding a closed window would open
// it.
void ChatNew::Hide() {
    if (opened) OpenOrCloseChat();
}

void ChatNew::Disable() {
    if (opened) OpenOrCloseChat();
    StopListening();
}

void ChatNew::Destroy() {
    StopListening();
    for (const engine::Ref<MenuChatTab>& tab : tabs)
        if (tab) tab->RemoveKelvorClient();
}

void ChatNew::SendToChat() {
    double now = engine::Time::now();
    if (nextSend > now) return;
    // The delay runs from the press of the button, not from the sending of the line, so a
    // cancelled keyboard uses it up too. With a delay of 2, a press at 10.0 makes presses before
    // 12.0 do nothing.
    nextSend = now + _sendingDelay();
    keyboard.Stop();
    keyboard = StartRoutine(ReadKeyboard());
}

engine::Routine ChatNew::ReadKeyboard() {
    if (!input) co_return;
    // A routine stopped by a later send did not reach its own Remove below, so its listener is
    // taken off here before a new one is added.
    input->submit.Remove(this);
    keyboardDone = false;
    input->object()->SetActive(true);
    input->SetValue("");
    engine::UiEvents::Select(input->object());
    input->submit.Add(this, [this](const std::string&) { keyboardDone = true; });
    co_await engine::NextFrame();
    // A keyboard that lets go without "done" was cancelled: the wait ends with it, and the next send opens a new one.
    while (input && input->focused() && !keyboardDone) co_await engine::NextFrame();
    // The input can be gone after a wait over several frames. If it is still there, its text is
    // read before it is emptied, and a text that was not submitted is dropped.
    if (!input) co_return;
    input->submit.Remove(this);
    std::string text = input->value();
    input->SetValue("");
    input->object()->SetActive(false);
    if (keyboardDone && !text.empty()) _SendToChat(text);
}

// Line breaks become blanks first, so "a\r\nb" holds two blanks and the loop brings them down to
// "a b". It repeats because one replacement can leave a new pair. The limit counts decoded
// characters, so that no character of several bytes is cut in two; 0 or less means no limit.
std::string ChatNew::CleanLine(const std::string& text, int limit) {
    std::string line = text;
    std::ranges::replace(line, '\n', ' ');
    std::ranges::replace(line, '\r', ' ');
    line = std::string(engine::Trim(line));
    while (line.find("  ") != std::string::npos) line = engine::Replace(line, "  ", " ");
    std::u32string characters = engine::DecodeUtf8(line);
    if (limit > 0 && std::ssize(characters) > limit) characters.resize(static_cast<std::size_t>(limit));
    return engine::EncodeUtf8(characters);
}

void ChatNew::_SendToChat(const std::string& text) {
    if (engine::Trim(text).empty()) return;
    if (MenuChatTab* tab = CurrentTab()) tab->SendToChat(CleanLine(text, inputLimit()));
}

// The lock text is asked of the current tab only when sending is locked; otherwise the label keeps
// its old text and is hidden.
void ChatNew::ActivateChat(bool canChat) {
    if (sendButton) sendButton->SetActive(canChat);
    if (!chatLockedLabel) return;
    chatLockedLabel->object()->SetActive(!canChat);
    if (MenuChatTab* tab = CurrentTab(); tab && !canChat) chatLockedLabel->SetText(tab->GetChatLockText());
}

void ChatNew::SwitchLoadingVisibility(bool isVisible) {
    if (loadingSprite) loadingSprite->SetActive(isVisible);
    if (isVisible && chatLockedLabel) chatLockedLabel->object()->SetActive(false);
}

void ChatNew::ResetScroll() {
    // A window that is switched off, as in a battle, has nothing in view to scroll.
    if (object()->active()) StartRoutine(ScrollToNewest());
}

// The tab and the view are looked up after the wait, as either may have changed during it.
// Reposition is called directly and not requested, because the scroll below needs the rows in
// place.
engine::Routine ChatNew::ScrollToNewest() {
    co_await engine::NextFrame();
    MenuChatTab* tab = CurrentTab();
    if (!scrollView || !tab || !tab->_grid || !scrollView->object()->active()) co_return;
    tab->_grid->Reposition();
    scrollView->ResetPosition();
    auto rows =
        static_cast<float>(engine::LaidOutChildren(*tab->_grid->object(), true, engine::ChildSorting::None, {}).size());
    engine::Ref<engine::Widget> view = scrollView->object()->Get<engine::Widget>();
    // With 10 rows of 60 units and a view 400 high this is 600 + 12 - 400 = 212, and the list
    // scrolls by -212. At zero or below the rows fit, and the list stays at its start.
    float overflow = rows * tab->_grid->cellHeight + kSoftEdge - (view ? view->size.y : 0);
    if (overflow > 0) scrollView->Scroll({0, -overflow});
}

void ChatNew::OnSendSquadInvite(const std::string& user, const std::string& squadId) {
    for (const engine::Ref<MenuChatTab>& tab : tabs)
        if (tab) tab->OnSendingSquadInvite(user, squadId);
}

// A negative count is stored and shown as 0 with the badge hidden, so later differences from the
// tabs start from 0.
void ChatNew::SetUnreadedMessages(int count) {
    unreaded = std::max(count, 0);
    if (!unreadLabel) return;
    if (engine::Ref<engine::Object> badge = unreadLabel->object()->parent()) badge->SetActive(count >= 1);
    unreadLabel->SetText(std::to_string(unreaded));
}

}  // namespace velk
