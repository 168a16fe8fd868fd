/*
 * Answers connecting and joining on the spot and keeps the tables the networking code works from:
 * players by actor id and views by view id. The local player starts under id -1 and moves to 1 on
 * joining, before the room messages go out. The player lists handed to callers are copies rebuilt
 * from the table. Views enter through RegisterKelvorView and leave through LocalCleanKelvorView,
 * while GetKelvorView falls back to a search of the scene when the table has no usable entry.
 */
#include "game/net/networking_peer_base.h"

#include <algorithm>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/net/value_serializer.h"

namespace velk {
namespace {

/// A value's size on the wire, measured only when a line is written of it.
struct SerializedSize {
    // A reference, so the wrapped value must outlive the formatting of the line.
    const engine::Value& value;
};

}  // namespace
}  // namespace velk

template <>
struct fmt::formatter<velk::SerializedSize> : fmt::formatter<std::size_t> {
    auto format(const velk::SerializedSize& size, fmt::format_context& context) const {
        // A value that cannot be serialized counts as 0 bytes, so the line about it can still be
        // written.
        std::optional<engine::Bytes> bytes = velk::SimpleValueSerialize::Serialize(size.value);
        return fmt::formatter<std::size_t>::format(bytes ? bytes->size() : 0, context);
    }
};

namespace velk {

using engine::Array;
using engine::Object;
using engine::Ref;
using engine::Table;
using engine::Value;

NetworkingPeerBase::NetworkingPeerBase(std::string name, std::vector<std::string> rpcNames)
    : rpcList(std::move(rpcNames)) {
    // Runs before localPlayer exists, which the null check in SetPlayerName allows; the player is
    // then created with the name stored here.
    SetPlayerName(name);
    localPlayer = std::make_shared<KelvorPlayer>(true, -1, playerName);
    AddNewPlayer(-1, localPlayer);
    // Maps each name to its index in the list, so {"A", "B"} gives A = 0 and B = 1. A name listed
    // twice keeps the later index.
    for (std::size_t i = 0; i < rpcList.size(); ++i) rpcShortcuts[rpcList[i]] = static_cast<int>(i);
}

std::shared_ptr<KelvorPlayer> NetworkingPeerBase::GetPlayerWithId(int) const { return localPlayer; }

void NetworkingPeerBase::SetPlayerName(const std::string& name) {
    if (name.empty() || name == playerName) return;
    if (localPlayer) localPlayer->SetNameField(name);
    playerName = name;
}

bool NetworkingPeerBase::OpSetPropertiesOfRoom(const Table&, const Table&) { return true; }
void NetworkingPeerBase::OpSetPropertiesOfActor(int, const Table&, const Table&) {}
// False says that nothing went out. SendInstantiate and ServerCleanInstantiateAndDestroy ignore
// the result, so they run the same way offline.
bool NetworkingPeerBase::OpRaiseEvent(std::uint8_t, const Value&, bool, const RaiseEventOptions&) { return false; }

// Returns false so that an unsupported operation can return this call directly.
bool NetworkingPeerBase::NotSupported(std::string_view operation) const {
    engine::LogError("{} is not supported by this peer", operation);
    return false;
}

void NetworkingPeerBase::LogMalformed(std::string_view kind, int senderId, const Value& content,
                                      engine::LogLevel level) {
    engine::WritePeerLog(level, senderId, fmt::format("malformed {}", kind),
                         "Dropped a malformed {} of {} bytes from actor {}",
                         fmt::make_format_args(kind, SerializedSize{content}, senderId));
}

bool NetworkingPeerBase::OpFindFriends(const std::vector<std::string>&) { return NotSupported("OpFindFriends"); }

bool NetworkingPeerBase::OpLeaveRoom(bool) { return NotSupported("OpLeaveRoom"); }

bool NetworkingPeerBase::OpJoinRoom(const EnterRoomParams&) {
    State = ClientState::Joined;
    // State and id are set before the messages, so their receivers already see the joined state
    // and actor 1.
    ChangeLocalID(1, "-1");
    SendMonoMessage(OrdaneNetworkingMessage::OnCreatedRoom);
    SendMonoMessage(OrdaneNetworkingMessage::OnJoinedRoom);
    return true;
}

bool NetworkingPeerBase::ConnectAsSetup() {
    Server = ServerConnection::MasterServer;
    IsInitialConnect = false;
    // Set before the message, so receivers of OnJoinedLobby find the peer connected.
    State = ClientState::ConnectedToMaster;
    SendMonoMessage(OrdaneNetworkingMessage::OnJoinedLobby);
    return true;
}

// The player must not be null: rebuilding the copies dereferences every entry of the table.
void NetworkingPeerBase::AddNewPlayer(int actorId, std::shared_ptr<KelvorPlayer> player) {
    if (mActors.contains(actorId)) return engine::LogError("Adding player twice: {}", actorId);
    mActors[actorId] = std::move(player);
    RebuildPlayerListCopies();
}

// The copies share ownership of the player until they are rebuilt, so it can still be read after
// the erase. Removing the local player leaves the copies as they were.
void NetworkingPeerBase::RemovePlayer(int actorId, const KelvorPlayer& player) {
    mActors.erase(actorId);
    if (!player.IsLocal()) RebuildPlayerListCopies();
}

void NetworkingPeerBase::RebuildPlayerListCopies() {
    mPlayerListCopy.clear();
    mOtherPlayerListCopy.clear();
    for (const auto& [id, player] : mActors) {
        mPlayerListCopy.push_back(player);
        if (!player->IsLocal()) mOtherPlayerListCopy.push_back(player);
    }
}

void NetworkingPeerBase::ChangeLocalID(int newId, const std::string& userId) {
    // Looks for the player itself rather than its old id, so the caller need not know the key. The
    // loop must stop after the erase, which invalidates the iterator.
    for (auto it = mActors.begin(); it != mActors.end(); ++it) {
        if (it->second == localPlayer) {
            mActors.erase(it);
            break;
        }
    }
    localPlayer->InternalChangeLocalID(newId, userId);
    // Replaces whatever entry the new id had before.
    mActors[newId] = localPlayer;
    RebuildPlayerListCopies();
}

Room* NetworkingPeerBase::CurrentRoom() const {
    return currentRoom && currentRoom->IsLocalClientInside() ? currentRoom.get() : nullptr;
}

int NetworkingPeerBase::MasterClientId() const {
    if (OrdaneNetwork::offlineMode()) return localPlayer->ID();
    return currentRoom ? currentRoom->MasterClientId() : 0;
}

// Registering the same view again does nothing, and an entry whose view is gone is simply
// overwritten. Only a live view of another object or component under the same id leads to a
// removal.
void NetworkingPeerBase::RegisterKelvorView(KelvorView& view) {
    if (view.viewID() == 0) {
        engine::Log("KelvorView register is ignored, because viewID is 0. No id assigned yet to: {}", view.ToString());
        return;
    }
    auto found = kelvorViewList.find(view.viewID());
    if (found != kelvorViewList.end() && found->second) {
        if (found->second.get() == &view) return;
        // Holds the old view beyond the erase, which drops the table's own reference.
        Ref<KelvorView> old = found->second;
        engine::LogError("KelvorView ID duplicate found: {}. New: {} old: {}. Destroying old entry, adding new.",
                         view.viewID(), view.ToString(), old->ToString());
        // Erased here because RemoveInstantiatedGO cleans only views with an instantiation id of 1
        // or more. The removal is local, so other clients are not told.
        kelvorViewList.erase(found);
        RemoveInstantiatedGO(old->object(), true);
    }
    view.removedFromLocalViewList = false;
    kelvorViewList[view.viewID()] = &view;
    if (OrdaneNetwork::logLevel == KelvorLogLevel::Full) engine::Log("Registered KelvorView: {}", view.viewID());
}

// The flag is set even when false is returned. An entry that now belongs to another view is left
// alone, so a replaced view cannot unregister its successor.
bool NetworkingPeerBase::LocalCleanKelvorView(KelvorView& view) {
    view.removedFromLocalViewList = true;
    auto found = kelvorViewList.find(view.viewID());
    if (found == kelvorViewList.end() || (found->second && found->second.get() != &view)) return false;
    kelvorViewList.erase(found);
    return true;
}

Ref<KelvorView> NetworkingPeerBase::GetKelvorView(int viewId) const {
    auto found = kelvorViewList.find(viewId);
    // An object already marked for destruction does not count as found, although its entry is
    // still in the table.
    if (found != kelvorViewList.end() && found->second && !found->second->object()->doomed()) return found->second;
    for (const Ref<KelvorView>& view : engine::FindAll<KelvorView>()) {
        if (view->viewID() == viewId && !view->object()->doomed()) {
            // A view that has not woken is returned without the warning; only one that has woken
            // is reported as absent from the table.
            if (view->didAwake)
                engine::LogWarning("Had to lookup view that wasn't in kelvorViewList: {}", view->ToString());
            return view;
        }
    }
    return nullptr;
}

void NetworkingPeerBase::ResetKelvorViewsOnSerialize() {
    for (auto& [id, view] : kelvorViewList)
        if (view) view->lastOnSerializeDataSent.reset();
}

void NetworkingPeerBase::NewSceneLoaded() {
    if (loadingLevelAndPausedNetwork) {
        loadingLevelAndPausedNetwork = false;
        OrdaneNetwork::SetIsMessageQueueRunning(true);
    }
    // Only entries whose reference has become null go; views that are still alive keep their ids.
    std::erase_if(kelvorViewList, [](const auto& entry) { return !entry.second; });
}

void NetworkingPeerBase::SetSendingEnabled(std::uint8_t group, bool enabled) {
    if (enabled) {
        blockSendingGroups.erase(group);
    } else {
        blockSendingGroups.insert(group);
    }
}

void NetworkingPeerBase::SendMonoMessage(OrdaneNetworkingMessage message, const Array& arguments) {
    Velk::SendMonoMessage(MessageName(message), arguments);
}

Ref<Object> NetworkingPeerBase::LoadNetworkTemplate(std::string_view name) {
    // Refuses the name before the engine sees it. "Props/Crate" passes, while "/Crate" and
    // "../Crate" do not; ".." is refused anywhere, so "a..b" fails too.
    bool plain = !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
                 name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
    if (!plain) return engine::LogError("Refused the template name '{}': it leaves the content", name), nullptr;
    Ref<Object> prefab = engine::LoadTemplate(name);
    if (!prefab) {
        engine::LogError("Failed to Instantiate prefab: {}. Verify the template ships in the content.", name);
        return nullptr;
    }
    // Looks at the root only, so a template with views on its children alone is refused.
    if (!prefab->Get<KelvorView>()) {
        engine::LogError("Failed to Instantiate prefab:{}. Prefab must have a KelvorView component.", name);
        return nullptr;
    }
    return prefab;
}

}  // namespace velk
