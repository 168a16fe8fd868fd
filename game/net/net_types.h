#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"

/// The vocabularies of the multiplayer layer: states, targets, event codes, property keys, the callbacks that it
/// raises by name, and the small records that the facade hands to its peer. The numbers travel or are stored, so they
/// stay as they are.
namespace velk {

enum class ClientState : std::uint8_t {
    Uninitialized = 0,
    PeerCreated = 1,
    Queued = 2,
    Authenticated = 3,
    JoinedLobby = 4,
    DisconnectingFromMasterserver = 5,
    ConnectingToGameserver = 6,
    ConnectedToGameserver = 7,
    Joining = 8,
    Joined = 9,
    Leaving = 10,
    DisconnectingFromGameserver = 11,
    ConnectingToMasterserver = 12,
    QueuedComingFromGameserver = 13,
    Disconnecting = 14,
    Disconnected = 15,
    ConnectedToMaster = 16,
    ConnectingToNameServer = 17,
    ConnectedToNameServer = 18,
    DisconnectingFromNameServer = 19,
    Authenticating = 20,
};
std::string_view ClientStateName(ClientState state);

enum class ConnectionState : std::uint8_t {
    Disconnected,
    Connecting,
    Connected,
    Disconnecting,
    InitializingApplication
};

/// The transport's own state, one byte.
enum class PeerStateValue : std::uint8_t {
    Disconnected = 0,
    Connecting = 1,
    Connected = 3,
    Disconnecting = 4,
    InitializingApplication = 10,
};

enum class ServerConnection : std::uint8_t { MasterServer, GameServer, NameServer };

enum class KelvorLogLevel : std::uint8_t { ErrorsOnly, Informational, Full };

enum class KelvorTargets : std::uint8_t {
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5,
    AllBufferedViaServer = 6,
};

enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };

enum class EventCaching : std::uint8_t {
    DoNotCache = 0,
    MergeCache = 1,
    ReplaceCache = 2,
    RemoveCache = 3,
    AddToRoomCache = 4,
    AddToRoomCacheGlobal = 5,
    RemoveFromRoomCache = 6,
    RemoveFromRoomCacheForActorsLeft = 7,
    SliceIncreaseIndex = 10,
    SliceSetIndex = 11,
    SlicePurgeIndex = 12,
    SlicePurgeUpToIndex = 13,
};

/// Event codes of the layer itself; the game's custom events use 0 to 199.
namespace OrdEvent {
inline constexpr std::uint8_t RPC = 200;
inline constexpr std::uint8_t SendSerialize = 201;
inline constexpr std::uint8_t Instantiation = 202;
inline constexpr std::uint8_t CloseConnection = 203;
inline constexpr std::uint8_t Destroy = 204;
inline constexpr std::uint8_t RemoveCachedRPCs = 205;
inline constexpr std::uint8_t SendSerializeReliable = 206;
inline constexpr std::uint8_t DestroyPlayer = 207;
inline constexpr std::uint8_t AssignMaster = 208;
inline constexpr std::uint8_t OwnershipRequest = 209;
inline constexpr std::uint8_t OwnershipTransfer = 210;
inline constexpr std::uint8_t VacantViewIds = 211;
inline constexpr std::uint8_t levelReload = 212;
}  // namespace OrdEvent

/// The callbacks that the layer raises: a receiver implements a message of the value's name.
enum class OrdaneNetworkingMessage : std::uint8_t {
    OnConnectedToKelvor = 0,
    OnLeftRoom = 1,
    OnMasterClientSwitched = 2,
    OnKelvorCreateRoomFailed = 3,
    OnKelvorJoinRoomFailed = 4,
    OnCreatedRoom = 5,
    OnJoinedLobby = 6,
    OnLeftLobby = 7,
    OnDisconnectedFromKelvor = 8,
    OnConnectionFail = 9,
    OnFailedToConnectToKelvor = 10,
    OnReceivedRoomListUpdate = 11,
    OnJoinedRoom = 12,
    OnKelvorPlayerConnected = 13,
    OnKelvorPlayerDisconnected = 14,
    OnKelvorRandomJoinFailed = 15,
    OnConnectedToMaster = 16,
    OnKelvorSerializeView = 17,
    OnKelvorInstantiate = 18,
    OnKelvorMaxCccuReached = 19,
    OnKelvorCustomRoomPropertiesChanged = 20,
    OnKelvorPlayerPropertiesChanged = 21,
    OnUpdatedFriendList = 22,
    OnCustomAuthenticationFailed = 23,
    OnCustomAuthenticationResponse = 24,
    OnWebRpcResponse = 25,
    OnOwnershipRequest = 26,
    OnLobbyStatisticsUpdate = 27,
    OnKelvorPlayerActivityChanged = 28,
    OnOwnershipTransfered = 29,
    OnUpdatedRegionList = 30,
};
std::string_view MessageName(OrdaneNetworkingMessage message);

/// Byte keys of the layer's room properties.
namespace GamePropertyKey {
inline constexpr std::uint8_t MaxPlayers = 255;
inline constexpr std::uint8_t IsVisible = 254;
inline constexpr std::uint8_t IsOpen = 253;
inline constexpr std::uint8_t PlayerCount = 252;
inline constexpr std::uint8_t Removed = 251;
inline constexpr std::uint8_t PropsListedInLobby = 250;
inline constexpr std::uint8_t CleanupCacheOnLeave = 249;
inline constexpr std::uint8_t MasterClientId = 248;
inline constexpr std::uint8_t ExpectedUsers = 247;
inline constexpr std::uint8_t PlayerTtl = 246;
inline constexpr std::uint8_t EmptyRoomTtl = 245;
}  // namespace GamePropertyKey

/// Byte keys of the layer's player properties.
namespace ActorProperties {
inline constexpr std::uint8_t PlayerName = 255;
inline constexpr std::uint8_t IsInactive = 254;
inline constexpr std::uint8_t UserId = 253;
}  // namespace ActorProperties

/// Text keys that the game puts into the property tables.
namespace RoomCustomProperties {
inline constexpr std::string_view MAP = "m";
inline constexpr std::string_view GAMETYPE = "!g";
inline constexpr std::string_view WARMUP = "wrmu";
inline constexpr std::string_view PASSWORD = "pw";
}  // namespace RoomCustomProperties
namespace PlayerCustomProperties {
inline constexpr std::string_view TEAM = "t";
inline constexpr std::string_view STARTTEAM = "t0";
inline constexpr std::string_view SQUAD = "sq";
inline constexpr std::string_view CLAN = "clan";
inline constexpr std::string_view DROPPOS = "#dp";
}  // namespace PlayerCustomProperties

struct RaiseEventOptions {
    EventCaching CachingOption = EventCaching::DoNotCache;
    std::uint8_t InterestGroup = 0;
    std::vector<int> TargetActors;
    ReceiverGroup Receivers = ReceiverGroup::Others;
    bool Encrypt = false;
    /// Names a cached event, so that a removal of the same code and key takes exactly it and nothing else.
    std::optional<int> CacheKey;
};

/// What a new room is made with.
struct RoomOptions {
    bool IsVisible = true;
    bool IsOpen = true;
    std::uint8_t MaxPlayers = 0;
    int PlayerTtl = 0;
    int EmptyRoomTtl = 0;
    bool CleanupCacheOnLeave = true;
    engine::Table CustomRoomProperties;
    std::vector<std::string> CustomRoomPropertiesForLobby;
};

struct EnterRoomParams {
    std::string RoomName;
    RoomOptions Options;
    engine::Table PlayerProperties;
    bool CreateIfNotExists = false;
    bool RejoinOnly = false;  // back into a room that the client lost: never made anew
    std::vector<std::string> ExpectedUsers;
    std::string Password;  // the digest that a join of a locked room presents; the creator's is in the room's "pw"
};

/// A room as a room list shows it. Its table holds the game's text keys; the layer's byte keys go into the fields.
struct RoomInfo {
    RoomInfo(std::string roomName, const engine::Table& properties);

    std::string name;
    engine::Table customProperties;
    int maxPlayers = 0;
    int playerCount = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool removedFromList = false;

    void InternalCacheProperties(const engine::Table& properties);
};

/// One user of a friend search.
struct FriendInfo {
    std::string UserId;
    bool IsOnline = false;
    std::string Room;
    bool IsInRoom() const { return IsOnline && !Room.empty(); }
};

enum class CustomAuthenticationType : std::uint8_t { Custom = 0, None = 255 };

/// What the realtime server's login check reads: the type and the query text of the credentials.
struct AuthenticationValues {
    CustomAuthenticationType AuthType = CustomAuthenticationType::None;
    std::string AuthGetParameters;  // carries a token: never logged
    std::string UserId;
};

/// The keys of a table that are texts, which are the game's; byte keys belong to the layer.
engine::Table StripToStringKeys(const engine::Table& table);
/// Copies the entries into `target`; a null value removes its key.
void MergeDeletingNulls(engine::Table& target, const engine::Table& additions);

}  // namespace velk
