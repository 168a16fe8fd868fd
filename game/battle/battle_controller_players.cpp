/*
 * Keeps the battle's table of players and answers questions about who is who in the room. Events
 * such as a spawn, a join or a departure lead to RebuildPlayersTable, which refills playersInfo
 * from the network list, the bots and, in some modes, those who left; RefreshPlayersTable then
 * copies each pawn's numbers into its row. Rows come from a shared pool, so a player keeps one row
 * across rebuilds. The searches for pawns, the kill feed, the name tags and the console commands
 * read this table or cached lists of tagged objects.
 */
#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/clipboard.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_rules.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_chat.h"
#include "game/hud/hud_events.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/fps_camera.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/projectiles/net_grenade.h"

namespace velk {

namespace {

constexpr float kPawnListLife = 5;    // seconds a list of every target is kept
constexpr float kTargetListLife = 3;  // seconds a list of placed items is kept

// Appends without clearing, so one list can gather several tags in a chosen order. Tagged objects
// that carry no Pawn are skipped.
void AddPawnsTagged(std::string_view tag, std::vector<engine::Ref<Pawn>>& into) {
    for (const engine::Ref<engine::Object>& object : engine::FindTagged(tag)) {
        if (engine::Ref<Pawn> pawn = object->Get<Pawn>()) into.push_back(pawn);
    }
}

}  // namespace

std::string BattleControllerScript::GetPlayerFriendId(const KelvorPlayer& player) {
    return modes::FriendIdOf(player.UserId());
}

// The nickname is tested only after WithoutBrackets has run, so a nickname of which nothing
// remains falls through to the fallbacks as an empty one does.
std::string BattleControllerScript::DisplayName(const KelvorPlayer& player) {
    std::string name = engine::WithoutBrackets(player.NickName());
    if (!name.empty()) return name;
    // Without a backend id, as in a practice battle entered before signing in, the friend id would be a bare "0".
    return modes::ServerIdOf(player.UserId()) != 0 ? GetPlayerFriendId(player) : Localize::T("player_unnamed");
}

// Puts the pawn into the table before the mode hears of the spawn, because both SortPlayers and
// the mode's PlayerSpawned may look for its row. The rebuild at the end is forced, so it also runs
// without a room or after the battle's end.
void BattleControllerScript::PlayerSpawned(PlayerScript& pawn) {
    // Type 0 is the local player's own pawn, so a pending rejoin is completed by that one and not
    // by another player's pawn that happens to spawn first.
    if (rejoin && pawn.type == 0) {
        pawn.SpawnAfterReconnect();
        RejoinCompleted();
    }
    if (std::shared_ptr<KelvorPlayer> owner = pawn.owner()) {
        std::shared_ptr<PlayerInfo> row = InternPlayerInfo(owner);
        row->ps = engine::Ref<PlayerScript>(&pawn);
        // A respawn gets the same pooled row again, so without this search the player would stand
        // in the table twice.
        if (std::find(playersInfo.begin(), playersInfo.end(), row) == playersInfo.end()) playersInfo.push_back(row);
    }
    if (gameTypeController) {
        gameTypeController->SortPlayers(playersInfo);
        gameTypeController->PlayerSpawned(pawn);
    }
    RebuildPlayersTable(true);
}

// Returns the one row of a player, making it on first sight. Players are compared by pointer, not
// by id or name, so a new KelvorPlayer object gets a new row. Since the pool hands out the same
// pointer each time, other lists such as _disconnected can test for a row by comparing pointers.
std::shared_ptr<BattleControllerScript::PlayerInfo> BattleControllerScript::InternPlayerInfo(
    const std::shared_ptr<KelvorPlayer>& player) {
    for (const std::shared_ptr<PlayerInfo>& row : _playersPool) {
        if (row->pp == player) return row;
    }
    auto row = std::make_shared<PlayerInfo>();
    row->pp = player;
    _playersPool.push_back(row);
    return row;
}

// Refills the table and then refreshes it. Without the always flag the refill is skipped once the
// battle has ended or the room is gone, which keeps the final rows in place; the refresh below
// runs either way.
void BattleControllerScript::RebuildPlayersTable(bool always) {
    if (always || (gameProcess != GameProcess::end && OrdaneNetwork::room())) {
        bool keep = gameTypeController && gameTypeController->keepDisconnected;
        _lastRefreshPlayersTable = engine::Time::now();
        std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
        currentNumBots = static_cast<int>(_bots.size());
        currentNumPlayers = static_cast<int>(players.size()) + currentNumBots;
        currentNumDeadPlayers = 0;
        if (keep) {
            // In modes that keep disconnected players, those who left count as present but dead.
            // With 6 clients, 2 bots and 1 player who left, the total is 9 and the dead count
            // starts at 1.
            currentNumPlayers += static_cast<int>(_disconnected.size());
            currentNumDeadPlayers = static_cast<int>(_disconnected.size());
        }
        // A high-water mark: it rises with the table and does not fall when players leave.
        maxNumPlayers = std::max(maxNumPlayers, currentNumPlayers);
        playersInfo.clear();
        for (const std::shared_ptr<KelvorPlayer>& player : players) {
            std::shared_ptr<PlayerInfo> row = InternPlayerInfo(player);
            // Placeholders until the refresh reads the pawn. A player still without a pawn keeps
            // -1, which FindPlayerById does not pass on to the view search.
            row->onlineId = -1;
            row->serverId = 0;
            row->ps = player->TagObject.As<PlayerScript>();
            playersInfo.push_back(row);
        }
        AppendBotRows();
        if (keep) {
            for (const std::shared_ptr<PlayerInfo>& row : _disconnected) {
                row->onlineId = 0;
                row->ps = {};
                playersInfo.push_back(row);
            }
        }
    }
    RefreshPlayersTable();
    // Bots are balanced only while the battle is running, and after the refresh, so that the step
    // sees fresh team counts.
    if (botBalanceDelegate && gameProcess == GameProcess::game) {
        std::function<void()> step = botBalanceDelegate;  // the step may clear the delegate
        step();
    }
    // The player list holds the local client too, so there is someone to share bots with only from
    // the second entry on.
    if (OrdaneNetwork::isMasterClient() && OrdaneNetwork::playerList().size() > 1) TransferBots();
}

// Brings the existing rows up to date without adding or removing any. The team and death counters
// are zeroed first and counted again row by row, so they must not be adjusted elsewhere in the
// hope that the change lasts.
void BattleControllerScript::RefreshPlayersTable() {
    bool keep = gameTypeController && gameTypeController->keepDisconnected;
    currentNumDeadPlayers = keep ? static_cast<int>(_disconnected.size()) : 0;
    playersInTeam.fill(0);
    teamDeadPlayers.fill(0);
    float now = engine::Time::now();
    int ownServerId = Velk::GPS ? Velk::GPS->playerId : 0;
    // The table and the count can differ for a moment, as when PlayerSpawned adds a row before the
    // rebuild, so the smaller one bounds the loop. The inner max matters because a negative count
    // turned into size_t would become huge.
    std::size_t rows = std::min(playersInfo.size(), static_cast<std::size_t>(std::max(currentNumPlayers, 0)));
    for (std::size_t i = 0; i < rows; ++i) {
        const std::shared_ptr<PlayerInfo>& row = playersInfo[i];
        if (!row->pp) continue;
        // The pawn is looked up again on each refresh, since it can appear after the row was made
        // or be replaced later.
        row->ps = row->pp->TagObject.As<PlayerScript>();
        row->Name = DisplayName(*row->pp);
        row->serverId = modes::ServerIdOf(row->pp->UserId());
        row->lastRefreshTime = now;
        // A team beyond the counters counts as none.
        auto countIn = [](std::array<int, 8>& counters, int team) {
            if (engine::IsIndexOf(counters, team)) ++counters[static_cast<std::size_t>(team)];
        };
        // A player who has no pawn yet still belongs to a team, which is read from the room
        // property "t". If that is missing or no number, the team is -1 and joins no counter. The
        // row's kills and score keep their last values.
        if (!row->ps) {
            const engine::Value* team = row->pp->CustomProperties().FindText("t");
            row->Team = team && team->isNumber() ? team->AsInt() : -1;
            countIn(playersInTeam, row->Team);
            continue;
        }
        PlayerScript& pawn = *row->ps;
        row->onlineId = pawn.onlineId;
        row->Frags = pawn.frags;
        row->Kills = pawn.kills;
        row->Help = pawn.fragsHelp;
        row->Deaths = pawn.deadTimes;
        row->Level = pawn.levelIndex;
        row->profCustom = pawn.profileCustom;
        row->Score = pawn.score;
        row->Team = pawn.team;
        row->rating = pawn.rating;
        if (pawn.dead) ++currentNumDeadPlayers;
        // A pawn of view type 1 that has had no update for longer than updatePlayerTimeout is
        // handled here, so the check happens only as often as the table is refreshed.
        if (pawn.viewType == 1 && now - pawn.lastUpdateTime > updatePlayerTimeout) pawn.Ghetto();
        // The same backend id on a pawn that is not the local one means the account is in the room
        // twice. An id of 0 is left out because it stands for no backend id, and two such players
        // would otherwise look equal.
        if (gameProcess == GameProcess::game && pawn.type != 0 && ownServerId != 0 && row->serverId == ownServerId) {
            engine::Log("The same account plays in this room elsewhere");
            EndGame(EndGameStats::EndGameType::exit);
            // Leaves the remaining rows uncounted, as this client is on its way out; the sorting
            // and the name tags below still run.
            break;
        }
        countIn(playersInTeam, row->Team);
        if (pawn.dead) countIn(teamDeadPlayers, row->Team);
    }
    // Sorting comes after the copying, because the order must rest on this refresh's numbers.
    // Positions in this order later serve as places for the rating.
    if (gameTypeController) gameTypeController->SortPlayers(playersInfo);
    // A spectator and a dead player see every name.
    ShowNames(isSpectator() || (ps && ps->dead));
}

// The rebuild comes before the mode's PlayerConnected, so the mode finds an up-to-date table when
// it reacts.
void BattleControllerScript::OnKelvorPlayerConnected(const std::shared_ptr<KelvorPlayer>& player) {
    if (!player) return;
    engine::Log("New player: {} {}", player->UserId(), player->NickName());
    if (hud && hud->chat) hud->chat->Add(DisplayName(*player) + " " + Localize::T("player_joined"));
    InternPlayerInfo(player);
    RebuildPlayersTable(true);
    if (gameTypeController) gameTypeController->PlayerConnected(player);
}

void BattleControllerScript::OnKelvorPlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player) {
    if (!player) return;
    if (hud && hud->chat) hud->chat->Add(DisplayName(*player) + " " + Localize::T("player_exit"));
    RebuildPlayersTable(false);
    // Bots are KelvorPlayer objects as well, and only a real client can have been hosting bots
    // that now need a new host.
    bool isBot = std::dynamic_pointer_cast<KelvorBotPlayer>(player) != nullptr;
    if (!isBot) BotHostLeft(player);
    // Only other real players are remembered as disconnected; a removed bot or the local player
    // leaves no such row.
    if (!isBot && !player->IsLocal()) {
        std::shared_ptr<PlayerInfo> row = InternPlayerInfo(player);
        // The row is pooled, so the same player leaving again yields the same pointer and is not
        // entered twice.
        if (std::find(_disconnected.begin(), _disconnected.end(), row) == _disconnected.end()) {
            _disconnected.push_back(row);
        }
    }
    if (gameTypeController) gameTypeController->PlayerDisconnected(player);
}

// Expects exactly two arguments, the player and the changed properties, and ignores a message of
// another size.
void BattleControllerScript::OnKelvorPlayerPropertiesChanged(const engine::Array& arguments) {
    if (arguments.size() != 2) return;
    std::shared_ptr<KelvorPlayer> player = arguments[0].AsRecord<KelvorPlayer>();
    RebuildPlayersTable(false);
    // While the player has no pawn, nothing is stored here; the team property still reaches the
    // row through the refresh.
    if (engine::Ref<PlayerScript> pawn = FindPlayerByPP(player)) pawn->_ReadSynhronizePlayer(arguments[1]);
}

void BattleControllerScript::OnKelvorPlayerActivityChanged(const std::shared_ptr<KelvorPlayer>& player) {
    // A null player and a player without a pawn both end here, so the grenades below are removed
    // only for someone who has a pawn.
    engine::Ref<PlayerScript> pawn = player ? player->TagObject.As<PlayerScript>() : nullptr;
    if (!pawn) return;
    // A player who went away or came back leaves no corpse lying about until its delay is over.
    if (const engine::Ref<AutoDestroyScript>& corpse = pawn->RagdollAutoDestroy();
        corpse && corpse->object()->activeSelf())
        corpse->ManualDeactivate();
    NetGrenadeScript::RemovePlayerGrenades(player);
}

void BattleControllerScript::OnMasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster) {
    engine::Log("MASTER: {}", newMaster ? newMaster->NickName() : std::string());
    // The new master may be null and is passed on as it is, so each mode has to cope with that.
    if (gameTypeController) gameTypeController->MasterClientSwitched(newMaster);
}

// Searches the table first and the network views second, which also finds a pawn whose row has not
// yet taken over its id.
engine::Ref<PlayerScript> BattleControllerScript::FindPlayerById(int id) const {
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->onlineId == id && row->ps) return row->ps;
    }
    // Rows use 0 and -1 as placeholders, so such ids name no view.
    if (id <= 0) return {};
    engine::Ref<KelvorView> view = KelvorView::Find(id);
    return view ? view->object()->Get<PlayerScript>() : engine::Ref<PlayerScript>();
}

// Goes through the components that the view observes and takes the first one that is a Pawn.
// Unlike FindPlayerById it therefore also finds pawns that are not players.
engine::Ref<Pawn> BattleControllerScript::FindPawnById(int id) const {
    engine::Ref<KelvorView> view = KelvorView::Find(id);
    if (!view) return {};
    for (const engine::Ref<engine::Component>& component : view->ObservedComponents) {
        if (engine::Ref<Pawn> pawn = component.As<Pawn>()) return pawn;
    }
    return {};
}

// Tries the cheapest source first: the local player's own pawn, then the pawn tagged on the
// player, then the table. For the local player the result is empty while ps is empty, without a
// further search.
engine::Ref<PlayerScript> BattleControllerScript::FindPlayerByPP(const std::shared_ptr<KelvorPlayer>& player) const {
    if (!player) return {};
    if (player->IsLocal()) return ps;
    if (engine::Ref<PlayerScript> tagged = player->TagObject.As<PlayerScript>()) return tagged;
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->ps && row->ps->owner() == player) {
            // Stores the find on the player, so the next lookup and the next refresh get the pawn
            // directly.
            player->TagObject = row->ps;
            return row->ps;
        }
    }
    return {};
}

// Gives -1 while there is no local pawn.
int BattleControllerScript::playerOnlineId() const { return ps ? ps->onlineId : -1; }

int BattleControllerScript::onlineId() const { return playerOnlineId(); }

// Gathers everything that can be a target, in a fixed order: players, monsters, one ammo car, own
// items, other players' items. The result is a reference to a member that is cleared and refilled
// in place, so a caller must not walk it across another call.
const std::vector<engine::Ref<Pawn>>& BattleControllerScript::ListPawns() {
    float now = engine::Time::now();
    // A list built at second 100 is served up to second 105, so a pawn that spawns in between is
    // missing until the next build.
    if (now <= nextSearchTargetListTime) return targetsGO;
    targetsGO.clear();
    AddPawnsTagged(GameTag::Player, targetsGO);
    AddPawnsTagged(GameTag::Monster, targetsGO);
    std::vector<engine::Ref<engine::Object>> cars = engine::FindTagged(GameTag::AmmoCar);
    if (!cars.empty()) {
        // Only the first tagged car is considered, even if it turns out to have no Pawn.
        if (engine::Ref<Pawn> car = cars.front()->Get<Pawn>()) targetsGO.push_back(car);
    }
    AddPawnsTagged(GameTag::ThisPlayerItem, targetsGO);
    AddPawnsTagged(GameTag::PlayerItem, targetsGO);
    nextSearchTargetListTime = now + kPawnListLife;
    return targetsGO;
}

const std::vector<engine::Ref<Pawn>>& BattleControllerScript::getTargets() {
    float now = engine::Time::now();
    // Zero means that no list has been built yet. Without the second test, a call at clock time 0
    // would return the empty list as if it were valid.
    if (now <= _refindTargets && _refindTargets != 0) return _targets;
    _targets.clear();
    AddPawnsTagged(GameTag::PlayerItem, _targets);
    AddPawnsTagged(GameTag::ThisPlayerItem, _targets);
    _refindTargets = now + kTargetListLife;
    return _targets;
}

// The co-master is the client with the lowest id among those that are not the master, so clients
// with the same rows agree on it without exchanging messages. With ids 1 (master), 4 and 3 it is
// 3. With no other client in the table the answer is false for everyone.
bool BattleControllerScript::IsCoMaster(const std::shared_ptr<KelvorPlayer>& player) const {
    std::shared_ptr<KelvorPlayer> lowest;
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (!row->pp || row->pp->IsMasterClient()) continue;
        if (!lowest || row->pp->ID() < lowest->ID()) lowest = row->pp;
    }
    return lowest && player && lowest == player;
}

// Either side may be null, as when no player caused the death; the line is then built from a
// default party for that side.
void BattleControllerScript::ShowFrag(PlayerScript* killer, PlayerScript* victim, int weaponType, bool headshot) {
    auto party = [](PlayerScript* pawn) {
        return pawn ? modes::KillFeedParty{true, pawn->playerName(), pawn->team} : modes::KillFeedParty{};
    };
    // The null test comes first, because a missing killer and a missing victim would otherwise
    // compare equal and count as a suicide.
    bool selfKill = killer && killer == victim;
    modes::KillFeedLine line = modes::MakeKillFeedLine(party(killer), party(victim), selfKill, weaponType,
                                                       gameType == GameType::teams, teamColor, logColor);
    // Marks the line as the local player's own, whether that player killed or was killed.
    bool mine = (killer && killer->type == 0) || (victim && victim->type == 0);
    if (hud && hud->kills) {
        hud->kills->Add(line.left, line.right, weaponType, line.leftColor, line.rightColor, headshot, mine);
    }
    // Only a kill of another player has someone to show on the banner.
    if (hud && hud->killBanner && killer && killer->type == 0 && victim && !selfKill) {
        hud->killBanner->ShowKillBanner(victim->playerName(), victim->avaId(), victim->titulId(), victim->levelIndex);
    }
    engine::Log("Kill: {} {} weapon {}{}", line.left, line.right, weaponType, headshot ? " headshot" : "");
}

// Each refresh of the table calls this too, so a value set from elsewhere lasts only until the
// next refresh. Modes that always show names override a false argument.
void BattleControllerScript::ShowNames(bool show) {
    bool always = GameTypeControllerBase::alwaysShowNames();
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->ps) row->ps->ShowName(show || always);
    }
}

void BattleControllerScript::CMD_plist(const std::vector<std::string>&) {
    std::string text = "=======================\r\n";
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        // The id is printed in hexadecimal, so 255 becomes FF. The cast to unsigned makes a
        // negative id come out as eight digits instead of with a minus sign.
        text += fmt::format("{:X} {}\r\n", static_cast<std::uint32_t>(row->serverId), row->Name);
    }
    engine::Clipboard::SetText(text);
    engine::Log("{}", text);
}

void BattleControllerScript::CMD_gametime(const std::vector<std::string>&) {
    engine::Log("{} {}", gameStartTime, gameEndTime);
}

namespace {

// The first word is the command itself, so the number is the second; without one the result is 0,
// which both commands below take as hide.
int CommandNumber(const std::vector<std::string>& words) { return words.size() > 1 ? modes::ServerIdOf(words[1]) : 0; }

void EnableInterface(bool enabled) {
    for (const engine::Ref<engine::UiRoot>& root : engine::UiRoot::roots()) {
        if (root) root->SetEnabled(enabled);
    }
}

}  // namespace

// Switches the interface and the first-person view together: 1 shows both, anything else hides
// both.
void BattleControllerScript::CMD_clearscreen(const std::vector<std::string>& words) {
    bool one = CommandNumber(words) == 1;
    EnableInterface(one);
    if (ps && ps->fpsCamera) ps->fpsCamera->SetView(one);
}

// Turns the first-person view on in either case and switches only the interface, which is how it
// differs from clearscreen.
void BattleControllerScript::CMD_clearhud(const std::vector<std::string>& words) {
    if (ps && ps->fpsCamera) ps->fpsCamera->SetView(true);
    EnableInterface(CommandNumber(words) == 1);
}

}  // namespace velk
