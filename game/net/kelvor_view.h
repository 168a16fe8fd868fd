#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "game/net/net_types.h"

/// A networked object's identity: its view id (owner actor number × 1000 + a sub id 1 to 999, or 1 to 999 for an
/// object of the room), its owner, the data that it was created with, and the entry for remote calls. A view with an
/// id registers with the peer when it wakes and leaves the peer's table when it is destroyed.
namespace velk {

class KelvorPlayer;
class KelvorView;

/// Comes with every remote call: who sent it, when (server milliseconds), and for which view.
struct KelvorMessageInfo {
    int timeInt = 0;
    std::shared_ptr<KelvorPlayer> sender;
    engine::Ref<KelvorView> kelvorView;

    /// Seconds; the milliseconds read as unsigned, so that a wrapped clock stays positive.
    double timestamp() const { return static_cast<std::uint32_t>(timeInt) / 1000.0; }
    std::string ToString() const;

    /// For a call that game code makes itself: from the view's owner, now.
    static KelvorMessageInfo ForView(const engine::Ref<KelvorView>& view);
};

/// Ordered values that an owner writes and the others read back in the same order.
class KelvorStream {
public:
    KelvorStream(bool write, engine::Array incoming = {});

    bool isWriting() const { return write; }
    bool isReading() const { return !write; }
    int Count() const { return static_cast<int>(data.size()); }
    void SetReadStream(engine::Array incoming, int position = 0);
    void ResetWriteStream() { data.clear(); }

    /// Writing only; on a reading stream it is logged and ignored.
    void SendNext(const engine::Value& value);
    /// Reading only; past the end, or on a writing stream, it is logged and null.
    engine::Value ReceiveNext();
    engine::Value PeekNext() const;
    const engine::Array& ToArray() const { return data; }

private:
    bool write = true;
    engine::Array data;
    std::size_t currentItem = 0;
};

/// A component that streams its own state: the owner writes, the others read the same values in the same order.
class IKvnObservable {
public:
    virtual ~IKvnObservable() = default;
    virtual void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) = 0;
};

enum class ViewSynchronization : std::uint8_t { Off, ReliableDeltaCompressed, Unreliable, UnreliableOnChange };

class KelvorView : public engine::Component {
public:
    static void Describe(engine::Type<KelvorView>& type);

    static constexpr int kMaxViewIds = 1000;

    int viewID() const { return viewIdField; }
    /// Also makes the id's owner part the owner; a view that woke without an id registers now.
    void SetViewID(int id);
    int ownerId = 0;
    int OwnerActorNr() const { return ownerId; }
    int CreatorActorNr() const { return viewIdField / kMaxViewIds; }
    bool isSceneView() const { return CreatorActorNr() == 0; }
    std::shared_ptr<KelvorPlayer> owner() const;
    bool isOwnerActive() const;
    /// This client simulates the object: it owns it, or its owner is gone (or it is the room's) and this client is
    /// the master client.
    bool isMine() const;
    /// The player simulates the object on his client, as isMine asks of this one: what the object tells of itself
    /// counts from him alone.
    bool IsRunBy(const KelvorPlayer& player) const;

    std::uint8_t group = 0;
    int prefix() const;
    void SetPrefix(int value) { prefixBackup = value; }

    const engine::Array& instantiationData() const { return instantiationDataField; }
    int instantiationId = 0;
    bool isRuntimeInstantiated = false;
    bool removedFromLocalViewList = false;
    bool didAwake = false;
    engine::Array instantiationDataField;

    /// How the observed components' state travels, and which components (each an IKvnObservable) stream it.
    ViewSynchronization synchronization = ViewSynchronization::Off;
    std::vector<engine::Ref<engine::Component>> ObservedComponents;
    /// Each observed component in order; one that cannot stream is logged and skipped.
    void SerializeView(KelvorStream& stream, const KelvorMessageInfo& info);
    void DeserializeView(KelvorStream& stream, const KelvorMessageInfo& info);
    /// The last full contents sent and received, against which changes are found and compressed ones completed.
    std::optional<engine::Array> lastOnSerializeDataSent;
    std::optional<engine::Array> lastOnSerializeDataReceived;
    /// Unreliable on change: the unchanged state has gone out once more, reliably.
    bool mixedModeIsReliable = false;

    void RPC(std::string_view methodName, KelvorTargets target, const engine::Array& parameters = {});
    void RPC(std::string_view methodName, const std::shared_ptr<KelvorPlayer>& targetPlayer,
             const engine::Array& parameters = {});

    /// The view on that object, or null.
    static engine::Ref<KelvorView> Get(const engine::Object& object);
    /// The peer's registered view of that id, or null.
    static engine::Ref<KelvorView> Find(int viewId);

    std::string ToString() const;

    void Wake() override;
    void Destroy() override;

private:
    void OnMasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster);

    int viewIdField = 0;
    int prefixBackup = -1;
    int currentMasterID = -1;
};

namespace Kelvor {

/// The base of networked scripts: it finds the view of its object.
class Behaviour : public engine::Component {
public:
    static void Describe(engine::Type<Behaviour>& type);
    engine::Ref<KelvorView> kelvorView();

private:
    engine::Ref<KelvorView> pvCache;
};

}  // namespace Kelvor

/// Every view on the object and its descendants, inactive ones too, the root's first.
std::vector<engine::Ref<KelvorView>> GetKelvorViewsInChildren(const engine::Object& object);

}  // namespace velk
