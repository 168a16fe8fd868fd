// The call list of the battle's call channel, how a call is sent and how a received one is checked and run.
#include "game/battle/network_object.h"

#include <typeinfo>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_type_controller_base.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;
using Kind = Value::Kind;

namespace {

bool FitsKind(const Value& value, CallArg kind) {
    switch (kind) {
        case CallArg::Int: return value.isInteger() && value.kind() != Kind::Int64;
        case CallArg::Float: return value.kind() == Kind::Float || value.kind() == Kind::Double;
        case CallArg::Text: return value.isText();
        case CallArg::Table: return value.isTable();
        case CallArg::Vector3:
            return value.kind() == Kind::Vec3 || value.kind() == Kind::Vector3i || value.kind() == Kind::Vector3s;
    }
    return false;
}

Value Key(int key) { return Value(key); }

/// Names a cached call by its number and first argument, so that a removal takes exactly the calls it names.
int CacheKeyOf(int index, const Array& args) {
    std::uint32_t hash = 2166136261u;
    for (char c : std::to_string(index) + "/" + (args.empty() ? std::string() : args[0].ToString())) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(hash & 0x7fffffff);
}

}  // namespace

bool BattleCall::Fits(const Array& arguments) const {
    if (arguments.size() != parameters.size()) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!FitsKind(arguments[i], parameters[i])) return false;
    }
    return true;
}

bool FromMaster(const KelvorMessageInfo& info) { return !info.sender || info.sender->IsMasterClient(); }

NetworkObject::NetworkObject(BattleControllerScript& controller) : controller(controller) {
    CacheMethods(ChannelCalls());
    CacheMethods(ControllerCalls());
}

void NetworkObject::CacheMethods(std::vector<BattleCall> calls) {
    for (BattleCall& call : calls) {
        _rpcShortcuts[call.name] = static_cast<int>(_currentRpcs.size());
        _currentRpcs.push_back(std::move(call));
    }
}

void NetworkObject::Bind(GameTypeControllerBase* gameTypeController) {
    mode = gameTypeController;
    if (bound) return;
    bound = true;
    if (gameTypeController) CacheMethods(gameTypeController->BattleCalls());
    // The world's changes come after the mode's, so that the mode's calls keep the numbers that every mode gives them.
    CacheMethods(WorldCalls());
}

int NetworkObject::IndexOf(std::string_view name) const {
    auto found = _rpcShortcuts.find(name);
    return found == _rpcShortcuts.end() ? -1 : found->second;
}

std::vector<BattleCall> NetworkObject::ControllerCalls() {
    // The bots' calls run on the battle controller's object: its components describe them as remote messages.
    using A = CallArg;
    return {
        {"_RemoveBot", CallOwner::Controller, {A::Text}, {}},
        {"_SpawnBot", CallOwner::Controller, {A::Int, A::Table, A::Int}, {}},
        {"_SpawnBotName", CallOwner::Controller, {A::Int, A::Text, A::Table, A::Int}, {}},
    };
}

bool NetworkObject::InRoom() const { return OrdaneNetwork::room() != nullptr; }

// Sending.

void NetworkObject::RPC(std::string_view name, KelvorTargets tt, const Array& args) {
    int index = IndexOf(name);
    if (index < 0) return engine::LogError("No battle call named {}", name);
    if (tt == KelvorTargets::AllViaServer) {
        // The server hands the call back to this client in its own order, so that of two calls made at once every
        // client runs the same one first.
        if (OrdaneNetwork::offlineMode()) return Execute(index, args, OrdaneNetwork::player()->ID());
        RaiseEventOptions options;
        options.Receivers = ReceiverGroup::All;
        OrdaneNetwork::RaiseEvent(RPCEVENT, Value(Array{index, Value(args)}), true, options);
        return;
    }
    OrdaneNetwork::RaiseEvent(RPCEVENT, Value(Array{index, Value(args)}), true, {});
    if (tt != KelvorTargets::Others) Execute(index, args, OrdaneNetwork::player()->ID());
}

void NetworkObject::RPC(std::string_view name, const std::shared_ptr<KelvorPlayer>& player, const Array& args) {
    int index = IndexOf(name);
    if (index < 0) return engine::LogError("No battle call named {}", name);
    int self = OrdaneNetwork::player()->ID();
    // A call addressed to this very client would come back from the server and run a second time.
    if (!player || player->ID() != self) {
        RaiseEventOptions options;
        if (player) options.TargetActors = {player->ID()};
        OrdaneNetwork::RaiseEvent(RPCEVENT, Value(Array{index, Value(args)}), true, options);
    }
    Execute(index, args, self);
}

void NetworkObject::ViaServerRPC(std::string_view name, EventCaching ec, const Array& args) {
    int index = IndexOf(name);
    if (index < 0) return engine::LogError("No battle call named {}", name);
    if (OrdaneNetwork::offlineMode()) {
        if (ec != EventCaching::RemoveFromRoomCache) Execute(index, args, OrdaneNetwork::player()->ID());
        return;
    }
    Table content{{Key(0), index}};
    if (ec != EventCaching::RemoveFromRoomCache) content.Set(Key(1), Value(args));
    if (!args.empty() && args[0].kind() != Kind::Record) content.Set(Key(2), args[0]);
    RaiseEventOptions options;
    options.CachingOption = ec;
    options.Receivers = ReceiverGroup::All;
    if (ec != EventCaching::DoNotCache) options.CacheKey = CacheKeyOf(index, args);
    OrdaneNetwork::RaiseEvent(RPCEVENT, Value(std::move(content)), true, options);
}

// Receiving.

void NetworkObject::ExecuteRpc(const Array& rpcData, int senderId) {
    if (rpcData.size() != 2 || !rpcData[0].isInteger() || !rpcData[1].isArray()) {
        return engine::LogPeerWarning(senderId, "Dropped a malformed battle call of actor {}", senderId);
    }
    Execute(rpcData[0].AsInt(), rpcData[1].AsArray(), senderId);
}

void NetworkObject::ExecuteRpc(const Table& rpcData, int senderId) {
    const Value* index = rpcData.Find(Key(0));
    const Value* arguments = rpcData.Find(Key(1));
    if (!index || !index->isInteger() || (arguments && !arguments->isArray())) {
        return engine::LogPeerWarning(senderId, "Dropped a malformed battle call of actor {}", senderId);
    }
    Execute(index->AsInt(), arguments ? arguments->AsArray() : Array{}, senderId);
}

std::shared_ptr<KelvorPlayer> NetworkObject::GetPlayerWithId(int actorNumber) {
    return KelvorPlayer::Find(actorNumber);
}

void NetworkObject::Execute(int index, const Array& arguments, int senderId) {
    if (index < 0 || static_cast<std::size_t>(index) >= _currentRpcs.size()) {
        return engine::LogPeerWarning(senderId, "Dropped battle call {} of actor {}: there is no such call", index,
                                      senderId);
    }
    const BattleCall& call = _currentRpcs[static_cast<std::size_t>(index)];
    if (!call.Fits(arguments)) {
        return engine::LogPeerWarning(senderId, "Dropped battle call {} of actor {}: its arguments do not fit",
                                      call.name, senderId);
    }
    KelvorMessageInfo info{OrdaneNetwork::ServerTimestamp(), GetPlayerWithId(senderId), {}};
    // Only calls made here have no sender, so one from outside the room would pass for this client's own.
    if (!info.sender)
        return engine::LogPeerWarning(senderId, "Dropped battle call {} of actor {}, who is not in the room", call.name,
                                      senderId);
    if (call.run) {
        // A copy: the call may bind the channel, which grows the list.
        BattleCall::Run run = call.run;
        return run(arguments, info);
    }
    Array passed = arguments;
    passed.push_back(Value::Record(std::make_shared<KelvorMessageInfo>(info)));
    bool ran = false;
    for (engine::Component* component : controller.object()->componentList()) {
        const engine::TypeInfo::Message* message = component->type().FindMessage(call.name);
        if (!message || !message->remote) continue;
        bool wantsInfo = !message->parameters.empty() && *message->parameters.back() == typeid(KelvorMessageInfo);
        ran |= component->TryCall(call.name, *message, wantsInfo ? passed : arguments);
    }
    if (!ran) engine::LogWarning("Battle call {} has no receiver on the battle controller's object", call.name);
}

// The mode's state.

void NetworkObject::GetMissionState() {
    if (Room* room = OrdaneNetwork::room(); room && mode) mode->UpdateState(room->CustomProperties());
}

void NetworkObject::OnUpdateState(const Table& changed) {
    if (!mode) return;
    if (Room* room = OrdaneNetwork::room()) mode->UpdateState(room->CustomProperties());
    mode->UpdateStateV2(changed);
}

void NetworkObject::ChangeMissionState(const PropertyTable& st) {
    Room* room = OrdaneNetwork::room();
    if (room && OrdaneNetwork::isMasterClient()) room->SetCustomProperties(st);
}

}  // namespace velk
