/*
 * Shows friends and requests as rows built from the friend list that Velk::OH holds, and changes
 * relations by button or by chat message. A row's decision goes through its owning menu, which
 * changes the held record, sends request 907 and rebuilds the rows. Chat messages reach static
 * operations that work on the same list and refresh the menu if there is one; an invitation or an
 * acceptance waits for a newly asked list before it takes effect. Presence changes take a lighter
 * path that touches just the online marks of rows already built.
 */
#include "game/social/friends/friends_menu.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/clipboard.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/platform/i_platform.h"
#include "game/social/profile/profile_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/cell_items.h"

namespace velk {

namespace {

constexpr int kFriends = 907;
constexpr int kRequester = static_cast<int>(FriendRecord::FriendType::requester);
constexpr int kAccepted = static_cast<int>(FriendRecord::FriendType::accepted);
constexpr int kRejected = static_cast<int>(FriendRecord::FriendType::rejected);
constexpr int kMyInvite = static_cast<int>(FriendRecord::FriendType::myInvite);
constexpr int kAcceptButton = 1;        // the invitation box's second button
constexpr float kRequestLookAgain = 3;  // seconds

// A look without ";" is taken whole, since find then gives npos and substr runs to the end;
// "hero;hat" gives "hero".
std::string AvatarOf(const FriendRecord& record) { return record.curchar.substr(0, record.curchar.find(';')); }

void SendFriendMessage(int id, const std::string& ns) {
    ChatManager::ChatInstance().SendSystemMessage(std::to_string(id), ns, ns, "0");
}

// Blanks are dropped wherever they stand, so "12 345" reads as 12345. The rest must be one whole
// int: "12a" fails because parsing stops before the end, a number too large for int fails with an
// error, and blank text fails as empty.
std::optional<int> TypedId(std::string_view typed) {
    std::string digits;
    for (char c : typed)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') digits += c;
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return value;
}

}  // namespace

engine::Ref<FriendsMenu> FriendsMenu::Instance;

void UIFriendsItem::Describe(engine::Type<UIFriendsItem>& type) {
    type.Field("title", &UIFriendsItem::title)
        .Field("idLabel", &UIFriendsItem::idLabel)
        .Field("rating", &UIFriendsItem::rating)
        .Field("avatar", &UIFriendsItem::avatar)
        .Field("applyButton", &UIFriendsItem::applyButton)
        .Field("rejectButton", &UIFriendsItem::rejectButton)
        .Field("onlineMark", &UIFriendsItem::onlineMark)
        .Message("OnClick", &UIFriendsItem::OnClick)
        .Message("onApply", &UIFriendsItem::onApply)
        .Message("onReject", &UIFriendsItem::onReject);
}

// A null record is stored too, which turns the row's click handlers into no-ops but leaves what it
// displayed. The avatar changes only when its atlas holds the sprite; an unknown look keeps the
// template's picture.
void UIFriendsItem::Show(std::shared_ptr<FriendRecord> shown) {
    record = std::move(shown);
    if (!record) return;
    if (title) title->SetText(engine::StripMarkup(record->name));
    if (idLabel) idLabel->SetText(record->uid.value_or(""));
    if (onlineMark) onlineMark->SetActive(record->online());
    if (applyButton) applyButton->SetActive(record->friendType == kRequester);
    std::string look = AvatarOf(*record);
    if (avatar && avatar->atlas && avatar->atlas->Find(look)) avatar->sprite = look;
}

void UIFriendsItem::OnClick() {
    if (!record) return;
    OtherProfileMenu::OpenProfile(record->id);
    Lox2UI::CloseAllDialogs();
}

void UIFriendsItem::onApply() {
    if (!record || !owner) return;
    owner->SetType(*this, kAccepted);
    Lox2UI::CloseAllDialogs();
}

// Nothing changes until the player confirms: the removal is left to the dialog's callback.
// Requests and confirmed friends take this same way.
void UIFriendsItem::onReject() {
    if (!record) return;
    engine::Ref<DialogConfirm> confirm = Lox2UI::FindAndOpenDialog<DialogConfirm>("dialog_confirm");
    if (!confirm) return;
    if (confirm->mainLabel)
        confirm->mainLabel->SetText(Localize::Format("ui_deletefriendconfirmation", engine::StripMarkup(record->name)));
    if (confirm->okLabel) confirm->okLabel->SetText(Localize::T("ok"));
    confirm->cb = engine::Action(this, [this] { DeleteFriend(); });
}

void UIFriendsItem::DeleteFriend() {
    if (!record || !owner) return;
    // The other player is told at once here, without waiting for the backend's answer, unlike an
    // acceptance, which FastAck tells only after the backend has confirmed it.
    SendFriendMessage(record->id, "deleteFriend");
    owner->SetType(*this, kRejected);
    Lox2UI::CloseAllDialogs();
}

void FriendsMenu::Describe(engine::Type<FriendsMenu>& type) {
    type.Field("scroll", &FriendsMenu::scroll)
        .Field("grid", &FriendsMenu::grid)
        .Field("itemTemplate", &FriendsMenu::itemTemplate)
        .Field("noFriendsLabel", &FriendsMenu::noFriendsLabel)
        .Field("noRequestsLabel", &FriendsMenu::noRequestsLabel)
        .Field("myIdLabel", &FriendsMenu::myIdLabel)
        .Field("requestsTabLabel", &FriendsMenu::requestsTabLabel)
        .Field("idInput", &FriendsMenu::idInput)
        .Field("sendRequest", &FriendsMenu::sendRequest)
        .Field("inviteSN", &FriendsMenu::inviteSN)
        .Field("tabs", &FriendsMenu::tabs)
        .Field("currentTab", &FriendsMenu::currentTab)
        .Message("onToggle", &FriendsMenu::onToggle)
        .Message("onSendReq", &FriendsMenu::onSendReq)
        .Message("onItemClick", &FriendsMenu::onItemClick)
        .Message("onInviteSN", &FriendsMenu::onInviteSN)
        .Message("OnCopyCode", &FriendsMenu::OnCopyCode)
        .Message("FrindProfilesUpdate", &FriendsMenu::FrindProfilesUpdate);
}

void FriendsMenu::Wake() { Instance = this; }

void FriendsMenu::Destroy() {
    OnlineManager::OnFriendRebuildEvent.Remove(this);
    // Cleared only if it still points here: another menu may have woken and put itself in before
    // this one is destroyed, and its reference must survive.
    if (Instance.get() == this) Instance = {};
}

void FriendsMenu::Start() {
    for (const engine::Ref<engine::Toggle>& tab : tabs)
        if (tab)
            tab->changed.Add(engine::Callback<void(bool)>(this, [this](bool on) {
                // Switching tabs turns one toggle off and another on; reacting to the one that
                // goes on avoids a second rebuild for the same press.
                if (on) onToggle();
            }));
}

void FriendsMenu::Enable() {
    // TODO(squads): show the invite button when Velk::SN->canInviteFriends(), once "dialog_invite" exists.
    if (inviteSN) inviteSN->SetActive(false);
    if (sendRequest) sendRequest->SetActive(true);
    if (myIdLabel && Velk::SS) myIdLabel->SetText(std::to_string(Velk::SS->serverId()));
    OnlineManager::FindFriends();
    // Subscribed while the menu is enabled and removed in Disable, and again in Destroy, so that
    // the event does not call into a menu that is gone.
    OnlineManager::OnFriendRebuildEvent.Set(this, [this] { ShowPresence(); });
    SelectTab();
}

void FriendsMenu::Disable() { OnlineManager::OnFriendRebuildEvent.Remove(this); }

// The rows stay where they are; only their online marks follow the realtime server's friend list.
void FriendsMenu::ShowPresence() {
    if (!grid) return;
    for (const engine::Ref<engine::Object>& row : grid->object()->children())
        if (engine::Ref<UIFriendsItem> item = row->Get<UIFriendsItem>())
            if (item->record && item->onlineMark) item->onlineMark->SetActive(item->record->online());
}

void FriendsMenu::onToggle() {
    engine::Ref<engine::Toggle> pressed = engine::Toggle::current();
    // The toggle is taken from the engine's current one, not from an argument, so it is checked to
    // be switched on and to belong to this menu's tabs. One without an IndexItem selects the
    // friends tab.
    if (!pressed || !pressed->value() || std::ranges::find(tabs, pressed) == tabs.end()) return;
    engine::Ref<IndexItem> index = pressed->object()->Get<IndexItem>();
    currentTab = index ? index->index : kFriendsTab;
    SelectTab();
}

void FriendsMenu::SelectTab() {
    if (Velk::OH) Velk::OH->friendList.UpdateFriendList(static_cast<float>(engine::Time::now()));
    // The rows are rebuilt right away from the list already held, without waiting for an answer to
    // the request above.
    Invalidate();
}

std::vector<std::shared_ptr<FriendRecord>> FriendsMenu::OnlineSort(std::vector<std::shared_ptr<FriendRecord>> records) {
    std::vector<std::shared_ptr<FriendRecord>> sorted;
    sorted.reserve(records.size());
    // Two passes keep the order within each group, which a plain sort would not promise: for a
    // offline, b online, c offline, d online the result is b, d, a, c.
    for (bool online : {true, false})
        for (const std::shared_ptr<FriendRecord>& record : records)
            if (record->online() == online) sorted.push_back(record);
    return sorted;
}

void FriendsMenu::Invalidate() {
    if (!grid && scroll) grid = scroll->object()->GetInChildren<engine::Grid>(engine::Search::All);
    if (!grid) return;
    // Switched off first: they go only at the end of the frame, and the grid lays out what is active.
    for (const engine::Ref<engine::Object>& child : grid->object()->children()) {
        child->SetActive(false);
        engine::Destroy(child);
    }
    // The current tab's empty notice is switched on first and taken back further down once at
    // least one row was listed, so it stays when no record passes the filter.
    if (noFriendsLabel) noFriendsLabel->SetActive(currentTab == kFriendsTab);
    if (noRequestsLabel) noRequestsLabel->SetActive(currentTab == kRequestsTab);
    std::vector<std::shared_ptr<FriendRecord>> records;
    if (Velk::OH)
        for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends)
            if (record) records.push_back(record);
    records = OnlineSort(std::move(records));
    // The cut comes after the sort, so offline records are the first to be dropped from a long
    // list.
    if (records.size() > kMostRows) records.resize(kMostRows);
    // A tab index other than these two gives -1, which matches no friend type and leaves the list
    // empty.
    int wanted = currentTab == kFriendsTab ? kAccepted : currentTab == kRequestsTab ? kRequester : -1;
    engine::Ref<engine::Object> original = engine::LoadTemplate(itemTemplate);
    int listed = 0;
    for (const std::shared_ptr<FriendRecord>& record : records) {
        if (record->friendType != wanted || record->name.empty() || !original) continue;
        engine::Ref<engine::Object> row = engine::Instantiate(original, grid->object());
        // The number is padded to three digits, enough for kMostRows, so the names also sort as
        // text in list order: "009" comes before "010".
        row->SetName(fmt::format("{:03}", listed));
        if (engine::Ref<UIFriendsItem> item = row->Get<UIFriendsItem>()) {
            item->owner = this;
            item->Show(record);
        }
        ++listed;
    }
    if (requestsTabLabel) {
        std::string text = Localize::T("ui_friendsinvite");
        // The count is known only for the tab just built, so it is added on the requests tab
        // alone, as in "text (2)"; on the friends tab the label goes back to the plain text.
        requestsTabLabel->SetText(currentTab == kRequestsTab && listed >= 1 ? fmt::format("{0} ({1})", text, listed)
                                                                            : text);
    }
    if (listed > 0) {
        if (noFriendsLabel) noFriendsLabel->SetActive(false);
        if (noRequestsLabel) noRequestsLabel->SetActive(false);
    }
    grid->RequestReposition();
    if (scroll) scroll->ResetPosition();
}

// The local record changes before the backend is asked, so the rows show the decision at once. The
// item's own row is among those Invalidate destroys; it lasts until the end of the frame, which
// lets the caller finish, but it should not be kept beyond that.
void FriendsMenu::SetType(UIFriendsItem& item, int type) {
    if (!item.record) return;
    item.record->friendType = type;
    if (Velk::OH) Velk::OH->friendList.ChangedHere(item.record->id);
    if (Velk::OH)
        for (std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends)
            if (record && record->id == item.record->id) {
                record = item.record;
                break;
            }
    FastAck(item.record->id, type);
    if (idInput) idInput->SetValue("");
    Invalidate();
}

void FriendsMenu::onSendReq() {
    if (!idInput || engine::Trim(idInput->value()).empty()) return;
    std::string typed = idInput->value();
    // Emptied before the text is checked, so a mistyped id is cleared as well; the copy taken
    // above is what gets parsed.
    idInput->SetValue("");
    std::optional<int> id = TypedId(typed);
    if (!id) return Lox2UI::MessageBox(Localize::T("ui_bad_id"), {});
    // The request goes from the profile, which knows whether he is a friend already.
    OtherProfileMenu::OpenProfile(*id);
}

void FriendsMenu::onItemClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    engine::Ref<UIFriendsItem> row = pressed ? pressed->object()->GetInParents<UIFriendsItem>() : nullptr;
    if (row && row->record) OtherProfileMenu::OpenProfile(row->record->id);
}

void FriendsMenu::onInviteSN() {
    // TODO(squads): Lox2UI::FindAndOpenDialog("dialog_invite") once it exists; the button stays hidden until then.
}

void FriendsMenu::OnCopyCode() {
    // Copies what the label shows, which Enable filled with the player's server id.
    if (myIdLabel) engine::Clipboard::SetText(myIdLabel->text());
}

// Lower-casing comes first so that capital hex letters survive the filter: "0x1G-aF" becomes
// "01af".
std::string FriendsMenu::ShieldingTextHEX(std::string_view input) {
    std::string kept;
    for (char c : engine::ToLower(input))
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) kept += c;
    return kept;
}

void FriendsMenu::FrindProfilesUpdate() { SelectTab(); }

void FriendsMenu::Refresh() {
    if (Instance) Instance->Invalidate();
}

// Zero stands for text that is no id, and callers that must not act on such text test for it.
int FriendsMenu::ParseId(const std::string& text) { return TypedId(text).value_or(0); }

void FriendsMenu::ExternalInvite(const std::string& sender, const std::string&, const std::string& nick) {
    int id = ParseId(sender);
    if (!Velk::OH || id == 0) return;
    // The nickname is another player's text that ends up inside the box's message, so its markup
    // is removed. The last argument allows one repeated look at the backend's list.
    OfferRequest(id, engine::StripMarkup(nick), true);
}

// The request may reach the backend after the message that tells of it: a request not held yet is looked for once more.
void FriendsMenu::OfferRequest(int id, const std::string& shown, bool again) {
    // The answer comes later, when a menu need not exist, so the callback is tied to Velk::OH and
    // captures the name by value. Only a record still of the requester type opens the box; a
    // player already accepted or rejected does not.
    Velk::OH->friendList.AskNow(engine::Action(Velk::OH.get(), [id, shown, again] {
        std::shared_ptr<FriendRecord> record = Velk::OH->friendList.GetFriend(id);
        if (!record || record->friendType != kRequester) {
            if (again) {
                // The second look passes false for the repeat, so a request that never turns up
                // ends in a warning after one retry instead of asking every 3 seconds.
                Velk::OH->CallLater(kRequestLookAgain, [id, shown] { OfferRequest(id, shown, false); });
                return;
            }
            return engine::LogWarning("friends: player {} sent a request that the backend does not hold", id);
        }
        HotMarker::ToggleMark("friends_menu", true);
        Refresh();
        Lox2UI::PushBox(Localize::Format("ui_messageinvitefriendrequest", shown), engine::Action(Velk::OH.get(), [id] {
                            engine::Ref<MessageBox> box = MessageBox::current();
                            // Any result but the accept button counts as a refusal, including the
                            // case where no current box is found.
                            int type = box && box->modalResult == kAcceptButton ? kAccepted : kRejected;
                            Velk::OH->friendList.ChangedHere(id);
                            FastAck(id, type);
                            // Changes the held record without waiting for the backend's answer.
                            // The empty name and look do no harm to a known player, since
                            // InternFriendRecord changes only the type of a record it finds.
                            InternFriendRecord(std::to_string(id), "", type, "");
                        }));
    }));
}

void FriendsMenu::AcceptedBy(const std::string& sender) {
    int id = ParseId(sender);
    if (!Velk::OH || id == 0) return;
    Velk::OH->friendList.AskNow(engine::Action(Velk::OH.get(), [id] {
        // The message alone makes no friend: without the friendship in the list just asked for,
        // neither the presence nor the chat's friends are touched.
        if (!Velk::OH->friendList.isFriend(id))
            return engine::LogWarning("friends: player {} says he accepted, but the backend holds no friendship", id);
        if (std::shared_ptr<FriendRecord> record = Velk::OH->friendList.GetFriend(id)) record->chatOnline = true;
        ChatManager::ChatInstance().AddFriends({std::to_string(id)});
        Refresh();
    }));
}

void FriendsMenu::InternFriendRecord(const std::string& stringId, const std::string& name, int type,
                                     const std::string& curchar) {
    if (!Velk::OH) return;
    int id = ParseId(stringId);
    // A known player keeps his name and look, and the arguments for them are used only for a new
    // record. One added with an empty name stays out of the rows, because Invalidate skips
    // nameless records.
    if (std::shared_ptr<FriendRecord> known = Velk::OH->friendList.GetFriend(id)) {
        known->friendType = type;
    } else {
        Velk::OH->friendList.AddFriendRecord(id, name, curchar, type);
    }
    Refresh();
}

// The record stays in the list and is only marked as rejected, a type that neither tab shows. An
// unknown sender changes nothing.
void FriendsMenu::DeleteFriendRecord(const std::string& strId) {
    if (Velk::OH)
        if (std::shared_ptr<FriendRecord> known = Velk::OH->friendList.GetFriend(ParseId(strId)))
            known->friendType = kRejected;
    Refresh();
}

// The acceptance is told to the other player once the backend holds it, so that his look at the list finds it.
void FriendsMenu::FastAck(int id, int type) {
    if (!Velk::SS || !Velk::OH) return;
    // The callback belongs to Velk::OH and not to a menu, so the answer is handled even when the
    // friends tab has been closed meanwhile.
    Velk::SS->Request(kFriends, {{"oid", std::to_string(id)}, {"type", std::to_string(type)}},
                      ServerCallback(Velk::OH.get(),
                                     [id, type](const std::string& text) {
                                         ans907(text);
                                         // Only an accepted request answered with "1" tells the
                                         // other player; a refusal or any other answer sends
                                         // nothing from here.
                                         if (type == kAccepted && engine::Trim(text) == "1")
                                             SendFriendMessage(id, "acceptFriend");
                                     }),
                      false);
}

void FriendsMenu::ans907(const std::string& text) {
    // An answer of "3" is the number of the myInvite type and adds a record of that type. It has
    // neither id nor name and does not show up as a row, as both tabs filter by other types.
    if (ParseId(std::string(engine::Trim(text))) == kMyInvite && Velk::OH) {
        auto placeholder = std::make_shared<FriendRecord>();
        placeholder->friendType = kMyInvite;
        Velk::OH->friendList.friends.push_back(std::move(placeholder));
    }
    Refresh();
}

void FriendMessages::ExternalInvite(const engine::Array& arguments) {
    // The arguments come from a chat message, so their count and types are checked before they are
    // read as text. Fewer than three, or one that is not text, drops the message; extra ones are
    // ignored.
    if (arguments.size() < 3 || !arguments[0].isText() || !arguments[1].isText() || !arguments[2].isText()) return;
    FriendsMenu::ExternalInvite(arguments[0].AsText(), arguments[1].AsText(), arguments[2].AsText());
}

void FriendMessages::Describe(engine::Type<FriendMessages>& type) {
    type.Message("ExternalInvite", &FriendMessages::ExternalInvite)
        .Message("AcceptFriend", &FriendMessages::AcceptFriend)
        .Message("DeleteFriendRecord", &FriendMessages::DeleteFriendRecord);
}

}  // namespace velk
