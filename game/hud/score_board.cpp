/*
 * Fills and sizes the score board from the room's player entries in Velk::BCS. ScoreBoard maps the
 * game type to one of three shared tables and shows it when enabled. That table then rebuilds its
 * rows from playersInfo on every Update until the battle ends, and records how tall they stand.
 * ScoreBoard reads that height in LateUpdate to set its own height and shrink the table if needed.
 * Rows persist between frames under a key per player, so a redraw moves and refills them rather
 * than creating them anew. A tap on a row goes up to its table, which opens the player popup.
 */
#include "game/hud/score_board.h"

#include <algorithm>
#include <cctype>

#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/player/player_script.h"
#include "game/progression/mission_box.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/popup_menu.h"

namespace velk {

namespace {
// Length of ScoreBoard::tabs, which is indexed by the number of a GameType. Init writes its slots
// without a range check, so each type named there must stay below this.
constexpr int kTableCount = 18;
const engine::Color kOwnName{1, 0.92f, 0.016f, 1};  // yellow

// A count of 0 switches off the upper limit, so only missing, unreadable or negative parts fall
// back. With defaults 0 and 0, "3;99" gives 3 and 0 for counts of 20, but 3 and 99 for counts of
// 0.
int ReadId(const std::vector<std::string>& parts, std::size_t index, int fallback, int count) {
    if (index >= parts.size()) return fallback;
    std::optional<int> value = engine::ParseInt(engine::Trim(parts[index]));
    if (!value || *value < 0 || (count > 0 && *value >= count)) return fallback;
    return *value;
}

float HeightOf(const engine::Object& object) {
    engine::Ref<engine::Widget> widget = object.Get<engine::Widget>();
    return widget ? widget->size.y : 0;
}

// Players without a backend id (offline, bots) go by their room entry.
std::string RowKey(const BattleControllerScript::PlayerInfo& p) {
    // The prefix keeps room numbers apart from backend ids: user id "7" gives "7", while room
    // entry 7 without one gives "view 7".
    if (p.pp && !p.pp->UserId().empty()) return p.pp->UserId();
    return "view " + std::to_string(p.onlineId);
}

/// A row goes by its template's name and its player's key, so that each row has a path of its own.
engine::Ref<engine::Object> NewRow(const engine::Ref<engine::Object>& rowTemplate,
                                   const engine::Ref<engine::Object>& parent, const std::string& key) {
    engine::Ref<engine::Object> row = engine::Instantiate(rowTemplate, parent);
    std::string name = row->name() + "_" + key;
    // Keys may hold a space, as in "view 12": a row named "Row" becomes "Row_view_12".
    std::ranges::replace(name, ' ', '_');
    row->SetName(name);
    return row;
}

// Without Velk::IS the defaults and the count are all 0, so any id that is not negative passes
// unchecked.
ProfileLook LookOf(const BattleControllerScript::PlayerInfo& p) {
    int defaultAva = Velk::IS ? Velk::IS->defaultAva : 0;
    int defaultTitle = Velk::IS ? Velk::IS->defaultTitul : 0;
    int count = Velk::IS ? static_cast<int>(Velk::IS->avatars.size()) : 0;
    std::string custom = p.ps ? p.ps->profileCustom : std::string();
    if (custom.empty()) custom = engine::Format("{0};{1}", defaultAva, defaultTitle);
    return ParseProfileLook(custom, defaultAva, defaultTitle, count, count);
}
}  // namespace

ProfileLook ParseProfileLook(const std::string& profCustom, int defaultAvatar, int defaultTitle, int avatarCount,
                             int titleCount) {
    if (profCustom.empty()) return {defaultAvatar, defaultTitle};
    std::vector<std::string> parts = engine::Split(profCustom, ';');
    return {ReadId(parts, 0, defaultAvatar, avatarCount), ReadId(parts, 1, defaultTitle, titleCount)};
}

int PlayerServerId(const BattleControllerScript::PlayerInfo& p) {
    if (!p.pp) return 0;
    return engine::ParseInt(p.pp->UserId()).value_or(0);
}

// The end time is on the unscaled clock, so a changed time scale does not stretch the countdown.
// The current time is cut to whole seconds: an end at 100 and a clock at 40.9 leave 60. Once the
// end has passed, the result stays 0.
int BattleSecondsLeft() {
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return 0;
    return std::max(0, Velk::BCS->gameEndTime - static_cast<int>(engine::Time::unscaledNow()));
}

void TabRow::Describe(engine::Type<TabRow>& type) {
    type.Field("rank", &TabRow::rank)
        .Field("name", &TabRow::name)
        .Field("cols", &TabRow::cols)
        .Field("current", &TabRow::current)
        .Field("ava", &TabRow::ava)
        .Field("defBackgoundSprite", &TabRow::defBackgoundSprite)
        .Field("highlightSprite", &TabRow::highlightSprite)
        .Property("isCurrent", &TabRow::isCurrent)
        .Property("serverId", [](const TabRow& row) { return row.serverId; });
}

void TabRow::SetCurrent(bool value) {
    _isCurrent = value;
    ShowObject(current, value);
}

void TabRow::HighlightTab(bool highlight) {
    ShowObject(highlightSprite, highlight);
    ShowObject(defBackgoundSprite, !highlight);
}

// The row holds no reference to its table, so it must hang somewhere below a Tab for a tap to have
// an effect.
void TabRow::OnClick() {
    if (engine::Ref<Tab> tab = engine::FindAbove<Tab>(object()->parent().get())) tab->ClickRow(*this);
}

void TabRow::Update() {
    engine::Ref<engine::Object> parent = object()->parent();
    engine::Ref<engine::Widget> own = object()->Get<engine::Widget>();
    engine::Ref<engine::Widget> around = parent ? parent->Get<engine::Widget>() : engine::Ref<engine::Widget>();
    // Compared each frame, so a row also follows its container when that is resized after the row
    // was made.
    if (own && around && own->size.x != around->size.x) own->size.x = around->size.x;
}

void TabHead::Describe(engine::Type<TabHead>& type) {
    type.Field("bg", &TabHead::bg).Field("title", &TabHead::title).Field("info", &TabHead::info);
}

void Tab::Describe(engine::Type<Tab>& type) {
    type.Field("rowTemplate", &Tab::rowTemplate)
        .Field("title", &Tab::title)
        .Field("mapname", &Tab::mapname)
        .Field("timer", &Tab::timer);
}

bool Tab::BattleRuns() { return Velk::BCS && Velk::BCS->gameProcess == GameProcess::game; }

void Tab::Start() {
    UpdateTitle();
    Initialize();
}

// The Update overrides refresh only rows and time, so mode and map are brought up to date here,
// each time the table is enabled.
void Tab::Enable() { UpdateTitle(); }

namespace {
std::string Capitalized(std::string name) {
    // The cast matters: std::toupper is undefined for a negative char, which bytes outside ASCII
    // can be.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
}  // namespace

// A battle without a joined room (a practice battle), or on a map that the locale has no name for, goes by its
// scene's name.
void Tab::UpdateTitle() {
    if (!Velk::BCS) return;
    if (title) title->SetText(Localize::T(fmt::format("gameTypeStr[{}]", static_cast<int>(Velk::BCS->gameType))));
    if (!mapname) return;
    const ObjectsHolderScript::TempMap* map = Velk::OH ? Velk::OH->tempMap.get() : nullptr;
    if (!map) return mapname->SetText(Capitalized(engine::SceneName()));
    const std::vector<std::string>& names = Localize::TT("buildinMapName");
    // Entry 0 of the list is never used: with five names, ids 1 to 4 are looked up here and 5
    // falls through to the map's own name.
    if (map->Id >= 1 && map->Id < static_cast<std::int64_t>(names.size())) {
        return mapname->SetText(names[static_cast<std::size_t>(map->Id)]);
    }
    if (map->Id >= 0 && map->Id != ObjectsHolderScript::TempMap::kNoMap && !map->mapName.empty()) {
        return mapname->SetText(Capitalized(map->mapName));
    }
    // The tutorial's mission is none of the list, whose first the look-up would give.
    data::MissionDesc mission = data::MissionBox::FindMissionById(map->missionId);
    // If the mission found carries another id, the label is emptied rather than showing a wrong
    // title.
    mapname->SetText(mission.id == map->missionId ? mission.title : std::string());
}

void Tab::UpdateTimer() {
    if (timer) timer->SetText(MinutesSeconds(BattleRuns() ? BattleSecondsLeft() : 0));
}

// The player popup "UserPopup" of the screens above the HUD, found by name, for another player's row.
void Tab::ClickRow(TabRow& tabRow) {
    // The own row is recognised by its displayed name, so the label must hold the plain player
    // name without decoration.
    if (!tabRow.name || (Velk::GPS && tabRow.name->text() == Velk::GPS->playerName)) return;
    engine::Ref<UIPopupMenu> popup = Lox2UI::Find<UIPopupMenu>("UserPopup");
    if (!popup) return;
    // Opened first, since only an active object hears the message; a tap that has just closed it keeps it closed.
    engine::Ref<engine::Object> owner(tabRow.object());
    popup->Popup(owner);
    if (popup->object()->activeSelf()) popup->object()->Send("Show", owner, tabRow.serverId, tabRow.name->text());
}

void Tab::FillCommon(TabRow& row, const BattleControllerScript::PlayerInfo& p) const {
    row.serverId = PlayerServerId(p);
    if (row.name) row.name->SetText(p.Name);
    // A player without a `ps` counts as dead while the battle runs; outside it nobody is
    // highlighted.
    row.HighlightTab(BattleRuns() && (!p.ps || p.ps->dead));
    ProfileLook look = LookOf(p);
    if (row.ava) SetSpriteIfFound(*row.ava, std::to_string(look.avatar));
    if (!row.cols.empty() && row.cols[0]) {
        // The level is passed one higher, so a stored 0 asks for the title of level 1.
        row.cols[0]->SetText(Velk::GPS ? Velk::GPS->GetTitul(look.title, p.Level + 1) : std::string());
    }
    bool own = p.ps && p.ps->type == 0 && !p.ps->bot;
    // Set both ways on every pass, because rows are reused. This test rests on `ps`, whereas the
    // callers' SetCurrent rests on `pp`; both leave out bots.
    if (row.name) row.name->color = own ? kOwnName : engine::kWhite;
}

void SingleTab::Describe(engine::Type<SingleTab>& type) {
    type.Base<Tab>().Field("headerTemplate", &SingleTab::headerTemplate).Field("grid", &SingleTab::grid);
}

void DmTab::Describe(engine::Type<DmTab>& type) {
    type.Base<SingleTab>().Property("rowCount", [](const DmTab& tab) { return static_cast<int>(tab.rowCount()); });
}

void DmTab::Initialize() { UpdateColumn(); }

void DmTab::Update() {
    // Once the battle has ended the rows freeze, so the final result stays as last drawn even if
    // players leave the room.
    if (!Velk::BCS || Velk::BCS->gameProcess == GameProcess::end) return;
    UpdateColumn();
    UpdateTimer();
}

// Starts from a copy of all known rows and strikes out each one still in use; whatever remains
// belongs to players who are gone and is destroyed. A player whose Team turns to -2 is skipped
// before the strike-out, so he loses his row too.
void DmTab::UpdateColumn() {
    if (!grid || !Velk::BCS) return;
    std::map<std::string, engine::Ref<engine::Object>> left = _dict;
    float y = 0;
    for (const auto& info : Velk::BCS->playersInfo) {
        if (!info || info->Team == -2) continue;
        std::string key = RowKey(*info);
        engine::Ref<engine::Object>& row = _dict[key];
        if (!row && rowTemplate) {
            row = NewRow(rowTemplate, grid, key);
            row->SetActive(true);
        }
        if (!row) continue;
        left.erase(key);
        row->SetLocalPosition({0, y, 0});
        if (engine::Ref<TabRow> tabRow = row->Get<TabRow>()) {
            FillCommon(*tabRow, *info);
            tabRow->SetCurrent(info->pp && info->pp->IsLocal() && !(info->ps && info->ps->bot));
            FillCols(*tabRow, *info);
        }
        // One unit separates the rows: three rows 30 high stand at 0, 31 and 62 and end at 93.
        // With a top inset of 40 on the grid, the content height is 133.
        y += HeightOf(*row) + 1;
    }
    engine::Ref<engine::Widget> rows = grid->Get<engine::Widget>();
    _contentHeight = (rows ? rows->top.value_or(0) : 0) + y;
    // Walks the copy, so erasing from _dict does not disturb the loop.
    for (const auto& [key, row] : left) {
        if (row) engine::Destroy(row);
        _dict.erase(key);
    }
}

void DmTab::FillCols(TabRow& row, const BattleControllerScript::PlayerInfo& p) {
    auto set = [&](std::size_t i, int value) {
        if (i < row.cols.size() && row.cols[i]) row.cols[i]->SetText(std::to_string(value));
    };
    set(2, p.Frags);
    set(3, p.Deaths);
    set(4, p.Help);
}

void SurvTab::Describe(engine::Type<SurvTab>& type) { type.Base<DmTab>(); }

// Kills replace frags in column 2, and column 4 is not written, so a label there keeps its text.
void SurvTab::FillCols(TabRow& row, const BattleControllerScript::PlayerInfo& p) {
    if (row.cols.size() > 2 && row.cols[2]) row.cols[2]->SetText(std::to_string(p.Kills));
    if (row.cols.size() > 3 && row.cols[3]) row.cols[3]->SetText(std::to_string(p.Deaths));
}

void TeamTab::Describe(engine::Type<TeamTab>& type) {
    type.Base<Tab>().Field("grids", &TeamTab::_grids).Field("headrows", &TeamTab::_headrows);
}

void TeamTab::Initialize() { UpdateCoulumns(); }

void TeamTab::Update() {
    if (!Velk::BCS || Velk::BCS->gameProcess == GameProcess::end) return;
    UpdateCoulumns();
    UpdateTimer();
}

void TeamTab::UpdateCoulumns() {
    // Each column can only raise this maximum, so without the reset the board could never become
    // shorter again.
    _contentHeight = 0;
    for (int j = 0; j < 2; ++j) {
        if (!engine::IsIndexOf(_grids, j) || !_grids[static_cast<std::size_t>(j)]) continue;
        UpdateColumn(*_grids[static_cast<std::size_t>(j)], j);
        if (engine::IsIndexOf(_headrows, j) && _headrows[static_cast<std::size_t>(j)]) {
            TabHead& head = *_headrows[static_cast<std::size_t>(j)];
            if (head.title) head.title->SetText(Localize::T(fmt::format("teamName[{}]", j)));
            int score = Velk::BCS ? Velk::BCS->teamScore[static_cast<std::size_t>(j)] : 0;
            if (head.info) head.info->SetText(std::to_string(score));
        }
    }
}

// Unlike DmTab, rows without a player are hidden, not destroyed, and shown again when the same key
// returns to this team. Only children with a TabRow are considered, so other objects in the
// container, such as a head, are left alone.
void TeamTab::UpdateColumn(engine::Object& container, int j) {
    if (!Velk::BCS) return;
    std::vector<engine::Ref<engine::Object>> left;
    for (const engine::Ref<engine::Object>& child : container.children()) {
        if (child->Get<TabRow>()) left.push_back(child);
    }
    float y = 0;
    if (engine::IsIndexOf(_headrows, j) && _headrows[static_cast<std::size_t>(j)]) {
        // Rows start below the head and touch each other: after a head of 40, rows of 30 stand at
        // 41 and 71.
        y = HeightOf(*_headrows[static_cast<std::size_t>(j)]->object()) + 1;
    }
    for (const auto& info : Velk::BCS->playersInfo) {
        if (!info || info->Team != j) continue;
        std::string key = RowKey(*info);
        engine::Ref<engine::Object>& row = _rows[key];
        // After a change of team the known row still hangs in the other column. A new one is made
        // here, and the other column's pass hides the old one, since no player claims it there.
        if (!row || row->parent().get() != &container) {
            if (!rowTemplate) continue;
            row = NewRow(rowTemplate, engine::Ref<engine::Object>(&container), key);
        }
        row->SetLocalPosition({0, y, 0});
        std::erase(left, row);
        if (engine::Ref<TabRow> tabRow = row->Get<TabRow>()) FillRow(*tabRow, *info);
        ShowObject(row, true);
        y += HeightOf(*row);
    }
    _contentHeight = std::max(_contentHeight, y);
    for (const engine::Ref<engine::Object>& row : left) ShowObject(row, false);
}

void TeamTab::FillRow(TabRow& row, const BattleControllerScript::PlayerInfo& p) {
    FillCommon(row, p);
    row.SetCurrent(p.pp && p.pp->IsLocal() && !(p.ps && p.ps->bot));
    auto set = [&](std::size_t i, int value) {
        if (i < row.cols.size() && row.cols[i]) row.cols[i]->SetText(std::to_string(value));
    };
    set(2, p.Frags);
    set(3, p.Deaths);
    set(4, p.Help);
}

// With chrome 100 and room 400, content of 400 gets scale 0.75 and height 400. Content of 1000
// would need 0.3, is held at 0.5 and the height is capped at 400. Empty content returns early,
// before the division, with the chrome alone as height.
BoardFit FitBoard(float content, float chrome, float room) {
    if (content <= 0 || chrome + content <= room) return {chrome + std::max(content, 0.f), 1};
    float scale = std::max(kSmallestTableScale, (room - chrome) / content);
    return {std::min(room, chrome + content * scale), scale};
}

void ScoreBoard::Describe(engine::Type<ScoreBoard>& type) {
    type.Field("dm", &ScoreBoard::dm)
        .Field("survival", &ScoreBoard::survival)
        .Field("team", &ScoreBoard::team)
        .Field("bottomMargin", &ScoreBoard::bottomMargin);
}

// Several game types share a table, so all three are hidden here and BeginGame shows the chosen
// one. Slots left unset hold no table. Filling `tabs` also marks the set-up as done.
void ScoreBoard::Init() {
    tabs.assign(kTableCount, {});
    auto put = [&](GameType type, const engine::Ref<Tab>& tab) { tabs[static_cast<std::size_t>(type)] = tab; };
    put(GameType::survival, survival);
    put(GameType::shooter, dm);
    tabs[3] = survival;
    for (GameType type : {GameType::teams, GameType::captureTheFlag, GameType::dominating, GameType::bomb,
                          GameType::clanwar, GameType::snipers, GameType::duel}) {
        put(type, team);
    }
    for (GameType type : {GameType::mission, GameType::gungame, GameType::knives, GameType::bunnyhop, GameType::random,
                          GameType::battleroyale, GameType::shootingRange}) {
        put(type, dm);
    }
    for (const engine::Ref<Tab>& tab : {dm, survival, team}) {
        if (tab) ShowObject(tab->object(), false);
    }
}

void ScoreBoard::Start() {
    // BeginGame may have run Init already; a second run would hide the table it has just shown.
    if (tabs.empty()) Init();
}

void ScoreBoard::Enable() { BeginGame(); }

void ScoreBoard::LateUpdate() { FitToTable(); }

// The board hangs from its top inset; its table's own insets are the heading above the rows and the margin below.
void ScoreBoard::FitToTable() {
    engine::Ref<engine::Widget> board = object()->Get<engine::Widget>();
    engine::Ref<engine::Widget> table = _tab ? _tab->object()->Get<engine::Widget>() : nullptr;
    engine::Ref<engine::UiRoot> root = engine::FindAbove<engine::UiRoot>(object());
    if (!board || !table || !root) return;
    float chrome = table->top.value_or(0) + table->bottom.value_or(0);
    // For a root 1080 high, a top inset of 100 and the margin of 148, 832 units remain.
    float room = root->size.y - board->top.value_or(0) - bottomMargin;
    BoardFit fit = FitBoard(_tab->contentHeight(), chrome, room);
    board->size.y = fit.height;
    engine::Vec3 scale{fit.scale, fit.scale, 1};
    if (_tab->object()->localScale() != scale) _tab->object()->SetLocalScale(scale);
}

void ScoreBoard::BeginGame() {
    if (tabs.empty()) Init();
    if (!Velk::BCS) return;
    if (Velk::BCS->tutorialGO) return Velk::BCS->ExitGame();
    // The old table is hidden before the new one is shown, because both are often the same object;
    // the other way round it would end up hidden.
    if (_tab) ShowObject(_tab->object(), false);
    int type = static_cast<int>(Velk::BCS->gameType);
    // A game type outside the list leaves no table, and FitToTable then does nothing.
    _tab = engine::IsIndexOf(tabs, type) ? tabs[static_cast<std::size_t>(type)] : engine::Ref<Tab>();
    if (_tab) ShowObject(_tab->object(), true);
}

}  // namespace velk
