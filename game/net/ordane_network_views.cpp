// The object side of OrdaneNetwork: view ids, network instantiation and destruction, and remote calls.
#include <algorithm>

#include "engine/base/log.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Array;
using engine::Object;
using engine::Ref;

// Hands out view ids and checks calls on networked objects before passing them to the current
// peer. An id is its owner's number times MAX_VIEW_IDS plus a sub id, with owner 0 for the room.
// Both kinds of instantiation meet in InstantiateAs, which gives the prefab's views their ids,
// sends the event and then builds the object here from the same content. Ids a caller allocates by
// hand stay in manuallyAllocatedViewIds until UnAllocateViewID, because the peer's view list knows
// an id only once a view uses it.
int OrdaneNetwork::AllocateViewID() {
    int id = AllocateViewID(player()->ID());
    if (id != 0) manuallyAllocatedViewIds.push_back(id);
    return id;
}

// Searches onward from the sub id handed out last, so an id that has just been freed is not reused
// at once. If MAX_VIEW_IDS were 1000, owner 3 with a last sub id of 41 would get 3042, and after
// 3999 the search would skip 0 and go on with 3001. The room has a counter of its own.
int OrdaneNetwork::AllocateViewID(int ownerId) {
    const auto& views = Peer().Views();
    bool room = ownerId == 0;
    int& last = room ? lastUsedViewSubIdStatic : lastUsedViewSubId;
    int subId = last;
    for (int attempt = 0; attempt < MAX_VIEW_IDS - 1; ++attempt) {
        subId = (subId + 1) % MAX_VIEW_IDS;
        if (subId == 0) continue;
        int candidate = ownerId * MAX_VIEW_IDS + subId;
        // A player's hand-allocated id may not belong to a view yet, so the view list alone would
        // let it go out twice.
        bool manual = !room && std::ranges::find(manuallyAllocatedViewIds, candidate) != manuallyAllocatedViewIds.end();
        if (!views.contains(candidate) && !manual) {
            last = subId;
            return candidate;
        }
    }
    if (room) {
        engine::LogError(
            "AllocateViewID() failed. Room (user {}) is out of 'scene' viewIDs. It seems all available "
            "are in use.",
            ownerId);
    } else {
        engine::LogError("AllocateViewID() failed. User {} is out of subIds, as all viewIDs are used.", ownerId);
    }
    // Sub id 0 is skipped above, so 0 is never a valid id and can stand for failure.
    return 0;
}

// Failure is -1 here, not the 0 of AllocateViewID. With overrideMaster a client that is not the
// master may allocate too.
int OrdaneNetwork::AllocateSceneViewID(bool overrideMaster) {
    if (!isMasterClient() && !overrideMaster) {
        engine::LogError("Only the Master Client can AllocateSceneViewID(). Check KelvorNetwork.isMasterClient!");
        return -1;
    }
    int id = AllocateViewID(0);
    if (id == 0) return -1;
    manuallyAllocatedViewIds.push_back(id);
    return id;
}

// The ids are not in the view list yet; they differ because each call moves the room's counter on.
// A failed allocation leaves a 0 in its place, which InstantiateAs looks for.
std::vector<int> OrdaneNetwork::AllocateSceneViewIDs(int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(AllocateViewID(0));
    return ids;
}

// The id is released even when its view still exists; the warning changes nothing. An id that was
// never allocated by hand is simply not found.
void OrdaneNetwork::UnAllocateViewID(int viewId) {
    std::erase(manuallyAllocatedViewIds, viewId);
    if (auto view = Peer().Views().find(viewId); view != Peer().Views().end() && view->second) {
        engine::LogWarning(
            "UnAllocateViewID() should be called after the KelvorView was destroyed (GO.Destroy()). "
            "ViewID: {} still found in: {}",
            viewId, view->second->object()->name());
    }
}

Ref<Object> OrdaneNetwork::Instantiate(std::string_view prefabName, engine::Vec3 position, engine::Quat rotation,
                                       std::uint8_t group, const Array& data) {
    return InstantiateAs("Instantiate", prefabName, position, rotation, group, data, false);
}

Ref<Object> OrdaneNetwork::InstantiateSceneObject(std::string_view prefabName, engine::Vec3 position,
                                                  engine::Quat rotation, std::uint8_t group, const Array& data) {
    return InstantiateAs("InstantiateSceneObject", prefabName, position, rotation, group, data, true);
}

Ref<Object> OrdaneNetwork::InstantiateAs(std::string_view what, std::string_view prefabName, engine::Vec3 position,
                                         engine::Quat rotation, std::uint8_t group, const Array& data,
                                         bool sceneObject) {
    if (!connected() || (InstantiateInRoomOnly && !inRoom())) {
        engine::LogError("Failed to {} prefab: {}. Client should be in a room. Current connectionStateDetailed: {}",
                         what, prefabName, ClientStateName(connectionStateDetailed()));
        return nullptr;
    }
    if (sceneObject && !isMasterClient()) {
        engine::LogError("Failed to {} prefab: {}. Client is not the MasterClient in this room.", what, prefabName);
        return nullptr;
    }
    // The prefab comes first because the number of its views, children included, decides how many
    // ids are needed. A missing prefab costs no ids.
    Ref<Object> prefab = NetworkingPeerBase::LoadNetworkTemplate(prefabName);
    if (!prefab) return nullptr;
    std::size_t count = GetKelvorViewsInChildren(*prefab).size();
    std::vector<int> ids;
    // The owner part of the ids must fit the sender: RealtimePeer::MayInstantiate accepts room ids
    // only from the master client and other ids only from their owner.
    if (sceneObject) {
        ids = AllocateSceneViewIDs(static_cast<int>(count));
    } else {
        for (std::size_t i = 0; i < count; ++i) ids.push_back(AllocateViewID(player()->ID()));
    }
    // Tested before anything is sent, so a shortage of ids leaves no half-numbered object on other
    // clients.
    if (std::ranges::find(ids, 0) != ids.end()) return nullptr;  // out of ids, logged
    NetworkingPeerBase& peer = Peer();
    engine::Table content = peer.SendInstantiate(prefabName, position, rotation, group, ids, data, sceneObject);
    // Builds the local object from the content that was sent, so its view ids match those on the
    // other clients. RealtimePeer drops an instantiation that comes back to its sender, so it is
    // not built twice.
    return peer.DoInstantiate(content, player(), prefab);
}

void OrdaneNetwork::Destroy(const Ref<KelvorView>& view) {
    if (!view) return engine::LogError("Destroy(targetKelvorView) failed, cause targetKelvorView is null.");
    Peer().RemoveInstantiatedGO(view->object(), !inRoom());
}

void OrdaneNetwork::Destroy(const Ref<Object>& object) { Peer().RemoveInstantiatedGO(object, !inRoom()); }

void OrdaneNetwork::DestroyPlayerObjects(const std::shared_ptr<KelvorPlayer>& target) {
    if (!target) return engine::LogError("DestroyPlayerObjects() failed, cause parameter 'targetPlayer' was null.");
    DestroyPlayerObjects(target->ID());
}

void OrdaneNetwork::DestroyPlayerObjects(int actorNumber) {
    if (!VerifyCanUseNetwork()) return;
    // The master client may name any actor, other clients only themselves.
    if (isMasterClient() || actorNumber == player()->ID()) return Peer().DestroyPlayerObjects(actorNumber, false);
    engine::LogError(
        "DestroyPlayerObjects() failed, cause players can only destroy their own GameObjects. A Master "
        "Client can destroy anyone's. This is master: {}",
        isMasterClient());
}

void OrdaneNetwork::RemoveRPCs(const std::shared_ptr<KelvorPlayer>& target) {
    // A null target is ignored without a log entry, unlike in DestroyPlayerObjects.
    if (!target || !VerifyCanUseNetwork()) return;
    if (!target->IsLocal() && !isMasterClient())
        return engine::LogError("Error; Only the MasterClient can call RemoveRPCs for other players.");
    Peer().OpCleanRpcBuffer(target->ID());
}

void OrdaneNetwork::RemoveRPCs(const KelvorView& view) {
    if (VerifyCanUseNetwork()) Peer().CleanRpcBufferIfMine(view);
}

void OrdaneNetwork::RPC(KelvorView& view, std::string_view methodName, KelvorTargets target, bool encrypt,
                        const Array& parameters) {
    if (!VerifyCanUseNetwork()) return;
    // Outside a room the call ends here: it is neither sent nor run locally.
    if (!room()) {
        engine::LogWarning("RPCs can only be sent in rooms. Call of \"{}\" gets executed locally only, if at all.",
                           methodName);
        return;
    }
    Peer().RPC(view, methodName, target, nullptr, encrypt, parameters);
}

void OrdaneNetwork::RPC(KelvorView& view, std::string_view methodName,
                        const std::shared_ptr<KelvorPlayer>& targetPlayer, bool encrypt, const Array& parameters) {
    if (!VerifyCanUseNetwork()) return;
    if (!room()) {
        engine::LogWarning("RPCs can only be sent in rooms. Call of \"{}\" gets executed locally only, if at all.",
                           methodName);
        return;
    }
    // A null player must stop here. Passed on, the call below would be the same as the other
    // overload's with KelvorTargets::Others and would reach everyone else instead of one player.
    if (!targetPlayer) {
        engine::LogError("RPC can't be sent to target KelvorPlayer being null! Did not send \"{}\" call.", methodName);
        return;
    }
    Peer().RPC(view, methodName, KelvorTargets::Others, targetPlayer, encrypt, parameters);
}

void OrdaneNetwork::SetSendingEnabled(std::uint8_t group, bool enabled) {
    if (VerifyCanUseNetwork()) Peer().SetSendingEnabled(group, enabled);
}

}  // namespace velk
