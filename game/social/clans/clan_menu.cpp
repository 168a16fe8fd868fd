/*
 * Loads a clan's record from the backend and shows it, for other clans and, through MyClanMenu,
 * for the player's own. Show or Enable sets _info, LoadAndShow asks, and onLoaded puts the
 * answer's record in its place, feeds the tabs and redraws. A member change runs through that
 * loading again, while an edit redraws from the held record. _mine marks the player's own page,
 * which alone fills the requests tab, caches the answer and closes when he is no longer a member.
 * The upgrade dialog works on the game params' clan without the page.
 */
#include "game/social/clans/clan_menu.h"
#include "game/social/clanwar/clan_war_tab.h"

#include <cmath>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/progression/task_box.h"
#include "game/social/clans/clan_members.h"
#include "game/social/clans/find_clan_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {

namespace {

using data::ClanRole;

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// A negative or too large number gives an empty text instead of reading outside the list: with
// three entries, 2 gives the last and 3 nothing.
std::string ListElement(std::string_view key, int index) {
    const std::vector<std::string>& list = Localize::TT(key);
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : "";
}

// The static empty pointer gives the returned reference something that outlives the call when
// there are no game params.
const std::shared_ptr<data::ClanInfo>& OwnClan() {
    static const std::shared_ptr<data::ClanInfo> none;
    return Velk::GPS ? Velk::GPS->clan() : none;
}

template <class T>
engine::Ref<T> PageOf(const engine::Ref<engine::Object>& page) {
    return page ? page->GetInChildren<T>(engine::Search::All) : engine::Ref<T>();
}

}  // namespace

void ClanMenu::Describe(engine::Type<ClanMenu>& type) {
    type.Field("filters", &ClanMenu::filters)
        .Field("tabs", &ClanMenu::tabs)
        .Field("submitButton", &ClanMenu::submitButton)
        .Field("submitOpenButton", &ClanMenu::submitOpenButton)
        .Field("loadingGO", &ClanMenu::loadingGO)
        .Field("clanname", &ClanMenu::clanname)
        .Field("clanInfo", &ClanMenu::clanInfo)
        .Field("clanTypeLabel", &ClanMenu::clanTypeLabel)
        .Field("rating", &ClanMenu::rating)
        .Field("wins", &ClanMenu::wins)
        .Field("loses", &ClanMenu::loses)
        .Field("winPercentLabel", &ClanMenu::winPercentLabel)
        .Field("winPercentForeSprite", &ClanMenu::winPercentForeSprite)
        .Field("players", &ClanMenu::players)
        .Field("topPlace", &ClanMenu::topPlace)
        .Field("minRang", &ClanMenu::minRang)
        .Field("clanBlockLabel", &ClanMenu::clanBlockLabel)
        .Field("clanMemberPopup", &ClanMenu::clanMemberPopup)
        .Message("onSubmitClick", &ClanMenu::onSubmitClick)
        .Message("onEdit", &ClanMenu::onEdit)
        .Message("onUpgrade", &ClanMenu::onUpgrade)
        .Message("onDelete", &ClanMenu::onDelete)
        .Message("BuyNewMapDone", &ClanMenu::BuyNewMapDone);
}

// Toggle k and tab k belong together by position, so both lists must keep the same order; a
// missing toggle is skipped without shifting the rest. Only switching on matters, as ShowPage
// hides the other pages itself.
void ClanMenu::Start() {
    for (std::size_t k = 0; k < filters.size(); ++k) {
        if (!filters[k]) continue;
        filters[k]->changed.Add(this, [this, k](bool on) {
            if (on) ShowPage(k);
        });
    }
}

bool ClanMenu::isOwnClan() const { return _info && OwnClan() && OwnClan()->id == _info->id; }

void ClanMenu::Show(int id) {
    auto record = std::make_shared<data::ClanInfo>();
    record->id = id;
    Show(std::move(record));
}

void ClanMenu::Show(std::shared_ptr<data::ClanInfo> info) {
    _info = info ? std::move(info) : std::make_shared<data::ClanInfo>();
    LoadAndShow();
}

// The player's own page asks without a cid, both for the clan the game params hold and for a
// record with id 0. Another page sends it in each case: clan 42 gives cid 42, even if that is the
// player's clan. Nothing is redrawn until onLoaded.
void ClanMenu::LoadAndShow() {
    if (!Velk::SS || !_info) return;
    if (loadingGO) loadingGO->SetActive(true);
    services::wire::RequestFields fields;
    if (!isOwnClan() || !_mine) fields["cid"] = std::to_string(_info->id);
    if (_mine && _info->id == 0) fields.clear();
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanGet), fields,
                      ServerCallback(this, [this](const std::string& answer) { onLoaded(answer); }), false);
}

void ClanMenu::Kicked() {
    Lox2UI::MessageBox(Localize::T("ui_kicked"), {});
    if (Velk::GPS) Velk::GPS->SetClan(nullptr);
    Lox2Menu::CloseAndPopTab();
}

// An unreadable answer only takes away the loading sign. On the player's own page, an answer
// without a clan, or with one he is not in, leads to Kicked. Elsewhere an answer without a clan
// redraws the record already held.
void ClanMenu::onLoaded(const std::string& response) {
    if (loadingGO) loadingGO->SetActive(false);
    std::optional<engine::Value> json = engine::ParseJson(response);
    std::optional<data::ClanAnswer> answer = json ? data::Clans::parseClanAnswer(*json) : std::nullopt;
    if (!answer) return engine::LogError("clans: the clan's answer cannot be read");
    if (answer->info) {
        _info = answer->info;
        if (!_info->isMember() && _mine) return Kicked();
        if (engine::Ref<MemberTab> members =
                kMembersPage < tabs.size() ? PageOf<MemberTab>(tabs[kMembersPage]) : nullptr) {
            members->onlyPopup = true;
            // The clan goes in before the items, because SetItems redraws at once and reads it for
            // the owner's role and the officer's rights.
            members->clan = _info;
            members->SetItems(_info->members);
        }
        if (engine::Ref<ClanWarTab> wars = kWarsPage < tabs.size() ? PageOf<ClanWarTab>(tabs[kWarsPage]) : nullptr)
            wars->SetItems(_info, _info->wars.value_or(std::vector<data::ClanWar>{}));
        if (_mine && kRequestsPage < tabs.size())
            if (engine::Ref<RequestTab> requests = PageOf<RequestTab>(tabs[kRequestsPage])) {
                // Request rows carry their own accept and refuse buttons; member rows leave such
                // actions to the popup.
                requests->onlyPopup = false;
                requests->clan = _info;
                requests->SetItems(_info->requests.value_or(std::vector<data::ClanMember>{}));
            }
        // Cached after the membership test, so an answer that shows the player out of the clan is
        // not stored.
        if (_mine) data::Clans::Cache(response);
    } else if (_mine) {
        return Kicked();
    }
    Invalidate();
}

void ClanMenu::BuyNewMapDone() {
    if (_info && kMembersPage < tabs.size())
        if (engine::Ref<MemberTab> members = PageOf<MemberTab>(tabs[kMembersPage])) members->SetItems(_info->members);
    Invalidate();
}

// A clan without results counts as 1, which also avoids dividing by zero; 3 won and 1 lost give
// 0.75.
float ClanMenu::WinShare(int won, int lost) {
    return won + lost > 0 ? static_cast<float>(won) / static_cast<float>(won + lost) : 1.f;
}

// Reads only _info and the game params, so it can be called again after a change to either. A clan
// of type 0 takes requests and shows submitButton, one of type 1 is joined directly and shows
// submitOpenButton. Both need a player without a clan and with enough level and rank. The two
// buttons are switched only if both are set.
void ClanMenu::Invalidate() {
    if (!_info || !Velk::GPS) return;
    const GameParamsScript& gps = *Velk::GPS.get();
    bool hasClan = static_cast<bool>(OwnClan());
    bool requested = _info->isRequestMembership();
    bool rankOk = gps.playerRank() >= _info->minRank;
    int level = gps.playerLevel();
    bool levelOk = level >= gps.playerLevelToJoinClan;
    if (submitButton && submitOpenButton) {
        submitButton->SetActive(!hasClan && !requested && _info->clanType == 0 && levelOk && rankOk);
        submitOpenButton->SetActive(!hasClan && _info->clanType == 1 && levelOk && rankOk);
    }
    if (clanBlockLabel) {
        clanBlockLabel->object()->SetActive(!rankOk || hasClan || requested || !levelOk);
        // Several reasons can hold at once and the first is told: a request already sent, too low
        // a rank, a clan of his own, too low a level. A player in a clan whose rank is also too
        // low thus reads about the rank. With no reason the level text is set, but the label is
        // hidden.
        clanBlockLabel->SetText(Localize::T(requested ? "ui_clansubmitoklabel"
                                            : !rankOk ? "ui_yourangissmallforthisclan"
                                            : hasClan ? "ui_haveclanblocklabel"
                                                      : "ui_lvlclanblocklabel"));
    }
    SetText(clanname, fmt::format("{0} [{1}]", _info->name, _info->shortName));
    SetText(clanInfo, engine::StripMarkup(_info->home));
    SetText(clanTypeLabel, Localize::T("ui_clantypeinfo") + ListElement("ui_clantype", _info->clanType));
    SetText(rating, Localize::Format("ui_claninforating", _info->rating));
    SetText(wins, Localize::Format("ui_claninfowins", _info->wins));
    SetText(loses, Localize::Format("ui_claninfoloses", _info->loses));
    float share = WinShare(_info->wins, _info->loses);
    if (winPercentForeSprite) winPercentForeSprite->fillAmount = share;
    // Rounded, not cut: 2 won of 3 gives 67%. In the default rounding mode a half goes to the even
    // number, so 1 of 8, which is 12.5, gives 12%.
    SetText(winPercentLabel, fmt::format("{0}%", static_cast<int>(std::nearbyint(share * 100))));
    SetText(players,
            Localize::T("ui_clanplayers") + fmt::format("{0}/{1}", _info->members.size(), _info->maxMembers()));
    // The place counts from 0, so the first clan shows 1.
    SetText(topPlace, Localize::T("ui_clantopplace") + " " + std::to_string(_info->place + 1));
    SetText(minRang, Localize::T("ui_clanminrangtext") + " " + ListElement("RankName", _info->minRank));
}

void ClanMenu::ShowPage(std::size_t index) {
    for (std::size_t k = 0; k < tabs.size(); ++k)
        if (tabs[k]) tabs[k]->SetActive(k == index);
}

void ClanMenu::join(int id) {
    if (!Velk::SS) return;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanJoin), {{"cid", std::to_string(id)}},
                      JSONServerCallback(this, [this](const engine::Value& json) { onJoined(json); }));
}

// The player has joined only if the answer's type and the clan's clanType are both 1. Type 0 means
// a request was filed; other answers only select the first toggle.
void ClanMenu::onJoined(const engine::Value& json) {
    engine::Log("clans: the join answer is {}", engine::WriteJson(json));
    if (!filters.empty() && filters[0]) filters[0]->SetValue(true);
    bool joined = json.Has("type") && data::TryConvert::ToInt32(json["type"]) == 1 && _info && _info->clanType == 1;
    if (!joined) {
        // The request waits for an officer: the page shows it as sent.
        if (_info && json.Has("type") && data::TryConvert::ToInt32(json["type"]) == 0) {
            // The entry carries the id alone and stays in the held record until a load replaces
            // it. The request list is optional, so it is created before the entry is added.
            data::ClanMember me;
            me.id = Velk::GPS ? Velk::GPS->playerId : 0;
            if (!_info->requests) _info->requests.emplace();
            _info->requests->push_back(me);
            Invalidate();
        }
        return;
    }
    // Set before the player's own page opens, because MyClanMenu::Enable takes its record from the
    // game params.
    if (Velk::GPS) Velk::GPS->SetClan(_info);
    Lox2Menu::CloseTab("findclan_menu");
    Lox2Menu::CloseAndPopTab();
    Lox2Menu::OpenTab("myclan_menu", true);
}

// The request button goes at once, so a second press cannot repeat the request while the first is
// under way. The next redraw decides anew whether it shows.
void ClanMenu::onSubmitClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    if (pressed && submitButton && pressed->object() == submitButton) submitButton->SetActive(false);
    if (_info) join(_info->id);
}

// The page takes the new record without waiting and ignores the answer. The fields must be built
// before the move, which leaves info null.
void ClanMenu::updateClan(std::shared_ptr<data::ClanInfo> info) {
    if (!info || !Velk::SS) return;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::UpdateClan),
                      {{"name", info->name},
                       {"sname", info->shortName},
                       {"clan", std::to_string(info->id)},
                       {"home", info->home},
                       {"type", std::to_string(info->clanType)},
                       {"minrank", std::to_string(info->minRank)}},
                      ServerCallback(), false);
    _info = std::move(info);
    Invalidate();
}

// The type is 1 to accept a request and 2 to refuse one or remove a member. Once the answer comes,
// the cache is cleared, as it may hold the clan from before the change, and the reload fetches the
// list anew.
void ClanMenu::changeMember(int id, int type) {
    if (!Velk::SS || !_info) return;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanMemberChange),
                      {{"clan", std::to_string(_info->id)}, {"other", std::to_string(id)}, {"t", std::to_string(type)}},
                      ServerCallback(this,
                                     [this](const std::string&) {
                                         data::Clans::ClearCache();
                                         LoadAndShow();
                                     }),
                      false);
}

// Both buttons are hidden at once, so the row cannot be answered twice before the reload redraws
// it.
void ClanMenu::onYesMember(MemberItem& item) {
    changeMember(item.info.id, 1);
    if (item.yes) item.yes->SetActive(false);
    if (item.no) item.no->SetActive(false);
}

void ClanMenu::onNoMember(MemberItem& item) {
    changeMember(item.info.id, 2);
    if (item.yes) item.yes->SetActive(false);
    if (item.no) item.no->SetActive(false);
}

// Ownership is tested before myRole, so the owner gets the highest rank whatever role his entry
// carries. A row that may not be edited passes def, for which ButtonsFor grants nothing.
void ClanMenu::onMember(const engine::Ref<MemberItem>& item, bool canEdit) {
    if (!clanMemberPopup || !_info) return;
    ClanRole role = !canEdit ? ClanRole::def : _info->isOwnedByCurrentPlayer() ? ClanRole::owner : _info->myRole();
    clanMemberPopup->Show(this, item, role);
}

void ClanMenu::onEdit() {
    engine::Ref<MyClanDialog> dialog = Lox2UI::FindAndOpenDialog<MyClanDialog>("dialog_myclan");
    if (!dialog) return;
    dialog->owner = this;
    dialog->ownerComponent = this;
    dialog->SetInfo(_info);
}

void ClanMenu::onUpgrade() { Lox2UI::FindAndOpenDialog("dialog_upgradeclan"); }

void ClanMenu::onDelete() {
    if (!OwnClan()) return;
    // Copied now, because the callback clears the player's clan before it builds the request.
    int id = OwnClan()->id;
    engine::Ref<DialogConfirm> confirm = Lox2UI::FindAndOpenDialog<DialogConfirm>("dialog_confirm");
    if (!confirm) return;
    if (confirm->mainLabel) confirm->mainLabel->SetText(Localize::T("ui_clandeleteconfirm"));
    if (confirm->okLabel) confirm->okLabel->SetText(Localize::T("ys_delete"));
    confirm->cb = engine::Action(this, [this, id] {
        if (Velk::GPS) Velk::GPS->SetClan(nullptr);
        if (!Velk::SS) return;
        Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanWar), {{"clan", std::to_string(id)}},
                          ServerCallback(this, [this](const std::string&) { LoadAndShow(); }), false);
    });
}

void MyClanMenu::Describe(engine::Type<MyClanMenu>& type) {
    type.Base<ClanMenu>()
        .Field("leave", &MyClanMenu::leave)
        .Field("settingsButton", &MyClanMenu::settingsButton)
        .Field("upgradeButton", &MyClanMenu::upgradeButton)
        .Field("deleteButton", &MyClanMenu::deleteButton)
        .Message("onLeaveClick", &MyClanMenu::onLeaveClick);
}

// LoadAndShow and onLoaded branch on this flag, so it has to be set before Enable starts the first
// load.
void MyClanMenu::Wake() { _mine = true; }

// The held record is drawn at once and the load then replaces it. Without a clan an empty record
// stands in, since the page's methods do nothing while _info is null.
void MyClanMenu::Enable() {
    _info = OwnClan() ? OwnClan() : std::make_shared<data::ClanInfo>();
    Invalidate();
    LoadAndShow();
}

// The owner sees the delete button and the others the leave button. The level indexes the upgrade
// prices: with three prices the upgrade button shows at levels 0 to 2 and not at 3, nor without a
// clan config. The requests toggle needs an officer and clanType 0, the type that takes requests.
void MyClanMenu::Invalidate() {
    ClanMenu::Invalidate();
    if (!_info) return;
    ClanRole role = _info->myRole();
    bool owner = _info->isOwnedByCurrentPlayer();
    bool canAdmin = role >= ClanRole::admin || owner;
    bool canOfficer = role >= ClanRole::officer || owner;
    std::size_t upgrades = Velk::GPS && Velk::GPS->clanConfig ? Velk::GPS->clanConfig->clanUpgrades.size() : 0;
    if (settingsButton) settingsButton->SetActive(canAdmin);
    if (upgradeButton)
        upgradeButton->SetActive(canAdmin && _info->level >= 0 && static_cast<std::size_t>(_info->level) < upgrades);
    if (deleteButton) deleteButton->SetActive(owner);
    if (leave) leave->SetActive(!owner);
    if (kRequestsPage < filters.size() && filters[kRequestsPage]) {
        engine::Object& toggle = *filters[kRequestsPage]->object();
        toggle.SetActive(canOfficer && _info->clanType == 0);
        // The toggles' row takes the shown ones only; laid out anew, the requests' toggle gets a place of its own.
        if (engine::Ref<engine::Grid> grid = toggle.parent() ? toggle.parent()->Get<engine::Grid>() : nullptr)
            grid->RequestReposition();
    }
}

// The clan is given up only once the backend has answered; until then the page and the game params
// stay as they are. The clan task is removed along with it.
void MyClanMenu::onLeaveClick() {
    if (!OwnClan() || !Velk::SS) return;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanLeave), {{"cid", std::to_string(OwnClan()->id)}},
                      ServerCallback(this,
                                     [](const std::string&) {
                                         if (Velk::GPS) Velk::GPS->SetClan(nullptr);
                                         data::TaskBox::removeStory(data::TaskDesc::CLAN_TASK);
                                         Lox2Menu::CloseAndPopTab();
                                     }),
                      false);
}

void UpgradeClanDialog::Describe(engine::Type<UpgradeClanDialog>& type) {
    type.Field("textLabel", &UpgradeClanDialog::textLabel)
        .Field("priceLabel", &UpgradeClanDialog::priceLabel)
        .Message("onUpgradeClick", &UpgradeClanDialog::onUpgradeClick);
}

// The current level picks the price of the next: with prices 100 and 200, level 1 costs 200, while
// level 2 finds none and shows 0. The text tells the places after the upgrade, and _price is kept
// for onUpgradeClick.
void UpgradeClanDialog::Enable() {
    const std::shared_ptr<data::ClanInfo>& clan = OwnClan();
    if (!clan || !Velk::GPS || !Velk::GPS->clanConfig) return;
    const std::vector<int>& prices = Velk::GPS->clanConfig->clanUpgrades;
    SetText(textLabel, Localize::Format("ui_upgradeclan", clan->maxMembers() + data::ClanInfo::kPlacesPerLevel));
    _price = clan->level >= 0 && static_cast<std::size_t>(clan->level) < prices.size()
                 ? prices[static_cast<std::size_t>(clan->level)]
                 : 0;
    SetText(priceLabel, Localize::Format("ui_clan_upgrade_for", _price));
}

// Having exactly the price is enough; with less, ShowSilver is called instead of the upgrade. The
// dialog closes in either case.
void UpgradeClanDialog::onUpgradeClick() {
    if (Velk::GPS) {
        if (Velk::GPS->playerMoney < _price) {
            MainMenu::ShowSilver();
        } else {
            Velk::GPS->UpgradeClan();
        }
    }
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) modal->Close(1);
}

}  // namespace velk
