#pragma once

#include <cstdint>
#include <string_view>

/// What the modes read from the joined room's name, whose characters are server-code digits: character 1 the sub
/// type, characters 4 and 5 the room's random code, the same on every client. And the clock of the battle's end time.
namespace velk::modes {

/// The sub type of a room name; 0 for a name too short or no numeral.
int SubTypeOfRoomName(std::string_view roomName);
/// The random code of a room name; 0 for a name too short or no numeral.
std::uint32_t CodeOfRoomName(std::string_view roomName);

/// Of the joined room; 0 outside one.
int RoomSubType();
std::uint32_t RoomCode();
/// The low two bits of the sub type are 2 (closed).
bool PrivateRoom();
/// In a bot battle against the room.
bool BotPveRoom();

/// The unscaled clock that the battle's start and end times are taken on, in seconds.
double SinceStartUp();

}  // namespace velk::modes
