#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "game/net/net_types.h"

/// The realtime server's room list as the menus and the matchmaking read it: each room's kind from its name, its map,
/// rating and password digest from its listed properties, its fill, and the player's friends inside it.
namespace velk {

class FriendRecord;

struct RoomsInfo {
    static constexpr std::int64_t kNoMap = std::numeric_limits<std::int64_t>::max();

    std::string name;
    std::uint16_t roomType = 0;  // the sub type
    std::uint16_t gameType = 0;
    int roomLevel = 0;  // the maker's level index
    int roomRating = 0;
    std::int64_t roomMapNumber = kNoMap;
    bool locked = false;  // the server asks a password at the join
    int players = 0;
    int maxPlayers = 0;
    bool gameWithFriends = false;
    std::vector<int> friendsIds;
    bool isOpen = false;
    bool invited = false;  // the room's password list names the player
    int timestamp = 0;

    bool hasMap() const { return roomMapNumber != kNoMap; }
};

/// What reading a room needs to know of the player.
struct RoomReader {
    int playerId = 0;
    int playerRating = 0;
    int maximumRatingDist = 0;
    std::span<const FriendInfo> friendInfos;
    std::span<const std::shared_ptr<FriendRecord>> friends;
};

/// Nothing for a room whose name is too short for its kind or whose kind is no numerals.
std::optional<RoomsInfo> ReadRoom(const RoomInfo& room, const RoomReader& reader);
/// Who an invitation box names, as another player's client wrote it: without its markup, and at most 64 bytes.
std::string ShownInviter(std::string_view written);

}  // namespace velk
