/*
 * Adapts the common lobby of NoMapBehaviour to particular kinds of room by overriding its start,
 * its update and its tests for enough players. The overrides work on the widgets of _view and
 * return early or skip a widget when it is absent. The dynamic lobby turns toggle clicks into room
 * events, keeps the latest vote per actor and recounts whenever votes or the playable types
 * change. The battle royale publishes a drop point as a player property and reads the others'
 * points back for its markers. Duel, private room and clan war mainly change when play may begin
 * and which buttons show.
 */
#include "game/battle/lobby/lobby_variants.h"

#include <algorithm>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/lobby/lobby_menu.h"
#include "game/battle/lobby/lobby_rules.h"
#include "game/battle/lobby/lobby_widgets.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/network_object.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/ui/framework/tools.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;

namespace {

/// The room's code: the server-code numeral in characters 4 and 5 of its name.
std::uint32_t RoomCode() {
    // A missing room, a short name or an undecodable numeral all give code 0, so the draw still
    // works, but then without a code of the room's own.
    Room* room = OrdaneNetwork::room();
    if (!room || room->Name().size() < 6) return 0;
    return static_cast<std::uint32_t>(ServerScript::DecodeServerCode(room->Name().substr(4, 2)).value_or(0));
}

}  // namespace

// The dynamic room's vote.

void DynamicBehabiour::Describe(engine::Type<DynamicBehabiour>& type) {
    type.Base<NoMapBehaviour>()
        .Message("onGTClick", &DynamicBehabiour::onGTClick)
        .Property("bestMode", [](const DynamicBehabiour& self) { return static_cast<int>(self._bestMode); })
        .Property("modes", [](const DynamicBehabiour& self) {
            Array drawn;
            for (GameType type : self.modes) drawn.push_back(static_cast<int>(type));
            return Value(std::move(drawn));
        });
}

// The order matters: modes must be drawn before Offered reads them, and _offered must be set
// before ShowOffered and CalcVotes use it. Button i stands for modes[i] from here on, and a vote
// carries that index rather than the game type.
void DynamicBehabiour::InternalStart() {
    _manualStart = false;
    if (_view) selectModeButton = _view->selectModeButton;
    std::vector<int> playlist;
    if (Velk::GPS) {
        for (GameType type : Velk::GPS->getPlayList()) playlist.push_back(static_cast<int>(type));
    }
    modes.clear();
    for (int type : lobby::DynamicModes(playlist, RoomCode())) modes.push_back(static_cast<GameType>(type));
    // With too few game types the surplus buttons are hidden below instead of failing.
    if (modes.size() < selectModeButton.size())
        engine::LogWarning("lobby: the playlist has {} game types for {} buttons", modes.size(),
                           selectModeButton.size());
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    for (std::size_t i = 0; i < selectModeButton.size(); ++i) {
        const engine::Ref<LobbyModeButton>& button = selectModeButton[i];
        if (!button) continue;
        button->object()->SetActive(i < modes.size());
        if (i >= modes.size()) continue;
        auto id = static_cast<std::size_t>(modes[i]);
        if (button->text && id < names.size()) button->text->SetText(names[id]);
        if (_view && id < _view->modeIcons.size()) ShowIconWord(button->icon, button->picture, _view->modeIcons[id]);
        if (button->toggle) button->toggle->changed.Add(this, &DynamicBehabiour::onGTClick);
    }
    _offered = Offered();
    ShowOffered();
    CalcVotes();
}

// Entries without a drawn game type stay false, and without a room the human count is 0. With one
// human, a type that needs two is withheld until a second player joins.
std::array<bool, 4> DynamicBehabiour::Offered() const {
    Room* room = OrdaneNetwork::room();
    int humans = room ? room->PlayerCount() : 0;
    std::array<bool, 4> offered{};
    for (std::size_t i = 0; i < offered.size() && i < modes.size(); ++i) {
        offered[i] = velk::modes::HumansNeeded(modes[i]) <= humans;
    }
    return offered;
}

void DynamicBehabiour::ShowOffered() {
    // The layout positions are recorded once, before any button moves. Reading them again later
    // would pick up places that have already been closed up.
    if (_places.empty()) {
        for (const engine::Ref<LobbyModeButton>& button : selectModeButton)
            _places.push_back(button ? button->object()->localPosition() : engine::Vec3{});
    }
    // The offered buttons close up from the first place, so that a game type left out leaves no gap.
    std::size_t place = 0;
    for (std::size_t i = 0; i < selectModeButton.size(); ++i) {
        if (!selectModeButton[i]) continue;
        bool offered = i < _offered.size() && _offered[i];
        selectModeButton[i]->object()->SetActive(offered);
        // If buttons 0, 2 and 3 are offered, they take places 0, 1 and 2. The index i still names
        // the button, so moving it does not change what a vote means.
        if (offered) selectModeButton[i]->object()->SetLocalPosition(_places[place++]);
    }
}

void DynamicBehabiour::InternalUpdate() {
    NoMapBehaviour::InternalUpdate();
    std::array<bool, 4> offered = Offered();
    // Layout and count are redone only when the offered set changes. Votes for a type that drops
    // out stay in _votes and count again once it is offered again.
    if (offered == _offered) return;
    _offered = offered;
    ShowOffered();
    CalcVotes();
}

void DynamicBehabiour::onGTClick(bool on) {
    engine::Ref<engine::Toggle> toggle = engine::Toggle::current();
    // A toggle that switches off also raises the event; it is ignored, so changing from one button
    // to another sends a single vote.
    if (!on || !toggle) return;
    auto found =
        std::ranges::find_if(selectModeButton, [&](const auto& button) { return button && button->toggle == toggle; });
    if (found == selectModeButton.end()) return;
    int index = static_cast<int>(found - selectModeButton.begin());
    _current = *found;
    RaiseEventOptions cached;
    cached.CachingOption = EventCaching::AddToRoomCache;
    // Keyed by the voter, so that clearing the own votes leaves the others' in the cache.
    cached.CacheKey = OrdaneNetwork::player()->ID();
    // The removal has to go out before the new vote, or it would clear that vote too. The fourth
    // click finds nnevents at 3, clears the three cached votes and restarts at 1 for the vote
    // raised below.
    if (nnevents >= kVotesBeforeCleanup) {
        RaiseEventOptions removal = cached;
        removal.CachingOption = EventCaching::RemoveFromRoomCache;
        OrdaneNetwork::RaiseEvent(NetworkObject::VOTE, Value(), true, removal);
        nnevents = 1;
    } else {
        ++nnevents;
    }
    Array content{0, index};
    OrdaneNetwork::RaiseEvent(NetworkObject::VOTE, Value(content), true, cached);
    // Applies the own vote locally at once, through the same path as the votes of others.
    InternalEvent(NetworkObject::VOTE, content, OrdaneNetwork::player());
}

void DynamicBehabiour::InternalEvent(std::uint8_t eventCode, const Array& content,
                                     const std::shared_ptr<KelvorPlayer>& sender) {
    // Malformed content is dropped here, while an index outside the buttons is stored and later
    // skipped by CountVotes. A later vote of the same actor replaces the earlier one.
    if (eventCode != NetworkObject::VOTE || !sender || content.size() < 2 || !content[1].isInteger()) return;
    _votes[sender->ID()] = content[1].AsInt();
    CalcVotes();
}

// Filters at counting time: votes of players who left or are inactive remain stored but do not
// count. That is why a recount can change the result without a new vote.
void DynamicBehabiour::CalcVotes() {
    std::vector<int> votes;
    for (const auto& [actor, vote] : _votes) {
        std::shared_ptr<KelvorPlayer> player = NetworkObject::GetPlayerWithId(actor);
        if (player && !player->IsInactive()) votes.push_back(vote);
    }
    lobby::VoteCount count = lobby::CountVotes(votes, _offered);
    for (std::size_t i = 0; i < selectModeButton.size() && i < count.counts.size(); ++i) {
        if (selectModeButton[i] && selectModeButton[i]->count)
            selectModeButton[i]->count->SetText(std::to_string(count.counts[i]));
    }
    // With nothing offered, best stays 0 and the first drawn type is taken. With no types drawn,
    // _bestMode keeps its previous value.
    if (static_cast<std::size_t>(count.best) < modes.size()) _bestMode = modes[static_cast<std::size_t>(count.best)];
}

GameType DynamicBehabiour::DetectDynamicGameType() {
    // Recounts first, since a voter may have left after the last vote came in. The result is then
    // written to the room's properties, where the other clients can read it.
    CalcVotes();
    if (Room* room = OrdaneNetwork::room()) room->SetCustomProperties(Table{{"!g", static_cast<int>(_bestMode)}});
    return _bestMode;
}

bool DynamicBehabiour::GotEnoughPlayers() {
    // With maxWaitTime 30 and kVoteTime 10, this holds only while _waitTime is above 0 and below
    // 20. Outside that window even a full room does not count as having enough players.
    bool counting = _waitTime != kNotRunning && _waitTime > 0 && maxWaitTime - _waitTime > kVoteTime;
    return counting && NoMapBehaviour::GotEnoughPlayers();
}

// The battle royale's drop map.

void BattleroyaleBehabiour::Describe(engine::Type<BattleroyaleBehabiour>& type) {
    type.Base<NoMapBehaviour>()
        .Message("onMapClick", &BattleroyaleBehabiour::onMapClick)
        .Property("dropPos", [](const BattleroyaleBehabiour&) { return Value(BattleroyaleController::dropPos); })
        .Property("shownMarkers", [](const BattleroyaleBehabiour& self) {
            return static_cast<int>(std::ranges::count_if(
                self.others, [](const engine::Ref<engine::Object>& marker) { return marker && marker->activeSelf(); }));
        });
}

// The bot names and the drop point are set up before the check for _view, so they are ready
// without a screen too. The names are copied after the shuffle, which fixes their order for this
// lobby.
void BattleroyaleBehabiour::InternalStart() {
    BotScript::ResetBotNames();
    BotScript::ShuffleBotNames();
    _botNames = BotScript::GetBotNames();
    // The point is shared state outside this object, so an earlier choice would otherwise carry
    // over. Zero stands for no choice.
    BattleroyaleController::dropPos = engine::Vec3{0};
    _manualStart = OrdaneNetwork::isMasterClient() && _sgt == SubGameType::Closed;
    if (!_view) return;
    tx = _view->royaleMap;
    if (_view->royalePanel) _view->royalePanel->SetActive(true);
    if (_view->dropMarker) _view->dropMarker->SetActive(false);
    if (_view->royaleMapButton) _view->royaleMapButton->click.Set(this, &BattleroyaleBehabiour::onMapClick);
}

void BattleroyaleBehabiour::onMapClick() {
    engine::Ref<engine::UiRoot> root = tx ? engine::FindAbove<engine::UiRoot>(tx->object()) : nullptr;
    if (!root) return;
    // The pointer position goes from screen to root units and then into the picture's own space,
    // where localRect is measured.
    engine::Vec2 local = tx->FromScreen(root->ToUnits(engine::UiEvents::lastEventPosition()));
    engine::Rect area = tx->localRect();
    engine::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    engine::Vec3 drop = lobby::DropPoint(local - centre, {area.width, area.height});
    // Zero means no choice, so a click exactly on the centre is ignored as well.
    if (drop == engine::Vec3{0}) return;
    BattleroyaleController::dropPos = drop;
    OrdaneNetwork::SetPlayerCustomProperties(Table{{"#dp", Value(drop)}});
    if (!_view || !_view->dropMarker) return;
    // Reverses the scaling of DropPoint, with z subtracted because the screen's y grows downward.
    // The marker uses the clamped point, so it shows what was published even for a click past the
    // edge.
    _view->dropMarker->SetLocalPosition({centre.x + drop.x * area.width, centre.y - drop.z * area.height, 0});
    _view->dropMarker->SetActive(true);
}

// Replaces the base update instead of extending it, so the buttons and the timer label are set
// here.
void BattleroyaleBehabiour::InternalUpdate() {
    if (!_view) return;
    Room* room = OrdaneNetwork::room();
    int players = room ? room->PlayerCount() : 0;
    if (_botbalance && room) {
        // Each human counts as himself plus four bots: 3 players give 15, capped at the room's
        // maximum. The count is marked stale only when this number changes.
        int fake = std::clamp(players * (kBotsPerPlayer + 1), 0, room->MaxPlayers());
        if (fake != _fakePlayerCount) _invalidateCount = true;
        _fakePlayerCount = fake;
    }
    if (_view->startButton) _view->startButton->object()->SetActive(_manualStart);
    if (_view->timerLabel) _view->timerLabel->object()->SetActive(!_manualStart);
    // As in every lobby, the way out stays open while the others wait.
    if (_view->exitButton) _view->exitButton->object()->SetActive(true);
    // Everything below runs once per kMarkerStep; put per-frame work above this line. nextRandom
    // starts at 0, so the first refresh does not wait. Unscaled time keeps it independent of the
    // game's time scale.
    if (engine::Time::unscaledNow() < nextRandom) return;
    nextRandom = static_cast<float>(engine::Time::unscaledNow()) + kMarkerStep;
    UpdateMarkers();
}

// Markers are created on first use and then reused. A refresh moves the window of players that
// they look at, so a room with more players than markers is shown in turns.
void BattleroyaleBehabiour::UpdateMarkers() {
    Room* room = OrdaneNetwork::room();
    if (!room || !tx || !_view || !_view->dropMarker) return;
    engine::Rect area = tx->localRect();
    engine::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    const std::vector<std::shared_ptr<KelvorPlayer>>& list = OrdaneNetwork::playerList();
    int maxPlayers = std::max(room->MaxPlayers(), 1);
    others.resize(kMarkers);
    for (int i = 0; i < kMarkers; ++i) {
        engine::Ref<engine::Object>& marker = others[static_cast<std::size_t>(i)];
        if (!marker) {
            marker = engine::Instantiate(engine::LoadTemplate(_view->markerTemplate), _view->dropMarker->parent());
            if (!marker) return;
            marker->SetName("other_" + std::to_string(i));
        }
        marker->SetLocalScale(engine::Vec3{1});
        engine::Vec3 random = engine::Rng().InsideUnitSphere() * 0.25f;
        engine::Vec2 at{random.x, random.y};
        // With 20 places and 10 markers, the window starts at 0, then 10, then 0 again. From there
        // the search takes the first player who is not the local one; past the end of the list the
        // random spot stays.
        auto first = static_cast<std::size_t>((_randomStep * kMarkers) % maxPlayers + i);
        for (std::size_t k = first; k < list.size(); ++k) {
            if (!list[k] || list[k]->IsLocal()) continue;
            // A player without a valid point gets a random spot, at most a quarter of the picture
            // from its centre along either axis.
            at = lobby::PeerDropPoint(list[k]->CustomProperties().FindText("#dp"))
                     .value_or(engine::Vec2{random.x, random.z});
            break;
        }
        marker->SetLocalPosition({centre.x + at.x * area.width, centre.y - at.y * area.height, 0});
        // One less than the head count, for the local player: 5 heads show 4 markers, and 11 or
        // more show all 10.
        marker->SetActive(i < _fakePlayerCount - 1);
    }
    ++_randomStep;
}

void BattleroyaleBehabiour::PopulateBots(std::vector<engine::Ref<LobbyPlayerRow>>& rows) {
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        if (!player) continue;
        for (int j = 0; j < kBotsPerPlayer; ++j) {
            // Bot keys are negative and do not overlap: actor 1 gets -4 to -1, actor 2 gets -8 to
            // -5. They cannot meet the positive ids of real players.
            int key = j - kBotsPerPlayer * player->ID();
            engine::Ref<LobbyPlayerRow> row = RowFor(key, rows);
            if (row) row->Fill(key, lobby::LobbyBotName(_botNames, j, player->ID()), false, -1);
        }
    }
}

// The duel.

void DuelBehaviour::Describe(engine::Type<DuelBehaviour>& type) { type.Base<NoMapBehaviour>(); }

// Leaves out the base test, so the second player alone decides.
bool DuelBehaviour::GotMinimalPlayers() {
    Room* room = OrdaneNetwork::room();
    return room && room->PlayerCount() > 1;
}

// The private room.

void PrivateBehaviour::Describe(engine::Type<PrivateBehaviour>& type) { type.Base<NoMapBehaviour>(); }

void PrivateBehaviour::InternalStart() {
    _manualStart = OrdaneNetwork::isMasterClient();
    if (_view && _view->infoLabel) _view->infoLabel->SetText(Localize::T("ui_lobbyinfocustom"));
}

void PrivateBehaviour::InternalUpdate() {
    if (!_view) return;
    // The invite button also asks for the current master role on each update, while _manualStart
    // was fixed when the lobby started.
    if (_view->inviteButton) _view->inviteButton->object()->SetActive(_manualStart && OrdaneNetwork::isMasterClient());
    if (_view->startButton) _view->startButton->object()->SetActive(_manualStart);
    if (_view->timerLabel) _view->timerLabel->object()->SetActive(false);
    if (_view->exitButton) _view->exitButton->object()->SetActive(true);
}

void PrivateBehaviour::ManualBeginPlay() { BeginPlay(); }

// The clan war.

void ClanWarBehabiour::Describe(engine::Type<ClanWarBehabiour>& type) { type.Base<NoMapBehaviour>(); }

bool ClanWarBehabiour::GotMinimalPlayers() {
    // Rebuilds the list until two clans are found, then keeps it. Clans 7, 0, 7 and 9 give 7 and
    // 9.
    if (_clans.size() < 2) {
        _clans.clear();
        for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
            const Value* clan = player->CustomProperties().FindText("clan");
            // A player without a clan counts for neither side.
            if (!clan || !clan->isNumber() || clan->AsInt() == 0) continue;
            if (std::ranges::find(_clans, clan->AsInt()) == _clans.end()) _clans.push_back(clan->AsInt());
        }
    }
    return _clans.size() >= 2 && NoMapBehaviour::GotMinimalPlayers();
}

void ClanWarBehabiour::InternalUpdate() {
    if (!_view) return;
    Room* room = OrdaneNetwork::room();
    int players = room ? room->PlayerCount() : 0;
    if (_view->startButton) _view->startButton->object()->SetActive(players > 1 && _manualStart);
    if (_view->timerLabel) _view->timerLabel->object()->SetActive(!_manualStart);
    bool timing = _view->timerLabel && _view->timerLabel->object()->activeSelf();
    // The way out closes once the timer shows and two clans are known. _clans is filled by
    // GotMinimalPlayers, so until that has found both, the button stays visible.
    if (_view->exitButton) _view->exitButton->object()->SetActive(!timing || _clans.size() < 2);
}

}  // namespace velk
