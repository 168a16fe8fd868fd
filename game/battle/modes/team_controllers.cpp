/*
 * Runs two-team battles: it picks the local player's team, places pawns at team spawns, watches
 * for the end of the round and turns the score into a result. BeginGame collects the spawns, then
 * a routine waits for the players ahead and for a room before EnterGame creates the pawn. From
 * there UpdateTick checks score, time and empty teams, and ends the battle through EndGame. The
 * scores and head counts live in the battle controller, which these steps share. The snipers mode
 * keeps this flow and adds its own damage filter and inventory.
 */
#include "game/battle/modes/team_controllers.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/core/aux_func.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/hud/menus/team_start_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

namespace {

constexpr float kWaitForThoseAhead = 5;  // seconds to wait for the players ahead to have a team
constexpr float kWaitForOwnSquad = 30;   // seconds when one of them is in the own squad
constexpr float kRoomRetry = 0.25f;      // seconds between two looks for a room
constexpr float kNoRoomGiveUp = 5;       // seconds without a room before the battle is left
constexpr float kCloseAfter = 60;        // seconds after the start that a public room closes
constexpr int kClosePrivateBefore = 30;  // seconds before the end that a private room closes
constexpr int kSniperFallback = 13;      // weapon of the snipers mode when the player has no rifle
constexpr int kMeleeSlot = 2;
constexpr std::uint32_t kEnvironmentDamage = 0x8000;  // the sign bit of a 16-bit weapon type

// The number 0 is a team like any other; only a missing value, null or empty text means that none
// has been chosen.
bool HasTeam(const KelvorPlayer& player) {
    const engine::Value* team = player.CustomProperties().FindText("t");
    return team && !team->isNull() && !(team->isText() && team->AsText().empty());
}

std::string SquadOf(const KelvorPlayer& player) {
    const engine::Value* squad = player.CustomProperties().FindText("sq");
    return squad && squad->isText() ? squad->AsText() : std::string();
}

// Ascending IDs matter to the callers: _CBeginGame stops at the first ID that is not below its
// own, and DetectTeam builds its squad list in this order.
std::vector<std::shared_ptr<KelvorPlayer>> PlayersByActor() {
    std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
    modes::StableSort(players, [](const auto& a, const auto& b) { return a->ID() < b->ID(); });
    return players;
}

// Null without an inventory, for an ID outside the list and for an empty row, so callers test the
// result instead of the ID.
const WeaponParamsObj* WeaponRow(int weaponId) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weaponId)) return nullptr;
    return Velk::IS->weaponParams[static_cast<std::size_t>(weaponId)].get();
}

bool IsWeaponOfGroup(FastInventar item, WeaponGroup group) {
    // The type is checked first, since the number is an index into the weapon rows only for a
    // weapon.
    const WeaponParamsObj* row = item.type == InventarType::Weapons ? WeaponRow(item.num) : nullptr;
    return row && row->weaponGroup == group;
}

}  // namespace

// Team controller base.

void TeamControllerBase::Describe(engine::Type<TeamControllerBase>& type) { type.Base<RoundGameType>(); }

void TeamControllerBase::InternalAwake() {
    RoundGameType::InternalAwake();
    autoRespawn = true;
}

void TeamControllerBase::BeginGame() {
    RoundGameType::BeginGame();
    if (UIHUD* shown = Hud(); shown && shown->teams) {
        shown->teams->object()->SetActive(true);
        shown->teams->BeginGame();
    }
}

// Judges the battle from the local player's side; without a pawn that side is team 0. Equal scores
// are a win when the other team has nobody left, so 0:0 against an empty team wins. A win also
// raises the winnerTeam counter, so a second call would count it twice.
TeamControllerBase::EndGameType TeamControllerBase::TeamResult() {
    BattleControllerScript& battle = *Velk::BCS.get();
    int own = battle.ps && battle.ps->team == 1 ? 1 : 0;
    int other = 1 - own;
    int mine = battle.teamScore[static_cast<std::size_t>(own)];
    int theirs = battle.teamScore[static_cast<std::size_t>(other)];
    EndGameType result = mine < theirs                                                ? EndGameType::lose
                         : mine > theirs                                              ? EndGameType::win
                         : battle.playersInTeam[static_cast<std::size_t>(other)] == 0 ? EndGameType::win
                                                                                      : EndGameType::draw;
    if (result == EndGameType::win) ++battle.bonusCounters.winnerTeam;
    return result;
}

// Both arguments are ignored and the result comes from the score, so the exit value passed by
// EndRoundV2 and EndRoundV3 never reaches the battle controller. Outside a running game the call
// does nothing.
void TeamControllerBase::EndGame(bool, EndGameType) {
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    EndGameType result = TeamResult();
    if (Room* room = OrdaneNetwork::room()) room->SetIsVisible(false);
    Velk::BCS->EndGame(result);
}

// Counts the own team's rows that stand before the own one in playersInfo, so the third row of the
// team gives 2. The place is only as good as the order of that list. 0 means first, but also that
// no pawn or row was found.
int TeamControllerBase::RatingPlace() {
    if (!Velk::BCS || !Velk::BCS->ps) return 0;
    int ownTeam = Velk::BCS->ps->team;
    int ownId = Velk::BCS->playerOnlineId();
    int count = 0;
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        if (!row->ps || row->ps->team != ownTeam) continue;
        if (row->onlineId == ownId) return count;
        ++count;
    }
    return 0;
}

// Drops places that no longer exist, then hands out the team's list itself, not a copy. Team 0 is
// red and any other number blue. The shared fallback is looked up when first needed and kept once
// something was found; it can still be empty, so callers must check.
std::vector<engine::Ref<engine::Object>>& TeamControllerBase::TeamSpawns(int team) {
    std::vector<engine::Ref<engine::Object>>& list = team == 0 ? respawnsRed : respawnsBlue;
    std::erase_if(list, [](const engine::Ref<engine::Object>& place) { return !place; });
    if (!list.empty()) return list;
    if (_fallbackSpawns.empty()) _fallbackSpawns = engine::FindTagged(GameTag::Respawn);
    return _fallbackSpawns;
}

std::optional<RespawnPlace> TeamControllerBase::findSpawnPos(int team) {
    // Works on a copy, so that sorting by distance leaves the team's own list in the order that
    // RestartPlayers walks through.
    respawns = TeamSpawns(team);
    if (respawns.empty()) return std::nullopt;
    SortRespawnsByDist(respawns, team);
    return PlaceOf(*engine::Rng().Pick(respawns));
}

std::optional<RespawnPlace> TeamControllerBase::respawnPlaceForTeam(int team) { return findSpawnPos(team); }

std::optional<RespawnPlace> TeamControllerBase::respawnPlace() {
    return findSpawnPos(Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps->team : 0);
}

void TeamControllerBase::EnterGame(int) { ShowHudTimer(true); }

// Tries the sources from the most binding to the least: the room name in a bot room, a preset
// team, the team of the own squad, and last the head count.
int TeamControllerBase::DetectTeam() {
    Room* room = OrdaneNetwork::room();
    std::string roomName = room ? room->Name() : std::string();
    if (modes::BotPveRoom()) {
        int version = data::TryConvert::ToInt32(OrdaneNetwork::clientSettings().OnlineVersion, 42);
        // The lowest bit of the sixth character decides: 'A' is 65 and gives team 1, 'B' is 66 and
        // gives team 0. An older version or a shorter name gives team 0.
        return version < 43 || roomName.size() < 6 ? 0 : static_cast<unsigned char>(roomName[5]) & 1;
    }
    MainMenu::ExpectedTeamInRoom& expected = MainMenu::ExpectedTeamInRoomAndSquad();
    if (int preset = -1; expected.IsPresetedTeamKey(preset)) {
        // The preset serves one entry only. BeginGame merely looks at it and leaves it set, so it
        // is still here to be used.
        expected.Reset();
        engine::Log("Team detected like expected {}", preset);
        return preset;
    }
    std::vector<std::shared_ptr<KelvorPlayer>> players = PlayersByActor();
    std::vector<std::string> squads;
    for (const auto& player : players) squads.push_back(SquadOf(*player));
    std::shared_ptr<KelvorPlayer> own = OrdaneNetwork::player();
    if (own) {
        if (std::optional<int> team = modes::TeamOfSquad(squads, SquadOf(*own))) return *team;
    }
    std::array<int, 2> counts{};
    std::string lines;
    for (const auto& player : players) {
        std::optional<int> team;
        // A team number the player has published goes before the one derived from the squad. A
        // player with neither is logged as -1 and counts for no side, as does a number other than
        // 0 and 1.
        if (const engine::Value* t = player->CustomProperties().FindText("t"); t && t->isNumber()) {
            team = t->AsInt();
        } else {
            team = modes::TeamOfSquad(squads, SquadOf(*player));
        }
        if (team && (*team == 0 || *team == 1)) ++counts[static_cast<std::size_t>(*team)];
        lines += fmt::format("{} Team {}\n", player->NickName(), team ? *team : -1);
    }
    int team = modes::TeamWithFewer(counts[0], counts[1], engine::Rng().Range(0, 2));
    engine::Log("DETECT TEAM. Set index {0} team 0 count {1}, team 1 count {2} \n{3}", team, counts[0], counts[1],
                lines);
    return team;
}

// Team deathmatch.

void TeamShooterController::Describe(engine::Type<TeamShooterController>& type) { type.Base<TeamControllerBase>(); }

void TeamShooterController::Start() { ShowHudTimer(true); }

// The spawn lists are filled before the routine starts, because EnterGame picks a place from them.
// In a private room without a preset the opened team menu takes over and no routine runs; if the
// menu can't be opened, the team is chosen automatically.
void TeamShooterController::BeginGame() {
    TeamControllerBase::BeginGame();
    respawnsRed = engine::FindTagged(GameTag::RespawnRed);
    respawnsBlue = engine::FindTagged(GameTag::RespawnBlue);
    respawnsGreen = engine::FindTagged(GameTag::RespawnGreen);
    respawnsYellow = engine::FindTagged(GameTag::RespawnYellow);
    ShowHudTimer(true);
    // A team preset for the joined room and the squad enters as in a public room, without the team choice.
    int preset = -1;
    bool presetTeam = MainMenu::ExpectedTeamInRoomAndSquad().IsPresetedTeamKey(preset);
    if (modes::PrivateRoom() && !presetTeam && Lox2UI::FindAndOpenMenu<TeamStartMenu>("start_teams")) return;
    _beginning = StartRoutine(_CBeginGame());
}

// Lets players choose one after another in the order of their IDs, so that each can count the
// teams of those before. With IDs 3, 5 and 9 in the room, player 9 waits for 3 and 5, while player
// 3 waits for nobody. When the deadline passes, the player goes on without them.
engine::Routine TeamShooterController::_CBeginGame() {
    float start = engine::Time::now();
    float deadline = start + kWaitForThoseAhead;
    std::shared_ptr<KelvorPlayer> own = OrdaneNetwork::player();
    std::string ownSquad = own ? SquadOf(*own) : std::string();
    while (engine::Time::now() < deadline) {
        bool ready = true;
        for (const auto& player : PlayersByActor()) {
            if (own && player->ID() >= own->ID()) break;
            if (HasTeam(*player)) continue;
            ready = false;
            // The longer deadline also counts from the start, so it makes 30 seconds in total, not
            // 35, and it stays in force once set.
            if (!ownSquad.empty() && SquadOf(*player) == ownSquad) deadline = start + kWaitForOwnSquad;
        }
        if (ready) {
            engine::Log("All players ready");
            break;
        }
        co_await engine::NextFrame();
    }
    // This clock starts only now, so time spent waiting for other players doesn't use up the
    // seconds allowed for finding a room.
    float noRoomSince = engine::Time::now();
    while (!OrdaneNetwork::inRoom()) {
        if (engine::Time::now() - noRoomSince > kNoRoomGiveUp) {
            engine::Log("No room to enter the team battle");
            if (Velk::BCS) Velk::BCS->ExitGame();
            co_return;
        }
        co_await engine::Seconds(kRoomRetry);
    }
    EnterGame(DetectTeam());
}

// Creates the local pawn and starts the game on this client. The connection is checked before
// anything is changed, so a lost one ends the battle with a network error and no pawn.
void TeamShooterController::EnterGame(int team) {
    TeamControllerBase::EnterGame(team);
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    if (!OrdaneNetwork::connectedAndReady()) {
        battle->EndGame(EndGameType::netError);
        return;
    }
    if (battle->battleCamera) battle->battleCamera->SetActive(false);
    battle->gameProcess = GameProcess::game;
    std::optional<RespawnPlace> place = findSpawnPos(team);
    // Without any spawn place the pawn is still created, at the default place.
    RespawnPlace at = place.value_or(RespawnPlace{});
    battle->ps = battle->CreatePlayer(at.position, engine::Euler(0, at.yaw, 0));
    // The spectator has no pawn to put in a team.
    if (!battle->ps) return;
    battle->ps->SetTeam(team);
    // Someone who enters after time has run out still gets a pawn and a team, but paused and with
    // the game marked as ended, so UpdateTick leaves the battle alone.
    if (battle->gameEndTime < modes::SinceStartUp()) {
        battle->gameProcess = GameProcess::end;
        battle->SetViewer(nullptr);
        battle->ps->SetPaused(true);
        battle->ps->LeaveVehicle();
    }
}

void TeamShooterController::LegacyUpdate() { UpdateTick(); }

void TeamShooterController::UpdateHUD() { SetHudTimer(RoundSecondsLeft()); }

// The timer is refreshed even when no game is running; everything after it needs one.
void TeamShooterController::UpdateTick() {
    UpdateHUD();
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess != GameProcess::game) return;
    bool over = battle->teamScore[0] >= battle->_gameMaxScore || battle->teamScore[1] >= battle->_gameMaxScore;
    Room* room = OrdaneNetwork::room();
    if (!modes::PrivateRoom()) {
        // The first minute gives a public room time to fill; before it is over, an empty team
        // doesn't end the battle.
        if (modes::SinceStartUp() - battle->gameStartTime > kCloseAfter) {
            if (room && room->IsOpen()) room->SetIsOpen(false);
            for (std::size_t team = 0; team < 2; ++team) {
                if (battle->playersInTeam[team] < 1) {
                    // The deserted team forfeits its points, so that TeamResult favours those who
                    // stayed: at 12:20 with team 1 empty the score becomes 12:0. Left as it was,
                    // the lead of the absent team would make the others lose.
                    battle->teamScore[team] = 0;
                    over = true;
                    break;
                }
            }
        }
    } else if (room && room->IsOpen() && RoundSecondsLeft() < kClosePrivateBefore) {
        // A private room stays open for latecomers until fewer than 30 seconds remain.
        room->SetIsOpen(false);
    }
    if (over || battle->gameEndTime < modes::SinceStartUp()) {
        // The result is taken from the pawn's team, so a client without a pawn doesn't end the
        // battle here; it also skips the transport tick below.
        if (!battle->ps) return;
        EndRoundV2(0);
    }
    // Only the master runs the transport respawns, so that clients don't each do it.
    if (OrdaneNetwork::isMasterClient()) TransportRespawnTick();
}

void TeamShooterController::EndRoundV2(int) { EndGame(false, EndGameType::exit); }
void TeamShooterController::EndRoundV3(int, int) { EndGame(false, EndGameType::exit); }

void TeamShooterController::TeamKillOther(int team, int delta) {
    // Kills in the warm-up don't score. The index check comes before the cast, which would turn a
    // negative team into a huge index.
    if (_warmup || !Velk::BCS || !engine::IsIndexOf(Velk::BCS->teamScore, team)) return;
    Velk::BCS->teamScore[static_cast<std::size_t>(team)] += delta;
}

void TeamShooterController::PostWarmUp() {
    TeamControllerBase::PostWarmUp();
    // The warm-up's shop sells what the players set down, so it stays for the battle proper.
    ClearAllTemporaryItems(false);
    RestartPlayers(modes::RoomCode());
}

// Restarts each pawn at a place of its team, in an order drawn from the code. Sorting first
// removes the influence of the list's local order, so clients with the same rows, places and code
// reach the same placement.
void TeamShooterController::RestartPlayers(std::uint32_t code, bool freeze) {
    if (!Velk::BCS) return;
    // A copy, because RatingPlace reads its result from the order of the original list.
    std::vector<std::shared_ptr<PlayerInfo>> order = Velk::BCS->playersInfo;
    modes::StableSort(order, [](const auto& a, const auto& b) { return PISortId(*a, *b) < 0; });
    RandomExtensions::ShuffleCode(std::span<std::shared_ptr<PlayerInfo>>(order), code);
    std::array<std::size_t, 2> placed{};
    for (const std::shared_ptr<PlayerInfo>& row : order) {
        if (!row->ps) continue;
        // Keeps the array index at 0 or 1 whatever the team number; a team of 2 lands on 0.
        int bit = row->ps->team & 1;
        // A map without places of the team falls back to the "Respawn" places.
        const std::vector<engine::Ref<engine::Object>>& places = TeamSpawns(bit);
        if (places.empty()) continue;
        // Each team has its own counter, which starts over when the places run out: five players
        // on three places get 0, 1, 2, 0, 1.
        const engine::Ref<engine::Object>& place = places[placed[static_cast<std::size_t>(bit)]++ % places.size()];
        RespawnPlace at = PlaceOf(*place);
        row->ps->Restart(at.position, at.yaw, freeze);
    }
}

// Snipers.

void TeamSniperController::Describe(engine::Type<TeamSniperController>& type) { type.Base<TeamShooterController>(); }

void TeamSniperController::InternalAwake() {
    TeamShooterController::InternalAwake();
    autoRespawn = true;
}

// Damage not dealt by a weapon passes: a negative type, or one with the sign bit set, such as
// 0x8005. Otherwise the weapon must have a row in the tactical or melee group, so an unknown ID is
// refused.
bool TeamSniperController::ValidateDamage(Pawn*, int weaponType, int, engine::Vec3, engine::Vec3, double) {
    if (weaponType < 0 || (static_cast<std::uint32_t>(weaponType) & kEnvironmentDamage) != 0) return true;
    const WeaponParamsObj* row = WeaponRow(weaponType);
    return row && (row->weaponGroup == WeaponGroup::Tactical || row->weaponGroup == WeaponGroup::Melee);
}

// Chooses what goes into the first slot, then leaves the rules of the mode to the overload, which
// also replaces a first slot that holds no rifle.
std::vector<FastInventar> TeamSniperController::MakeInventory() {
    std::vector<FastInventar> loadout = RealLoadout();
    if (Velk::IS) Velk::IS->ScanClearFI(loadout, true);
    // The rifle chosen in the shop goes first; a shop without one shows what the player got.
    FastInventar chosen = ShopSetA(0);
    FastInventar candidate = chosen.type == InventarType::Weapons ? chosen : LoadoutSetA(0);
    // A weapon of another group picked in the shop is passed over here, and the first slot keeps
    // what the loadout had.
    if (IsWeaponOfGroup(candidate, WeaponGroup::Tactical)) loadout[0] = candidate;
    std::vector<FastInventar> result = MakeInventory(std::move(loadout));
    // Runs after the overload so that the shop shows the final items, including a rifle drawn at
    // random. A weapon already chosen in the shop is left untouched.
    if (chosen.type != InventarType::Weapons) ShowInShopSetA(result, {0, kMeleeSlot});
    return result;
}

// Forces any list into the shape of the mode: a rifle in slot 0, the melee item of the loadout in
// slot 2, and nothing elsewhere.
std::vector<FastInventar> TeamSniperController::MakeInventory(std::vector<FastInventar> fi) {
    // The fixed slots below are written by index, so a short list is first filled up with empty
    // items.
    if (fi.size() < PlayerScript::kQuickSlots) fi.resize(PlayerScript::kQuickSlots, FastInventar::NONE);
    fi[1] = FastInventar::NONE;
    fi[kMeleeSlot] = LoadoutSetA(kMeleeSlot);
    fi[3] = FastInventar::NONE;
    // A rifle already in place is kept. Otherwise one is drawn from the available rifles, or the
    // fixed fallback is given when there are none or no inventory exists.
    if (!IsWeaponOfGroup(fi[0], WeaponGroup::Tactical)) {
        std::vector<int> rifles;
        if (Velk::IS) {
            for (const std::shared_ptr<WeaponParamsObj>& row : Velk::IS->weaponParams) {
                if (row && row->weaponGroup == WeaponGroup::Tactical && Velk::IS->IsWeaponAvailable(row->id)) {
                    rifles.push_back(row->id);
                }
            }
        }
        fi[0] = FastInventar(InventarType::Weapons, rifles.empty() ? kSniperFallback : engine::Rng().Pick(rifles));
    }
    for (std::size_t i = 4; i < fi.size(); ++i) fi[i] = FastInventar::NONE;
    return fi;
}

}  // namespace velk
