#pragma once

#include <cstdint>

/// What the lobby asks of the application state holder, which keeps the joined room and loads its level.
namespace velk::lobby {

/// The room that the state holder remembers is the one the client is in (always so offline).
bool RoomIsTheJoinedOne();
/// Starts the load of the room's map, unless it runs already.
void StartGameLevel();
/// A map of the catalogue for the game type and the local player's rank group; -1 when there is none.
std::int64_t RandomMap(int gameType, int subType);

}  // namespace velk::lobby
