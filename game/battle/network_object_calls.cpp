// The battle calls of the channel itself: what each sending operation sends, and what each received call does. Every
// number that a peer sends is checked before it indexes a table; calls that need the master's authority are applied
// only when the master sent them, and those that tell of one player, monster or vehicle only when they come from the
// client that runs it.
#include <cmath>
#include <string_view>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/monsters/monster_script.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/modes/domination/dominating_controller.h"
#include "game/battle/modes/domination/dominating_point_script.h"
#include "game/battle/network_object.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/vehicles/transport_script.h"
#include "game/world/items/action_area.h"
#include "game/world/items/spawn_points.h"
#include "game/world/world_holder.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;

namespace {

constexpr int kTeams = 4;
constexpr int kMaxScoreStep = 2;      // a team score moves by at most this much per call
constexpr float kAliveMark = 999999;  // a slot whose last death lies this far ahead counts as alive
/// Peers may only summon what lies here: monsters, and nothing else of the content.
constexpr std::string_view kMonsterTemplates = "monsters/";
constexpr int kRestartNoMessage = 4;
constexpr std::size_t kVoteShown = 64;  // bytes of a vote's text in its line
constexpr int kRedWon = 1;
constexpr int kBlueWon = 2;
constexpr engine::Color kBlueText{0.24f, 0.61f, 1, 1};
constexpr engine::Color kYellowText{1, 0.72f, 0.11f, 1};

bool IsTeam(int team) { return team >= 0 && team < kTeams; }

/// The player is one of the first of the room's list, who alone propose state steps.
bool IsProposer(const std::shared_ptr<KelvorPlayer>& player) {
    std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
    auto found = std::ranges::find_if(players, [&](const auto& each) { return each && each->ID() == player->ID(); });
    return found != players.end() && found - players.begin() < NetworkObject::kProposers;
}

/// A step holds the mode's shared state, its keys beginning with "@", and the step's number: the master writes it
/// as given, so nothing else of the room may travel in one.
bool IsStateStep(const PropertyTable& st) {
    return std::ranges::all_of(st, [](const engine::Table::Entry& entry) {
        return entry.key.isText() && (entry.key.AsText().starts_with('@') || entry.key.AsText() == "!sqn");
    });
}

/// Seconds since start-up, the clock of the battle's end time.
float RealTime() { return static_cast<float>(engine::Time::unscaledNow()); }

int Int(const Array& arguments, std::size_t index) { return arguments[index].AsInt(); }
float Float(const Array& arguments, std::size_t index) { return arguments[index].AsFloat(); }

bool IsMonsterTemplate(std::string_view name) {
    return name.starts_with(kMonsterTemplates) && name.find("..") == std::string_view::npos &&
           name.size() > kMonsterTemplates.size();
}

engine::Routine ProposeStateChange(NetworkObject* channel, engine::Ref<BattleControllerScript> owner, PropertyTable st);

/// The sender runs a monster of spawn point `id`: only the client that made it, or the master once that client has
/// gone, tells when it lives and when it died.
bool RunsMonsterOf(const KelvorMessageInfo& info, int id) {
    if (!info.sender) return true;
    for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
        engine::Ref<MonsterScript> monster = found->Get<MonsterScript>();
        engine::Ref<KelvorView> view = monster ? monster->kelvorView() : nullptr;
        if (!view || monster->createdFromRespawnNum != id) continue;
        if (view->IsRunBy(*info.sender)) return true;
    }
    return false;
}

/// The sender runs the vehicle of spawn point `id`, whose death only he decides; for a vehicle that this client does
/// not know, that is the master, who runs the room's vehicles.
bool RunsVehicleOf(const KelvorMessageInfo& info, int id) {
    if (!info.sender) return true;
    for (const engine::Ref<engine::Object>& found : engine::FindTagged("Transport")) {
        engine::Ref<TransportScript> vehicle = found->Get<TransportScript>();
        if (vehicle && vehicle->transportId == id) return vehicle->FromController(info);
    }
    return info.sender->IsMasterClient();
}

}  // namespace

std::vector<BattleCall> NetworkObject::ChannelCalls() {
    using A = CallArg;
    return {
        {"_TryChangeState",
         CallOwner::Channel,
         {A::Table},
         [this](const Array& a, const KelvorMessageInfo& i) { _TryChangeState(a[0].AsTable(), i); }},
        {"_Vote",
         CallOwner::Channel,
         {A::Text, A::Table},
         [](const Array& a, const KelvorMessageInfo& i) {
             // Any member votes, and only the log hears it.
             engine::LogPeerWarning(i.sender ? i.sender->ID() : 0, "A vote of actor {}: {}",
                                    i.sender ? i.sender->ID() : 0, a[0].AsText().substr(0, kVoteShown));
         }},
        // Nothing of the game sends it: monsters come from their spawn points and their summoners. It keeps its
        // number, and a peer's call spawns nothing.
        {"_SpawnMonster",
         CallOwner::Channel,
         {A::Text, A::Vector3},
         [](const Array& a, const KelvorMessageInfo& i) {
             int sender = i.sender ? i.sender->ID() : 0;
             engine::LogPeerWarning(sender, "Ignored the monster \"{}\" that actor {} would spawn", a[0].AsText(),
                                    sender);
         }},
        {"_ChangeDominatingPointState",
         CallOwner::Channel,
         {A::Int, A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _ChangeDominatingPointState(Int(a, 0), Int(a, 1), i); }},
        {"_ChangeFlagState",
         CallOwner::Channel,
         {A::Int, A::Int, A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _ChangeFlagState(Int(a, 0), Int(a, 1), Int(a, 2), i); }},
        {"_FlagCaptured",
         CallOwner::Channel,
         {A::Int, A::Int, A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _FlagCaptured(Int(a, 0), Int(a, 1), Int(a, 2), i); }},
        {"_RequestToRespawnMonster", CallOwner::Channel, {A::Int}, [](const Array&, const KelvorMessageInfo&) {}},
        {"_OrderToCreateMonster", CallOwner::Channel, {A::Int, A::Int}, [](const Array&, const KelvorMessageInfo&) {}},
        {"_MonsterAlifeYet",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _MonsterAlifeYet(Int(a, 0), i); }},
        {"_MonsterDead",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _MonsterDead(Int(a, 0), i); }},
        {"_RequestToRespawnTransport",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _RequestToRespawnTransport(Int(a, 0), i); }},
        {"_TransportAlifeYet",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _TransportAlifeYet(Int(a, 0), i); }},
        {"_TransportDead",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _TransportDead(Int(a, 0), i); }},
        {"_SendMeGameParams",
         CallOwner::Channel,
         {},
         [this](const Array&, const KelvorMessageInfo& i) { _SendMeGameParams(i); }},
        {"_SendGameParams_Teams",
         CallOwner::Channel,
         {A::Int, A::Int, A::Int, A::Int, A::Float},
         [this](const Array& a, const KelvorMessageInfo& i) {
             _SendGameParams_Teams(Int(a, 0), Int(a, 1), Float(a, 4), i);
         }},
        {"_SendGameParams",
         CallOwner::Channel,
         {A::Float},
         [this](const Array& a, const KelvorMessageInfo& i) { _SendGameParams(Float(a, 0), i); }},
        {"_ChangeTeamScore",
         CallOwner::Channel,
         {A::Int, A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _ChangeTeamScore(Int(a, 0), Int(a, 1), i); }},
        {"_SendMissionParams",
         CallOwner::Channel,
         {A::Float},
         [this](const Array& a, const KelvorMessageInfo& i) { _SendMissionParams(Float(a, 0), i); }},
        {"_KickPlayer",
         CallOwner::Channel,
         {A::Int},
         [this](const Array&, const KelvorMessageInfo& i) { _KickPlayer(i); }},
        {"_BanPlayer",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo&) { _BanPlayer(Int(a, 0)); }},
        {"_RoundRestart",
         CallOwner::Channel,
         {A::Int},
         [this](const Array& a, const KelvorMessageInfo& i) { _RoundRestart(Int(a, 0), i); }},
        // A peer could name any message of the mode's object here, so the call keeps its number and does nothing.
        {"_SendNetMessage",
         CallOwner::Channel,
         {A::Text},
         [](const Array& a, const KelvorMessageInfo& i) {
             int sender = i.sender ? i.sender->ID() : 0;
             engine::LogPeerWarning(sender, "Ignored the net message \"{}\" of actor {}", a[0].AsText(), sender);
         }},
    };
}

std::vector<BattleCall> NetworkObject::WorldCalls() {
    using A = CallArg;
    std::vector<CallArg> area(15, A::Int);
    // Doors and action areas change on the client of the player who pressed them, and nothing of them travels: the
    // calls keep their numbers, and one that comes from a peer does nothing.
    auto ignored = [](std::string_view name) {
        return [name](const Array&, const KelvorMessageInfo& i) {
            int sender = i.sender ? i.sender->ID() : 0;
            engine::LogPeerWarning(sender, "Ignored the world change {} of actor {}", name, sender);
        };
    };
    return {
        {"_ChangeItemState", CallOwner::Channel, {A::Int, A::Int}, ignored("_ChangeItemState")},
        {"_SetAAParameters", CallOwner::Channel, area, ignored("_SetAAParameters")},
    };
}

float NetworkObject::Remaining() const { return static_cast<float>(controller.gameEndTime) - std::floor(RealTime()); }

// The sequenced state change.

void NetworkObject::TryChangeState(PropertyTable st) {
    Room* room = OrdaneNetwork::room();
    if (!room) return;
    const Value* sqn = room->CustomProperties().FindText("!sqn");
    st.Set(Value("!sqn"), sqn ? sqn->AsInt() + 1 : 0);
    std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
    auto self = std::find(players.begin(), players.end(), OrdaneNetwork::player());
    if (self - players.begin() >= kProposers) return;
    ViaServerRPC("_TryChangeState", EventCaching::DoNotCache, {Value(std::move(st))});
}

void NetworkObject::_TryChangeState(PropertyTable st, const KelvorMessageInfo& info) {
    if (info.sender && (!IsProposer(info.sender) || !IsStateStep(st))) {
        return engine::LogPeerWarning(info.sender->ID(), "Refused a state step of actor {}, who may not propose it",
                                      info.sender->ID());
    }
    controller.StartRoutine(ProposeStateChange(this, engine::Ref<BattleControllerScript>(&controller), std::move(st)));
}

namespace {

engine::Routine ProposeStateChange(NetworkObject* channel, engine::Ref<BattleControllerScript> owner,
                                   PropertyTable st) {
    if (!OrdaneNetwork::isMasterClient()) co_await engine::Seconds(NetworkObject::kProposalDelay);
    Room* room = OrdaneNetwork::room();
    if (!owner || !room || owner->NO.get() != channel) co_return;
    const Value* current = room->CustomProperties().FindText("!sqn");
    const Value* proposed = st.FindText("!sqn");
    int prev = current ? current->AsInt() : -1;
    int set = proposed ? proposed->AsInt() : -1;
    if (set != prev + 1) co_return;  // another proposal for this step came first
    Table expected;
    if (prev != -1) expected.Set(Value("!sqn"), prev);
    // Later proposals for the same step must fail here at once, before the server's answer comes back.
    room->InternalCacheProperties(Table{{Value("!sqn"), set}});
    // The server takes the sequence from the master only, so he writes the first proposal of each step, whoever
    // made it.
    if (OrdaneNetwork::isMasterClient()) room->SetCustomProperties(st, expected);
}

}  // namespace

// Monsters.

void NetworkObject::SummonMonster(engine::Vec3 pos, std::string_view monsterName) {
    OrdaneNetwork::Instantiate(monsterName, pos, engine::Quat{1, 0, 0, 0}, 0);
}

void NetworkObject::RequestToRespawnMonster(int id, std::string_view monster) {
    WorldHolderScript* world = Velk::WHS.get();
    if (!world || !engine::IsIndexOf(world->monsterRespawnS, id) || !IsMonsterTemplate(monster)) return;
    const engine::Ref<MonsterRespawnScript>& point = world->monsterRespawnS[static_cast<std::size_t>(id)];
    if (!point) return;
    engine::Ref<engine::Object> made =
        OrdaneNetwork::Instantiate(monster, point->object()->position(), engine::Quat{1, 0, 0, 0}, 0);
    if (!made) return engine::LogError("Cant spawn: {}", monster);
    if (engine::Ref<MonsterScript> script = made->Get<MonsterScript>()) script->SetRespawnNum(id);
    _MonsterAlifeYet(id, {});
}

void NetworkObject::MonsterDead(int id) {
    if (!InRoom()) return _MonsterDead(id, {});
    RPC("_MonsterDead", KelvorTargets::All, {id});
}

void NetworkObject::_MonsterAlifeYet(int id, const KelvorMessageInfo& info) {
    if (!RunsMonsterOf(info, id)) return;
    engine::Log("_MonsterAlifeYet id={}", id);
    if (Velk::WHS && engine::IsIndexOf(Velk::WHS->monsterLastDieTime, id))
        Velk::WHS->monsterLastDieTime[static_cast<std::size_t>(id)] = engine::Time::now() + kAliveMark;
}

void NetworkObject::_MonsterDead(int id, const KelvorMessageInfo& info) {
    if (!RunsMonsterOf(info, id)) return;
    engine::Log("_MonsterDead id={}", id);
    if (Velk::WHS && engine::IsIndexOf(Velk::WHS->monsterLastDieTime, id))
        Velk::WHS->monsterLastDieTime[static_cast<std::size_t>(id)] = engine::Time::now();
}

// Vehicles.

void NetworkObject::RequestToRespawnTransport(int id) {
    if (!InRoom()) return _RequestToRespawnTransport(id, {});
    RPC("_RequestToRespawnTransport", KelvorTargets::All, {id});
}

void NetworkObject::TransportDead(int id) {
    if (!InRoom()) return _TransportDead(id, {});
    RPC("_TransportDead", KelvorTargets::All, {id});
}

void NetworkObject::_RequestToRespawnTransport(int id, const KelvorMessageInfo& info) {
    WorldHolderScript* world = Velk::WHS.get();
    // The master asks himself, from his own look over the points; a peer's request would have him mark the point
    // alive, and its next look, finding no vehicle there, would bring one before its time.
    if (!FromMaster(info) || !OrdaneNetwork::isMasterClient() || !world ||
        !engine::IsIndexOf(world->transportRespawnS, id) || !engine::IsIndexOf(world->transportLastDieTime, id))
        return;
    const engine::Ref<TransportRespawnScript>& point = world->transportRespawnS[static_cast<std::size_t>(id)];
    if (!point || !engine::IsIndexOf(point->secToRespawn, point->respawnTime)) return;
    float dead = engine::Time::now() - world->transportLastDieTime[static_cast<std::size_t>(id)];
    if (dead >= static_cast<float>(point->secToRespawn[static_cast<std::size_t>(point->respawnTime)]))
        return _OrderToCreateTransport(id);
    if (!InRoom()) return _TransportAlifeYet(id, {});
    RPC("_TransportAlifeYet", KelvorTargets::All, {id});
}

void NetworkObject::_OrderToCreateTransport(int id) {
    WorldHolderScript* world = Velk::WHS.get();
    if (!world || !engine::IsIndexOf(world->transportRespawnS, id)) return;
    if (const engine::Ref<TransportRespawnScript>& point = world->transportRespawnS[static_cast<std::size_t>(id)])
        point->OrderToCreateTransport(id);
}

void NetworkObject::_TransportAlifeYet(int id, const KelvorMessageInfo& info) {
    // The master answers a respawn request with it; from anyone else it would hold a wrecked vehicle's point empty,
    // or, once the wreck is gone, let the next one come before its time.
    if (!FromMaster(info)) return;
    engine::Log("_TransportAlifeYet id={}", id);
    if (Velk::WHS && engine::IsIndexOf(Velk::WHS->transportLastDieTime, id))
        Velk::WHS->transportLastDieTime[static_cast<std::size_t>(id)] = engine::Time::now() + kAliveMark;
}

void NetworkObject::_TransportDead(int id, const KelvorMessageInfo& info) {
    if (!RunsVehicleOf(info, id)) return;
    engine::Log("_TransportDead id={}", id);
    if (Velk::WHS && engine::IsIndexOf(Velk::WHS->transportLastDieTime, id))
        Velk::WHS->transportLastDieTime[static_cast<std::size_t>(id)] = engine::Time::now();
}

// Flags and domination points.

void NetworkObject::ChangeDominatingPointState(int pointId, int newTeam, const std::shared_ptr<KelvorPlayer>& target) {
    if (!InRoom()) return _ChangeDominatingPointState(pointId, newTeam, {});
    if (target) return RPC("_ChangeDominatingPointState", target, {pointId, newTeam});
    RPC("_ChangeDominatingPointState", KelvorTargets::All, {pointId, newTeam});
}

void NetworkObject::_ChangeDominatingPointState(int pointId, int newTeam, const KelvorMessageInfo& info) {
    // The master decides every capture, from the pawns that he sees on the point.
    if (!FromMaster(info)) {
        int sender = info.sender ? info.sender->ID() : 0;
        return engine::LogPeerWarning(sender, "Ignored the change of point {} that actor {}, not the master, sent",
                                      pointId, sender);
    }
    if (newTeam != -1 && !IsTeam(newTeam)) return;
    auto* domination = dynamic_cast<DominatingController*>(mode);
    for (const engine::Ref<engine::Object>& tagged : engine::FindTagged(GameTag::DominatingPoint)) {
        engine::Ref<DominatingPointScript> point = tagged->Get<DominatingPointScript>();
        if (!point || point->pointId() != pointId) continue;
        point->ChangeTeam(newTeam);
        if (domination) domination->ChangeDominatingPointState(*point, newTeam);
    }
}

bool NetworkObject::SpeaksFor(const std::shared_ptr<KelvorPlayer>& sender, int playerId, bool unknownByMaster) {
    if (!sender) return true;
    if (!Velk::BCS) return false;
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        if (!row->ps || row->ps->onlineId != playerId) continue;
        engine::Ref<KelvorView> view = row->ps->kelvorView();
        return view && view->IsRunBy(*sender);
    }
    return unknownByMaster && sender->IsMasterClient();
}

void NetworkObject::ChangeFlagState(int team, int flagState, int playerId) {
    if (!InRoom()) return _ChangeFlagState(team, flagState, playerId);
    // The server's order decides between two who take one flag at once.
    RPC("_ChangeFlagState", KelvorTargets::AllViaServer, {team, flagState, playerId});
}

void NetworkObject::_ChangeFlagState(int team, int flagState, int playerId, const KelvorMessageInfo& info) {
    if (!IsTeam(team)) return;
    // A change names the player who makes it, and only his client may; a flag's return by its timer names nobody and
    // comes from every client. A player whose pawn is not known here still changes the flag, from the master.
    bool byTimer = playerId == 0 && flagState == 0;
    if (!byTimer && !SpeaksFor(info.sender, playerId, true)) return;
    for (const engine::Ref<engine::Object>& flag : engine::FindTagged("Flag"))
        flag->Send("ChangeFlagState", team, flagState, playerId);
}

void NetworkObject::FlagCaptured(int playerId, int team, int loseTeam) {
    if (!InRoom()) return _FlagCaptured(playerId, team, loseTeam, {});
    RPC("_FlagCaptured", KelvorTargets::AllViaServer, {playerId, team, loseTeam});
}

void NetworkObject::_FlagCaptured(int playerId, int team, int loseTeam, const KelvorMessageInfo& info) {
    if (!mode || !IsTeam(team) || !IsTeam(loseTeam)) return;
    // A capture scores a point: only the scorer's client names him, as for the flag's change that comes before it.
    if (!SpeaksFor(info.sender, playerId, true)) return;
    // The capture-the-flag controller describes it on the battle controller's object.
    controller.object()->Send("FlagCaptured", playerId, team, loseTeam);
}

// The battle clock and the scores.

void NetworkObject::SendMeGameParams() {
    if (OrdaneNetwork::isMasterClient() || !InRoom()) return;
    RPC("_SendMeGameParams", KelvorTargets::MasterClient, {});
}

void NetworkObject::_SendMeGameParams(const KelvorMessageInfo& info) {
    if (!OrdaneNetwork::isMasterClient()) return;
    float remaining = Remaining();
    if (remaining < 1 || controller.gameProcess != GameProcess::game) return engine::LogWarning("bad time");
    if (!info.sender) return;
    if (controller.gameMode == GameMode::teams) return SendTeamScores(info.sender);
    RPC("_SendGameParams", info.sender, {remaining});
}

void NetworkObject::SendTeamScores(const std::shared_ptr<KelvorPlayer>& pp) {
    const std::array<int, 4>& score = controller.teamScore;
    RPC("_SendGameParams_Teams", pp, {score[0], score[1], score[2], score[3], Remaining()});
}

void NetworkObject::SendNewGameParams() { RPC("_SendGameParams", KelvorTargets::Others, {Remaining()}); }

void NetworkObject::SendNewGameParams(float timeLeft) {
    RPC("_SendGameParams", KelvorTargets::Others, {timeLeft});
    controller.gameEndTime = static_cast<int>(RealTime() + timeLeft);
}

void NetworkObject::_SendGameParams_Teams(int t1Score, int t2Score, float timeLeft, const KelvorMessageInfo& info) {
    if (!FromMaster(info)) return;
    controller.teamScore[0] = t1Score;
    controller.teamScore[1] = t2Score;
    controller.gameEndTime = static_cast<int>(RealTime() + timeLeft);
}

void NetworkObject::_SendGameParams(float timeLeft, const KelvorMessageInfo& info) {
    if (!FromMaster(info)) return;
    controller.gameEndTime = static_cast<int>(RealTime() + timeLeft);
}

void NetworkObject::ChangeTeamScore(int deltaScore, int numTeam) {
    if (!InRoom()) return _ChangeTeamScore(deltaScore, numTeam, {});
    RPC("_ChangeTeamScore", KelvorTargets::All, {deltaScore, numTeam});
}

void NetworkObject::_ChangeTeamScore(int deltaScore, int numTeam, const KelvorMessageInfo& info) {
    if (!FromMaster(info) || !IsTeam(numTeam)) return;
    controller.teamScore[static_cast<std::size_t>(numTeam)] += std::clamp(deltaScore, 0, kMaxScoreStep);
}

void NetworkObject::SendMissionParams(float gameGoneTime) {
    if (!InRoom()) return _SendMissionParams(gameGoneTime, {});
    RPC("_SendMissionParams", KelvorTargets::All, {gameGoneTime});
}

void NetworkObject::_SendMissionParams(float gameGoneTime, const KelvorMessageInfo& info) {
    if (!FromMaster(info)) return;
    controller.MissionSetParams(gameGoneTime);
}

// Players.

void NetworkObject::KickPlayer(int serverId) {
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        if (player->UserId() == std::to_string(serverId)) RPC("_KickPlayer", player, {serverId});
    }
}

void NetworkObject::_KickPlayer(const KelvorMessageInfo& info) {
    // The master kicks; the kicked player's client tells the backend who did.
    if (!Velk::SS || !info.sender || !FromMaster(info)) return;
    Velk::SS->Request(1315, {{"oid", info.sender->UserId()}}, ServerCallback{}, false);
}

void NetworkObject::BanPlayer(int oid) {
    if (!InRoom() || !Velk::SS) return;
    Velk::SS->Request(1314, {{"oid", std::to_string(oid)}},
                      ServerCallback(&controller,
                                     [this, oid](const std::string& answer) {
                                         if (answer == "0") return;
                                         Velk::BanOther(oid);
                                         RPC("_BanPlayer", KelvorTargets::Others, {oid});
                                     }),
                      false);
}

void NetworkObject::_BanPlayer(int oid) {
    if (!Velk::SS) return;
    Velk::SS->Request(1314, {{"oid", std::to_string(oid)}, {"p", "1"}},
                      ServerCallback(&controller,
                                     [oid](const std::string& answer) {
                                         if (answer == "0") return;
                                         engine::Log("The backend bans {} from the room", oid);
                                         Velk::BanOther(oid);
                                     }),
                      false);
}

// Rounds and messages.

void NetworkObject::RoundRestart(int endFlag) {
    if (!InRoom()) return _RoundRestart(endFlag, {});
    RPC("_RoundRestart", KelvorTargets::AllBuffered, {endFlag});
}

void NetworkObject::_RoundRestart(int endFlag, const KelvorMessageInfo& info) {
    if (!FromMaster(info)) return;
    if (endFlag != kRestartNoMessage && Velk::GPS) {
        // On the system-message line, for as long as that line keeps its messages.
        if (endFlag == kBlueWon) {
            Velk::GPS->printSystemMessage(Localize::T("BCS_blue_win"), kBlueText);
        } else if (endFlag == kRedWon) {
            Velk::GPS->printSystemMessage(Localize::T("BCS_red_win"), kYellowText);
        } else {
            Velk::GPS->printSystemMessage(Localize::T("BCS_endGame_noSuvivours"), engine::kWhite);
        }
    }
    // Only the round modes describe it, so other modes ignore the call.
    controller.object()->Send("EndRoundAndRestart");
}

void NetworkObject::SendNetMessage(std::string_view p) { RPC("_SendNetMessage", KelvorTargets::All, {std::string(p)}); }

// The world.

void NetworkObject::ChangeItemState(int id, int newState) { _ChangeItemState(id, newState); }

void NetworkObject::_ChangeItemState(int id, int newState) {
    if (!Velk::WHS) return;
    if (engine::Ref<engine::Object> item = Velk::WHS->FindItem(id)) item->Send("ChangeItemState", newState);
}

void NetworkObject::SetAAParameters(int x1, int y1, int z1, int x2, int y2, int z2, int type, int materialType,
                                    int status, int coordState, int soundType, int prop1, int prop2, int prop3, int id,
                                    int p_4) {
    static_cast<void>(p_4);
    _SetAAParameters(
        Array{x1, y1, z1, x2, y2, z2, type, materialType, status, coordState, soundType, prop1, prop2, prop3, id});
}

void NetworkObject::_SetAAParameters(const Array& v) {
    if (!Velk::WHS) return;
    engine::Ref<engine::Object> found = Velk::WHS->FindAA(Int(v, 14));
    engine::Ref<ActionAreaScript> area = found ? found->Get<ActionAreaScript>() : engine::Ref<ActionAreaScript>();
    if (!area) return;
    area->UpdateParameters(Int(v, 0), Int(v, 1), Int(v, 2), Int(v, 3), Int(v, 4), Int(v, 5), Int(v, 6), Int(v, 7),
                           Int(v, 8), Int(v, 9), Int(v, 10), Int(v, 11), Int(v, 12), Int(v, 13), Int(v, 14));
}

}  // namespace velk
