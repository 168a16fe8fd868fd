/*
 * Loads clan lists by filter or searched text, shows them as rows, and lets a player without a
 * clan found one. The selectors' values are stored in the list tab first and sent with its next
 * request; the answer is parsed, kept and turned into rows, and a clicked row goes back up to the
 * tab, which opens the clan's page. The settings dialog checks what was typed and hands a record
 * to its owner, which founds a new clan or updates an existing one. Both an accepted join request
 * and a successful founding set the player's clan before the own clan page is opened.
 */
#include "game/social/clans/find_clan_menu.h"

#include "engine/assets/templates.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_input.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/head_panel.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/selectors.h"

namespace velk {

namespace {

// These are values of "err" in the answer to a founding request; any other value gets the general
// failure text.
constexpr int kTagBusy = 2;
constexpr int kNoMoney = 1;

// Counts decoded characters, not bytes: a tag of three Cyrillic letters takes six bytes in UTF-8
// but counts as 3, so the length limits treat scripts alike.
std::size_t Characters(std::string_view text) { return engine::DecodeUtf8(text).size(); }

// Without a server script the request is dropped and the answer callback does not run, so the
// caller's state stays as it was.
void Request(ServerRequestCode code, services::wire::RequestFields fields, JSONServerCallback answer) {
    if (Velk::SS) Velk::SS->Request(static_cast<int>(code), std::move(fields), std::move(answer));
}

}  // namespace

void ClanItem::Describe(engine::Type<ClanItem>& type) {
    type.Field("titleLabel", &ClanItem::titleLabel)
        .Field("tagLabel", &ClanItem::tagLabel)
        .Field("ratingLabel", &ClanItem::ratingLabel)
        .Field("playersLabel", &ClanItem::playersLabel)
        .Message("OnClick", &ClanItem::OnClick);
}

// The row holds no pointer to its list but looks for one among its parents, so it must be
// instantiated beneath a ClansListTab for a click to do anything.
void ClanItem::OnClick() {
    if (engine::Ref<ClansListTab> list = object()->GetInParents<ClansListTab>()) list->onItemClick(*this);
}

void ClansListTab::Describe(engine::Type<ClansListTab>& type) {
    type.Field("container", &ClansListTab::container)
        .Field("rows", &ClansListTab::rows)
        .Field("emptyLabel", &ClansListTab::emptyLabel)
        .Field("itemTemplate", &ClansListTab::itemTemplate)
        .Message("onScroll", &ClansListTab::onScroll);
}

void ClansListTab::Start() {
    if (container) container->dragFinished.Add(this, [this] { onScroll(); });
}

// Clearing `valid` lets Update rebuild the rows from the clans already held while the new request
// is on its way.
void ClansListTab::Enable() {
    valid = false;
    LoadItems();
}

// Until a first answer was read `loaded` is false, which keeps the empty label from claiming that
// there are no clans before that is known.
void ClansListTab::Update() {
    if (!valid && loaded) Invalidate();
}

// Only stores the values; nothing is requested until LoadItems runs. An index of -1 stands for no
// restriction.
void ClansListTab::Filter(int typeIndex, int rankIndex, bool accept) {
    _clanType = typeIndex;
    _rankType = rankIndex;
    _accept = accept;
}

// A field is left out when its filter is unset. Filter(1, 3, true) leads to type "1", rank "3" and
// accept "1", while (-1, -1, false) sends no fields at all.
void ClansListTab::LoadItems() {
    services::wire::RequestFields fields;
    if (_clanType != -1) fields["type"] = std::to_string(_clanType);
    if (_rankType != -1) fields["rank"] = std::to_string(_rankType);
    if (_accept) fields["accept"] = "1";
    Request(ServerRequestCode::ClanList, fields,
            JSONServerCallback(this, [this](const engine::Value& json) { onLoaded(json); }));
}

// A search sends the text alone, without the stored filters. Its answer replaces the list through
// the same onLoaded, and the filters apply again with the next LoadItems.
void ClansListTab::Find(const std::string& text) {
    Request(ServerRequestCode::ClanList, {{"find", text}},
            JSONServerCallback(this, [this](const engine::Value& json) { onLoaded(json); }));
}

// An answer that cannot be parsed leaves the previous clans and rows in place. `visibleLimit` is
// not reset here, so a limit raised by scrolling also holds for the next list.
void ClansListTab::onLoaded(const engine::Value& response) {
    if (container) container->ResetPosition();
    std::optional<std::vector<std::shared_ptr<data::ClanInfo>>> parsed = data::Clans::parse(response["items"]);
    if (!parsed) return engine::LogError("clans: the clan list cannot be read");
    items = std::move(*parsed);
    loaded = true;
    // Cleared before the rebuild because Invalidate sets it only at its end: if that returns
    // early, Update tries again.
    valid = false;
    Invalidate();
    if (container) container->ResetPosition();
}

// With 250 clans the first drag raises the limit from 100 to 200 and the second to 300, which
// shows them all; a third changes nothing, since 250 <= 300. While a rebuild is pending the limit
// does not grow.
void ClansListTab::onScroll() {
    if (!valid || static_cast<int>(items.size()) <= visibleLimit) return;
    visibleLimit += kRowsStep;
    valid = false;
    Invalidate();
}

// Rows are reused by clan id: a clan that is still listed keeps its object and gets new texts, a
// new clan gets a fresh instance, and the rows of clans no longer shown are destroyed.
void ClansListTab::Invalidate() {
    if (!rows) return;
    engine::Ref<engine::Object> original = engine::LoadTemplate(itemTemplate);
    if (!original) return engine::LogError("clans: no clan row {}", itemTemplate);
    std::map<int, engine::Ref<engine::Object>> kept;
    // The limit is raised to at least 0 before the cast, since a negative number would become a
    // huge unsigned one and show everything.
    std::size_t shown = std::min(items.size(), static_cast<std::size_t>(std::max(visibleLimit, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
        const std::shared_ptr<data::ClanInfo>& clan = items[i];
        // Testing with contains first keeps operator[] from adding an empty entry for an unknown
        // clan.
        engine::Ref<engine::Object> row = _hash.contains(clan->id) ? _hash[clan->id] : engine::Ref<engine::Object>();
        if (!row) row = engine::Instantiate(original, rows);
        row->SetActive(true);
        // The padded position makes the order by name equal the answer order: "000002" sorts
        // before "000010", whereas "2" would sort after "10".
        row->SetName(fmt::format("{:06}", i));
        kept[clan->id] = row;
        engine::Ref<ClanItem> item = row->Get<ClanItem>();
        if (!item) continue;
        item->id = clan->id;
        item->info = clan;
        if (item->titleLabel) item->titleLabel->SetText(fmt::format("{0}. {1}", i + 1, clan->name));
        if (item->tagLabel) item->tagLabel->SetText(fmt::format("[{0}]", engine::ToUpper(clan->shortName)));
        if (item->playersLabel) item->playersLabel->SetText(fmt::format("{0}/{1}", clan->players, clan->maxMembers()));
        if (item->ratingLabel) item->ratingLabel->SetText(std::to_string(clan->rating));
    }
    // Must run before `_hash` is replaced, as the old map is what still refers to the rows that
    // were not kept.
    for (auto& [id, row] : _hash) {
        if (kept.contains(id) || !row) continue;
        row->SetActive(false);
        engine::Destroy(row);
    }
    _hash = std::move(kept);
    if (emptyLabel) emptyLabel->SetActive(items.empty());
    if (engine::Ref<engine::Grid> grid = rows->Get<engine::Grid>()) grid->RequestReposition();
    valid = true;
}

// The own clan opens the player's own page with its management; any other clan's record goes to
// the general page. A row that was never filled has no record and is ignored.
void ClansListTab::onItemClick(const ClanItem& item) {
    if (!item.info) return;
    if (Velk::GPS && Velk::GPS->clanId() == item.id) {
        Lox2Menu::OpenTab("myclan_menu", true);
        return;
    }
    if (engine::Ref<ClanMenu> page = Lox2Menu::OpenTab<ClanMenu>("otherclan_menu", true)) page->Show(item.info);
}

void FindClanMenu::Describe(engine::Type<FindClanMenu>& type) {
    type.Field("findInput", &FindClanMenu::findInput)
        .Field("typeFilter", &FindClanMenu::typeFilter)
        .Field("rangFilter", &FindClanMenu::rangFilter)
        .Field("clansTab", &FindClanMenu::clansTab)
        .Message("onFindClick", &FindClanMenu::onFindClick)
        .Message("onChangeTypeClick", &FindClanMenu::onChangeTypeClick)
        .Message("onChangeRangClick", &FindClanMenu::onChangeRangClick)
        .Message("onCreateClanClick", &FindClanMenu::onCreateClanClick);
}

// The change handlers are added after both PreSet calls, so setting the starting values cannot
// trigger a request through them. SetFilter then has to precede LoadItems, which sends what the
// tab has stored.
void FindClanMenu::Start() {
    if (typeFilter) typeFilter->PreSet(1, Localize::TT("ui_clantype"));
    if (rangFilter) rangFilter->PreSet(Velk::GPS ? Velk::GPS->playerRank() : 0, Localize::TT("RankName"));
    if (typeFilter) typeFilter->onChange.Add(this, [this] { onChangeTypeClick(); });
    if (rangFilter) rangFilter->onChange.Add(this, [this] { onChangeRangClick(); });
    SetFilter();
    if (clansTab) clansTab->LoadItems();
}

// The filters are passed on at each enabling, but the check for an accepted request is skipped
// when the head panel's `currentHistoryPop` is this page. The check takes the answer as raw text
// because it may be a bare "1" instead of a clan.
void FindClanMenu::Enable() {
    SetFilter();
    if (HeadPanel::currentHistoryPop() == engine::Ref<engine::Object>(object())) return;
    if (Velk::SS)
        Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanRequestCheck), {},
                          ServerCallback(this, [this](const std::string& answer) { onCheckReq(answer); }), false);
}

// A missing selector gives -1, which the tab takes as no restriction. Lists filtered from this
// page always carry the accept flag.
void FindClanMenu::SetFilter() {
    if (clansTab) clansTab->Filter(typeFilter ? typeFilter->index() : -1, rangFilter ? rangFilter->index() : -1, true);
}

// A "1" ends the check with nothing changed; anything else has to parse as the clan that accepted
// the player. The clan is set before the tab opens, so that the own clan page already finds it.
void FindClanMenu::onCheckReq(const std::string& json) {
    if (engine::Trim(json) == "1") return;
    std::optional<engine::Value> clan = engine::ParseJson(json);
    std::shared_ptr<data::ClanInfo> record = clan ? data::Clans::parseClan(*clan) : nullptr;
    if (!record) return engine::LogError("clans: the accepted request's clan cannot be read");
    Lox2UI::MessageBox(Localize::T("ui_yourclanrequestaccepted"), {});
    if (Velk::GPS) Velk::GPS->SetClan(record);
    Lox2Menu::OpenTab("myclan_menu", true);
}

void FindClanMenu::onFindClick() {
    if (clansTab && findInput) clansTab->Find(std::string(engine::Trim(findInput->value())));
}

// The new values must reach the tab before LoadItems, or the request would go out with the
// previous filters.
void FindClanMenu::onChangeTypeClick() {
    SetFilter();
    if (clansTab) clansTab->LoadItems();
}

void FindClanMenu::onChangeRangClick() { onChangeTypeClick(); }

// `owner` is the raw interface that gets called, and `ownerComponent` is the reference the dialog
// tests before it does so; both have to be set to the same object. SetInfo(nullptr) also clears
// what an earlier opening left in the fields.
void FindClanMenu::onCreateClanClick() {
    engine::Ref<MyClanDialog> dialog = Lox2UI::FindAndOpenDialog<MyClanDialog>("dialog_myclan");
    if (!dialog) return;
    dialog->owner = this;
    dialog->ownerComponent = this;
    dialog->SetInfo(nullptr);
}

// Only sends the settings, with numbers written as text. The player's record is built from the
// answer in onCreated, not from `info`.
void FindClanMenu::createClan(const data::ClanInfo& info) {
    Request(ServerRequestCode::ClanCreate,
            {{"name", info.name},
             {"sname", info.shortName},
             {"home", info.home},
             {"type", std::to_string(info.clanType)},
             {"minrank", std::to_string(info.minRank)}},
            JSONServerCallback(this, [this](const engine::Value& answer) { onCreated(answer); }));
}

// A nonzero "r" means success, but the clan is accepted only with a readable, nonzero "cid";
// otherwise the player sees the general failure and nothing is stored.
void FindClanMenu::onCreated(const engine::Value& answer) {
    engine::Log("clans: the founding answer is {}", engine::WriteJson(answer));
    if (data::TryConvert::ToInt32(answer["r"]) != 0) {
        std::string cid = answer.Has("cid") ? answer["cid"].ToString() : "0";
        std::optional<int> id = data::TryConvert::StrictInt32(answer["cid"]);
        if (!id || cid == "0" || *id == 0) return Lox2UI::MessageBox(Localize::T("clan_fail_new"), {});
        auto record = std::make_shared<data::ClanInfo>();
        record->id = *id;
        record->owner = Velk::GPS ? Velk::GPS->playerId : 0;
        record->name = answer["name"].ToString();
        record->shortName = answer["sname"].ToString();
        record->clanType = data::TryConvert::ToInt32(answer["type"]);
        record->home = answer["home"].ToString();
        data::Clans::register_(record);
        if (Velk::GPS) {
            Velk::GPS->SetClan(record);
            // The local balance drops by the founding price only if "r" is the text "1"; a number
            // 1 or another nonzero value leaves it unchanged.
            if (answer["r"].isText() && answer["r"].AsText() == "1")
                Velk::GPS->playerMoney -= Velk::GPS->clanCreatePrice;
        }
        Lox2Menu::OpenTab("myclan_menu", true);
        return;
    }
    int error = data::TryConvert::ToInt32(answer["err"]);
    Lox2UI::MessageBox(Localize::T(error == kTagBusy   ? "ui_tagbusy"
                                   : error == kNoMoney ? "no_money"
                                                       : "clan_fail_new"),
                       {});
}

// Reports the first fault found, so the order decides what the player reads: a six-character tag
// gives "ui_errorclanmaxtag", a two-character one "ui_inputnametag", before any look at taken tags
// or the link.
std::string ClanSettingsFault(std::string_view name, std::string_view tag, std::string_view home,
                              const data::ClanInfo* edited) {
    if (Characters(tag) > MyClanDialog::kLongestTag) return "ui_errorclanmaxtag";
    if (Characters(tag) < MyClanDialog::kShortest || Characters(name) < MyClanDialog::kShortest)
        return "ui_inputnametag";
    // The comparison is exact, so changing only the case of the tag counts as a new tag and is
    // checked.
    bool keepsTag = edited && edited->id != 0 && edited->shortName == tag;
    if (!keepsTag && !data::Clans::checkShortName(tag)) return "ui_tagbusy";
    if (Velk::SN && !Velk::SN->checkGroupLink(home)) return "clan_url_default";
    return "";
}

void MyClanDialog::Describe(engine::Type<MyClanDialog>& type) {
    type.Field("title", &MyClanDialog::title)
        .Field("shortName", &MyClanDialog::shortName)
        .Field("home", &MyClanDialog::home)
        .Field("typeClan", &MyClanDialog::typeClan)
        .Field("needRang", &MyClanDialog::needRang)
        .Field("create", &MyClanDialog::create)
        .Field("save", &MyClanDialog::save)
        .Field("createLabel", &MyClanDialog::createLabel)
        .Message("onJoin", &MyClanDialog::onJoin);
}

void MyClanDialog::Start() {
    if (shortName) shortName->maxLength = static_cast<int>(kLongestTag);
    Init();
}

// Start and SetInfo both call this, in either order. Without the guard a Start that comes after
// SetInfo would preset the selectors again and lose the edited clan's values.
void MyClanDialog::Init() {
    if (_init) return;
    _init = true;
    const std::vector<std::string>& ranks = Localize::TT("RankName");
    std::vector<std::string> rankName;
    int count = Velk::GPS ? Velk::GPS->ratingRankMax() + 1 : 0;
    // Names are taken from position 1 on, so selector index 0 stands for rank 1. With a
    // `ratingRankMax` of 9 the names 1 to 10 are added, or fewer if the locale's list is shorter.
    for (int i = 1; i <= count && static_cast<std::size_t>(i) < ranks.size(); ++i)
        rankName.push_back(ranks[static_cast<std::size_t>(i)]);
    if (needRang) needRang->PreSet(0, rankName);
    if (typeClan) typeClan->PreSet(1, Localize::TT("ui_clantype"));
}

// Init comes first so that the selectors have their options before an index is set. A record with
// id 0 still fills the fields but shows the create button, as only a nonzero id counts as editing.
void MyClanDialog::SetInfo(std::shared_ptr<data::ClanInfo> value) {
    Init();
    _info = std::move(value);
    bool editing = _info && _info->id != 0;
    if (save) save->SetActive(editing);
    if (create) create->SetActive(!editing);
    if (createLabel) createLabel->SetText(Localize::Format("createForX", Velk::GPS ? Velk::GPS->clanCreatePrice : 0));
    if (!_info) {
        if (title) title->SetValue("");
        if (shortName) shortName->SetValue("");
        if (home) home->SetValue("");
        if (typeClan) typeClan->SetIndex(1);
        if (needRang) needRang->SetIndex(0);
        return;
    }
    if (title) title->SetValue(_info->name);
    if (shortName) shortName->SetValue(_info->shortName);
    if (home) home->SetValue(_info->home);
    if (typeClan) typeClan->SetIndex(_info->clanType);
    // Ranks count from 1 and the selector from 0: a `minRank` of 4 selects index 3, and onJoin
    // adds the 1 back.
    if (needRang) needRang->SetIndex(_info->minRank - 1);
}

// Serves both the create and the save mode. A fault is shown in a message and leaves the dialog
// open with the typed text.
void MyClanDialog::onJoin() {
    std::string name(engine::Trim(title ? title->value() : ""));
    std::string tag(engine::Trim(shortName ? shortName->value() : ""));
    std::string link(engine::Trim(home ? home->value() : ""));
    std::string fault = ClanSettingsFault(name, tag, link, _info.get());
    if (!fault.empty()) return Lox2UI::MessageBox(Localize::T(fault), {});
    bool editing = _info && _info->id != 0;
    // When editing, the settings are written into the very record given to SetInfo, so whoever
    // shares it sees them before updateClan is called.
    std::shared_ptr<data::ClanInfo> record = editing ? _info : std::make_shared<data::ClanInfo>();
    record->name = name;
    record->shortName = tag;
    record->home = link;
    // A selector without a choice may give -1; it is raised to 0, so the type is never negative
    // and the rank below is at least 1.
    record->clanType = typeClan ? std::max(typeClan->index(), 0) : 0;
    record->minRank = (needRang ? std::max(needRang->index(), 0) : 0) + 1;
    if (editing) {
        if (owner && ownerComponent) owner->updateClan(record);
    } else {
        // IClanMenu offers only updateClan, so founding needs the finder itself. With another
        // owner the method returns here and the dialog stays open.
        auto* finder = dynamic_cast<FindClanMenu*>(owner);
        if (!finder || !ownerComponent) return;
        finder->createClan(*record);
    }
    // Closes once the record is handed over, without waiting for the server; a refused founding is
    // reported later by onCreated.
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) modal->Close(1);
}

}  // namespace velk
