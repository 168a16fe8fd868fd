/*
 * Shows friends or clanmates as rows that can be ticked, and turns the ticked ones into squad
 * invitations. Enabling the dialog fills both lists; a tab change or a friend list update renews
 * one of them, and each path ends in Invalidate, which redraws the rows. Row objects are kept by
 * player id and reused, and getSelected reads the ticks from the rows that are active, so what
 * Invalidate shows also decides who can be invited. The invite button checks the number first,
 * then makes a squad if there is none and invites the players one by one.
 */
#include "game/social/squad/invite_online_dialog.h"

#include <algorithm>
#include <limits>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/core/aux_func.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/social/clans.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr std::string_view kName = "dialog_squadQD";
constexpr std::string_view kCodeDialog = "dialog_squad_idQD";
constexpr int kAccepted = static_cast<int>(FriendRecord::FriendType::accepted);
const engine::Color kOnlineColor{0.3f, 0.85f, 0.48f, 1};
const engine::Color kOfflineColor{0.95f, 0.96f, 0.98f, 1};

// A clanmate is listed whatever his friendType says, so Invalidate has to tell him from a plain
// friend record.
bool IsClanMember(const FriendRecord& record) { return dynamic_cast<const data::ClanMember*>(&record) != nullptr; }

}  // namespace

void InviteItem::Describe(engine::Type<InviteItem>& type) {
    type.Field("id", &InviteItem::id)
        .Field("title", &InviteItem::title)
        .Field("uid", &InviteItem::uid)
        .Field("mode", &InviteItem::mode)
        .Field("toggle", &InviteItem::toggle);
}

void InviteOnlineDialog::Describe(engine::Type<InviteOnlineDialog>& type) {
    type.Field("container", &InviteOnlineDialog::container)
        .Field("rowTemplate", &InviteOnlineDialog::rowTemplate)
        .Field("tabs", &InviteOnlineDialog::tabs)
        .Field("emptyLabel", &InviteOnlineDialog::emptyLabel)
        .Field("invitePlayersCount", &InviteOnlineDialog::invitePlayersCount)
        .Message("onInviteButtonClick", &InviteOnlineDialog::onInviteButtonClick)
        .Message("onFilterClick", &InviteOnlineDialog::onFilterClick)
        .Message("onSquaIDClick", &InviteOnlineDialog::onSquaIDClick)
        .Message("OnUpdatedFriendList", &InviteOnlineDialog::OnUpdatedFriendList);
}

void InviteOnlineDialog::Open(bool squad) {
    static_cast<void>(squad);
    Lox2UI::FindAndOpenDialog(kName);
}

std::string InviteOnlineDialog::NewSquadCode() {
    return AuxFunc::GetLatin1Code(engine::Rng().Range(0, std::numeric_limits<int>::max()), kSquadCodeLetters);
}

void InviteOnlineDialog::Enable() {
    // Comes before TakeFriends, which copies the filtered list and would otherwise hold the state
    // before this update.
    if (Velk::OH) Velk::OH->friendList.UpdateFriendList(engine::Time::now());
    TakeFriends();
    TakeClanmates();
    OnlineManager::FindFriends();
    Invalidate();
}

void InviteOnlineDialog::TakeFriends() {
    _listItemsFriends =
        Velk::OH ? Velk::OH->friendList.filteredFriends() : std::vector<std::shared_ptr<FriendRecord>>();
}

// Without a clan the list stays empty, and Invalidate then shows the empty label on that tab.
void InviteOnlineDialog::TakeClanmates() {
    _listItemsClanmates.clear();
    const std::shared_ptr<data::ClanInfo> clan = Velk::GPS ? Velk::GPS->clan() : nullptr;
    if (!clan) return;
    // Shared with the clan record, which keeps them alive as long as the list holds them.
    for (data::ClanMember& member : clan->members)
        _listItemsClanmates.push_back(std::shared_ptr<FriendRecord>(clan, &member));
}

const std::vector<std::shared_ptr<FriendRecord>>& InviteOnlineDialog::listItems() const {
    return _currentTab == 1 ? _listItemsClanmates : _listItemsFriends;
}

void InviteOnlineDialog::OnUpdatedFriendList() {
    TakeFriends();
    Invalidate();
}

void InviteOnlineDialog::onFilterClick() {
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        engine::Ref<engine::Toggle> toggle =
            tabs[index] ? tabs[index]->Get<engine::Toggle>() : engine::Ref<engine::Toggle>();
        if (!toggle || !toggle->value()) continue;
        // A lone tab stands for the clan's members, so its index 0 is read as tab 1; with more
        // tabs the index is the tab.
        int tab = tabs.size() == 1 ? 1 : static_cast<int>(index);
        if (tab == _currentTab) return;
        _currentTab = tab;
        if (tab == 0) TakeFriends();
        if (tab == 1) TakeClanmates();
        return Invalidate();
    }
}

// Of two online players "Zed" comes before "Ann", and an online "Ann" before an offline "Zed". If
// either name is empty the answer is false both ways, which leaves the two in the order they had.
bool InviteOnlineDialog::SortFriendRecord(const FriendRecord& x, const FriendRecord& y) {
    if (x.online() != y.online()) return x.online();
    if (!x.name.empty() && !y.name.empty()) return x.name > y.name;
    return false;
}

void InviteOnlineDialog::Invalidate() {
    if (!container) return;
    // Both tabs share these rows, so all are hidden first and the listed ones switched on again
    // below. A player who is both friend and clanmate has one row for both tabs.
    for (const auto& [id, row] : _xref)
        if (row) row->SetActive(false);
    // A copy, so that sorting leaves the stored list alone. Empty entries go out before the sort,
    // which dereferences every record.
    std::vector<std::shared_ptr<FriendRecord>> records = listItems();
    std::erase(records, nullptr);
    // By insertion, which keeps the order of records that compare equal: the rule is no strict weak order once a
    // name is missing.
    for (std::size_t i = 1; i < records.size(); ++i)
        for (std::size_t j = i; j > 0 && SortFriendRecord(*records[j], *records[j - 1]); --j)
            std::swap(records[j], records[j - 1]);
    engine::Ref<engine::Object> original = engine::LoadTemplate(rowTemplate);
    int ownId = Velk::GPS ? Velk::GPS->playerId : 0;
    int listed = 0;
    float place = 0;
    for (std::size_t index = 0; index < records.size() && index < kMostRows; ++index) {
        const FriendRecord& record = *records[index];
        // Counted down for skipped records too: if the second of three is skipped, the others
        // stand at -1 and -3 but are numbered 1 and 2. The gap does no harm, as the grid's sort
        // below just compares heights.
        place -= 1;
        bool shown = IsClanMember(record) || record.friendType == kAccepted;
        if (!shown || record.id == ownId) continue;
        // Creates an empty entry for a new id. If the template could not be loaded the entry stays
        // empty, and the next redraw tries again.
        engine::Ref<engine::Object>& row = _xref[record.id];
        // The click action is added just when the row is made. Adding it again on reuse would flip
        // the tick twice for one click.
        if (!row && original) {
            row = engine::Instantiate(original, container->object());
            if (engine::Ref<engine::Button> button = row->Get<engine::Button>())
                button->click.Add(engine::Action(this, [this] { onItemClick(); }));
        }
        if (!row) continue;
        row->SetActive(true);
        row->SetLocalPosition({0, place, 0});
        engine::Ref<InviteItem> item = row->Get<InviteItem>();
        if (!item) continue;
        ++listed;
        item->id = record.id;
        item->uid = record.uid.value_or("");
        if (item->title) {
            item->title->SetText(fmt::format("{0}. {1}", listed, engine::StripMarkup(record.name)));
            // Someone online whose play flag is set gets the offline colour as well.
            item->title->color = record.online() && !record.play ? kOnlineColor : kOfflineColor;
        }
        if (item->mode) item->mode->SetActive(false);
    }
    if (emptyLabel) emptyLabel->object()->SetActive(listed == 0);
    // Higher rows come first, so the record at -1 precedes the one at -2 and the grid keeps the
    // sorted order.
    container->customSort = [](engine::Object& a, engine::Object& b) {
        return a.localPosition().y > b.localPosition().y;
    };
    container->Reposition();
}

void InviteOnlineDialog::onItemClick() {
    // All rows share this handler, which gets no argument, so the row is found through the button
    // being pressed.
    engine::Ref<engine::Button> pressed = engine::Button::current();
    engine::Ref<InviteItem> item = pressed ? pressed->object()->Get<InviteItem>() : engine::Ref<InviteItem>();
    if (!item) return;
    if (item->mode) item->mode->SetActive(true);
    if (item->toggle) item->toggle->SetValue(!item->toggle->value());
}

// The own id is appended even when nothing is ticked, so the result is never empty and its last
// element is the own id; OnOnvite relies on both. Hidden rows are passed over, so a tick on a
// player of the other tab does not count.
std::vector<std::string> InviteOnlineDialog::getSelected() const {
    std::vector<std::string> selected;
    for (const auto& [id, row] : _xref) {
        if (!row || !row->activeSelf()) continue;
        engine::Ref<InviteItem> item = row->Get<InviteItem>();
        if (item && item->toggle && item->toggle->value()) selected.push_back(std::to_string(item->id));
    }
    selected.push_back(std::to_string(Velk::GPS ? Velk::GPS->playerId : 0));
    return selected;
}

void InviteOnlineDialog::onInviteButtonClick() {
    // The selection includes the own id. With a limit of 5, four ticks make 5 and pass; five ticks
    // make 6, and the message names 4 while the dialog stays open.
    if (std::ssize(getSelected()) > invitePlayersCount) {
        Lox2UI::MessageBox(Localize::Format("ui_getinviteerrorcount", invitePlayersCount - 1), {});
        return;
    }
    OnOnvite();
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) modal->CloseOk();
}

void InviteOnlineDialog::OnOnvite() {
    std::vector<std::string> selected = getSelected();
    std::string own = selected.back();
    selected.pop_back();
    // With nobody ticked the squad is still made, so that its code can be shared: else a player without friends
    // could never lead one, and the button would do nothing.
    engine::Ref<MainMenu> menu = MainMenu::meinMenu();
    if (!MainMenu::isSquad() && menu) menu->JoinSquad(NewSquadCode(), true);
    // Read after JoinSquad, since a squad made just above has no code before that. Without a code
    // nobody is invited.
    const std::optional<std::string>& code = MainMenu::SquadCode();
    if (!code || !menu) return;
    for (const std::string& id : selected)
        if (id != own) menu->InviteUserToSquad(id, *code);
}

void InviteOnlineDialog::onSquaIDClick() {
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) modal->Close(0);
    Lox2UI::FindAndOpenDialog(kCodeDialog);
}

}  // namespace velk
