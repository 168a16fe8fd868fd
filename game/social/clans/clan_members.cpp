/*
 * Draws the rows of a clan's members and join requests, and runs the popup and role dialog that
 * act on one of them. ClanMenu hands a tab the clan and its records; the tab redraws from them and
 * copies each record into its row. A click on a row climbs to the ClanMenu among its parents,
 * which sends a request or shows the popup with the player's rank. The popup then passes the row's
 * record to the role dialog, or the row back to ClanMenu for a removal.
 */
#include "game/social/clans/clan_members.h"

#include <algorithm>

#include "engine/assets/templates.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/social/clans/clan_menu.h"
#include "game/social/presence.h"
#include "game/social/profile/profile_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/selectors.h"

namespace velk {

namespace {

using data::ClanRole;

int LocalPlayer() { return Velk::GPS ? Velk::GPS->playerId : 0; }

// The role's number indexes the localized list. With four names, role 2 gives the third; a role
// past the end shows as its number, 5 as "5", instead of reading beyond the list.
std::string RoleName(ClanRole role) {
    const std::vector<std::string>& names = Localize::TT("clan_role");
    auto index = static_cast<std::size_t>(role);
    return index < names.size() ? names[index] : std::to_string(index);
}

bool FriendOnline(int id) {
    if (!Velk::OH) return false;
    for (const std::shared_ptr<FriendRecord>& record : Velk::OH->friendList.friends)
        if (record && record->id == id && record->online()) return true;
    return false;
}

engine::Ref<ClanMenu> OpenPage(const engine::Object& from) { return from.GetInParents<ClanMenu>(); }

}  // namespace

void MemberItem::Describe(engine::Type<MemberItem>& type) {
    type.Field("yes", &MemberItem::yes)
        .Field("no", &MemberItem::no)
        .Field("title", &MemberItem::title)
        .Field("prc", &MemberItem::prc)
        .Field("postLabel", &MemberItem::postLabel)
        .Field("onlineLabel", &MemberItem::onlineLabel)
        .Field("rankIcon", &MemberItem::rankIcon)
        .Message("OnClickItem", &MemberItem::OnClickItem)
        .Message("OnClickYes", &MemberItem::OnClickYes)
        .Message("OnClickNo", &MemberItem::OnClickNo);
}

void MemberItem::OnClickItem() {
    engine::Ref<ClanMenu> page = OpenPage(*object());
    if (!page) return;
    // Rows under a RequestTab are not editable, so the popup gets the lowest role and offers the
    // profile alone.
    bool inRequests = static_cast<bool>(object()->GetInParents<RequestTab>());
    page->onMember(this, !inRequests);
}

void MemberItem::OnClickYes() {
    if (engine::Ref<ClanMenu> page = OpenPage(*object())) page->onYesMember(*this);
}

void MemberItem::OnClickNo() {
    if (engine::Ref<ClanMenu> page = OpenPage(*object())) page->onNoMember(*this);
}

void MemberTab::Describe(engine::Type<MemberTab>& type) {
    type.Field("container", &MemberTab::container)
        .Field("itemTemplate", &MemberTab::itemTemplate)
        .Field("onlyPopup", &MemberTab::onlyPopup)
        .Field("presentColor", &MemberTab::presentColor)
        .Field("awayColor", &MemberTab::awayColor)
        .Message("BuyNewMapDone", &MemberTab::BuyNewMapDone);
}

void MemberTab::Enable() {
    internalEnable();
    Invalidate();
}

void MemberTab::SetItems(std::vector<data::ClanMember> items) {
    _items = std::move(items);
    Invalidate();
}

// The velk:: prefix is needed: inside the class the bare name finds this very method, which would
// call itself without end.
std::string MemberTab::formatImhere(double imhere, double now) { return velk::formatImhere(imhere, now); }

engine::Color MemberTab::colorImhere(double imhere, double now) const {
    return velk::colorImhere(imhere, now) == "quiet" ? awayColor : presentColor;
}

// A member is online if he is the player himself, if his record says so, or if the friend list
// does. Otherwise the text comes from imhere, and without that it is blanked, because a reused row
// may still hold the text of an earlier redraw.
void MemberTab::ShowPresence(MemberItem& row) {
    if (!row.onlineLabel) return;
    const data::ClanMember& member = row.info;
    bool online = member.id == LocalPlayer() || member.online() || FriendOnline(member.id);
    if (online) {
        row.onlineLabel->SetText(Localize::T("ui_onlinenow"));
        row.onlineLabel->color = presentColor;
    } else if (member.imhere) {
        double now = engine::Clock::Unix();
        row.onlineLabel->SetText(formatImhere(*member.imhere, now));
        row.onlineLabel->color = colorImhere(*member.imhere, now);
    } else {
        row.onlineLabel->SetText("");
    }
}

// Rows are reused: all children are hidden, then each wanted member's row is found in _hash by his
// id and shown again, or made if he has none yet. A member the filter drops thus stays hidden and
// returns without a new object. Two records with one id would share a row, the later overwriting
// the earlier.
void MemberTab::Invalidate() {
    if (!container) return;
    for (const engine::Ref<engine::Object>& child : container->children()) child->SetActive(false);
    std::vector<data::ClanMember> rows = filteredItems();
    engine::Ref<engine::Object> original = engine::LoadTemplate(itemTemplate);
    bool officer = clan && (clan->myRole() >= ClanRole::officer || clan->isOwnedByCurrentPlayer());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        data::ClanMember& member = rows[i];
        engine::Ref<engine::Object>& cached = _hash[member.id];
        if (!cached) {
            if (!original) return engine::LogError("clans: no member row {}", itemTemplate);
            cached = engine::Instantiate(original, container);
        }
        cached->SetActive(true);
        // The padding keeps the names in row order when compared as text: 000002 comes before
        // 000010, while a bare 2 would follow 10.
        cached->SetName(fmt::format("{:06}", i));
        engine::Ref<MemberItem> row = cached->Get<MemberItem>();
        if (!row) continue;
        // This changes the redraw's own copy, not _items. The role travels in the row's info to
        // ButtonsFor, which so ranks him as the owner.
        if (clan && member.id == clan->owner) member.role = ClanRole::owner;
        row->info = member;
        if (row->title) row->title->SetText(engine::StripMarkup(member.name));
        if (row->prc) row->prc->SetText(std::to_string(member.rating));
        if (row->postLabel) row->postLabel->SetText(RoleName(member.role));
        bool answers = !onlyPopup && member.id != LocalPlayer() && officer;
        if (row->yes) row->yes->SetActive(answers);
        if (row->no) row->no->SetActive(answers);
        ShowPresence(*row);
        // The accept and refuse buttons take the place of the rating and the league.
        if (row->prc) row->prc->object()->SetActive(!answers);
        if (row->rankIcon) {
            row->rankIcon->texture = Velk::RM.ligaTexForRating(member.rating);
            row->rankIcon->object()->SetActive(!answers && row->rankIcon->texture);
        }
    }
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->RequestReposition();
}

void RequestTab::Describe(engine::Type<RequestTab>& type) {
    type.Base<MemberTab>()
        .Field("inputLabel", &RequestTab::inputLabel)
        .Message("onInput", &RequestTab::onInput)
        .Message("onReqUpdate", &RequestTab::onReqUpdate);
}

// The largest index held goes out as mid: held 4, 9 and 7 send 9, an empty list sends 0. Nothing
// is sent until ClanMenu has set the clan.
void RequestTab::internalEnable() {
    if (!clan || !Velk::SS) return;
    int mid = 0;
    for (const data::ClanMember& member : _items) mid = std::max(mid, member.index);
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanRequestsMore),
                      {{"clan", std::to_string(clan->id)}, {"mid", std::to_string(mid)}},
                      JSONServerCallback(this, [this](const engine::Value& json) { onReqUpdate(json); }));
}

// New requests go behind the held ones. The test runs over _items as it grows, so an id repeated
// within one answer is dropped too. An answer that cannot be parsed adds nothing, and the rows are
// redrawn either way.
void RequestTab::onReqUpdate(const engine::Value& json) {
    if (std::optional<std::vector<data::ClanMember>> more = data::Clans::parseMembers(json)) {
        for (data::ClanMember& member : *more) {
            bool held = std::any_of(_items.begin(), _items.end(), [&](const auto& m) { return m.id == member.id; });
            if (!held) _items.push_back(std::move(member));
        }
    }
    // The merged list goes back into the record shared with ClanMenu, so the page and the tab hold
    // the same requests.
    if (clan) clan->requests = _items;
    Invalidate();
}

std::vector<data::ClanMember> RequestTab::Filter(const std::vector<data::ClanMember>& items, std::string_view text) {
    if (text.empty()) return items;
    std::string wanted = engine::ToUpper(text);
    std::vector<data::ClanMember> kept;
    for (const data::ClanMember& member : items)
        if (engine::ToUpper(member.name).find(wanted) != std::string::npos) kept.push_back(member);
    return kept;
}

std::vector<data::ClanMember> RequestTab::filteredItems() {
    return Filter(_items, inputLabel ? std::string_view(inputLabel->value()) : std::string_view());
}

// The first input after a quiet spell redraws at the next update, and later ones wait for the
// pause: typing at 10.0, 10.1 and 10.3 s redraws at 10.0 and once more at 10.5.
void RequestTab::Update() {
    if (!_invalid || engine::Time::unscaledNow() < _nextInvalidate) return;
    Invalidate();
    _nextInvalidate = engine::Time::unscaledNow() + kFilterPause;
    _invalid = false;
}

void UIPopupClanMember::Describe(engine::Type<UIPopupClanMember>& type) {
    type.Base<UIPopupMenu>()
        .Field("nickLabel", &UIPopupClanMember::nickLabel)
        .Field("profileButton", &UIPopupClanMember::profileButton)
        .Field("editButton", &UIPopupClanMember::editButton)
        .Field("deleteButton", &UIPopupClanMember::deleteButton)
        .Message("onProfileClick", &UIPopupClanMember::onProfileClick)
        .Message("onEditClick", &UIPopupClanMember::onEditClick)
        .Message("onDeleteClick", &UIPopupClanMember::onDeleteClick);
}

// A caller may act on members up to his own rank, equals included, and never on himself. Removal
// starts at officer, the role dialog at admin: an officer sees removal alone on another officer,
// an admin sees both on another admin and neither on the owner.
UIPopupClanMember::Buttons UIPopupClanMember::ButtonsFor(ClanRole role, ClanRole member, bool self) {
    if (role < ClanRole::officer) return {};
    return {.edit = role >= member && role >= ClanRole::admin && !self, .remove = role >= member && !self};
}

// The row and the role are stored before Popup, so that an Enable during it already decides by
// them. The ShowButtons after it covers a popup that was open before and gets no new Enable.
void UIPopupClanMember::Show(const engine::Ref<ClanMenu>& owner, const engine::Ref<MemberItem>& item, ClanRole role) {
    _ownerMenu = owner;
    _item = item;
    _role = role;
    if (nickLabel && item) nickLabel->SetText(engine::StripMarkup(item->info.name));
    Popup(item ? engine::Ref<engine::Object>(item->object()) : engine::Ref<engine::Object>());
    ShowButtons();
}

void UIPopupClanMember::Enable() {
    UIPopupMenu::Enable();
    ShowButtons();
}

void UIPopupClanMember::ShowButtons() {
    if (!_item) return;
    Buttons shown = ButtonsFor(_role, _item->info.role, _item->info.id == LocalPlayer());
    if (editButton) editButton->SetActive(shown.edit);
    if (deleteButton) deleteButton->SetActive(shown.remove);
    if (profileButton) profileButton->SetActive(true);
    if (engine::Ref<engine::Grid> grid = object()->GetInChildren<engine::Grid>(engine::Search::All))
        grid->RequestReposition();
}

void UIPopupClanMember::onProfileClick() {
    if (_item) OtherProfileMenu::OpenProfile(_item->info.id);
    Hide();
}

void UIPopupClanMember::onEditClick() {
    if (_item)
        if (engine::Ref<EditClanMemberDialog> dialog =
                Lox2UI::FindDialog<EditClanMemberDialog>("dialog_editclanmember"))
            dialog->OpenOtherProfile(_item->info);
    Hide();
}

// Removing a member and refusing a request are the same request to the backend, so the popup uses
// onNoMember for it.
void UIPopupClanMember::onDeleteClick() {
    if (_item && _ownerMenu) _ownerMenu->onNoMember(*_item);
    Hide();
}

void EditClanMemberDialog::Describe(engine::Type<EditClanMemberDialog>& type) {
    type.Field("nickLabel", &EditClanMemberDialog::nickLabel)
        .Field("changePost", &EditClanMemberDialog::changePost)
        .Message("onSaveButtonClick", &EditClanMemberDialog::onSaveButtonClick);
}

// The loop stops short of owner, so that role is never among those a higher or equal player can
// pick. The list is not cut at the player's rank; ButtonsFor keeps callers below admin from
// reaching the dialog through the popup.
std::vector<ClanRole> EditClanMemberDialog::selectRoles(ClanRole mine, ClanRole theirs) {
    if (mine < theirs) return {theirs};
    std::vector<ClanRole> roles;
    for (int role = 0; role < static_cast<int>(ClanRole::owner); ++role) roles.push_back(static_cast<ClanRole>(role));
    return roles;
}

// Without a clan the player counts as def. The owner needs the second test below: for a lower
// player selectRoles returns the owner's role alone, which the first test would let through. The
// object is activated last, because Enable reads the name from _other.
void EditClanMemberDialog::OpenOtherProfile(const data::ClanMember& other) {
    const std::shared_ptr<data::ClanInfo>& clan = Velk::GPS ? Velk::GPS->clan() : nullptr;
    ClanRole mine = !clan ? ClanRole::def : clan->isOwnedByCurrentPlayer() ? ClanRole::owner : clan->myRole();
    std::vector<ClanRole> roles = selectRoles(mine, other.role);
    // The owner's own entry is among no roles that may be given.
    if (std::find(roles.begin(), roles.end(), other.role) == roles.end() || other.role == ClanRole::owner) return;
    _other = other;
    // The selector gives back only a text, so _xref ties each shown name to its role for
    // indextorole. The names must differ, or the first role with that name is taken.
    _xref.clear();
    std::vector<std::string> names;
    for (ClanRole role : roles) {
        _xref.emplace_back(role, RoleName(role));
        names.push_back(RoleName(role));
    }
    if (changePost) {
        changePost->PreSet(0, names);
        changePost->SetValue(RoleName(other.role));
    }
    object()->SetActive(true);
}

void EditClanMemberDialog::Enable() {
    if (nickLabel) nickLabel->SetText(engine::StripMarkup(_other.name));
}

ClanRole EditClanMemberDialog::indextorole() const {
    std::string shown = changePost ? changePost->value() : "";
    for (const auto& [role, name] : _xref)
        if (name == shown) return role;
    return ClanRole::def;
}

// An unchanged role sends nothing. A member of the player's clan is passed by reference into
// clan->members; the shared pointer copied here keeps that record alive during the call. For
// anyone else the request is sent directly, with clan id 0 if none is held, and the dialog's own
// copy takes the role.
void EditClanMemberDialog::onSaveButtonClick() {
    ClanRole role = indextorole();
    if (role == _other.role || !Velk::GPS) return;
    std::shared_ptr<data::ClanInfo> clan = Velk::GPS->clan();
    data::ClanMember* member = nullptr;
    if (clan)
        for (data::ClanMember& m : clan->members)
            if (m.id == _other.id) member = &m;
    if (member) {
        Velk::GPS->SetClanRole(*member, role);
    } else {
        _other.role = role;
        data::ClanRequests::SetClanRole(clan ? clan->id : 0, _other.id, role);
    }
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) modal->Close(1);
}

}  // namespace velk
