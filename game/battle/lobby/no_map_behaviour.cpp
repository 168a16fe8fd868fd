/*
 * Drives the room lobby from waking to the start of play. Wake and Start read the room's name and
 * properties into fields; after that Update counts the players, moves the countdown and rebuilds
 * the player rows once a frame. The countdown is shared through the room property "waitTime", an
 * end moment on the network clock, while _waitTime holds the seconds left on this client. The
 * master writes that property and calls BeginPlay; the other clients subtract the clock from it
 * and count down by themselves. ReadRoomKind has to run before InternalStart, because the manual
 * start and the publishing routine depend on the room's kind.
 */
#include "game/battle/lobby/no_map_behaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/widget.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/lobby/lobby_level.h"
#include "game/battle/lobby/lobby_menu.h"
#include "game/battle/lobby/lobby_rules.h"
#include "game/battle/lobby/lobby_widgets.h"
#include "game/battle/network_object.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;

namespace {

// Differs from the -1 that TeamOf gives for a player without a team, and matches no index of
// _teams.
constexpr int kSpectatorTeam = -2;
constexpr int kUnbalancedLimit = 2;  // team 0 may be this many players ahead before the countdown stops

int TeamOf(const KelvorPlayer& player) {
    // A missing or non-numeric "t" gives -1, so callers can compare the result with a team index
    // without checking first.
    const Value* team = player.CustomProperties().FindText("t");
    return team && team->isNumber() ? team->AsInt() : -1;
}

}  // namespace

void NoMapBehaviour::Describe(engine::Type<NoMapBehaviour>& type) {
    // The room-properties message is bound to a plain wrapper that calls the virtual method, so a
    // variant's override is reached.
    type.Base<engine::Component>()
        .Field("maxWaitTime", &NoMapBehaviour::maxWaitTime)
        .Message("OnKelvorPlayerConnected", &NoMapBehaviour::OnKelvorPlayerConnected)
        .Message("OnKelvorPlayerDisconnected", &NoMapBehaviour::OnKelvorPlayerDisconnected)
        .Message("OnMasterClientSwitched", &NoMapBehaviour::OnMasterClientSwitched)
        .Message("OnKelvorCustomRoomPropertiesChanged", &NoMapBehaviour::OnKelvorCustomRoomPropertiesChangedMessage)
        .Message("OnJoinTeam", &NoMapBehaviour::OnJoinTeam)
        .Property("waitTime", [](const NoMapBehaviour& self) { return self._waitTime; })
        .Property("myteam", [](const NoMapBehaviour& self) { return self._myteam; })
        .Property("manualStart", [](const NoMapBehaviour& self) { return self._manualStart; });
}

// Life cycle.

void NoMapBehaviour::Wake() {
    // The lambda holds a bare this, so the listener's id is kept for Destroy to take it off again.
    eventListener = OrdaneNetwork::AddEventListener(
        {this, [this](std::uint8_t code, const Value& content, int sender) { OnEvent(code, content, sender); }});
    _view = object()->Get<LobbyMenu>();
    if (_view && _view->timerLabel) _view->timerLabel->SetText(Localize::T("ui_competwaitplayers"));
    // Properties set before this client arrived go through the same handler as later changes, so
    // an "m" that is already there can start the level load.
    if (Room* room = OrdaneNetwork::room()) OnKelvorCustomRoomPropertiesChanged(room->CustomProperties());
}

void NoMapBehaviour::Start() {
    _waitTime = kNotRunning;
    ReadRoomKind();
    // With maxWaitTime 0, Autostart sets the countdown to 0, takes the frame's time off it and
    // finds it run out in the same pass.
    if (RoomKey::IsClosed(static_cast<int>(_sgt))) maxWaitTime = 0;
    _invalidateCount = true;
    // PublishRoutine and GotEnoughPlayers take this off MaxPlayers: in a room of 11 places with a
    // spectator, 10 players are enough.
    _numSpectator = RoomHas("spectator") ? 1 : 0;
    // Only a private room invites, and there only its master.
    if (_view && _view->inviteButton) _view->inviteButton->object()->SetActive(false);
    // Comes after the kind and _numSpectator are set, since the routine it starts reads both.
    InternalStart();
    const Value* spectator = RoomProperty("spectator");
    // The property names the spectator by his player UID, so each client compares it with its own
    // and at most the named one takes the role.
    if (spectator && spectator->isText() && Velk::SN && spectator->AsText() == Velk::SN->playerUID()) {
        _spectator = true;
        OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", kSpectatorTeam}});
    }
    _teams.clear();
    if (_view && !_view->modes.empty() && _view->modes[0]) {
        _view->modes[0]->SetActive(true);
        // A list's index in _teams is its team number: OnJoinTeam writes it as "t" and
        // ShowJoinButtons compares it with _myteam.
        for (const engine::Ref<LobbyTeamList>& list : _view->modes[0]->GetAllInChildren<LobbyTeamList>())
            _teams.push_back(list);
    }
    Room* room = OrdaneNetwork::room();
    if (!room) return;
    if (OrdaneNetwork::isMasterClient()) {
        // Unless a variant's InternalStart has set it, _waitTime is still kNotRunning here. The
        // clock is far too small to change a number of that size, so a client that subtracts its
        // own clock gets kNotRunning back.
        room->SetCustomProperties(Table{{"waitTime", static_cast<float>(_waitTime + OrdaneNetwork::time())}});
    } else if (const Value* end = RoomProperty("waitTime"); end && end->isNumber()) {
        // Turns the end moment into seconds left: an end of 160 read at clock 112.5 gives 47.5. It
        // is read here again because _waitTime was reset at the top of Start.
        _waitTime = static_cast<float>(end->AsDouble() - OrdaneNetwork::time());
    }
}

void NoMapBehaviour::ReadRoomKind() {
    Room* room = OrdaneNetwork::room();
    // With no room, or a name that does not decode, both digits count as 0.
    std::optional<RoomKey::Decoded> kind = room ? RoomKey::Decode(room->Name()) : std::nullopt;
    int gameType = kind ? kind->gameType : 0;
    int subType = kind ? kind->subType : 0;
    _gameType = static_cast<GameType>(gameType);
    _botbalance = RoomKey::HasBots(subType);
    // The two low bits are the kind: a subType of 6, binary 110, gives 2. HasBots gets the whole
    // number, before the mask.
    _sgt = static_cast<SubGameType>(subType & 3);
    _gameMode = BattleControllerScript::GameModeFromGameType(_gameType);
}

void NoMapBehaviour::Destroy() {
    // The id is set to 0 before the listener is removed, so a second Destroy finds nothing to
    // remove.
    if (eventListener != 0) OrdaneNetwork::RemoveEventListener(std::exchange(eventListener, 0));
    publishing.Stop();
}

void NoMapBehaviour::InternalStart() {
    bool master = OrdaneNetwork::isMasterClient();
    // In a closed room the master starts by hand whether or not there is a "pw"; in other rooms he
    // does so if "pw" is set. A client that is not the master gets false.
    _manualStart = _sgt == SubGameType::Closed ? master : RoomHas("pw") && master;
    publishing = StartRoutine(PublishRoutine());
}

engine::Routine NoMapBehaviour::PublishRoutine() {
    while (true) {
        // Clan wars, and closed rooms other than missions, end the routine for good instead of
        // waiting for a better moment.
        if (_gameType != GameType::mission && (_gameType == GameType::clanwar || _sgt == SubGameType::Closed))
            co_return;
        Room* room = OrdaneNetwork::room();
        // Tested anew on each pass: a client that becomes master later takes over the offering, a
        // full room is offered again once somebody leaves, and ManualBeginPlay lets a private room
        // in by clearing _manualStart.
        if (room && OrdaneNetwork::isMasterClient() && !_manualStart &&
            room->PlayerCount() < room->MaxPlayers() - _numSpectator && !OrdaneNetwork::offlineMode()) {
            OnlineManager::PublishRoomRequest(static_cast<int>(_gameType));
        }
        co_await engine::Seconds(kPublishInterval);
    }
}

// Each frame.

void NoMapBehaviour::Update() {
    // Runs ahead of the connection check, so the buttons are brought up to date even when the rest
    // of the frame is skipped.
    InternalUpdate();
    if (!OrdaneNetwork::connected()) {
        if (_view) _view->onBack();
        return;
    }
    Room* room = OrdaneNetwork::room();
    if (!OrdaneNetwork::inRoom() || !room) return;
    // Has to precede Autostart, which reads the unbalancedPlayerCount worked out here.
    CountPlayers();
    Autostart();
    // A countdown that Autostart has stopped is withdrawn by writing null, which the other clients
    // turn into kNotRunning. The RoomHas test keeps this from being sent again once the property
    // is gone.
    if (OrdaneNetwork::isMasterClient() && _waitTime == kNotRunning && RoomHas("waitTime"))
        room->SetCustomProperties(Table{{"waitTime", Value()}});
    TimerUpdate();
    // Read back from the player's properties each frame, since the join buttons and the team event
    // write the choice there and not to _myteam.
    _myteam = TeamOf(*OrdaneNetwork::player());
    ShowJoinButtons();
    UpdateRows();
}

void NoMapBehaviour::ShowJoinButtons() {
    for (std::size_t i = 0; i < _teams.size(); ++i) {
        // Before a choice _myteam is -1, which equals no index, so every team can be joined;
        // afterwards the own team's button is hidden.
        if (_teams[i] && _teams[i]->join)
            _teams[i]->join->object()->SetActive(ChoosesTeams() && static_cast<int>(i) != _myteam && !_spectator);
    }
}

void NoMapBehaviour::UpdateRows() {
    // Starts with all known rows, and RowFor strikes out each one still in use. With rows 5, 7 and
    // 9 and players 5 and 9 present, row 7 is left at the end and is destroyed.
    std::vector<engine::Ref<LobbyPlayerRow>> list;
    for (const auto& [key, row] : _dict) list.push_back(row);
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        int key = data::TryConvert::ToInt32(player->UserId(), 0);
        engine::Ref<LobbyPlayerRow> row = RowFor(key, list);
        if (row) row->Fill(key, engine::StripMarkup(player->NickName()), player->IsLocal(), TeamOf(*player));
    }
    // A variant that keeps bot rows in _dict must take them out of the list here, as RowFor does,
    // or the sweep below destroys them.
    if (_botbalance || _sgt == SubGameType::BotPve) PopulateBots(list);
    for (const engine::Ref<LobbyTeamList>& team : _teams) {
        if (team && team->grid) GridChildren(*team->grid);
    }
    for (const engine::Ref<LobbyPlayerRow>& gone : list) {
        // The map entry goes first, since the reference may be empty and there may be no object to
        // destroy.
        std::erase_if(_dict, [&](const auto& entry) { return entry.second == gone; });
        if (gone) {
            // Hidden at once, so GridChildren passes over it even if it is still among the grid's
            // children.
            gone->object()->SetActive(false);
            engine::Destroy(gone->object());
        }
    }
}

engine::Ref<LobbyPlayerRow> NoMapBehaviour::RowFor(int key, std::vector<engine::Ref<LobbyPlayerRow>>& rows) {
    // Without a first team list and its grid no row can be placed, and the caller gets an empty
    // reference.
    engine::Ref<engine::Object> grid = !_teams.empty() && _teams[0] ? _teams[0]->grid : engine::Ref<engine::Object>();
    if (!grid || !_view) return {};
    engine::Ref<LobbyPlayerRow> row;
    if (auto found = _dict.find(key); found != _dict.end() && found->second) {
        row = found->second;
        if (row->object()->parent() != grid) row->object()->SetParent(grid, false);
    } else if (engine::Ref<engine::Object> made = engine::Instantiate(engine::LoadTemplate(_view->rowTemplate), grid)) {
        row = made->Get<LobbyPlayerRow>();
        if (!row) {
            engine::LogError("The lobby's row template {} has no LobbyPlayerRow", _view->rowTemplate);
            engine::Destroy(made);
            return {};
        }
        // A name of its own, so that each row can be told apart by its path.
        made->SetName("row_" + std::to_string(key));
        _dict[key] = row;
    }
    // Marks the row as in use for UpdateRows; for a row just made there is nothing to strike out.
    std::erase(rows, row);
    return row;
}

void NoMapBehaviour::GridChildren(engine::Object& container) {
    // Each active child is placed at the summed height of the active ones before it: heights of
    // 40, 40 and 30 give y 0, 40 and 80. A child without a widget adds no height, and x and z are
    // kept.
    float y = 0;
    for (const engine::Ref<engine::Object>& child : container.children()) {
        if (!child->activeSelf()) continue;
        engine::Vec3 at = child->localPosition();
        child->SetLocalPosition({at.x, y, at.z});
        engine::Ref<engine::Widget> widget = child->Get<engine::Widget>();
        y += widget ? widget->size.y : 0;
    }
}

void NoMapBehaviour::CountPlayers() {
    Room* room = OrdaneNetwork::room();
    unbalancedPlayerCount = 0;
    if (_gameMode == GameMode::teams) {
        // Whoever is not in team 0 counts against it, players without a team included. Five in
        // team 0 and two others give 3, which is over kUnbalancedLimit; a negative result becomes
        // 0, so a surplus elsewhere does not hold the start up.
        for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList())
            unbalancedPlayerCount += TeamOf(*player) == 0 ? 1 : -1;
        unbalancedPlayerCount = std::max(unbalancedPlayerCount, 0);
    }
    int count = _fakePlayerCount != -1 ? _fakePlayerCount : room->PlayerCount();
    // The label is rewritten only after somebody came or went, but the balance above is needed
    // every frame, so the return stands after it.
    if (!_invalidateCount) return;
    if (_view && _view->countPlayerLabel)
        _view->countPlayerLabel->SetText(Localize::Format("ui_lobbycountplayers", count, room->MaxPlayers()));
    _invalidateCount = false;
}

void NoMapBehaviour::Autostart() {
    if (_manualStart) return;
    if (!OrdaneNetwork::isMasterClient()) {
        // Between two values from the master the other clients run the countdown down by their own
        // frame time.
        if (_waitTime != kNotRunning) _waitTime -= engine::Time::delta();
        return;
    }
    if (!GotMinimalPlayers() || (_gameMode == GameMode::teams && unbalancedPlayerCount > kUnbalancedLimit)) {
        // Losing the needed players or the balance drops the countdown entirely; the next one
        // starts from maxWaitTime again.
        _waitTime = kNotRunning;
        return;
    }
    if (_waitTime == kNotRunning) {
        _waitTime = maxWaitTime;
        // Written once, as the countdown begins: with the clock at 500 and a wait of 60 the others
        // receive 560 and work out their own remainder.
        OrdaneNetwork::room()->SetCustomProperties(
            Table{{"waitTime", static_cast<float>(_waitTime + OrdaneNetwork::time())}});
    }
    _waitTime -= engine::Time::delta();
    // Once "m" is in the room the map is chosen, and this test keeps later frames from choosing
    // another.
    if ((_waitTime <= 0 || GotEnoughPlayers()) && !RoomHas("m")) BeginPlay();
}

void NoMapBehaviour::TimerUpdate() {
    if (_manualStart || !_view || !_view->timerLabel) return;
    // A private room that is not closed goes on showing the waiting text even while a countdown
    // runs.
    if ((RoomHas("pw") && _sgt != SubGameType::Closed) || _waitTime == kNotRunning) {
        _view->timerLabel->SetText(Localize::T("ui_competwaitplayers"));
        return;
    }
    _view->timerLabel->SetText(Localize::T("ui_competstartplayers") + " " +
                               std::to_string(lobby::ShownSeconds(_waitTime, maxWaitTime)));
}

void NoMapBehaviour::InternalUpdate() {
    if (!_view) return;
    Room* room = OrdaneNetwork::room();
    int players = room ? room->PlayerCount() : 0;
    // Start needs a second player in the room; the timer label takes the opposite case, so the two
    // are not shown together.
    if (_view->startButton) _view->startButton->object()->SetActive(players > 1 && _manualStart);
    if (_view->timerLabel) _view->timerLabel->object()->SetActive(!_manualStart);
    // A player may always leave: hiding the way out while others wait would hold him in the room.
    if (_view->exitButton) _view->exitButton->object()->SetActive(true);
}

bool NoMapBehaviour::GotMinimalPlayers() {
    Room* room = OrdaneNetwork::room();
    // One player is enough here, so the countdown can begin with the master alone. Variants
    // override this to ask for more.
    return room && room->PlayerCount() > 0;
}

bool NoMapBehaviour::GotEnoughPlayers() {
    Room* room = OrdaneNetwork::room();
    // Lets Autostart begin play before the countdown has run out.
    return room && room->PlayerCount() >= room->MaxPlayers() - _numSpectator;
}

GameType NoMapBehaviour::DetectDynamicGameType() {
    Room* room = OrdaneNetwork::room();
    // The kind is taken from the second character of the room's name; the size test keeps substr
    // within the name, and a character that does not decode gives 0.
    std::optional<int> digit =
        room && room->Name().size() > 1 ? ServerScript::DecodeServerCode(room->Name().substr(1, 1)) : std::nullopt;
    return static_cast<GameType>(digit.value_or(0));
}

void NoMapBehaviour::PopulateBots(std::vector<engine::Ref<LobbyPlayerRow>>&) {}

void NoMapBehaviour::InternalEvent(std::uint8_t, const Array&, const std::shared_ptr<KelvorPlayer>&) {}

// The room's state.

bool NoMapBehaviour::RoomHas(std::string_view key) const { return RoomProperty(key) != nullptr; }

const Value* NoMapBehaviour::RoomProperty(std::string_view key) const {
    Room* room = OrdaneNetwork::room();
    const Value* found = room ? room->CustomProperties().FindText(key) : nullptr;
    // The lobby clears a property by writing null, so a null counts as absent.
    return found && !found->isNull() ? found : nullptr;
}

void NoMapBehaviour::OnKelvorCustomRoomPropertiesChanged(const Table& propertiesThatChanged) {
    // Stands before the master's return below, because the master has to load the level as well.
    if (propertiesThatChanged.FindText("m") && lobby::RoomIsTheJoinedOne()) StartLevelLoad();
    // The master's own _waitTime is the source of "waitTime", so he does not take it back from the
    // room.
    if (OrdaneNetwork::isMasterClient()) return;
    if (const Value* end = propertiesThatChanged.FindText("waitTime")) {
        _waitTime = end->isNumber() ? static_cast<float>(end->AsDouble() - OrdaneNetwork::time()) : kNotRunning;
    }
}

void NoMapBehaviour::StartLevelLoad() { lobby::StartGameLevel(); }

}  // namespace velk
