// The lobby's start of play on the master client, the team choice and the chat, and the room's events.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/battle/lobby/lobby_level.h"
#include "game/battle/lobby/lobby_menu.h"
#include "game/battle/lobby/lobby_rules.h"
#include "game/battle/lobby/lobby_widgets.h"
#include "game/battle/lobby/no_map_behaviour.h"
#include "game/battle/network_object.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/social/squad/invite_online_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;

namespace {

constexpr std::string_view kInviteDialog = "dialog_invite_private";

const Value* PlayerProperty(const KelvorPlayer& player, std::string_view key) {
    const Value* found = player.CustomProperties().FindText(key);
    // A null counts as absent, as it does for room properties in RoomProperty.
    return found && !found->isNull() ? found : nullptr;
}

}  // namespace

void NoMapBehaviour::BeginPlay() {
    Room* room = OrdaneNetwork::room();
    if (!OrdaneNetwork::isMasterClient() || !room) return;
    GameType gameType = _gameType;
    if (gameType == GameType::dynamic) gameType = DetectDynamicGameType();
    // All changes are gathered in one table and written once at the end, so the map, the cleared
    // countdown and the rest reach the room together.
    Table update;
    std::int64_t map = lobby::RandomMap(static_cast<int>(gameType), static_cast<int>(_sgt));
    // A map preset in "_m" replaces the random one and is cleared by the same update, so it serves
    // for one start.
    if (const Value* preset = RoomProperty("_m"); preset && preset->isInteger()) {
        map = preset->AsInt64();
        update.Set(Value("_m"), Value());
    }
    // Nothing has been written to the room at this point, so it stays open, without a map and with
    // its teams unchanged.
    if (map < 0) return engine::LogError("No Maps!");
    update.Set(Value("m"), Value(map));
    update.Set(Value("waitTime"), Value());
    if (_sgt != SubGameType::Closed) {
        // A room with free places stays open, so players can still join after the map is chosen.
        if (room->PlayerCount() == room->MaxPlayers()) room->SetIsOpen(false);
        // The teams are sent out before the update with "m", which starts the level load, is
        // written.
        if (_sgt != SubGameType::BotPve) BalancePlayers();
        // Only a "pw" that holds an array is cleared; one in another form stays on the room.
        if (const Value* pw = RoomProperty("pw"); pw && pw->isArray()) update.Set(Value("pw"), Value());
    }
    if (_gameType == GameType::clanwar) update.Set(Value("cids"), BuildClanwarIds());
    room->SetCustomProperties(update);
}

void NoMapBehaviour::BalancePlayers() {
    // In a clan war the players keep the teams they have.
    if (_gameType == GameType::clanwar) return;
    std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
    std::vector<lobby::BalanceEntry> entries;
    for (const std::shared_ptr<KelvorPlayer>& player : players) {
        lobby::BalanceEntry entry;
        if (const Value* squad = PlayerProperty(*player, "sq"); squad && squad->isText()) entry.squad = squad->AsText();
        if (const Value* team = PlayerProperty(*player, "t"); team && team->isNumber()) entry.team = team->AsInt();
        if (const Value* rating = PlayerProperty(*player, "r0"); rating && rating->isNumber())
            entry.rating = rating->AsInt();
        // One entry is added for each player, with defaults where a property is missing, because
        // BalanceTeams' answers are matched to players by index.
        entries.push_back(entry);
    }
    std::vector<std::optional<int>> teams = lobby::BalanceTeams(entries);
    for (std::size_t i = 0; i < players.size(); ++i) {
        // An empty answer means that the player's team stays as it is, and nothing is sent.
        if (teams[i]) SendSetTeam(players[i], *teams[i]);
    }
}

void NoMapBehaviour::SendSetTeam(const std::shared_ptr<KelvorPlayer>& pl, int team) {
    if (!pl) return;
    engine::Log("!!!SendSetTeam {} {}", team, pl->NickName());
    // The event is addressed to that player only; a client's own does not come back to it, so it is set here.
    if (pl->IsLocal()) {
        OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", team}});
        return;
    }
    // The receiver's OnEvent writes the team into his own properties, from where the other clients
    // read it.
    RaiseEventOptions options;
    options.TargetActors = {pl->ID()};
    OrdaneNetwork::RaiseEvent(NetworkObject::TEAMEVENT, Value(team), true, options);
}

std::string NoMapBehaviour::BuildClanwarIds() const {
    std::vector<int> clans;
    // Adds one number for each player with a clan, so a clan with three players here is passed on
    // three times.
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        if (const Value* clan = PlayerProperty(*player, "clan"); clan && clan->isNumber())
            clans.push_back(clan->AsInt());
    }
    return lobby::ClanwarIds(clans);
}

// Events.

void NoMapBehaviour::OnEvent(std::uint8_t eventCode, const Value& content, int senderId) {
    std::shared_ptr<KelvorPlayer> sender = NetworkObject::GetPlayerWithId(senderId);
    if (eventCode == NetworkObject::CHATEVENT) {
        // A line needs someone to name and something to say.
        if (!sender || !content.isArray() || content.AsArray().empty() || !content[0].isText()) return;
        if (_view && _view->chat)
            _view->chat->Add(engine::StripMarkup(sender->NickName()) + ": " + content[0].AsText());
    }
    // A valid chat line reaches this as well, since the branch above returns only for an unusable
    // one.
    if (sender && content.isArray()) InternalEvent(eventCode, content.AsArray(), sender);
    // A team is taken from the master alone; the same event from another player changes nothing.
    if (eventCode == NetworkObject::TEAMEVENT && sender && sender->IsMasterClient() && content.isInteger()) {
        OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", content.AsInt()}});
        engine::Log("!!!RcvSetTeam {}", content.AsInt());
    }
}

void NoMapBehaviour::ChatPlayerMessage(const std::string& message, const std::string& signature, bool team) {
    static_cast<void>(signature);
    if (message.empty()) return;
    std::string name = Velk::GPS ? Velk::GPS->playerName : OrdaneNetwork::playerName();
    // A raised event does not come back to its sender, so his own line is added here directly.
    if (_view && _view->chat) _view->chat->Add(engine::StripMarkup(name) + ": " + message);
    OrdaneNetwork::RaiseEvent(NetworkObject::CHATEVENT, Value(Array{message, team}), true, {});
}

void NoMapBehaviour::OnJoinTeam() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    // The buttons share this handler, so the pressed one is looked up among the lists, and the
    // index of its list becomes the team.
    for (std::size_t i = 0; i < _teams.size(); ++i) {
        if (!_teams[i] || _teams[i]->join != pressed) continue;
        OrdaneNetwork::SetPlayerCustomProperties(Table{{"t", static_cast<int>(i)}});
        return;
    }
}

void NoMapBehaviour::ManualBeginPlay() {
    Room* room = OrdaneNetwork::room();
    if (!room || !_view || engine::Button::current() != _view->startButton) return;
    // Drops the password so that others can enter; a closed room keeps its own.
    if (_sgt != SubGameType::Closed) room->SetCustomProperties(Table{{"pw", Value()}});
    room->SetExpectedUsers({});
    // Play does not begin here. With the countdown reset and _manualStart cleared, the next
    // Autostart begins a fresh countdown and publishes its end; in a closed room that countdown is
    // 0 long.
    _waitTime = kNotRunning;
    _manualStart = false;
    if (_view->inviteButton) _view->inviteButton->object()->SetActive(false);
}

void NoMapBehaviour::InviteFriends() {
    if (!OrdaneNetwork::isMasterClient() || !OrdaneNetwork::room()) return;
    engine::Ref<InviteOnlineDialog> dialog = Lox2UI::FindAndOpenDialog<InviteOnlineDialog>(kInviteDialog);
    engine::Ref<ModalChild> modal = dialog ? dialog->object()->Get<ModalChild>() : engine::Ref<ModalChild>();
    if (!modal) return;
    modal->onClose.Set(this, [this, dialog] {
        engine::Ref<ModalChild> closed = ModalChild::current();
        // A result below 1 counts as dismissed, and nobody is invited.
        if (!dialog || !closed || closed->modalResult < 1) return;
        SendInvitations(dialog->getSelected());
    });
}

// The invited enter without the password, and the room list tells each of them that he is named.
void NoMapBehaviour::SendInvitations(const std::vector<std::string>& ids) {
    Room* room = OrdaneNetwork::room();
    // Checked again although InviteFriends has done so, because the room or its master may have
    // changed while the dialog was open.
    if (!room || !OrdaneNetwork::isMasterClient() || ids.empty()) return;
    room->SetCustomProperties(Table{{"pw", RoomKey::InvitationPassword(RoomProperty("pw"), ids)}});
    room->SetExpectedUsers(ids);
}

// Players.

void NoMapBehaviour::OnKelvorPlayerConnected(const std::shared_ptr<KelvorPlayer>&) {
    // Set on every client, before the master's part, since each one shows its own player count.
    _invalidateCount = true;
    Room* room = OrdaneNetwork::room();
    if (!room || !OrdaneNetwork::isMasterClient()) return;
    // The master keeps the room's median rating in "r". Players without a rating count as 0, so
    // 1500, none and 1200 give 1200.
    std::vector<int> ratings;
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        const Value* rating = PlayerProperty(*player, "r0");
        ratings.push_back(rating && rating->isNumber() ? rating->AsInt() : 0);
    }
    room->SetCustomProperties(Table{{"r", data::DataUtils::Median(ratings)}});
}

void NoMapBehaviour::OnKelvorPlayerDisconnected(const std::shared_ptr<KelvorPlayer>&) { _invalidateCount = true; }

void NoMapBehaviour::OnMasterClientSwitched(const std::shared_ptr<KelvorPlayer>&) {
    _manualStart = _sgt == SubGameType::Closed || RoomHas("pw");
}

}  // namespace velk
