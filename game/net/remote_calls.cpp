// Remote calls of NetworkingPeerBase: packing a call into the content of event 200, choosing whom it reaches, and
// running it by name on the described remote messages of the view's components. Also the check of every incoming
// layer event.
#include <typeinfo>

#include "engine/base/log.h"
#include "game/net/kelvor_view.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;
using Kind = Value::Kind;

namespace {

// Content keys are bytes on the sending and the reading side alike, so packing and lookups here
// both go through this conversion.
Value Key(int key) { return Value(static_cast<std::uint8_t>(key)); }

/// The entry under a byte key when it has the expected kind; `wrong` is set when it is there with another kind.
const Value* Entry(const Table& content, int key, Kind kind, bool& wrong) {
    const Value* found = content.Find(Key(key));
    // A missing entry gives null without touching `wrong`, which lets the caller decide whether
    // that key is optional.
    if (found && found->kind() != kind) {
        wrong = true;
        return nullptr;
    }
    return found;
}

}  // namespace

// Builds the content once and hands the same value to the network and to the local run, so a call
// run here passes the same checks in ExecuteRpc as one from a peer. A given player overrides
// `target`. The keys are 0 view id, 1 prefix, 2 send time, 3 method name, 4 arguments and 5 index
// of the name; ExecuteRpc reads them by these numbers and exact kinds, so the two must change
// together.
void NetworkingPeerBase::RPC(KelvorView& view, std::string_view methodName, KelvorTargets target,
                             const std::shared_ptr<KelvorPlayer>& player, bool encrypt, const Array& arguments) {
    // A blocked group stops the local run as well, since this returns before the target is looked
    // at.
    if (blockSendingGroups.contains(view.group)) return;
    if (view.viewID() < 1) {
        engine::LogError("Illegal view ID:{} method: {} GO:{}", view.viewID(), methodName, view.object()->name());
    }
    if (OrdaneNetwork::logLevel == KelvorLogLevel::Full) {
        engine::Log("Sending RPC \"{}\" to target: {} or player:{}.", methodName, static_cast<int>(target),
                    player ? player->ToString() : "null");
    }
    Table content;
    content.Set(Key(0), view.viewID());
    // A prefix of 0 is left out, and ExecuteRpc takes a missing one as 0. The cast matters because
    // the reader accepts nothing but Int16 under this key.
    if (view.prefix() > 0) content.Set(Key(1), static_cast<std::int16_t>(view.prefix()));
    content.Set(Key(2), OrdaneNetwork::ServerTimestamp());
    auto shortcut = rpcShortcuts.find(methodName);
    // The index has to fit the single byte of key 5: 255 still travels as an index, while 256
    // falls back to the full name under key 3. The receiver looks the index up in its own rpcList,
    // so the peers' lists must agree in order.
    if (shortcut != rpcShortcuts.end() && shortcut->second < 256) {
        content.Set(Key(5), static_cast<std::uint8_t>(shortcut->second));
    } else {
        content.Set(Key(3), std::string(methodName));
    }
    if (!arguments.empty()) content.Set(Key(4), arguments);
    Value packed(std::move(content));
    int self = localPlayer->ID();
    auto runHere = [&] { ExecuteRpc(packed, self); };

    RaiseEventOptions options;
    options.Encrypt = encrypt;
    if (player) {
        // A call addressed to the local player is run directly and raises no event.
        if (player->ID() == self) return runHere();
        options.TargetActors = {player->ID()};
        OpRaiseEvent(OrdEvent::RPC, packed, true, options);
        return;
    }
    bool offline = OrdaneNetwork::offlineMode();
    switch (target) {
        case KelvorTargets::All:
        case KelvorTargets::Others:
            options.InterestGroup = view.group;
            OpRaiseEvent(OrdEvent::RPC, packed, true, options);
            // The local run comes after the send, so events raised by the called method follow
            // this one.
            if (target == KelvorTargets::All) runHere();
            return;
        case KelvorTargets::MasterClient:
            if (OrdaneNetwork::isMasterClient()) return runHere();
            options.Receivers = ReceiverGroup::MasterClient;
            OpRaiseEvent(OrdEvent::RPC, packed, true, options);
            return;
        case KelvorTargets::AllBuffered:
        case KelvorTargets::OthersBuffered:
            // Unlike All and Others, the buffered pair sets no interest group.
            options.CachingOption = EventCaching::AddToRoomCache;
            OpRaiseEvent(OrdEvent::RPC, packed, true, options);
            if (target == KelvorTargets::AllBuffered) runHere();
            return;
        case KelvorTargets::AllViaServer:
        case KelvorTargets::AllBufferedViaServer:
            // The sender is among the receivers here, so online its own run comes from the
            // returned event and not from a direct call.
            options.Receivers = ReceiverGroup::All;
            options.InterestGroup = view.group;
            if (target == KelvorTargets::AllBufferedViaServer) options.CachingOption = EventCaching::AddToRoomCache;
            OpRaiseEvent(OrdEvent::RPC, packed, true, options);
            if (offline) runHere();  // online the server sends it back
            return;
    }
    engine::LogError("Unsupported target enum: {}", static_cast<int>(target));
}

// Gathers kind mismatches of the entries in `wrong`, so that one report covers them. The call must
// then find its view, match its prefix and pass its group before DispatchRpc runs it. Received
// events and the local runs of RPC both come through here.
void NetworkingPeerBase::ExecuteRpc(const Value& content, int senderId) {
    bool wrong = !content.isTable();
    const Table& table = content.AsTable();
    const Value* viewId = wrong ? nullptr : Entry(table, 0, Kind::Int32, wrong);
    const Value* prefix = Entry(table, 1, Kind::Int16, wrong);
    const Value* time = Entry(table, 2, Kind::Int32, wrong);
    const Value* text = Entry(table, 3, Kind::Text, wrong);
    const Value* index = Entry(table, 5, Kind::Byte, wrong);
    const Value* arguments = Entry(table, 4, Kind::Array, wrong);
    std::string name;
    // The index wins when a name is there too. It was read from a byte, so it cannot be negative
    // and needs only the upper bound checked.
    if (index) {
        if (static_cast<std::size_t>(index->AsInt()) >= rpcList.size()) {
            engine::LogPeerError(
                senderId, "Could not find RPC with index: {}. Going to ignore! Check KelvorServerSettings.RpcList",
                index->AsInt());
            return;
        }
        name = rpcList[index->AsInt()];
    } else if (text) {
        name = text->AsText();
    }
    // The name is still empty when the content held neither an index nor a text.
    if (wrong || !viewId || name.empty()) return LogMalformed("remote call", senderId, content);
    int id = viewId->AsInt();
    engine::Ref<KelvorView> view = GetKelvorView(id);
    if (!view) {
        // Dividing a view id by MAX_VIEW_IDS gives the actor it was allocated for: with 1000 ids
        // per actor, 2005 would belong to actor 2. Here this only chooses the wording of the
        // warning.
        bool ours = id / OrdaneNetwork::MAX_VIEW_IDS == localPlayer->ID();
        engine::LogPeerWarning(senderId,
                               "Received RPC \"{}\" for viewID {} but this KelvorView does not exist! {}{} By: {}{}",
                               name, id, ours ? "View was/is ours." : "Was remote PV.",
                               id / OrdaneNetwork::MAX_VIEW_IDS == senderId ? " Owner called." : " Remote called.",
                               senderId, ours ? "" : " Maybe GO was destroyed but RPC not cleaned up.");
        return;
    }
    int sentPrefix = prefix ? prefix->AsInt() : 0;
    // A view with prefix 3 ignores a call that came without key 1, because 0 is not 3.
    if (sentPrefix != view->prefix()) {
        engine::LogError(
            "Received RPC \"{}\" on viewID {} with a prefix of {}, our prefix is {}. The RPC has been ignored.", name,
            id, sentPrefix, view->prefix());
        return;
    }
    if (OrdaneNetwork::logLevel == KelvorLogLevel::Full) engine::Log("Received RPC: {}", name);
    // Group 0 is open to everyone. Another group must be among the allowed ones, and this holds
    // for calls run locally too.
    if (view->group != 0 && !allowedReceivingGroups.contains(view->group)) return;
    KelvorMessageInfo info{time ? time->AsInt() : 0, GetPlayerWithId(senderId), view};
    DispatchRpc(*view, name, arguments ? arguments->AsArray() : Array{},
                Value::Record(std::make_shared<KelvorMessageInfo>(info)));
}

// Offers the call to each component of the view's object, and several may take it. The message
// must be described and marked remote, so a peer cannot start other described methods by name. One
// component that accepts is enough; the errors are for the case where none did.
void NetworkingPeerBase::DispatchRpc(KelvorView& view, std::string_view name, const Array& arguments,
                                     const Value& info) {
    bool found = false;
    int receivers = 0;
    for (engine::Component* component : view.object()->componentList()) {
        const engine::TypeInfo::Message* message = component->type().FindMessage(name);
        if (!message || !message->remote) continue;
        found = true;
        const auto& parameters = message->parameters;
        Array passed = arguments;
        if (!parameters.empty() && *parameters.back() == typeid(KelvorMessageInfo)) {
            // With parameters (a, b, info), four sent arguments are cut to two and one is padded
            // with a default value to two; the info then always lands in the last place.
            passed.resize(parameters.size() - 1);  // a receiver may take fewer than were sent
            passed.push_back(info);
        } else if (parameters.size() == 1 && *parameters.front() == typeid(Array) && arguments.size() >= 2) {
            // A method whose one parameter is an array gets two or more arguments as a single
            // array, so (5, 7) arrives as one array of two. A lone argument is passed on as it
            // came.
            passed = {Value(arguments)};
        }
        if (component->TryCall(name, *message, passed)) ++receivers;
    }
    if (receivers > 0) return;
    std::string types;
    for (const Value& argument : arguments) {
        types += (types.empty() ? "" : ", ") + std::string(argument.isNull() ? "null" : argument.kindName());
    }
    // Tells a method that exists but refused these arguments from one that no component describes
    // as remote.
    if (found) {
        engine::LogError("KelvorView with ID {} has no method \"{}\" that takes {} argument(s): {}", view.viewID(),
                         name, arguments.size(), types);
    } else {
        engine::LogError("KelvorView with ID {} has no remote method \"{}\" described on its object. Arguments: {}",
                         view.viewID(), name, types);
    }
}

void NetworkingPeerBase::HandleEvent(std::uint8_t code, const Value& content, int senderId) {
    // The handlers below judge a peer's rights by its actor number, so an event without one goes
    // no further.
    if (senderId < 1) return engine::LogPeerWarning(senderId, "Dropped event {} that has no sender", code);
    if (code < OrdEvent::RPC) {
        OrdaneNetwork::CallEvent(code, content, senderId);
        return;
    }
    switch (code) {
        case OrdEvent::RPC: return ExecuteRpc(content, senderId);
        case OrdEvent::Instantiation:
            if (!content.isTable()) return LogMalformed("instantiation", senderId, content);
            // A table without key 0 is skipped silently, while content that is no table at all is
            // logged.
            if (content.AsTable().Has(Key(0))) DoInstantiate(content.AsTable(), GetPlayerWithId(senderId), nullptr);
            return;
        case OrdEvent::Destroy: return HandleDestroyEvent(content, senderId);
        case OrdEvent::OwnershipTransfer: return HandleOwnershipTransfer(content, senderId);
        default: return;  // observed updates belong to the transport; the other codes are never sent
    }
}

// Does nothing unless this client simulates the view and the new owner is a known player. The
// change is applied here at once, without waiting for an event to come back.
void NetworkingPeerBase::TransferOwnership(KelvorView& view, int newOwnerId) {
    if (!view.isMine() || !GetPlayerWithId(newOwnerId)) return;
    OpRaiseEvent(OrdEvent::OwnershipTransfer, Value(Table{{Key(0), view.viewID()}, {Key(1), newOwnerId}}), true, {});
    ApplyOwnership(view, newOwnerId);
}

// A removal names the calls by their cache key, the view id, whoever sent them.
void NetworkingPeerBase::OpCleanRpcBuffer(const KelvorView& view) {
    if (OrdaneNetwork::offlineMode() || !CurrentRoom() || view.viewID() < 1) return;
    RaiseEventOptions removal;
    removal.CachingOption = EventCaching::RemoveFromRoomCache;
    removal.CacheKey = view.viewID();
    // The content is empty because the cache key alone selects what is removed.
    OpRaiseEvent(OrdEvent::RPC, Value(), true, removal);
}

// Clears by view and not by sender: each view the actor created or now owns loses its buffered
// calls, including those other players sent to it.
void NetworkingPeerBase::OpCleanRpcBuffer(int actorId) {
    for (const auto& [id, view] : kelvorViewList)
        if (view && (view->CreatorActorNr() == actorId || view->ownerId == actorId)) OpCleanRpcBuffer(*view);
}

void NetworkingPeerBase::CleanRpcBufferIfMine(const KelvorView& view) {
    if (view.isMine()) OpCleanRpcBuffer(view);
}

// Only the client that simulates the view may hand it on: its owner, or the master for a view without an active one.
void NetworkingPeerBase::HandleOwnershipTransfer(const Value& content, int senderId) {
    bool wrong = !content.isTable();
    const Value* id = wrong ? nullptr : Entry(content.AsTable(), 0, Kind::Int32, wrong);
    const Value* owner = wrong ? nullptr : Entry(content.AsTable(), 1, Kind::Int32, wrong);
    // `wrong` needs no test of its own, since an entry of another kind has already come back as
    // null.
    if (!id || !owner) return LogMalformed("ownership transfer", senderId, content);
    engine::Ref<KelvorView> view = GetKelvorView(id->AsInt());
    if (!view || !GetPlayerWithId(owner->AsInt())) return;
    std::shared_ptr<KelvorPlayer> master = OrdaneNetwork::masterClient();
    // If owner 3 is no longer active and the master is actor 1, a transfer sent by 1 is accepted
    // and one sent by 2 is dropped.
    bool simulates = view->ownerId == senderId || (!view->isOwnerActive() && master && master->ID() == senderId);
    if (!simulates)
        return engine::LogPeerWarning(senderId,
                                      "Dropped an ownership transfer of view {} from actor {}, who does not own it",
                                      id->AsInt(), senderId);
    ApplyOwnership(*view, owner->AsInt());
}

void NetworkingPeerBase::ApplyOwnership(KelvorView& view, int newOwnerId) {
    // Fetched before ownerId changes, so that the message can still name the player who gave the
    // view up.
    std::shared_ptr<KelvorPlayer> previous = view.owner();
    view.ownerId = newOwnerId;
    SendMonoMessage(OrdaneNetworkingMessage::OnOwnershipTransfered,
                    {engine::ToValue(engine::Ref<KelvorView>(&view)), Value::Record(GetPlayerWithId(newOwnerId)),
                     Value::Record(previous)});
}

// Checks the sender's right before the view's whole object is removed. Ids below MAX_VIEW_IDS
// belong to the room and skip the ownership test.
void NetworkingPeerBase::HandleDestroyEvent(const Value& content, int senderId) {
    bool wrong = !content.isTable();
    const Value* id = wrong ? nullptr : Entry(content.AsTable(), 0, Kind::Int32, wrong);
    if (!id) return LogMalformed("destroy event", senderId, content);
    engine::Ref<KelvorView> view = GetKelvorView(id->AsInt());
    if (!view) {
        return engine::LogPeerWarning(
            senderId, "Ev Destroy Failed. Could not find KelvorView with instantiationId {}. Sent by actorNr: {}",
            id->AsInt(), senderId);
    }
    // A player's objects are his to destroy while he is in the room; the room's, and those of one who left, go by
    // whoever sends it.
    if (id->AsInt() >= OrdaneNetwork::MAX_VIEW_IDS && view->isOwnerActive() && view->OwnerActorNr() != senderId) {
        return engine::LogPeerWarning(senderId, "Dropped the destruction of view {} of actor {}, sent by actor {}",
                                      id->AsInt(), view->OwnerActorNr(), senderId);
    }
    RemoveInstantiatedGO(view->object(), true);
}

}  // namespace velk
