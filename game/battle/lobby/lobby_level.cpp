/*
 * Forwards the lobby's requests to the state holder `Velk::OH`; without one, the room counts as
 * joined only offline, no level starts and the map is -1.
 */
#include "game/battle/lobby/lobby_level.h"

#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"

namespace velk::lobby {

bool RoomIsTheJoinedOne() { return Velk::OH ? Velk::OH->TempMapValid() : OrdaneNetwork::offlineMode(); }

void StartGameLevel() {
    if (Velk::OH) Velk::OH->StartGameLevel();
}

std::int64_t RandomMap(int gameType, int subType) { return Velk::OH ? Velk::OH->randomMap(gameType, subType) : -1; }

}  // namespace velk::lobby
