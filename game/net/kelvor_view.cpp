/*
 * Gives a scene object its place on the network: it keeps the view id and owner, and carries state
 * streams and remote calls for it. A view registers with the peer when it wakes with an id, or in
 * SetViewID when the id comes later, and leaves the peer's table in Destroy. Who simulates the
 * object is worked out afresh from ownerId and the players whom the peer knows. SerializeView and
 * DeserializeView pass one KelvorStream through the observed components in list order, so sender
 * and receiver must hold matching lists.
 */
#include "game/net/kelvor_view.h"

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Ref;
using engine::Value;

std::string KelvorMessageInfo::ToString() const {
    return fmt::format("[KelvorMessageInfo: Sender='{}' Senttime={}]", sender ? sender->ToString() : "null",
                       timestamp());
}

// A null view gives a message with no sender, which ToString prints as "null".
KelvorMessageInfo KelvorMessageInfo::ForView(const Ref<KelvorView>& view) {
    return {OrdaneNetwork::ServerTimestamp(), view ? KelvorPlayer::Find(view->ownerId) : nullptr, view};
}

KelvorStream::KelvorStream(bool write, engine::Array incoming) : write(write), data(std::move(incoming)) {}

void KelvorStream::SetReadStream(engine::Array incoming, int position) {
    write = false;
    data = std::move(incoming);
    // A negative position starts at the first value; one past the end is caught on the next read.
    currentItem = static_cast<std::size_t>(std::max(position, 0));
}

void KelvorStream::SendNext(const Value& value) {
    if (!write) return engine::LogError("Error: you cannot write/send to this stream that you are reading!");
    data.push_back(value);
}

Value KelvorStream::ReceiveNext() {
    Value next = PeekNext();
    // A failed read leaves the cursor where it is, so reading again past the end logs again and
    // gives null again.
    if (!write && currentItem < data.size()) ++currentItem;
    return next;
}

Value KelvorStream::PeekNext() const {
    if (write) return engine::LogError("Error: you cannot read this stream that you are writing!"), Value();
    if (currentItem >= data.size())
        return engine::LogError("Read past the end of a stream of {}", data.size()), Value();
    return data[currentItem];
}

// viewID is a property, not a field, so that setting it runs SetViewID and the owner follows. The
// private OnMasterClientSwitched is reached through its registered message name.
void KelvorView::Describe(engine::Type<KelvorView>& type) {
    type.Base<engine::Component>()
        .Property("viewID", &KelvorView::viewID, &KelvorView::SetViewID)
        .Field("group", &KelvorView::group)
        .Field("instantiationId", &KelvorView::instantiationId)  // so that copies of a template keep them
        .Field("isRuntimeInstantiated", &KelvorView::isRuntimeInstantiated)
        .Field("synchronization", &KelvorView::synchronization)
        .Field("ObservedComponents", &KelvorView::ObservedComponents)
        .Message("OnMasterClientSwitched", &KelvorView::OnMasterClientSwitched);
}

void KelvorView::SetViewID(int id) {
    // Worked out before the id is overwritten: only a view that woke with id 0 still has to
    // register.
    bool registerNow = didAwake && viewIdField == 0;
    viewIdField = id;
    // Id 2005 gives owner 2; an id of the room, such as 17, gives owner 0.
    ownerId = id / kMaxViewIds;
    if (registerNow) {
        if (auto* peer = OrdaneNetwork::networkingPeer()) peer->RegisterKelvorView(*this);
    }
}

std::shared_ptr<KelvorPlayer> KelvorView::owner() const { return KelvorPlayer::Find(ownerId); }

bool KelvorView::isOwnerActive() const { return ownerId != 0 && KelvorPlayer::Find(ownerId) != nullptr; }

// If actor 3 owns the object and leaves, Find(3) is null and the master client takes over the
// simulation; an object with owner 0 is the master's from the start.
bool KelvorView::isMine() const {
    auto local = OrdaneNetwork::player();
    if (local && ownerId == local->ID()) return true;
    if (isOwnerActive()) return false;
    return OrdaneNetwork::isMasterClient();
}

bool KelvorView::IsRunBy(const KelvorPlayer& player) const {
    return isOwnerActive() ? ownerId == player.ID() : player.IsMasterClient();
}

// -1 means that no prefix was set, which reads as 0.
int KelvorView::prefix() const { return prefixBackup == -1 ? 0 : prefixBackup; }

void KelvorView::RPC(std::string_view methodName, KelvorTargets target, const engine::Array& parameters) {
    OrdaneNetwork::RPC(*this, methodName, target, false, parameters);
}

void KelvorView::RPC(std::string_view methodName, const std::shared_ptr<KelvorPlayer>& targetPlayer,
                     const engine::Array& parameters) {
    OrdaneNetwork::RPC(*this, methodName, targetPlayer, false, parameters);
}

Ref<KelvorView> KelvorView::Get(const engine::Object& object) { return object.Get<KelvorView>(); }

Ref<KelvorView> KelvorView::Find(int viewId) {
    auto* peer = OrdaneNetwork::networkingPeer();
    return peer ? peer->GetKelvorView(viewId) : nullptr;
}

std::string KelvorView::ToString() const {
    return fmt::format("View ({}){} on {} {}", prefix(), viewIdField, object()->name(), isSceneView() ? "(scene)" : "");
}

void KelvorView::Wake() {
    if (viewIdField != 0) {
        if (auto* peer = OrdaneNetwork::networkingPeer()) {
            peer->RegisterKelvorView(*this);
            // Data that is already there is kept; only an empty field is filled from the peer.
            if (instantiationDataField.empty()) instantiationDataField = peer->FetchInstantiationData(instantiationId);
        }
    }
    // Set even without an id, since SetViewID needs it to know that it must register the view
    // itself.
    didAwake = true;
}

void KelvorView::Destroy() {
    if (removedFromLocalViewList) return;
    if (auto* peer = OrdaneNetwork::networkingPeer()) peer->LocalCleanKelvorView(*this);
}

void KelvorView::OnMasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster) {
    if (!newMaster) return;
    // The owner moves only if it was the previous master, or if no master was recorded yet. With
    // master 1 and owner 1, a switch to 2 makes 2 the owner; with owner 3, the object stays with
    // 3.
    if (isSceneView() && (currentMasterID == -1 || currentMasterID == ownerId)) ownerId = newMaster->ID();
    currentMasterID = newMaster->ID();
}

void KelvorView::SerializeView(KelvorStream& stream, const KelvorMessageInfo& info) {
    for (const Ref<engine::Component>& component : ObservedComponents) {
        // A skipped component writes nothing. The reader must skip the same one, or every later
        // component reads values meant for another.
        if (!component) continue;
        auto* observable = dynamic_cast<IKvnObservable*>(component.get());
        if (!observable) {
            engine::LogError("Observed type is not serializable: {}", component->type().name);
            continue;
        }
        observable->OnKelvorSerializeView(stream, info);
    }
}

void KelvorView::DeserializeView(KelvorStream& stream, const KelvorMessageInfo& info) {
    for (const Ref<engine::Component>& component : ObservedComponents) {
        if (!component) continue;
        auto* observable = dynamic_cast<IKvnObservable*>(component.get());
        if (!observable) {
            engine::LogError("Type of observed is unknown when receiving.");
            continue;
        }
        observable->OnKelvorSerializeView(stream, info);
    }
}

void Kelvor::Behaviour::Describe(engine::Type<Behaviour>& type) { type.Base<engine::Component>(); }

Ref<KelvorView> Kelvor::Behaviour::kelvorView() {
    // Only a view that was found is kept; without one, each call looks again.
    if (!pvCache) pvCache = KelvorView::Get(*object());
    return pvCache;
}

std::vector<Ref<KelvorView>> GetKelvorViewsInChildren(const engine::Object& object) {
    return object.GetAllInChildren<KelvorView>(engine::Search::All);
}

}  // namespace velk
