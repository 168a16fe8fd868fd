/*
 * Keeps the two team lists in step with the battle's player records and turns a choice of team
 * into an entry or a team change. Each Update matches rows to records, counts the teams and from
 * those counts decides which join buttons show; once the choice time has run out it picks a team
 * itself. Button and timer both end in Join, which moves an existing pawn or starts EnterGame to
 * wait for the network. RandomTeam works on the counts of the last Update, so they are as old as
 * that pass.
 */
#include "game/hud/menus/team_start_menu.h"

#include <charconv>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/team_controllers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

constexpr engine::Color kCurrent{1, 0.72f, 0.11f, 1};  // the accent, for the own row

// A missing child or one without a label is skipped, so a row template may leave out texts it does
// not show.
void SetText(engine::Object& row, std::string_view child, const std::string& text) {
    if (engine::Ref<engine::Object> found = row.FindDescendant(child)) {
        if (engine::Ref<engine::Label> label = found->Get<engine::Label>()) label->SetText(text);
    }
}

// The key of a player's row in _dict. It has to differ between players, since two records with one
// id would fill the same row in turn.
int ServerId(const BattleControllerScript::PlayerInfo& record) { return record.serverId; }

const std::string* ProfileText(const BattleControllerScript::PlayerInfo& record) { return &record.profCustom; }

// The team choice's row is plain content with no component of its own: its avatar, level, league, name and title are
// found and filled by child name. The score board's TabRow does not fit it: that row has score columns, stretches to
// its table and opens a player's details on a click.
void FillRow(engine::Object& row, const BattleControllerScript::PlayerInfo& record) {
    SetText(row, "name", record.Name);
    // A negative onlineId never counts as the own player, so a record without a valid id is not
    // highlighted even if the local id is negative too.
    bool current = Velk::BCS && record.onlineId >= 0 && record.onlineId == Velk::BCS->playerOnlineId();
    if (engine::Ref<engine::Object> name = row.FindDescendant("name")) {
        if (engine::Ref<engine::Label> label = name->Get<engine::Label>()) {
            label->color = current ? kCurrent : engine::kWhite;
        }
    }
    int defaultAvatar = Velk::IS ? Velk::IS->defaultAva : 0;
    int defaultTitle = Velk::IS ? Velk::IS->defaultTitul : 0;
    TeamStartMenu::Profile profile = TeamStartMenu::ParseProfile(ProfileText(record), defaultAvatar, defaultTitle);
    std::string title = Velk::GPS ? Velk::GPS->GetTitul(profile.title, record.Level + 1) : std::string();
    SetText(row, "title", title);
    // Level counts from 0 and is shown from 1: a stored 4 reads "5", and the title above is looked
    // up with the same 5.
    SetText(row, "level", std::to_string(record.Level + 1));
    if (engine::Ref<engine::Object> avatar = row.FindDescendant("avatar")) {
        engine::Ref<engine::Sprite> sprite = avatar->Get<engine::Sprite>();
        bool known = sprite && sprite->atlas && sprite->atlas->Find(profile.avatar);
        if (known) sprite->sprite = profile.avatar;
        // An avatar the atlas does not hold hides the whole picture, so the row does not go on
        // showing the sprite it had before.
        avatar->SetActive(known);
    }
    if (engine::Ref<engine::Object> rank = row.FindDescendant("rank")) {
        engine::Ref<engine::UiTexture> picture = rank->Get<engine::UiTexture>();
        if (picture) picture->texture = Velk::RM.ligaTexForRating(record.rating);
        rank->SetActive(picture && picture->texture);
    }
}

}  // namespace

void TeamShortList::Describe(engine::Type<TeamShortList>& type) {
    type.Field("bg", &TeamShortList::bg)
        .Field("title", &TeamShortList::title)
        .Field("join", &TeamShortList::join)
        .Field("grid", &TeamShortList::grid);
}

void TeamStartMenu::Describe(engine::Type<TeamStartMenu>& type) {
    type.Base<Lox2MenuBase>()
        .Field("teams", &TeamStartMenu::teams)
        .Field("rowTemplate", &TeamStartMenu::rowTemplate)
        .Field("_randomTeamTime", &TeamStartMenu::_randomTeamTime)
        .Message("OnJoinTeam", &TeamStartMenu::OnJoinTeam)
        .Message("JoinRandomTeam", &TeamStartMenu::JoinRandomTeam);
}

TeamStartMenu::Profile TeamStartMenu::ParseProfile(const std::string* text, int defaultAvatar, int defaultTitle) {
    std::vector<std::string> parts = text ? engine::Split(*text, ';') : std::vector<std::string>{};
    Profile profile{std::to_string(defaultAvatar), defaultTitle};
    if (!parts.empty() && !parts[0].empty()) profile.avatar = parts[0];
    if (parts.size() > 1 && !parts[1].empty()) {
        const std::string& title = parts[1];
        int value = 0;
        auto [end, error] = std::from_chars(title.data(), title.data() + title.size(), value);
        // The number must fill the whole part: "12" gives 12, while "12x" stops before the x and
        // gives 0, as does a value too large for an int.
        profile.title = error == std::errc() && end == title.data() + title.size() ? value : 0;
    }
    return profile;
}

bool TeamStartMenu::MayJoin(int team, std::array<int, 2> counts, int pawnTeam, bool hasPawn) {
    int other = 1 - team;
    // Positive when `team` is the larger one. At 2 to 2 a newcomer may join either side, but a
    // player with a pawn may not switch, as that would make it 3 to 1; at 3 to 2 a switch from the
    // larger team gives 2 to 3 and is allowed. `team` must be 0 or 1, since it indexes the counts.
    int difference = counts[team] - counts[other];
    if (!hasPawn) return difference <= 0;
    if (pawnTeam == team) return true;
    return difference < 0;
}

int TeamStartMenu::RandomTeam(std::array<int, 2> counts) { return counts[0] <= counts[1] ? 0 : 1; }

void TeamStartMenu::Initialize() {
    // Both Enable and Start come here, and only the first call sets the deadline, so opening the
    // menu again does not restart the countdown.
    if (std::exchange(initialized, true)) return;
    _choiceTimer = engine::Time::now() + _randomTeamTime;
}

void TeamStartMenu::Start() { Initialize(); }

void TeamStartMenu::Enable() {
    Lox2MenuBase::Enable();
    Initialize();
    const std::vector<std::string>& names = Localize::TT("teamName");
    for (int team = 0; team < std::ssize(teams); ++team) {
        if (teams[team] && teams[team]->title && team < std::ssize(names)) teams[team]->title->SetText(names[team]);
    }
    if (engine::Ref<engine::Grid> grid = object()->GetInChildren<engine::Grid>(engine::Search::All)) {
        grid->RequestReposition();
    }
}

void TeamStartMenu::Update() {
    if (!Velk::BCS) return;
    // Every active row starts as a candidate for removal. Each record met below takes its row off
    // the list, and what is left at the end has no player any more.
    _list.clear();
    for (const auto& [key, row] : _dict) {
        if (row && row->active()) _list.push_back(row);
    }
    for (int team = 0; team < 2 && team < std::ssize(teams); ++team) {
        playersInTeam[team] = 0;
        if (!teams[team] || !teams[team]->grid) continue;
        engine::Ref<engine::Object> grid = teams[team]->grid->object();
        for (const std::shared_ptr<BattleControllerScript::PlayerInfo>& record : Velk::BCS->playersInfo) {
            if (!record || record->Team != team) continue;
            ++playersInTeam[team];
            std::string key = std::to_string(ServerId(*record));
            // A new player gets an empty entry here, filled from the template below. Without a
            // template it stays null and is swept out at the end of the pass.
            engine::Ref<engine::Object>& row = _dict[key];
            // A player who changed teams keeps the same row, which moves under the other team's
            // grid and takes over its layer.
            if (row && row->parent() != grid) {
                row->SetParent(grid, false);
                row->SetLayerInTree(grid->layer());
                row->SetActive(false);
                row->SetActive(true);
            } else if (!row && rowTemplate) {
                row = engine::Instantiate(rowTemplate, grid);
                row->SetActive(true);
            }
            std::erase(_list, row);
            if (row) FillRow(*row, *record);
        }
        teams[team]->grid->RequestReposition();
    }
    PlayerScript* pawn = Velk::BCS->ps.get();
    // A loop of its own, because MayJoin compares both counts and the first team's button can't be
    // decided before the second team is counted.
    for (int team = 0; team < 2 && team < std::ssize(teams); ++team) {
        if (!teams[team] || !teams[team]->join) continue;
        bool shown = MayJoin(team, playersInTeam, pawn ? pawn->team : -1, pawn != nullptr) && !_isEntering;
        engine::Object& join = *teams[team]->join->object();
        if (join.activeSelf() != shown) join.SetActive(shown);
    }
    for (const engine::Ref<engine::Object>& gone : _list) {
        // The entry goes before the object does, so _dict is not left holding a destroyed row.
        std::erase_if(_dict, [&](const auto& entry) { return entry.second == gone; });
        engine::Destroy(gone);
    }
    std::erase_if(_dict, [](const auto& entry) { return !entry.second; });
    // Past the deadline this runs on each frame until a pawn exists; the check of _isEntering in
    // Join keeps it from starting a second routine while one is waiting.
    if (engine::Time::now() > _choiceTimer && !pawn) JoinRandomTeam();
}

void TeamStartMenu::OnJoinTeam() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    for (int team = 0; team < std::ssize(teams); ++team) {
        if (teams[team] && teams[team]->join == pressed) return Join(team);
    }
}

void TeamStartMenu::JoinRandomTeam() {
    int team = RandomTeam(playersInTeam);
    PlayerScript* pawn = Velk::BCS ? Velk::BCS->ps.get() : nullptr;
    // A pawn already in the smaller team leaves the menu open, whereas Join closes it when the own
    // team is chosen.
    if (pawn && pawn->team == team) return;
    Join(team);
}

void TeamStartMenu::Join(int team) {
    PlayerScript* pawn = Velk::BCS ? Velk::BCS->ps.get() : nullptr;
    GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
    // With a pawn the player is already in the battle, so only the team changes and the menu
    // closes at once. Without one, EnterGame closes it when the connection is ready.
    if (pawn) {
        if (mode && team != pawn->team) mode->ChangePlayerTeam(team);
        object()->SetActive(false);
        return;
    }
    if (!_isEntering) StartRoutine(EnterGame(team));
}

engine::Routine TeamStartMenu::EnterGame(int index) {
    // Hides the join buttons and blocks further entries while the routine waits. Both exits have
    // to clear it, or Join would ignore later choices.
    _isEntering = true;
    float deadline = engine::Time::now() + kEntryTimeout;
    while (true) {
        // Tested before the deadline, so a connection that becomes ready on the very frame the
        // time runs out still enters.
        if (OrdaneNetwork::connectedAndReady()) {
            GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
            if (auto* teams = dynamic_cast<TeamControllerBase*>(mode)) teams->EnterGame(index);
            object()->SetActive(false);
            _isEntering = false;
            co_return;
        }
        if (engine::Time::now() > deadline) {
            engine::LogWarning("Cant EnterGame. TIMEOUT Kelvor.status {}",
                               static_cast<int>(OrdaneNetwork::connectionState()));
            if (Velk::BCS) Velk::BCS->EndGame(EndGameType::netError);
            _isEntering = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace velk
