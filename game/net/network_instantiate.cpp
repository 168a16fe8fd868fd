// Network instantiation and destruction of NetworkingPeerBase: the content of events 202 and 204, making an object
// from a template or the pool with the view ids of the content, and removing it again here and everywhere.
#include "engine/base/log.h"
#include "game/net/kelvor_view.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Array;
using engine::Object;
using engine::Ref;
using engine::Table;
using engine::Value;
using Kind = Value::Kind;

namespace {

// Narrows the key to a byte before wrapping it, so writer and reader build the same kind of key
// for one number.
Value Key(int key) { return Value(static_cast<std::uint8_t>(key)); }

/// What an instantiation content says, after every key was checked.
struct InstantiationContent {
    std::string name;
    engine::Vec3 position{0};
    engine::Quat rotation;
    std::uint8_t group = 0;
    // Holds at least one id once ReadContent succeeds, each 1 or more, in the order in which
    // GetKelvorViewsInChildren lists the object's views.
    std::vector<int> viewIds;
    Array data;
    int timestamp = 0;
    int instantiationId = 0;
    int prefix = 0;
};

// Gives nothing when a present key has the wrong kind, when the name or the id is missing, or when
// an id is below 1. Other absent keys keep the struct's defaults, which matches SendInstantiate
// leaving out default values.
std::optional<InstantiationContent> ReadContent(const Table& content) {
    InstantiationContent read;
    bool wrong = false;
    // An absent key is no error here and just gives null. A wrong kind sets the flag for good, so
    // the later calls give null too and one test after the last key covers them all.
    auto take = [&](int key, Kind kind) -> const Value* {
        const Value* found = content.Find(Key(key));
        if (found && found->kind() != kind) wrong = true;
        return wrong ? nullptr : found;
    };
    const Value* name = take(0, Kind::Text);
    const Value* position = take(1, Kind::Vec3);
    const Value* rotation = take(2, Kind::Quat);
    const Value* group = take(3, Kind::Byte);
    const Value* ids = take(4, Kind::Array);
    const Value* data = take(5, Kind::Array);
    const Value* time = take(6, Kind::Int32);
    const Value* id = take(7, Kind::Int32);
    const Value* prefix = take(8, Kind::Int16);
    if (wrong || !name || !id || id->AsInt() < 1) return std::nullopt;
    read.name = name->AsText();
    read.instantiationId = id->AsInt();
    if (position) read.position = position->AsVec3();
    if (rotation) read.rotation = rotation->AsQuat();
    if (group) read.group = static_cast<std::uint8_t>(group->AsInt());
    if (data) read.data = data->AsArray();
    if (time) read.timestamp = time->AsInt();
    if (prefix) read.prefix = prefix->AsInt();
    // Without a list the object has a single view, whose id is the instantiation id: content with
    // 7 = 1001 and no key 4 reads as viewIds {1001}.
    if (!ids) {
        read.viewIds = {read.instantiationId};
        return read;
    }
    for (const Value& viewId : ids->AsArray()) {
        // The list's own kind says nothing about its elements here, so each is checked before it
        // is read as an integer.
        if (viewId.kind() != Kind::Int32 || viewId.AsInt() < 1) return std::nullopt;
        read.viewIds.push_back(viewId.AsInt());
    }
    // DoInstantiate takes the front of this list unasked, so an empty one has to be refused here.
    if (read.viewIds.empty()) return std::nullopt;
    return read;
}

}  // namespace

// Builds the table that ReadContent takes apart, raises it as a reliable event, and returns it
// whether or not the event went out. The same table has the form DoInstantiate expects.
Table NetworkingPeerBase::SendInstantiate(std::string_view prefabName, engine::Vec3 position, engine::Quat rotation,
                                          std::uint8_t group, const std::vector<int>& viewIds, const Array& data,
                                          bool isGlobalObject) {
    Table content;
    content.Set(Key(0), std::string(prefabName));
    if (position != engine::Vec3(0)) content.Set(Key(1), position);
    if (rotation != engine::Quat()) content.Set(Key(2), rotation);
    if (group != 0) content.Set(Key(3), group);
    // A single id travels in key 7 alone. With ids {1001, 1002}, key 4 carries both and key 7
    // carries 1001; with {1001}, key 4 is left out.
    if (viewIds.size() > 1) {
        Array ids(viewIds.begin(), viewIds.end());
        content.Set(Key(4), Value::TypedArray(Kind::Int32, std::move(ids)));
    }
    if (!data.empty()) content.Set(Key(5), data);
    content.Set(Key(6), OrdaneNetwork::ServerTimestamp());
    // Without any view id this writes 0, which ReadContent refuses as an instantiation.
    content.Set(Key(7), viewIds.empty() ? 0 : viewIds.front());
    RaiseEventOptions options;
    options.CachingOption = isGlobalObject ? EventCaching::AddToRoomCacheGlobal : EventCaching::AddToRoomCache;
    OpRaiseEvent(OrdEvent::Instantiation, Value(content), true, options);
    return content;
}

// Gives the new object its ids in one of two ways. A pool hands over a finished object, so its
// views are filled in afterwards; without a pool the ids are written into the template first, so
// the copy is born with them. Either way the object hears OnKelvorInstantiate last, when its views
// are complete.
Ref<Object> NetworkingPeerBase::DoInstantiate(const Table& content, const std::shared_ptr<KelvorPlayer>& sender,
                                              Ref<Object> prefab) {
    std::optional<InstantiationContent> read = ReadContent(content);
    if (!read) return LogMalformed("instantiation", sender ? sender->ID() : 0, Value(content)), nullptr;
    // Group 0 passes without a lookup. Another group must be in the allowed set, so while that set
    // is empty such content makes nothing, and no line is logged.
    if (read->group != 0 && !allowedReceivingGroups.contains(read->group)) return nullptr;
    // A client that rejoins its room keeps the scene's objects, and the room's cache brings their instantiations
    // once more: the object held is that instantiation, not a second one.
    auto held = kelvorViewList.find(read->viewIds.front());
    if (held != kelvorViewList.end() && held->second && held->second->isSceneView() &&
        held->second->instantiationId == read->instantiationId && !held->second->object()->doomed()) {
        return held->second->object();
    }
    // Ids are matched to views by index, so the counts must agree: three views with two ids would
    // read past the end of the list.
    auto countFits = [&](std::size_t views) {
        if (views == read->viewIds.size()) return true;
        engine::LogError(
            "Error in Instantiation! The resource's KelvorView count is not the same as in incoming data.");
        return false;
    };
    Ref<Object> made;
    if (ObjectPool) {
        // Loaded only to check the name and the root's view, as the pool is given the name and not
        // the template. A caller that passes a template skips this check.
        if (!prefab && !LoadNetworkTemplate(read->name)) return nullptr;
        made = ObjectPool->Instantiate(read->name, read->position, read->rotation);
        if (!made) return nullptr;
        auto views = GetKelvorViewsInChildren(*made);
        // The object came from the pool, so a mismatch gives it back there instead of destroying
        // it.
        if (!countFits(views.size())) return ObjectPool->Destroy(made), nullptr;
        for (std::size_t i = 0; i < views.size(); ++i) {
            KelvorView& view = *views[i];
            // The old id is cleared while didAwake is off, and the real id is assigned last with
            // didAwake on. A reused view thus takes its new id only when prefix, instantiation id
            // and data already belong to this instantiation.
            view.didAwake = false;
            view.SetViewID(0);
            view.SetPrefix(read->prefix);
            view.instantiationId = read->instantiationId;
            view.isRuntimeInstantiated = true;
            view.instantiationDataField = read->data;
            view.didAwake = true;
            view.SetViewID(read->viewIds[i]);
        }
    } else {
        if (!prefab) prefab = LoadNetworkTemplate(read->name);
        if (!prefab) return nullptr;
        auto views = GetKelvorViewsInChildren(*prefab);
        if (!countFits(views.size())) return nullptr;
        // These are the template's own views, changed only for the length of the copy. The loop
        // after the copy must undo each field set here.
        for (std::size_t i = 0; i < views.size(); ++i) {
            views[i]->SetViewID(read->viewIds[i]);
            views[i]->SetPrefix(read->prefix);
            views[i]->instantiationId = read->instantiationId;
            views[i]->isRuntimeInstantiated = true;
        }
        // Kept only around the copy, so that FetchInstantiationData can answer for this id while
        // the new object is being made.
        StoreInstantiationData(read->instantiationId, read->data);
        made = engine::Instantiate(prefab, read->position, read->rotation);
        // The template serves later instantiations too; without this reset, the next copy made
        // from it would start out with this object's ids.
        for (const Ref<KelvorView>& view : views) {
            view->SetViewID(0);
            view->SetPrefix(-1);
            view->instantiationId = -1;
            view->isRuntimeInstantiated = false;
        }
        RemoveInstantiationData(read->instantiationId);
    }
    KelvorMessageInfo info{read->timestamp, sender, nullptr};
    made->Send(MessageName(OrdaneNetworkingMessage::OnKelvorInstantiate), info);
    return made;
}

void NetworkingPeerBase::StoreInstantiationData(int instantiationId, Array data) {
    tempInstantiationData[instantiationId] = std::move(data);
}

// Returns a copy and leaves the entry in place. Id 0 or an unknown id gives an empty array.
Array NetworkingPeerBase::FetchInstantiationData(int instantiationId) const {
    auto found = tempInstantiationData.find(instantiationId);
    return instantiationId == 0 || found == tempInstantiationData.end() ? Array{} : found->second;
}

// Checks everything before it changes anything, then goes from the server to the views to the
// object. With localOnly the ownership and id checks are skipped and nothing is sent.
void NetworkingPeerBase::RemoveInstantiatedGO(const Ref<Object>& object, bool localOnly) {
    if (!object) return engine::LogError("Failed to 'network-remove' GameObject because it's null.");
    auto views = GetKelvorViewsInChildren(*object);
    if (views.empty()) {
        return engine::LogError("Failed to 'network-remove' GameObject because has no KelvorView components: {}",
                                object->name());
    }
    // The first view speaks for the whole object: its owner, creator and instantiation id decide
    // for the other views as well.
    KelvorView& first = *views.front();
    if (!localOnly) {
        if (!first.isMine()) {
            return engine::LogError(
                "Failed to 'network-remove' GameObject. Client is neither owner nor masterClient "
                "taking over for owner who left: {}",
                first.ToString());
        }
        if (first.instantiationId < 1) {
            return engine::LogError(
                "Failed to 'network-remove' GameObject because it is missing a valid "
                "InstantiationId on view: {}. Not Destroying GameObject or KelvorViews!",
                first.ToString());
        }
        ServerCleanInstantiateAndDestroy(first.instantiationId, first.CreatorActorNr(), first.isRuntimeInstantiated);
    }
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if (!localOnly) OpCleanRpcBuffer(**view);
        // Views with an instantiation id below 1 keep their entry in the view table here.
        if ((*view)->instantiationId >= 1) LocalCleanKelvorView(**view);
    }
    if (OrdaneNetwork::logLevel == KelvorLogLevel::Full)
        engine::Log("Network destroy Instantiated GO: {}", object->name());
    if (!ObjectPool) return engine::Destroy(object);
    // A pooled object lives on, so its ids are cleared before it goes back; otherwise a parked
    // view could still match an id that is in use again.
    for (const Ref<KelvorView>& view : views) view->SetViewID(0);
    ObjectPool->Destroy(object);
}

// Sends two events. For id 1001 made by actor 1, the first takes the cached instantiation with key
// 7 = 1001 out of the cache for actor 1, so that later joiners do not make the object; the second
// tells the others to destroy 1001.
void NetworkingPeerBase::ServerCleanInstantiateAndDestroy(int instantiationId, int creatorId,
                                                          bool isRuntimeInstantiated) {
    RaiseEventOptions removal;
    removal.CachingOption = EventCaching::RemoveFromRoomCache;
    removal.TargetActors = {creatorId};
    OpRaiseEvent(OrdEvent::Instantiation, Value(Table{{Key(7), instantiationId}}), true, removal);
    RaiseEventOptions destroy;
    // An object not made at run time has no cached instantiation whose removal would hide it from
    // later joiners. The destroy event itself is therefore cached for them.
    if (!isRuntimeInstantiated) {
        destroy.CachingOption = EventCaching::AddToRoomCacheGlobal;
        engine::Log("Destroying GO as global. ID: {}", instantiationId);
    }
    OpRaiseEvent(OrdEvent::Destroy, Value(Table{{Key(0), instantiationId}}), true, destroy);
}

void NetworkingPeerBase::DestroyPlayerObjects(int actorId, bool localOnly) {
    if (actorId < 1) return engine::LogError("Failed to Destroy objects of playerId: {}", actorId);
    if (!localOnly) OpCleanRpcBuffer(actorId);
    // Collected first because RemoveInstantiatedGO erases entries from kelvorViewList, which would
    // break a loop running over it.
    std::vector<Ref<Object>> objects;
    for (const auto& [id, view] : kelvorViewList) {
        if (!view || view->CreatorActorNr() != actorId || !view->isRuntimeInstantiated) continue;
        Ref<Object> object = view->object();
        // An object with several views appears once per view in the table but must be removed only
        // once.
        if (std::find_if(objects.begin(), objects.end(), [&](auto& o) { return o.get() == object.get(); }) ==
            objects.end()) {
            objects.push_back(object);
        }
    }
    // Always local, even when localOnly is false: that flag decides only whether the buffered
    // calls are cleaned.
    for (const Ref<Object>& object : objects) RemoveInstantiatedGO(object, true);
    // What is left may be owned by this player but made by another. A view made by actor 2 and
    // owned by 3 goes back to 2 when 3's objects are destroyed.
    for (const auto& [id, view] : kelvorViewList) {
        if (view && view->ownerId == actorId) view->ownerId = view->CreatorActorNr();
    }
}

}  // namespace velk
