// The events of RealtimePeer: "rpc" out, "rpcs" batches in, the observed-object pass and the server clock. Everything
// in a batch comes from other clients, so each event is checked before anything acts on it; a damaged one is logged
// and dropped, and the rest of its batch is handled.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "game/net/delta_compression.h"
#include "game/net/realtime_peer.h"
#include "game/net/value_serializer.h"
#include "services/realtime/client/realtime_client.h"

namespace velk {

using engine::Array;
using engine::Table;
using engine::Value;
using Kind = Value::Kind;
using services::realtime::RealtimeClient;

namespace {

// Moves the room's events in both directions and keeps the server clock. Outgoing, RunViewUpdate
// gathers the state of this client's views into one table per group and reliability, and
// OpRaiseEvent serializes these and all other events. Incoming, OnExtensionResponse filters by
// room and stores events while the message queue is paused, HandleResponse takes a batch apart,
// and HandleEventObject finds the sender and passes each event to its handler. GameLastJoinedRoom
// gates both directions: without it nothing is sent and nothing is handled.
constexpr int kFirstViewKey = 10;
// View entries take the keys from 10 up, clear of the headers at 0 and 1, so a full event uses 10
// to 19.
constexpr std::size_t kViewsPerEvent = 10;

// The cast wraps above 255, so callers must keep their keys within a byte.
Value Key(int key) { return Value(static_cast<std::uint8_t>(key)); }

// The kind must match exactly, with no conversion: an Int64 where Int32 is asked for counts as
// missing. A value that is not a table gives false, so it can be asked of anything received.
bool Has(const Value& event, std::string_view key, Kind kind) {
    return event.isTable() && event.AsTable().Find(Value(key)) && event[key].kind() == kind;
}

}  // namespace

// False means that nothing was sent, for want of a room or connection or because the content could
// not be serialized. True means that the library has the request, not that anyone received it.
bool RealtimePeer::OpRaiseEvent(std::uint8_t code, const Value& content, bool reliable,
                                const RaiseEventOptions& options) {
    if (!rts || !GameLastJoinedRoom || PeerState() != PeerStateValue::Connected) {
        engine::LogWarning("realtime: event {} was not sent, for this client is in no room", code);
        return false;
    }
    std::optional<engine::Bytes> bytes = SimpleValueSerialize::Serialize(content);
    if (!bytes) return false;
    Table parameters{{"e", code}, {"o", Value(std::move(*bytes))}};
    auto caching = static_cast<int>(options.CachingOption);
    if (caching >= 4 && caching <= 7) {
        // The cache key is taken from the content: byte key 0 for a remote call, 7 for an
        // instantiation, where it is also the first view id that MayInstantiate reads. Other codes
        // get a key only from options.CacheKey, which is set last and so overrides one from the
        // content.
        const Value* key = content.isTable() ? content.AsTable().Find(Key(code == OrdEvent::RPC ? 0 : 7)) : nullptr;
        if (key && (code == OrdEvent::RPC || code == OrdEvent::Instantiation)) parameters.Set("i", key->AsInt());
        if (options.CacheKey) parameters.Set("i", *options.CacheKey);
        parameters.Set("c", static_cast<std::uint8_t>(caching));
    }
    parameters.Set("p", static_cast<std::uint8_t>(options.Receivers));
    if (!options.TargetActors.empty()) {
        Array targets(options.TargetActors.begin(), options.TargetActors.end());
        parameters.Set("r", Value::TypedArray(Kind::Int32, std::move(targets)));
    }
    rts->ExtensionRequest("rpc", std::move(parameters), GameLastJoinedRoom, !reliable);
    return true;
}

void RealtimePeer::FetchServerTimestamp() {
    if (rts && GameLastJoinedRoom)
        rts->ExtensionRequest("tck", Table{{"lag", engine::Time::now()}}, GameLastJoinedRoom);
}

int RealtimePeer::ServerTimeInMilliSeconds() const {
    // Zero stands for a clock that has not been set yet.
    if (serverTimeInMilliSeconds == 0) return 0;
    // Added as unsigned numbers because the clock may pass the largest int, which would be
    // undefined in signed arithmetic. A time of 2147483000 read 1000 ms later gives 2147484000,
    // which comes out as -2147483296.
    return static_cast<int>(static_cast<std::uint32_t>(serverTimeInMilliSeconds) +
                            static_cast<std::uint32_t>(TickCount() - lastServerTimeUpdate));
}

void RealtimePeer::SetServerTime(const Value& stamp) {
    // Only the low 32 bits are kept, and half the round trip makes up for the stamp's journey. A
    // stamp of 4294967396 with a round trip of 80 gives 100 + 40 = 140.
    auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(stamp.AsInt64()));
    serverTimeInMilliSeconds = static_cast<int>(low + static_cast<std::uint32_t>(RoundTripTime / 2));
    lastServerTimeUpdate = TickCount();
}

void RealtimePeer::OnExtensionResponse(const Value& event) {
    const std::string& command = event["cmd"].AsText();
    // The friend and room lists arrive without a room; everything else must name a game room.
    bool fromRoom = event.Has("room");
    if (!fromRoom && command == "buds") return OnFriendList(event["params"]);
    if (!fromRoom && command == "rlr") {
        RebuildRoomList();
        return SendMonoMessage(OrdaneNetworkingMessage::OnReceivedRoomListUpdate);
    }
    if (!fromRoom || !IsGameRoom(event["room"].AsInt())) return;  // the chat client's
    // The first stamp is taken even while the queue is paused, so the clock does not have to wait
    // for the batch to be handled. Later stamps are read in HandleResponse.
    if (serverTimeInMilliSeconds == 0 && command == "rpcs" && Has(event["params"], "t", Kind::Int64))
        SetServerTime(event["params"]["t"]);
    if (OrdaneNetwork::isMessageQueueRunning()) {
        HandleResponse(event);
    } else {
        // DispatchIncomingCommands hands these on once the queue runs again.
        pendingEvents.push_back(event);
    }
}

void RealtimePeer::HandleResponse(const Value& event) {
    // An empty GameLastJoinedRoom equals no number, so this also drops everything while the client
    // is in no room.
    if (GameLastJoinedRoom != event["room"].AsInt()) return;  // a batch of a room left meanwhile
    const Value& parameters = event["params"];
    // Any command but "rpcs" carries a single event directly as its parameters.
    if (event["cmd"].AsText() != "rpcs") return HandleEventObject(parameters);
    if (Has(parameters, "t", Kind::Int64)) SetServerTime(parameters["t"]);
    if (!Has(parameters, "a", Kind::Array)) return engine::LogWarning("realtime: dropped a batch without events");
    for (const Value& relayed : parameters["a"].AsArray()) HandleEventObject(relayed);
}

void RealtimePeer::HandleEventObject(const Value& event) {
    // Asked for each event, because an earlier one in the same batch may have ended the stay in
    // the room.
    if (!GameLastJoinedRoom) return;
    const RealtimeClient::Room* room = rts->GetRoomById(*GameLastJoinedRoom);
    if (!room || !room->isJoined) {
        // The library's view of the room decides. Clearing the id drops the rest of the batch and
        // lets DispatchIncomingCommands notice that the room is gone.
        GameLastJoinedRoom.reset();
        return;
    }
    // With the exact kinds established here, the code below can read the four fields without
    // further tests.
    if (!Has(event, "e", Kind::Byte) || !Has(event, "u", Kind::Int32) || !Has(event, "o", Kind::Bytes) ||
        !Has(event, "p", Kind::Byte)) {
        return LogMalformed("relayed event", event["u"].isInteger() ? event["u"].AsInt() : 0, event,
                            engine::LogLevel::Warning);
    }
    auto code = static_cast<std::uint8_t>(event["e"].AsInt());
    // "u" is the server's user id, not an actor number. The member found by it gives the player
    // id, and that leads to the KelvorPlayer.
    const RealtimeClient::Member* member = room->MemberOf(event["u"].AsInt());
    if (!member) return;  // its sender has left
    std::optional<Value> content = SimpleValueSerialize::Deserialize(event["o"].AsBytes());
    if (!content)
        return LogMalformed(fmt::format("content of event {}", code), member->playerId, event["o"],
                            engine::LogLevel::Warning);
    bool fromMe = rts->MySelf() && member->userId == rts->MySelf()->id;
    // An event meant for the others can still reach its sender and must not act a second time
    // there.
    if (fromMe && event["p"].AsInt() == static_cast<int>(ReceiverGroup::Others)) return;
    std::shared_ptr<KelvorPlayer> sender = GetPlayerWithId(member->playerId);
    if (!sender)
        return engine::LogPeerWarning(member->playerId, "realtime: dropped event {} of user {}, who has no actor", code,
                                      member->userId);
    int actor = sender->ID();
    // This client's own observed updates and instantiations are dropped, since it already holds
    // that state and those objects. Its own remote calls, destructions and ownership transfers do
    // pass when they were not sent to the others only.
    switch (code) {
        case OrdEvent::RPC: return HandleEvent(code, *content, actor);
        case OrdEvent::SendSerialize:
        case OrdEvent::SendSerializeReliable:
            if (!fromMe && !content->isNull()) HandleSerializeEvent(*content, sender);
            return;
        case OrdEvent::Instantiation:
            if (fromMe) return;
            if (!MayInstantiate(*content, actor))
                return engine::LogPeerWarning(
                    actor, "realtime: dropped an instantiation of actor {} with views not his", actor);
            return HandleEvent(code, *content, actor);
        case OrdEvent::Destroy:
        case OrdEvent::OwnershipTransfer: return HandleEvent(code, *content, actor);
        default:
            // Codes from RPC upward belong to the layer, so an unknown one is dropped silently;
            // lower ones are custom events for the game.
            if (code >= OrdEvent::RPC) return;
            if (!OrdaneNetwork::CallEvent(code, *content, actor))
                engine::LogWarning("Warning: Unhandled event {}. Set OrdaneNetwork.OnEventCall.", code);
    }
}

// Key 7 holds the first view id and key 4 the list of ids, and every one of them has to pass. If
// MAX_VIEW_IDS were 1000, actor 3 could bring 3001 and 3002 but not 4001, and 17 would have owner
// 0 and be accepted only from the master client. Content with neither key passes, as there is no
// id to object to.
bool RealtimePeer::MayInstantiate(const Value& content, int actor) const {
    if (!content.isTable()) return true;  // the base drops it as malformed
    std::vector<int> ids;
    if (const Value* first = content.AsTable().Find(Key(7))) ids.push_back(first->AsInt());
    if (const Value* all = content.AsTable().Find(Key(4)); all && all->isArray())
        for (const Value& id : all->AsArray()) ids.push_back(id.AsInt());
    // A view id names its owner, and the room's ids belong to the master client.
    return std::ranges::all_of(ids, [&](int id) {
        int owner = id / OrdaneNetwork::MAX_VIEW_IDS;
        return owner == actor || (owner == 0 && actor == MasterClientId());
    });
}

void RealtimePeer::HandleSerializeEvent(const Value& content, const std::shared_ptr<KelvorPlayer>& sender) {
    // Anything but a table is tried as the entry of a single view, and OnSerializeRead rejects it
    // unless it is an array of the right shape.
    if (!content.isTable()) return OnSerializeRead(content, sender, 0, 0);
    const Table& table = content.AsTable();
    const Value* time = table.Find(Key(0));
    const Value* prefix = table.Find(Key(1));
    int headers = (time ? 1 : 0) + (prefix ? 1 : 0);
    int networkTime = time && time->kind() == Kind::Int32 ? time->AsInt() : 0;
    int levelPrefix = prefix && prefix->kind() == Kind::Int16 ? prefix->AsInt() : -1;
    // What remains after the headers is the number of views: a table with keys 0, 10, 11 and 12
    // has four entries, one header and so three views.
    int views = static_cast<int>(table.size()) - headers;
    // The limit of 255 keeps Key from wrapping, which would read the headers as views.
    for (int i = 0; i < views && kFirstViewKey + i <= 255; ++i)
        if (const Value* entry = table.Find(Key(kFirstViewKey + i)))
            OnSerializeRead(*entry, sender, networkTime, levelPrefix);
}

void RealtimePeer::OnSerializeRead(const Value& data, const std::shared_ptr<KelvorPlayer>& sender, int networkTime,
                                   int correctPrefix) {
    // An entry starts with SyncFirstValue header slots, the first of them the view id; the view's
    // own values follow. A shorter array cannot be read.
    if (!data.isArray() || data.size() < SyncFirstValue || data[0].kind() != Kind::Int32)
        return engine::LogPeerWarning(sender->ID(), "realtime: dropped a malformed observed update of actor {}",
                                      sender->ID());
    int viewId = data[0].AsInt();
    engine::Ref<KelvorView> view = GetKelvorView(viewId);
    if (!view) {
        engine::LogPeerWarning(sender->ID(),
                               "Received OnSerialization for view ID {}. We have no such KelvorView! Ignored this if "
                               "you're leaving a room. State: {}",
                               viewId, ClientStateName(State));
        return;
    }
    if (view->prefix() >= 1 && view->prefix() != correctPrefix) {
        engine::LogPeerWarning(sender->ID(), "Received OnSerialization for view ID {} with prefix {}. Our prefix is {}",
                               viewId, correctPrefix, view->prefix());
        return;
    }
    // Group 0 is always received, other groups only while they are listed.
    if (view->group != 0 && !allowedReceivingGroups.contains(view->group)) return;
    // Only the simulating client streams an object: its owner, or the master client for one without an owner here.
    bool simulates = view->ownerId == sender->ID() || (!view->isOwnerActive() && sender->ID() == MasterClientId());
    if (!simulates) {
        return engine::LogPeerWarning(
            sender->ID(), "realtime: dropped an observed update of view {} from actor {}, who does not run it", viewId,
            sender->ID());
    }
    Value full = data;
    if (view->synchronization == ViewSynchronization::ReliableDeltaCompressed) {
        // A null pointer tells the delta reader that there is no earlier state to fill gaps from.
        const Array* last = view->lastOnSerializeDataReceived ? &*view->lastOnSerializeDataReceived : nullptr;
        full = DeltaCompressionRead(last, data.AsArray());
        if (full.isNull()) {
            engine::Log(
                "Skipping packet for {} [{}] as we haven't received a full packet for delta compression yet. "
                "This is OK if it happens for the first few frames after joining a game.",
                view->object()->name(), viewId);
            return;
        }
        // The restored full state is kept, not the delta, because the next delta builds on it.
        view->lastOnSerializeDataReceived = full.AsArray();
    }
    readStream.SetReadStream(full.AsArray(), static_cast<int>(SyncFirstValue));
    view->DeserializeView(readStream, KelvorMessageInfo{networkTime, sender, view});
}

Value RealtimePeer::OnSerializeWrite(KelvorView& view) {
    if (view.synchronization == ViewSynchronization::Off) return {};
    pStream.ResetWriteStream();
    // Reserves the header slots, so the view's values start at SyncFirstValue, where
    // OnSerializeRead begins reading. The slots are filled in below.
    for (std::size_t i = 0; i < SyncFirstValue; ++i) pStream.SendNext(Value());
    view.SerializeView(pStream, KelvorMessageInfo{OrdaneNetwork::ServerTimestamp(), localPlayer, &view});
    // A view that wrote nothing gives null, and RunViewUpdate leaves it out.
    if (pStream.Count() <= static_cast<int>(SyncFirstValue)) return {};
    Array current = pStream.ToArray();
    current[SyncViewId] = view.viewID();
    current[SyncCompressed] = false;
    const Array* last = view.lastOnSerializeDataSent ? &*view.lastOnSerializeDataSent : nullptr;
    switch (view.synchronization) {
        case ViewSynchronization::UnreliableOnChange:
            // For a view that moves from A to B and stops, the first pass sees a change and sends
            // B unreliably, the second finds B unchanged and sends it reliably, and the third
            // sends nothing. The rest position thus arrives even if the first packet was lost.
            if (AlmostEquals(last, &current)) {
                if (view.mixedModeIsReliable) return {};
                view.mixedModeIsReliable = true;  // the resting state goes out once more, reliably
            } else {
                view.mixedModeIsReliable = false;
            }
            // Stored only when something is sent, so slow drift is measured against the last state
            // sent and adds up until it counts as a change.
            view.lastOnSerializeDataSent = current;
            return Value(std::move(current));
        case ViewSynchronization::ReliableDeltaCompressed: {
            // Must come before the assignment below, because last points into the array that is
            // replaced there.
            Value compressed = DeltaCompressionWrite(last, current);
            view.lastOnSerializeDataSent = std::move(current);
            return compressed;
        }
        default: return Value(std::move(current));
    }
}

void RealtimePeer::RunViewUpdate() {
    if (!OrdaneNetwork::connected() || OrdaneNetwork::offlineMode()) return;
    // The message about changed room properties waits for this pass. It comes before the head
    // count, so a player alone in the room gets it too.
    if (propsNotChanged && currentRoom) {
        propsNotChanged = false;
        SendMonoMessage(OrdaneNetworkingMessage::OnKelvorCustomRoomPropertiesChanged,
                        {Value(currentRoom->CustomProperties())});
    }
    if (mActors.size() < 2) return;  // nobody to send to
    std::vector<int> dead;
    bool added = false;
    for (const auto& [id, view] : kelvorViewList) {
        if (!view) {
            // Only noted here, since erasing from the list inside the loop would break the
            // iteration. The entries go right after it.
            dead.push_back(id);
            continue;
        }
        if (view->synchronization == ViewSynchronization::Off || !view->isMine() || !view->object()->active() ||
            blockSendingGroups.contains(view->group))
            continue;
        Value content = OnSerializeWrite(*view);
        if (content.isNull()) continue;
        // Read after OnSerializeWrite, which sets mixedModeIsReliable for this very content.
        bool reliable =
            view->synchronization == ViewSynchronization::ReliableDeltaCompressed || view->mixedModeIsReliable;
        Table& table = (reliable ? dataPerGroupReliable : dataPerGroupUnreliable)[view->group];
        // The key follows from the table's size, 10 for the first view and 11 for the second. This
        // works because the time header is added only in SendGroupSerialize, which empties the
        // table again.
        table.Set(Key(kFirstViewKey + static_cast<int>(table.size())), std::move(content));
        added = true;
        // A full table goes out at once: 23 views of one group and reliability travel as 10, 10
        // and 3, the last three in the loops below.
        if (table.size() >= kViewsPerEvent) SendGroupSerialize(table, reliable);
    }
    for (int id : dead) kelvorViewList.erase(id);
    if (!added) return;
    for (auto& [group, table] : dataPerGroupReliable)
        if (!table.empty()) SendGroupSerialize(table, true);
    for (auto& [group, table] : dataPerGroupUnreliable)
        if (!table.empty()) SendGroupSerialize(table, false);
}

void RealtimePeer::SendGroupSerialize(Table& table, bool reliable) {
    table.Set(Key(0), OrdaneNetwork::ServerTimestamp());
    OpRaiseEvent(reliable ? OrdEvent::SendSerializeReliable : OrdEvent::SendSerialize, Value(table), reliable, {});
    // Emptied even when the event could not be sent, so old positions are not sent later. The
    // group's table itself stays for the next pass.
    table.Clear();
}

}  // namespace velk
