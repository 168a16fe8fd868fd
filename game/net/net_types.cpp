/*
 * Turns the layer's state and message numbers into names, and sorts a room's mixed property table
 * into fields and game properties. The name functions index fixed arrays by the enum's value.
 * RoomInfo reads the byte keys into its fields, then passes the text keys through
 * StripToStringKeys and MergeDeletingNulls into its own table, so the same path serves both the
 * first listing and later partial updates.
 */
#include "game/net/net_types.h"

#include <array>

namespace velk {

std::string_view ClientStateName(ClientState state) {
    // The position in this list is the enum's number, so the order must follow ClientState: Joined
    // is 9 and finds the tenth entry. A new state needs its name at the matching place and a
    // larger array size. The views point at literals, so a caller may keep them.
    static constexpr std::array<std::string_view, 21> kNames = {"Uninitialized",
                                                                "PeerCreated",
                                                                "Queued",
                                                                "Authenticated",
                                                                "JoinedLobby",
                                                                "DisconnectingFromMasterserver",
                                                                "ConnectingToGameserver",
                                                                "ConnectedToGameserver",
                                                                "Joining",
                                                                "Joined",
                                                                "Leaving",
                                                                "DisconnectingFromGameserver",
                                                                "ConnectingToMasterserver",
                                                                "QueuedComingFromGameserver",
                                                                "Disconnecting",
                                                                "Disconnected",
                                                                "ConnectedToMaster",
                                                                "ConnectingToNameServer",
                                                                "ConnectedToNameServer",
                                                                "DisconnectingFromNameServer",
                                                                "Authenticating"};
    auto index = static_cast<std::size_t>(state);
    // The bound check covers a number cast to the enum without being one of its values, such as
    // 21.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

std::string_view MessageName(OrdaneNetworkingMessage message) {
    // Ordered by the enum's numbers, as above: OnJoinedRoom is 12 and finds the thirteenth entry.
    // Receivers are matched by these names, so the spelling must equal that of their messages,
    // "OnOwnershipTransfered" included.
    static constexpr std::array<std::string_view, 31> kNames = {"OnConnectedToKelvor",
                                                                "OnLeftRoom",
                                                                "OnMasterClientSwitched",
                                                                "OnKelvorCreateRoomFailed",
                                                                "OnKelvorJoinRoomFailed",
                                                                "OnCreatedRoom",
                                                                "OnJoinedLobby",
                                                                "OnLeftLobby",
                                                                "OnDisconnectedFromKelvor",
                                                                "OnConnectionFail",
                                                                "OnFailedToConnectToKelvor",
                                                                "OnReceivedRoomListUpdate",
                                                                "OnJoinedRoom",
                                                                "OnKelvorPlayerConnected",
                                                                "OnKelvorPlayerDisconnected",
                                                                "OnKelvorRandomJoinFailed",
                                                                "OnConnectedToMaster",
                                                                "OnKelvorSerializeView",
                                                                "OnKelvorInstantiate",
                                                                "OnKelvorMaxCccuReached",
                                                                "OnKelvorCustomRoomPropertiesChanged",
                                                                "OnKelvorPlayerPropertiesChanged",
                                                                "OnUpdatedFriendList",
                                                                "OnCustomAuthenticationFailed",
                                                                "OnCustomAuthenticationResponse",
                                                                "OnWebRpcResponse",
                                                                "OnOwnershipRequest",
                                                                "OnLobbyStatisticsUpdate",
                                                                "OnKelvorPlayerActivityChanged",
                                                                "OnOwnershipTransfered",
                                                                "OnUpdatedRegionList"};
    auto index = static_cast<std::size_t>(message);
    // Here an unknown number gives an empty name instead of a placeholder word that could be taken
    // for a message.
    return index < kNames.size() ? kNames[index] : "";
}

// Keys absent from the table leave the defaults of the fields, so a room listed without flags
// counts as open, visible and not removed.
RoomInfo::RoomInfo(std::string roomName, const engine::Table& properties) : name(std::move(roomName)) {
    InternalCacheProperties(properties);
}

// Works on full and partial tables alike, since a field changes only when its key is present. With
// 255 set to 8, 252 set to 3 and "m" set to a map, maxPlayers becomes 8, playerCount 3, and "m"
// goes into customProperties.
void RoomInfo::InternalCacheProperties(const engine::Table& properties) {
    auto at = [&](std::uint8_t key) { return properties.Find(engine::Value(key)); };
    if (const engine::Value* v = at(GamePropertyKey::Removed)) removedFromList = v->AsBool();
    if (const engine::Value* v = at(GamePropertyKey::MaxPlayers)) maxPlayers = v->AsInt();
    if (const engine::Value* v = at(GamePropertyKey::IsOpen)) isOpen = v->AsBool();
    if (const engine::Value* v = at(GamePropertyKey::IsVisible)) isVisible = v->AsBool();
    if (const engine::Value* v = at(GamePropertyKey::PlayerCount)) playerCount = v->AsInt();
    // The byte keys are stripped first, so they never mix with the game's keys. A text key with a
    // null value survives the stripping and then deletes the stored entry.
    MergeDeletingNulls(customProperties, StripToStringKeys(properties));
}

// Builds a new table and leaves the given one as it was; null values are copied too, which lets a
// later merge still see them as deletions.
engine::Table StripToStringKeys(const engine::Table& table) {
    engine::Table texts;
    for (const auto& [key, value] : table) {
        if (key.isText()) texts.Set(key, value);
    }
    return texts;
}

// Keys that the additions do not name stay untouched: {a: 1, b: 2} merged with {a: null, c: 3}
// becomes {b: 2, c: 3}.
void MergeDeletingNulls(engine::Table& target, const engine::Table& additions) {
    // Merging a table into itself would change it while the loop walks over it. This return leaves
    // it as it is, null values included.
    if (&target == &additions) return;
    for (const auto& [key, value] : additions) {
        if (value.isNull()) {
            target.Remove(key);
        } else {
            target.Set(key, value);
        }
    }
}

}  // namespace velk
