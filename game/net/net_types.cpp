#include "game/net/net_types.h"

#include <array>

namespace velk {

std::string_view ClientStateName(ClientState state) {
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
    return index < kNames.size() ? kNames[index] : "Unknown";
}

std::string_view MessageName(OrdaneNetworkingMessage message) {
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
    return index < kNames.size() ? kNames[index] : "";
}

engine::Table StripToStringKeys(const engine::Table& table) {
    engine::Table texts;
    for (const auto& [key, value] : table) {
        if (key.isText()) texts.Set(key, value);
    }
    return texts;
}

void MergeDeletingNulls(engine::Table& target, const engine::Table& additions) {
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
