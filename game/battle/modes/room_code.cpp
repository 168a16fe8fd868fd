/*
 * Reads two numbers out of a room's name by fixed position, so clients in one room get the same
 * sub type and code without sending them. The room queries run the joined room's name through the
 * two parsers; outside a room the name is empty and the result falls through to 0.
 */
#include "game/battle/modes/room_code.h"

#include <string>

#include "engine/scene/time.h"
#include "game/net/kelvor_player.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/ordane_network.h"
#include "services/wire/server_code.h"

namespace velk::modes {

namespace {

constexpr std::size_t kSubTypeAt = 1;
constexpr std::size_t kCodeAt = 4;
constexpr std::size_t kCodeDigits = 2;

std::string_view JoinedRoomName() {
    Room* room = OrdaneNetwork::room();
    return room ? std::string_view(room->Name()) : std::string_view();
}

}  // namespace

int SubTypeOfRoomName(std::string_view roomName) {
    if (roomName.size() <= kSubTypeAt) return 0;
    return services::wire::DecodeServerCode(roomName.substr(kSubTypeAt, 1)).value_or(0);
}

std::uint32_t CodeOfRoomName(std::string_view roomName) {
    // The check keeps both digits inside the name: six characters, indices 0 to 5, is the shortest
    // name accepted.
    if (roomName.size() < kCodeAt + kCodeDigits) return 0;
    return static_cast<std::uint32_t>(
        services::wire::DecodeServerCode(roomName.substr(kCodeAt, kCodeDigits)).value_or(0));
}

int RoomSubType() { return SubTypeOfRoomName(JoinedRoomName()); }
std::uint32_t RoomCode() { return CodeOfRoomName(JoinedRoomName()); }
bool PrivateRoom() { return RoomKey::IsClosed(RoomSubType()); }
bool BotPveRoom() { return RoomSubType() == static_cast<int>(SubGameType::BotPve); }

double SinceStartUp() { return engine::Time::unscaledNow(); }

}  // namespace velk::modes
