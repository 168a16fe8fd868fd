#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/value.h"
#include "engine/scene/routine.h"
#include "game/net/kelvor_view.h"
#include "game/net/net_types.h"

/// The battle's call channel: remote calls that belong to no networked object (scores, flags, respawn slots, round
/// restarts, the clock for late joiners, bots, and state that must survive a change of master). Every client builds
/// the same numbered list of calls (the channel's own, the battle controller's, then the mode's), and a call travels
/// as custom event 2 with its number and arguments. The battle controller owns the channel and hands it the events.
namespace velk {

class BattleControllerScript;
class GameTypeControllerBase;
class KelvorPlayer;

/// Which object a battle call runs on.
enum class CallOwner : std::uint8_t { Channel, Controller, Mode };

/// The kind that a battle call's argument must have; anything else makes the call unfit, and it is not run.
enum class CallArg : std::uint8_t { Int, Float, Text, Table, Vector3 };

/// One remote-callable method: its name, its owner, its parameters (the trailing message info not counted) and what
/// runs it with arguments that fit.
struct BattleCall {
    using Run = std::function<void(const engine::Array& arguments, const KelvorMessageInfo& info)>;

    std::string name;
    CallOwner owner = CallOwner::Channel;
    std::vector<CallArg> parameters;
    Run run;

    /// The arguments have exactly the parameters' number and kinds.
    bool Fits(const engine::Array& arguments) const;
};

/// The mode's wire form of a state change, table keys to values.
using PropertyTable = engine::Table;

/// The channel itself: its list of calls, the sending and receiving of calls, the mode's shared state, and the
/// operations that send each battle call.
class NetworkObject {
public:
    static constexpr std::uint8_t TEAMEVENT = 0;
    static constexpr std::uint8_t RPCEVENT = 2;
    static constexpr std::uint8_t CHATEVENT = 3;
    static constexpr std::uint8_t VOTE = 4;
    /// The calls that exist before the mode's are bound.
    static constexpr std::size_t kFixedCalls = 25;
    /// Seconds that a client which is not the master waits before it looks at a state proposal.
    static constexpr float kProposalDelay = 0.25f;
    /// Only the first players of the room's list propose state changes.
    static constexpr int kProposers = 5;

    explicit NetworkObject(BattleControllerScript& controller);

    // The list of calls.

    /// Appends the calls in order; a later call of a name takes the name's shortcut.
    void CacheMethods(std::vector<BattleCall> calls);
    /// Once, when the battle begins: appends the mode's calls, then the world's.
    void Bind(GameTypeControllerBase* controller);
    const std::vector<BattleCall>& currentRpcs() const { return _currentRpcs; }
    /// The call's number, or -1.
    int IndexOf(std::string_view name) const;

    // Sending.

    /// Raises the call to the others (or to the addressed player), and runs it here at once unless `tt` is Others.
    void RPC(std::string_view name, KelvorTargets tt, const engine::Array& args);
    /// To one player, and here as well; a call addressed to this client runs here only once.
    void RPC(std::string_view name, const std::shared_ptr<KelvorPlayer>& player, const engine::Array& args);
    /// Through the server to everyone, the sender included, in the server's order; offline it runs here at once.
    void ViaServerRPC(std::string_view name, EventCaching ec, const engine::Array& args);

    // Receiving.

    /// The array form: [index, arguments].
    void ExecuteRpc(const engine::Array& rpcData, int senderId);
    /// The table form: 0 the index, 1 the arguments.
    void ExecuteRpc(const engine::Table& rpcData, int senderId);
    static std::shared_ptr<KelvorPlayer> GetPlayerWithId(int actorNumber);
    /// The sender plays the pawn of that online id: he owns its view, or, for a view whose owner is gone (the room's
    /// bots), he is the master. A change made here has no sender.
    /// With `unknownByMaster`, a player whose pawn this client does not know is spoken for by the master alone.
    static bool SpeaksFor(const std::shared_ptr<KelvorPlayer>& sender, int playerId, bool unknownByMaster = false);
    /// A flag's change as every client receives it; see `SpeaksFor` for who may name whom.
    void _ChangeFlagState(int team, int flagState, int playerId, const KelvorMessageInfo& info = {});
    /// A capture as every client receives it: only the scorer's client names him.
    void _FlagCaptured(int playerId, int team, int loseTeam, const KelvorMessageInfo& info = {});

    // The mode's state in the room's properties.

    void GetMissionState();
    void OnUpdateState(const engine::Table& changed);
    void ChangeMissionState(const PropertyTable& st);
    /// A sequenced change of the mode's state ("!sqn"), proposed by one of the first players and written once.
    void TryChangeState(PropertyTable st);

    // The world.

    void LoadMap() { worldChangesLoaded = true; }
    void LoadMapFromServer() { worldChangesLoaded = true; }
    void SummonMonster(engine::Vec3 pos, std::string_view monsterName);
    /// A door's new state, for every member of the room.
    void ChangeItemState(int id, int newState);
    /// An action area's new parameters, for every member of the room; `p_4` is the sender's player id.
    void SetAAParameters(int x1, int y1, int z1, int x2, int y2, int z2, int type, int materialType, int status,
                         int coordState, int soundType, int prop1, int prop2, int prop3, int id, int p_4);

    // Sending operations of the battle calls.

    void ChangeDominatingPointState(int pointId, int newTeam, const std::shared_ptr<KelvorPlayer>& target);
    void ChangeFlagState(int team, int flagState, int playerId);
    void FlagCaptured(int playerId, int team, int loseTeam);
    /// The monster of spawn point `id` comes back here: a `monster` template made at the point, which counts as
    /// alive until that monster dies.
    void RequestToRespawnMonster(int id, std::string_view monster);
    void MonsterDead(int id);
    void RequestToRespawnTransport(int id);
    void TransportDead(int id);
    void SendMeGameParams();
    void SendTeamScores(const std::shared_ptr<KelvorPlayer>& pp);
    void SendNewGameParams();
    void SendNewGameParams(float timeLeft);
    void ChangeTeamScore(int deltaScore, int numTeam);
    void SendMissionParams(float gameGoneTime);
    void KickPlayer(int serverId);
    void BanPlayer(int oid);
    void RoundRestart(int endFlag);
    void SendNetMessage(std::string_view p);

    /// The battle begins only once the map's world changes are in.
    bool worldChangesLoaded = false;

private:
    std::vector<BattleCall> ChannelCalls();
    std::vector<BattleCall> ControllerCalls();
    std::vector<BattleCall> WorldCalls();
    void Execute(int index, const engine::Array& arguments, int senderId);
    bool InRoom() const;
    /// The battle's seconds left by the real-time clock.
    float Remaining() const;

    // The receivers.

    void _TryChangeState(PropertyTable st, const KelvorMessageInfo& info);
    void _ChangeDominatingPointState(int pointId, int newTeam, const KelvorMessageInfo& info);
    void _MonsterAlifeYet(int id, const KelvorMessageInfo& info);
    void _MonsterDead(int id, const KelvorMessageInfo& info);
    void _RequestToRespawnTransport(int id, const KelvorMessageInfo& info);
    void _OrderToCreateTransport(int id);
    void _TransportAlifeYet(int id, const KelvorMessageInfo& info);
    void _TransportDead(int id, const KelvorMessageInfo& info);
    void _SendMeGameParams(const KelvorMessageInfo& info);
    void _SendGameParams_Teams(int t1Score, int t2Score, float timeLeft, const KelvorMessageInfo& info);
    void _SendGameParams(float timeLeft, const KelvorMessageInfo& info);
    void _ChangeTeamScore(int deltaScore, int numTeam, const KelvorMessageInfo& info);
    void _SendMissionParams(float gameGoneTime, const KelvorMessageInfo& info);
    void _KickPlayer(const KelvorMessageInfo& info);
    void _BanPlayer(int oid);
    void _RoundRestart(int endFlag, const KelvorMessageInfo& info);
    void _ChangeItemState(int id, int newState);
    void _SetAAParameters(const engine::Array& values);

    BattleControllerScript& controller;
    GameTypeControllerBase* mode = nullptr;
    bool bound = false;
    PropertyTable _sqn;
    std::vector<BattleCall> _currentRpcs;
    std::map<std::string, int, std::less<>> _rpcShortcuts;
};

/// Master only: sent by the room's master client, or run here without a sender.
bool FromMaster(const KelvorMessageInfo& info);

}  // namespace velk
