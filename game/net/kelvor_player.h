#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "game/net/net_types.h"

/// The room side of the multiplayer layer: a member of the room with its custom properties, and the joined room. The
/// peer owns both; callbacks hand players to receivers as records (`std::shared_ptr<KelvorPlayer>`).
namespace velk {

class KelvorPlayer {
public:
    KelvorPlayer(bool isLocal, int actorId, std::string name);
    KelvorPlayer(bool isLocal, int actorId, const engine::Table& properties);
    virtual ~KelvorPlayer() = default;

    int ID() const { return actorId; }
    const std::string& NickName() const { return nickName; }
    /// Only the local player's name may change; it goes to the peer as well.
    void SetNickName(const std::string& name);
    const std::string& UserId() const { return userId; }
    bool IsLocal() const { return isLocal; }
    bool IsInactive() const { return isInactive; }
    bool IsMasterClient() const;
    const engine::Table& CustomProperties() const { return customProperties; }

    /// The peer's player with that actor number, or null.
    static std::shared_ptr<KelvorPlayer> Find(int actorNumber);

    /// Takes the name, user id and inactive flag under their byte keys, and merges the text keys (null deletes).
    void InternalCacheProperties(const engine::Table& properties);
    /// The local player only; a user id of "-1" keeps the current one.
    void InternalChangeLocalID(int newId, const std::string& newUserId);
    /// Only text keys count. Online with expected values the change waits for the server's answer; otherwise it applies
    /// at once and raises OnKelvorPlayerPropertiesChanged.
    void SetCustomProperties(const engine::Table& propertiesToSet, const engine::Table& expectedValues = {});
    /// Local only: removes the keys, or all of them for an empty list.
    void RemoveCustomProperties(const std::vector<std::string>& keys);

    /// The name inside the peer, without telling anyone.
    void SetNameField(std::string name) { nickName = std::move(name); }

    std::string ToString() const;

    /// Free for game code: a player's body keeps itself here when it is made.
    engine::Ref<engine::Component> TagObject;

private:
    int actorId = -1;
    std::string nickName;
    std::string userId;
    bool isLocal = false;
    bool isInactive = false;
    engine::Table customProperties;
};

/// The player record of a bot, run by the client of its real owner.
class KelvorBotPlayer : public KelvorPlayer {
public:
    /// Without an owner it keeps only its name.
    KelvorBotPlayer(std::string name, std::shared_ptr<KelvorPlayer> owner, const std::string& userId,
                    const engine::Table& properties, int sceneViewId);

    std::shared_ptr<KelvorPlayer> realOwner;
    int sceneViewId = 0;
};

/// The joined room. Its setters send changes through the peer; offline they only apply.
class Room {
public:
    Room(std::string name, const RoomOptions& options = {});

    const std::string& Name() const { return name; }
    bool IsOpen() const { return isOpen; }
    void SetIsOpen(bool open);
    bool IsVisible() const { return isVisible; }
    void SetIsVisible(bool visible);
    int MaxPlayers() const { return maxPlayers; }
    /// Above 255 becomes 255.
    void SetMaxPlayers(int count);
    int PlayerTtl() const { return playerTtl; }
    int MasterClientId() const { return masterClientId; }
    void SetMasterClientId(int id) { masterClientId = id; }
    bool ServerSideMasterClient() const { return serverSideMasterClient; }
    bool IsLocalClientInside() const { return isLocalClientInside; }
    void SetIsLocalClientInside(bool inside) { isLocalClientInside = inside; }
    int PlayerCount() const;
    const engine::Table& CustomProperties() const { return customProperties; }
    /// The user ids that the room waits for.
    const std::vector<std::string>& ExpectedUsers() const { return expectedUsers; }
    /// Replaces them, or with none clears them, by a compare-and-set against the current ones; the server's answer
    /// applies the change.
    void SetExpectedUsers(const std::vector<std::string>& users);

    /// The layer's byte keys into the fields, then the text keys merged (null deletes).
    void InternalCacheProperties(const engine::Table& properties);
    /// Only text keys count. With expected values online this is a compare-and-set that the server decides; without,
    /// or offline, it applies at once and raises OnKelvorCustomRoomPropertiesChanged.
    void SetCustomProperties(const engine::Table& propertiesToSet, const engine::Table& expectedValues = {});

private:
    bool IsCurrent(std::string_view what) const;

    std::string name;
    engine::Table customProperties;
    std::vector<std::string> expectedUsers;
    int maxPlayers = 0;
    int playerTtl = 0;
    int masterClientId = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool serverSideMasterClient = false;
    bool isLocalClientInside = false;
};

}  // namespace velk
