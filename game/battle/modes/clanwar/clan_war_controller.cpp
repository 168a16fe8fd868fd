/*
 * Runs a battle between two clans, in which a player's clan decides his team. The clan ids, their
 * ratings and the war id are shared through the room's properties: the master client registers the
 * war on the server and writes the answer there, and the others read it from there. Entry waits
 * for the clan ids. Until _started is set, UpdateTick holds the battle in a waiting phase, which
 * ends when both teams are filled or the warmup runs out. EndRoundAndRestart then resets score and
 * clock, and CalcGameStats works out the new rating and reports the result.
 */
#include "game/battle/modes/clanwar/clan_war_controller.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/network_object.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "services/wire/clan_war.h"

namespace velk {

namespace {

constexpr std::size_t kClanIdDigits = 4;
constexpr int kWarStart = 4;        // the round restart without a message
constexpr float kCidsRetry = 0.1f;  // seconds between two looks at the room's clans
constexpr float kWaitMessage = 10;  // seconds that the waiting text stays
const engine::Color kYellow{1, 0.92f, 0.016f, 1};

const engine::Value* RoomValue(std::string_view key) {
    Room* room = OrdaneNetwork::room();
    return room ? room->CustomProperties().FindText(key) : nullptr;
}

std::string RatingKey(int clanId) { return "rc" + std::to_string(clanId); }

}  // namespace

// Reads two groups of four characters, one for each clan. A text of six characters gives the first
// id and leaves the second at 0, and a group that can't be decoded becomes 0 too.
std::array<int, 2> DecodeClanwarIds(std::string_view cids) {
    std::array<int, 2> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (cids.size() < (i + 1) * kClanIdDigits) break;
        ids[i] = ServerScript::DecodeServerCode(cids.substr(i * kClanIdDigits, kClanIdDigits)).value_or(0);
    }
    return ids;
}

std::optional<int> ClanwarTeam(int clanId, const std::array<int, 2>& clanIds) {
    // Must come before the comparisons: an id that was not decoded is also 0, so a player without
    // a clan would otherwise match it and get a team.
    if (clanId == 0) return std::nullopt;
    if (clanId == clanIds[0]) return 0;
    if (clanId == clanIds[1]) return 1;
    return std::nullopt;
}

void GTClanWar::Describe(engine::Type<GTClanWar>& type) { type.Base<TeamShooterController>(); }

int GTClanWar::calcRating(float Ra, float Rb, int lsa) { return services::wire::ClanWarRating(Ra, Rb, lsa); }

void GTClanWar::InternalAwake() {
    TeamShooterController::InternalAwake();
    // Set after the base class has awoken, so that these values win over its own. Without a clan
    // war config, teamMinCount keeps the value it had.
    autoRespawn = true;
    if (Velk::GPS && Velk::GPS->clanWarConfig) teamMinCount = Velk::GPS->clanWarConfig->teamMinCount;
}

void GTClanWar::BeginGame() {
    TeamControllerBase::BeginGame();
    respawnsRed = engine::FindTagged(GameTag::RespawnRed);
    respawnsBlue = engine::FindTagged(GameTag::RespawnBlue);
    ShowHudTimer(true);
    // The team is not known yet here; the routine calls EnterGame once the clan ids can be read.
    _entering = StartRoutine(_BeginGame());
}

bool GTClanWar::ReadClanIds() {
    const engine::Value* cids = RoomValue("cids");
    if (!cids || !cids->isText()) return false;
    _clanids = DecodeClanwarIds(cids->AsText());
    return true;
}

engine::Routine GTClanWar::_BeginGame() {
    // The lobby writes the clans with the map, so they are there by now; a room without them has no war to enter.
    while (!ReadClanIds()) co_await engine::Seconds(kCidsRetry);
    int ownClan = Velk::GPS ? Velk::GPS->clanId() : 0;
    std::optional<int> team = ClanwarTeam(ownClan, _clanids);
    if (!team) {
        engine::Log("clan war: clan {} is neither of {} and {}", ownClan, _clanids[0], _clanids[1]);
        co_return;
    }
    // A war id already in the room means that the war is registered, so a master who arrives later
    // doesn't register it twice.
    if (OrdaneNetwork::isMasterClient() && !RoomValue("warid")) RegisterClanWar();
    EnterGame(*team);
}

void GTClanWar::RegisterClanWar() {
    // Reads the ids again, because MasterClientSwitched can lead here before _BeginGame has read
    // them.
    if (!ReadClanIds() || !Velk::SS) return;
    // The callback keeps this copy, so the keys it looks up match the ids that were sent.
    std::array<int, 2> ids = _clanids;
    engine::Log("Register Clan War {0} {1}", ids[0], ids[1]);
    Velk::SS->Request(static_cast<int>(ServerRequestCode::RegisterClanWar),
                      {{"c0", std::to_string(ids[0])}, {"c1", std::to_string(ids[1])}},
                      JSONServerCallback(this, [this, ids](const engine::Value& answer) {
                          engine::Table update;
                          bool complete = true;
                          for (const std::string& key :
                               {"r" + std::to_string(ids[0]), "r" + std::to_string(ids[1]), std::string("warid")}) {
                              if (!answer.isTable() || !answer.Has(key)) {
                                  engine::LogError("Cant get ratings");
                                  complete = false;
                                  break;
                              }
                              int value = data::TryConvert::ToInt32(answer[key]);
                              // The answer's rating keys gain a "c" for the room: for clan 12,
                              // "r12" becomes "rc12", the form that RatingKey builds for
                              // CalcGameStats.
                              update.Set(engine::Value(key == "warid" ? key : "rc" + key.substr(1)), value);
                          }
                          if (const engine::Value* war = update.FindText("warid")) _warId = war->AsInt();
                          // Since warid is the last key looked up, an incomplete answer never
                          // writes it, and a later master will register the war again.
                          if (Room* room = OrdaneNetwork::room(); room && !update.empty())
                              room->SetCustomProperties(update);
                          if (complete) engine::Log("Register Clan War - Done  ID: {0} - {0} {1}", _warId, ids[0]);
                      }));
}

void GTClanWar::MasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster) {
    TeamShooterController::MasterClientSwitched(newMaster);
    // Covers a master who left before the war id reached the room.
    if (OrdaneNetwork::isMasterClient() && !RoomValue("warid")) RegisterClanWar();
}

void GTClanWar::UpdateState(const engine::Table& properties) {
    TeamShooterController::UpdateState(properties);
    if (const engine::Value* war = properties.FindText("warid"); war && war->isNumber()) _warId = war->AsInt();
}

// The caller must have checked that Velk::BCS is set. Besides the minimum in both teams, every
// counted player must be active and have a pawn. The loop stops at the shorter of count and list,
// so with 8 players counted and 7 rows listed at most 7 are found, and the answer is no.
bool GTClanWar::ReadyForWar() const {
    const BattleControllerScript& battle = *Velk::BCS.get();
    if (battle.playersInTeam[0] < teamMinCount || battle.playersInTeam[1] < teamMinCount) return false;
    int spawned = 0;
    int current = std::min<int>(battle.currentNumPlayers, static_cast<int>(battle.playersInfo.size()));
    for (int i = 0; i < current; ++i) {
        const PlayerInfo& row = *battle.playersInfo[static_cast<std::size_t>(i)];
        if (row.pp && !row.pp->IsInactive() && row.ps) ++spawned;
    }
    return spawned >= battle.currentNumPlayers;
}

void GTClanWar::UpdateTick() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || _started) {
        TeamShooterController::UpdateTick();
        return;
    }
    float warmup = Velk::GPS && Velk::GPS->clanWarConfig ? Velk::GPS->clanWarConfig->warmupTime : 30.0f;
    if (ReadyForWar() || battle->gameTime() > warmup) {
        // Ticks keep coming here until _started is set, so _restartSent limits each client to one
        // request. A new master has his own flag still clear and can send it if the old one left.
        if (OrdaneNetwork::isMasterClient() && battle->NO && !_restartSent) {
            _restartSent = true;
            battle->NO->RoundRestart(kWarStart);
        }
        TeamShooterController::UpdateTick();
        return;
    }
    // While waiting, the base class's tick is skipped; only the dashes on the timer and the
    // waiting text are refreshed.
    UpdateHUD();
    ShowSystemMessage(Localize::T("clan_war_wait"), kYellow, kWaitMessage);
}

void GTClanWar::EndRoundAndRestart() {
    // Set before the early return, so the waiting phase ends even when the rest of the reset is
    // skipped.
    _started = true;
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess == GameProcess::start) return;
    battle->teamScore.fill(0);
    // The end is a moment on the SinceStartUp clock, from which UpdateHUD subtracts the present.
    // With a maximum of 600 and a restart at 95.7, the end is 695 and the timer first shows 599.
    battle->gameEndTime = battle->_gameMaxTime + static_cast<int>(modes::SinceStartUp());
    battle->gameProcess = GameProcess::game;
    if (battle->ps) {
        battle->ps->kills = 0;
        if (std::optional<RespawnPlace> place = findSpawnPos(battle->ps->team))
            battle->ps->SurvivalRespawn(place->position, place->yaw);
    }
    if (OrdaneNetwork::isMasterClient() && battle->NO)
        battle->NO->SendNewGameParams(static_cast<float>(battle->_gameMaxTime));
}

void GTClanWar::UpdateHUD() {
    if (!_started) {
        SetHudTimerText("---");
        return;
    }
    if (Velk::BCS) SetHudTimer(static_cast<int>(std::floor(Velk::BCS->gameEndTime - modes::SinceStartUp())));
}

EndGameStats GTClanWar::CalcGameStats(EndGameStats stats) {
    // Any clan other than the first counts as the second, so the indexes stay within 0 and 1.
    int own = Velk::GPS && Velk::GPS->clanId() == _clanids[0] ? 0 : 1;
    int other = 1 - own;
    const engine::Value* ownRating = RoomValue(RatingKey(_clanids[static_cast<std::size_t>(own)]));
    const engine::Value* otherRating = RoomValue(RatingKey(_clanids[static_cast<std::size_t>(other)]));
    // Without both ratings the stats go back unchanged, and no result is sent.
    if (!ownRating || !otherRating || !Velk::BCS) return stats;
    float ra = data::TryConvert::ToFloat(*ownRating);
    float rb = data::TryConvert::ToFloat(*otherRating);
    if (const engine::Value* war = RoomValue("warid")) _warId = data::TryConvert::ToInt32(*war);
    const std::array<int, 4>& score = Velk::BCS->teamScore;
    // The lead is seen from the own clan and is negative after a loss: with scores 3 and 5, the
    // second clan gets 2 and the first -2.
    int lsa = score[static_cast<std::size_t>(own)] - score[static_cast<std::size_t>(other)];
    int rating = calcRating(ra, rb, lsa);
    // The new rating comes first, then its change: from 1200 to 1215 gives 1215 and 15.
    stats.customProps = engine::Array{engine::Value(rating), engine::Value(rating - static_cast<int>(ra))};
    SendClanWarEnd(stats);
    return stats;
}

// Clans and scores go out in the room's order, not as own and other, so clients of both clans pair
// each score with the same clan.
void GTClanWar::SendClanWarEnd(const EndGameStats& stats) {
    Room* room = OrdaneNetwork::room();
    if (!Velk::SS || !Velk::BCS || !room) return;
    const std::array<int, 4>& score = Velk::BCS->teamScore;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanWar),
                      {{"room", room->Name()},
                       {"clanid", std::to_string(_warId)},
                       {"t", std::to_string(static_cast<int>(Velk::BCS->gameTime()))},
                       {"egt", std::to_string(static_cast<int>(stats.endGameType))},
                       {"c0", std::to_string(_clanids[0])},
                       {"c1", std::to_string(_clanids[1])},
                       {"s0", std::to_string(score[0])},
                       {"s1", std::to_string(score[1])}},
                      ServerCallback{}, false);
}

}  // namespace velk
